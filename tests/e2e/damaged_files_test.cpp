// Damaged files in the install folder at start, in the built program: each
// is named (the debug log, and a box unless the start goes straight into
// play) and set aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

// Whether a text drawn for the screenshot holds what.
bool Drawn(const std::string& check, const std::string& shot, const std::string& what) {
    for (const ts::DrawnText& t : ts::TextsOfScreenshot(check, shot))
        if (t.text.find(what) != std::string::npos) return true;
    return false;
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A quick start goes straight into play: the files are named in the debug
// log, not in a box, and set aside; the start then goes as it goes without
// them. Any other start names them in a box, once.
TEST(DamagedFilesEndToEnd, QuickStartLogsThemOtherStartsShowABoxOnce) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    ASSERT_TRUE(ts::WriteFile(dir.File("Save/Settings.def"), "not the settings"));
    ASSERT_TRUE(ts::WriteFile(dir.File("Players/Broken.plr"), "VPLR"));
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, "3000 quit\n", 120000);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(CountOf(run.debugLog, "Damaged file Save/Settings.def (it is not a settings file); set aside as "
                                    "Save/Settings.def.bad"),
              1u)
        << run.debugLog.substr(0, 3000);
    EXPECT_EQ(CountOf(run.debugLog, "Damaged file Players/Broken.plr (it ends early); set aside as "
                                    "Players/Broken.plr.bad"),
              1u);
    EXPECT_EQ(run.log.find("[message box]"), std::string::npos) << run.log;
    EXPECT_EQ(ts::ReadFile(dir.File("Save/Settings.def.bad")), "not the settings");
    EXPECT_EQ(ts::ReadFile(dir.File("Players/Broken.plr.bad")), "VPLR");
    EXPECT_NE(access(dir.File("Players/Broken.plr").c_str(), F_OK), 0);

    // Any other start names the file in the platform's box (as it asks
    // whether to resume a game), once, and goes on.
    ASSERT_TRUE(ts::WriteFile(dir.File("Players/Broken.plr"), "VPLX and more"));
    ASSERT_TRUE(ts::WriteFile(dir.File("Save/Settings.def"),
                              ts::ReadFile(std::string(VO_INSTALL_ROOT) + "/Save/Settings.def")));
    run = ts::RunAndRead(dir, {}, "3000 quit\n", 120000);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(CountOf(run.log, "[message box]"), 1u) << run.log;
    EXPECT_EQ(CountOf(run.log, "[message box] Brakmoor Demo: The file \"Players/Broken.plr\" is damaged (it is not "
                               "a golfer file). It was set aside as \"Players/Broken.plr.bad\".\n\nIt is left out of "
                               "the lists."),
              1u)
        << run.log;
    EXPECT_EQ(CountOf(run.debugLog, "Damaged file Players/Broken.plr (it is not a golfer file)"), 1u);
    EXPECT_EQ(ts::ReadFile(dir.File("Players/Broken.plr.bad")), "VPLX and more");

    // A damaged registry store is named the same way, and kept aside.
    const std::string store = dir.File("user-registry.txt");
    ASSERT_TRUE(ts::WriteFile(store, "not a registry line\n"));
    run = ts::RunAndRead(dir, {}, "3000 quit\n", 120000);
    ASSERT_TRUE(run.ended) << run.log;
    // Here the store lies in the install folder: it is named from there.
    EXPECT_EQ(CountOf(run.log, "[message box] Brakmoor Demo: The file \"user-registry.txt\" is damaged (1 of its "
                               "lines could not be read, the first at line 1). It was set aside as "
                               "\"user-registry.txt.bak\".\n\nThe settings it held that could not be read start "
                               "again from their defaults."),
              1u)
        << run.log;
    EXPECT_EQ(ts::ReadFile(store + ".bak"), "not a registry line\n");
}

// A quick start whose golfers' files are all damaged cannot play: it names
// each file in a box on the main menu (Enter answers it), then the menu.
TEST(DamagedFilesEndToEnd, QuickStartThatCannotPlayNamesThemOnTheMainMenu) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    for (const char* golfer : {"Alex", "Hartley"})
        ASSERT_TRUE(ts::WriteFile(dir.File(std::string("Players/") + golfer + ".plr"), "VPLR"));
    const std::string check = dir.File("text-check.txt");
    const std::string script = "0 wait state 102\n" + ts::Shot(dir, 300, "first.png") + "400 key RETURN\n" +
                               ts::Shot(dir, 900, "second.png") + "1000 key RETURN\n" +
                               ts::Shot(dir, 1500, "menu.png") + "1600 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, 120000, {{"VO_TEXT_CHECK", check}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_TRUE(Drawn(check, dir.File("first.png"), "Alex.plr\" is damaged")) << ts::ReadFile(check);
    EXPECT_TRUE(Drawn(check, dir.File("second.png"), "Hartley.plr\" is damaged"));
    EXPECT_FALSE(Drawn(check, dir.File("menu.png"), "is damaged")) << "Enter answered the boxes";
    EXPECT_TRUE(Drawn(check, dir.File("menu.png"), "Career")) << "the main menu";
    ts::Keep(dir.File("first.png"), "quickstart-damaged-golfer.png");
}

// A quick start whose person's golfer file alone is damaged would play the
// computer's golfer alone: it names the file in a box on the main menu
// instead (Enter answers it), as when every golfer's file is damaged.
struct PersonFileCase {
    const char* name;
    bool cutShort;  // else a part of it overwritten
};

class QuickStartPersonFile : public ::testing::TestWithParam<PersonFileCase> {};

TEST_P(QuickStartPersonFile, NamesItOnTheMainMenu) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    const std::string alex = dir.File("Players/Alex.plr");
    std::string bytes = ts::ReadFile(alex);
    ASSERT_GT(bytes.size(), 64u);
    if (GetParam().cutShort) {
        bytes.resize(bytes.size() / 2);
    } else {
        for (size_t i = 0; i < 16; ++i) bytes[i] = static_cast<char>(0xEE);
    }
    ASSERT_TRUE(ts::WriteFile(alex, bytes));
    const std::string check = dir.File("text-check.txt");
    const std::string script = "0 wait state 102\n" + ts::Shot(dir, 300, "box.png") + "400 key RETURN\n" +
                               ts::Shot(dir, 900, "menu.png") + "1000 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, 120000, {{"VO_TEXT_CHECK", check}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(Drawn(check, dir.File("box.png"), "Alex.plr\" is damaged")) << ts::ReadFile(check);
    EXPECT_FALSE(Drawn(check, dir.File("menu.png"), "is damaged")) << "Enter answered the box";
    EXPECT_TRUE(Drawn(check, dir.File("menu.png"), "Career")) << "the main menu";
    EXPECT_EQ(CountOf(run.debugLog, "Damaged file Players/Alex.plr"), 1u) << run.debugLog.substr(0, 3000);
    ts::Keep(dir.File("box.png"), std::string("quickstart-person-file-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Damage, QuickStartPersonFile,
                         ::testing::Values(PersonFileCase{"cut_short", true}, PersonFileCase{"overwritten_in_part", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
