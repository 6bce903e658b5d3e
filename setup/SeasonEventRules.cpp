/*
 * Turns the season event editor's numeric choices into tournament settings, and its typed date and
 * purse text into numbers. The choice functions mostly index constant tables and fall back to the
 * first row for an index out of range. Weather takes two steps: WeatherPresetFor picks a preset
 * for a round, then DrawWeatherPreset draws the actual values from it. Nothing is kept between
 * calls, and randomness comes only from the caller's function. The two parsers write their outputs
 * only when they return true.
 */
#include "setup/SeasonEventRules.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/locale.h"

namespace seasonrules {

EventType EventTypeRule(int type) {
    static constexpr EventType kTypes[kEventTypes] = {{6, 1, false}, {4, 1, true}, {4, 1, true}, {4, 3, true}};
    return kTypes[type >= 0 && type < kEventTypes ? type : 0];
}

Conditions ConditionsRule(int choice) {
    static constexpr Conditions kConditions[4] = {{3, 0.15f}, {2, 0.08f}, {2, 0.0f}, {1, -0.08f}};
    return kConditions[choice >= 0 && choice < 4 ? choice : 0];
}

int PinDifficulty(int choice, int n) {
    // Each row holds the value for rounds 1 and 2, then the one for round 3 onwards: choice 4
    // gives 1 in round 2 and 3 in round 3.
    static constexpr int kPins[10][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 3}, {2, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const int c = choice >= 0 && choice < 10 ? choice : 0;
    return kPins[c][n >= 3 ? 1 : 0];
}

Cut CutRule(int choice) {
    static constexpr Cut kCuts[3] = {{0, 0, 0}, {0, 70, 0}, {0, 44, 10}};
    return kCuts[choice >= 0 && choice < 3 ? choice : 0];
}

Eligibility EligibilityRule(int choice) {
    if (choice < 1 || choice > 13) return {false, 0, 0, 0, 0};
    // Slot 0 is padding so that choice indexes directly. Choice 7 gives first 30 and type 1.
    static constexpr int kFirst[14] = {0, 20, 35, 50, 1, 10, 20, 30, 40, 1, 10, 20, 30, 40};
    const int type = choice <= 3 ? 0 : choice <= 8 ? 1 : 2;
    return {true, 6, kFirst[choice], -1, type};
}

Weather DrawWeatherPreset(int preset, const Random& random) {
    switch (preset) {
        case 1: {
            // Wind is drawn before sky in each preset, so reordering the draws changes the results
            // for a given random sequence.
            const int wind = random(2) != 0 ? 1 : 2;
            return {4, wind, random(2) != 0 ? 1 : 3};
        }
        case 2: {
            const int wind = random(3) + 1;
            return {3, wind, random(2) == 0 ? 1 : 3};
        }
        case 3: {
            const int wind = random(2) == 0 ? 4 : 5;
            return {2, wind, random(2) != 0 ? 3 : 4};
        }
        case 4: {
            const int wind = random(2) == 1 ? 2 : 3;
            return {1, wind, random(2) != 0 ? 5 : 6};
        }
        default:
            return DrawWeatherPreset(1, random);
    }
}

int WeatherPresetFor(int choice, int n, const Random& random) {
    switch (choice) {
        case 0: case 1: case 2: case 3: return choice + 1;
        // Choices 4 to 6 move up one preset over the rounds, and only round 3 uses a draw. Choice
        // 4 gives preset 1 in rounds 1 and 2, either 1 or 2 in round 3, then 2.
        case 4: return n <= 2 ? 1 : n == 3 ? (random(2) != 0 ? 1 : 2) : 2;
        case 5: return n <= 1 ? 1 : n == 2 ? 2 : n == 3 ? (random(2) != 0 ? 2 : 3) : 3;
        case 6: return n <= 2 ? 3 : n == 3 ? (random(2) != 0 ? 3 : 4) : 4;
        case 7: return random(4) + 1;
        default: return 1;
    }
}

int DefaultPurse(int eventType) {
    static constexpr int kPurse[kEventTypes] = {0, 4000000, 6000000, 2000000};
    return kPurse[eventType >= 0 && eventType < kEventTypes ? eventType : 0];
}

AdvancedDefaults AdvancedDefaultsFor(int eventType) {
    static constexpr AdvancedDefaults kDefaults[kEventTypes] = {{0, 0, 2, 0}, {1, 2, 1, 0}, {2, 2, 0, 0}, {1, 2, 1, 0}};
    return kDefaults[eventType >= 0 && eventType < kEventTypes ? eventType : 0];
}

bool ParseDate(const char* text, bool dayFirst, int& day, int& month, int& year) {
    if (!text) return false;
    // strtok_r overwrites separators, so it works on a copy.
    std::string copy(text);
    int v[3] = {};
    int n = 0;
    char* save = nullptr;
    for (char* tok = strtok_r(copy.data(), "/ -_", &save); tok && n < 3; tok = strtok_r(nullptr, "/ -_", &save))
        v[n++] = std::atoi(tok);
    if (n < 3 || v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return false;
    int a = v[0], b = v[1], y = v[2];
    if (dayFirst) std::swap(a, b);
    // The month must be capped before it indexes kDays. Day first, "31/2/2024" becomes day 28,
    // month 2, year 24.
    if (a > 12) a = 12;
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (b > kDays[a]) b = kDays[a];
    if (y >= 100) y %= 100;
    day = b;
    month = a;
    year = y;
    return true;
}

bool LocaleDayFirst() {
    char pattern[16] = {};
    // A failed locale query counts as month first.
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern) > 0 && pattern[0] == 'd';
}

bool ParsePurse(const char* text, int& amount) {
    if (!text) return false;
    long long value = 0;
    int digits = 0;       // every digit typed
    int significant = 0;  // from the first non-zero one
    for (const char* c = text; *c; ++c) {
        if (*c == '$' || *c == ',' || *c == ' ') continue;
        if (*c < '0' || *c > '9') return false;
        ++digits;
        // Leading zeros don't use up the nine-digit limit, which keeps the value within an int.
        // "000" is a valid purse of 0.
        if (significant == 0 && *c == '0') continue;
        if (++significant > 9) return false;
        value = value * 10 + (*c - '0');
    }
    if (digits == 0) return false;
    amount = static_cast<int>(value);
    return true;
}

}  // namespace seasonrules
