#include "hud/CameraShell.h"

#include "engine/BackgroundFrame.h"
#include "engine/CameraPath.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

CameraShell::CameraShell(const RECT& rect) : CAnimatedDisplayShell(rect, 0) {
    CGameSettings* settings = CSystemCommand().GetGameSettings();
    game = settings ? settings->WatchGroup() : 0;
    pendingGame = game;
    // The engine's camera draws the course view as this shell's background;
    // it takes the frame with it.
    if (backgroundFrame && cameraCommand.Create(backgroundFrame)) {
        animatedBackground = cameraCommand.GetCamera();
        engineOwnsBackground = true;
    }
}

// The engine's camera (and the frame it took) belong to the engine's camera
// manager, which may already have freed them: the shell lets go of both.
CameraShell::~CameraShell() {
    if (!engineOwnsBackground) return;
    if (animatedBackground && CGolfKernel::GetKernel()) animatedBackground->SetAnimator(nullptr);
    animatedBackground = nullptr;
    backgroundFrame = nullptr;
}

void CameraShell::CreateAnimatedBackground() {
    if (animatedBackground) {
        animatedBackground->SetAnimator(animationCommand.GetAnimator());
        return;
    }
    CAnimatedDisplayShell::CreateAnimatedBackground();
}

void CameraShell::SetGameAndPlayer(int g, int p) {
    pendingGame = g;
    pendingPlayer = p;
}

bool CameraShell::Update() {
    switch (GetState()) {
        case CAMEVENT_SELECT_PLAYER: SelectPlayer(); break;
        case CAMEVENT_VIEW_READY: NotifyViewReady(); break;
        case CAMEVENT_VIEW_TEE:
        case CAMEVENT_VIEW_SWING:
        case CAMEVENT_FIRST_DEFAULT_VIEW: ViewSwing(); break;
        default: break;
    }
    return CGolfShell::Update();
}

void CameraShell::SelectPlayer() {
    game = pendingGame;
    player = pendingPlayer;
    cameraCommand.SelectGame(game);
    cameraCommand.SelectPlayer(player);
}

// The views select the pending player first, then report the view ready.
void CameraShell::ViewSwing() {
    SelectPlayer();
    PostState(CAMEVENT_VIEW_READY);
}

void CameraShell::NotifyViewReady() {
    if (CAppShell* app = CShellManager().GetAppShell()) {
        MessageInput m{0, SHELLMSG_CAMERA_READY, 0, 0};
        app->OnMessage(&m);
    }
}
