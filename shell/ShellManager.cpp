#include "shell/ShellManager.h"

#include <vector>

#include "shell/AppShell.h"
#include "shell/Shell.h"

namespace {

struct Services {
    CAppShell* appShell = nullptr;
    CPtrList modalStack{10};
    CPtrList timers{10};
};

Services& S() {
    static Services s;
    return s;
}

}  // namespace

CShellTimer::CShellTimer(CShell* s, int id, unsigned iv) : shell(s), timerId(id), interval(iv), lastFired(0) {}

bool CShellTimer::Check(unsigned now) {
    if (static_cast<uint32_t>(now - lastFired) <= interval) return true;
    lastFired = now;
    return shell->OnTimer(timerId);
}

CAppShell* CShellManager::GetAppShell() { return S().appShell; }

void CShellManager::SetAppShell(CAppShell* shell) { S().appShell = shell; }

CShell* CShellManager::GetTopModal() {
    CPtrList& m = S().modalStack;
    return m.IsEmpty() ? nullptr : static_cast<CShell*>(m.GetHead());
}

POSITION CShellManager::PushModal(CShell* shell) {
    if (CAppShell* app = S().appShell) app->SetModalState(true);
    return S().modalStack.AddHead(shell);
}

bool CShellManager::RemoveModal(CShell* shell) {
    CPtrList& m = S().modalStack;
    bool removed = false;
    POSITION pos = m.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        if (m.GetNext(pos) == shell) {
            m.RemoveAt(cur);
            removed = true;
        }
    }
    CAppShell* app = S().appShell;
    if (app && !app->IsFrontEndActive() && m.IsEmpty()) app->SetModalState(false);
    return removed;
}

void CShellManager::Detach(CShell* shell) {
    RemoveModal(shell);
    RemoveTimers(shell);
}

void CShellManager::ProcessTimers(unsigned now) {
    CPtrList& t = S().timers;
    // OnTimer may end shells, which deletes their timers (this one or any
    // other): walk a copy and skip the timers that are gone.
    std::vector<CShellTimer*> due;
    for (POSITION p = t.GetHeadPosition(); p;) due.push_back(static_cast<CShellTimer*>(t.GetNext(p)));
    for (CShellTimer* timer : due) {
        if (!t.Find(timer)) continue;
        if (!timer->Check(now)) {
            if (POSITION at = t.Find(timer)) {
                t.RemoveAt(at);
                delete timer;
            }
        }
    }
}

POSITION CShellManager::AddTimer(CShell* shell, int timerId, unsigned interval) {
    return S().timers.AddTail(new CShellTimer(shell, timerId, interval));
}

void CShellManager::RemoveTimers(CShell* shell) {
    CPtrList& t = S().timers;
    POSITION pos = t.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        auto* timer = static_cast<CShellTimer*>(t.GetNext(pos));
        if (timer->shell == shell) {
            t.RemoveAt(cur);
            delete timer;
        }
    }
}

bool CShellManager::IsShellAtScreenPoint(const POINT* pt, const CShell* shell) {
    CAppShell* app = S().appShell;
    if (!app) return false;
    POINT p = *pt;
    app->PointFromScreen(&p);
    app->PointToParent(&p);
    return app->IsShellAt(&p, shell);
}

int CShellManager::GetModalCount() { return S().modalStack.GetCount(); }

int CShellManager::GetTimerCount() { return S().timers.GetCount(); }

void CShellManager::ResetAll() {
    Services& s = S();
    s.modalStack.RemoveAll();
    while (!s.timers.IsEmpty()) delete static_cast<CShellTimer*>(s.timers.RemoveHead());
}
