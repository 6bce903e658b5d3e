// The engine kernel (golfsim): created by the application object, booted with
// the program's message service.
#pragma once

class CMessageManager;

class CGolfKernel {
public:
    CGolfKernel();
    ~CGolfKernel();
    CGolfKernel(const CGolfKernel&) = delete;
    CGolfKernel& operator=(const CGolfKernel&) = delete;

    // Boots the engine; the message service shows the engine's message boxes.
    bool BootStrap(CMessageManager* messages);
    // The kernel that stack command objects bind to (null before one exists).
    static CGolfKernel* GetKernel();
    CMessageManager* GetMessageManager() const { return messageManager; }
    bool IsBooted() const { return booted; }

private:
    CMessageManager* messageManager = nullptr;
    bool booted = false;
};
