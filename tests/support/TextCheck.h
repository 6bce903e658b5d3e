// What a program run with VO_TEXT_CHECK=file wrote for one screenshot: each
// text drawn, with the box of its ink, its contrast and whether its box cut it.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

struct DrawnText {
    std::string text;
    RECT ink{};
    double contrast = 0;
    bool clipped = false;
};

// The texts of the last block the check file holds for the screenshot path;
// empty when there is none.
inline std::vector<DrawnText> TextsOfScreenshot(const std::string& checkFile, const std::string& screenshot) {
    std::vector<DrawnText> texts;
    std::istringstream in(ReadFile(checkFile));
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screenshot ", 0) == 0) {
            inBlock = line.substr(11) == screenshot;
            if (inBlock) texts.clear();
            continue;
        }
        if (!inBlock || line.rfind("run ", 0) != 0) continue;
        DrawnText t;
        int clipped = 0, l = 0, top = 0, r = 0, b = 0;
        const size_t ink = line.find(" ink ");
        const size_t text = line.find(" text ");
        if (ink == std::string::npos || text == std::string::npos) continue;
        if (std::sscanf(line.c_str(), "run %*u contrast %lf clipped %d", &t.contrast, &clipped) != 2) continue;
        if (std::sscanf(line.c_str() + ink, " ink %d,%d,%d,%d", &l, &top, &r, &b) != 4) continue;
        t.clipped = clipped != 0;
        t.ink = RECT{l, top, r, b};
        t.text = line.substr(text + 6);
        texts.push_back(t);
    }
    return texts;
}

// The first drawn text equal to text, or null.
inline const DrawnText* FindDrawnText(const std::vector<DrawnText>& texts, const std::string& text) {
    for (const DrawnText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

}  // namespace testing_support
