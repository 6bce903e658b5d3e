// The options screen in the built program, by mouse: each page changed,
// OK, and a restart finds the choices kept; Cancel leaves the registry as
// it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Places on the 800 x 600 screens.
const std::string kOpenOptions = "click 189 370\n";  // the main menu's Options
constexpr int kTabY = 177;
constexpr int kCourseTab = 183, kVideoTab = 301, kGameTab = 419, kSoundTab = 537;
const std::string kOk = "click 630 585\n";

using ts::Shot;
std::string At(int ms, const std::string& what) { return std::to_string(ms) + " " + what; }
std::string Click(int ms, int x, int y) {
    return std::to_string(ms) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// A thumb of a 140-pixel slider whose track starts at left, taken by its
// right edge and dragged to the track's left end.
std::string DragToLeft(int ms, int left, int y, float position) {
    const int x = std::max(left, left + static_cast<int>(140.0f * position + 0.5f) - 5) + 7;
    return std::to_string(ms) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(ms + 100) + " move " + std::to_string(left) + " " + std::to_string(y) + "\n" +
           std::to_string(ms + 200) + " up " + std::to_string(left) + " " + std::to_string(y) + "\n";
}

struct Stored {
    CMachineSettings machine;
    CRenderSettings render;
    bool ok = false;
};

// Both settings objects as the program stored them in dir's registry files
// (the engine's defaults where nothing is stored yet).
Stored ReadStored(const ts::TempDir& dir) {
    ts::ScopedEnv m{"VO_REGISTRY_MACHINE", dir.File("machine-registry.txt")};
    ts::ScopedEnv u{"VO_REGISTRY_USER", dir.File("user-registry.txt")};
    platform::ReloadRegistry();
    Stored s;
    const bool machineOk = s.machine.LoadFromRegistry();
    s.ok = s.render.LoadFromRegistry() && machineOk;
    platform::ReloadRegistry();
    return s;
}

void KeepShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "options-" + name); }

TEST(OptionsEndToEnd, EachPageChangedByMouseIsKeptAfterARestart) {
    ts::TempDir dir;
    // Straight to the menu: the settings are the engine's defaults.
    Stored before = ReadStored(dir);
    const float holeLoad = (static_cast<float>(before.render.HoleLoadSize()) - 1800.0f) / 16200.0f;
    const float ambient = static_cast<float>(before.machine.AmbientVolume()) / 100.0f;
    ASSERT_GT(before.render.HoleLoadSize(), 1800u);
    ASSERT_GT(before.machine.AmbientVolume(), 5);

    std::string script = "0 wait state 102\n" + At(500, kOpenOptions) + "0 wait state 118\n" +
                         Shot(dir, 800, "course.png") +
                         // Custom detail (Yes in the question), then hole load to the far left, tree
                         // detail flipped.
                         Click(1000, 140, 236) + Shot(dir, 1300, "question.png") + Click(1400, 462, 373) +
                         DragToLeft(1700, 324, 338, holeLoad) + Click(2200, 550, 214) +
                         Shot(dir, 2600, "course-changed.png") +
                         // Game: the grid list's last entry ("Always") and the mini score box.
                         Click(2900, kGameTab, kTabY) + Click(3200, 375, 222) + Click(3500, 340, 288) +
                         Click(3800, 510, 267) + Shot(dir, 4200, "game-changed.png") +
                         // Sound: ambient to silence.
                         Click(4400, kSoundTab, kTabY) + DragToLeft(4700, 346, 232, ambient) +
                         Shot(dir, 5200, "sound-changed.png") +
                         // Video: the box shows the mode being played (640 x 480 on a fresh
                         // install); the list's third entry is 1024 x 768.
                         Click(5400, kVideoTab, kTabY) + Shot(dir, 5600, "video.png") + Click(5700, 395, 267) +
                         Shot(dir, 5900, "video-list.png") + Click(6000, 395, 321) +
                         Shot(dir, 6400, "video-changed.png") + At(6700, kOk) + "0 wait state 102\n" +
                         "800 quit\n";
    auto run = ts::RunScripted(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run && run->exited) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ(run->code, 0);
    for (const char* name : {"course.png", "question.png", "course-changed.png", "game-changed.png",
                             "sound-changed.png", "video.png", "video-list.png", "video-changed.png"}) {
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(name), &img)) << name << " was reached";
        KeepShot(dir, name);
        EXPECT_GT(ts::CountColours(img, 120, 124, 400, 150), 8) << name << ": the frame's title";
    }

    Stored after = ReadStored(dir);
    ASSERT_TRUE(after.ok);
    EXPECT_EQ(after.render.HoleLoadSize(), 1800u);
    EXPECT_FALSE(after.render.UseAutoSettings());
    EXPECT_EQ(after.render.TreeLOD(), before.render.TreeLOD() == 2 ? 1u : 2u);
    EXPECT_EQ(after.machine.ShowGrid(), 3);
    EXPECT_NE(after.machine.ShowMiniScore(), before.machine.ShowMiniScore());
    EXPECT_EQ(after.machine.AmbientVolume(), 0);
    EXPECT_EQ(static_cast<int>(after.render.VideoMode()), 3);

    // A restart reads them back: the pages show them, and Escape (Cancel)
    // there leaves both registry files as they were.
    const std::string machineFile = ts::ReadFile(dir.File("machine-registry.txt"));
    const std::string userFile = ts::ReadFile(dir.File("user-registry.txt"));
    std::string again = "0 wait state 102\n" + At(500, kOpenOptions) + "0 wait state 118\n" +
                        Shot(dir, 800, "course-again.png") + Click(1000, kGameTab, kTabY) +
                        Shot(dir, 1400, "game-again.png") + Click(1600, kSoundTab, kTabY) +
                        DragToLeft(1900, 346, 302, 0.8f) + Shot(dir, 2400, "sound-again.png") + At(2600, "key ESCAPE\n") +
                        "0 wait state 102\n800 quit\n";
    auto second = ts::RunScripted(dir, {"/NOINTRO"}, again, ts::kHungRunMs);
    ASSERT_TRUE(second && second->exited) << ts::ReadFile(dir.File("out.log"));
    for (const char* name : {"course-again.png", "game-again.png", "sound-again.png"}) {
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(name), &img)) << name << " was reached";
        KeepShot(dir, name);
    }
    Stored kept = ReadStored(dir);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.render.HoleLoadSize(), 1800u) << "the restart kept the detail";
    EXPECT_EQ(kept.machine.AmbientVolume(), 0);
    EXPECT_EQ(ts::ReadFile(dir.File("machine-registry.txt")), machineFile) << "Cancel wrote nothing";
    EXPECT_EQ(ts::ReadFile(dir.File("user-registry.txt")), userFile);
}

}  // namespace
