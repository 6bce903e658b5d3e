// A human swing through the three-click meter: scripted clicks on the
// fixed-step clock, the swing record and its callback, quitting mid-swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Caddy.h"
#include "engine/CourseFrames.h"
#include "engine/Player.h"
#include "engine/Position.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/MeterSwing.h"
#include "libs/golfsim/play/ShotShape.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "platform/win_api.h"

using golfsim::play::Clubs;
using golfsim::play::FromMeter;
using golfsim::play::HumanSwing;
using golfsim::play::RunMeterSwing;
using golfsim::play::ShotPlan;
using golfsim::play::SwingIO;
using golfsim::play::SwingResult;

namespace {

constexpr DWORD kStep = 10;

// Frames on the fixed clock; posts the scripted input when its time comes
// (milliseconds from the start of the swing).
class ScriptedIO : public SwingIO {
public:
    struct Event {
        DWORD at;
        UINT message;  // WM_QUIT: the quit message
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    explicit ScriptedIO(std::vector<Event> events) : events_(std::move(events)), start_(platform::Now()) {}

    void Frame() override {
        platform::AdvanceFrame();
        ++frames;
        DWORD elapsed = platform::Now() - start_;
        for (Event& e : events_) {
            if (e.message == 0 || e.at > elapsed) continue;
            if (e.message == WM_QUIT)
                PostQuitMessage(7);
            else
                platform::PostInput(e.message, e.wParam, e.lParam);
            e.message = 0;
        }
    }
    int frames = 0;

private:
    std::vector<Event> events_;
    DWORD start_;
};

ScriptedIO::Event Click(DWORD at) { return {at, WM_LBUTTONDOWN}; }
ScriptedIO::Event Space(DWORD at) { return {at, WM_KEYDOWN, VK_SPACE}; }

// Left clicks at the given times; -1 leaves a click out.
std::vector<ScriptedIO::Event> Clicks(std::initializer_list<int> times) {
    std::vector<ScriptedIO::Event> out;
    for (int t : times)
        if (t >= 0) out.push_back(Click(static_cast<DWORD>(t)));
    return out;
}

class CountingCallback : public SwingMessageCallBackC {
public:
    explicit CountingCallback(CPlayer* p = nullptr) : player(p) {}
    void OnSwingMessage() override {
        ++calls;
        // The record must be complete when the message comes.
        if (player) seenClub = player->GetSwing()->club;
    }
    CPlayer* player;
    int calls = 0;
    int seenClub = -1;
};

// A golfer whose click meter the test shows, as the swing cameras do.
class Golfer : public HumanPlayer {
public:
    void ShowMeter(TriClickMeter* m) { clickMeter = m; }
};

class Swing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetQueue();
        platform::SetFixedStep(kStep);
    }
    void TearDown() override {
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }
    bool QuitQueued() {
        MSG m{};
        return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && m.message == WM_QUIT;
    }
};

TEST_F(Swing, ClicksGivePowerAndDirectionError) {
    struct Case {
        const char* name;
        int club;
        double planPower;
        double puttSpeed;
        std::vector<ScriptedIO::Event> input;  // the first click at 100 ms starts the swing
        bool hit;
        double power;
        double errorDeg;
        double puttSpeedHit;
    };
    const Case cases[] = {
        // No power click: the marker tops out at 1100 ms, a full swing; back to 0 at 2100.
        {"full, perfect", 0, 1.0, 0, Clicks({100, -1, 2100}), true, 1.0, 0.0, 0},
        {"99 %, perfect", 0, 1.0, 0, Clicks({100, 1090, 2080}), true, 0.99, 0.0, 0},
        {"80 %, perfect", 4, 1.0, 0, Clicks({100, 900, 1700}), true, 0.8, 0.0, 0},
        {"late: slice right", 4, 1.0, 0, Clicks({100, 900, 1760}), true, 0.8, 3.0, 0},
        {"early: hook left", 4, 1.0, 0, Clicks({100, 900, 1640}), true, 0.8, -3.0, 0},
        {"accuracy ran out", 4, 1.0, 0, Clicks({100, 900, -1}), true, 0.8, 20.0, 0},
        {"space key", 4, 1.0, 0, {Space(100), Space(600), Space(1100)}, true, 0.5, 0.0, 0},
        {"double-click counts", 4, 1.0, 0, {Click(100), {600, WM_LBUTTONDBLCLK}, Click(1100)}, true, 0.5, 0.0, 0},
        {"plan's power share", 0, 1.1, 0, Clicks({100, 900, 1700}), true, 0.88, 0.0, 0},
        {"held to the maximum", 0, 2.0, 0, Clicks({100, -1, 2100}), true, Clubs::kMaxPower, 0.0, 0},
        {"putt 50 %", Clubs::kPutter, 1.0, 2.0, Clicks({100, 600, 1100}), true, 0.5, 0.0, 1.0},
        {"putt late", Clubs::kPutter, 1.0, 2.0, Clicks({100, 600, 1160}), true, 0.5, 1.5, 1.0},
        // Power clicked the moment the backswing starts: the club never reaches the ball.
        {"whiff", 4, 1.0, 0, Clicks({100, 100, 500}), false, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetQueue();
        Golfer golfer;
        Position at(12.0f, 3.0f, -40.0f);
        golfer.UpdateBallPosition(&at);
        golfer.SetShotType(SHOT_PUNCH);
        ShotPlan plan;
        plan.club = c.club;
        plan.aimDeg = 7.5;
        plan.power = c.planPower;
        plan.puttSpeedMps = c.puttSpeed;
        ScriptedIO io(c.input);
        CountingCallback cb(&golfer);
        SwingResult r;
        EXPECT_EQ(HumanSwing(&golfer, &cb, io, plan, &r), c.hit);
        EXPECT_EQ(r.missed, !c.hit);
        EXPECT_NEAR(r.power, c.power, 1e-4);
        EXPECT_NEAR(r.errorDeg, c.errorDeg, 1e-4);
        EXPECT_NEAR(r.puttSpeedMps, c.puttSpeedHit, 1e-4);
        EXPECT_EQ(r.plan.club, c.club);
        EXPECT_EQ(cb.calls, 1);
        EXPECT_EQ(cb.seenClub, c.club);

        const SWINGINFO_MSG* rec = golfer.GetSwing();
        EXPECT_EQ(rec->club, c.club);
        EXPECT_EQ(rec->shotType, SHOT_PUNCH);
        EXPECT_NEAR(rec->power, c.power, 1e-4);
        EXPECT_NEAR(rec->accuracy, c.errorDeg, 1e-4);
        EXPECT_FLOAT_EQ(rec->aimAngle, 7.5f);
        EXPECT_EQ((rec->flags & golfsim::play::kSwingMissedBall) != 0, !c.hit);
        EXPECT_EQ((rec->flags & golfsim::play::kSwingPutt) != 0, c.club == Clubs::kPutter);
        EXPECT_FLOAT_EQ(rec->x, 12.0f);
        EXPECT_FLOAT_EQ(rec->y, 3.0f);
        EXPECT_FLOAT_EQ(rec->z, -40.0f);
        golfsim::flight::Launch l;
        if (c.hit && c.club != Clubs::kPutter) {
            ASSERT_TRUE(Clubs::LaunchFor(c.club, c.power, c.errorDeg, 1.0, &l));
            EXPECT_NEAR(rec->spin, l.spinRpm, 0.5);
            EXPECT_NEAR(rec->loft, l.launchDeg, 1e-4);
            EXPECT_GT(rec->spin, 0.0f);
        } else {
            EXPECT_EQ(rec->spin, 0.0f);
            EXPECT_EQ(rec->loft, 0.0f);
        }
        // The golfer's launch figures (a tour player's here) for the peers;
        // the rest of the record stays zero.
        golfsim::play::GolferProfile figures;
        figures.power = 0;
        ASSERT_TRUE(golfsim::play::ReadGolfer(*rec, &figures));
        EXPECT_EQ(figures.power, 1.0);
        EXPECT_EQ(figures.recovery, 1.0);
        EXPECT_FALSE(figures.equipment);
        SWINGINFO_MSG rest = *rec;
        std::memset(rest.data + 4, 0, 16);
        uint8_t zero[sizeof rec->data] = {};
        EXPECT_EQ(std::memcmp(rest.data, zero, sizeof zero), 0) << "the rest of the record stays zero";
    }
}

// A career golfer's own errors on the meter's readings: a starting golfer
// (every attribute 0) misses the line twice as far as the click says and
// spreads the power around the click, drawn from the shot's own stream (the
// same shot seed, the same swing); the record carries the swing as hit.
TEST_F(Swing, AStartingCareerGolfersErrorsComeFromTheShotsStream) {
    const int32_t attributes[5] = {0, 0, 0, 0, 0};
    const golfsim::play::GolferProfile start = golfsim::play::CareerProfile(attributes, 1, 0, 0, 0);
    auto swing = [&](uint64_t seed) {
        platform::ResetQueue();
        Golfer golfer;
        Position at(0.0f, 0.0f, 0.0f);
        golfer.UpdateBallPosition(&at);
        ShotPlan plan;
        plan.club = 4;
        plan.power = 1.0;
        ScriptedIO io(Clicks({100, 900, 1760}));  // 80 %, late: 3 degrees right for a tour player
        SwingResult r;
        EXPECT_TRUE(HumanSwing(&golfer, nullptr, io, plan, &r, start, seed));
        EXPECT_FLOAT_EQ(golfer.GetSwing()->power, static_cast<float>(r.power));
        EXPECT_FLOAT_EQ(golfer.GetSwing()->accuracy, static_cast<float>(r.errorDeg));
        return r;
    };
    const SwingResult a = swing(golfsim::play::ShotSeed(0x5EED, 0, 1, 0));
    const SwingResult again = swing(golfsim::play::ShotSeed(0x5EED, 0, 1, 0));
    const SwingResult other = swing(golfsim::play::ShotSeed(0x5EED, 0, 1, 1));
    EXPECT_NEAR(a.errorDeg, 6.0, 1e-4);
    EXPECT_NE(a.power, 0.8) << "the power spreads around the click";
    EXPECT_NEAR(a.power, 0.8, 0.8 * 0.4);
    EXPECT_EQ(a.power, again.power);
    EXPECT_NE(a.power, other.power);
}

TEST_F(Swing, TwoClickModeStartsWithTheSwing) {
    Golfer golfer;
    TriClickMeter meter(nullptr, 1.0f, CPoint(0, 0));
    meter.SetToTwoClick(true);
    golfer.ShowMeter(&meter);
    // The power phase starts with the swing: 800 ms is 80 %, back to 0 at 1600.
    ScriptedIO io(Clicks({800, 1600}));
    CountingCallback cb;
    ShotPlan plan;
    plan.club = 10;
    SwingResult r;
    ASSERT_TRUE(HumanSwing(&golfer, &cb, io, plan, &r));
    EXPECT_NEAR(r.power, 0.8, 1e-4);
    EXPECT_NEAR(r.errorDeg, 0.0, 1e-4);
    EXPECT_TRUE(meter.IsFinished()) << "the golfer's own meter ran the swing";
    EXPECT_EQ(meter.clicks, 2u);
    EXPECT_EQ(cb.calls, 1);
}

TEST_F(Swing, CallbackOncePerSwingAndNoneWhenNull) {
    Golfer golfer;
    CountingCallback cb(&golfer);
    ShotPlan plan;
    plan.club = 2;
    for (int swing = 1; swing <= 3; ++swing) {
        ScriptedIO io(Clicks({100, 900, 1700}));
        EXPECT_TRUE(HumanSwing(&golfer, &cb, io, plan, nullptr));
        EXPECT_EQ(cb.calls, swing);
    }

    ScriptedIO io(Clicks({100, 600, 1100}));
    SwingResult r;
    EXPECT_TRUE(HumanSwing(&golfer, nullptr, io, plan, &r)) << "no callback: the swing still plays";
    EXPECT_NEAR(golfer.GetSwing()->power, 0.5f, 1e-4) << "and fills the record";

    ScriptedIO none(Clicks({100, 600, 1100}));
    EXPECT_FALSE(HumanSwing(nullptr, &cb, none, plan, &r)) << "no golfer: no swing";
    EXPECT_TRUE(r.missed);
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(cb.calls, 3);
}

TEST_F(Swing, QuitEndsTheSwingAndStaysQueued) {
    struct Case {
        const char* name;
        std::vector<ScriptedIO::Event> input;
    };
    const Case cases[] = {
        {"waiting for the first click", {{300, WM_QUIT}}},
        {"during the backswing", {Click(100), {300, WM_QUIT}}},
        {"during the downswing", {Click(100), Click(200), {300, WM_QUIT}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetQueue();
        Golfer golfer;
        golfer.GetSwing()->club = 99;  // untouched when the swing is abandoned
        CountingCallback cb(&golfer);
        ScriptedIO io(c.input);
        ShotPlan plan;
        SwingResult r;
        EXPECT_FALSE(HumanSwing(&golfer, &cb, io, plan, &r));
        EXPECT_TRUE(r.missed);
        EXPECT_EQ(io.frames, 30) << "ended in the frame the quit came";
        EXPECT_EQ(cb.calls, 0);
        EXPECT_EQ(golfer.GetSwing()->club, 99);
        MSG m{};
        ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "left for the main loop";
        EXPECT_EQ(m.wParam, 7u) << "with its exit code";
    }
}

TEST_F(Swing, OnlyFreshClicksCountAndOtherMessagesStay) {
    TriClickMeter meter(nullptr, 1.0f, CPoint(0, 0));
    PostMessageA(nullptr, WM_USER + 5, 1, 2);
    ScriptedIO io({{50, WM_MOUSEMOVE},
                   {60, WM_RBUTTONDOWN},
                   {70, WM_LBUTTONUP},
                   {80, WM_KEYDOWN, 'A'},
                   {90, WM_KEYDOWN, VK_SPACE, 1L << 30}});  // a held key repeating
    EXPECT_FALSE(RunMeterSwing(io, meter, nullptr, 20)) << "the pass bound ends a swing never started";
    EXPECT_EQ(io.frames, 20);
    EXPECT_EQ(meter.clicks, 0u);
    EXPECT_TRUE(meter.IsFinished()) << "finished where it stood";
    SwingResult r = FromMeter(meter, ShotPlan{});
    EXPECT_TRUE(r.missed);

    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "input taken";
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u) << "other messages wait for the main loop";
}

TEST_F(Swing, FromMeterNeedsAFinishedSwing) {
    TriClickMeter meter(nullptr, 1.0f, CPoint(0, 0));
    ShotPlan plan;
    EXPECT_TRUE(FromMeter(meter, plan).missed) << "idle";
    meter.SetNewSwing(nullptr, nullptr);
    meter.Click();
    platform::AdvanceClock(500);
    meter.Click();
    EXPECT_TRUE(FromMeter(meter, plan).missed) << "accuracy not yet clicked";
    platform::AdvanceClock(500);
    meter.Click();
    SwingResult r = FromMeter(meter, plan);
    EXPECT_FALSE(r.missed);
    EXPECT_NEAR(r.power, 0.5, 1e-4);
}

TEST_F(Swing, ProgramFramesRunTheHookAndTheFixedClock) {
    int drawn = 0;
    golfsim::play::SetSwingFrameHook([&] { ++drawn; });
    DWORD before = platform::Now();
    golfsim::play::ProgramSwingIO().Frame();
    golfsim::play::ProgramSwingIO().Frame();
    golfsim::play::SetSwingFrameHook(nullptr);
    golfsim::play::ProgramSwingIO().Frame();
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(platform::Now() - before, 3 * kStep);
}

}  // namespace

namespace {

// The figure's swing follows the meter: back as the marker rises, down
// towards the ball (reached only as the ball leaves), the finish at the end.
TEST(SwingPhase, FollowsTheMeterStates) {
    using namespace golfsim::view;
    struct Case {
        const char* name;
        TriClickMeter::Phase phase;
        float marker, power;
        float want;
    };
    const Case cases[] = {
        {"idle", TriClickMeter::PHASE_IDLE, 0, 0, kSwingAddress},
        {"ready", TriClickMeter::PHASE_READY, 0, 0, kSwingAddress},
        {"half back", TriClickMeter::PHASE_POWER, 50, 0, kSwingTop / 2},
        {"full back", TriClickMeter::PHASE_POWER, 100, 0, kSwingTop},
        {"past full", TriClickMeter::PHASE_POWER, 140, 0, kSwingTop},
        {"down from full", TriClickMeter::PHASE_DIRECTION, 100, 100, kSwingTop},
        {"down from 80 %", TriClickMeter::PHASE_DIRECTION, 80, 80, kSwingTop * 0.8f},
        {"halfway down", TriClickMeter::PHASE_DIRECTION, 50, 100, (kSwingTop + golfsim::play::kSwingApproach) / 2},
        {"accuracy point", TriClickMeter::PHASE_DIRECTION, 0, 60, golfsim::play::kSwingApproach},
        {"ran out", TriClickMeter::PHASE_DIRECTION, -15, 60, golfsim::play::kSwingLastBefore},
        {"odd marker", TriClickMeter::PHASE_DIRECTION, NAN, NAN, golfsim::play::kSwingApproach},
        {"finished", TriClickMeter::PHASE_FINISHED, -3, 60, kSwingFinish},
    };
    for (const Case& c : cases) {
        TriClickMeter meter(nullptr, 1.0f, CPoint(0, 0));
        meter.phase = c.phase;
        meter.marker = c.marker;
        meter.percents[0] = c.power;
        EXPECT_NEAR(c.want, golfsim::play::SwingPhaseFor(meter), 1e-4) << c.name;
    }
}

// Shown once per frame over a whole scripted swing: never backwards.
TEST_F(Swing, FigureSeesTheMeterBeforeEachFrame) {
    class Watching : public ScriptedIO {
    public:
        using ScriptedIO::ScriptedIO;
        void MeterShown(const TriClickMeter& meter) override {
            phases.push_back(golfsim::play::SwingPhaseFor(meter));
            if (meter.GetPhase() == TriClickMeter::PHASE_POWER) top = std::max(top, phases.back());
        }
        std::vector<float> phases;
        float top = 0;  // the furthest back while the power marker rose
    };
    TriClickMeter meter(nullptr, 1.0f, CPoint(0, 0));
    Watching io(Clicks({100, 900, 1760}));  // 80 %, 60 ms late
    ASSERT_TRUE(RunMeterSwing(io, meter));
    ASSERT_EQ(static_cast<int>(io.phases.size()), io.frames);
    EXPECT_EQ(golfsim::view::kSwingAddress, io.phases.front());
    for (size_t k = 1; k < io.phases.size(); ++k) EXPECT_GE(io.phases[k], io.phases[k - 1]) << k;
    EXPECT_NEAR(io.top, 0.8f * golfsim::view::kSwingTop, 0.02f);
    // Late, yet short of the ball: impact is the ball's first frame of flight.
    EXPECT_GT(io.phases.back(), golfsim::play::kSwingApproach);
    EXPECT_LT(io.phases.back(), golfsim::view::kSwingImpact);
}

}  // namespace

// A full meter plays the club no farther than the pin needs.
TEST(HumanPlan, FullMeterIsNoStrongerThanThePinNeeds) {
    using golfsim::play::Clubs;
    golfsim::play::ShotContext c;
    c.bag = Clubs::StandardBag();
    const double yard = 36.0;
    struct Case {
        double yards;
        int club;
        bool full;
    } cases[] = {
        {300, 0, true},    // driver to a far pin: a full swing
        {30, 19, false},   // a wedge that carries farther: softer
        {30, 0, false},    // the driver from 30 yards: much softer
    };
    for (const Case& k : cases) {
        c.pin = {0, 0, k.yards * yard};
        golfsim::play::ShotPlan plan = golfsim::play::HumanPlan(c, k.club, 0.0);
        EXPECT_EQ(plan.club, k.club);
        if (k.full) {
            EXPECT_DOUBLE_EQ(plan.power, 1.0) << k.yards;
        } else {
            EXPECT_LT(plan.power, 0.9) << k.yards << " yd, club " << k.club;
            EXPECT_GT(plan.power, 0.0);
        }
    }
    // The driver from 30 yards is swung softer than the wedge.
    c.pin = {0, 0, 30 * yard};
    EXPECT_LT(golfsim::play::HumanPlan(c, 0, 0.0).power, golfsim::play::HumanPlan(c, 19, 0.0).power);
}

// The caddie's plan near the green: the suggested club at a full meter, of
// any shot type, comes to rest near the pin on a flat green ("near": within
// a tenth of the distance and a yard), whatever the golfer's power.
TEST(HumanPlan, ChipsAndPitchesAtAFullMeterStopNearThePin) {
    using golfsim::flight::FlightResult;
    using golfsim::flight::Launch;
    using golfsim::flight::PlaneGround;
    const double yard = 36.0;
    const int types[] = {SHOT_NORMAL, SHOT_CHIP, SHOT_BUMP_AND_RUN, SHOT_PUNCH, SHOT_FLOP, SHOT_HIGH_SPIN};
    for (double attr : {0.7, 1.0, 1.25}) {
        for (double yards : {10.0, 15.0, 20.0, 25.0, 30.0, 40.0}) {
            for (int type : types) {
                SCOPED_TRACE(testing::Message() << yards << " yd, shot type " << type << ", power " << attr);
                golfsim::play::ShotContext c;
                c.bag = Clubs::StandardBag();
                c.lie = LIE_FAIRWAY;
                c.powerAttr = attr;
                c.pin = {0, 0, yards * yard};
                const golfsim::play::ShotSetup setup = golfsim::play::DefaultSetup(type);
                const int club = golfsim::play::SuggestClub(c);
                const ShotPlan plan = golfsim::play::HumanPlan(c, club, 0.0, false, setup);
                Launch l;
                ASSERT_TRUE(Clubs::LaunchFor(plan.club, plan.power, 0.0, attr, &l));
                golfsim::play::ShapeLaunch(setup, plan.club, &l);
                const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_GREEN));
                ASSERT_TRUE(r.ok) << r.error;
                EXPECT_NEAR(std::hypot(r.rest.x - c.pin.x, r.rest.z - c.pin.z), 0.0, yards * yard * 0.1 + yard)
                    << "carried " << r.carry / yard << " yd, at rest " << r.rest.z / yard << " yd";
            }
        }
    }
}

// How a 25-yard chip or pitch, planned to stop at the pin on a flat green,
// splits into carry and roll: the more loft, the more of the way it flies
// (a lob-wedge chip carries more than it rolls, a sand-wedge chip about as
// far as it rolls, a pitching wedge a third of the way, a 7-iron a fifth);
// a bump and run flies lower and runs more than a chip with the same club;
// a pitch flies most of the way, a flop nearly all of it.
TEST(HumanPlan, ChipsSplitCarryAndRollByLoftAndShotType) {
    using golfsim::flight::FlightResult;
    using golfsim::flight::Launch;
    using golfsim::flight::PlaneGround;
    const double yard = 36.0;
    struct Case {
        int club;
        int type;
        double lowShare, highShare;  // carry as a share of the distance to rest
    } cases[] = {
        {19, SHOT_CHIP, 0.52, 0.8},  {18, SHOT_CHIP, 0.4, 0.65},          {17, SHOT_CHIP, 0.25, 0.45},
        {16, SHOT_CHIP, 0.18, 0.38}, {14, SHOT_CHIP, 0.1, 0.25},          {19, SHOT_BUMP_AND_RUN, 0.3, 0.5},
        {14, SHOT_BUMP_AND_RUN, 0.04, 0.2}, {19, SHOT_NORMAL, 0.6, 0.95}, {17, SHOT_NORMAL, 0.4, 0.75},
        {19, SHOT_FLOP, 0.8, 1.1},
    };
    golfsim::play::ShotContext c;
    c.bag = Clubs::StandardBag();
    c.lie = LIE_FAIRWAY;
    c.pin = {0, 0, 25 * yard};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << Clubs::Get(k.club)->name << ", shot type " << k.type);
        const golfsim::play::ShotSetup setup = golfsim::play::DefaultSetup(k.type);
        const ShotPlan plan = golfsim::play::HumanPlan(c, k.club, 0.0, false, setup);
        Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(plan.club, plan.power, 0.0, 1.0, &l));
        golfsim::play::ShapeLaunch(setup, plan.club, &l);
        const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_GREEN));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.rest.z, c.pin.z, 2.5 * yard) << "the plan stops it at the pin";
        const double share = r.carry / r.rest.z;
        EXPECT_GE(share, k.lowShare) << "carried " << r.carry / yard << " yd of " << r.rest.z / yard;
        EXPECT_LE(share, k.highShare) << "carried " << r.carry / yard << " yd of " << r.rest.z / yard;
    }
}
