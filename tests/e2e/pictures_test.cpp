// The install's pictures on the screens that show them, in the built
// program at 800 x 600: the player editor's picture browser steps through
// the golfers' portraits and the chosen one is what who's playing shows;
// the name panel of a round shows the golfer's own picture; the career
// calendar shows the picture of the month it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

using ts::ProgramRun;
using ts::Shot;

ts::Image Read(const ts::TempDir& dir, const std::string& name) {
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(dir.File(name), &img)) << name << " was reached";
    ts::Keep(dir.File(name), "pictures-" + name);
    return img;
}

// Pixels of a w x h block that differ between a at (ax, ay) and b at (bx, by).
int BlockDifferent(const ts::Image& a, int ax, int ay, const ts::Image& b, int bx, int by, int w, int h) {
    if (ax < 0 || ay < 0 || bx < 0 || by < 0 || ax + w > a.width || ay + h > a.height || bx + w > b.width ||
        by + h > b.height)
        return w * h;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += (a.At(ax + x, ay + y) & 0xFFFFFF) != (b.At(bx + x, by + y) & 0xFFFFFF);
    return n;
}

// A picture file of the install (PNG data under its own name).
ts::Image Picture(const ts::TempDir& dir, const std::string& path) {
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(dir.File(path), &img)) << path;
    return img;
}

// Main menu, game setup (stroke play), who's playing: Alex is in the game
// and shown.
std::string ToWhosPlaying() {
    return "0 wait state 102\n"
           "1600 click 219 233\n"
           "0 wait state 156\n"
           "1000 click 200 288\n"
           "2000 click 736 582\n"
           "0 wait state 106\n";
}

constexpr int kSide = 112;                       // a portrait
constexpr int kPanelX = 145, kPanelY = 393;      // on who's playing
constexpr int kBrowserX = 143, kBrowserY = 337;  // in the editor

TEST(PicturesEndToEnd, TheEditorsBrowserStepsThroughThePortraitsAndWhosPlayingShowsTheChosenOne) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    const std::string script = ToWhosPlaying() + Shot(dir, 1500, "players.png") +
                               "1600 click 600 407\n"  // Edit Golfer
                               "0 wait state 108\n" +
                               Shot(dir, 1500, "browser0.png") + "1600 click 234 472\n" +  // next picture
                               Shot(dir, 2200, "browser1.png") + "2300 click 234 472\n" +
                               Shot(dir, 3000, "browser2.png") + "3100 click 169 472\n" +  // and back one
                               Shot(dir, 3800, "browser3.png") + "3900 click 630 585\n" +  // OK
                               "0 wait state 106\n" + Shot(dir, 1500, "players2.png") + "2000 quit\n";
    ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    const ts::Image players = Read(dir, "players.png"), players2 = Read(dir, "players2.png");
    const ts::Image browser[4] = {Read(dir, "browser0.png"), Read(dir, "browser1.png"), Read(dir, "browser2.png"),
                                  Read(dir, "browser3.png")};

    // Who's playing shows Alex's own portrait, and so does the browser first.
    const ts::Image alex = Picture(dir, "Data/Players/alex_pic.dds");
    ASSERT_EQ(alex.width, kSide);
    EXPECT_EQ(BlockDifferent(players, kPanelX, kPanelY, alex, 0, 0, kSide, kSide), 0);
    EXPECT_EQ(BlockDifferent(browser[0], kBrowserX, kBrowserY, alex, 0, 0, kSide, kSide), 0);
    // Each step shows another portrait; one step back shows the one before.
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(BlockDifferent(browser[i], kBrowserX, kBrowserY, browser[i - 1], kBrowserX, kBrowserY, kSide, kSide),
                  300)
            << "step " << i;
    EXPECT_EQ(BlockDifferent(browser[3], kBrowserX, kBrowserY, browser[1], kBrowserX, kBrowserY, kSide, kSide), 0);

    // Alex keeps the picture chosen (its file name alone), and who's playing
    // shows that picture.
    const std::unique_ptr<CPlayer> golfer = golfsim::ReadPlayerFile(dir.File("Players/Alex.plr").c_str());
    ASSERT_TRUE(golfer);
    const std::string chosen = golfer->GetMugShot();
    EXPECT_NE(chosen, "alex_pic.dds");
    const ts::Image picture = Picture(dir, "Data/Players/" + chosen);
    EXPECT_EQ(BlockDifferent(browser[3], kBrowserX, kBrowserY, picture, 0, 0, kSide, kSide), 0);
    EXPECT_EQ(BlockDifferent(players2, kPanelX, kPanelY, picture, 0, 0, kSide, kSide), 0);
}

// Pixels of the picture that differ (by more than a little in a channel)
// from the screen showing a frame scaled by (sx, sy), the picture at (x, y)
// of the frame: each picture pixel is compared with the screen pixel under
// its centre.
int ScaledDifferent(const ts::Image& screen, double sx, double sy, const ts::Image& picture, int x, int y) {
    int n = 0;
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i) {
            const int px = static_cast<int>((x + i + 0.5) * sx), py = static_cast<int>((y + j + 0.5) * sy);
            if (px >= screen.width || py >= screen.height) {
                ++n;
                continue;
            }
            const uint32_t a = screen.At(px, py), b = picture.At(i, j);
            for (int k = 0; k < 3; ++k)
                if (std::abs(static_cast<int>(a >> (8 * k) & 0xFF) - static_cast<int>(b >> (8 * k) & 0xFF)) > 48) {
                    ++n;
                    break;
                }
        }
    return n;
}

// Who's playing in a window of its own on an X server: the screen shows
// Alex's portrait where the panel puts it, as the headless runs do.
TEST(PicturesEndToEnd, WhosPlayingShowsThePortraitInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or import is not installed";
    ts::TempDir dir;
    ts::CopyInstall(dir);
    ts::WriteFile(dir.File("script.txt"), ToWhosPlaying() + Shot(dir, 1500, "players.png") +
                                              Shot(dir, 2500, "shown.png"));
    // Once the program drew the screen, a picture of the X screen; then the
    // program is stopped.
    const std::string inner =
        "VO_HEADLESS=0 VO_FIXED_STEP_MS=20 VO_INPUT_SCRIPT='" + dir.File("script.txt") + "' '" +
        std::string(VO_GAME_EXE) + "' /NOINTRO & pid=$!; "
        "while [ ! -f '" + dir.File("shown.png") + "' ] && kill -0 $pid 2>/dev/null; do sleep 0.01; done; "
        "n=0; while :; do import -window root '" + dir.File("screen.png") + "'; "
        "[ \"$(identify -format %k '" + dir.File("screen.png") + "' 2>/dev/null)\" -gt 50 ] 2>/dev/null && break; "
        "n=$((n+1)); [ $n -ge 1000 ] && break; sleep 0.02; done; "
        "kill -TERM $pid; wait $pid; echo $? > '" + dir.File("rc.txt") + "'";
    ts::WriteFile(dir.File("run.sh"), inner);
    auto env = ts::ProgramEnv(dir.path());
    env.erase("VO_HEADLESS");
    pid_t pid = ts::StartProcess("/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", "/bin/sh", dir.File("run.sh")},
                                 env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    ASSERT_TRUE(r.has_value()) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ("0\n", ts::ReadFile(dir.File("rc.txt"))) << ts::ReadFile(dir.File("out.log"));
    const ts::Image players = Read(dir, "players.png"), screen = Read(dir, "screen.png");
    const ts::Image alex = Picture(dir, "Data/Players/alex_pic.dds");
    ASSERT_EQ(alex.width, kSide);
    EXPECT_EQ(BlockDifferent(players, kPanelX, kPanelY, alex, 0, 0, kSide, kSide), 0) << "the program's own frame";
    // The window fills the X screen with the frame scaled by one factor: the
    // portrait is where the panel puts it, and not the generic picture.
    ASSERT_EQ(screen.width * 600, screen.height * 800) << "the X screen has the frame's shape";
    const double scale = screen.width / 800.0;
    EXPECT_LT(ScaledDifferent(screen, scale, scale, alex, kPanelX, kPanelY), kSide * kSide / 20);
    const ts::Image generic = Picture(dir, "Data/Players/generic_quor_pic.dds");
    EXPECT_GT(ScaledDifferent(screen, scale, scale, generic, kPanelX, kPanelY), kSide * kSide / 5);
}

// The first tee at 800 x 600, with Alex's picture as made, and again with
// Hartley's picture in its place: only the name panel's picture changes.
TEST(PicturesEndToEnd, TheNamePanelOfARoundShowsTheGolfersOwnPicture) {
    ts::Image tee[2];
    for (int run = 0; run < 2; ++run) {
        ts::TempDir dir;
        ts::CopyInstall(dir);
        if (run == 1)
            ASSERT_EQ(std::system(("cp '" + dir.File("Data/Players/hartley_pic.dds") + "' '" +
                                   dir.File("Data/Players/alex_pic.dds") + "'")
                                      .c_str()),
                      0);
        ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& g) { g.ShotClockTime(0); });
        ts::StoreDisplay(dir, SCREENMODE_800x600);
        const std::string name = run ? "tee-swapped.png" : "tee.png";
        ProgramRun r = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"},
                                      "0 wait ready Alex 1\n" + Shot(dir, 1500, name) + "1600 quit\n", ts::kHungRunMs);
        ASSERT_TRUE(r.ended) << r.log;
        tee[run] = Read(dir, name);
        ASSERT_EQ(tee[run].width, 800);
    }
    // The name panel is the top right 280 x 90; its picture at its left.
    EXPECT_GT(ts::CountDifferent(tee[0], tee[1], 800 - 300, 0, 800 - 200, 90), 1500) << "the picture changed";
    EXPECT_EQ(ts::CountDifferent(tee[0], tee[1], 800 - 190, 0, 800, 90), 0) << "the panel's texts did not";
    EXPECT_EQ(ts::CountDifferent(tee[0], tee[1], 0, 120, 500, 440), 0) << "nor the course";
}

// Main menu, career mode; the first hint creates Cara, the editor's OK;
// the golfer loaded, the walkthrough left, and the calendar opened.
std::string ToCalendar(const ts::TempDir& dir) {
    std::string s = "0 wait state 102\n"
                    "1600 click 276 184\n"
                    "0 wait state 188\n"
                    "1800 click 438 441\n"  // Follow: create a golfer
                    "0 wait state 108\n"
                    "1500 click 438 441\n"  // the editor's own hint: Show Me
                    "2500 click 300 242\n";
    int t = 2600;
    for (int i = 0; i < 12; ++i, t += 50) s += std::to_string(t) + " key BACK\n";
    s += std::to_string(t += 100) + " type Cara\n";
    s += std::to_string(t += 200) + " key RETURN\n";
    s += std::to_string(t += 400) + " click 630 585\n";  // OK
    s += "0 wait state 188\n"
         "1500 click 438 441\n"  // Show Me: load the golfer
         "0 wait state 191\n"
         "1800 click 528 441\n"  // leave the walkthrough hint
         "2600 click 462 373\n"  // Yes in the box
         "3800 click 285 219\n"  // Calendar
         "0 wait state 190\n" +
         Shot(dir, 1500, "calendar.png");
    return s;
}

TEST(PicturesEndToEnd, TheCalendarShowsThePictureOfTheMonthItShows) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    const std::string script = ToCalendar(dir) + "1600 click 720 515\n" +  // Next
                               Shot(dir, 2400, "calendar-next.png") + "2500 quit\n";
    ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const ts::Image january = Read(dir, "calendar.png"), february = Read(dir, "calendar-next.png");
    const std::string folder = "Data/Images/Intro/Career/Calendar/";
    const ts::Image jan = Picture(dir, folder + "cal_pic_jan.dds"), feb = Picture(dir, folder + "cal_pic_feb.dds");
    ASSERT_GT(jan.width, 0);
    ASSERT_GT(feb.width, 0);
    EXPECT_EQ(BlockDifferent(january, 583, 178, jan, 0, 0, jan.width, jan.height), 0) << "January's picture";
    EXPECT_EQ(BlockDifferent(february, 583, 178, feb, 0, 0, feb.width, feb.height), 0) << "February's picture";
    EXPECT_GT(BlockDifferent(jan, 0, 0, feb, 0, 0, jan.width, jan.height), jan.width * jan.height / 2)
        << "the months look apart";
}

}  // namespace
