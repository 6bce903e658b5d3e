// The typed debug log. Lines go to the file named by VO_DEBUG_LOG ("-" or
// unset: standard error); VO_DEBUG_CATEGORIES lists the categories that are
// on (names separated by commas, or "All"). "Asserts" and "Always" are on by
// default. Categories 0..20 have a flag each, "All" is the flag byte,
// "File" and "Text" bits of the first word; "Always" is always on. The logged text is
// only ever an argument, never a format.
#include "engine/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <strings.h>

#include "platform/platform.h"

namespace {

const char* const kNames[DEBUG_CATEGORY_COUNT] = {
    "Unspecified", "Asserts",       "Scripting", "Audio",     "Timing",    "Animator", "Camera", "BallFlight",
    "Swing",       "VQX",           "Game",      "Network",   "Render",    "Scorecard", "GUI",   "Profiler",
    "IdealPosition", "AI",          "AIGolfer",  "AIAbility", "SpeedTest", "Always",   "All",    "File",   "Text"};

constexpr int kFlagCount = 21;
// Bits of the first word: the log was started; "File" is on; "Text" is on.
constexpr int32_t kStarted = 0x1;
constexpr int32_t kFileOn = 0x2;
constexpr int32_t kTextOn = 0x4;
TypedDebugStrings* instance = nullptr;

}  // namespace

TypedDebugStrings::TypedDebugStrings() = default;

TypedDebugStrings::TypedDebugStrings(const TypedDebugStrings& o)
    : firstWord(o.firstWord), flag(o.flag), target(o.target) {
    std::memcpy(flags, o.flags, sizeof flags);
}

TypedDebugStrings& TypedDebugStrings::operator=(const TypedDebugStrings& o) {
    firstWord = o.firstWord;
    std::memcpy(flags, o.flags, sizeof flags);
    flag = o.flag;
    target = o.target;
    return *this;
}

TypedDebugStrings* TypedDebugStrings::GetInstance() {
    if (!instance) instance = new TypedDebugStrings;
    return instance;
}

void TypedDebugStrings::DestroyInstance() {
    delete instance;
    instance = nullptr;
}

const char* TypedDebugStrings::CategoryName(int category) {
    return category >= 0 && category < DEBUG_CATEGORY_COUNT ? kNames[category] : nullptr;
}

bool TypedDebugStrings::Init() {
    std::memset(flags, 0, sizeof flags);
    flag = 0;
    firstWord = kStarted;
    flags[DEBUG_ASSERTS] = 1;
    if (const char* t = std::getenv("VO_DEBUG_LOG")) target = t; else target.Empty();
    if (const char* list = std::getenv("VO_DEBUG_CATEGORIES")) {
        std::stringstream ss(list);
        for (std::string name; std::getline(ss, name, ',');) {
            for (int c = 0; c < DEBUG_CATEGORY_COUNT; ++c) {
                if (strcasecmp(name.c_str(), kNames[c]) == 0) Enable(c, true);
            }
        }
    }
    return true;
}

void TypedDebugStrings::Enable(int category, bool on) {
    if (category == DEBUG_ALL) {
        flag = on ? 1 : 0;
    } else if (category == DEBUG_FILE) {
        firstWord = on ? (firstWord | kFileOn) : (firstWord & ~kFileOn);
    } else if (category == DEBUG_TEXT) {
        firstWord = on ? (firstWord | kTextOn) : (firstWord & ~kTextOn);
    } else if (category >= 0 && category < kFlagCount) {
        flags[category] = on ? 1 : 0;
    }
}

bool TypedDebugStrings::IsEnabled(int category) const {
    if (category < 0 || category >= DEBUG_CATEGORY_COUNT) return false;
    if (category == DEBUG_ALWAYS) return true;
    if (flag) return true;
    if (category == DEBUG_FILE) return (firstWord & kFileOn) != 0;
    if (category == DEBUG_TEXT) return (firstWord & kTextOn) != 0;
    return category < kFlagCount && flags[category] != 0;
}

void TypedDebugStrings::Log(int category, const char* format, ...) {
    if (!IsEnabled(category) || !format) return;
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    FILE* out = stderr;
    bool close = false;
    if (!target.IsEmpty() && target != "-") {
        out = std::fopen(target, "a");
        close = out != nullptr;
        if (!out) out = stderr;
    }
    std::fprintf(out, "[%u %s] %s", static_cast<unsigned>(platform::Now()), kNames[category], line);
    size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '\n') std::fputc('\n', out);
    if (close) std::fclose(out);
}
