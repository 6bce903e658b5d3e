// The screens a network player waits on: for the host's course choice, for
// the host's game setup, and for the new session's sign-in. Each ends on its
// message; Back gives up the two setup and sign-in waits.
#pragma once

#include <functional>

#include "shell/FwdBkScreen.h"

class AnimatedText;
class ShowAnimate;
class TextInfo;

// A client waits while the host chooses the course; the host's settings end it.
class WaitForCourseSetupShell : public CDialogScreen {
public:
    WaitForCourseSetupShell();
    ~WaitForCourseSetupShell() override;

    void Start() override;
    bool OnMessage(const MessageInput* input) override;
    int GetHelpId(const POINT*, int) override { return 0; }
    unsigned GetLayer() override { return 1; }

private:
    ShowAnimate* picture = nullptr;
    AnimatedText* waitingText = nullptr;
    TextInfo* waitingInfo = nullptr;
};

// A player who is not the host waits for the host's game settings.
class WaitForGameSetupShell : public CFwdBkScreenAnim {
public:
    WaitForGameSetupShell();
    ~WaitForGameSetupShell() override;

    void Start() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnBack() override;
    unsigned GetLayer() override { return 1; }
    int GetHelpId(const POINT*, int) override { return 0; }
    CHighlightBtnShell* CreateForwardButton(unsigned short) override { return nullptr; }

protected:
    void SetTexts(unsigned titleId, unsigned bodyId);

    ShowAnimate* picture = nullptr;
    AnimatedText* body = nullptr;
    AnimatedText* title = nullptr;
    TextInfo* bodyInfo = nullptr;
    TextInfo* titleInfo = nullptr;
};

// A LAN or direct-IP player waits while the new session signs in; a failed
// sign-in closes it before the session's box.
class WaitToEnterLobbyShell : public WaitForGameSetupShell {
public:
    void Start() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnBack() override;
};

// A LAN or direct-IP player waits while the lobby opens the game he set up;
// the session ends the panel when the answer comes. Back gives up the wait.
// onBack: the player gave up; onEnd: the panel ends, however it ends.
class WaitForGameCreatedShell : public WaitForGameSetupShell {
public:
    WaitForGameCreatedShell(std::function<void()> onBack, std::function<void()> onEnd)
        : onBack(std::move(onBack)), onEnd(std::move(onEnd)) {}
    void Start() override;
    int End() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnBack() override;
    bool OnCancel() override { return OnBack(); }

private:
    std::function<void()> onBack;
    std::function<void()> onEnd;
};
