// Front-end screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102).
#pragma once

#include "frontend/ImagePreCacheShell.h"
#include "platform/mfc_string.h"
#include "shell/GolfShell.h"
#include "shell/PlaceholderScreen.h"

class CAppShell;

class OptionShell : public PlaceholderScreen {
public:
    // From the front end it leads back to the main menu; in a game it just closes.
    explicit OptionShell(bool frontEnd) : PlaceholderScreen("Options", frontEnd ? 102 : 0) {}
};
