// The session shell that plays a game.
// PLACEHOLDER: a shell that takes the session messages; the local and
// network sessions come with the round and turn flow.
#pragma once

#include "shell/GolfShell.h"

class CAppShell;

class SessionShell : public CGolfShell {
public:
    SessionShell() = default;
    // Application state 129.
    virtual void OnAppNotify(CAppShell* app) {}
    // Application state 136, before the clean-up.
    virtual void OnCleanUp() {}
};
