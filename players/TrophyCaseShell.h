// The career golfer's trophy case: nineteen trophies (a button when earned,
// an empty place when not), a panel with winnings, level, trophies, average
// score and handicap, and the record book. A trophy opens its detail popup,
// whose replay button plays the replay of the shot that won it.
#pragma once

#include <memory>

#include "engine/GameSettings.h"
#include "platform/mfc_string.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class CareerPlayer;
class CareerWidgets;
class CHighlightBtnShell;
class CPushButtonShell;
class ButtonInfo;
class PlayerReference;
class TextInfo;

// One row of the trophy table, by trophy index 0..18.
struct TrophyRow {
    int (CareerPlayer::*query)() const;  // the prize paid, 0 while not earned
    int x, y;
    unsigned replayName;  // text id of the replay's base name
    bool replay;          // won by one shot: the detail popup offers its replay
};

class TrophyCaseShell : public CFwdBkScreenAnim {
public:
    static constexpr int kTrophies = 19;
    static constexpr int kFirstTrophyCode = 1686;
    static constexpr int kFirstDescription = 20350;
    static constexpr int kPlayReplay = 31569;
    static constexpr int kRecordBook = 31578;

    explicit TrophyCaseShell(CGolfShell* owner);
    ~TrophyCaseShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short) override { return nullptr; }

    static const TrophyRow& Row(int k);
    // The prize of trophy k for the golfer (0: not earned or no such trophy).
    static int Query(const CareerPlayer* golfer, int k);
    // Text id of the replay's base name; 31511 for an index outside 0..18.
    static unsigned GetTrophyReplayName(int k);
    // "Data\Career\<golfer>\<replay name>.rpl"; empty for a name that is not
    // one path component.
    static CString ReplayPath(const char* golfer, int k);
    // Keeps only career golfers in the list (the others are deleted); the
    // one left, or null with box 31457 when more than one is.
    static PlayerReference* KeepCareerGolfer(CGameSettings::PlayerArray* selected);
    // The level's name ("Amateur" for an unknown level).
    static const char* LevelName(int level);

    void OpenTrophyDetail(int k);
    bool PlayTrophyReplay(int k);
    void OpenRecordBook();

    // ---- for tests ----
    int GetSelectedTrophy() const { return selectedTrophy; }
    int GetTrophyCount() const { return trophyCount; }
    CHighlightBtnShell* GetTrophyControl(int k) const { return k >= 0 && k < kTrophies ? trophies[k] : nullptr; }
    PlayerReference* GetCareerGolfer() const { return careerGolfer; }
    AnimatedText* GetPanelValue(int row) const { return row >= 0 && row < 5 ? panelValues[row] : nullptr; }
    CareerPlayer* GetCareerPlayer() const;

private:
    void CreateTrophies();
    CHighlightBtnShell* CreateTrophyPlaceholder(int k);
    void CreateCareerPanel();
    void Leave(int result);

    CGameSettings replaySettings;
    CHighlightBtnShell* trophies[kTrophies] = {};
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    PlayerReference* careerGolfer = nullptr;
    AnimatedText* panelValues[5] = {};
    int selectedTrophy = -1;
    int trophyCount = 0;
    CPushButtonShell* recordBookButton = nullptr;
    std::unique_ptr<CareerWidgets> widgets;
    std::unique_ptr<ButtonInfo> trophyInfos[kTrophies];
    bool leaving = false;
};
