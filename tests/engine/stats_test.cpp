// Statistics: hole results into counts and rates, hole strokes and
// mulligans, and the course statistics file.
#include "engine/Stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/TBFile.h"
#include "tests/support/TestSupport.h"

namespace {

HoleResult Hole(int par, int strokes, int putts = 2) {
    HoleResult h;
    h.par = par;
    h.strokes = strokes;
    h.putts = putts;
    return h;
}

TEST(CommonStats, ScoresAreClassifiedAgainstPar) {
    struct Case {
        int par, strokes;
        int (CommonStats::*count)() const;
    };
    const Case cases[] = {
        {5, 2, &CommonStats::NumDoubleEagles}, {4, 1, &CommonStats::NumDoubleEagles},
        {5, 1, &CommonStats::NumDoubleEagles},  // a hole in one on a par 5: four under
        {4, 2, &CommonStats::NumEagles},       {4, 3, &CommonStats::NumBirdies},
        {4, 4, &CommonStats::NumPars},         {4, 5, &CommonStats::NumberBogeys},
        {3, 5, &CommonStats::NumberDoubleBogeys}, {3, 6, &CommonStats::NumberOther},
        {3, 9, &CommonStats::NumberOther},
    };
    int (CommonStats::*all[])() const = {&CommonStats::NumDoubleEagles, &CommonStats::NumEagles,
                                         &CommonStats::NumBirdies,      &CommonStats::NumPars,
                                         &CommonStats::NumberBogeys,    &CommonStats::NumberDoubleBogeys,
                                         &CommonStats::NumberOther};
    for (const Case& c : cases) {
        CommonStats s;
        s.AddHole(Hole(c.par, c.strokes));
        for (auto q : all) EXPECT_EQ((s.*q)(), q == c.count ? 1 : 0) << "par " << c.par << " in " << c.strokes;
    }
}

TEST(CommonStats, RatesOverTheHolesPlayed) {
    PlayerStats s;
    EXPECT_EQ(s.ParBreakers(), 0.0f);  // nothing played: no division by zero
    EXPECT_EQ(s.AverageScore(), 0.0f);
    EXPECT_EQ(s.GetHandicap(), -1);

    HoleResult a = Hole(4, 3, 1);
    a.drive = true;
    a.fairwayHit = true;
    a.greenInRegulation = true;
    a.driveDistance = 9000;
    a.driveYards = 250;
    HoleResult b = Hole(3, 1, 0);  // hole in one
    b.greenInRegulation = true;
    HoleResult c = Hole(5, 6, 2);
    c.drive = true;
    c.driveDistance = 10800;
    c.driveYards = 300;
    HoleResult d = Hole(4, 4, 1);  // missed the green, saved par from the sand
    d.fromSand = true;
    d.chipIn = false;
    for (const HoleResult& h : {a, b, c, d}) s.AddHole(h);

    EXPECT_EQ(s.NumHoles(), 4);
    EXPECT_EQ(s.NumStrokes(), 14);
    EXPECT_EQ(s.NumHolesInOne(), 1);
    EXPECT_FLOAT_EQ(s.ParBreakers(), 0.5f);
    EXPECT_FLOAT_EQ(s.DriveAccuracy(), 0.5f);
    EXPECT_FLOAT_EQ(s.GreensInReg(), 0.5f);
    EXPECT_FLOAT_EQ(s.PuttsPerHole(), 1.0f);
    EXPECT_FLOAT_EQ(s.AverageScore(), 14.0f / 4 * 18);  // four holes count, per 18 holes
    EXPECT_FLOAT_EQ(s.AverageDistance(), 9900.0f);
    EXPECT_EQ(s.NumYards(), 300);
    EXPECT_FLOAT_EQ(s.Par3(), 1.0f);
    EXPECT_FLOAT_EQ(s.Par5(), 6.0f);
    EXPECT_FLOAT_EQ(s.SandSaves(), 1.0f);
    EXPECT_FLOAT_EQ(s.Scramble(), 0.5f);  // c missed and made bogey, d missed and saved par
    EXPECT_EQ(s.GetHandicap(), -1);       // fewer than 18 holes
}

TEST(PlayerStats, HandicapAfterEighteenHoles) {
    PlayerStats s;
    for (int i = 0; i < 18; ++i) s.AddHole(Hole(4, 5));
    EXPECT_EQ(s.CalHandicap(), 17);  // 18 over x 0.96 = 17.28
    EXPECT_EQ(s.GetHandicap(), 17);
    EXPECT_FLOAT_EQ(s.AverageScore(), 90.0f);
    s.AddHole(Hole(4, 4));  // a hole of the next round counts per hole
    EXPECT_FLOAT_EQ(s.AverageScore(), 94.0f / 19 * 18);
    PlayerStats good;
    for (int i = 0; i < 18; ++i) good.AddHole(Hole(4, 3));
    EXPECT_EQ(good.GetHandicap(), 0);
}

TEST(PlayerStats, PlayNowLevelAndMasterAfterTheLastScenario) {
    PlayerStats s;
    EXPECT_EQ(s.CurrentPlayNowLevel(), 0);
    s.SetCurrentPlayNowLevel(kPlayNowScenarios);
    EXPECT_FALSE(s.IsMasterPlayer());
    s.SetCurrentPlayNowLevel(kPlayNowScenarios + 1);
    EXPECT_TRUE(s.IsMasterPlayer());
    s.SaveWinnings(100);
    s.SaveWinnings(50);
    s.SaveSkinsWinnings(7);
    EXPECT_EQ(s.Winnings(), 150);
    EXPECT_EQ(s.SkinsWinnings(), 7);
}

TEST(HoleStats, StrokesAndMulliganWithoutLowerBound) {
    HoleStats h;
    EXPECT_TRUE(h.AfterStrokeStats(false));
    EXPECT_TRUE(h.AfterStrokeStats(true));
    EXPECT_EQ(h.NumStrokes(), 2);
    EXPECT_EQ(h.NumPutts(), 1);
    ASSERT_EQ(h.Strokes().size(), 2u);
    EXPECT_EQ(h.Strokes()[1].number, 2);
    EXPECT_EQ(h.Strokes()[1].putt, 1);
    h.Mulligan();
    h.Mulligan();
    h.Mulligan();
    EXPECT_EQ(h.NumStrokes(), -1);
}

TEST(HoleStats, CopyOwnsItsStrokeRecords) {
    HoleStats a;
    a.AfterStrokeStats(false);
    HoleStats b(a);
    HoleStats c;
    c = a;
    a.AfterStrokeStats(true);
    EXPECT_EQ(b.Strokes().size(), 1u);
    EXPECT_EQ(c.Strokes().size(), 1u);
    EXPECT_NE(b.Strokes().data(), a.Strokes().data());
}

class CourseStatsFile : public ::testing::Test {
protected:
    // Writes magic, version, field count and the fields; extra/truncate bend the file.
    std::string Write(const CourseStatsData& d, uint32_t magic = CourseStats::kFileMagic,
                      uint32_t version = CourseStats::kFileVersion, int fieldDelta = 0, int truncate = 0,
                      bool trailing = false) {
        std::string path = dir.File("course.sta");
        constexpr int kFields = sizeof(CourseStatsData) / 4;
        int32_t values[kFields];
        std::memcpy(values, &d, sizeof d);
        TBFile f(path.c_str(), "wb");
        f.WriteUint32(magic);
        f.WriteUint32(version);
        f.WriteUint32(static_cast<uint32_t>(kFields + fieldDelta));
        for (int i = 0; i < kFields - truncate; ++i) f.WriteInt32(values[i]);
        if (trailing) f.WriteUint8(0);
        return path;
    }
    CourseStatsData Sample() {
        CourseStatsData d{};
        d.counts.rounds = 2;
        d.counts.holes = 36;
        d.counts.strokes = 150;
        d.counts.birdies = 4;
        d.counts.eagles = 1;
        d.counts.bestRound = 72;
        d.par = 72;
        d.yards = 6800;
        return d;
    }
    testing_support::TempDir dir;
};

TEST_F(CourseStatsFile, LoadFillsTheRecord) {
    CourseStatsData record{};
    CourseStats stats(&record);
    ASSERT_TRUE(stats.Load(Write(Sample()).c_str()));
    EXPECT_EQ(record.yards, 6800);
    EXPECT_EQ(stats.TotalNumRounds(), 2);
    EXPECT_EQ(stats.BestRound(), 72);
    EXPECT_EQ(stats.TotalPar(), 72);
    EXPECT_EQ(stats.TotalYards(), 6800);
    EXPECT_FLOAT_EQ(stats.TotalAverageScore(), 75.0f);
    EXPECT_FLOAT_EQ(stats.TotalBirdies() * 18, 2.5f);

    stats.Clear();
    EXPECT_EQ(stats.TotalNumRounds(), 0);
    EXPECT_EQ(record.yards, 0);
    EXPECT_EQ(stats.TotalAverageScore(), 0.0f);
}

// A file's counts may be anything: rates that add counts must not wrap.
TEST_F(CourseStatsFile, RatesOfHugeCountsDoNotWrap) {
    CourseStatsData d{};
    d.counts.holes = 1;
    d.counts.rounds = 0x7FFFFFFF;
    d.counts.doubleEagles = d.counts.eagles = d.counts.birdies = 0x7FFFFFFF;
    d.counts.doubleBogeys = d.counts.other = 0x7FFFFFFF;
    CourseStatsData record{};
    CourseStats stats(&record);
    ASSERT_TRUE(stats.Load(Write(d).c_str()));
    EXPECT_FLOAT_EQ(stats.TotalBirdies(), 3.0f / 18);  // per round, in eighteenths
    EXPECT_FLOAT_EQ(stats.Eagles(), 2.0f * 0x7FFFFFFF);
    EXPECT_FLOAT_EQ(stats.TotalOther(), 2.0f / 18);
}

TEST_F(CourseStatsFile, MalformedFilesAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        uint32_t magic, version;
        int fieldDelta, truncate;
        bool trailing;
    } cases[] = {
        {"wrong magic", 0x12345678, CourseStats::kFileVersion, 0, 0, false},
        {"wrong version", CourseStats::kFileMagic, 99, 0, 0, false},
        {"field count too large", CourseStats::kFileMagic, CourseStats::kFileVersion, 1000000, 0, false},
        {"field count too small", CourseStats::kFileMagic, CourseStats::kFileVersion, -1, 1, false},
        {"truncated", CourseStats::kFileMagic, CourseStats::kFileVersion, 0, 3, false},
        {"trailing bytes", CourseStats::kFileMagic, CourseStats::kFileVersion, 0, 0, true},
    };
    for (const Case& c : cases) {
        CourseStatsData record{};
        record.yards = 1234;
        CourseStats stats(&record);
        std::string path = Write(Sample(), c.magic, c.version, c.fieldDelta, c.truncate, c.trailing);
        std::string damage;
        EXPECT_FALSE(stats.Load(path.c_str(), &damage)) << c.what;
        EXPECT_FALSE(damage.empty()) << c.what << ": the damage is said";
        EXPECT_EQ(record.yards, 1234) << c.what;
    }
    CourseStatsData record{};
    CourseStats stats(&record);
    std::string damage = "x";
    EXPECT_FALSE(stats.Load(dir.File("none.sta").c_str(), &damage));
    EXPECT_EQ(damage, "") << "a missing file is not damaged";
    ASSERT_TRUE(testing_support::WriteFile(dir.File("empty.sta"), ""));
    EXPECT_FALSE(stats.Load(dir.File("empty.sta").c_str(), &damage));
    EXPECT_EQ(damage, "it is empty") << "what a kill during a save left";
    CourseStats noRecord(nullptr);
    EXPECT_FALSE(noRecord.Load(Write(Sample()).c_str()));
}

}  // namespace
