// Movies in the built program: an advert from the promotions plays
// full-screen and a key ends it early, back on its screen; the pro video of
// a touring pro on who's playing shows the pro's swing and returns to the
// golfer selection when it ends, its sound played through the mixer.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

using ts::Shot;

void Keep(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "movie-" + name); }

// The movie's picture (400x300, doubled to the 800x600 screen) shows: many
// colours over the whole screen, sky blue at the top right and grass green low.
void ExpectCourseMovie(const ts::Image& shot, const std::string& what) {
    ASSERT_EQ(800, shot.width) << what;
    EXPECT_GT(ts::CountColours(shot, 0, 0, 800, 600), 2000) << what;
    const uint32_t sky = shot.At(780, 10), grass = shot.At(400, 590);
    EXPECT_GT(sky & 0xFF, ((sky >> 16) & 0xFF) + 40) << what << ": sky blue at the top " << std::hex << sky;
    EXPECT_GT((grass >> 8) & 0xFF, ((grass >> 16) & 0xFF) + 40) << what << ": grass green below " << std::hex << grass;
}

TEST(MovieEndToEnd, AnAdvertPlaysFullScreenAndAKeyEndsItEarly) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    // Main menu, Promotions, More Games, the second game's advert (state
    // 199, movie 1279); half a second in, a key ends it: back on More Games
    // (203), long before the movie's 3 s.
    const std::string script = "0 wait state 102\n"
                               "1000 click 334 460\n"
                               "0 wait state 159\n"
                               "1000 click 230 280\n"
                               "0 wait state 203\n"
                               "1000 click 550 280\n"
                               "0 wait state 199\n" +
                               Shot(dir, 400, "advert.png") + Shot(dir, 1000, "advert-later.png") +
                               "1100 key SPACE\n"
                               "0 wait state 203\n" +
                               Shot(dir, 300, "back.png") + "400 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, 120000);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    ts::Image advert, later, back;
    ASSERT_TRUE(ts::ReadPng(dir.File("advert.png"), &advert)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("advert-later.png"), &later)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("back.png"), &back)) << "the key ended the movie\n" << run.log;
    Keep(dir, "advert.png");
    Keep(dir, "back.png");
    ExpectCourseMovie(advert, "the advert");
    EXPECT_GT(ts::CountDifferent(advert, later, 0, 0, 800, 600), 100000) << "the movie moves on with the clock";
    EXPECT_GT(ts::CountDifferent(later, back, 0, 0, 800, 600), 200000) << "the screen is back";
}

TEST(MovieEndToEnd, ProVideoShowsTheSwingAndReturnsToWhosPlaying) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    // Game setup, Next to who's playing (106); the defaults' Hartley, a
    // touring pro, is chosen in the game list and his video played (195);
    // it ends by itself (3.2 s) and who's playing is built again.
    const std::string script = "0 wait state 102\n"
                               "1000 click 219 233\n"
                               "0 wait state 156\n"
                               "1000 click 736 582\n"
                               "0 wait state 106\n" +
                               Shot(dir, 800, "whos-playing.png") +
                               "1000 click 512 236\n" +
                               Shot(dir, 1500, "hartley.png") +
                               "1600 click 601 509\n"
                               "0 wait state 195\n" +
                               Shot(dir, 1500, "swing.png") + Shot(dir, 2500, "finish.png") +
                               "0 wait state 106\n" +
                               Shot(dir, 1000, "back.png") + "1100 quit\n";
    ts::ProgramRun run =
        ts::RunAndRead(dir, {"/NOINTRO"}, script, 120000, {{"VO_SOUND_LOG", dir.File("sounds.log")}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    EXPECT_NE(std::string::npos, ts::ReadFile(dir.File("sounds.log")).find(" movie sound effects"))
        << "the movie's sound went through the mixer";
    ts::Image whos, hartley, swing, finish, back;
    ASSERT_TRUE(ts::ReadPng(dir.File("whos-playing.png"), &whos)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("hartley.png"), &hartley)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("swing.png"), &swing)) << "the video was played\n" << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("finish.png"), &finish)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("back.png"), &back)) << "who's playing came back\n" << run.log;
    for (const char* name : {"hartley.png", "swing.png", "finish.png", "back.png"}) Keep(dir, name);
    ExpectCourseMovie(swing, "the swing");
    EXPECT_GT(ts::CountDifferent(swing, finish, 200, 100, 600, 500), 5000) << "the pro moves";
    EXPECT_LT(ts::CountDifferent(hartley, back, 0, 0, 800, 600), 20000) << "who's playing as it was: Hartley shown";
    EXPECT_GT(ts::CountDifferent(whos, back, 130, 380, 530, 530), 2000) << "not the first golfer's panel";
}

}  // namespace
