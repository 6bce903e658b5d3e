// Front-end screens the application shell opens (every one is built now;
// the header stays so its includers need no change).
#pragma once

#include "frontend/ImagePreCacheShell.h"
#include "platform/mfc_string.h"
#include "shell/GolfShell.h"
#include "shell/PlaceholderScreen.h"

#include "frontend/OptionShell.h"

class CAppShell;
