// The image pre-cache and the options screen, which the application shell
// opens from the front end.
#pragma once

#include "frontend/ImagePreCacheShell.h"
#include "platform/mfc_string.h"
#include "shell/GolfShell.h"

#include "frontend/OptionShell.h"

class CAppShell;
