// The course level of a career shot lesson: the lesson's text before the
// first shot of a hole, a coach line, the goal tested when the ball comes to
// rest, the shot taken again 5000 ms later, and the step that follows a met
// goal (another lesson on another hole, a learned shot, a swing control
// method).
#pragma once

#include "round/GameLevelShell.h"

class CPlayer;
class PlayerCommand;
class ShotLessonChooseControlShell;
class ShotLessonDisplayShell;

class ShotLessonLevelShell : public GameLevelShell {
public:
    // The retake follows a ball at rest by this much (strictly exceeded).
    static constexpr unsigned long kRetakeDelay = 5000;
    static constexpr short kRetakeClock = 4;
    static constexpr unsigned kCaption = 30030;

    explicit ShotLessonLevelShell(SessionShell* session);
    ~ShotLessonLevelShell() override = default;

    bool Update() override;
    bool OnKey(const KeyInput* input) override { return GameLevelShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override;
    int Load(LoadStatus* status, bool resume) override { return GameLevelShell::Load(status, resume); }
    void OnSwingPacket(NetworkPacket* packet) override;
    void HandleCommand(NetworkPacket* packet) override { GameLevelShell::HandleCommand(packet); }
    void BuildToolbar() override;
    void UpdateControlState() override;
    void GoToHole(int hole, GameShell* shell) override;
    void RefreshForControl(PlayerControlShell* control) override;
    void OnPostshotQueued() override;
    void ResetToolbar() override { BuildToolbar(); }

    // Goal tests on the viewed player's ball.
    bool IsLongDrive();
    bool IsVeryLongDrive();
    bool IsOnGreenWithin(int feet);
    bool IsHoledOut();
    bool CheckLessonGoal();
    void LessonPassed();
    void LeaveCompletedLesson();
    void LessonMissed();
    void PlayLessonIntro();
    void AskControlMethod();
    void ApplyControlChoice(int code);

    ShotLessonDisplayShell* GetDisplayShell() const { return displayShell; }
    ShotLessonChooseControlShell* GetChooseShell() const { return chooseShell; }
    unsigned long RetakeDelay() const { return autoTurnEndDelay; }

    // The draws of the coach lines and of goals of unknown lessons (the
    // library's by default).
    static int (*Random)(int range);

protected:
    PlayerControlShell* ViewedControl();
    bool SelectViewed(PlayerCommand& command);
    CPlayer* ViewedPlayer();
    int LessonType() const;
    void SetLessonType(int type);
    void PlayLine(const char* line);
    void OpenLessonText();
    void OpenControlChoice();
    bool IsViewedHuman();

    ShotLessonDisplayShell* displayShell = nullptr;
    ShotLessonChooseControlShell* chooseShell = nullptr;
};
