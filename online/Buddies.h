// The buddies dialog.
// PLACEHOLDER: a plain page with the constructor the lobby calls, until the
// dialog itself is built.
#pragma once

#include "shell/PlaceholderScreen.h"

class CGolfShell;

class BuddiesShell : public PlaceholderScreen {
public:
    explicit BuddiesShell(CGolfShell*) : PlaceholderScreen("Buddies", 0) {}
};
