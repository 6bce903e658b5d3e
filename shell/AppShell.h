// The top application shell: the root of the shell tree. It owns the
// animation shell, the render-settings shell, the session shell and the
// current screen, runs the application state machine, and holds the pause
// counter, the front-end flag, the display-mode set-up and the road of
// messages to the session.
#pragma once

#include <ctime>

#include "engine/Display.h"
#include "platform/mfc_string.h"
#include "shell/DisplayableShell.h"

class CMainFrame;
class SessionShell;
class ImagePreCacheShell;
class AnimationShell;
class RenderSettingsShell;
class LoadStatusShell;
class CScoreShell;

class CAppShell : public CDisplayableShell {
public:
    explicit CAppShell(CMainFrame* frame);
    ~CAppShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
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

    void ParseCommandLine(const char* line);
    // One frame; false ends the program.
    virtual bool Tick();
    void Pause(bool pause);
    virtual void SetModalState(bool modal);
    void SetDisplayMode(ScreenModeE mode, BitDepthE depth, bool software, bool flag);
    void EnterFrontEnd(bool setMode);
    void LeaveFrontEnd();
    bool SendSessionMessage(int id, intptr_t param);
    bool PostSessionMessage(int id, intptr_t param, bool unused);

    // Session life cycle.
    // Makes the session shell of the game type (a session of another kind is
    // replaced first; one of the right kind is kept). Returns the session.
    SessionShell* CreateSession();
    // Starts a round: 203 to the session when resume (a loaded saved game
    // or replay goes on), else 201.
    void RestartSession(bool resume);
    // Removes the session and everything else; keep (may be null) receives
    // the load status box, or null when none was shown.
    void CleanUpSession(LoadStatusShell** keep);
    // The screen that follows the end of a game (null: none).
    CShell* FinishGame();
    // A new scorecard of the viewed pairing (the open one is removed); null
    // when no golfer is selected.
    CScoreShell* ShowScores();
    // The screen shown between holes, or null.
    CShell* ShowBetweenHolesScores();
    // The local-time stamp of an automatic replay's file name.
    static CString FormatReplayTime(time_t when);

    // The front-end flag alone: set without the front end's set-up.
    void ResetFrontEndFlags() { frontEndActive = true; }
    bool IsFrontEndActive() const { return frontEndActive; }
    int GetPauseCount() const { return pauseCount; }
    CMainFrame* GetMainFrame() const { return mainFrame; }
    SessionShell* GetSession() const { return session; }
    void SetSession(SessionShell* s) { session = s; }
    AnimationShell* GetAnimationShell() const { return animationShell; }
    RenderSettingsShell* GetRenderSettingsShell() const { return renderSettingsShell; }
    ImagePreCacheShell* GetPreCacheShell() const { return preCache; }

protected:
    // The application state machine: one case per state code.
    virtual void RunState(int state);
    // Removes every queued copy of a state.
    void RemoveQueued(int state);
    void RemovePreCache();
    void OpenMainMenu();
    void AfterGame();
    void CloseLoadedGame();
    void LoadGameFile();
    void DemoRound();
    void SaveNamedReplay(int state);
    void SaveAutoReplay();
    void OpenSeasonSchedule(int mode);
    void PlayMovie(int textId, int next, bool stopMusic);
    void CareerEventMovie();

    SessionShell* session = nullptr;
    bool frontEndActive = false;
    int32_t pauseCount = 0;
    CMainFrame* mainFrame;
    ImagePreCacheShell* preCache = nullptr;
    AnimationShell* animationShell = nullptr;
    RenderSettingsShell* renderSettingsShell = nullptr;
};

// Display-mode failure texts (the mode could not be set at all).
constexpr unsigned kTextNoVideoMemory = 25295;
constexpr unsigned kTextDisplayFormat = 25291;
constexpr unsigned kTextDisplayModeFailed = 25293;
