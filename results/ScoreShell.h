// The scorecard: the holes of the round nine at a time with the course's
// yardages, pars and stroke indexes and one row per golfer of the viewed
// pairing; its Continue decides what follows the round (next round,
// playoff, Play Now result, after-game movie or the demo question).
#pragma once

#include <memory>
#include <vector>

#include "engine/ListBoxInfo.h"
#include "engine/StampClock.h"
#include "engine/Texture.h"
#include "platform/mfc_string.h"
#include "results/ResultsLayout.h"
#include "results/ScoreRows.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CCourse;
class CHole;
class CGameSettings;
class CListBoxShell;
class CPlayer;
class CPushButtonShell;
class ShowAnimate;

// The row drawer of the card's lists: the first cell left-aligned, the
// others centred in their tab stops; on the player list the score and hole
// cells are coloured against par.
class ScoreTextInfo : public ListBoxInfo {
public:
    ScoreTextInfo(CRect rect, int fontHeight, CCourse* course, const unsigned char* page);
    ~ScoreTextInfo() override {}
    // Off: every cell in the list's own colour (the tee and par lists).
    void ColourByPar(bool on) { colourByPar = on; }
    // The colour a cell of the player list takes.
    DWORD CellColour(int cell, const char* text) const;
    // The list's key, the page shown and the colouring (the course's pars stay).
    bool KnownDrawKey(uint64_t* key) const override;

protected:
    void DrawLine(char* line, CRect where) override;

private:
    CCourse* course;
    const unsigned char* page;
    bool colourByPar = true;
};

class CScoreShell : public CGameScreen {
public:
    // Codes of the card's buttons and states.
    static constexpr int kTurnPage = 102;
    static constexpr int kContinue = 24081;
    static constexpr int kListSelect = 24060;

    CScoreShell(CCourse* course, CPlayer* viewer);
    ~CScoreShell() override;

    void Start() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    // Enter presses Continue.
    CButtonShell* DefaultButton() override;
    unsigned GetLayer() override;
    int GetHelpId(const POINT* point, int defaultTopic) override;
    bool OnOK() override { return OnCancel(); }
    bool OnBack() override { return true; }
    bool OnCancel() override;

    // The scorecard alive now, or null.
    static CScoreShell* GetCurrent() { return current; }
    // Before Start: closes by itself that many seconds after it showed.
    void SetAutoCloseTime(int seconds) { autoCloseMs = seconds * 1000; }
    // Before Start: the card that closes the round.
    void SetEndOfRound() { endOfRound = true; }
    bool IsEndOfRound() const { return endOfRound; }
    CCourse* GetCourse() const { return course; }
    CPlayer* GetPlayer() const { return viewer; }

    // Rows (built from the engine's golfers).
    void BuildRows();
    void AddRow(PlayerScoreData* row);
    void ResortRows();
    void RefreshRows();
    void BuildHeaderRows();
    void BuildSideBetLines();
    // Lead tie over the selected golfers (from the last to the first).
    void FindLeadTie();

    // Continuation.
    void PostSideBetMessages();
    bool HumanOnWinningTeam();
    bool AnnouncePlayoff();
    void StartSuddenDeath();

    // Looks for tests and the screen's owner.
    int GetPage() const { return page; }
    int GetRoundCount() const { return roundCount; }
    bool IsLeadTie() const { return leadTie; }
    int GetLeadingScore() const { return leadingScore; }
    const scorerows::RowStore& Rows() const { return rows; }
    const std::vector<CString>& SideBetLines() const { return sideBetLines; }
    CListBoxShell* GetList(int index) const { return lists[index]; }
    const CString& GetHeaderLine() const { return headerLine; }
    const CString& GetConditionsLine() const { return conditionsLine; }
    const CString& GetRatingLine() const { return ratingLine; }
    CPushButtonShell* GetButton(int index) const { return buttons[index]; }
    // The course's conditions in words (format text 24082).
    CString BuildConditionsText() const;

private:
    void ShowCoursePicture();
    scorerows::RowFormat RowFormat() const;
    CHole* HoleOf(int n) const;

    static inline CScoreShell* current = nullptr;

    CPlayer* viewer;
    CCourse* course;
    CGameSettings* settings = nullptr;
    float scale = 1.0f;
    unsigned char page = 0;
    int roundCount = 1;
    bool endOfRound = false;
    bool overlayTold = false;  // the HUD was told this screen covers it
    int autoCloseMs = -1;
    StampClock clock;
    bool leadTie = false;
    int leadingScore = 0;
    bool lowToHighFirst = true;
    bool closed = false;
    CString headerTemplate;
    CString headerLine, ratingLine, conditionsLine;
    scorerows::RowStore rows;
    std::vector<CString> sideBetLines;

    // The course picture's texture outlives the panel that shows it.
    CachableTextureC pictureTexture;
    ShowAnimate* coursePicture = nullptr;
    AnimatedText* headerText = nullptr;
    std::unique_ptr<ScoreTextInfo> listInfos[3];
    CListBoxShell* lists[3] = {};
    std::unique_ptr<ButtonInfo> buttonInfos[3];
    std::unique_ptr<TextInfo> labelInfos[3];
    CPushButtonShell* buttons[3] = {};
    // Last: its texts and pictures go first.
    results::Panel panel;
};
