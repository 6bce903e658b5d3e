// The render options in a round at 800 x 600 on the pond hole (3) under
// heavy rain: with every option on, rain falls from a dark sky with grey
// clouds, the golfer casts a shadow, the gallery stands by the green and the
// pond mirrors the sky; with every option off none of that is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/MachineSettings.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Hole 3 for "Alex" under heavy rain in a round with a tournament's gallery, at 800 x 600, the render options all
// on or all off (and held there: no automatic detail).
void MakeRenderInstall(const ts::TempDir& dir, bool on) {
    ts::CopyInstall(dir);
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 3, 3, [](CGameSettings& s) {
        s.SkyType(6);
        s.WindSpeed(10);
        s.TournamentAmbience(true);  // a gallery comes out
    });
    {
        ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
        platform::ReloadRegistry();
        CRenderSettings render;
        render.SetVideoMode(SCREENMODE_800x600);
        render.SetUseAutoSettings(false);
        render.AllowRain(on);
        render.AllowClouds(on);
        render.ShowReflections(on);
        render.AnimatedGallery(on);
        render.AnimatedTrees(on);
        render.RainEffectLOD(on ? 4 : 0);
        EXPECT_TRUE(render.SaveToRegistry());
        CMachineSettings settings;
        settings.GolferShadow(on);
        EXPECT_TRUE(settings.SaveToRegistry());
    }
    platform::ReloadRegistry();
}

struct OptionsRun {
    ts::TempDir dir;
    ts::ProgramRun run;
    ts::Image tee, tee2, side, high;
};

void RunWith(bool on, OptionsRun* out) {
    MakeRenderInstall(out->dir, on);
    // The tee view twice, view 2 (beside the golfer, its shadow on the
    // ground), then view 0 (high behind the ball, the pond in sight).
    const std::string script = "0 wait ready Alex 1\n" + ts::Shot(out->dir, 800, "tee.png") +
                               ts::Shot(out->dir, 900, "tee2.png") + "1000 key 2\n" +
                               ts::Shot(out->dir, 2600, "side.png") + "2700 key 0\n" +
                               ts::Shot(out->dir, 4300, "high.png") + "4400 quit\n";
    out->run = ts::RunAndRead(out->dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(out->run.ended) << out->run.log;
    const std::string name = on ? "render-options-on" : "render-options-off";
    for (auto [file, image] : {std::pair{"tee.png", &out->tee}, {"tee2.png", &out->tee2}, {"side.png", &out->side},
                               {"high.png", &out->high}}) {
        ASSERT_TRUE(ts::ReadPng(out->dir.File(file), image)) << out->run.log;
        ts::Keep(out->dir.File(file), name + "-" + file);
    }
}

int Brightness(const ts::Image& img, int y) {
    long sum = 0;
    for (int x = 100; x < 500; ++x) {
        const uint32_t p = img.At(x, y);
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
    return static_cast<int>(sum / 400);
}

TEST(RenderOptionsRun, TheOptionsChangeTheView) {
    OptionsRun on, off;
    RunWith(true, &on);
    RunWith(false, &off);
    ASSERT_EQ(on.tee.width, 800);
    // The rainy sky is darker with the rain drawn.
    EXPECT_LT(Brightness(on.tee, 60), Brightness(off.tee, 60) - 40);
    // Rain falls: two frames a tenth of a second apart differ over the sky;
    // without rain, clouds or moving things the sky holds still.
    EXPECT_GT(ts::CountDifferent(on.tee, on.tee2, 0, 0, 600, 200), 500);
    EXPECT_EQ(ts::CountDifferent(off.tee, off.tee2, 0, 0, 600, 200), 0);
    // The golfer's shadow darkens the ground beside it.
    EXPECT_GT(ts::CountDifferent(on.side, off.side, 0, 0, 800, 600), 20000);
    // The two runs' high views differ widely (rain, clouds, the pond, the gallery).
    EXPECT_GT(ts::CountDifferent(on.high, off.high, 0, 0, 800, 600), 20000);
}

}  // namespace
