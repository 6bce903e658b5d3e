// The command base, the system command (settings and engine switches) and
// the animation command.
#include "engine/Animator.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/ShotShape.h"
#include "engine/Player.h"

namespace {

// The engine's animator.
Animator& LiveAnimator() {
    static Animator animator;
    return animator;
}

struct SystemState {
    bool tracerOn = false;
    bool viewsOnTop = false;
};
SystemState systemState;

// The animation state of the live kernel: a command kept by a screen may
// outlive the kernel it was made with (the program's end), so its own
// pointer is not followed.
CAnimationManager* Animation(CGolfKernel*) {
    CGolfKernel* live = CGolfKernel::GetKernel();
    return live ? live->AnimationManager() : nullptr;
}

}  // namespace

// ---- CGolfCommand ----

CGolfCommand::CGolfCommand(CGolfKernel* k) : kernel(k) {}

// ---- CSystemCommand ----

CSystemCommand::CSystemCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

CGameSettings* CSystemCommand::GetGameSettings() const { return kernel ? kernel->GameSettings() : nullptr; }

CMachineSettings* CSystemCommand::GetMachineSettings() const { return kernel ? kernel->MachineSettings() : nullptr; }

CRenderSettings* CSystemCommand::GetRenderSettings() const { return kernel ? kernel->RenderSettings() : nullptr; }

// The ball tracer of the course view.
void CSystemCommand::SetTrancerOn(bool on) {
    systemState.tracerOn = on;
    golfsim::play::SetTracer(on);
    if (CGameManager* manager = CGameManager::OfKernel())
        for (int id = 0; id < manager->NumGames(); ++id)
            if (golfsim::play::EngineGame* game = manager->Get(id); game && !game->IsEnded()) game->UpdateScene();
}

// Every golfer the client owned plays no more turns (its player left).
bool CSystemCommand::SuspendRemotePlayer(int client) {
    CGameManager* manager = CGameManager::OfKernel();
    if (!manager || client <= 0) return false;
    bool any = false;
    for (int id = 0; id < manager->NumGames(); ++id) {
        golfsim::play::EngineGame* game = manager->Get(id);
        for (int i = 0; game && i < game->NumGolfers(); ++i) {
            const CPlayer* p = game->Golfer(i) ? game->Golfer(i)->player : nullptr;
            if (p && p->IsRemote() && p->remoteId == client) any = game->Suspend(i) || any;
        }
    }
    return any;
}

void CSystemCommand::ViewsOnTop(bool on) { systemState.viewsOnTop = on; }

bool CSystemCommand::ViewsOnTop() { return systemState.viewsOnTop; }

// ---- CAnimationCommand ----

CAnimationCommand::CAnimationCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

Animator* CAnimationCommand::GetAnimator() { return kernel ? &LiveAnimator() : nullptr; }

// The animator's pause counter: each Pause needs a Play.
bool CAnimationCommand::Pause() {
    Animator* a = GetAnimator();
    if (!a) return false;
    a->Pause();
    return true;
}

bool CAnimationCommand::Play() {
    Animator* a = GetAnimator();
    if (!a) return false;
    a->Play();
    return true;
}

// The golfers' motions in the course view stop where they are (the view
// that showed them is going): those of the chosen game, or of every game
// when none is chosen; false without an animator.
bool CAnimationCommand::Stop() {
    if (!GetAnimator()) return false;
    const CAnimationManager* animation = Animation(kernel);
    const int chosen = animation ? animation->SelectedGame() : -1;
    if (CGameManager* manager = CGameManager::OfKernel())
        for (int id = 0; id < manager->NumGames(); ++id) {
            if (chosen >= 0 && manager->Get(chosen) && id != chosen) continue;
            golfsim::play::EngineGame* game = manager->Get(id);
            if (!game || game->IsEnded()) continue;
            for (int i = 0; i < game->NumGolfers(); ++i) game->Golfer(i)->motion = 0;
            game->UpdateScene();
        }
    return true;
}

void CAnimationCommand::AddAnimation(Animate* animation) {
    if (Animator* a = GetAnimator(); a && animation) a->AddAnimation(animation);
}

void CAnimationCommand::RemoveAnimation(Animate* animation) {
    if (Animator* a = GetAnimator(); a && animation) a->RemoveAnimation(animation);
}

void CAnimationCommand::SortAnimation(Animate* animation) {
    if (Animator* a = GetAnimator(); a && animation) a->SortAnimation(animation);
}

void CAnimationCommand::FlushAll() {
    if (Animator* a = GetAnimator()) a->FlushAll();
}

void CAnimationCommand::UpdateAnimations() {
    if (Animator* a = GetAnimator()) a->UpdateAnimations();
}

void CAnimationCommand::PaintAnimations() {
    if (Animator* a = GetAnimator()) a->PaintOnly();
}

bool CAnimationCommand::GetGridVisible() {
    const CAnimationManager* animation = Animation(kernel);
    return animation && animation->IsGridVisible();
}

void CAnimationCommand::SetGridVisible(bool visible) {
    if (CAnimationManager* animation = Animation(kernel)) animation->SetGridVisible(visible);
}

void CAnimationCommand::SetDynamic() {
    if (CAnimationManager* animation = Animation(kernel)) animation->SetDynamic(true);
}

void CAnimationCommand::SetStatic() {
    if (CAnimationManager* animation = Animation(kernel)) animation->SetDynamic(false);
}

void CAnimationCommand::SelectGame(int game, int player) {
    if (CAnimationManager* animation = Animation(kernel)) animation->SelectGame(game, player);
}
