// Every writer of a data file saves as a whole: killed right before the
// rename, the old file stays whole and its scratch file goes at the next
// start; a save that fails there says so and keeps the old file.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/SeasonCommand.h"
#include "engine/Stats.h"
#include "hud/CourseNotes.h"
#include "libs/golfsim/career/CareerFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Runs one table of save functions through two faults, a process killed before the rename and a
// save that fails, and compares the target's bytes before and after. Each pass plants old content,
// takes a snapshot, reloads the registry and then saves under the fault. After that it looks for
// scratch files and checks that the old content survived. This text is the old content for every
// target but the registry, which gets a value of its own.
constexpr const char* kOld = "old bytes that must survive";

// One way of writing a data file. A new kind of saved file is covered by both tests once it has a
// row in Writers.
struct Writer {
    const char* name;
    // The file written, below the install folder ("" : the user's registry file).
    const char* file;
    // Answers whether the save succeeded. Writers that work out their own path ignore target, so
    // the file entry must name the place they really write to.
    std::function<bool(const std::string& target)> save;
};

HumanPlayer& Robin() {
    static HumanPlayer p;
    p.SetName("Robin");
    p.SetAbilityLevel(ABILITY_TOUR);
    return p;
}

// Built once and shared by both tests. The rows call the program's own save paths, so they rely on
// the install folder and the current folder being set.
const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"course statistics", "{6F1C2A3B-0000-4000-8000-000000000001}.sta",
         [](const std::string&) {
             CourseStatsData record{};
             record.par = 72;
             return CourseStats(&record).Save("{6F1C2A3B-0000-4000-8000-000000000001}.sta");
         }},
        {"saved game", "Save/Round one.kvs",
         [](const std::string& target) { return CGameSettings().SaveToFile(target.c_str(), false); }},
        {"replay", "Save/Best shot.rpl",
         [](const std::string& target) { return CGameSettings().SaveReplayFile(target.c_str()); }},
        {"default settings", "Save/Settings.def",
         [](const std::string&) { return CGameSettings().SaveDefaultSettings(); }},
        {"golfer", "Players/Robin.plr",
         [](const std::string&) {
             PlayerReference ref(PLAYERTYPE_HUMAN);
             // The file name follows from the golfer's name, so "Robin" here has to match
             // Players/Robin.plr above.
             ref.GetPlayer()->SetName("Robin");
             return ref.SaveFile();
         }},
        {"golfer file", "Players/Sub/Robin.plr",
         [](const std::string& target) { return golfsim::WritePlayerFile(target.c_str(), Robin()); }},
        {"computer ability", "Data/Ability/Drew.aia",
         [](const std::string& target) { return golfsim::WriteAbilityFile(target.c_str(), AIAbilityVal{}); }},
        {"human ability", "Data/Ability/Robin.hal",
         [](const std::string& target) {
             return golfsim::WriteHumanAbilityFile(target.c_str(), HumanAbilityBlock{}, ABILITY_TOUR);
         }},
        {"career", "Data/Career/Amateur.gcf",
         [](const std::string& target) { return golfsim::career::Career().Write(target.c_str()); }},
        {"season", "Data/Seasons/Summer.gsf",
         [](const std::string& target) {
             SeasonRecord r;
             r.name = "Summer";
             return r.Write(target.c_str());
         }},
        {"course notes", "Data/CaddieBook/Course Notes/Heathfield.kvn",
         [](const std::string& target) {
             coursenotes::NotesBook book;
             book.notes[0] = "Aim left";
             return coursenotes::Save(target.c_str(), book);
         }},
        {"INI value", "Data/Game.ini",
         [](const std::string& target) {
             return WritePrivateProfileStringA("Display", "Width", "1024", target.c_str()) != FALSE;
         }},
        {"copied file", "Players/Ann/Amateur.gcf",
         [](const std::string& target) {
             // The source is written anew on each call and sits outside the fault, which is tied
             // to target; the copy is the save under test.
             const std::string from = GetInstallDir() + std::string("Data/Career/Template.gcf");
             return WriteFile(from, "copied bytes") && CopyFileA(from.c_str(), target.c_str(), FALSE) != FALSE;
         }},
        {"registry", "",
         [](const std::string&) {
             return platform::RegWriteString(HKEY_CURRENT_USER, "Software\\Test", "Value", "new");
         }},
    };
    return writers;
}

// Scratch files left beside target (any process's).
std::vector<std::string> ScratchFilesOf(const std::string& target) {
    std::vector<std::string> found;
    size_t slash = target.find_last_of('/');
    // For "/g/Save/Settings.def" this looks in "/g/Save" for names that start with
    // "Settings.def.tmp.". What follows the prefix is ignored, so scratch files of other processes
    // are found too.
    const std::string folder = target.substr(0, slash), name = target.substr(slash + 1) + ".tmp.";
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(name, 0) == 0) found.push_back(e->d_name);
        closedir(d);
    }
    return found;
}

// Adds the folders the writers need and makes the install folder the current one, on top of the
// base fixture.
class DurableSaves : public InstallFolder {
protected:
    void SetUp() override {
        InstallFolder::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it has to be asked
        // for here before its folders are used.
        if (HasFatalFailure()) return;
        for (const char* sub : {"/Save", "/Players/Sub", "/Players/Ann", "/Data/Seasons", "/Data/CaddieBook",
                                "/Data/CaddieBook/Course Notes"})
            ASSERT_TRUE(CreateDirectoryA((root + sub).c_str(), nullptr)) << sub;
        // Settings.def lives in the current folder's Save: the install folder's.
        char cwd[4096];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(0, chdir(root.c_str()));
    }
    void TearDown() override {
        // The hook is process-wide; one left behind would disturb saves in later tests.
        platform::SetReplaceFileHook(nullptr);
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
        platform::ReloadRegistry();
    }

    // An empty file entry stands for the user's registry store, which lies beside the install
    // folder and not below it.
    std::string Target(const Writer& w) const { return *w.file ? Path(w.file) : dir.File("user.txt"); }

    // The target holds kOld (the registry store a value of its own).
    void PlantOld(const Writer& w, const std::string& target) {
        // The store needs a real value and not kOld, since the registry has to be able to read it.
        if (*w.file) {
            ASSERT_TRUE(WriteFile(target, kOld));
        } else {
            ASSERT_TRUE(platform::RegWriteString(HKEY_CURRENT_USER, "Software\\Test", "Value", "old"));
        }
    }

    std::string oldCwd;
};

// Saves in a child process that dies just before the rename. The old file must be whole, the
// scratch file must be there, and the cleanup of the next start must remove it without touching
// the target.
TEST_F(DurableSaves, AWriterKilledBeforeTheRenameKeepsTheOldFileAndTheNextStartRemovesItsScratch) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string target = Target(w);
        PlantOld(w, target);
        const std::string before = ReadFile(target);
        // Makes the registry start from the file on disk and not from values held since the
        // planting.
        platform::ReloadRegistry();

        const pid_t child = testing_support::KilledDuringSave(target, [&] { return w.save(target); });
        EXPECT_EQ(before, ReadFile(target));
        // The child's process id is part of the scratch name, which is how the parent can find
        // what the child left.
        const std::string scratch = testing_support::ScratchOf(target, child);
        struct stat st {};
        EXPECT_EQ(0, stat(scratch.c_str(), &st)) << "the killed save left its scratch file";

        // At least one, because the scratch file just confirmed lies in reach of the cleanup; the
        // check after it names that very file.
        EXPECT_GE(platform::RemoveStaleSaveScratchFiles(GetInstallDir()), 1);
        EXPECT_NE(0, stat(scratch.c_str(), &st)) << "stale scratch file kept";
        EXPECT_EQ(before, ReadFile(target));
    }
}

TEST_F(DurableSaves, AFailedSaveAnswersFalseAndKeepsTheOldFile) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string target = Target(w);
        PlantOld(w, target);
        const std::string before = ReadFile(target);
        platform::ReloadRegistry();
        {
            // The fault lasts as long as this object, so the closing brace ends it and the save
            // further down can succeed.
            testing_support::FailingSaves failing(target);
            EXPECT_FALSE(w.save(target));
        }
        EXPECT_EQ(before, ReadFile(target));
        EXPECT_TRUE(ScratchFilesOf(target).empty());

        // Without the fault the same save replaces the file.
        platform::ReloadRegistry();
        // Proves that the refusal came from the fault and that the row really writes to target; a
        // wrong path in the table would show here as unchanged bytes.
        EXPECT_TRUE(w.save(target));
        EXPECT_NE(before, ReadFile(target));
        EXPECT_TRUE(ScratchFilesOf(target).empty());
    }
}

}  // namespace
