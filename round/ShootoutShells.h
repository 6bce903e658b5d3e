// Pairing shells of two types of play: the shootout, where a golfer is
// eliminated after every hole and a tie is settled by a chip-off, and the
// skills competition, where each hole is a skill shown on its detail screen
// first and whose winner line goes to the skills results screen.
#pragma once

#include "round/GameShell.h"

enum ShootoutShellState : int {
    GAMESHELL_CHIP_OFF = 201,
};

enum SkillsShellState : int {
    GAMESHELL_SKILL_DETAIL = 201,
    GAMESHELL_SKILL_FINISH = 202,
};

// Text ids of these shells' messages.
namespace shootout {
constexpr unsigned kEliminatedText = 24259;
constexpr unsigned kChipOffText = 24260;
constexpr unsigned kCaption = 30047;
constexpr unsigned kSkillWinnerText = 25139;
constexpr unsigned kNoSkillWinnerText = 25140;
// The results screen's title after a skill: the winner's line, or the
// no-winner line when the name is empty.
CString SkillWinnerLine(const char* winnerName);
}  // namespace shootout

class ShootoutShell : public GameShell {
public:
    explicit ShootoutShell(int pairingIndex) : GameShell(pairingIndex) {}

    bool Update() override;
    bool UpdateChild(CShell* child) override { return GameShell::UpdateChild(child); }
    void PlayHole() override;
    void FinishHole() override;
    void StartChipOff();
};

class SkillsCompetitionShell : public GameShell {
public:
    explicit SkillsCompetitionShell(int pairingIndex) : GameShell(pairingIndex) {}

    bool Update() override;
    bool UpdateChild(CShell* child) override { return GameShell::UpdateChild(child); }
    void StartHole() override;
    void FinishHole() override;
    virtual void ShowSkillDetail();
    virtual void FinishSkillsRound();
};
