// The main window's road for shell messages to the session.
#pragma once

#include <cstdint>

class CAppShell;

// Hands {0, id, 0, param} to the session shell through the application
// shell; returns the session's answer (false without a shell or session).
bool SendToSession(CAppShell* shell, int id, intptr_t param);

// Test seam: replaces the hand-over (null puts the default back).
using SessionSender = bool (*)(CAppShell* shell, int id, intptr_t param);
void SetSessionSender(SessionSender sender);
