// The skills competition's screens: the results card (the current skill's
// distances and money per golfer, the finished skills, the winner) and the
// short skill introduction shown before each skill.
#pragma once

#include <memory>
#include <vector>

#include "engine/ListBoxInfo.h"
#include "engine/StampClock.h"
#include "engine/Texture.h"
#include "platform/mfc_string.h"
#include "results/ResultsLayout.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CListBoxShell;
class CPushButtonShell;
class ShowAnimate;
class TextInfo;

namespace skills {

// What the card reads of the skills games; the engine's answers by default.
class Source {
public:
    struct Golfer {
        CString name;
        bool quitter = false;
        int winnings = 0;
        float bestDistance = 0.0f;  // of the golfer's team, current skill
    };
    virtual ~Source() = default;
    virtual int GameCount() = 0;
    virtual bool SelectGame(int game) = 0;
    virtual int GolferCount() = 0;
    virtual Golfer GetGolfer(int index) = 0;
    virtual int CurrentSkill() = 0;
    virtual bool IsEndOfRound() = 0;
    virtual bool OneSkillOnly() = 0;
    // The skill played in a place (1..9).
    virtual int PlayedOrder(int place) = 0;
    virtual bool IsFinished(int skill) = 0;
    virtual CString StatName(int skill, int golfer) = 0;
    virtual float StatDistance(int skill, int golfer) = 0;
    virtual int StatMoney(int skill, int golfer) = 0;
    // The golfer who won a finished skill; -1 for a tie or none.
    virtual int SkillWinner(int) { return -1; }
};

// The engine's skills games through CGameCommand.
std::unique_ptr<Source> EngineSource();

// "--" for a negative distance, "In the hole!" for 0, else a long distance.
CString DistanceText(float distance);
// The skill's name in upper case; empty outside 0..8.
CString SkillName(int skill);
// A money cell: empty for 0 or less.
CString MoneyCell(int amount);

// The rows of the results list, every game in turn.
std::vector<CString> BuildRows(Source& source, bool competitionOver);
// The finished skills of the selected game, the most recent first.
void AddFinishedSkills(Source& source, std::vector<CString>& rows);

struct Winner {
    CString name;      // "None", the tie text or the winner's name
    CString winnings;  // money text
};
// The golfer with the most winnings over every game; with no money won
// (a competition without a purse), the golfer who won the most skills.
Winner FindWinner(Source& source);

// The condition value texts (out-of-table values show the default).
unsigned GreenText(int value);
unsigned RoughText(int value);
unsigned WindText(int value);
unsigned SkyText(int value);

// The picture file the card shows: the course's own when it exists, else
// "AddCrs.bmp" of the current folder when that exists, else none ("").
CString ChoosePicture(const char* courseFile);

}  // namespace skills

class CSkillsDisplayShell : public CGameScreen {
public:
    static constexpr int kContinue = 24057;
    static constexpr int kListSelect = 24052;

    // gameOver: the card that ends the competition.
    explicit CSkillsDisplayShell(int gameOver, std::unique_ptr<skills::Source> source = nullptr);
    ~CSkillsDisplayShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    unsigned GetLayer() override;
    bool OnOK() override { return OnCancel(); }
    bool OnCancel() override;

    // Set by the skills game when a skill is finished and the round goes on.
    static void SetCompetitionOver(bool over) { competitionOver = over; }
    static bool IsCompetitionOver() { return competitionOver; }
    static void SetTitleText(const CString& text) { titleText = text; }
    static const CString& GetTitleText() { return titleText; }

    void SetAutoClose(int seconds) { autoCloseMs = seconds * 1000; }
    void ShowCurrentSkill();
    void ShowWinner();
    void ShowCoursePicture();

    // Looks for tests and owners.
    int GetMode() const { return gameOver ? 1 : 0; }
    int GetAutoCloseMs() const { return autoCloseMs; }
    CListBoxShell* GetList() const { return list; }
    CPushButtonShell* GetOkButton() const { return button; }
    const CString& GetWinnerText() const { return winnerText; }
    const CString& GetWinningsText() const { return winningsText; }
    const CString& GetShownTitle() const { return shownTitle; }
    const CString& GetPictureFile() const { return pictureFile; }
    bool HasPicture() const { return picture != nullptr; }

private:
    AnimatedText* AddText(const char* text, CRect r, int font, UINT format);

    static inline bool competitionOver = false;
    static inline CString titleText = "Skills Competition";

    std::unique_ptr<skills::Source> source;
    bool gameOver;
    float scale = 1.0f;
    int autoCloseMs = -1;
    bool overlayTold = false;  // the HUD was told this screen covers it
    StampClock clock;
    bool closed = false;
    CString winnerText, winningsText, shownTitle, pictureFile;

    ShowAnimate* picture = nullptr;
    CachableTextureC texture;
    AnimatedText* title = nullptr;
    AnimatedText* winnerValue = nullptr;
    AnimatedText* winningsValue = nullptr;
    std::unique_ptr<ListBoxInfo> listInfo;
    CListBoxShell* list = nullptr;
    std::unique_ptr<ButtonInfo> buttonInfo;
    std::unique_ptr<TextInfo> labelInfo;
    CPushButtonShell* button = nullptr;
    // Last: its texts and pictures go first.
    results::Panel panel;
};

// The skill introduction: shows for five seconds, then removes itself. The
// message loop runs meanwhile; input is swallowed.
class CSkillsDetailShell : public CGameScreen {
public:
    static constexpr unsigned long kShowMs = 5000;

    CSkillsDetailShell(CString title, CString description);
    ~CSkillsDetailShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput*) override { return true; }
    bool OnMouse(const MouseInput*) override { return true; }
    bool OnCancel() override;

    const CString& GetFirst() const { return titleString; }
    const CString& GetSecond() const { return description; }
    bool IsClosed() const { return closed; }

private:
    results::Panel panel;
    CString titleString, description;
    StampClock clock;
    bool closed = false;
};
