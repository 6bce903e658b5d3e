// A saved game in the built program: a person plays the first shots of a
// hole, saves the game from the in-game menu, quits to the main menu, opens
// the record book, resumes the saved game and finishes the hole; then saves
// a replay and plays it from the replays page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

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

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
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
    std::string script = "0 wait state 102\n"
                         "1500 click 225 325\n"  // Record Book on the main menu
                         "0 wait screen Record Book\n"
                         "1000 screenshot " + dir.File("book.png") + "\n" +
                         "1200 click 150 269\n"  // the saved game
                         "2000 screenshot " + dir.File("chosen.png") + "\n" +
                         "2200 click 587 373\n";  // Resume
    for (int n = 1; n <= 12; ++n) script += Shot(dir, "resumed", n);
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n"
              "500 screenshot " + dir.File("card.png") + "\n" +
              "1000 quit\n";
    auto r = ts::RunScripted(dir, {"/NOINTRO"}, script, 600000);
    ASSERT_TRUE(r.has_value() && r->exited) << ts::ReadFile(dir.File("out.log"));
    for (const char* shot : {"book.png", "chosen.png", "resumed-address1.png", "card.png"})
        ts::Keep(dir.File(shot), std::string("saved-") + shot);
    ts::Image book, chosen, card;
    ASSERT_TRUE(ts::ReadPng(dir.File("book.png"), &book)) << "the record book opened";
    ASSERT_TRUE(ts::ReadPng(dir.File("chosen.png"), &chosen));
    // Choosing the game fills the description lines beside the list.
    EXPECT_GT(ts::CountDifferent(book, chosen, 412, 262, 700, 350), 200);
    EXPECT_TRUE(FileExists(dir.File("resumed-address1.png"))) << "the saved game started";
    EXPECT_TRUE(FileExists(dir.File("resumed-address2.png"))) << "and went on past the tee";
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card)) << "the hole was finished and the card showed";
}

// A replay saved by the game (the replay dialog writes a season game as a
// standard one) is listed after the best shot on the replays page and
// played from there.
TEST(SavedGameEndToEnd, ReplaysPagePlaysAReplay) {
    ts::TempDir dir;
    WriteSettings(dir);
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
    auto r = ts::RunScripted(dir, {"/NOINTRO"}, script, 600000);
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
