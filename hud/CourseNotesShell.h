// The course notes page of the caddie book: one hole at a time with its
// picture, card data, the course's description, the player's own notes (kept
// in the course-notes file), an overhead map and a point table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/APosition.h"
#include "engine/CameraCommand.h"
#include "hud/CourseNotes.h"
#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class AnimatedText;
class ButtonInfo;
class CaddieBookShell;
class CEditTextShell;
class CHighlightBtnShell;
class CPushButtonShell;
class NotesOverheadViewShell;
class ShowAnimate;
class TextInfo;

// The states the page's controls post to it.
enum CaddieCommand {
    CADDIECMD_CLOSE = 25170,
    CADDIECMD_SAVE = 25171,
    CADDIECMD_FLYOVER = 25182,
    CADDIECMD_HOLE_AUDIO = 25183,
    CADDIECMD_NOTES_EDITED = 25184,
    CADDIECMD_PREVIOUS = 12326,
    CADDIECMD_NEXT = 12324,
};

class CourseNotesShell : public TabShell {
public:
    static constexpr int kFlyOverWait = 100;
    static constexpr int kFirstHolePicture = 12331;
    static constexpr int kInfoCells = 10;

    CourseNotesShell(CaddieBookShell* book, const RECT& bounds);
    ~CourseNotesShell() override;

    void SetGame(int game);

    void Start() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override { return TabShell::GetHelpId(pt, 0); }
    bool Activate() override;
    bool Deactivate() override;
    virtual void RequestClose();

    void ShowHole(int hole);
    void NextHole();
    void PreviousHole();
    // The last hole the course has (18 or fewer).
    int GetLastHole() const { return lastHole; }

    bool LoadNotes();
    bool SaveNotes();
    // Empty when the course file's name is refused.
    std::string GetNotesPath() const;
    void StoreEditedNotes();
    bool IsNotesChanged() const { return notesChanged; }

    void ShowPointInfo(APosition point);
    // Empties the value cells; on the game's hole they then show the ball's
    // own place (its lie and its distance to the pin).
    void ClearPointInfo();
    void ShowBallInfo();
    void PlayHoleAudio();

    int GetShownHole() const { return shownHole; }
    int GetGameHole() const { return gameHole; }
    const coursenotes::NotesBook& GetBook() const { return notesBook; }
    // True when the file was there but could not be read: saving is refused.
    bool IsLoadFailed() const { return loadFailed; }
    CEditTextShell* GetEditor() const { return editor; }
    NotesOverheadViewShell* GetOverhead() const { return overhead; }
    CPushButtonShell* GetFlyOverButton() const { return flyOver; }
    CPushButtonShell* GetHoleAudioButton() const { return holeAudio; }
    CHighlightBtnShell* GetArrow(bool next) const { return next ? nextArrow : previousArrow; }
    std::string GetCellText(int cell) const;
    std::string GetDescriptionText() const;
    std::string GetCardLine(int line) const;  // 0 course name, 1 hole, 2 par, 3 handicap, 4.. tees 4..0

private:
    AnimatedText* MakeText(const char* text, const CRect& designRect, int size, unsigned format, unsigned long colour);
    CPushButtonShell* MakeButton(int code, int x, int y);
    CRect Place(int left, int top, int right, int bottom) const;
    void SetCard(int hole);

    CaddieBookShell* bookShell;
    ShowAnimate* holePicture = nullptr;
    CEditTextShell* editor = nullptr;
    AnimatedText* description = nullptr;
    AnimatedText* courseName = nullptr;
    AnimatedText* holeLine = nullptr;
    AnimatedText* parLine = nullptr;
    AnimatedText* handicapLine = nullptr;
    AnimatedText* notesHeading = nullptr;
    AnimatedText* teeLines[5] = {};
    AnimatedText* cells[kInfoCells] = {};
    CPushButtonShell* close = nullptr;
    CPushButtonShell* save = nullptr;
    CPushButtonShell* flyOver = nullptr;
    CPushButtonShell* holeAudio = nullptr;
    CHighlightBtnShell* previousArrow = nullptr;
    CHighlightBtnShell* nextArrow = nullptr;
    int shownHole = 1;
    int gameHole = 1;
    int lastHole = 18;
    int game = 0;
    bool notesChanged = false;
    bool loadFailed = false;
    NotesOverheadViewShell* overhead = nullptr;
    bool overheadAdopted = false;  // a child of this page once started
    CPoint origin;
    float scale;
    coursenotes::NotesBook notesBook;
    CCameraCommand camera;
    std::string courseFile;
    std::string audioPath;
    ObjectType savedTarget{}, savedAttach{};
    APosition savedPosition, savedSecond;
    float savedPan = 0.0f, savedPitch = 0.0f;

    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::vector<AnimatedText*> texts;  // every text but the editor, in showing order
};
