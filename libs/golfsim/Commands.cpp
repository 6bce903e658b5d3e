// Command objects of the engine (seed: the kinds the application object uses).
#include "engine/Animator.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"

namespace {
CGameSettings gameSettings;
Animator animator;
bool soundOn = true;
}  // namespace

CGolfCommand::CGolfCommand(CGolfKernel* k) : kernel(k) {}

CSystemCommand::CSystemCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

CGameSettings* CSystemCommand::GetGameSettings() const { return kernel ? &gameSettings : nullptr; }

CSoundCommand::CSoundCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

void CSoundCommand::TurnOff() { soundOn = false; }

void CSoundCommand::TurnOn() { soundOn = true; }

bool CSoundCommand::IsOn() { return soundOn; }

CAnimationCommand::CAnimationCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

Animator* CAnimationCommand::GetAnimator() { return kernel ? &animator : nullptr; }

CErrorCommand::CErrorCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

int CErrorCommand::Show(const char* text, const char* caption, unsigned long type) {
    CMessageManager* m = kernel ? kernel->GetMessageManager() : nullptr;
    if (m) return m->Show(text, caption, type);
    return MB(text, caption, static_cast<UINT>(type));
}

