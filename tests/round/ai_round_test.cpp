// Computer golfers of different ability play whole rounds of the demo
// course: sensible scores, the better golfer lower, a seed replays a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/AIAbility.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Round.h"
#include "tests/round/PlayOut.h"
#include "tests/support/TestSupport.h"

using golfsim::play::AIDecider;
using golfsim::play::Round;
using golfsim::play::RoundSettings;

namespace {

using testing_support::kHeathfield;

// Checks computer golfers by playing 18-hole rounds of the demo course and comparing their stroke
// totals. A table row becomes an ability record, the record drives a decider, and the decider
// plays for one golfer while PlayOut runs the holes. The first test goes through PlayRound, which
// also keeps scores hole by hole so that a repeated seed can be compared. The second builds its
// rounds inline and holds each average against the score in its record. Golfers are added in table
// order, and results are read back by that same index.
struct Ability {
    const char* name;
    float yards, accuracy, putts, score, gir;
};

// From a touring pro down to a club golfer.
const Ability kField[4] = {
    {"Moreau", 300.0f, 0.78f, 1.70f, 69.0f, 0.72f},
    {"Lindqvist", 270.0f, 0.66f, 1.80f, 72.4f, 0.68f},
    {"Member", 240.0f, 0.55f, 1.95f, 80.0f, 0.40f},
    {"Beginner", 200.0f, 0.40f, 2.20f, 92.0f, 0.15f},
};

AIAbilityVal ValuesOf(const Ability& a) {
    AIAbilityVal v;
    // Yards become inches: 300 yards is stored as 10800.
    v.drivingDistance = a.yards * 36.0f;
    v.drivingAccuracy = a.accuracy;
    v.puttsPerHole = a.putts;
    v.birdies = 3.0f;
    v.averageScore = a.score;
    v.greensInReg = a.gir;
    v.sandSaves = 0.45f;
    v.scrambling = 0.5f;
    return v;
}

struct Played {
    std::vector<int> totals;
    std::vector<std::vector<int>> holes;
};

// Plays one round with the whole field. It returns a value, so gtest's ASSERT macros can't be used
// here; if the round can't be created it returns empty totals, and the caller's size check stops
// the test before indexing them.
Played PlayRound(const std::shared_ptr<const coursestore::CourseDef>& course, uint64_t seed) {
    Played out;
    RoundSettings s;
    s.seed = seed;
    s.windMph = {course->windX, 0, course->windZ};
    std::string error;
    auto round = Round::Create(course, s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return out;
    // The vector owns the deciders and the round is handed raw pointers, so it must outlive the
    // play. Separate heap objects keep those addresses valid while the vector grows.
    std::vector<std::unique_ptr<AIDecider>> golfers;
    for (const Ability& a : kField) {
        AIAbilityVal v = ValuesOf(a);
        golfers.push_back(std::make_unique<AIDecider>(v));
        round->AddGolfer(a.name, false, AIDecider::PowerAttrFor(v), golfers.back().get());
    }
    EXPECT_TRUE(round->StartGame());
    int holes = roundtest::PlayOut(*round, s.maxStrokes, 18);
    EXPECT_EQ(holes, 18);
    EXPECT_TRUE(round->EndGame());
    for (int g = 0; g < round->NumGolfers(); ++g) {
        const auto* p = round->GetGolfer(g);
        out.totals.push_back(p->TotalStrokes(s.maxStrokes));
        std::vector<int> h;
        // Scored with the same stroke limit as the total above.
        for (const auto& hole : p->holes) h.push_back(hole.Score(s.maxStrokes));
        out.holes.push_back(h);
    }
    return out;
}

TEST(ComputerRound, ScoresFollowAbilityAndASeedReplaysTheRound) {
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), course.get(), &error)) << error;
    const int par = 72;
    const int kSeeds = 8;
    double sum[4] = {};
    for (int seed = 1; seed <= kSeeds; ++seed) {
        Played p = PlayRound(course, static_cast<uint64_t>(seed));
        ASSERT_EQ(p.totals.size(), 4u);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Greens that hold a pro's approach give it a low round now and then.
        EXPECT_GE(p.totals[0], par - 10);
        // With par 72, the first golfer's total must fall between 62 and 78 in every seeded round.
        EXPECT_LE(p.totals[0], par + 6);
        for (int g = 0; g < 4; ++g) sum[g] += p.totals[g];
        // Comparing hole by hole catches differences that would cancel out in the totals. One seed
        // is enough, at the cost of one extra round.
        if (seed == 1) {
            Played again = PlayRound(course, 1);
            EXPECT_EQ(again.holes, p.holes);
        }
    }
    // Weaker golfers score higher on average.
    for (int g = 1; g < 4; ++g) EXPECT_GT(sum[g], sum[g - 1]) << kField[g].name << " vs " << kField[g - 1].name;
    for (int g = 0; g < 4; ++g) std::printf("%-10s average %.1f\n", kField[g].name, sum[g] / kSeeds);
}

// A computer golfer scores what its record promises: over a few rounds of
// the demo course from the tournament tees, each record's golfer averages
// within a few strokes of the record's average score, across the ability
// editor's range and with the other figures of golfers of that standard.
TEST(ComputerRound, AverageScoresLandNearTheRecords) {
    struct Record {
        const char* name;
        float yards, accuracy, putts, score, gir, sand, scrambling;
    };
    const Record records[] = {
        {"Scratch plus", 320, 0.85f, 1.60f, 64.0f, 0.85f, 0.70f, 0.80f},
        {"Tour winner", 300, 0.78f, 1.70f, 69.0f, 0.72f, 0.45f, 0.50f},
        {"Tour player", 270, 0.66f, 1.80f, 72.4f, 0.68f, 0.45f, 0.50f},
        {"Club pro", 260, 0.62f, 1.85f, 74.0f, 0.55f, 0.40f, 0.50f},
        {"Member", 240, 0.55f, 1.95f, 80.0f, 0.40f, 0.45f, 0.50f},
        {"Amateur", 230, 0.55f, 1.95f, 82.0f, 0.35f, 0.25f, 0.35f},
        {"Beginner", 200, 0.40f, 2.20f, 92.0f, 0.15f, 0.45f, 0.50f},
        {"Hacker", 180, 0.35f, 2.30f, 100.0f, 0.05f, 0.10f, 0.15f},
    };
    // Taken from the table, so a new record extends the sums and loops by itself.
    constexpr int kRecords = sizeof records / sizeof records[0];
    constexpr int kRounds = 12;
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), course.get(), &error)) << error;
    double sum[kRecords] = {};
    // All the records play together in each round, so they meet the same wind and seed.
    for (int seed = 1; seed <= kRounds; ++seed) {
        RoundSettings s;
        s.seed = static_cast<uint64_t>(seed);
        s.windMph = {course->windX, 0, course->windZ};
        auto round = Round::Create(course, s, &error);
        ASSERT_TRUE(round) << error;
        std::vector<std::unique_ptr<AIDecider>> golfers;
        for (const Record& r : records) {
            AIAbilityVal v;
            v.drivingDistance = r.yards * 36.0f;
            v.drivingAccuracy = r.accuracy;
            v.puttsPerHole = r.putts;
            // Derived from the average score and held to 0 to 10: a 64 gives 6, an 80 gives 2, and
            // a 92 would give -1 and becomes 0.
            v.birdies = std::clamp((88.0f - r.score) / 4.0f, 0.0f, 10.0f);
            v.averageScore = r.score;
            v.greensInReg = r.gir;
            v.sandSaves = r.sand;
            v.scrambling = r.scrambling;
            golfers.push_back(std::make_unique<AIDecider>(v));
            round->AddGolfer(r.name, false, AIDecider::PowerAttrFor(v), golfers.back().get());
        }
        ASSERT_TRUE(round->StartGame());
        // An unfinished round ends the test here, so partial totals don't reach the averages.
        ASSERT_EQ(roundtest::PlayOut(*round, s.maxStrokes, 18), 18);
        ASSERT_TRUE(round->EndGame());
        for (int g = 0; g < kRecords; ++g) sum[g] += round->GetGolfer(g)->TotalStrokes(s.maxStrokes);
    }
    for (int g = 0; g < kRecords; ++g) {
        const double average = sum[g] / kRounds;
        std::printf("%-12s record %5.1f  average %5.1f\n", records[g].name, records[g].score, average);
        // A record of 72.4 passes from 69.4 to 75.4. EXPECT lets the remaining records be printed
        // and checked after a miss.
        EXPECT_NEAR(average, records[g].score, 3.0) << records[g].name;
    }
}

}  // namespace
