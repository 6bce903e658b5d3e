// The lobby's user search prompt, search results and room password prompt.
// PLACEHOLDER: stand-ins with the constructors the lobby calls, until the
// dialogs themselves are built. The password prompt answers "cancelled" at
// once and holds no password.
#pragma once

#include "shell/PlaceholderScreen.h"

class CGolfShell;

class CSearchShell : public PlaceholderScreen {
public:
    explicit CSearchShell(CGolfShell*) : PlaceholderScreen("Find a User", 0) {}
};

class SearchResultsShell : public PlaceholderScreen {
public:
    explicit SearchResultsShell(CGolfShell*) : PlaceholderScreen("Search Results", 0) {}
};

class RoomPasswordShell : public PlaceholderScreen {
public:
    explicit RoomPasswordShell(CGolfShell*) : PlaceholderScreen("Room Password", 0) {}
    // Not available yet: closes and reports a cancelled prompt.
    int RunModal() {
        Finish();
        return 0;
    }
    const char* GetPassword() const { return ""; }
};
