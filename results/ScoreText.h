// Number, money and score texts of the score screens.
#pragma once

#include <initializer_list>

#include "engine/TextRes.h"
#include "platform/mfc_string.h"

namespace results {

// A count above 0 as digits, else "-".
CString PrintPositiveNumber(int value);
// A handicap; a plus (negative) handicap shows as "+n" when flag is set.
CString PrintHandicap(int handicap, bool flag);
// Whole currency units: "$1,234", "-$50".
CString PrintAmericanMoney(int amount);
// A side-bet balance: "+$20", "-$10", "$0".
CString PrintSideBetAmount(int amount);
// One bet won: "<name>: <bet> <money>".
CString PrintSideBet(const char* name, const char* bet, int amount);
// A real number through a format with one real conversion.
CString PrintFloat(const char* format, double value);

}  // namespace results
