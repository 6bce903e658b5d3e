// The player editor's preview in the built program, headless on the fixed
// step: Morgan (a custom male golfer) opens with his own model, and stepping
// the hair colour, the face and the body style changes the figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

int R(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int G(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int B(uint32_t p) { return static_cast<int>(p & 0xFF); }

// Where the preview stands: right of the rows, above the handedness box.
constexpr int kLeft = 520, kTop = 280, kRight = 700, kBottom = 500;

// Pixels of the preview that are the colour lit or shaded: the channels in
// proportion, not too dark to tell.
int Shades(const ts::Image& img, uint32_t color) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            const uint32_t p = img.At(x, y);
            if (R(p) + G(p) + B(p) < 90) continue;
            const int dr = R(p) * 255 / std::max(1, R(color)), dg = G(p) * 255 / std::max(1, G(color)),
                      db = B(p) * 255 / std::max(1, B(color));
            if (std::abs(dr - dg) < 16 && std::abs(dg - db) < 16 && dr > 90 && dr < 330) ++n;
        }
    return n;
}

// The rows the trousers (navy, the first pair) reach: the legs' length.
int LegRows(const ts::Image& img) {
    int top = kBottom, bottom = kTop - 1;
    for (int y = kTop; y < kBottom; ++y) {
        int n = 0;
        for (int x = kLeft; x < kRight; ++x) {
            const uint32_t p = img.At(x, y);
            n += B(p) > R(p) + 15 && B(p) > G(p) + 10 && R(p) < 110 && B(p) < 170;
        }
        if (n >= 2) top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return bottom >= top ? bottom - top + 1 : 0;
}

// Main menu, game setup (stroke play), who's playing, Morgan (the first
// offered golfer) opened with Edit.
std::string ToMorgansEditor() {
    return "0 wait state 102\n"
           "1600 click 219 233\n"
           "0 wait state 156\n"
           "1000 click 200 288\n"
           "2000 click 736 582\n"
           "0 wait state 106\n"
           "1000 click 160 251\n"
           "1500 click 600 407\n"
           "0 wait state 108\n";
}

// The editor run to the body steps: two steps of hair colour and two of face
// with the rows' right arrows (which step back: auburn hair, the second
// darkest skin), then two body-style clicks; pictures before and after.
// The program's random choices (the intro motions) repeat on the fixed step,
// so two runs with clicks at the same times show the same poses.
constexpr int kEach = 4;  // pictures before and after the body clicks
std::vector<ts::Image> RunToBodySteps(const ts::TempDir& dir, int firstBodyArrowX, const std::string& kept) {
    // A script's times count from its last wait.
    std::string script = ToMorgansEditor() + ts::Shot(dir, 800, "start.png");
    script += "1000 click 469 363\n1200 click 469 363\n" + ts::Shot(dir, 1600, "hair.png");
    script += "1800 click 469 383\n2000 click 469 383\n";
    for (int i = 0; i < kEach; ++i) script += ts::Shot(dir, 2400 + 300 * i, "before" + std::to_string(i) + ".png");
    script += "3600 click " + std::to_string(firstBodyArrowX) + " 423\n3800 click 469 423\n";
    for (int i = 0; i < kEach; ++i) script += ts::Shot(dir, 4200 + 300 * i, "after" + std::to_string(i) + ".png");
    script += "5600 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    EXPECT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    std::vector<std::string> names = {"start.png", "hair.png"};
    for (int i = 0; i < kEach; ++i) names.push_back("before" + std::to_string(i) + ".png");
    for (int i = 0; i < kEach; ++i) names.push_back("after" + std::to_string(i) + ".png");
    std::vector<ts::Image> shots(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(ts::ReadPng(dir.File(names[i]), &shots[i])) << names[i] << " was saved\n" << run.log;
        if (shots[i].width != 800) return {};
        ts::Keep(dir.File(names[i]), "editor-figure-" + kept + names[i]);
    }
    return shots;
}

}  // namespace

// Hair colour and face show at once; two steps of body style (the right
// arrow twice: the second build) give longer legs than the same poses of a
// run that steps the body style there and back (left, then right).
TEST(EditorFigure, MorgansPreviewChangesWithHairColourFaceAndBodyStyle) {
    ts::TempDir dir, same;
    ts::CopyInstall(dir);
    ts::CopyInstall(same);
    constexpr uint32_t kAuburn = 0x9C4322u, kDarkerSkin = 0x7A4E32u;
    const std::vector<ts::Image> shots = RunToBodySteps(dir, 469, "");
    const std::vector<ts::Image> control = RunToBodySteps(same, 399, "same-");
    ASSERT_EQ(shots.size(), 2u + 2 * kEach);
    ASSERT_EQ(control.size(), shots.size());
    const ts::Image& start = shots[0];
    const ts::Image& hair = shots[1];
    const ts::Image& face = shots[2];
    EXPECT_LT(Shades(start, kAuburn), 5) << "no auburn hair at first";
    EXPECT_GT(Shades(hair, kAuburn), 40) << "auburn hair";
    EXPECT_LT(Shades(hair, kDarkerSkin), 10) << "the first face's skin";
    EXPECT_GT(Shades(face, kDarkerSkin), 200) << "the darker skin";
    for (int i = 0; i < kEach; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ts::CountDifferent(shots[2 + i], control[2 + i], kLeft, kTop, kRight, kBottom), 0)
            << "the same poses before the body steps";
        const int legs = LegRows(shots[2 + kEach + i]), standard = LegRows(control[2 + kEach + i]);
        EXPECT_GT(standard, 60) << "the legs are seen: the first trousers unlike the first shirt";
        EXPECT_GT(legs, standard + 2) << "a larger build";
    }
}
