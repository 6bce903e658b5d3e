// The wait screen of an internet game: a joining machine waits for the host's
// game settings, the host for all players to join. Then the course is checked,
// the game confirmed to the network and the pairings open. It gives up after
// 40 seconds and closes at once on the session's login time-out.
#pragma once

#include "engine/StampClock.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ShowAnimate;
class TextInfo;

namespace connectionstatus {
constexpr int kStatePlayCanStart = 201;
constexpr unsigned long kTimeoutMs = 40000;
}  // namespace connectionstatus

class ConnectionStatusShell : public CDialogScreen {
public:
    ConnectionStatusShell();
    ~ConnectionStatusShell() override;

    void Start() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    unsigned GetLayer() override { return 1; }
    int GetHelpId(const POINT*, int) override { return 0; }

    const StampClock& WaitClock() const { return waitClock; }
    StampClock& WaitClock() { return waitClock; }
    // The bar picture and the status text, for a look at the layout.
    ShowAnimate* GetPanel() const { return panel; }
    TextInfo* GetStatusInfo() const { return statusInfo; }

private:
    void CheckTimeout();
    void CheckCourse();

    ShowAnimate* backdrop = nullptr;
    ShowAnimate* panel = nullptr;
    AnimatedText* statusText = nullptr;
    TextInfo* statusInfo = nullptr;
    StampClock waitClock;
};
