// What the framework and the screens ask of the application object and of the
// main window. The application's classes implement these; the framework never
// names them.
#pragma once

#include "platform/win_types.h"

class CWnd;
class InterfaceControlShell;

class CAppHost {
public:
    virtual bool IsMessagePending() = 0;
    virtual BOOL PumpMessage() = 0;
    // Drops the queued key and mouse input; true when a key or click was among it.
    virtual bool FlushInputMessages() = 0;
    // The exit code the last quit message carried.
    virtual int ExitCode() const = 0;

protected:
    ~CAppHost() = default;
};

// The running application object, or null when there is none (tests, tools).
CAppHost* GetAppHost();

class CMainWindow {
public:
    virtual CWnd* GetWnd() = 0;
    // Counted: the window is modal while any entry is open.
    virtual void SetModalState(bool enter) = 0;
    virtual InterfaceControlShell* GetInterfaceControl() = 0;
    virtual void LoadAccelerators() = 0;
    virtual void DestroyAccelerators() = 0;

protected:
    ~CMainWindow() = default;
};
