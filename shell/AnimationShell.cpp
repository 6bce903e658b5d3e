#include "shell/AnimationShell.h"

#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/RenderSettings.h"
#include "shell/ShellMessages.h"

AnimationShell::AnimationShell() = default;

AnimationShell::~AnimationShell() = default;

void AnimationShell::Start() { PushState(ANIMSHELL_IDLE); }

int AnimationShell::End() {
    ClearStates();
    return CGolfShell::End();
}

bool AnimationShell::Update() {
    switch (GetState()) {
        case ANIMSHELL_IDLE:
            PushState(ANIMSHELL_IDLE);
            break;
        case ANIMSHELL_ANIMATING:
            PushState(ANIMSHELL_ANIMATING);
            CAnimationCommand().UpdateAnimations();
            break;
        default:
            break;
    }
    return CGolfShell::Update();
}

bool AnimationShell::OnMessage(const MessageInput* input) {
    switch (input->message) {
        case SHELLMSG_DYNAMIC_CAMERAS_CHANGED: {
            CGolfKernel* kernel = CGolfKernel::GetKernel();
            CRenderSettings* render = kernel ? kernel->RenderSettings() : nullptr;
            if (render && render->DynamicCameras())
                SetDynamicAnimation();
            else
                SetStaticAnimation();
            break;
        }
        case SHELLMSG_START_ANIMATIONS:
            StartAnimations();
            break;
        case SHELLMSG_STOP_ANIMATIONS:
            StopAnimations();
            break;
        default:
            break;
    }
    return CGolfShell::OnMessage(input);
}

void AnimationShell::StartAnimations() {
    ClearStates();
    PushState(ANIMSHELL_ANIMATING);
}

void AnimationShell::StopAnimations() {
    ClearStates();
    PushState(ANIMSHELL_IDLE);
}

void AnimationShell::SetDynamicAnimation() { CAnimationCommand().SetDynamic(); }

void AnimationShell::SetStaticAnimation() { CAnimationCommand().SetStatic(); }
