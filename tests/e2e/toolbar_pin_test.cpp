// The toolbar pin (Ctrl+P) in a two-golfer stroke play round of the built
// program, headless on the fixed step: pinned, the menu toolbar stays open
// across the turns while the shot-type list stays closed; unpinned, Esc
// closes the menu toolbar; the shot-type list still opens on a click on the
// shot type's name and Esc closes it. Under the pin, a shot-type list the
// player opened closes as a drop-down list does.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Ctrl+P, and a shot played with the click meter (space, then start,
// power and accuracy), at 640 x 480.
std::string CtrlP(int at) { return ts::Line(at, "keydown CTRL") + ts::Line(at + 50, "key P") + ts::Line(at + 100, "keyup CTRL"); }
std::string Swing(int at) {
    return ts::Line(at, "key SPACE") + ts::Line(at + 300, "click 320 100") + ts::Line(at + 1290, "click 320 100") +
           ts::Line(at + 2280, "click 320 100");
}

// The light faces of toolbar buttons in a column above the bottom bar (the
// course's grass there is far darker in red).
int ButtonPixels(const ts::Image& im, int left, int right) {
    int n = 0;
    for (int y = 330; y < 452; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t c = im.At(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            n += r > 170 && g > 170 && b > 120;
        }
    return n;
}
constexpr int kMenuLeft = 4, kMenuRight = 82;     // the menu toolbar's column
constexpr int kShotsLeft = 88, kShotsRight = 164;  // the shot-type list's column

TEST(ToolBarPin, PinnedMenuStaysOpenAndTheShotTypeListClosedAcrossTurns) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Morgan", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    std::string script = "0 wait ready Alex 1\n";
    script += CtrlP(1500);
    script += ts::Line(2000, "screenshot " + dir.File("pinned.png"));
    script += Swing(2500);
    script += "0 wait ready Morgan 1\n";
    script += ts::Line(1500, "screenshot " + dir.File("next-turn.png"));
    script += CtrlP(1600);
    script += ts::Line(2000, "key ESCAPE");
    script += ts::Line(2500, "screenshot " + dir.File("unpinned-esc.png"));
    script += Swing(2600);
    script += "0 wait ready Alex 2\n";
    script += ts::Line(1500, "screenshot " + dir.File("turn-after.png"));
    // The shot type's name opens the list; Esc closes it.
    script += ts::Line(1600, "click 124 465");
    script += ts::Line(2000, "screenshot " + dir.File("list-open.png"));
    script += ts::Line(2100, "key ESCAPE");
    script += ts::Line(2500, "screenshot " + dir.File("list-closed.png"));
    script += ts::Line(2600, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    const char* names[] = {"pinned.png", "next-turn.png", "unpinned-esc.png", "turn-after.png", "list-open.png",
                           "list-closed.png"};
    ts::Image im[6];
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(names[i]), &im[i])) << names[i];
        ts::Keep(dir.File(names[i]), std::string("toolbar-pin-") + names[i]);
    }
    const struct {
        int shot;
        bool menu, shots;
    } expected[] = {{0, true, false}, {1, true, false}, {2, false, false},
                    {3, false, false}, {4, false, true}, {5, false, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(names[e.shot]);
        EXPECT_EQ(ButtonPixels(im[e.shot], kMenuLeft, kMenuRight) > 1000, e.menu) << "the menu toolbar";
        EXPECT_EQ(ButtonPixels(im[e.shot], kShotsLeft, kShotsRight) > 1000, e.shots) << "the shot-type list";
    }
}

// Pinned, the shot-type list opened with a click on the shot type's name
// closes again on each way a drop-down list closes, while the menu toolbar
// stays open.
TEST(ToolBarPin, PinnedShotTypeListClosesAsADropDownList) {
    const struct {
        const char* name;
        std::string close;  // script line text
    } ways[] = {
        {"name-again", "click 124 465"},  // the shot type's name
        {"escape", "key ESCAPE"},
        {"item", "click 124 429"},        // Flop, second from the list's foot
        {"elsewhere", "click 320 60"},    // the sky over the course
    };
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    std::string script = "0 wait ready Alex 1\n";
    script += CtrlP(1500);
    int at = 2000;
    for (const auto& way : ways) {
        script += ts::Line(at, "click 124 465");
        script += ts::Line(at + 400, "screenshot " + dir.File(std::string("open-") + way.name + ".png"));
        script += ts::Line(at + 500, way.close);
        script += ts::Line(at + 900, "screenshot " + dir.File(std::string("closed-") + way.name + ".png"));
        at += 1000;
    }
    script += ts::Line(at, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (const bool open : {true, false}) {
            const std::string file = std::string(open ? "open-" : "closed-") + way.name + ".png";
            ts::Image im;
            ASSERT_TRUE(ts::ReadPng(dir.File(file), &im)) << file;
            ts::Keep(dir.File(file), "toolbar-pin-list-" + file);
            EXPECT_GT(ButtonPixels(im, kMenuLeft, kMenuRight), 1000) << file << ": the pinned menu toolbar";
            EXPECT_EQ(ButtonPixels(im, kShotsLeft, kShotsRight) > 1000, open) << file << ": the shot-type list";
        }
    }
}

}  // namespace
