// Engine command objects: built on the stack for one operation, bound to the
// kernel. The full family is filled in with the engine interface.
#pragma once

#include "platform/win_types.h"

class CGolfKernel;
class CGameSettings;
class Animator;

class CGolfCommand {
public:
    explicit CGolfCommand(CGolfKernel* kernel);
    CGolfCommand(const CGolfCommand& o) : kernel(o.kernel) {}
    CGolfCommand& operator=(const CGolfCommand& o) {
        kernel = o.kernel;
        return *this;
    }
    virtual ~CGolfCommand() = default;
    CGolfKernel* GetKernel() const { return kernel; }

protected:
    CGolfKernel* kernel;
};

class CSystemCommand : public CGolfCommand {
public:
    CSystemCommand();
    CGameSettings* GetGameSettings() const;
};

class CSoundCommand : public CGolfCommand {
public:
    CSoundCommand();
    void TurnOff();
    void TurnOn();
    // True while the engine's sound is on.
    static bool IsOn();
};

class CAnimationCommand : public CGolfCommand {
public:
    CAnimationCommand();
    Animator* GetAnimator();
};

class CErrorCommand : public CGolfCommand {
public:
    CErrorCommand();
    int Show(const char* text, const char* caption, unsigned long type);

private:
    int32_t value = 0;
};
