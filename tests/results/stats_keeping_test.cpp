// Lifetime statistics kept across program starts: the statistics block of a
// golfer's file, the round's end writing every local golfer, and course
// statistics files kept in the install folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/TBFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "results/StatsPages.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/BoxLog.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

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
    s.AddRound(10);
}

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
    for (unsigned char kind : {PLAYERTYPE_HUMAN, PLAYERTYPE_CAREER, PLAYERTYPE_COMPUTER}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::unique_ptr<CPlayer> p = golfsim::NewPlayer(kind);
        ASSERT_TRUE(p);
        p->SetName("Robin");
        PlayThreeHoles(*p->GetStats());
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
        ASSERT_EQ(before.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(before[i].str(), shown[i].str()) << "row " << i;
        EXPECT_EQ("3", shown[11].str());
        EXPECT_EQ("1", shown[13].str()) << "hole in one";
    }
}

// The statistics block is the file's tail; offsets of its parts.
constexpr long kBlockFields = 8;
constexpr long kFirstCount = kBlockFields;  // StatsCounts::holes
constexpr long kPlayNowLevel = kBlockFields + sizeof(StatsCounts);

TEST_F(StatsFile, DamagedStatisticsStartAgainAndKeepTheGolfer) {
    HumanPlayer robin;
    robin.SetName("Robin");
    PlayThreeHoles(*robin.GetStats());
    const std::string path = Path("Players/Robin.plr");
    ASSERT_TRUE(golfsim::WritePlayerFile(path.c_str(), robin));
    const std::string good = ReadFile(path);
    ASSERT_GT(good.size(), static_cast<size_t>(golfsim::kStatsBlockSize));
    const size_t block = good.size() - golfsim::kStatsBlockSize;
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
        EXPECT_EQ(0, back->GetStats()->NumHoles());
        EXPECT_EQ(0, back->GetStats()->CurrentPlayNowLevel());
    }
    // A damaged record, or bytes after it that are no statistics block, are
    // still refused.
    std::string broken = good;
    broken[0] = 'X';
    for (const std::string& bytes : {broken, good.substr(0, block + 3), patched(0, 0x12345678)}) {
        WriteFile(path, bytes);
        EXPECT_FALSE(golfsim::ReadPlayerFile(path.c_str()));
    }
}

TEST_F(StatsFile, CourseStatisticsLiveInTheInstallFolder) {
    CourseStatsData data{};
    CourseStats stats(&data);
    stats.RecordHole(Hole(4, 3));
    stats.RecordRound(3);
    ASSERT_TRUE(stats.Save("{AB}.sta"));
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
    EXPECT_FALSE(TBFile::Exist(Path("Data/x.sta").c_str()));
    EXPECT_FALSE(TBFile::Exist((dir.path() + "/x.sta").c_str()));
}

// ---- the round's end ------------------------------------------------------------------

using Boxes = testing_support::QuietBoxes;

class RoundEnd : public StatsFile {
protected:
    void SetUp() override {
        StatsFile::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        StatsFile::TearDown();
    }
    CPlayer* Add(unsigned char kind, const char* name) {
        auto* ref = new PlayerReference(kind);
        ref->GetPlayer()->SetName(name);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }

    Boxes boxes;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

TEST_F(RoundEnd, LocalGolfersAreWrittenWithTheirStatistics) {
    CPlayer* human = Add(PLAYERTYPE_HUMAN, "Robin");
    CPlayer* computer = Add(PLAYERTYPE_COMPUTER, "Drew");
    CPlayer* remote = Add(PLAYERTYPE_HUMAN, "Faraway");
    remote->SetRemote(true);
    PlayThreeHoles(*human->GetStats());
    computer->GetStats()->AddHole(Hole(4, 4));
    statspages::KeepRoundStats();

    PlayerReference robin, drew;
    ASSERT_TRUE(robin.LoadFile(Path("Players/Robin.plr").c_str()));
    ASSERT_TRUE(drew.LoadFile(Path("Players/Drew.plr").c_str()));
    EXPECT_TRUE(SameRecord(*human->GetStats(), *robin->GetStats()));
    EXPECT_EQ(1, drew->GetStats()->NumPars());
    EXPECT_FALSE(TBFile::Exist(Path("Players/Faraway.plr").c_str())) << "a remote golfer is another machine's";
}

TEST_F(RoundEnd, AReplayWritesNothing) {
    PlayThreeHoles(*Add(PLAYERTYPE_HUMAN, "Robin")->GetStats());
    settings->SetIsLoadedReplay(true);
    statspages::KeepRoundStats();
    settings->SetIsLoadedReplay(false);
    EXPECT_FALSE(TBFile::Exist(Path("Players/Robin.plr").c_str()));
}

}  // namespace
