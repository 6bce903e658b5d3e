// The caddie book: a modal open book over the round with two pages, the
// course notes and the tips. The page arrows move between them; closing
// asks whether changed notes are to be saved.
#pragma once

#include <memory>

#include "platform/mfc_geometry.h"
#include "shell/DialogScreen.h"

class ButtonInfo;
class CAppShell;
class CButtonShell;
class CourseNotesShell;
class ShowAnimate;
class TabShell;
class TipsShell;

class CaddieBookShell : public CGameScreen {
public:
    // The book's own states.
    static constexpr int kShowNotes = 101;
    static constexpr int kShowTips = 102;
    static constexpr int kNotesBitmap = 12350;
    static constexpr int kTipsBitmap = 12351;
    static constexpr int kSaveQuestion = 25190;
    static constexpr int kQuestionCaption = 24118;
    static constexpr int kSaveFailed = 25191;

    explicit CaddieBookShell(CAppShell* owner);
    ~CaddieBookShell() override;

    // The pairing whose hole and players the notes page shows.
    void SetGame(int game) { this->game = game; }
    int GetGame() const { return game; }

    void Start() override;
    int End() override;
    bool Update() override;
    // Escape or Ctrl+B (the key that opens it) closes it as the pages' close buttons do.
    bool OnKey(const KeyInput* input) override;

    // Shows the notes page at hole 1 (fromStart) or hole 18.
    void SelectNotesTab(bool fromStart);
    void SelectTipsTab();
    // Asks about changed notes, then closes. A save that fails says so and
    // keeps the book open (false).
    bool CloseBook();
    // Takes the book background off the display (false) or puts it back.
    void ShowBook(bool show);

    TabShell* GetCurrentPage() const { return current; }
    CourseNotesShell* GetNotesPage() const { return notes; }
    TipsShell* GetTipsPage() const { return tips; }
    bool IsBackgroundShown() const { return backgroundShown; }
    CPoint GetOrigin() const { return origin; }
    float GetScale() const { return scale; }
    CButtonShell* GetZone(int i) const { return i >= 0 && i < 3 ? zones[i] : nullptr; }

private:
    void CreateTabs();
    void DropPages();

    TabShell* current = nullptr;
    bool backgroundShown = false;
    int game = 0;
    CourseNotesShell* notes = nullptr;
    TipsShell* tips = nullptr;
    CPoint origin{0, 0};
    ShowAnimate* background = nullptr;
    float scale;
    CButtonShell* zones[3] = {};
    std::unique_ptr<ButtonInfo> zoneInfos[3];
    bool software = false;
};
