// AnimationShell: a child of the application shell that keeps the engine's
// two-dimensional animations running (state 102) or idle (state 101). It
// pushes its state back every frame, so it stays in it until told otherwise.
#pragma once

#include "shell/GolfShell.h"

enum AnimationShellState : int {
    ANIMSHELL_IDLE = 101,
    ANIMSHELL_ANIMATING = 102,
};

class AnimationShell : public CGolfShell {
public:
    AnimationShell();
    ~AnimationShell() override;

    // Queues the idle state only.
    void Start() override;
    int End() override;
    bool Update() override;
    // Reacts to 1102, 1117 and 1118, then always hands the message on.
    bool OnMessage(const MessageInput* input) override;

    void StartAnimations();
    void StopAnimations();
    void SetDynamicAnimation();
    void SetStaticAnimation();
};
