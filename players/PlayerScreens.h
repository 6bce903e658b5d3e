// The player and career screens the application shell opens.
#pragma once

#include "platform/mfc_string.h"
#include "players/AIChallengeDisplayShell.h"
#include "players/CareerCalendarShell.h"
#include "players/CareerMainShell.h"
#include "players/CareerModeShell.h"
#include "players/LessonsShell.h"
#include "players/NetworkGolferSetupScreen.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerSettingsShell.h"
#include "players/TrophyCaseShell.h"
#include "players/WhosPlayingShell.h"
#include "shell/ShellManager.h"

