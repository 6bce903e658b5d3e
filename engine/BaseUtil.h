// Utility library (baseutil): install folder, random numbers, clocks.
#pragma once

#include "platform/mfc_string.h"
#include "platform/win_types.h"

// Fixes the install folder: the registry value "InstallDir" under the
// product key, else the folder above the program's Bin folder. False when
// neither names an existing folder.
bool SetInstallDir();
// The install folder fixed by SetInstallDir, with a trailing separator.
const char* GetInstallDir();
// The folder of the movies (install folder + "Movies\\"), with a trailing separator.
const char* GetMovieInstallDir();

void randomize();
int random(int range);
// As random, from a stream of its own: a draw here leaves random's draws as
// they would have been.
int randomAside(int range);
// Restarts the draws of random from a fixed seed (repeatable sequences).
void SeedRandom(unsigned seed);

// Milliseconds of the program clock.
DWORD GetAccurateTickCount();

// The product key under HKEY_LOCAL_MACHINE / HKEY_CURRENT_USER.
constexpr const char* kProductKey = "Software\\Quorline\\Brakmoor Demo";
