// The utility library's typed debug log: printf-style lines by category.
#pragma once

#include <cstdint>

#include "platform/mfc_string.h"

enum DebugCategory : int {
    DEBUG_UNSPECIFIED = 0,
    DEBUG_ASSERTS = 1,
    DEBUG_SCRIPTING = 2,
    DEBUG_AUDIO = 3,
    DEBUG_TIMING = 4,
    DEBUG_ANIMATOR = 5,
    DEBUG_CAMERA = 6,
    DEBUG_BALLFLIGHT = 7,
    DEBUG_SWING = 8,
    DEBUG_VQX = 9,
    DEBUG_GAME = 10,
    DEBUG_NETWORK = 11,
    DEBUG_RENDER = 12,
    DEBUG_SCORECARD = 13,
    DEBUG_GUI = 14,
    DEBUG_PROFILER = 15,
    DEBUG_IDEALPOSITION = 16,
    DEBUG_AI = 17,
    DEBUG_AIGOLFER = 18,
    DEBUG_AIABILITY = 19,
    DEBUG_SPEEDTEST = 20,
    DEBUG_ALWAYS = 21,
    DEBUG_ALL = 22,
    DEBUG_FILE = 23,
    // The text library's own: ids asked for that have no text.
    DEBUG_TEXT = 24,
    DEBUG_CATEGORY_COUNT = 25,
};

class TypedDebugStrings {
public:
    TypedDebugStrings();
    TypedDebugStrings(const TypedDebugStrings& o);
    TypedDebugStrings& operator=(const TypedDebugStrings& o);

    static TypedDebugStrings* GetInstance();
    static void DestroyInstance();

    bool Init();
    void Log(int category, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Category names by number; null past the table.
    static const char* CategoryName(int category);
    bool IsEnabled(int category) const;
    void Enable(int category, bool on);
    // Where lines go (empty: standard error).
    const CString& GetTarget() const { return target; }

private:
    int32_t firstWord = 0;
    uint8_t flags[21] = {};
    uint8_t flag = 0;
    CString target;
};

class Logger {
public:
    Logger& operator=(const Logger& o) {
        a = o.a;
        b = o.b;
        c = o.c;
        return *this;
    }
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};
