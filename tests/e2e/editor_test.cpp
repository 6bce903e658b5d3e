// The player editor in the built program: from who's playing, a golfer is
// edited by mouse and keys (name, model, clothes, handedness, computer
// control), accepted, found under its new name in the list, and found again
// with its looks and ability file after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// An install of its own: golfers and data copied (the editor writes both).
using ts::ProgramRun;
using ts::Shot;

ProgramRun RunProgram(const ts::TempDir& dir, const std::string& script, int timeoutMs) {
    return ts::RunAndRead(dir, {"/NOINTRO"}, script, timeoutMs);
}

void Keep(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "editor-" + name); }

// Main menu, game setup (stroke play), who's playing.
std::string ToWhosPlaying() {
    return "0 wait state 102\n"
           "1600 click 219 233\n"
           "0 wait state 156\n"
           "1000 click 200 288\n"
           "2000 click 736 582\n"
           "0 wait state 106\n";
}

// Morgan (the first line of the offered golfers) opened with Edit; renamed
// Rowan; the next model; shirt three on, pants one back; left-handed; the
// computer box; a look at the other tabs; OK.
std::string EditScript(const ts::TempDir& dir) {
    std::string s = ToWhosPlaying() + "1000 click 160 251\n"
                                      "1500 click 600 407\n"
                                      "0 wait state 108\n" +
                    Shot(dir, 1500, "start.png") + "1600 click 300 242\n";
    int t = 1700;
    for (int i = 0; i < 10; ++i, t += 50) s += std::to_string(t) + " key BACK\n";
    s += std::to_string(t += 100) + " type Rowan\n";
    s += std::to_string(t += 200) + " key RETURN\n";
    s += std::to_string(t += 300) + " click 469 303\n";  // next model
    for (int i = 0; i < 3; ++i) s += std::to_string(t += 200) + " click 469 443\n";
    s += std::to_string(t += 200) + " click 399 463\n";  // pants back
    s += std::to_string(t += 200) + " click 600 512\n";  // left-handed
    s += Shot(dir, t += 800, "looks.png");
    s += std::to_string(t += 200) + " click 612 240\n";  // computer
    s += Shot(dir, t += 800, "computer.png");
    s += std::to_string(t += 200) + " click 294 202\n";  // equipment tab
    s += Shot(dir, t += 800, "equipment.png");
    s += std::to_string(t += 200) + " click 185 202\n";  // appearance tab
    s += Shot(dir, t += 800, "appearance.png");
    s += std::to_string(t += 200) + " click 630 585\n";  // OK
    s += "0 wait state 106\n" + Shot(dir, 1500, "list.png") + "2000 quit\n";
    return s;
}

TEST(EditorEndToEnd, EditedGolferIsListedAndKeepsItsLooksAfterARestart) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    ProgramRun first = RunProgram(dir, EditScript(dir), ts::kHungRunMs);
    ASSERT_TRUE(first.ended) << first.log;
    EXPECT_EQ(first.code, 0) << first.log;
    const char* shots[] = {"start.png", "looks.png", "computer.png", "equipment.png", "appearance.png", "list.png"};
    std::vector<ts::Image> images(std::size(shots));
    for (size_t i = 0; i < std::size(shots); ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(shots[i]), &images[i])) << shots[i] << " was reached";
        Keep(dir, shots[i]);
    }
    // The preview changed with the looks; the equipment tab has no preview.
    EXPECT_GT(ts::CountDifferent(images[0], images[1], 480, 250, 700, 560), 50) << "the golfer changed";
    EXPECT_GT(ts::CountDifferent(images[2], images[3], 480, 250, 700, 560), 50) << "preview gone on equipment";
    EXPECT_GT(ts::CountDifferent(images[0], images[5], 100, 220, 320, 540), 0) << "the list shows the new name";

    // The file of the new name, and no file of the old one.
    PlayerReference ref;
    ASSERT_TRUE(ref.LoadFile(dir.File("Players/Rowan.plr").c_str()));
    CPlayer* p = ref.GetPlayer();
    EXPECT_EQ(std::string(p->GetName()), "Rowan");
    EXPECT_TRUE(p->IsAIGolfer());
    EXPECT_TRUE(p->IsLefty());
    tagGolferBody* body = p->GetBodyTable();
    EXPECT_EQ(body->shirt, 3);
    EXPECT_EQ(body->pants, 16);
    EXPECT_TRUE(body->flags & GOLFERBODY_LEFTY);
    EXPECT_FALSE(ts::ReadFile(dir.File("Players/Morgan.plr")).size() > 0) << "the old file is gone";
    EXPECT_EQ(ts::ReadFile(dir.File("Data/Ability/Rowan.aia")).size(), 79u) << "the computer golfer's ability";
    // Its human ability file moved with the name; the old name keeps none.
    EXPECT_EQ(ts::ReadFile(dir.File("Data/Ability/Rowan.hal")).size(), 326u);
    EXPECT_EQ(ts::ReadFile(dir.File("Data/Ability/Morgan.hal")).size(), 0u);
    EXPECT_EQ(ts::ReadFile(dir.File("Data/Ability/Morgan.aia")).size(), 0u);

    // After a restart the list offers Rowan.
    ProgramRun second = RunProgram(dir, ToWhosPlaying() + Shot(dir, 1500, "list2.png") + "2000 quit\n", ts::kHungRunMs);
    ASSERT_TRUE(second.ended) << second.log;
    EXPECT_EQ(second.code, 0) << second.log;
    ts::Image again;
    ASSERT_TRUE(ts::ReadPng(dir.File("list2.png"), &again));
    Keep(dir, "list2.png");
    EXPECT_EQ(ts::CountDifferent(images[5], again, 100, 220, 320, 540), 0) << "the same list after the restart";
}

// Morgan opened with Edit and given the name "..": the box says why it is
// refused; then "R..J", which is kept.
TEST(EditorEndToEnd, ANameThatWouldLeaveTheFolderIsRefusedWithTheReasonAndDotsInsideAreKept) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    auto retype = [](int t, const char* name) {
        std::string s = std::to_string(t) + " click 300 242\n";
        for (int i = 0; i < 10; ++i) s += std::to_string(t += 50) + " key BACK\n";
        s += std::to_string(t += 100) + " type " + name + "\n";
        s += std::to_string(t += 200) + " key RETURN\n";
        s += std::to_string(t += 300) + " click 630 585\n";  // OK
        return s;
    };
    const std::string script = ToWhosPlaying() + "1000 click 160 251\n"
                                                 "1500 click 600 407\n"
                                                 "0 wait state 108\n" +
                               retype(1600, "..") + "0 wait box Brakmoor Demo\n" + Shot(dir, 800, "refused.png") +
                               "1000 move 540 370\n"
                               "1200 click 545 373\n" +  // the box's OK
                               retype(1800, "R..J") + "0 wait state 106\n" + Shot(dir, 1500, "kept.png") +
                               "2000 quit\n";
    ProgramRun run = RunProgram(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    for (const char* name : {"refused.png", "kept.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(name), &image)) << name << " was reached\n" << run.log;
        Keep(dir, name);
    }
    PlayerReference ref;
    ASSERT_TRUE(ref.LoadFile(dir.File("Players/R..J.plr").c_str()));
    EXPECT_EQ(std::string(ref.GetPlayer()->GetName()), "R..J");
    EXPECT_EQ(ts::ReadFile(dir.File("Players/Morgan.plr")).size(), 0u);
    EXPECT_EQ(ts::ReadFile(dir.File("Data/Ability/R..J.hal")).size(), 326u);
}

}  // namespace
