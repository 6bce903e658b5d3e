// The computer golfer's challenge over a career practice round: opponent,
// course, kind of game, pins, purse, the wager (typed, up to a maximum) and
// the payout. Accepting takes the wager and sets up the challenge game (189);
// declining leaves the practice round as it was.
#pragma once

#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/mfc_string.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CareerPlayer;
class CEditTextShell;
class CGameSettings;
class CourseInfoC;
class CPushButtonShell;
class PlayerReference;
class ShowAnimate;
class TextInfo;

class AIChallengeDisplayShell : public CGameScreen {
public:
    static constexpr int kAccept = 25020;
    static constexpr int kDecline = 25021;
    static constexpr int kWagerBox = 25926;
    static constexpr int kAcceptedResult = 189;  // APPSHELL_AI_CHALLENGE_ACCEPTED
    static constexpr int kCourseCount = 12;
    static constexpr int kMaxAttempts = 50;
    static constexpr int kWagerDigits = 10;

    AIChallengeDisplayShell();
    ~AIChallengeDisplayShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnCancel() override;

    // Player 0 of the current game when it is a career golfer, else null.
    static CareerPlayer* GetCareerPlayer();
    // The golfer's purse; 0 without a career golfer and for a bankrupt one.
    static unsigned GetPurse();
    // The highest wager of a career level.
    static unsigned GetWagerLimit(int level);
    // The smaller of the level's limit and 80 % of the purse.
    static unsigned MaximumWager(unsigned purse, int level);
    // The drawn share (13 + draw) % of the purse, draw 0..7.
    static unsigned DrawnWager(unsigned purse, int draw);
    // The leading digits of a typed wager; a number past 32 bits saturates.
    static unsigned ParseWager(const char* text);
    // The computer golfer of a group folder ("Players\<group>\*.plr"); null
    // when the folder has none that loads within 50 tries.
    static PlayerReference* PickOpponent(int level);
    // The drawn course, or null when none of the table is installed.
    static CourseInfoC* PickCourse();
    static int PickGameKind();
    // Type of play and single skill kind of a game kind 0..4.
    static void GetGameKindSettings(int kind, int* typeOfPlay, int* skillKind);
    static unsigned GetGameKindText(int kind);
    static unsigned GetPinDifficultyText(int difficulty);
    // The line under the offer: the opponent's driving distance (inches) in
    // the display unit with the unit's name, putts a hole, average score.
    static CString DescriptionLine(const char* name, float drivingInches, float putts, float score);
    // Writes the challenge game into the settings (the opponent is appended
    // to the selected golfers, which then own it).
    static void SetUpChallengeGame(CGameSettings* settings, unsigned wager, const GUID& course, int typeOfPlay,
                                   int skillKind, unsigned char pinDifficulty, PlayerReference* opponent);

    // Uniform 0..n-1; tests may replace it.
    static int (*Random)(int range);

    // ---- for tests ----
    unsigned GetWager() const { return wager; }
    unsigned GetMaximumWager() const { return maximumWager; }
    unsigned char GetPinDifficulty() const { return pinDifficulty; }
    int GetTypeOfPlay() const { return typeOfPlay; }
    int GetSkillKind() const { return skillKind; }
    const CString& GetOpponentName() const { return opponentName; }
    PlayerReference* GetOpponent() const { return opponent; }
    CEditTextShell* GetWagerBox() const { return wagerBox; }
    AnimatedText* GetRowValue(int row) const { return row >= 1 && row <= 6 ? values[row - 1] : nullptr; }
    AnimatedText* GetRowLabel(int row) const { return row >= 1 && row <= 6 ? labels[row - 1] : nullptr; }
    AnimatedText* GetDescription() const { return description; }
    // The wager as the box shows it.
    unsigned GetShownWager() const;

private:
    AnimatedText* MakeText(const char* text, int x0, int y0, int x1, int y1, int size, unsigned flags,
                           unsigned long color);
    CPushButtonShell* MakeButton(int code, int x, int y);
    void ShowPayout();
    void SetWagerText(unsigned amount);
    // The box's number, clamped to the maximum; the box is rewritten with
    // the maximum when it asked for more.
    unsigned ReadWager();

    float scale;
    int x0 = 0, y0 = 0;
    ShowAnimate* panel = nullptr;
    ShowAnimate* accent = nullptr;
    CPushButtonShell* acceptButton = nullptr;
    CPushButtonShell* declineButton = nullptr;
    AnimatedText* title = nullptr;
    AnimatedText* nameText = nullptr;
    AnimatedText* labels[6] = {};
    AnimatedText* description = nullptr;
    AnimatedText* values[6] = {};
    unsigned maximumWager = 0;
    CEditTextShell* wagerBox = nullptr;
    CString opponentName;
    GUID courseGuid{};
    unsigned wager = 0;
    unsigned char pinDifficulty = 0;
    int typeOfPlay = 14;
    int skillKind = -2;
    PlayerReference* opponent = nullptr;

    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::vector<AnimatedText*> texts;
    TextInfo* wagerInfo = nullptr;
    bool closed = false;
};
