// The course view in a round at 1024 x 768: the flag on the pin waves (two
// frames differ on the cloth), and heavy rain brings distance fog, which a
// clear sky has none of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// A one-hole round for "Alex" under the sky, on the accelerated display at
// 1024 x 768, in an install of its own.
void MakeInstall(const ts::TempDir& dir, int sky) {
    ts::CopyInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [sky](CGameSettings& s) {
        s.SkyType(sky);
        s.WindSpeed(4);
    });
}

bool Red(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 110 && g < 90 && b < 90;
}

// Pixels red in one picture and not the other.
int ClothMoved(const ts::Image& a, const ts::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += Red(a.At(x, y)) != Red(b.At(x, y));
    return n;
}

// How blue the sky is at the top of the view: blue less red, averaged over a row.
int SkyBlue(const ts::Image& img, int y) {
    long sum = 0;
    for (int x = 300; x < 700; ++x) {
        const uint32_t p = img.At(x, y);
        sum += static_cast<int>(p & 0xFF) - static_cast<int>((p >> 16) & 0xFF);
    }
    return static_cast<int>(sum / 400);
}

struct SkyRun {
    ts::TempDir dir;
    ts::ProgramRun run;
    ts::Image first, second;
};

void RunUnder(int sky, const char* keep, SkyRun* out) {
    MakeInstall(out->dir, sky);
    const std::string script = "0 wait ready Alex 1\n" + ts::Shot(out->dir, 800, "first.png") +
                               ts::Shot(out->dir, 1150, "second.png") + "1400 quit\n";
    out->run = ts::RunAndRead(out->dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(out->run.ended) << out->run.log;
    ASSERT_TRUE(ts::ReadPng(out->dir.File("first.png"), &out->first)) << out->run.log;
    ASSERT_TRUE(ts::ReadPng(out->dir.File("second.png"), &out->second)) << out->run.log;
    ts::Keep(out->dir.File("first.png"), std::string(keep) + "-first.png");
    ts::Keep(out->dir.File("second.png"), std::string(keep) + "-second.png");
}

TEST(FlagAndFogRun, TheFlagWavesAndHeavyRainBringsFog) {
    SkyRun clear, rain;
    RunUnder(1, "flag-clear", &clear);
    RunUnder(6, "fog-heavy-rain", &rain);
    ASSERT_EQ(clear.first.width, 1024);
    EXPECT_GT(ClothMoved(clear.first, clear.second), 0) << "the cloth waves between the frames";
    // In the rain the far cloth is greyed by the fog: it still moves, about
    // where the clear picture has it.
    int left = 1024, top = 768, right = 0, bottom = 0;
    for (int y = 0; y < clear.first.height; ++y)
        for (int x = 0; x < 670; ++x)  // left of the HUD's panels
            if (Red(clear.first.At(x, y))) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    ASSERT_LT(left, right) << "the flag is in the clear picture";
    EXPECT_GT(ts::CountDifferent(rain.first, rain.second, left - 8, top - 8, right + 8, bottom + 8), 0)
        << "in the rain too";
    // Fog greys the sky; a clear sky stays blue.
    EXPECT_GT(SkyBlue(clear.first, 120), 40);
    EXPECT_LT(SkyBlue(rain.first, 120), SkyBlue(clear.first, 120) / 2);
}

}  // namespace
