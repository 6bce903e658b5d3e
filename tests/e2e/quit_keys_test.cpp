// The round's quit keys in the built program: Ctrl+Q and Alt+X ask "Do you
// really want to quit?"; Escape answers No and the round goes on, Enter
// answers Yes and the program ends (through the demo's closing screen).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

TEST(QuitKeys, CtrlQAndAltXAskAndTheKeyboardAnswers) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    const std::string question = "box text Do you really want to quit?";
    std::string script = "0 wait ready Alex 1\n" + ts::Shot(dir, 500, "round.png") +
                         "600 keydown CTRL\n700 key Q\n800 keyup CTRL\n"
                         "900 wait " + question + "\n" + ts::Shot(dir, 300, "asked.png") +
                         "400 key ESCAPE\n" + ts::Shot(dir, 1000, "no.png") +
                         "1100 keydown ALT\n1200 key X\n1300 keyup ALT\n"
                         "1400 wait " + question + "\n" + ts::Shot(dir, 300, "asked-again.png") +
                         "400 key RETURN\n";
    // No scripted quit: Yes ends the program by itself.
    const ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, 120000);
    ASSERT_TRUE(run.ended) << "Enter did not answer Yes\n" << run.log;
    EXPECT_EQ(run.code, 0) << run.log;

    ts::Image round, asked, no, again;
    ASSERT_TRUE(ts::ReadPng(dir.File("round.png"), &round)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("asked.png"), &asked));
    ASSERT_TRUE(ts::ReadPng(dir.File("no.png"), &no));
    ASSERT_TRUE(ts::ReadPng(dir.File("asked-again.png"), &again));
    ts::Keep(dir.File("asked.png"), "quit-question.png");
    // The box's text area at 640x480: the question covers it, Escape takes it away.
    const int l = 140, t = 185, r = 500, b = 300;
    EXPECT_GT(ts::CountDifferent(round, asked, l, t, r, b), 10000) << "Ctrl+Q asked nothing";
    EXPECT_LT(ts::CountDifferent(round, no, l, t, r, b), 2000) << "Escape did not answer No";
    EXPECT_GT(ts::CountDifferent(round, again, l, t, r, b), 10000) << "Alt+X asked nothing";
}

}  // namespace
