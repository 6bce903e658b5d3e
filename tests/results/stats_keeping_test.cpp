// Lifetime statistics kept across program starts: the statistics block of a
// golfer's file, the round's end writing every local golfer, and course
// statistics files kept in the install folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "results/StatsPages.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/BoxLog.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Two putts go with anything longer than a hole in one, which has none, and a drive counts from
// par 4 up. The drive is given twice and must agree: 9000 inches are 250 yards of 36 inches.
HoleResult Hole(int par, int strokes) {
    HoleResult h;
    h.par = par;
    h.strokes = strokes;
    h.putts = strokes > 1 ? 2 : 0;
    h.drive = par > 3;
    h.fairwayHit = true;
    h.driveDistance = 9000;
    h.driveYards = 250;
    return h;
}

// A round of three holes: a hole in one, a birdie and a bogey.
void PlayThreeHoles(PlayerStats& s) {
    s.AddHole(Hole(3, 1));
    s.AddHole(Hole(5, 4));
    s.AddHole(Hole(4, 5));
    // The total is handed over separately from the holes, so it has to be kept at their sum: 1 + 4
    // + 5 = 10.
    s.AddRound(10);
}

// Compares raw memory, so a field added to either struct is covered without a change here. It also
// means that padding bytes would count, and that neither struct may hold a pointer that differs
// between two golfers.
bool SameRecord(const PlayerStats& a, const PlayerStats& b) {
    return std::memcmp(&a.Counts(), &b.Counts(), sizeof(StatsCounts)) == 0 &&
           std::memcmp(&a.GameRecord(), &b.GameRecord(), sizeof(PlayerGameRecord)) == 0;
}

// The install folder is forgotten afterwards: the other tests of this
// program run without one.
class StatsFile : public InstallFolder {
protected:
    void TearDown() override {
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", "");
        SetInstallDir();
    }
};

TEST_F(StatsFile, EachKindOfGolferKeepsItsStatisticsInItsFile) {
    // The three kinds are written to the same path one after another, so each pass also replaces
    // the file of the kind before it.
    for (unsigned char kind : {PLAYERTYPE_HUMAN, PLAYERTYPE_CAREER, PLAYERTYPE_COMPUTER}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::unique_ptr<CPlayer> p = golfsim::NewPlayer(kind);
        ASSERT_TRUE(p);
        p->SetName("Robin");
        PlayThreeHoles(*p->GetStats());
        // The winnings and the level are set to values other than zero, so that a block which
        // dropped them could not pass for a good one.
        p->GetStats()->SaveSkillsWinnings(2500);
        p->GetStats()->SetCurrentPlayNowLevel(4);
        const std::string path = Path("Players/Robin.plr");
        ASSERT_TRUE(golfsim::WritePlayerFile(path.c_str(), *p));
        std::unique_ptr<CPlayer> back = golfsim::ReadPlayerFile(path.c_str());
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameRecord(*p->GetStats(), *back->GetStats()));
        EXPECT_EQ(back.get(), back->GetStats()->GetPlayer()) << "the statistics belong to the golfer read";
        // What the overall page shows after the next start.
        std::vector<CString> shown = statspages::OverallValues(*back);
        std::vector<CString> before = statspages::OverallValues(*p);
        // The sizes are compared with an ASSERT because the loop and the two fixed rows below
        // index both vectors; a shorter one would be read past its end.
        ASSERT_EQ(before.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(before[i].str(), shown[i].str()) << "row " << i;
        // Equal pages could still be equally wrong, so two rows are held against known figures:
        // three holes played, one of them in a single stroke.
        EXPECT_EQ("3", shown[11].str());
        EXPECT_EQ("1", shown[13].str()) << "hole in one";
    }
}

// The statistics block is the file's tail; offsets of its parts.
constexpr long kBlockFields = 8;
// The block opens with 8 bytes: four that mark it as a statistics block, then the version in bytes
// 4 and 5 and the field count from byte 6. The counts follow directly.
constexpr long kFirstCount = kBlockFields;  // StatsCounts::holes
// The level is the first value after the counts. The offset uses the struct's size in memory, so
// it holds as long as the file stores the counts in that same size.
constexpr long kPlayNowLevel = kBlockFields + sizeof(StatsCounts);

TEST_F(StatsFile, DamagedStatisticsStartAgainAndKeepTheGolfer) {
    HumanPlayer robin;
    robin.SetName("Robin");
    PlayThreeHoles(*robin.GetStats());
    const std::string path = Path("Players/Robin.plr");
    ASSERT_TRUE(golfsim::WritePlayerFile(path.c_str(), robin));
    const std::string good = ReadFile(path);
    // Guards the subtraction below: the sizes are unsigned, and a file shorter than the block
    // would wrap round to a huge offset.
    ASSERT_GT(good.size(), static_cast<size_t>(golfsim::kStatsBlockSize));
    const size_t block = good.size() - golfsim::kStatsBlockSize;
    // Works on a fresh copy of the good file each time, so that a case damages one place only. The
    // value goes in by memcpy in the machine's own byte order, since the offset need not be
    // aligned.
    auto patched = [&](long offset, int32_t value) {
        std::string s = good;
        std::memcpy(&s[block + offset], &value, 4);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no block (an older file)", good.substr(0, block)},
        {"block cut short", good.substr(0, good.size() - 1)},
        {"bytes after the block", good + "x"},
        {"header only", good.substr(0, block + 8)},
        {"wrong version", patched(4, 0x00230009)},
        {"wrong field count", [&] {
             // Raises just the low byte of the field count and leaves the version beside it alone,
             // so the count is the sole reason for turning the block down.
             std::string s = good;
             s[block + 6] = static_cast<char>(s[block + 6] + 1);
             return s;
         }()},
        {"negative count", patched(kFirstCount, -3)},
        {"Play Now level out of range", patched(kPlayNowLevel, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.bytes);
        std::unique_ptr<CPlayer> back = golfsim::ReadPlayerFile(path.c_str());
        ASSERT_TRUE(back) << "the golfer still loads";
        EXPECT_STREQ("Robin", back->GetName());
        // One bad value discards the whole block: with the level out of range the counts are still
        // good, yet the three holes are gone too. Nothing is repaired field by field.
        EXPECT_EQ(0, back->GetStats()->NumHoles());
        EXPECT_EQ(0, back->GetStats()->CurrentPlayNowLevel());
    }
    // A damaged record, or bytes after it that are no statistics block, are
    // still refused.
    std::string broken = good;
    // Byte 0 belongs to the golfer's record in front of the block, and damage there costs the
    // whole file.
    broken[0] = 'X';
    // The block's first four bytes decide between the two outcomes. If they are right, as in the
    // cut to 8 bytes above, the golfer loads with empty statistics; with only 3 bytes there, or
    // another mark, the tail is not taken for a block and the read returns null.
    for (const std::string& bytes : {broken, good.substr(0, block + 3), patched(0, 0x12345678)}) {
        WriteFile(path, bytes);
        EXPECT_FALSE(golfsim::ReadPlayerFile(path.c_str()));
    }
}

TEST_F(StatsFile, CourseStatisticsLiveInTheInstallFolder) {
    CourseStatsData data{};
    // The object works on the caller's data through the pointer, so the data must outlive it.
    CourseStats stats(&data);
    stats.RecordHole(Hole(4, 3));
    stats.RecordRound(3);
    ASSERT_TRUE(stats.Save("{AB}.sta"));
    // Save was given a bare file name; the file is looked for by its full path to show which
    // folder that name was resolved against.
    EXPECT_TRUE(TBFile::Exist(Path("{AB}.sta").c_str())) << "beside the install's folders";
    CourseStatsData back{};
    CourseStats loaded(&back);
    ASSERT_TRUE(loaded.Load("{AB}.sta"));
    EXPECT_EQ(1, loaded.NumHoles());
    // Names that would reach another folder are refused both ways.
    for (const char* name : {"../x.sta", "..\\x.sta", "Data\\x.sta", "Data/x.sta", "C:x.sta", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(stats.Save(name));
        EXPECT_FALSE(loaded.Load(name));
    }
    // A false return alone would not prove that nothing was written, so the folders that such
    // names point to are looked at as well.
    EXPECT_FALSE(TBFile::Exist(Path("Data/x.sta").c_str()));
    EXPECT_FALSE(TBFile::Exist((dir.path() + "/x.sta").c_str()));
}

// ---- the round's end ------------------------------------------------------------------

using testing_support::QuietBoxes;

class RoundEnd : public StatsFile {
protected:
    void SetUp() override {
        StatsFile::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        // The settings are reached through the kernel, so BootStrap comes first. The selected list
        // is then emptied, because the round's end goes through it and should meet only the
        // golfers a test adds.
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        StatsFile::TearDown();
    }
    // The reference goes into the selected list and is not deleted by the test. The golfer
    // returned lives inside it, so the pointer is good until FlushSelectedPlayers empties the
    // list.
    CPlayer* Add(unsigned char kind, const char* name) {
        auto* ref = new PlayerReference(kind);
        ref->GetPlayer()->SetName(name);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }

    // Declared before the kernel, which is given its address: members are destroyed in reverse
    // order, so the boxes outlast the kernel.
    QuietBoxes boxes;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

TEST_F(RoundEnd, LocalGolfersAreWrittenWithTheirStatistics) {
    CPlayer* human = Add(PLAYERTYPE_HUMAN, "Robin");
    CPlayer* computer = Add(PLAYERTYPE_COMPUTER, "Drew");
    CPlayer* remote = Add(PLAYERTYPE_HUMAN, "Faraway");
    // Faraway is of the same kind as Robin, so this flag alone accounts for his file not being
    // written.
    remote->SetRemote(true);
    PlayThreeHoles(*human->GetStats());
    computer->GetStats()->AddHole(Hole(4, 4));
    statspages::KeepRoundStats();

    PlayerReference robin, drew;
    ASSERT_TRUE(robin.LoadFile(Path("Players/Robin.plr").c_str()));
    ASSERT_TRUE(drew.LoadFile(Path("Players/Drew.plr").c_str()));
    EXPECT_TRUE(SameRecord(*human->GetStats(), *robin->GetStats()));
    // The computer golfer's single hole, a par 4 in 4, tells his file from Robin's, which holds
    // three holes and no par.
    EXPECT_EQ(1, drew->GetStats()->NumPars());
    EXPECT_FALSE(TBFile::Exist(Path("Players/Faraway.plr").c_str())) << "a remote golfer is another machine's";
}

TEST_F(RoundEnd, AReplayWritesNothing) {
    PlayThreeHoles(*Add(PLAYERTYPE_HUMAN, "Robin")->GetStats());
    // Robin is local and has a round to keep, exactly the golfer who is written in the test above;
    // the replay flag is the one thing that stops it.
    settings->SetIsLoadedReplay(true);
    statspages::KeepRoundStats();
    settings->SetIsLoadedReplay(false);
    EXPECT_FALSE(TBFile::Exist(Path("Players/Robin.plr").c_str()));
}

// ---- the round's statistics as one save ---------------------------------------------

// A round waiting to be kept on course {AB} (which has one round already),
// by a golfer and a computer golfer whose files hold no round yet.
class RoundUnit : public StatsFile {
protected:
    void SetUp() override {
        StatsFile::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        Prepare();
    }
    // The files and golfers before the round's end.
    void Prepare() {
        // Waiting rounds belong to the class, not to an object, so one left by an earlier case
        // would be counted here too. For the same reason TearDown drops them again.
        CourseStats::DropPendingRounds();
        settings->FlushSelectedPlayers();
        CErrorCommand::ResetDamagedFiles();
        // Prepare also runs between the cases of one test, and each case counts its own boxes.
        boxes.texts.clear();
        for (const std::string& folder : {Path("Players"), Path("Data/Ability")})
            for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
        CourseStatsData data{};
        CourseStats course(&data);
        // One hole and one round go into the course's file, which gives the 1 that kNotCounted
        // starts with.
        course.RecordHole(Hole(4, 4));
        course.RecordRound(4);
        ASSERT_TRUE(course.Save("{AB}.sta"));
        for (const char* name : {"Robin", "Drew"}) {
            auto* ref = new PlayerReference(name[0] == 'R' ? PLAYERTYPE_HUMAN : PLAYERTYPE_COMPUTER);
            ref->GetPlayer()->SetName(name);
            settings->GetSelectedPlayers()->Add(ref);
            // The golfer is saved before he plays. His file therefore says 0 rounds while the
            // golfer in memory already has one, and only the round's end can bring the file up to
            // date.
            ASSERT_TRUE(PlayerReference::SavePlayer(ref));
            PlayThreeHoles(*ref->GetPlayer()->GetStats());
        }
        // The course gets the same three holes as the golfers: 10 strokes again, on pars that add
        // up to 12.
        CourseStats::AddPendingRound("{AB}.sta", {Hole(3, 1), Hole(5, 4), Hole(4, 5)}, {10}, 12, 1200);
    }
    void TearDown() override {
        CourseStats::DropPendingRounds();
        settings->FlushSelectedPlayers();
        StatsFile::TearDown();
    }
    // How many rounds each file counts: the course, Robin, Drew.
    std::vector<int> Rounds() {
        // Reads everything back from disk, never from the golfers in memory. A file that cannot be
        // loaded gives -1, so that it is not mistaken for one with no rounds.
        CourseStatsData data{};
        CourseStats course(&data);
        std::vector<int> rounds{course.Load("{AB}.sta") ? course.TotalNumRounds() : -1};
        for (const char* name : {"Robin", "Drew"}) {
            std::unique_ptr<CPlayer> p = golfsim::ReadPlayerFile(Path(std::string("Players/") + name + ".plr").c_str());
            rounds.push_back(p ? p->GetStats()->NumRounds() : -1);
        }
        return rounds;
    }
    // What the next start does first.
    void NextStart() {
        // An interrupted group is completed before the sweep, so that the sweep finds only scratch
        // files that no unfinished group is waiting for.
        platform::CompleteFileGroup(CourseStats::RoundJournal(), root);
        platform::RemoveStaleSaveScratchFiles(GetInstallDir());
    }
    std::vector<std::string> Leftovers() {
        std::vector<std::string> left;
        // These are the three folders the round's end saves into: course files in the root,
        // golfers, and the computer golfers' ability files.
        for (const std::string& folder : {root, Path("Players"), Path("Data/Ability")})
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                if (name.find(".tmp.") != std::string::npos || name.find(".jnl") != std::string::npos) left.push_back(name);
            }
        return left;
    }

    const std::vector<int> kNotCounted{1, 0, 0};
    const std::vector<int> kCounted{2, 1, 1};
    testing_support::BoxLog boxes;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

TEST_F(RoundUnit, TheRoundIsCountedInEveryFileOrInNoneAndAFailureIsTold) {
    struct Case {
        const char* what;
        // The ability file does not appear in Rounds, yet its failure must also hold back the
        // course and both golfers, because it is part of the same group.
        std::string failing;  // the save that fails ("" none)
        const char* named;    // in the box
    } cases[] = {
        {"every file written", "", nullptr},
        {"the course's file cannot be written", "{AB}.sta", "\"{AB}.sta\""},
        {"the second golfer's file cannot be written (a full disk)", "Players/Drew.plr", "\"Players/Drew.plr\""},
        {"the computer golfer's ability file cannot be written", "Data/Ability/Drew.aia", "\"Data/Ability/Drew.aia\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        {
            std::unique_ptr<testing_support::FailingSaves> failing;
            // Set up after Prepare, which saves some of the same files and would fail itself, and
            // released at the end of the block before the results are read.
            if (!c.failing.empty()) failing = std::make_unique<testing_support::FailingSaves>(Path(c.failing));
            statspages::KeepRoundStats();
        }
        EXPECT_EQ(c.named ? kNotCounted : kCounted, Rounds());
        EXPECT_EQ(std::vector<std::string>{}, Leftovers());
        if (!c.named) {
            EXPECT_TRUE(boxes.texts.empty());
            continue;
        }
        // One failure gives one box for the whole round, not one for each file that was held back.
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_NE(boxes.texts[0].find(c.named), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("not counted"), std::string::npos) << boxes.texts[0];
    }
}

TEST_F(RoundUnit, AReadOnlyPlayersFolderKeepsTheRoundOutOfTheCourseToo) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes in a read-only folder";
    // Mode 0555 still lets files be read and listed but none be created or renamed there. The
    // golfers' existing files stay writable themselves, so this relies on a save putting a new
    // file into the folder.
    ASSERT_EQ(0, chmod(Path("Players").c_str(), 0555));
    statspages::KeepRoundStats();
    // Restored before the checks, since the ASSERT below can leave the test and the folder must be
    // writable again to be cleared.
    chmod(Path("Players").c_str(), 0755);
    EXPECT_EQ(kNotCounted, Rounds());
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(boxes.texts[0].find("Players/Robin.plr"), std::string::npos) << boxes.texts[0];
}

TEST_F(RoundUnit, AKillLeavesTheRoundInEveryFileOrInNone) {
    // Killed before the last golfer's file is complete: no file counts it.
    testing_support::KilledDuringSave(Path("Players/Drew.plr"), [] {
        statspages::KeepRoundStats();
        return true;
    });
    // What the killed save left behind is normal until now; the next start has to remove it
    // without finishing the round.
    NextStart();
    EXPECT_EQ(kNotCounted, Rounds());
    EXPECT_EQ(std::vector<std::string>{}, Leftovers());
    // Killed after the first file took its new bytes: the next start gives
    // every file its new bytes.
    testing_support::KilledDuringGroupCommit(1, [] {
        // The same round is kept a second time, so it must still be waiting: what the killed run
        // above changed in its memory may not reach this process.
        statspages::KeepRoundStats();
        return true;
    });
    EXPECT_EQ((std::vector<int>{2, 0, 0}), Rounds()) << "the course alone, until the next start";
    NextStart();
    EXPECT_EQ(kCounted, Rounds());
    EXPECT_EQ(std::vector<std::string>{}, Leftovers());
}

TEST_F(RoundUnit, AReplayOrARoundLeftKeepsNoCourseFigures) {
    settings->SetIsLoadedReplay(true);
    statspages::KeepRoundStats();
    settings->SetIsLoadedReplay(false);
    EXPECT_EQ(kNotCounted, Rounds());
    statspages::KeepRoundStats();  // the waiting round went with the replay
    // The course stays at 1 because its waiting round was dropped, while the golfers go from 0 to
    // 1: their round sits in their own statistics, which the replay did not touch.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Rounds());
}

TEST_F(RoundUnit, TheCoursePageNamesADamagedFileAndSetsItAside) {
    const std::string good = ReadFile(Path("{AB}.sta"));
    CourseStatsData data{};
    CourseStats stats(&data);
    ASSERT_TRUE(statspages::LoadCourseStats(stats, "{AB}.sta"));
    EXPECT_EQ(1, stats.TotalNumRounds());
    ASSERT_TRUE(WriteFile(Path("{AB}.sta"), good.substr(0, good.size() - 2)));
    EXPECT_FALSE(statspages::LoadCourseStats(stats, "{AB}.sta"));
    // The object held one round from the successful load above, so a failed load has to clear it
    // rather than leave the old figures.
    EXPECT_EQ(0, stats.TotalNumRounds()) << "the page shows the cleared figures";
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(boxes.texts[0].find("{AB}.sta\" is damaged (it ends early)"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find(GetString(32193).str()), std::string::npos) << boxes.texts[0];
    // The damaged bytes are kept unchanged under the new name.
    EXPECT_EQ(good.substr(0, good.size() - 2), ReadFile(Path("{AB}.sta.bad")));
    // Set aside: the page shows nothing again without a word, and the round's
    // end starts a new file.
    EXPECT_FALSE(statspages::LoadCourseStats(stats, "{AB}.sta"));
    EXPECT_EQ(1u, boxes.texts.size());
    statspages::KeepRoundStats();
    ASSERT_TRUE(statspages::LoadCourseStats(stats, "{AB}.sta"));
    // It is 1 and not 2: the round counted before the damage went with the old file, and the new
    // file holds just the round that Prepare left waiting.
    EXPECT_EQ(1, stats.TotalNumRounds());
}

}  // namespace
