// Services shared by every shell: the top application shell, the modal stack
// and the shell timers. The state exists once for the whole program; every
// shell reaches it through its (empty) CShellManager member.
#pragma once

#include "platform/mfc_collections.h"
#include "platform/win_types.h"

class CShell;
class CAppShell;

class CShellTimer {
public:
    CShellTimer(CShell* shell, int timerId, unsigned interval);
    // Fires the timer when it is due; false means it is finished.
    bool Check(unsigned now);

    CShell* shell;
    int timerId;
    unsigned interval;
    unsigned lastFired;
};

class CShellManager {
public:
    CAppShell* GetAppShell();
    void SetAppShell(CAppShell* shell);
    CShell* GetTopModal();
    POSITION PushModal(CShell* shell);
    bool RemoveModal(CShell* shell);
    void Detach(CShell* shell);
    void ProcessTimers(unsigned now);
    POSITION AddTimer(CShell* shell, int timerId, unsigned interval);
    void RemoveTimers(CShell* shell);
    bool IsShellAtScreenPoint(const POINT* pt, const CShell* shell);

    // Test support: the number of modal entries and timers.
    int GetModalCount();
    int GetTimerCount();
    // Drops every modal entry and timer (start of a test, end of the program).
    static void ResetAll();
};
