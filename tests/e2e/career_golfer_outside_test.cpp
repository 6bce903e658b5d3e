// A career golfer outside its career, in the built program: leaving the
// career gives Game Setup the player's own golfers back, and a saved game
// whose golfer is not among the game's golfers says so in a box naming the
// file and the golfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/SavedRound.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

// An install whose stored game is Alex's (a person) on hole 1, with Cara, a
// career golfer, in the career folder.
void MakeInstallWithCara(const ts::TempDir& dir) {
    ts::CopyInstall(dir);
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::WriteCareerCopyOfAlex(dir, "Cara");
    ts::StoreDisplay(dir, SCREENMODE_800x600);
}

bool AnyTextHas(const std::vector<ts::DrawnText>& texts, const std::string& part) {
    for (const ts::DrawnText& t : texts)
        if (t.text.find(part) != std::string::npos) return true;
    return false;
}

// Career mode, Cara loaded, then out of the career to the main menu by the
// career menu's Back (Esc); Game Setup and Who's Playing show Alex in the
// game again, and no Cara.
TEST(CareerGolferOutside, LeavingTheCareerGivesGameSetupTheOwnGolfersBack) {
    ts::TempDir dir;
    MakeInstallWithCara(dir);
    // The main menu's state was seen at the start: Game Setup is clicked a
    // while after the key that leaves the career.
    const std::string script = "0 wait state 102\n"
                               "1600 click 276 184\n"  // Career
                               "0 wait state 188\n"
                               "1800 click 736 582\n"  // Next: load Cara
                               "0 wait state 191\n" +
                               ts::Shot(dir, 1500, "career.png") +
                               "1800 key ESCAPE\n"   // out of the career
                               "4000 click 219 233\n"  // Game Setup
                               "0 wait state 156\n"
                               "1500 click 736 582\n"  // Forward
                               "0 wait state 106\n" +
                               ts::Shot(dir, 1500, "whos-playing.png") + "2000 quit\n";
    const std::string check = dir.File("texts.txt");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_TEXT_CHECK", check}, {"VO_SCRIPT_WAIT_MS", "90000"}});
    ASSERT_TRUE(run.ended) << run.log;
    ts::Keep(dir.File("career.png"), "career-outside-career.png");
    ts::Keep(dir.File("whos-playing.png"), "career-outside-whos-playing.png");
    const std::vector<ts::DrawnText> texts = ts::TextsOfScreenshot(check, dir.File("whos-playing.png"));
    ASSERT_FALSE(texts.empty()) << "Who's Playing was reached\n" << run.log;
    EXPECT_FALSE(AnyTextHas(texts, "Cara")) << "the career golfer stayed in the game";
    bool alexInGame = false;  // the game's list is right of the Add and Remove buttons
    for (const ts::DrawnText& t : texts) alexInGame = alexInGame || (t.text == "Alex" && t.ink.left > 440);
    EXPECT_TRUE(alexInGame) << "the player's own golfer is back in the game";
}

// A saved game of Cara's (a career golfer is not a golfer of an ordinary
// game): Resume names the file and the golfer in a box and the main menu
// comes back; the game is not started.
TEST(CareerGolferOutside, AResumeWithoutItsGolferSaysWhy) {
    ts::TempDir dir;
    MakeInstallWithCara(dir);
    {
        CGameSettings game;
        ASSERT_TRUE(game.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));
        golfsim::play::SavedRound round;
        round.hole = 1;
        round.holePlaying = true;
        round.order = {0};
        golfsim::play::SavedGolfer cara;
        cara.name = "Cara";
        cara.current.hole = 1;
        round.golfers.push_back(cara);
        game.HoldRound(golfsim::play::EncodeRounds({round}));
        game.FlushSelectedPlayers();
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        ref->GetPlayer()->SetName("Cara");
        game.GetSelectedPlayers()->Add(ref);
        const bool saved = game.SaveToFile(dir.File("Save/Old Round.kvs").c_str(), false);
        game.FlushSelectedPlayers();
        ASSERT_TRUE(saved);
    }
    const std::string script = ts::ResumeFromRecordBook() +
                               "0 wait box Brakmoor Demo\n" +
                               ts::Shot(dir, 800, "box.png") +
                               "1000 key RETURN\n"
                               "1500 quit\n";
    const std::string check = dir.File("texts.txt");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_TEXT_CHECK", check}, {"VO_SCRIPT_WAIT_MS", "90000"}});
    ASSERT_TRUE(run.ended) << run.log;
    ts::Keep(dir.File("box.png"), "career-outside-resume-box.png");
    const std::vector<ts::DrawnText> texts = ts::TextsOfScreenshot(check, dir.File("box.png"));
    EXPECT_TRUE(AnyTextHas(texts, "Old Round.kvs")) << "the box names the file";
    EXPECT_TRUE(AnyTextHas(texts, "Cara")) << "and the golfer";
    EXPECT_EQ(run.debugLog.find("resumed hole"), std::string::npos);
    EXPECT_EQ(run.debugLog.find("The game was not made"), std::string::npos) << "no start was tried";
}

}  // namespace
