// One trophy of the trophy case: its number and name, picture, how it is won
// and the prize it paid, with the replay of the winning shot (for trophies
// won by one shot) and a close button.
#pragma once

#include <memory>

#include "engine/GameSettings.h"
#include "platform/mfc_string.h"
#include "shell/DialogScreen.h"

class CareerPlayer;
class CareerWidgets;
class CPushButtonShell;
class PlayerReference;

class TrophyCaseDetailShell : public CDialogScreen {
public:
    static constexpr int kReplay = 31545;
    static constexpr int kClose = 31546;
    static constexpr int kPlayReplay = 31569;

    // owner: the trophy case; k: the trophy 0..18.
    TrophyCaseDetailShell(CGolfShell* owner, int k);
    ~TrophyCaseDetailShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnCancel() override;

    // "#<k + 1> <name>".
    static CString GetTrophyTitle(int k);
    static unsigned GetTrophyDescriptionId(int k) { return 20350u + static_cast<unsigned>(k); }
    // The prize trophy k paid; 0 for an index outside 0..18, -1 without a
    // career golfer.
    int GetTrophyPrize(int k) const;
    // Trophies won over a round or a run of holes have no replay.
    static bool HasReplay(int k);

    // ---- for tests ----
    int GetTrophy() const { return trophy; }
    CPushButtonShell* GetReplayButton() const { return replayButton; }
    AnimatedText* GetTitle() const { return title; }
    AnimatedText* GetPrize() const { return prize; }

private:
    void CreateTrophyTexts();

    CPushButtonShell* replayButton = nullptr;
    CPushButtonShell* closeButton = nullptr;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    PlayerReference* careerGolfer = nullptr;
    CareerPlayer* careerPlayer = nullptr;
    int trophy;
    AnimatedText* title = nullptr;
    AnimatedText* prize = nullptr;
    std::unique_ptr<CareerWidgets> widgets;
    bool closed = false;
};
