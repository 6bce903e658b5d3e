// The round's HUD and the in-game options on every screen size the program
// offers, in the built program, headless: the panels at the top right (the
// name panel, the mini score and the overhead map) stay inside the frame, and
// the options screen fills the screen, centred, over the HUD, its labels
// legible on its light panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/ImageRes.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/framebuffer.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

struct Screen {
    const char* name;
    ScreenModeE mode;
    int width, height;
};

ts::Image Read(const ts::TempDir& dir, const std::string& name, const std::string& keepAs) {
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(dir.File(name), &img)) << name;
    ts::Keep(dir.File(name), keepAs);
    return img;
}

// The options screen's layout point (800 x 600) on the screen: one factor
// that fills the screen, centred.
struct Layout {
    double scale;
    int left, top;
    int X(int x) const { return left + static_cast<int>(std::lround(x * scale)); }
    int Y(int y) const { return top + static_cast<int>(std::lround(y * scale)); }
};

Layout OptionsLayout(const Screen& s) {
    const double k = std::max(1.0, std::min(s.width / 800.0, s.height / 600.0));
    return Layout{k, static_cast<int>((s.width - std::lround(800 * k)) / 2),
                  static_cast<int>((s.height - std::lround(600 * k)) / 2)};
}

int Channel(uint32_t c, int k) { return static_cast<int>(c >> (8 * k) & 0xFF); }
bool Light(uint32_t c) { return Channel(c, 0) > 190 && Channel(c, 1) > 190 && Channel(c, 2) > 190; }
bool Dark(uint32_t c) { return Channel(c, 0) < 0x70 && Channel(c, 1) < 0x70 && Channel(c, 2) < 0x70; }

int CountIf(const ts::Image& img, int left, int top, int right, int bottom, bool (*test)(uint32_t)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(img.At(x, y));
    return n;
}

class HudScreenSizes : public ::testing::TestWithParam<Screen> {};

// A person on the first tee opens the in-game options (F10, Options), looks,
// and closes them with OK.
TEST_P(HudScreenSizes, PanelsStayInsideTheFrameAndTheOptionsStandOverThem) {
    const Screen s = GetParam();
    const int W = s.width, H = s.height;
    auto sx = [&](int x) { return x * W / 1024; };
    auto sy = [&](int y) { return y * H / 768; };
    const Layout o = OptionsLayout(s);
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& g) {
        g.ShotClockTime(0);
        g.Tournament(true);
    });
    ts::StoreDisplay(dir, s.mode);
    {
        // The view beside the map is compared across two pictures: nothing in
        // it moves on its own (no detail control, swaying trees or clouds).
        ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
        platform::ReloadRegistry();
        CRenderSettings render;
        render.SetVideoMode(s.mode);
        render.SetUseAutoSettings(false);
        render.AnimatedTrees(false);
        render.AllowClouds(false);
        EXPECT_TRUE(render.SaveToRegistry());
    }
    platform::ReloadRegistry();
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    std::string script = "0 wait ready Alex 1\n"
                         "1500 screenshot " + dir.File("hud.png") + "\n" +
                         "1500 key F10\n"
                         "2300 click " + at(205 * W / 1024, 584 * H / 768) + "\n" +
                         "0 wait state 118\n"
                         "800 screenshot " + dir.File("options.png") + "\n" +
                         "900 click " + at(o.X(560), o.Y(505)) + "\n" +  // OK
                         "1500 screenshot " + dir.File("after.png") + "\n" +
                         "1600 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const std::string tag = s.name;
    const ts::Image hud = Read(dir, "hud.png", "sizes-hud-" + tag + ".png");
    const ts::Image options = Read(dir, "options.png", "sizes-options-" + tag + ".png");
    const ts::Image after = Read(dir, "after.png", "sizes-after-options-" + tag + ".png");
    for (const ts::Image* img : {&hud, &options, &after}) {
        ASSERT_EQ(W, img->width);
        ASSERT_EQ(H, img->height);
    }

    // The name panel's right border (green-grey, darker than its inside and
    // than the sky) lies in the frame's last columns, its light inside left
    // of it.
    auto edge = [](uint32_t c) { return Channel(c, 2) < 160 && Channel(c, 1) < 200 && Channel(c, 0) < 180; };
    int border = 0;
    for (int y = sy(20); y < sy(100); ++y)
        border += (edge(hud.At(W - 1, y)) || edge(hud.At(W - 2, y)) || edge(hud.At(W - 3, y))) && Light(hud.At(W - 20, y));
    EXPECT_GT(border, (sy(100) - sy(20)) * 9 / 10) << "the name panel's right border is inside the frame";

    // The map (hidden under the options) ends left of the frame's edge, the
    // course view beside it: in the rows of the hole the two pictures differ
    // inside the map's right edge and (but for the trees' sway) not beside it.
    const int mapEdge = sx(620) + static_cast<int>(256 * 1.5 * W / 1024);
    auto changed = [&](int x0, int x1) {
        const int y0 = sy(225), y1 = sy(530);
        return static_cast<double>(ts::CountDifferent(hud, options, x0, y0, x1, y1)) / ((x1 - x0) * (y1 - y0));
    };
    EXPECT_LE(mapEdge, W - 8);
    EXPECT_GT(changed(mapEdge - 40, mapEdge - 10), 0.5) << "the map shows at the right";
    EXPECT_LT(changed(W - 6, W), 0.2) << "the map is whole inside the frame";

    // The options frame is centred and fills most of the width: its dark
    // outer border on a row of plain panel, below the pages' rows, over grass.
    const int row = o.Y(465);
    int left = W, right = -1;
    for (int x = 0; x < W; ++x)
        if (Dark(options.At(x, row))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GE(right, 0);
    EXPECT_NEAR(left, W - 1 - right, W / 40) << "centred: " << left << ".." << right;
    EXPECT_GT(right - left, W * 7 / 10);

    // Over the HUD: no panel shows at the top right beside the frame.
    EXPECT_LT(CountIf(options, o.X(700) + 4, sy(10), W, sy(100), Light), 20) << "the name panel steps aside";

    // The labels on the light panel are dark: the enabled frame rate and
    // the automatic-detail choice, and a disabled slider's name.
    struct Label {
        const char* name;
        int left, top, right, bottom;
    };
    for (const Label& l : {Label{"Automatic detail", 150, 206, 300, 222}, Label{"Target frame rate", 150, 254, 268, 272},
                           Label{"Tree distance", 150, 294, 268, 312}}) {
        SCOPED_TRACE(l.name);
        const int x0 = o.X(l.left), y0 = o.Y(l.top), x1 = o.X(l.right), y1 = o.Y(l.bottom);
        const int area = (x1 - x0) * (y1 - y0);
        EXPECT_GT(CountIf(options, x0, y0, x1, y1, Light), area / 2) << "on the light panel";
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = options.At(x, y);
                ink += Channel(c, 0) < 0x90 && Channel(c, 1) < 0x90 && Channel(c, 2) < 0x90;
            }
        EXPECT_GT(ink, 20 * o.scale) << "dark letters";
    }

    // OK brings the panels back as they were.
    EXPECT_LT(ts::CountDifferent(hud, after, sx(666), 0, W, sy(116)), W / 20) << "the name panel is back";
}

INSTANTIATE_TEST_SUITE_P(Modes, HudScreenSizes,
                         ::testing::Values(Screen{"800x600", SCREENMODE_800x600, 800, 600},
                                           Screen{"1024x768", SCREENMODE_1024x768, 1024, 768},
                                           Screen{"1280x1024", SCREENMODE_1280x1024, 1280, 1024}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string("W") + std::to_string(i.param.width); });

// The bottom row's small pictures and the click meter as a player sees them
// on the first tee, in the built program's screenshot at every screen mode:
// the elevation arrow is its whole picture, the lie picture shows its black
// frame on all four sides, and the meter's right end keeps a border as wide
// as its top one inside the frame (shrunk pixel by pixel at 800 x 600 the two
// pictures lost their right and bottom edges; from its default point at
// 1024 x 768 and 1280 x 1024 the meter ran past the frame's right edge).
class HudPictures : public ::testing::TestWithParam<Screen> {};

TEST_P(HudPictures, TheArrowTheLiePictureAndTheMeterAreWhole) {
    const Screen s = GetParam();
    const int W = s.width, H = s.height;
    const double ws = W / 1024.0;
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& g) { g.ShotClockTime(0); });
    ts::StoreDisplay(dir, s.mode);
    const std::string script = "0 wait ready Alex 1\n" + ts::Shot(dir, 1500, "tee.png") + "1600 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const ts::Image img = Read(dir, "tee.png", std::string("sizes-tee-") + s.name + ".png");
    ASSERT_EQ(W, img.width);
    ASSERT_EQ(H, img.height);
    auto near = [](uint32_t a, uint32_t b) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(Channel(a, k) - Channel(b, k)) > 24) return false;
        return true;
    };

    // The elevation arrow (0 ft on the tee: the upward one), in the distance
    // panel at (569, 729) plus (138, 7): the best of the places a few pixels
    // around it shows every pixel of the picture.
    {
        platform::FrameBuffer want;
        const int side = static_cast<int>(16 * ws);
        ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), 12009, &want, side, side));
        const int x0 = 569 * W / 1024 + static_cast<int>(138 * ws), y0 = 729 * H / 768 + static_cast<int>(7 * ws);
        int best = side * side;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                int wrong = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const int px = x0 + dx + x, py = y0 + dy + y;
                        if (px < 0 || py < 0 || px >= W || py >= H || !near(img.At(px, py), want.GetPixel(x, y)))
                            ++wrong;
                    }
                best = std::min(best, wrong);
            }
        EXPECT_EQ(best, 0) << "pixels of the elevation arrow (" << side << " x " << side << ") not shown";
    }

    // The lie picture: the black pixels left of the lie's name in the lie
    // panel (at (911, 729)) make a frame, black on all four sides.
    {
        const int px = 911 * W / 1024, py = 729 * H / 768;
        int left = W, top = H, right = -1, bottom = -1;
        for (int y = py; y < py + static_cast<int>(30 * ws); ++y)
            for (int x = px; x < px + static_cast<int>(30 * ws); ++x)
                if ((img.At(x, y) & 0xFFFFFF) == 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "no lie picture";
        EXPECT_GE(right - left + 1, static_cast<int>(14 * ws));
        EXPECT_GE(bottom - top + 1, static_cast<int>(9 * ws));
        int missing = 0;
        for (int x = left; x <= right; ++x) missing += (img.At(x, top) & 0xFFFFFF) != 0 || (img.At(x, bottom) & 0xFFFFFF) != 0;
        for (int y = top; y <= bottom; ++y) missing += (img.At(left, y) & 0xFFFFFF) != 0 || (img.At(right, y) & 0xFFFFFF) != 0;
        EXPECT_EQ(missing, 0) << "the lie picture's frame at " << left << "," << top << " .. " << right << "," << bottom;
    }

    // The click meter: its bar (grey) and face (dark) at the right of the
    // screen; in the bar's middle row the face right of the bar is as wide as
    // the face above it.
    {
        constexpr uint32_t kFace = 0x202830, kBar = 0x505860;
        const int column = W - static_cast<int>(20 * ws);
        int barTop = -1, barBottom = -1;
        for (int y = H / 3; y < H; ++y)
            if (img.At(column, y) == kBar) {
                if (barTop < 0) barTop = y;
                barBottom = y;
            } else if (barTop >= 0) {
                break;
            }
        ASSERT_GE(barTop, 0) << "no click meter at the right";
        const int row = (barTop + barBottom) / 2;
        int above = 0;
        while (barTop - 1 - above >= 0 && img.At(column, barTop - 1 - above) == kFace) ++above;
        int end = column;
        while (end + 1 < W && img.At(end + 1, row) == kBar) ++end;
        int right = 0;
        while (end + 1 + right < W && img.At(end + 1 + right, row) == kFace) ++right;
        EXPECT_GT(above, 0);
        EXPECT_EQ(right, above) << "the meter's right border (the bar ends at " << end << " of " << W << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HudPictures,
                         ::testing::Values(Screen{"640x480", SCREENMODE_640x480, 640, 480},
                                           Screen{"800x600", SCREENMODE_800x600, 800, 600},
                                           Screen{"1024x768", SCREENMODE_1024x768, 1024, 768},
                                           Screen{"1280x1024", SCREENMODE_1280x1024, 1280, 1024}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string("W") + std::to_string(i.param.width); });

}  // namespace
