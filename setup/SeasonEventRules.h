// The rules by which the season event editor builds a tournament's rounds:
// event types, weather presets, course conditions, pins, cut, eligibility,
// the default purse and page choices of each event type, and the date text.
#pragma once

#include <functional>

namespace seasonrules {

constexpr int kEventTypes = 4;
constexpr unsigned long kRulesOfPlay = 8398;  // AllTournTee|AllAdvanced|SuddenDeath|Regulation|CountMiss|Tournament
constexpr int kNumHolesType = 3;

struct EventType {
    int rounds;
    int typeOfPlay;
    bool cut;  // the chosen cut on round 2; cut and eligibility lists enabled
};
// Event types 0..3; out-of-range types read as type 0.
EventType EventTypeRule(int type);

struct Conditions {
    int roughLength;
    float greenSpeedFactor;
};
Conditions ConditionsRule(int choice);  // 0..3

// Pin difficulty of round n (1-based) for pins choice 0..9.
int PinDifficulty(int choice, int n);

struct Cut {
    int percentage;
    int players;
    int strokes;
};
Cut CutRule(int choice);  // 0..2

struct Eligibility {
    bool any;  // false: no entry (choice 0)
    int enroll;
    int first;
    int second;
    int eventType;
};
Eligibility EligibilityRule(int choice);  // 0..13

// random(n) gives 0..n-1.
using Random = std::function<int(int)>;

struct Weather {
    int greenSpeed;
    int wind;
    int sky;
};
Weather DrawWeatherPreset(int preset, const Random& random);  // preset 1..4
// The preset that weather choice 0..7 uses for round n.
int WeatherPresetFor(int choice, int n, const Random& random);

int DefaultPurse(int eventType);
struct AdvancedDefaults {
    int cut;
    int eligibility;
    int conditions;
    int pins;
};
AdvancedDefaults AdvancedDefaultsFor(int eventType);

// A date typed as three numbers split by any of "/ -_". Month first unless
// dayFirst; the month is cut to 12, the day to the month's length (no leap
// day), years of 100 or more taken modulo 100. False (nothing set) for fewer
// than three numbers or a zero among them.
bool ParseDate(const char* text, bool dayFirst, int& day, int& month, int& year);

// Whether the user's short-date pattern starts with the day.
bool LocaleDayFirst();

// Purse text to an amount: digits (with "$" and "," allowed); false for an
// empty text or one of more than nine digits.
bool ParsePurse(const char* text, int& amount);

}  // namespace seasonrules
