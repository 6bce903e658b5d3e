// The localised-text library: strings by id and its own message boxes.
#pragma once

#include <initializer_list>

#include "platform/mfc_string.h"
#include "platform/win_types.h"

// The text behind an id; an empty string when the library has no such text.
CString GetString(UINT id);
// True when the library holds a text for the id.
bool HasString(UINT id);
// Appends the text behind an id to a string.
void CatString(CString& text, UINT id);
// Message boxes of the library, owned by the window given to SetMBWindow.
int MB(UINT textId, UINT captionId, UINT type);
int MB(const char* text, UINT captionId, UINT type);
int MB(const char* text, const char* caption, UINT type);
void SetMBWindow(HWND window);
HWND GetMBWindow();
HINSTANCE GetTxtInstance();
// Money in whole currency units: "$1,234". ConvertMoneyToInt reads the
// digits of such a text (a '$', blanks and thousands commas are skipped; it
// stops at anything else) and saturates at 2147483647.
void PrintAmericanMoney(CString& text, unsigned amount);
int ConvertMoneyToInt(CString text);

// One argument of a text used as a format: a whole number, a real number or
// a string.
struct TextArg {
    enum Kind { Number, Real, Text };
    TextArg(int v) : kind(Number), number(v) {}
    TextArg(unsigned v) : kind(Number), number(static_cast<long long>(v)) {}
    TextArg(long v) : kind(Number), number(v) {}
    TextArg(double v) : kind(Real), real(v) {}
    TextArg(const char* v) : kind(Text), text(v ? v : "") {}
    TextArg(const CString& v) : kind(Text), text(v) {}
    Kind kind;
    long long number = 0;
    double real = 0.0;
    const char* text = "";
};
// Fills a format with checked arguments: %d %i %u %x %X %c take whole
// numbers, %f %e %g real numbers, %s strings, %% is a percent sign (flags,
// width and precision allowed). A format whose conversions do not match the
// arguments in number and kind comes back unfilled, as it stands.
CString FormatText(const char* format, std::initializer_list<TextArg> args);
// The same with the text of an id as the format.
CString FormatString(UINT id, std::initializer_list<TextArg> args);
// A length in inches as shown to the user: inches under a yard, feet under
// 30 yards, else yards; full spells the unit out.
void PrintDistance(CString& text, float inches, bool full);
// A long length in inches: yards from 30 yards up, else feet, one decimal
// ("312.4 yds", "8.5 ft"); full spells the unit out.
void PrintLongDistance(CString& text, float inches, bool full);
// A score against par: "E", "+3", "-2".
void PrintStrokeScore(CString& text, int score);
// The hole a golfer has reached in a round of holes first..last: "-" before
// the first, "F" from the last on, else the hole's number on its course.
void PrintHoleNumber(CString& text, int hole, int first, int last);

// The text library's measurement setting: true for metres, false for yards
// (the demo's texts are American).
bool InMetric();
// A length in inches in the display unit: metres when metric, else yards.
float StandardizeDistance(float inches, bool metric);

namespace textres {
// Test seam: the measurement setting InMetric answers.
void SetMetric(bool on);
// Test seam: replaces (or with null removes) the text behind an id; Restore puts the table back.
void OverrideString(UINT id, const char* text);
void RestoreStrings();
}  // namespace textres
