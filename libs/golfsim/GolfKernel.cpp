#include "engine/GolfKernel.h"

#include "engine/Animator.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"

namespace {

CGolfKernel* current = nullptr;
CGameSettings gameSettings;
Animator animator;
bool soundOn = true;

}  // namespace

CGolfKernel::CGolfKernel() { current = this; }

CGolfKernel::~CGolfKernel() {
    if (current == this) current = nullptr;
}

bool CGolfKernel::BootStrap(CMessageManager* messages) {
    if (!messages) return false;
    messageManager = messages;
    booted = true;
    return true;
}

CGolfKernel* CGolfKernel::GetKernel() { return current; }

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

// The library's own boxes: the text library's message boxes.
int CMessageManager::Show(const char* text, const char* caption, unsigned long type) {
    return MB(text, caption, static_cast<UINT>(type));
}
int CMessageManager::Show(const char* text, unsigned long captionId, unsigned long type) {
    return MB(text, static_cast<UINT>(captionId), static_cast<UINT>(type));
}
int CMessageManager::Show(unsigned long textId, const char* caption, unsigned long type) {
    return MB(GetString(static_cast<UINT>(textId)), caption, static_cast<UINT>(type));
}
int CMessageManager::Show(unsigned long textId, unsigned long captionId, unsigned long type) {
    return MB(static_cast<UINT>(textId), static_cast<UINT>(captionId), static_cast<UINT>(type));
}
int CMessageManager::ShowBlocked(const char* text, unsigned long captionId, unsigned long type) {
    return Show(text, captionId, type);
}
int CMessageManager::ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type) {
    return Show(textId, captionId, type);
}
int CMessageManager::ShowBlocked(const char* text, const char* caption, unsigned long type) {
    return Show(text, caption, type);
}
