// The top application shell as the framework and the screens see it: the root
// of the shell tree, with the pause counter, the front-end flag, the
// display-mode set-up and the road of messages to the session. The
// application's state machine (app/GolfAppShell.h) derives from it and opens
// the screens and sessions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Display.h"
#include "platform/mfc_string.h"
#include "shell/DisplayableShell.h"

class CMainWindow;
class SessionShell;
class ImagePreCacheShell;
class AnimationShell;
class RenderSettingsShell;

class CAppShell : public CDisplayableShell {
public:
    explicit CAppShell(CMainWindow* frame);
    ~CAppShell() override;

    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override { return CGolfShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override { return CGolfShell::OnMouse(input); }
    // The root adds no offset: its coordinates are the tree's.
    RECT* RectFromParent(RECT* rect) override { return rect; }
    POINT* PointFromParent(POINT* pt) override { return pt; }
    RECT* RectToParent(RECT* rect) override { return rect; }
    POINT* PointToParent(POINT* pt) override { return pt; }
    void AddChildAndStart(CShell* child) override { CGolfShell::AddChildAndStart(child); }
    int RemoveChild(CShell* child) override { return CGolfShell::RemoveChild(child); }
    void SetBackground(unsigned short bitmapId, unsigned long flags, HINSTANCE module) override {
        CDisplayableShell::SetBackground(bitmapId, flags, module);
    }

    // One frame; false ends the program.
    virtual bool Tick();
    void Pause(bool pause);
    virtual void SetModalState(bool modal);
    void SetDisplayMode(ScreenModeE mode, BitDepthE depth, bool software, bool flag);
    void EnterFrontEnd(bool setMode);
    void LeaveFrontEnd();
    bool SendSessionMessage(int id, intptr_t param);
    bool PostSessionMessage(int id, intptr_t param, bool unused);

    // The front-end flag alone: set without the front end's set-up.
    void ResetFrontEndFlags() { frontEndActive = true; }
    bool IsFrontEndActive() const { return frontEndActive; }
    int GetPauseCount() const { return pauseCount; }
    CMainWindow* GetMainFrame() const { return mainFrame; }
    SessionShell* GetSession() const { return session; }
    // Set where the session's class is known: it is a shell of the tree.
    template <class Session>
    void SetSession(Session* s) {
        session = s;
        sessionShell = s;
    }
    void SetSession(std::nullptr_t) {
        session = nullptr;
        sessionShell = nullptr;
    }
    AnimationShell* GetAnimationShell() const { return animationShell; }
    RenderSettingsShell* GetRenderSettingsShell() const { return renderSettingsShell; }
    ImagePreCacheShell* GetPreCacheShell() const { return preCache; }

protected:
    // The application state machine: one call per state code taken from the
    // queue (nothing here).
    virtual void RunState(int state) {}
    // Removes every queued copy of a state.
    void RemoveQueued(int state);
    // Ends and unlinks the open boxes: they belong to whoever opened them,
    // often an automatic object still waiting in its own loop further up the
    // stack, and are never deleted with the other children.
    void UnlinkBoxes();

    SessionShell* session = nullptr;
    CShell* sessionShell = nullptr;
    bool frontEndActive = false;
    int32_t pauseCount = 0;
    CMainWindow* mainFrame;
    ImagePreCacheShell* preCache = nullptr;
    AnimationShell* animationShell = nullptr;
    RenderSettingsShell* renderSettingsShell = nullptr;
};

// Display-mode failure texts (the mode could not be set at all).
constexpr unsigned kTextNoVideoMemory = 25295;
constexpr unsigned kTextDisplayFormat = 25291;
constexpr unsigned kTextDisplayModeFailed = 25293;
