// The create-room form.
// PLACEHOLDER: a plain page with the constructor the lobby calls, until the
// form itself is built.
#pragma once

#include "shell/PlaceholderScreen.h"

class CCreateRoomShell : public PlaceholderScreen {
public:
    explicit CCreateRoomShell(int) : PlaceholderScreen("Create a Room", 0) {}
};
