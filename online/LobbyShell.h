// PLACEHOLDER: the lobby screen is built with the lobby's own work; until it
// lands the network session opens this plain page in its lobby state.
#pragma once

#include "shell/PlaceholderScreen.h"

class CLobbyShell : public PlaceholderScreen {
public:
    CLobbyShell() : PlaceholderScreen("Lobby", 0) {}

protected:
    explicit CLobbyShell(const char* name) : PlaceholderScreen(name, 0) {}
};
