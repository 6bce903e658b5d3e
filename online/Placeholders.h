// Multiplayer and online screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102).
#pragma once

#include "shell/PlaceholderScreen.h"

class CAppShell;

class ConnectionStatusShell : public PlaceholderScreen {
public:
    ConnectionStatusShell() : PlaceholderScreen("Connection Status", 102) {}
};

class OnlinePlayShell : public PlaceholderScreen {
public:
    OnlinePlayShell() : PlaceholderScreen("Online Play", 102) {}
};
