#pragma once

#include <string>

#include "platform/com.h"

// The demo course's identity.
extern const GUID kHeathfieldGuid;

// Writes the demo golfers under the install folder root; false on a failed write.
bool WriteDemoPlayers(const std::string& root);
// Writes the default settings (Save/Settings.def): the demo course and the
// golfers a quick start plays with.
bool WriteDemoSettings(const std::string& root);
