// Numbered stop-watches and the speed clock on the fixed-step program clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/BaseUtil.h"
#include "engine/StampClock.h"
#include "platform/platform.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the stop-watches, the speed clock and the random seeding from a program clock that moves
// only when a test moves it, so elapsed times are checked to the millisecond. The fixture sets a
// frame step of 10 ms and puts it back to 0 afterwards. Each test then advances the clock by hand
// or by one frame and reads the elapsed time and stamp count. The tick count is shared by the
// process and carries over between tests, so they compare differences or first move the count to a
// known value.
class Clocks : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFixedStep(10); }
    void TearDown() override { platform::SetFixedStep(0); }
    // Moves the fixed clock so that the tick count reads the value.
    static void SetTicks(DWORD value) { platform::AdvanceClock(value - platform::Now()); }
};

TEST_F(Clocks, StampMeasuresMillisecondsSinceTheStamp) {
    StampClock clock;
    platform::AdvanceClock(40);
    EXPECT_EQ(clock.LastStamp(3), 40u) << "an unstamped clock runs from construction";
    EXPECT_EQ(clock.NumStamps(3), 0u);

    clock.Stamp(3);
    platform::AdvanceClock(250);
    // One frame adds the fixed step of 10 ms, so clock 3 reads 250 + 10 = 260, while clock 4,
    // never stamped, still counts from construction: 40 + 260 = 300.
    platform::AdvanceFrame();
    EXPECT_EQ(clock.LastStamp(3), 260u);
    clock.Stamp(3);
    EXPECT_EQ(clock.LastStamp(3), 0u);
    EXPECT_EQ(clock.NumStamps(3), 2u);
    EXPECT_EQ(clock.LastStamp(4), 300u) << "other clocks are untouched";
}

TEST_F(Clocks, ClearAndSetTime) {
    StampClock clock;
    clock.Stamp(13);
    clock.Stamp(13);
    platform::AdvanceClock(500);
    clock.ClearStamps(13);
    EXPECT_EQ(clock.NumStamps(13), 0u);
    EXPECT_EQ(clock.LastStamp(13), 0u) << "a cleared clock starts again now";

    clock.Stamp(0);
    platform::AdvanceClock(90);
    // A countdown resumed where it stopped: 1200 ms already gone.
    clock.SetTime(0, 1200);
    EXPECT_EQ(clock.LastStamp(0), 1200u);
    platform::AdvanceClock(30);
    EXPECT_EQ(clock.LastStamp(0), 1230u);
    EXPECT_EQ(clock.NumStamps(0), 1u) << "SetTime keeps the stamp count";
}

TEST_F(Clocks, EveryClockNumberUsedByTheProgramIsItsOwn) {
    StampClock clock;
    // The list takes in both ends of the range, 0 and kClocks - 1, where an index that is off by
    // one would show.
    const short numbers[] = {0, 2, 9, 13, 14, 16, StampClock::kClocks - 1};
    for (short n : numbers) {
        clock.Stamp(n);
        platform::AdvanceClock(10);
    }
    // Seven clocks are stamped 10 ms apart, so the first reads 70 and each later one 10 less, down
    // to 10. Two numbers sharing a slot would give a wrong time and a count of 2.
    unsigned long expected = 10 * std::size(numbers);
    for (short n : numbers) {
        EXPECT_EQ(clock.LastStamp(n), expected) << "clock " << n;
        EXPECT_EQ(clock.NumStamps(n), 1u) << "clock " << n;
        expected -= 10;
    }
}

TEST_F(Clocks, NumbersOutsideTheClocksAreIgnored) {
    StampClock clock;
    platform::AdvanceClock(70);
    // The copy keeps the stamps from before the bad numbers are used. Both objects read the same
    // halted clock, so a slot touched by mistake differs from its twin in the final loop.
    StampClock before = clock;
    for (short n : {short(-1), short(StampClock::kClocks), short(1000), short(-32768)}) {
        clock.Stamp(n);
        clock.ClearStamps(n);
        clock.SetTime(n, 5);
        EXPECT_EQ(clock.LastStamp(n), 0u) << n;
        EXPECT_EQ(clock.NumStamps(n), 0u) << n;
    }
    for (short n = 0; n < StampClock::kClocks; ++n) EXPECT_EQ(clock.LastStamp(n), before.LastStamp(n));
}

TEST_F(Clocks, AssignmentCopiesTheStamps) {
    StampClock a;
    a.Stamp(5);
    platform::AdvanceClock(100);
    // b is built 100 ms after a was stamped, so its own clock 5 would read 20 at the end. Reading
    // 120 shows that the stamp time came over with the assignment.
    StampClock b;
    b = a;
    platform::AdvanceClock(20);
    EXPECT_EQ(b.LastStamp(5), 120u);
    EXPECT_EQ(b.NumStamps(5), 1u);
}

TEST_F(Clocks, StampsAndClockSurviveTheTickCountWrapping) {
    // This is 0x100 ticks short of the 32-bit wrap. Elapsed time has to come from unsigned
    // subtraction: 0 - 0xFFFFFF00 is 0x100, and after 0x250 more it is 0x350.
    SetTicks(0xFFFFFF00u);
    StampClock stamps;
    stamps.Stamp(1);
    ClockC clock;
    clock.Start();
    platform::AdvanceClock(0x100);  // the tick count reads 0 now
    EXPECT_EQ(platform::Now(), 0u);
    EXPECT_EQ(stamps.LastStamp(1), 0x100u);
    EXPECT_EQ(clock.GetAbsoluteTime(), 0x100);
    platform::AdvanceClock(0x250);
    EXPECT_EQ(stamps.LastStamp(1), 0x350u);
    EXPECT_EQ(clock.GetAbsoluteTime(), 0x350);
}

TEST_F(Clocks, ClockRunsFromStartAtItsSpeed) {
    ClockC clock;
    EXPECT_FALSE(clock.HasStarted());
    platform::AdvanceClock(100);
    EXPECT_EQ(clock.GetAbsoluteTime(), 0) << "not started";
    clock.Start();
    EXPECT_TRUE(clock.HasStarted());
    platform::AdvanceClock(250);
    EXPECT_EQ(clock.GetAbsoluteTime(), 250);

    ClockC fast(1.5f);
    fast.Start();
    platform::AdvanceClock(100);
    EXPECT_EQ(fast.GetAbsoluteTime(), 150);
    // The speed applies to the whole time since Start, not just to what follows the change. With
    // 100 ms gone and a speed of 1.5 * 2 * 2 = 6, the reading jumps from 150 to 600 without a tick
    // passing.
    fast.Speedup(2.0f);
    fast.Speedup(2.0f);
    EXPECT_FLOAT_EQ(fast.speed, 6.0f) << "Speedup 2 twice multiplies by 4";
    EXPECT_EQ(fast.GetAbsoluteTime(), 600);
}

TEST_F(Clocks, StartedAtTickZeroStillCountsAsStarted) {
    // A start time of 0 reads as not started, so Start at tick 0 has to leave a mark that differs
    // from 0 and still measure 40 ms correctly.
    SetTicks(0);
    ClockC clock;
    clock.Start();
    EXPECT_TRUE(clock.HasStarted());
    platform::AdvanceClock(40);
    EXPECT_EQ(clock.GetAbsoluteTime(), 40);
}

TEST_F(Clocks, HasStartedLooksAtBothHalvesOfTheStartTime) {
    struct Case {
        int64_t start;
        bool started;
    };
    // The value 1 << 32 has an all-zero lower half, so a check of the low 32 bits alone would call
    // that clock not started.
    const Case cases[] = {{0, false}, {1, true}, {int64_t{1} << 32, true}, {-1, true}};
    for (const Case& c : cases) {
        ClockC clock;
        clock.startTime = c.start;
        EXPECT_EQ(clock.HasStarted(), c.started) << c.start;
    }
}

// Seeding draws afresh on the fixed-step clock too (every run another random
// hole); a fixed VO_RANDOM_SEED gives the same draws at the same clock.
TEST_F(Clocks, SeedingDrawsAfreshUnlessTheSeedIsFixed) {
    // Each call seeds again before drawing, so two calls match only when their seeds do. Four
    // numbers from so wide a range make a chance match practically impossible.
    auto draws = [] {
        randomize();
        std::vector<int> v;
        for (int i = 0; i < 4; ++i) v.push_back(random(1 << 30));
        return v;
    };
    struct Case {
        const char* seed;
        bool same;
    };
    // A number followed by other characters, as in "7x", does not fix the seed, while "0" is a
    // seed like any other and does not mean that none was given.
    const Case cases[] = {{"", false}, {"7x", false}, {"7", true}, {"0", true}};
    for (const Case& c : cases) {
        testing_support::ScopedEnv env("VO_RANDOM_SEED", c.seed);
        const std::vector<int> first = draws();
        EXPECT_EQ(draws() == first, c.same) << "seed '" << c.seed << "'";
    }
    std::vector<int> seven;
    {
        testing_support::ScopedEnv env("VO_RANDOM_SEED", "7");
        seven = draws();
    }
    {
        testing_support::ScopedEnv env("VO_RANDOM_SEED", "8");
        EXPECT_NE(draws(), seven) << "another seed";
    }
    testing_support::ScopedEnv env("VO_RANDOM_SEED", "7");
    platform::AdvanceFrame();
    EXPECT_NE(draws(), seven) << "the clock is part of the seed";
}

}  // namespace
