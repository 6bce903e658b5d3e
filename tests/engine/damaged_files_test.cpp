// Damaged files of the install folder: each kind is named once (a log line
// and a box), set aside as "<file>.bad", and what loads is all that is listed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/BigFile.h"
#include "engine/CourseData.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/SeasonCommand.h"
#include "engine/TBFile.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/career/CareerFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "libs/golfsim/script/ScriptFile.h"
#include "libs/golfsim/view/body/GolferFigure.h"
#include "platform/movie.h"
#include "libs/golfsim/play/SavedRound.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Plants damaged, missing or oversized files in a temporary install folder, runs the program's own
// loaders on them, and checks the message box, the debug log line and the ".bad" file that come of
// it. SetUp makes that folder both the install folder and the current one, opens a private log and
// routes message boxes into boxes; the tests then read results from boxes, LogLines and the disk.
// The record of files already named is shared by the process, so it is reset before and after each
// test, and TearDown puts the box handler, box mode, log and current folder back.
class DamagedFiles : public ::testing::Test {
protected:
    // Both variables are set here, ahead of SetUp, because the registry is reloaded and written
    // there and has to land in the temporary folder. The initialisers call dir.File, which works
    // because dir is declared before machine and user.
    DamagedFiles()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    // The order matters: folders first, then the registry value that names them, then
    // SetInstallDir, then the log, and the box handler last. Google Test skips the test body when
    // an ASSERT here fails.
    void SetUp() override {
        root = dir.path() + "/game";
        // The empty entry creates the root itself, and parents come before their children because
        // CreateDirectoryA makes one level per call: "/Data" has to exist before "/Data/Seasons".
        for (const char* sub : {"", "/Players", "/Save", "/Data", "/Data/Seasons", "/Data/Ability", "/Data/Career"})
            ASSERT_TRUE(CreateDirectoryA((root + sub).c_str(), nullptr));
        // Reloads after the environment has been pointed at machine.txt and user.txt, so that the
        // InstallDir written next belongs to this test's store and not to values held from an
        // earlier one.
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        // Kept for TearDown, since the current folder belongs to the whole process and later tests
        // would otherwise run from a deleted one.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        // The settings and their backup are found in "Save" below the current folder, so the
        // current folder has to be the install folder for Path("Save/...") to name the same file.
        ASSERT_EQ(0, chdir(root.c_str()));
        // The variable has to be set before Init, which reads it to choose where lines go. It sits
        // in an optional so that TearDown can take it away again while the fixture is still alive.
        log.emplace("VO_DEBUG_LOG", dir.File("debug.log"));
        TypedDebugStrings::GetInstance()->Init();
        // A file is named once a run, and that memory outlives a test; without the reset a name
        // reused by another test would stay silent.
        CErrorCommand::ResetDamagedFiles();
        // The handler captures this, so it must be removed before the fixture is destroyed.
        // Answering IDOK lets the loader go on without a user.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    // Undoes SetUp while the members still exist: the handler goes first because it points into
    // this object, and the folder is left before dir is destroyed.
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxScreen);
        CErrorCommand::ResetDamagedFiles();
        // The variable has to be gone before the following Init, or the shared log would go on
        // writing into this test's folder.
        log.reset();
        TypedDebugStrings::GetInstance()->Init();
        EXPECT_EQ(0, chdir(oldDir));
    }

    std::string Path(const std::string& rel) const { return root + "/" + rel; }
    // The debug log's lines that name a damaged file.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const std::string text = ReadFile(dir.File("debug.log"));
        // Walks the text line by line and copes with a last line that has no newline. For "a\nb"
        // it takes "a" from 0 to 1, moves to 2, finds no newline, takes "b" up to 3, then steps to
        // 4 and stops.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            if (line.find("Damaged file") != std::string::npos) lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
    // A golfer file's bytes, with its statistics block.
    std::string GolferBytes(const char* name) {
        HumanPlayer golfer;
        golfer.SetName(name);
        golfer.SetModelName("Golfer2");
        // Written under a name that does not end in ".plr" and removed once read, so the scratch
        // file is not there when a test lists the golfers.
        const std::string scratch = Path("Players/scratch.bytes");
        EXPECT_TRUE(golfsim::WritePlayerFile(scratch.c_str(), golfer));
        std::string bytes = ReadFile(scratch);
        std::remove(scratch.c_str());
        return bytes;
    }
    // Gives the names in array order; the callers compare whole vectors, so a missing golfer, an
    // extra one and a changed order all fail.
    static std::vector<std::string> Names(CGameSettings::PlayerArray* players) {
        std::vector<std::string> names;
        for (int i = 0; i < players->GetSize(); ++i) names.push_back(players->GetAt(i)->GetPlayer()->GetName());
        return names;
    }

    // Declared first because the members below take their paths from it; members are destroyed in
    // reverse order, so the folder also outlasts the variables that name files in it.
    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
    std::optional<ScopedEnv> log;
    std::string root;
    char oldDir[4096] = {};
    // Texts of the boxes shown so far, in order. The handler appends to it, and the tests clear it
    // between cases to count from zero.
    std::vector<std::string> boxes;
};

// Runs a table of damaged files through their loaders. A case passes when there is exactly one box
// and one new log line, both naming the file and the reason, and when the planted bytes end up in
// the ".bad" file.
TEST_F(DamagedFiles, EachKindIsNamedOnceSetAsideAndLeftOutOrReplacedByDefaults) {
    // A healthy golfer that has to stay listed beside the damaged ones, which shows that one bad
    // file does not spoil the whole list.
    WriteFile(Path("Players/Good.plr"), GolferBytes("Good"));
    std::string statsCut = GolferBytes("Counted");
    // Cuts three bytes off the end, which falls in the statistics block, so the golfer's own
    // record still reads and only the statistics are refused.
    statsCut.resize(statsCut.size() - 3);

    // One damaged file with what is expected of it. The load functions capture the test's locals
    // by reference and hold EXPECT calls of their own, so they are to be run inside this test.
    struct Case {
        const char* label;
        const char* file;     // below the install folder
        std::string bytes;    // what is planted there
        const char* reason;   // words of the reason given
        bool kept;            // the loader goes on with it: a copy is set aside
        std::function<void()> load;  // loads as the program does, and checks what came of it
    };
    // The order counts: "Broken.plr" has been moved away before "Counted.plr" is planted, so each
    // golfer case lists exactly the names it expects. Byte strings with zeros in them are given an
    // explicit length, since a plain literal would end at the first zero.
    const Case cases[] = {
        {"season", "Data/Seasons/Broken.gsf", "not a season at all", "not a season file", false,
         [&] {
             CString folder;
             SeasonCommand().InstallDir(folder);
             EXPECT_FALSE(season::CheckFile(folder, "Broken"));
             SeasonCommand s;
             // CheckFile has already moved the file aside, so this load finds no season. The box
             // count checked after the case also proves that the second attempt adds no second
             // report.
             EXPECT_EQ(0, s.LoadFromFile("Broken"));
         }},
        {"season cut short", "Data/Seasons/Short.gsf", std::string("VOSF\x04\0\0\0\x10\0\0\0Sh", 14), "ends early",
         false,
         [&] {
             CString folder;
             SeasonCommand().InstallDir(folder);
             EXPECT_FALSE(season::CheckFile(folder, "Short"));
         }},
        {"settings", "Save/Settings.def", "garbage, not settings", "not a settings file", false,
         [&] {
             CGameSettings s;
             // A value that differs from the defaults, so that the empty name checked below shows
             // the old settings were replaced and not just left alone.
             s.TourName("kept?");
             EXPECT_FALSE(s.LoadDefaultSettings());
             EXPECT_EQ(s.GameType(), PLAYGOLF_STANDARD) << "the built-in defaults take its place";
             EXPECT_STREQ(s.TourName(), "");
             EXPECT_TRUE(s.SaveDefaultSettings()) << "a later save writes a new file beside the copy";
             // Reads back the file the save has just written. Settings.def therefore exists again
             // when the case ends, which is why the check that the damaged file is gone leaves
             // this case out.
             EXPECT_TRUE(s.LoadDefaultSettings());
         }},
        {"backup of the running game", "Save/Settings.bak", std::string("VOGS\x02\0\x01\0", 8), "damaged or missing",
         false,
         [&] {
             CGameSettings s;
             EXPECT_FALSE(s.LoadBackUp());
             // With the damaged backup moved aside there is nothing left to resume, so the program
             // is not offered the same broken game again.
             EXPECT_FALSE(s.BackUpExists());
         }},
        {"round left halfway", "Data/Seasons/Spring.sav", "VOGS", "ends early", false,
         [&] {
             CGameSettings s;
             EXPECT_FALSE(golfsim::play::LoadKeptGame(s, Path("Data/Seasons/Spring.sav").c_str()));
         }},
        {"computer golfer's ability", "Data/Ability/Drew.aia", "abc", "holds 3 bytes", false,
         [&] {
             PlayerReference r(PLAYERTYPE_HUMAN);
             // The ability file is found by the golfer's name: "Drew" leads to
             // Data/Ability/Drew.aia, so this name has to match the file planted by the case.
             r.GetPlayer()->SetName("Drew");
             EXPECT_TRUE(r.ChangeToComputer()) << "the golfer plays on with the built-in ability";
         }},
        {"golfer", "Players/Broken.plr", "VPLR\x02", "ends early", false,
         [&] {
             CGameSettings s;
             s.LoadAvailablePlayers();
             // "Broken" is absent from the list while "Good" remains, so a golfer that cannot be
             // read costs no more than its own entry.
             EXPECT_EQ(Names(s.GetAvailablePlayers()), std::vector<std::string>{"Good"});
             s.FlushAvailablePlayers();
             s.FlushTourChallengePlayers();
         }},
        {"golfer's statistics", "Players/Counted.plr", statsCut, "statistics are damaged", true,
         [&] {
             CGameSettings s;
             s.LoadAvailablePlayers();
             EXPECT_EQ(Names(s.GetAvailablePlayers()), (std::vector<std::string>{"Counted", "Good"}))
                 << "the golfer still plays, its statistics start again";
             s.FlushAvailablePlayers();
             s.FlushTourChallengePlayers();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        // The log grows through the whole test, so each case counts from where it stood: the third
        // case starts with two lines and must end with three.
        const size_t logged = LogLines().size();
        ASSERT_TRUE(WriteFile(Path(c.file), c.bytes));
        // An older ".bad" is already there, so setting a file aside has to replace it and may not
        // fail on a name that is taken.
        ASSERT_TRUE(WriteFile(Path(c.file) + ".bad", "an older copy"));

        c.load();
        const std::string shown = c.file;  // boxes name it as it is on disk
        // An ASSERT and not an EXPECT, because the checks below index boxes[0], which does not
        // exist when no box was shown.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\"" + shown + "\" is damaged"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(shown + ".bad"), std::string::npos) << boxes[0];
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), logged + 1);
        // The line is logged under the Asserts category, which is on without being asked for, so
        // the test does not have to switch any category on.
        EXPECT_NE(lines.back().find("Asserts] Damaged file " + shown + " ("), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();

        // Holds for both ways of setting aside: a moved file and a copied one must each carry the
        // planted bytes unchanged.
        EXPECT_EQ(ReadFile(Path(c.file) + ".bad"), c.bytes) << "the copy replaces the older one";
        // A kept file stays in place untouched, since the loader still uses it. The others must be
        // gone from their old name, apart from Settings.def, which its own case has written anew.
        if (c.kept) {
            EXPECT_EQ(ReadFile(Path(c.file)), c.bytes);
        } else if (std::string(c.file) != "Save/Settings.def") {
            EXPECT_FALSE(TBFile::Exist(Path(c.file).c_str()));
        }

        // Once a run: loading it again says nothing more.
        if (c.kept) {
            // Only a kept file can be met a second time, as the others have been moved. The load
            // repeats its own checks too, so the golfer must still be listed while nothing more is
            // reported.
            c.load();
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(LogLines().size(), logged + 1);
        }
    }
}

// A start that goes straight into play holds the boxes back; the log still
// names the file, and the file is still set aside.
TEST_F(DamagedFiles, HeldBoxesLeaveTheLogLine) {
    ASSERT_TRUE(WriteFile(Path("Save/Settings.def"), "garbage"));
    // Has to be set before the load, because the mode decides whether the box is shown at once or
    // held.
    CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxHeld);
    CGameSettings s;
    EXPECT_FALSE(s.LoadDefaultSettings());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(ReadFile(Path("Save/Settings.def.bad")), "garbage");
    EXPECT_FALSE(TBFile::Exist(Path("Save/Settings.def").c_str()));
    // The start did not go into play after all: the held box is shown, once.
    CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxScreen);
    // Switching the mode back shows nothing by itself; the held boxes come out with this call.
    CErrorCommand::ShowHeldDamagedFiles();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Settings.def"), std::string::npos) << boxes[0];
    // Showing has emptied the held list, so a second call adds nothing.
    CErrorCommand::ShowHeldDamagedFiles();
    EXPECT_EQ(boxes.size(), 1u);
    // It went into play: the held box is forgotten.
    ASSERT_TRUE(WriteFile(Path("Save/Settings.def"), "garbage again"));
    // The same file was already named above, and the once-a-run rule would keep this second damage
    // silent. After the reset it is reported and held again, so there is something for the next
    // step to forget.
    CErrorCommand::ResetDamagedFiles();
    CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxHeld);
    EXPECT_FALSE(s.LoadDefaultSettings());
    CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxScreen);
    CErrorCommand::ForgetHeldDamagedFiles();
    CErrorCommand::ShowHeldDamagedFiles();
    // The one box counted is still the one from the first half; the forgotten one does not appear
    // even though the mode shows boxes again.
    EXPECT_EQ(boxes.size(), 1u);
}

// A file that cannot be set aside (its ".bad" name is taken by a folder) is
// still named, says so, and is still left out.
TEST_F(DamagedFiles, AFileThatCannotBeSetAsideIsStillNamedAndLeftOut) {
    ASSERT_TRUE(WriteFile(Path("Data/Seasons/Broken.gsf"), "garbage"));
    ASSERT_TRUE(CreateDirectoryA(Path("Data/Seasons/Broken.gsf.bad").c_str(), nullptr));
    // A file inside keeps the folder from being empty, so the name cannot be freed by removing an
    // empty folder.
    ASSERT_TRUE(WriteFile(Path("Data/Seasons/Broken.gsf.bad/x"), "x"));
    CString folder;
    SeasonCommand().InstallDir(folder);
    EXPECT_FALSE(season::CheckFile(folder, "Broken"));
    // The damaged file stays where it was, so the second check meets the same damage again. It
    // must be refused again but not reported again, which leaves one box and one log line.
    EXPECT_FALSE(season::CheckFile(folder, "Broken"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be set aside"), std::string::npos) << boxes[0];
    EXPECT_EQ(LogLines().size(), 1u);
    // A failed attempt to set the file aside must not lose it: the bytes are still under the
    // original name.
    EXPECT_EQ(ReadFile(Path("Data/Seasons/Broken.gsf")), "garbage");
}

// Files that cannot be opened are not damaged: nothing is said or moved.
TEST_F(DamagedFiles, AMissingFileIsNotDamaged) {
    CGameSettings s;
    // No stored defaults is an ordinary first start and answers true with the built-in values,
    // while a damaged Settings.def answers false. The backup, the season and the golfer have
    // nothing to fall back on and answer false.
    EXPECT_TRUE(s.LoadDefaultSettings());
    EXPECT_FALSE(s.LoadBackUp());
    CString folder;
    SeasonCommand().InstallDir(folder);
    EXPECT_FALSE(season::CheckFile(folder, "Nothing"));
    PlayerReference r;
    EXPECT_FALSE(r.LoadFile("Players\\Nobody.plr"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(LogLines().empty());
}

}  // namespace

namespace {

// A file far larger than its kind can be (3 GB, sparse: no disk is used) is
// refused by its reader on its size alone, before any of it is read: where
// the reader names damaged files, it is named and set aside whole (moved,
// not copied); other readers refuse it and say why.
TEST_F(DamagedFiles, FilesFarLargerThanTheirKindAreRefusedUnread) {
    // 3 << 30 is 3221225472, the number the box text is checked for. It does not fit a 32-bit int,
    // hence the LL.
    constexpr off_t kHuge = 3LL << 30;
    // Creates an empty file and extends it with truncate, which leaves a hole that reads as zeros.
    // The folder has to exist already.
    auto plant = [&](const std::string& rel) {
        const std::string path = Path(rel);
        EXPECT_TRUE(WriteFile(path, "")) << rel;
        EXPECT_EQ(0, truncate(path.c_str(), kHuge)) << rel;
        return path;
    };
    // Answers -1 when the file cannot be found, so one helper serves for both "moved whole" and
    // "no longer there".
    auto sizeOf = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<off_t>(st.st_size) : static_cast<off_t>(-1);
    };

    // A file whose reader reports it with a box. The limit is kept as text because it is pasted
    // into the sentence expected in the box.
    struct Named {
        const char* label;
        const char* file;
        const char* limit;  // the bytes its kind can hold at most
        std::function<void()> load;
    };
    WriteFile(Path("Players/Good.plr"), GolferBytes("Good"));
    // The order matters: the first case needs Good.plr healthy and listed, and the second then
    // enlarges that very file and has it moved away. 1048576 is 1 << 20 and 67108864 is 64 << 20.
    const Named named[] = {
        {"golfer", "Players/Huge.plr", "1048576",
         [&] {
             CGameSettings s;
             s.LoadAvailablePlayers();
             EXPECT_EQ(Names(s.GetAvailablePlayers()), std::vector<std::string>{"Good"});
             s.FlushAvailablePlayers();
             s.FlushTourChallengePlayers();
         }},
        {"golfer whose record reads", "Players/Good.plr", "1048576",
         [&] {
             PlayerReference r;
             // The path is given with a backslash, yet the box must name the file with a forward
             // slash, as it lies on disk.
             EXPECT_FALSE(r.LoadFile("Players\\Good.plr"));
         }},
        {"settings", "Save/Settings.def", "1048576",
         [&] {
             CGameSettings s;
             EXPECT_FALSE(s.LoadDefaultSettings());
         }},
        {"season", "Data/Seasons/Huge.gsf", "67108864",
         [&] {
             CString folder;
             SeasonCommand().InstallDir(folder);
             EXPECT_FALSE(season::CheckFile(folder, "Huge"));
         }},
    };
    for (const Named& c : named) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        // Clears a leftover copy so that the size found later can only come from this case.
        std::remove((Path(c.file) + ".bad").c_str());
        // The label picks this branch, so the two have to be changed together. Planting would
        // empty the file first, whereas extending it keeps the readable golfer record at its
        // start.
        if (std::string(c.label) == "golfer whose record reads") {
            // A real golfer with 3 GB after it: before, its statistics were
            // refused and the whole file copied aside.
            ASSERT_EQ(0, truncate(Path(c.file).c_str(), kHuge));
        } else {
            plant(c.file);
        }
        c.load();
        const std::string shown = c.file;  // boxes name it as it is on disk
        ASSERT_EQ(boxes.size(), 1u);
        // Checks the whole sentence, so the size found, the limit of the kind and the new name all
        // have to be right together.
        EXPECT_NE(boxes[0].find("\"" + shown + "\" is damaged (it holds 3221225472 bytes, more than the " +
                                std::string(c.limit) + " its kind can). It was set aside as \"" + shown + ".bad\""),
                  std::string::npos)
            << boxes[0];
        // The full 3221225472 bytes are under the new name and the old name is gone, so the file
        // was moved as a whole.
        EXPECT_EQ(sizeOf(Path(c.file) + ".bad"), kHuge) << "moved aside whole";
        EXPECT_EQ(sizeOf(Path(c.file)), -1);
        std::remove((Path(c.file) + ".bad").c_str());
    }

    // Readers that refuse without a box.
    struct Refused {
        // A file whose reader turns it down without a box. Readers that return no text have an
        // empty says, and for them the EXPECT inside load does the work.
        const char* label;
        const char* file;
        std::function<std::string()> load;  // what the reader says; empty when it says nothing
        const char* says;
    };
    // Two course readers use the same file name. That works because the loop plants the file
    // before each load and removes it afterwards.
    const Refused refused[] = {
        {"course", "Data/Courses/Huge.crs",
         [&] {
             coursestore::CourseDef def;
             std::string error;
             EXPECT_FALSE(coursestore::LoadCourseFile(Path("Data/Courses/Huge.crs").c_str(), &def, &error));
             return error;
         },
         "more than the 16777216"},
        {"course, mapped", "Data/Courses/Huge.crs",
         [&] {
             CourseManager m;
             EXPECT_FALSE(m.Load(Path("Data/Courses/Huge.crs").c_str()));
             return std::string();
         },
         ""},
        {"career", "Data/Career/Huge.car",
         [&] {
             golfsim::career::Career career;
             EXPECT_FALSE(career.Read(Path("Data/Career/Huge.car").c_str()));
             return std::string();
         },
         ""},
        {"commentary script", "Data/Huge.txt",
         [&] {
             golfsim::script::ScriptDef def;
             std::string error;
             EXPECT_FALSE(golfsim::script::LoadScriptFile(Path("Data/Huge.txt").c_str(), &def, &error));
             return error;
         },
         "is larger than"},
        {"archive", "Data/Huge.big",
         [&] {
             BigFile big;
             std::string error;
             EXPECT_FALSE(big.Load(Path("Data/Huge.big").c_str(), &error));
             return error;
         },
         "too large (3221225472 bytes"},
        {"ini file", "Huge.ini",
         [&] {
             char value[32] = {};
             ::testing::internal::CaptureStderr();
             // The refusal shows in the value, which comes back as the caller's default "none",
             // and in a line on stderr, which is captured because the call has no other way to
             // report it.
             GetPrivateProfileStringA("VO2003", "Version", "none", value, sizeof value, Path("Huge.ini").c_str());
             const std::string err = ::testing::internal::GetCapturedStderr();
             EXPECT_STREQ(value, "none");
             // Refused, it is not written over either.
             ::testing::internal::CaptureStderr();
             // Writing one value means keeping the rest of the file, so a file that was refused
             // must not be replaced. This capture is separate because Google Test allows one at a
             // time, and its text is dropped.
             EXPECT_FALSE(WritePrivateProfileStringA("VO2003", "Version", "1", Path("Huge.ini").c_str()));
             ::testing::internal::GetCapturedStderr();
             return err;
         },
         "more than the 1048576"},
        {"input script", "Huge.script",
         [&] {
             std::string error;
             EXPECT_FALSE(platform::LoadInputScript(Path("Huge.script"), &error));
             return error;
         },
         "more than the 16777216"},
        {"golfer figure", "Data/Golfers/Male.skn",
         [&] {
             golfsim::view::body::FigureBuild build;
             std::string error;
             EXPECT_FALSE(golfsim::view::body::LoadBuild(root + "/", false, &build, &error));
             return error;
         },
         "more than the 16777216"},
        {"movie", "Data/Huge.mpg",
         [&] {
             platform::MoviePlayer player;
             EXPECT_EQ(player.Open(Path("Data/Huge.mpg").c_str()), platform::MovieStatus::CannotPlay);
             return std::string();
         },
         ""},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.label);
        // SetUp does not make these two folders. The result is ignored because the call fails from
        // the second pass on, when the folder already exists.
        CreateDirectoryA(Path("Data/Courses").c_str(), nullptr);
        CreateDirectoryA(Path("Data/Golfers").c_str(), nullptr);
        plant(c.file);
        const std::string said = c.load();
        // Searching for an empty string succeeds at position 0, so this line demands nothing of
        // the readers that give no text.
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(sizeOf(Path(c.file)), kHuge) << "left where it is";
        std::remove(Path(c.file).c_str());
    }
}

}  // namespace
