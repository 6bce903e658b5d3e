// Message boxes for tests: BoxLog notes the text and caption of every box
// the engine shows and answers OK; QuietBoxes only answers OK.
#pragma once

#include <string>
#include <vector>

#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "platform/win_api.h"

namespace testing_support {

// Stands in for the engine's message manager so that a test can read what was shown. The Show
// overloads accept text and caption as strings or as string ids; ids go through GetString, and
// Note appends both to the lists and returns IDOK.
class BoxLog : public CMessageManager {
public:
    int Show(const char* text, const char* caption, unsigned long) override { return Note(text, caption); }
    int Show(const char* text, unsigned long caption, unsigned long) override { return Note(text, GetString(caption)); }
    int Show(unsigned long text, const char* caption, unsigned long) override { return Note(GetString(text), caption); }
    int Show(unsigned long text, unsigned long caption, unsigned long) override {
        return Note(GetString(text), GetString(caption));
    }
    int Note(const char* text, const char* caption) {
        // A std::string cannot be built from null, so null is noted as empty. Both lists grow on
        // each call, keeping one index for one box.
        texts.push_back(text ? text : "");
        captions.push_back(caption ? caption : "");
        return IDOK;
    }
    std::vector<std::string> texts, captions;
};

// Also answers ShowBlocked, which BoxLog leaves to the base class.
class QuietBoxes : public CMessageManager {
public:
    int Show(const char*, const char*, unsigned long) override { return IDOK; }
    int Show(const char*, unsigned long, unsigned long) override { return IDOK; }
    int Show(unsigned long, const char*, unsigned long) override { return IDOK; }
    int Show(unsigned long, unsigned long, unsigned long) override { return IDOK; }
    int ShowBlocked(const char*, unsigned long, unsigned long) override { return IDOK; }
    int ShowBlocked(unsigned long, unsigned long, unsigned long) override { return IDOK; }
    int ShowBlocked(const char*, const char*, unsigned long) override { return IDOK; }
};

}  // namespace testing_support
