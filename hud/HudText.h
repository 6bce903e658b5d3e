// Texts of the HUD panels built from engine lengths (inches) and speeds.
#pragma once

#include <string>

namespace hudtext {
// A distance to the pin or a height: yards from 30 yards up, else feet;
// a length that is not 0 but rounds to 0 feet in inches (at least 1).
std::string PrintDistance(float inches, bool full);
// The length of a shot, in yards; under half a yard as PrintDistance.
std::string PrintLongDistance(float inches, bool full);
// A wind speed in mph.
std::string PrintSpeed(float mph);
// A text of the text library.
std::string Text(unsigned id);
}  // namespace hudtext
