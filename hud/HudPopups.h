// In-game popups opened by the application shell over the round.
#pragma once

#include "hud/CaddieBookShell.h"
#include "hud/CameraEditShell.h"
