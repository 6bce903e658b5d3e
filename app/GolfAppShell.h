// The application's top shell: the state machine that opens the screens and
// sessions, the command line, and the end of the program.
#pragma once

#include <ctime>

#include "shell/AppShell.h"

class CMainFrame;
class LoadStatusShell;
class CScoreShell;

class CGolfAppShell : public CAppShell {
public:
    explicit CGolfAppShell(CMainFrame* frame);

    void Start() override;
    int End() override;
    bool OnMessage(const MessageInput* input) override;

    void ParseCommandLine(const char* line);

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

    CMainFrame* GetFrame() const { return frame; }

protected:
    // One case per state code.
    void RunState(int state) override;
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

    CMainFrame* frame;
};
