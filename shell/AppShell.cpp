#include "shell/AppShell.h"

CAppShell::CAppShell(CMainFrame* frame) : mainFrame(frame) { services.SetAppShell(this); }

CAppShell::~CAppShell() {
    if (services.GetAppShell() == this) services.SetAppShell(nullptr);
}

void CAppShell::Start() { CGolfShell::Start(); }

int CAppShell::End() {
    ended = true;
    return CGolfShell::End();
}

bool CAppShell::Tick() {
    if (ended) return false;
    PopState();
    if (!Update()) {
        ended = true;
        return false;
    }
    return true;
}

void CAppShell::Pause(bool pause) { pauseCount += pause ? 1 : -1; }

void CAppShell::ParseCommandLine(const char* line) { commandLine = line ? line : ""; }
