#include "app/SessionRoad.h"

#include "shell/AppShell.h"

namespace {

bool DefaultSender(CAppShell* shell, int id, intptr_t param) { return shell->SendSessionMessage(id, param); }

SessionSender sender = nullptr;

}  // namespace

bool SendToSession(CAppShell* shell, int id, intptr_t param) {
    if (!shell) return false;
    return (sender ? sender : DefaultSender)(shell, id, param);
}

void SetSessionSender(SessionSender s) { sender = s; }
