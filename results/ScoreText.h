// Number, money and score texts of the score screens, and a checked
// formatter for texts of the text library that are used as formats.
#pragma once

#include <initializer_list>

#include "platform/mfc_string.h"

namespace results {

// One argument of a format: a whole number, a real number or a string.
struct FormatArg {
    enum Kind { Number, Real, Text };
    FormatArg(int v) : kind(Number), number(v) {}
    FormatArg(unsigned v) : kind(Number), number(static_cast<long long>(v)) {}
    FormatArg(long v) : kind(Number), number(v) {}
    FormatArg(double v) : kind(Real), real(v) {}
    FormatArg(const char* v) : kind(Text), text(v ? v : "") {}
    FormatArg(const CString& v) : kind(Text), text(v) {}
    Kind kind;
    long long number = 0;
    double real = 0.0;
    const char* text = "";
};

// Fills a format whose conversions are checked against the arguments: %d %i
// %u %x %X %c take whole numbers, %f %e %g real numbers, %s strings, %% is a
// percent sign (flags, width and precision allowed). A format that does not
// match the arguments in number and kind comes back as it stands.
CString FormatChecked(const char* format, std::initializer_list<FormatArg> args);
// The same with the text behind an id as the format.
CString FormatTextId(unsigned id, std::initializer_list<FormatArg> args);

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
