/*
 * Plays one movie as a screen and then moves on to the state given at construction. The
 * constructor finds the file, Start closes at once if there is none, and the first Update opens
 * the player and stops the application's animations. A key, a click, the movie's end or a failure
 * to open all post the same end request, so the cleanup in Update is shared.
 */
#include "frontend/MovieShell.h"

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/Render3D.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"

namespace {

// Lowers the cursor counter until it is negative; from 2 that takes three calls. The cap of 64
// keeps the loop from running forever if the counter never drops.
void HideCursor() {
    for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
    }
}

}  // namespace

MovieShell::MovieShell(CGolfShell* owner, int textId, int nextState) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {
    // Set up front, so every way of ending the movie leads to the same next state.
    SetResult(nextState);
    HideCursor();
    if (textId != 0) LocateMovie(GetString(static_cast<UINT>(textId)));
}

MovieShell::MovieShell(CGolfShell* owner, const CString& file, int nextState)
    : CDialogScreen(owner, RECT{0, 0, 800, 600}) {
    SetResult(nextState);
    HideCursor();
    if (!file.IsEmpty()) LocateMovie(file);
}

MovieShell::~MovieShell() {
    // Covers a screen destroyed before an end request was handled.
    if (player.IsOpen()) player.Close();
}

// Tries the install folder first, then the movie folder. A separator is added only for the first,
// so the movie folder's text must bring its own.
void MovieShell::LocateMovie(const CString& name) {
    const std::string file = static_cast<const char*>(name);
    std::string candidate = std::string(GetInstallDir()) + "\\" + file;
    if (candidate.size() <= kMaxPath && TBFile::Exist(candidate.c_str())) {
        path = candidate;
        return;
    }
    candidate = std::string(GetMovieInstallDir()) + file;
    if (candidate.size() > kMaxPath) {
        // Longer than the path buffer: no movie, the screen ends at once.
        TypedDebugStrings::GetInstance()->Log(0, "Movie path too long: %s\n", file.c_str());
        path.clear();
        return;
    }
    // In neither folder: the user is asked for the media; whatever the
    // answer, the movie folder's path is tried (a file still missing ends
    // the movie at once).
    path = candidate;
    CString asked(candidate.c_str());
    CErrorCommand().CheckFile(asked, "MEDIA DISC");
}

// Call before the movie ends: the flag makes the end of the movie start the front-end music.
void MovieShell::StopMusicDuringMovie() {
    restartMusic = true;
    CSoundCommand().StopMusic();
}

void MovieShell::Start() {
    platform::ReportScriptMark("screen Movie");
    Show(kBackground, true);
    if (path.empty()) {
        OnOK();
        return;
    }
    started = false;
}

void MovieShell::PostToApp(int state) {
    if (CAppShell* app = services.GetAppShell()) app->PostState(state);
}

// Skipped only when the renderer draws straight to the front buffer. With no renderer, or one of
// another type, the cast gives null and the animations are updated.
void MovieShell::UpdateAnimationsIfBackBuffered() {
    auto* device = dynamic_cast<CDirect3DDevice8*>(GetGlobalRenderer());
    if (!device || !device->IsUsingFrontBuffer()) CAnimationCommand().UpdateAnimations();
}

void MovieShell::Play() {
    if (player.Open(path.c_str()) != platform::MovieStatus::Playing) {
        TypedDebugStrings::GetInstance()->Log(0, "Movie cannot be played: %s\n", path.c_str());
        // A failed open goes through the normal end, which also restarts the animations that
        // Update stops right after this call.
        PostState(MOVIE_END_REQUEST);
    }
}

void MovieShell::ReleaseGraph() { player.Close(); }

bool MovieShell::Update() {
    if (path.empty() || GetState() == -1) return CDialogScreen::Update();
    // Opening takes one whole Update, so the player is first polled on the next.
    if (!started) {
        started = true;
        UpdateAnimationsIfBackBuffered();
        Play();
        PostToApp(APPSHELL_STOP_ANIMATIONS);
        return CDialogScreen::Update();
    }
    CDisplay* display = GetDisplay();
    // While the device is not ready, neither playback nor an end request is dealt with here.
    if (display && !display->IsDeviceReady()) return CDialogScreen::Update();
    if (GetState() == MOVIE_END_REQUEST) {
        ReleaseGraph();
        // Pairs with the stop posted when the movie was opened; without it the application would
        // stay without animations.
        PostToApp(APPSHELL_START_ANIMATIONS);
        if (restartMusic) CSoundCommand().StartMusic(static_cast<MusicState>(kFrontEndMusic));
        OnOK();
        return CDialogScreen::Update();
    }
    UpdateAnimationsIfBackBuffered();
    // Shows the frame due; waits at most until the next one (500 ms bounds it).
    if (player.WaitForCompletion(500)) PostState(MOVIE_END_REQUEST);
    return CDialogScreen::Update();
}

bool MovieShell::OnKey(const KeyInput* input) {
    if (input && input->message == WM_KEYDOWN) {
        PostState(MOVIE_END_REQUEST);
        return true;
    }
    return CDialogScreen::OnKey(input);
}

bool MovieShell::OnMouse(const MouseInput* input) {
    // Windows sends a double-click message in place of the second press, so both are tested.
    if (input && (input->message == WM_LBUTTONDOWN || input->message == WM_LBUTTONDBLCLK)) {
        PostState(MOVIE_END_REQUEST);
        return true;
    }
    return CDialogScreen::OnMouse(input);
}
