#include "app/SessionRoad.h"

#include "shell/AppShell.h"

namespace {

bool DefaultSender(CAppShell* shell, int id, intptr_t param) {
    // PLACEHOLDER: the application shell does not hold a session shell yet,
    // so nothing can take the message; call CAppShell::SendSessionMessage
    // (id, param) here once it exists.
    (void)shell;
    (void)id;
    (void)param;
    return false;
}

SessionSender sender = nullptr;

}  // namespace

bool SendToSession(CAppShell* shell, int id, intptr_t param) {
    if (!shell) return false;
    return (sender ? sender : DefaultSender)(shell, id, param);
}

void SetSessionSender(SessionSender s) { sender = s; }
