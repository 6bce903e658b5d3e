// Whole-file saves: what a save leaves when it works, fails or is killed, and
// which scratch files the start-up clean removes.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Names in folder, in any order.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The id of a process that has ended.
pid_t GonePid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

void SetAge(const std::string& path, time_t secondsAgo) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetReplaceFileHook(nullptr); }
    std::string File(const std::string& name) const { return dir.File(name); }
    testing_support::TempDir dir;
};

TEST_F(AtomicFileTest, SaveReplacesTheWholeFileOrNothing) {
    enum class Fault { None, FillFails, HookFails, TargetIsAFolder, NoFolder, NoReplace };
    struct Case {
        const char* name;
        Fault fault;
        bool saved;
        int error;  // errno of a failed save
    } cases[] = {
        {"a save replaces the file", Fault::None, true, 0},
        {"writing the scratch file fails", Fault::FillFails, false, ENOSPC},
        {"the step before the rename fails", Fault::HookFails, false, EIO},
        {"the target is a folder", Fault::TargetIsAFolder, false, EISDIR},
        {"the folder is missing", Fault::NoFolder, false, ENOENT},
        {"the target exists and must not be replaced", Fault::NoReplace, false, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        std::string target = folder.File("game.kvs");
        if (c.fault == Fault::TargetIsAFolder) {
            ASSERT_EQ(0, mkdir(target.c_str(), 0755));
            ASSERT_TRUE(WriteFile(target + "/inside", "kept"));
        } else if (c.fault == Fault::NoFolder) {
            target = folder.File("missing/game.kvs");
        } else {
            ASSERT_TRUE(WriteFile(target, "old"));
        }
        if (c.fault == Fault::HookFails) platform::SetReplaceFileHook(&testing_support::FailBeforeRename);
        errno = 0;
        const bool saved = platform::ReplaceFile(
            target,
            [&](const std::string& scratch) {
                EXPECT_EQ(platform::ScratchFileName(target), scratch);
                if (!WriteFile(scratch, c.fault == Fault::FillFails ? "ne" : "new")) return false;
                if (c.fault == Fault::FillFails) errno = ENOSPC;
                return c.fault != Fault::FillFails;
            },
            c.fault == Fault::NoReplace);
        const int error = errno;
        platform::SetReplaceFileHook(nullptr);
        EXPECT_EQ(c.saved, saved);
        if (!c.saved) {
            EXPECT_EQ(c.error, error) << strerror(error);
        }
        if (c.fault == Fault::TargetIsAFolder) {
            EXPECT_EQ("kept", ReadFile(target + "/inside"));
        } else if (c.fault != Fault::NoFolder) {
            EXPECT_EQ(c.saved ? "new" : "old", ReadFile(target));
        }
        EXPECT_FALSE(Exists(platform::ScratchFileName(target))) << "scratch file left";
    }
}

TEST_F(AtomicFileTest, BytesAreWrittenAsGivenWithTheUsualMode) {
    const std::string target = File("Settings.def");
    const std::string bytes("VOGS\0\x02\r\n\xff", 9);
    ASSERT_TRUE(platform::ReplaceFile(target, bytes));
    EXPECT_EQ(bytes, ReadFile(target));
    ASSERT_TRUE(platform::ReplaceFile(target, "", 0));
    EXPECT_EQ("", ReadFile(target));
    struct stat st {};
    ASSERT_EQ(0, stat(target.c_str(), &st));
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666u & ~mask, st.st_mode & 0777u);
    EXPECT_EQ(std::vector<std::string>{"Settings.def"}, Names(dir.path()));
}

TEST_F(AtomicFileTest, AProcessKilledBeforeTheRenameLeavesTheOldFileAndAScratchOnlyItsOwnName) {
    const std::string target = File("Robin.plr");
    ASSERT_TRUE(WriteFile(target, "old"));
    const pid_t child = testing_support::KilledDuringSave(target, [&] { return platform::ReplaceFile(target, "new"); });
    EXPECT_EQ("old", ReadFile(target));
    const std::string scratch = testing_support::ScratchOf(target, child);
    EXPECT_EQ("new", ReadFile(scratch)) << "the scratch file was complete";
    EXPECT_EQ(1, platform::RemoveStaleScratchFiles(dir.path(), false));
    EXPECT_EQ(std::vector<std::string>{"Robin.plr"}, Names(dir.path()));
}

TEST_F(AtomicFileTest, CleanRemovesOnlyScratchFilesOfSavesThatNeverEnded) {
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    ASSERT_EQ(0, mkdir(File("Sub").c_str(), 0755));
    ASSERT_EQ(0, mkdir(File("Sub/Deeper").c_str(), 0755));
    struct Case {
        const char* name;
        std::string file;
        time_t age;  // seconds old (-1: a second from now)
        bool removed;
    };
    const std::vector<Case> cases = {
        {"this scheme, writer gone", "game.kvs.tmp." + gone, 0, true},
        {"this scheme, writer running", "game.kvs.tmp." + live, 3600, false},
        {"this process's id from before it started", "robin.plr.tmp." + self, 3600, true},
        {"this process's own, made since it started", "drew.plr.tmp." + self, -1, false},
        {"golfer scratch, writer gone", "Robin.plr.new" + gone, 0, true},
        {"copy scratch, writer gone", "Pro.gcf.copy." + gone, 0, true},
        {"registry scratch, writer gone", "machine-registry.txt.tmp." + gone, 0, true},
        {"without an id, older than the start", "Settings.def.tmp", 3600, true},
        {"without an id, career", "Tour.gcf.new", 3600, true},
        {"without an id, made since the start", "Round.kvs.tmp", -1, false},
        {"in a subfolder", "Sub/Deeper/Ann.plr.new" + gone, 0, true},
        {"a saved game", "game.kvs", 3600, false},
        {"a name without an extension", "notes.tmp", 3600, false},
        {"not an id", "game.kvs.tmp.12x", 3600, false},
        {"id zero", "game.kvs.tmp.0", 3600, false},
        {"id out of range", "game.kvs.tmp.99999999999", 3600, false},
        {"only the mark", ".tmp." + gone, 3600, false},
        {"mark inside the name", "Old.new.kvs", 3600, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(File(c.file), c.name));
        if (c.age) SetAge(File(c.file), c.age);
    }
    // Folders and links are never removed, whatever their names.
    const std::string folder = File("Save.kvs.tmp." + gone);
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string link = File("link.kvs.tmp." + gone);
    ASSERT_EQ(0, symlink(File("game.kvs").c_str(), link.c_str()));

    EXPECT_EQ(0, platform::RemoveStaleScratchFiles(File("missing"), true));
    const int removed = platform::RemoveStaleScratchFiles(dir.path(), true);
    int expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(!c.removed, Exists(File(c.file))) << c.name;
        expected += c.removed;
    }
    EXPECT_EQ(expected, removed);
    EXPECT_TRUE(Exists(folder));
    EXPECT_TRUE(Exists(link));
}

TEST_F(AtomicFileTest, CleanKeepsToItsFolderOrToOneFilesScratch) {
    const std::string gone = std::to_string(GonePid());
    ASSERT_EQ(0, mkdir(File("Sub").c_str(), 0755));
    for (const char* name : {"Sub/a.plr.tmp.", "user.txt.tmp.", "user.txt.bak.tmp.", "other.txt.tmp."})
        ASSERT_TRUE(WriteFile(File(name + gone), "x"));

    EXPECT_EQ(2, platform::RemoveStaleScratchFiles(dir.path(), false, "user.txt"));
    EXPECT_FALSE(Exists(File("user.txt.tmp." + gone)));
    EXPECT_FALSE(Exists(File("user.txt.bak.tmp." + gone)));
    EXPECT_TRUE(Exists(File("other.txt.tmp." + gone)));
    EXPECT_TRUE(Exists(File("Sub/a.plr.tmp." + gone)));

    EXPECT_EQ(1, platform::RemoveStaleScratchFiles(dir.path(), false));
    EXPECT_TRUE(Exists(File("Sub/a.plr.tmp." + gone))) << "not below the folder";
}

// ---- several files as one save ----

class FileGroupTest : public AtomicFileTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.sta", "b.plr", "c.plr"}) ASSERT_TRUE(WriteFile(File(name), "old"));
    }
    bool SaveAll() {
        platform::FileGroup group(File("round.jnl"));
        bool ok = true;
        for (const char* name : {"a.sta", "b.plr", "c.plr"}) ok = platform::ReplaceFile(File(name), "new") && ok;
        return ok && group.Commit();
    }
    std::vector<std::string> Contents() {
        return {ReadFile(File("a.sta")), ReadFile(File("b.plr")), ReadFile(File("c.plr"))};
    }
    const std::vector<std::string> kOld{"old", "old", "old"};
    const std::vector<std::string> kNew{"new", "new", "new"};
};

TEST_F(FileGroupTest, EveryFileIsReplacedOrNone) {
    ASSERT_TRUE(SaveAll());
    EXPECT_EQ(kNew, Contents());
    EXPECT_FALSE(Exists(File("round.jnl")));
    EXPECT_EQ(3u, Names(dir.path()).size()) << "no scratch file or journal left";

    // The second save fails: none of the three is replaced, no scratch stays.
    for (const char* name : {"a.sta", "b.plr", "c.plr"}) ASSERT_TRUE(WriteFile(File(name), "old"));
    {
        testing_support::FailingSaves failing(File("b.plr"));
        platform::FileGroup group(File("round.jnl"));
        EXPECT_TRUE(platform::ReplaceFile(File("a.sta"), "new")) << "held back";
        EXPECT_EQ("old", ReadFile(File("a.sta"))) << "not replaced before the commit";
        EXPECT_FALSE(platform::ReplaceFile(File("b.plr"), "new"));
        EXPECT_TRUE(platform::ReplaceFile(File("c.plr"), "new"));
        EXPECT_FALSE(group.Commit());
        EXPECT_EQ(File("b.plr"), group.FailedTarget());
    }
    EXPECT_EQ(kOld, Contents());
    EXPECT_EQ(3u, Names(dir.path()).size());

    // A group left without a commit replaces nothing; saves after it are whole saves again.
    {
        platform::FileGroup group(File("round.jnl"));
        ASSERT_TRUE(platform::ReplaceFile(File("a.sta"), "new"));
    }
    EXPECT_EQ(kOld, Contents());
    ASSERT_TRUE(platform::ReplaceFile(File("a.sta"), "alone"));
    EXPECT_EQ("alone", ReadFile(File("a.sta")));

    // A file saved twice in one group is held once, with its newer bytes.
    {
        platform::FileGroup group(File("round.jnl"));
        ASSERT_TRUE(platform::ReplaceFile(File("a.sta"), "first"));
        ASSERT_TRUE(platform::ReplaceFile(File("b.plr"), "new"));
        ASSERT_TRUE(platform::ReplaceFile(File("a.sta"), "second"));
        EXPECT_TRUE(group.Commit()) << group.FailedTarget();
    }
    EXPECT_EQ((std::vector<std::string>{"second", "new", "old"}), Contents());
    EXPECT_EQ(3u, Names(dir.path()).size()) << "no scratch file or journal left";
}

TEST_F(FileGroupTest, AKillBeforeTheJournalLeavesAllOldAndAfterItTheNextStartMakesAllNew) {
    // Killed right before the second file would be held: nothing is replaced
    // and the next start removes the scratch files.
    const pid_t before = testing_support::KilledDuringSave(File("b.plr"), [&] { return SaveAll(); });
    EXPECT_EQ(0, platform::CompleteFileGroup(File("round.jnl"), dir.path()));
    platform::RemoveStaleScratchFiles(dir.path(), false);
    EXPECT_EQ(kOld, Contents());
    EXPECT_FALSE(Exists(testing_support::ScratchOf(File("a.sta"), before)));

    // Killed between the renames, after one and after all but the journal's removal.
    for (size_t renames : {size_t{0}, size_t{1}, size_t{2}}) {
        SCOPED_TRACE(renames);
        for (const char* name : {"a.sta", "b.plr", "c.plr"}) ASSERT_TRUE(WriteFile(File(name), "old"));
        testing_support::KilledDuringGroupCommit(renames, [&] { return SaveAll(); });
        EXPECT_TRUE(Exists(File("round.jnl")));
        EXPECT_EQ(static_cast<int>(3 - renames), platform::CompleteFileGroup(File("round.jnl"), dir.path()));
        platform::RemoveStaleScratchFiles(dir.path(), false);
        EXPECT_EQ(kNew, Contents());
        EXPECT_EQ(3u, Names(dir.path()).size()) << "journal and scratch files gone";
    }
}

TEST_F(FileGroupTest, AJournalThatIsNotOneRenamesNothing) {
    const std::string gone = std::to_string(GonePid());
    testing_support::TempDir outside;
    ASSERT_TRUE(WriteFile(outside.File("x.plr"), "old"));
    ASSERT_TRUE(WriteFile(outside.File("x.plr.tmp." + gone), "planted"));
    ASSERT_TRUE(WriteFile(File("a.sta.tmp." + gone), "new"));
    struct Case {
        const char* what;
        std::string journal;
    } cases[] = {
        {"a target outside the folder", "file group 1\n" + gone + "\n" + outside.File("x.plr") + "\nend\n"},
        {"a target through ..", "file group 1\n" + gone + "\n" + dir.path() + "/../x.plr\nend\n"},
        {"no end line", "file group 1\n" + gone + "\n" + File("a.sta") + "\n"},
        {"a line cut short", "file group 1\n" + gone + "\n" + File("a.sta") + "\nend"},
        {"no process id", "file group 1\nx\n" + File("a.sta") + "\nend\n"},
        {"another head", "file group 2\n" + gone + "\n" + File("a.sta") + "\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(File("round.jnl"), c.journal));
        EXPECT_EQ(-1, platform::CompleteFileGroup(File("round.jnl"), dir.path()));
        EXPECT_FALSE(Exists(File("round.jnl"))) << "removed";
        EXPECT_EQ("old", ReadFile(outside.File("x.plr")));
        EXPECT_EQ("old", ReadFile(File("a.sta")));
    }
    EXPECT_EQ(0, platform::CompleteFileGroup(File("round.jnl"), dir.path())) << "no journal";
}

}  // namespace
