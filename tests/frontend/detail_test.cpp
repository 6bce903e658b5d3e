// The in-game detail controller on scripted frame rates: the per-hole
// reductions, the measurement windows of general and special views, the
// level table, and the golfer budget.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/MachineSettings.h"
#include "engine/Profiler.h"
#include "engine/RenderSettings.h"
#include "frontend/DetailControl.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/platform.h"

namespace {

class DetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs.RestoreDefaults();
        rs.SetUseAutoSettings(true);
        rs.SetTargetFrameRate(25);
    }
    // n frames at a rate on a hole, seen through a view of the kinds.
    void Frames(int n, float rate, int hole = 1, int attach = 1, int target = 1, bool view = true) {
        for (int i = 0; i < n; ++i) {
            DetailFrame f;
            f.rate = rate;
            f.hole = hole;
            f.players = 4;
            f.hasView = view;
            f.attachmentKind = attach;
            f.targetKind = target;
            dc.Adjust(f, &rs);
        }
    }
    CRenderSettings rs;
    DetailController dc;
};

TEST(DetailRates, ThresholdsOfTheTargetRate) {
    EXPECT_EQ(DetailController::HighRate(25), 35);
    EXPECT_EQ(DetailController::SpecialRate(25), 19);
    EXPECT_EQ(DetailController::HighRate(19), 26);
    EXPECT_EQ(DetailController::SpecialRate(35), 22);
}

TEST_F(DetailTest, AGeneralViewMeasuresAHundredFramesThenStepsUp) {
    dc.GameLoaded();
    Frames(1, 40.0f);
    // The first view change steps from the empty general average.
    EXPECT_EQ(dc.levelA, 2);
    EXPECT_EQ(dc.levelB, 1);
    EXPECT_EQ(dc.phase, 30);
    Frames(99, 40.0f);
    EXPECT_EQ(dc.levelA, 2) << "still measuring";
    Frames(1, 40.0f);
    EXPECT_EQ(dc.levelA, 3);
    EXPECT_EQ(dc.phase, 131);
    EXPECT_EQ(rs.PatchClipDistance(), 27000u);
    EXPECT_EQ(rs.NumberAnimatedTrees(), 16);
    EXPECT_EQ(rs.NumberMovingGolfers(), 4u);
    Frames(50, 40.0f);
    EXPECT_EQ(dc.levelA, 3) << "one step per window";
}

TEST_F(DetailTest, ASpecialViewMeasuresTwentyFramesWithItsOwnLevel) {
    dc.GameLoaded();
    Frames(101, 40.0f);  // general view at level 3
    Frames(1, 30.0f, 1, 8, 1);
    EXPECT_EQ(dc.phase, 0);
    EXPECT_EQ(dc.levelB, 0) << "stepped down from the empty special average";
    EXPECT_EQ(rs.NumberAnimatedTrees(), 0) << "special views draw at level B";
    Frames(19, 30.0f, 1, 8, 1);
    EXPECT_EQ(dc.levelB, 0);
    Frames(1, 30.0f, 1, 8, 1);
    EXPECT_EQ(dc.levelB, 1);
    EXPECT_EQ(dc.phase, 21);
    EXPECT_EQ(rs.PatchClipDistance(), 21960u);
    EXPECT_EQ(rs.NumberAnimatedTrees(), 4);
    EXPECT_EQ(rs.RainEffectLOD(), 2u);
    // Back to a general view: level A moves by the last general window (40).
    Frames(1, 30.0f, 1, 1, 1);
    EXPECT_EQ(dc.phase, 30);
    EXPECT_EQ(dc.levelA, 4);
    EXPECT_EQ(rs.NumberAnimatedTrees(), 25);
}

TEST_F(DetailTest, ASlowHoleGivesUpOneThingPerHole) {
    rs.SetTargetFrameRate(35);
    rs.NumberVisibleGolfers(4);
    dc.GameLoaded();
    Frames(30, 15.0f, 1, 1, 1, false);
    EXPECT_EQ(dc.levelA, 3) << "the loaded game's first hole compares against 100";
    EXPECT_EQ(rs.WorkingNumVisibleGolfers(), 4u);
    const struct {
        int hole;
        int levelA;
        unsigned visible;
        bool rain;
        unsigned holeLoad;
    } steps[] = {
        {2, 0, 4, true, 9000}, {3, 0, 1, true, 9000}, {4, 0, 1, false, 9000},
        {5, 0, 1, false, 3600}, {6, 0, 1, false, 3600},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hole);
        Frames(30, 15.0f, s.hole, 1, 1, false);
        EXPECT_EQ(dc.levelA, s.levelA);
        EXPECT_EQ(dc.levelB, 0);
        EXPECT_EQ(rs.WorkingNumVisibleGolfers(), s.visible);
        EXPECT_EQ(dc.rainAllowed, s.rain);
        EXPECT_EQ(rs.HoleLoadSize(), s.holeLoad);
    }
}

TEST_F(DetailTest, NoPerHoleReductionAtTwentyFive) {
    dc.GameLoaded();
    for (int hole = 1; hole <= 4; ++hole) Frames(30, 5.0f, hole, 1, 1, false);
    EXPECT_EQ(dc.levelA, 3);
    EXPECT_TRUE(dc.rainAllowed);
    EXPECT_EQ(rs.HoleLoadSize(), 9000u);
    EXPECT_FALSE(rs.WavingFlag()) << "below 10 frames a second the flag stops";
    Frames(1, 20.0f, 4, 1, 1, false);
    EXPECT_TRUE(rs.WavingFlag());
}

TEST_F(DetailTest, LowestLevelAtALowTargetTakesTheTreeDistanceOfLevelOne) {
    rs.SetTargetFrameRate(18);
    dc.levelA = 0;
    dc.levelB = 0;
    dc.phase = 131;
    Frames(1, 18.0f);
    EXPECT_EQ(rs.TreeLODTransition2(), 1440u);
    EXPECT_EQ(rs.PatchClipDistance(), 21960u);
    EXPECT_EQ(rs.NumberAnimatedTrees(), 0);
}

TEST_F(DetailTest, NothingMovesWithoutAutomaticDetail) {
    rs.SetUseAutoSettings(false);
    rs.TreeLODTransition2(1234);
    Frames(200, 60.0f);
    EXPECT_EQ(dc.phase, 0);
    EXPECT_EQ(rs.TreeLODTransition2(), 1234u);
}

// The profiler timed by a frame clock of so many milliseconds a frame, the
// controller fed its rate as the shell feeds it; what the view then draws
// (under heavy rain).
class FrameClockTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        platform::SetFixedStep(1);
        Profiler::GetInstance().Reset();
    }
    void TearDown() override {
        Profiler::GetInstance().Reset();
        platform::SetFixedStep(0);
    }
    // Frames of a clock; each level change is recorded. kind: the view's.
    void Clock(int frames, DWORD ms, int hole = 1, int kind = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::AdvanceClock(ms);
            Profiler::GetInstance().SetNextFrame();
            const float average = Profiler::GetInstance().GetAverage();
            if (average <= 0.0f) continue;
            DetailFrame f;
            f.rate = 1000.0f / average;
            f.hole = hole;
            f.players = 4;
            f.hasView = true;
            f.attachmentKind = f.targetKind = kind;
            const int before = dc.levelA;
            dc.Adjust(f, &rs);
            if (dc.levelA != before && onChange) onChange();
        }
    }
    std::function<void()> onChange;
    golfsim::view::ViewDetail Drawn() {
        return golfsim::view::DetailFromSettings(&rs, &machine, 6, golfsim::view::RenderOptions());
    }
    CMachineSettings machine;
};

// A slow clock steps the general views' level down a window at a time to
// the lowest row, a fast one back up to the highest: the tree transition,
// the clip distance, the swaying trees and the moving golfers follow the
// level table, and the view draws what they say.
TEST_F(FrameClockTest, ASlowClockLowersTheDetailAndAFastOneRaisesIt) {
    dc.GameLoaded();
    struct Row {
        int level;
        float transition, clip;
        int trees;
        unsigned moving;
    };
    const Row rows[6] = {{0, 0, 21960, 0, 1},         {1, 1440, 21960, 4, 1},      {2, 2160, 24480, 8, 2},
                         {3, 3600, 27000, 16, 4},     {4, 7200, 27000, 25, 6},     {5, 10800, 27000, 32, 8}};
    auto expectRow = [&](const Row& r) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(dc.levelA, r.level);
        const golfsim::view::ViewDetail d = Drawn();
        EXPECT_EQ(d.treeTransition, r.transition);
        EXPECT_EQ(d.clipDistance, r.clip);
        EXPECT_EQ(d.animatedTrees, r.trees);
        EXPECT_EQ(rs.NumberMovingGolfers(), r.moving);
    };
    // Every level reached is drawn as its row says.
    std::vector<int> reached;
    onChange = [&] {
        reached.push_back(dc.levelA);
        expectRow(rows[dc.levelA]);
    };
    // 80 ms a frame: 12.5 frames a second against 25, the view changing
    // (between two general views) every 110 frames: down to the lowest row.
    for (int w = 0; w < 6; ++w) Clock(110, 80, 1, 1 + w % 2);
    EXPECT_EQ(reached, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Drawn().rain, 1) << "the special level follows the general one down";
    // 16 ms a frame: 62.5 against 35, up to the highest.
    reached.clear();
    for (int w = 0; w < 8; ++w) Clock(110, 16, 1, 1 + w % 2);
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 4, 5}));
    expectRow(rows[5]);
}

// A slow clock at 35 frames a second gives up one thing per hole, in order:
// the levels, the visible golfers, the rain, the hole load distance; the
// view loses its rain at the third.
TEST_F(FrameClockTest, ASlowClockGivesUpOneThingPerHoleInOrder) {
    rs.SetTargetFrameRate(35);
    rs.NumberVisibleGolfers(4);
    dc.GameLoaded();
    Clock(30, 70, 1);
    EXPECT_GT(Drawn().rain, 0);
    const struct {
        int hole;
        int level;
        unsigned visible;
        bool rain;
        unsigned holeLoad;
    } steps[] = {{2, 0, 4, true, 9000}, {3, 0, 1, true, 9000}, {4, 0, 1, false, 9000}, {5, 0, 1, false, 3600}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hole);
        Clock(30, 70, s.hole);
        EXPECT_EQ(dc.levelA, s.level);
        EXPECT_EQ(rs.WorkingNumVisibleGolfers(), s.visible);
        EXPECT_EQ(Drawn().rain > 0, s.rain);
        EXPECT_EQ(rs.HoleLoadSize(), s.holeLoad);
    }
}

TEST(GolferBudget, ScoresSortAndLimits) {
    EXPECT_EQ(GolferScore(true, 800.5f, false, false, false), 29999) << "30799.5, toward zero";
    EXPECT_EQ(GolferScore(true, 0.0f, true, true, false), 60800);
    EXPECT_EQ(GolferScore(false, 100.0f, true, true, false), 10700) << "bonuses only in view";
    EXPECT_EQ(GolferScore(false, 0.0f, false, false, true), 10800 - 900000);

    const std::vector<GolferEntry> players = {
        {0, true, false, 100}, {1, true, false, 500}, {2, true, false, 100}, {3, true, true, 900}, {4, false, false, 0}};
    struct Case {
        const char* what;
        unsigned visible, moving;
        bool overlay;
        std::vector<int> order;
        std::vector<bool> hidden;
        std::vector<bool> moves;
    };
    const Case cases[] = {
        {"two visible; a quitter is hidden anyway; equal scores keep order", 2, 1, false, {3, 1, 0, 2},
         {true, false, true, true}, {true, false, false, false}},
        {"all visible", 10, 10, false, {3, 1, 0, 2}, {true, false, false, false}, {true, true, true, true}},
        {"an overlay hides all and keeps player order", 10, 0, true, {0, 1, 2, 3}, {true, true, true, true},
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = BudgetGolfers(players, c.visible, c.moving, c.overlay);
        ASSERT_EQ(out.size(), c.order.size()) << "no decision for a player without a body";
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].player, c.order[i]);
            EXPECT_EQ(out[i].hide, c.hidden[i]);
            EXPECT_EQ(out[i].canMove, c.moves[i]);
        }
    }
}

}  // namespace
