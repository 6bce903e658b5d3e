// Front-end screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102).
#pragma once

#include "frontend/ImagePreCacheShell.h"
#include "platform/mfc_string.h"
#include "shell/GolfShell.h"
#include "shell/PlaceholderScreen.h"

#include "frontend/OptionShell.h"

class CAppShell;
