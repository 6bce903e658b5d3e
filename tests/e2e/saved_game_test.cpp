// A saved game in the built program: a person plays the first shots of a
// hole, saves the game from the in-game menu, quits to the main menu, opens
// the record book, resumes the saved game and finishes the hole; then saves
// a replay and plays it from the replays page. The golfer's statistics of
// the finished round are there after a restart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "hud/HudText.h"
#include "libs/coursestore/CourseFile.h"
#include "engine/GameSettings.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "engine/Stats.h"
#include "libs/golfsim/play/SavedRound.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

// The install's defaults with one human golfer playing hole 1.
void WriteSettings(const ts::TempDir& dir) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(1);
    settings.TypeOfPlay(TOP_DEFAULT);
    auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
    ref->GetPlayer()->SetName("Alex");
    settings.GetSelectedPlayers()->Add(ref);
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

// One shot of Alex: the space bar and three meter clicks.
std::string Shot(const ts::TempDir& dir, const std::string& tag, int n) {
    const std::string shot = std::to_string(n);
    return "0 wait ready Alex " + shot + " | state 132\n"
           "0 skipif state 132\n"
           "1500 screenshot " + dir.File(tag + "-address" + shot + ".png") + "\n" +
           "1600 key SPACE\n"
           "1900 click 320 100\n"
           "2890 click 320 100\n"
           "3880 click 320 100\n";
}

// The saved game is written as the save-game dialog writes it (the engine
// settings with the golfer chosen); the in-game menu that opens that dialog
// has no button in this build.
TEST(SavedGameEndToEnd, RecordBookResumesASavedGameAndTheHoleIsFinished) {
    ts::TempDir dir;
    WriteSettings(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);  // the round's clicks are where 800 x 600 puts them
    {
        CGameSettings game;
        ASSERT_TRUE(game.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Alex");
        game.GetSelectedPlayers()->Add(ref);
        game.SetHoleNumber(1);
        bool saved = game.SaveToFile(dir.File("Save/Morning Round.kvs").c_str(), false);
        game.FlushSelectedPlayers();
        ASSERT_TRUE(saved);
    }
    {
        // The mini score shown: the resumed game's first shot finds it filled.
        ts::ScopedEnv m{"VO_REGISTRY_MACHINE", dir.File("machine-registry.txt")};
        ts::ScopedEnv u{"VO_REGISTRY_USER", dir.File("user-registry.txt")};
        platform::ReloadRegistry();
        CMachineSettings machine;
        machine.LoadFromRegistry();
        machine.ShowMiniScore(true);
        EXPECT_TRUE(machine.SaveToRegistry());
        platform::ReloadRegistry();
    }
    std::string script = ts::ResumeFromRecordBook(ts::Shot(dir, 1000, "book.png"), ts::Shot(dir, 2000, "chosen.png"));
    for (int n = 1; n <= 12; ++n) script += Shot(dir, "resumed", n);
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n"
              "500 screenshot " + dir.File("card.png") + "\n" +
              "1000 quit\n";
    auto r = ts::RunScripted(dir, {"/NOINTRO"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "GUI"}});
    ASSERT_TRUE(r.has_value() && r->exited) << ts::ReadFile(dir.File("out.log"));
    const std::string log = ts::ReadFile(dir.File("debug.log"));
    const size_t filled = log.find("Mini score: ");
    ASSERT_NE(filled, std::string::npos) << log;
    EXPECT_EQ(log.compare(filled, 24, "Mini score: Score | Alex"), 0) << log.substr(filled, 80);
    for (const char* shot : {"book.png", "chosen.png", "resumed-address1.png", "card.png"})
        ts::Keep(dir.File(shot), std::string("saved-") + shot);
    ts::Image book, chosen, card;
    ASSERT_TRUE(ts::ReadPng(dir.File("book.png"), &book)) << "the record book opened";
    ASSERT_TRUE(ts::ReadPng(dir.File("chosen.png"), &chosen));
    // Choosing the game fills the description lines beside the list.
    EXPECT_GT(ts::CountDifferent(book, chosen, 412, 262, 700, 350), 200);
    EXPECT_TRUE(ts::FileExists(dir.File("resumed-address1.png"))) << "the saved game started";
    EXPECT_TRUE(ts::FileExists(dir.File("resumed-address2.png"))) << "and went on past the tee";
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card)) << "the hole was finished and the card showed";
}

// A replay saved by the game (the replay dialog writes a season game as a
// standard one) is listed after the best shot on the replays page and
// played from there.
TEST(SavedGameEndToEnd, ReplaysPagePlaysAReplay) {
    ts::TempDir dir;
    WriteSettings(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);  // the round's clicks are where 800 x 600 puts them
    for (const char* name : {"Best Shot", "Long Putt"}) {
        CGameSettings game;
        ASSERT_TRUE(game.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Alex");
        game.GetSelectedPlayers()->Add(ref);
        game.SetHoleNumber(1);
        bool saved = game.SaveToFile(dir.File(std::string("Save/") + name + ".rpl").c_str(), false);
        game.FlushSelectedPlayers();
        ASSERT_TRUE(saved) << name;
    }
    std::string script = "0 wait state 102\n"
                         "1500 click 225 325\n"  // Record Book on the main menu
                         "0 wait screen Record Book\n"
                         "1000 click 285 208\n"  // the Replays tab
                         "1500 click 150 283\n"  // the second line: the ordinary replay
                         "2200 screenshot " + dir.File("replays.png") + "\n" +
                         "2400 click 587 373\n"  // Play
                         "0 wait ready Alex 1\n"
                         "1500 screenshot " + dir.File("playing.png") + "\n" +
                         "2000 quit\n";
    auto r = ts::RunScripted(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value() && r->exited) << ts::ReadFile(dir.File("out.log"));
    ts::Keep(dir.File("replays.png"), "saved-replays.png");
    ts::Keep(dir.File("playing.png"), "saved-replay-playing.png");
    ts::Image replays, playing;
    ASSERT_TRUE(ts::ReadPng(dir.File("replays.png"), &replays)) << "the replays page showed";
    EXPECT_GT(ts::CountColours(replays, 412, 262, 700, 350), 4) << "the chosen replay is described";
    ASSERT_TRUE(ts::ReadPng(dir.File("playing.png"), &playing)) << "the replay started on the course";
    EXPECT_GT(ts::CountColours(playing, 0, 0, playing.width, playing.height), 200) << "the course view";
}

}  // namespace

namespace {

// The run's folder becomes its install folder: the install's data linked in,
// the golfers copied (a finished round writes their files).
void MakeInstallFolder(const ts::TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    ASSERT_EQ(0, symlink((root + "/Bin").c_str(), dir.File("Bin").c_str()));
    ASSERT_EQ(0, std::system(("cp -r '" + root + "/Players' '" + dir.File("Players") + "'").c_str()));
    ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
    for (const char* sub : {"Ability", "CaddieBook", "Career", "Courses", "Seasons"})
        ASSERT_EQ(0, symlink((root + "/Data/" + sub).c_str(), dir.File(std::string("Data/") + sub).c_str())) << sub;
    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
    platform::ReloadRegistry();
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.path()));
    platform::ReloadRegistry();
}

// The game menu's buttons (F10) in the 640 x 480 round: the second column.
constexpr int kMenuX = 114, kMenuOptionsY = 378, kMenuSaveY = 426, kMenuQuitY = 442;

std::string MenuClick(int ms, int y) {
    return std::to_string(ms) + " click " + std::to_string(kMenuX) + " " + std::to_string(y) + "\n";
}

bool MiniScoreStored(const ts::TempDir& dir) {
    ts::ScopedEnv m{"VO_REGISTRY_MACHINE", dir.File("machine-registry.txt")};
    ts::ScopedEnv u{"VO_REGISTRY_USER", dir.File("user-registry.txt")};
    platform::ReloadRegistry();
    CMachineSettings machine;
    machine.LoadFromRegistry();
    platform::ReloadRegistry();
    return machine.ShowMiniScore();
}

// A person tees off, turns the mini score box off through the in-game
// options, saves the game from the game menu and quits; the next start
// resumes it from the record book with the ball where it lay and the stroke
// counted, and finishes the hole, which writes the
// golfer's lifetime statistics; after another start the statistics pages
// show the round.
TEST(SavedGameEndToEnd, InGameMenuSavesResumesAndTheRoundIsKept) {
    ts::TempDir dir;
    MakeInstallFolder(dir);
    WriteSettings(dir);
    const bool miniScoreBefore = MiniScoreStored(dir);
    // The install's golfer may bring statistics of rounds played before.
    PlayerReference before;
    ASSERT_TRUE(before.LoadFile(dir.File("Players/Alex.plr").c_str()));
    const int holesBefore = before->GetStats()->NumHoles(), roundsBefore = before->GetStats()->NumRounds();
    auto shot = [&](int ms, const std::string& name) {
        return std::to_string(ms) + " screenshot " + dir.File(name) + "\n";
    };
    std::string play = Shot(dir, "first", 1) + "0 wait ready Alex 2\n" +
                       "1500 key F10\n" + shot(2300, "menu.png") + MenuClick(2500, kMenuOptionsY) +
                       "0 wait state 118\n" + shot(800, "options.png") +
                       // The options frame is centred on the 640 x 480 window: its
                       // 800 x 600 layout moved by (-80, -80).
                       "1000 click 339 97\n"  // the Game page
                       "1400 click 430 187\n"  // the mini score box
                       + shot(1900, "options-game.png") +
                       "2100 key RETURN\n" + shot(3600, "applied.png") +
                       "4100 key F10\n" + MenuClick(4900, kMenuSaveY) + shot(6100, "save.png") +
                       "6300 click 300 169\n"  // the name field
                       "6500 type Morning Round\n" + shot(7100, "save-named.png") +
                       "7300 click 473 336\n"  // OK
                       + shot(8600, "saved.png") +
                       "9100 key F10\n" + MenuClick(9900, kMenuQuitY) + shot(11100, "quit.png") +
                       "11300 click 382 313\n"  // Yes
                       "15000 quit\n";
    const std::string check = dir.File("texts.txt");
    auto first = ts::RunScripted(dir, {"/QUICKSTART", "/NOINTRO"}, play, ts::kHungRunMs,
                                 {{"VO_TEXT_CHECK", check}, {"VO_DEBUG_CATEGORIES", "GUI"}});
    ASSERT_TRUE(first.has_value() && first->exited) << ts::ReadFile(dir.File("out.log"));
    // The distance to the pin the HUD showed for the ball when the game was saved.
    std::string distance;
    {
        const std::string log = ts::ReadFile(dir.File("debug.log"));
        const size_t at = log.rfind("Distance to the pin: ");
        ASSERT_NE(at, std::string::npos) << log;
        distance = log.substr(at + 21, log.find('\n', at) - at - 21);
        EXPECT_NE(ts::FindDrawnText(ts::TextsOfScreenshot(check, dir.File("applied.png")), distance), nullptr)
            << distance;
    }
    for (const char* name : {"menu.png", "options.png", "options-game.png", "applied.png", "save-named.png", "quit.png"})
        ts::Keep(dir.File(name), std::string("ingame-") + name);
    ts::Image menu, applied;
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu));
    ASSERT_TRUE(ts::ReadPng(dir.File("applied.png"), &applied)) << "the options closed back into the round";
    EXPECT_GT(ts::CountDifferent(menu, applied, 440, 75, 620, 130), 500) << "the mini score box went away";
    EXPECT_NE(miniScoreBefore, MiniScoreStored(dir)) << "the choice was stored";
    {
        // The save dialog closes back onto the view the player had.
        ts::Image saved;
        ASSERT_TRUE(ts::ReadPng(dir.File("saved.png"), &saved));
        EXPECT_LT(ts::CountDifferent(applied, saved, 0, 140, 520, 450), 520 * 310 / 10);
    }
    ASSERT_TRUE(ts::FileExists(dir.File("Save/Morning Round.kvs"))) << "the game was saved under its name";
    // The file keeps the hole as it stood: Alex one stroke in, off the tee.
    {
        CGameSettings saved;
        ASSERT_TRUE(saved.LoadFromFile(dir.File("Save/Morning Round.kvs").c_str(), true));
        std::vector<golfsim::play::SavedRound> rounds;
        ASSERT_TRUE(golfsim::play::DecodeRounds(saved.HeldRound().data(), saved.HeldRound().size(), &rounds));
        ASSERT_EQ(1u, rounds.size());
        ASSERT_EQ(1u, rounds[0].golfers.size());
        EXPECT_TRUE(rounds[0].holePlaying);
        EXPECT_EQ(1, rounds[0].golfers[0].current.strokes);
        EXPECT_FALSE(rounds[0].golfers[0].lie & LIE_ON_TEE);
    }

    std::string resume = ts::ResumeFromRecordBook() + "0 wait resumed hole 1\n";
    // Alex's first swing after the resume is his second stroke of the hole
    // (a hole started again would make it his first).
    for (int n = 1; n <= 12; ++n) {
        resume += Shot(dir, "resumed", n);
        if (n == 1)
            resume += "0 wait flight Alex 2 | flight Alex 1 | state 132\n"
                      "0 skipif flight Alex 1\n" + shot(100, "second-stroke.png");
    }
    resume += "0 wait state 132\n"
              "0 wait screen Scorecard\n" + shot(500, "card.png") +
              // The resumed round plays in the install's mode, as the first did: 640 x 480.
              "1000 click 560 432\n"  // Continue
              "1600 click 465 313\n"  // No: the round is over
              "0 wait state 179\n"
              "1000 quit\n";
    auto second = ts::RunScripted(dir, {"/NOINTRO"}, resume, ts::kHungRunMs, {{"VO_TEXT_CHECK", check}});
    ASSERT_TRUE(second.has_value() && second->exited) << ts::ReadFile(dir.File("out.log"));
    // The resumed hole's HUD measures from the ball where it lay.
    EXPECT_NE(ts::FindDrawnText(ts::TextsOfScreenshot(check, dir.File("resumed-address1.png")), distance), nullptr)
        << "the distance shown before the save: " << distance;
    ts::Keep(dir.File("resumed-address1.png"), "ingame-resumed.png");
    // The resumed round opens on the view the player had at that ball before
    // the save (behind the golfer at address), not on a distant one: the
    // course left of the HUD's panels is nearly the same picture (the
    // golfer's idle motion aside).
    {
        ts::Image had, resumed;
        ASSERT_TRUE(ts::ReadPng(dir.File("applied.png"), &had));
        ASSERT_TRUE(ts::ReadPng(dir.File("resumed-address1.png"), &resumed));
        const int l = 0, t = 140, r = 520, b = 450;
        const int differ = ts::CountDifferent(had, resumed, l, t, r, b);
        std::cout << differ << " of " << (r - l) * (b - t) << " pixels differ\n";
        EXPECT_LT(differ, (r - l) * (b - t) / 10) << "the resumed round opens on the player's view";
    }
    ts::Keep(dir.File("card.png"), "ingame-card.png");
    ASSERT_TRUE(ts::FileExists(dir.File("card.png"))) << "the resumed hole was finished";
    EXPECT_TRUE(ts::FileExists(dir.File("second-stroke.png"))) << "the hole went on from where the ball lay";
    PlayerReference alex;
    ASSERT_TRUE(alex.LoadFile(dir.File("Players/Alex.plr").c_str()));
    EXPECT_EQ(holesBefore + 1, alex->GetStats()->NumHoles()) << "the finished round is in the golfer's file";
    EXPECT_EQ(roundsBefore + 1, alex->GetStats()->NumRounds());

    std::string look = "0 wait state 102\n"
                       "1500 click 225 325\n"  // Record Book
                       "0 wait screen Record Book\n"
                       "1000 click 401 208\n" + shot(2000, "overall.png") +
                       "2500 click 519 208\n" + shot(3500, "courses.png") +
                       "4000 quit\n";
    auto third = ts::RunScripted(dir, {"/NOINTRO"}, look, ts::kHungRunMs);
    ASSERT_TRUE(third.has_value() && third->exited) << ts::ReadFile(dir.File("out.log"));
    for (const char* name : {"overall.png", "courses.png"}) ts::Keep(dir.File(name), std::string("ingame-") + name);
    ts::Image overall, courses;
    ASSERT_TRUE(ts::ReadPng(dir.File("overall.png"), &overall));
    ASSERT_TRUE(ts::ReadPng(dir.File("courses.png"), &courses));
    EXPECT_GT(ts::CountColours(overall, 290, 290, 390, 515), 4) << "the golfer's values";
    EXPECT_GT(ts::CountColours(courses, 600, 262, 700, 515), 4) << "the course's values";
}

// A game saved on the green with the hole's pin at another placement than
// the first: the resumed hole is played to that pin, so the HUD's distance
// is the one from the ball to it (a restarted program draws no pins of its
// own before a resume).
TEST(SavedGameEndToEnd, TheResumedHoleMeasuresFromTheBallToItsPin) {
    ts::TempDir dir;
    WriteSettings(dir);
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile((std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs").c_str(),
                                            &course, &error))
        << error;
    ASSERT_FALSE(course.holes.empty());
    const auto& hole = course.holes[0];
    ASSERT_GT(hole.pins.size(), 1u);
    const coursestore::GreenDef& green = hole.green;
    const double ballX = green.x - green.radiusX * 0.7, ballZ = green.z;
    auto shown = [&](const APosition& pin) {
        return hudtext::PrintDistance(static_cast<float>(std::hypot(ballX - pin.x, ballZ - pin.z)), false);
    };
    // The placement whose distance reads farthest from the first one's.
    size_t pin = 1;
    for (size_t k = 2; k < hole.pins.size() && k < static_cast<size_t>(CGameSettings::kPinPlacements); ++k)
        if (std::hypot(hole.pins[k].x - hole.pins[0].x, hole.pins[k].z - hole.pins[0].z) >
            std::hypot(hole.pins[pin].x - hole.pins[0].x, hole.pins[pin].z - hole.pins[0].z))
            pin = k;
    const std::string expected = shown(hole.pins[pin]);
    ASSERT_NE(expected, shown(hole.pins[0])) << "the two placements read apart";
    {
        CGameSettings game;
        ASSERT_TRUE(game.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));
        game.SetHoleNumber(1);
        game.PinPlacementIndex(1, static_cast<int>(pin));
        golfsim::play::SavedRound round;
        round.hole = 1;
        round.holePlaying = true;
        round.order = {0};
        golfsim::play::SavedGolfer alex;
        alex.name = "Alex";
        alex.ball = {ballX, 0, ballZ};
        alex.current.hole = 1;
        alex.current.strokes = 2;
        alex.shots = 2;
        alex.playedStroke = true;
        round.golfers.push_back(alex);
        game.HoldRound(golfsim::play::EncodeRounds({round}));
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Alex");
        game.FlushSelectedPlayers();
        game.GetSelectedPlayers()->Add(ref);
        const bool saved = game.SaveToFile(dir.File("Save/On The Green.kvs").c_str(), false);
        game.FlushSelectedPlayers();
        ASSERT_TRUE(saved);
    }
    const std::string script = ts::ResumeFromRecordBook() +
                               "0 wait resumed hole 1\n"
                               "0 wait ready Alex 1\n" +  // the run's first address
                               ts::Shot(dir, 1500, "resumed.png") + "2000 quit\n";
    const std::string check = dir.File("texts.txt");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_TEXT_CHECK", check}, {"VO_DEBUG_CATEGORIES", "GUI"}});
    ASSERT_TRUE(run.ended) << run.log;
    ts::Keep(dir.File("resumed.png"), "resumed-on-green.png");
    const size_t at = run.debugLog.rfind("Distance to the pin: ");
    ASSERT_NE(at, std::string::npos) << run.debugLog;
    EXPECT_EQ(expected, run.debugLog.substr(at + 21, run.debugLog.find('\n', at) - at - 21));
    EXPECT_NE(ts::FindDrawnText(ts::TextsOfScreenshot(check, dir.File("resumed.png")), expected), nullptr)
        << expected;
}

}  // namespace
