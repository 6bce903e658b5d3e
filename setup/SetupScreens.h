// The game setup, Play Now and season screens the app shell opens.
#pragma once

#include "setup/EventEditor.h"
#include "setup/GameSetupShell.h"
#include "setup/NetworkWaitShells.h"
#include "setup/PlayNowShell.h"
#include "setup/SeasonScheduleShell.h"
#include "setup/SeasonSelectionMemory.h"
