// The bitmap stand-in's faces against the label colours the program draws on
// them: every colour a label takes at rest (SetTextColorOff in the program's
// sources) is a dark ink or a light ink, and each ink reads at 4.5:1 or more
// on every pixel of every face made for its kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ImageRes.h"
#include "platform/framebuffer.h"
#include "platform/text_check.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using imageres::Look;

// Label colours as the program writes them (0x00BBGGRR).
const std::set<unsigned long> kDarkInks = {
    0x000000,  // black
    0x202020,  // near black
    0x973300,  // dark blue
    0x973400,  // dark blue
    0x0000A0,  // dark red
    0x4E2400,  // navy
};
const std::set<unsigned long> kLightInks = {
    0xFFFFFF,  // white
    0x60E0FF,  // gold
};
// Dimmed (a control that is off): needs no contrast.
const std::set<unsigned long> kDimmed = {0x808080};

uint32_t Argb(unsigned long colorref) {
    return 0xFF000000u | (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

bool Number(const std::string& text, unsigned long* value) {
    static const std::regex number(R"(^\s*(0x[0-9A-Fa-f]+|[0-9]+)\s*$)");
    static const std::regex rgb(R"(^\s*RGB\((\d+),\s*(\d+),\s*(\d+)\)\s*$)");
    std::smatch m;
    if (std::regex_match(text, m, number)) {
        *value = std::stoul(m[1].str(), nullptr, 0);
        return true;
    }
    if (std::regex_match(text, m, rgb)) {
        *value = std::stoul(m[1].str()) | std::stoul(m[2].str()) << 8 | std::stoul(m[3].str()) << 16;
        return true;
    }
    return false;
}

// Every resolvable colour a label is given at rest, with where it is given.
std::map<unsigned long, std::string> RestingLabelColours() {
    std::map<unsigned long, std::string> out;
    const fs::path root = testing_support::SourceRoot();
    static const std::regex constant(R"((?:constexpr|const)\s+(?:unsigned long|DWORD|COLORREF|uint32_t)\s+(\w+)\s*=\s*([^;]+);)");
    static const std::regex off(R"(SetTextColorOff\(([^,()]+|RGB\([^)]*\)),)");
    for (const char* folder : {"app", "controls", "frontend", "hud", "online", "players", "results", "round", "setup",
                               "shell"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            std::map<std::string, unsigned long> names;
            for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it) {
                unsigned long v = 0;
                if (Number((*it)[2].str(), &v)) names[(*it)[1].str()] = v;
            }
            for (std::sregex_iterator it(s.begin(), s.end(), off), end; it != end; ++it) {
                const std::string arg = (*it)[1].str();
                unsigned long v = 0;
                auto named = names.find(std::regex_replace(arg, std::regex(R"(\s)"), ""));
                if (named != names.end()) v = named->second;
                else if (!Number(arg, &v)) continue;
                out.emplace(v, fs::relative(e.path(), root).string());
            }
        }
    }
    return out;
}

TEST(FacesContrast, EveryRestingLabelColourIsADarkOrALightInk) {
    const auto colours = RestingLabelColours();
    ASSERT_GT(colours.size(), 3u) << "the sources were not found";
    for (const auto& [colour, where] : colours) {
        if (kDimmed.count(colour)) continue;
        EXPECT_TRUE(kDarkInks.count(colour) || kLightInks.count(colour))
            << std::hex << "label colour 0x" << colour << " (" << where
            << ") belongs to no face: add it to an ink set and check it reads on that set's faces";
    }
}

// Each face, drawn at a typical size, against each ink of its kind, at every
// pixel inside its one-pixel rim.
TEST(FacesContrast, EachInkReadsOnEveryFaceMadeForIt) {
    struct Face {
        Look look;
        const char* name;
        const std::set<unsigned long>* inks;
    };
    const Face faces[] = {
        {Look::Panel, "panel", &kDarkInks},          {Look::ButtonUp, "button at rest", &kDarkInks},
        {Look::ButtonDown, "pressed button", &kDarkInks}, {Look::Icon, "icon", &kDarkInks},
        {Look::ButtonDark, "dark button", &kLightInks},  {Look::Strip, "strip", &kLightInks},
        {Look::ButtonDarkLit, "lit dark button", &kLightInks},
    };
    constexpr unsigned short kId = 64999;  // unused by the program
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        imageres::DefineBitmap(kId, imageres::BitmapLook{120, 30, f.look, nullptr});
        platform::FrameBuffer fb;
        ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), kId, &fb, 0, 0));
        for (unsigned long ink : *f.inks) {
            double worst = 21.0;
            for (int y = 2; y < fb.Height() - 2; ++y)
                for (int x = 2; x < fb.Width() - 2; ++x)
                    worst = std::min(worst, platform::ContrastRatio(Argb(ink), fb.GetPixel(x, y) | 0xFF000000u));
            EXPECT_GE(worst, 4.5) << std::hex << "ink 0x" << ink;
        }
    }
    // The camera editor's panel: its black title on the heading band, its
    // white labels below.
    imageres::DefineBitmap(kId, imageres::BitmapLook{600, 230, Look::Headed, nullptr});
    platform::FrameBuffer fb;
    ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), kId, &fb, 0, 0));
    EXPECT_GE(platform::ContrastRatio(0xFF000000u, fb.GetPixel(300, 20) | 0xFF000000u), 4.5);
    EXPECT_GE(platform::ContrastRatio(0xFFFFFFFFu, fb.GetPixel(300, 200) | 0xFF000000u), 4.5);
}

}  // namespace
