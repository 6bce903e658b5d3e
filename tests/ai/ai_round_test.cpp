// Computer golfers playing Heathfield alone: a plain loop of decide, fly or
// roll, and replay from the previous spot after water or out of bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/flight/Putting.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::play;
using golfsim::flight::CourseGround;
using golfsim::flight::GroundSample;
using golfsim::flight::Vec3;

namespace {

const std::string kRoot = VO_INSTALL_ROOT;
constexpr int kMaxStrokes = 12;

struct HoleScore {
    int strokes = 0;
    bool holed = false;
};

// One hole from the back tee, capped at kMaxStrokes.
HoleScore PlayHole(AIDecider& golfer, const coursestore::CourseDef& course, int index, int pinIndex, Rng& rng,
                   double powerAttr) {
    const coursestore::HoleDef& hole = course.holes[index];
    CourseGround ground(course.terrain, hole);
    const APosition& p = hole.pins[pinIndex % hole.pins.size()];
    golfsim::flight::Cup cup;
    cup.centre = {p.x, p.y, p.z};
    Vec3 ball{hole.tees[4].x, hole.tees[4].y, hole.tees[4].z};
    uint32_t lie = LIE_TEE_BOX;
    HoleScore score;
    while (score.strokes < kMaxStrokes) {
        ShotContext ctx;
        ctx.hole = &hole;
        ctx.ground = &ground;
        ctx.ball = ball;
        ctx.lie = lie;
        ctx.pin = cup.centre;
        ctx.windMph = {course.windX, 0, course.windZ};
        ctx.bag = Clubs::StandardBag();
        ctx.powerAttr = powerAttr;
        ctx.strokes = score.strokes;
        SwingResult s = golfer.Decide(ctx, rng);
        EXPECT_TRUE(ctx.bag & (1u << s.plan.club)) << s.plan.club;
        ++score.strokes;
        if (s.missed) continue;
        double dir = s.plan.aimDeg + s.errorDeg;
        Vec3 rest;
        uint32_t restLie = 0;
        bool gone = false;
        if (Clubs::IsPutter(s.plan.club)) {
            golfsim::flight::PuttConfig cfg;
            cfg.stimp = ctx.stimp;
            golfsim::flight::PuttResult r = golfsim::flight::Putt(ball, s.puttSpeedMps, dir, cup, ground, cfg);
            EXPECT_TRUE(r.ok) << r.error;
            if (r.finish == golfsim::flight::PuttFinish::Holed) {
                score.holed = true;
                return score;
            }
            gone = r.finish != golfsim::flight::PuttFinish::Rest;
            rest = r.rest;
            restLie = r.restLie;
        } else {
            // Launched as the round does: the golfer, from the lie at the ball.
            golfsim::flight::Launch l;
            GolferProfile golfer = ctx.golfer;
            golfer.power = powerAttr;
            EXPECT_TRUE(Clubs::LaunchFor(s.plan.club, s.power, 0.0, golfer, LieOf(ctx), &l));
            l.directionDeg = std::remainder(dir, 360.0);
            golfsim::flight::FlightConfig cfg;
            cfg.stimp = ctx.stimp;
            golfsim::flight::FlightResult r = golfsim::flight::Simulate(l, ball, ctx.windMph, ground, cfg);
            EXPECT_TRUE(r.ok) << r.error;
            gone = r.finish == golfsim::flight::Finish::Water || r.finish == golfsim::flight::Finish::OutOfBounds ||
                   r.finish == golfsim::flight::Finish::StepLimit;
            rest = r.rest;
            restLie = r.restLie;
        }
        if (gone) {
            ++score.strokes;  // stroke and distance
            continue;
        }
        ball = rest;
        lie = restLie;
    }
    return score;
}

int PlayRound(AIDecider& golfer, const coursestore::CourseDef& course, uint64_t seed, double powerAttr,
              int* holedAll) {
    Rng rng(seed);
    int total = 0;
    *holedAll = 1;
    for (int h = 0; h < 18; ++h) {
        HoleScore s = PlayHole(golfer, course, h, static_cast<int>(seed) + h, rng, powerAttr);
        total += s.strokes;
        if (!s.holed) *holedAll = 0;
    }
    return total;
}

class AIRound : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(coursestore::LoadCourseFile((kRoot + "/Data/Courses/Heathfield.crs").c_str(), &course, &error))
            << error;
        ASSERT_EQ(course.holes.size(), 18u);
        for (const auto& h : course.holes) par += h.par;
    }
    AIAbilityVal Load(const char* name) {
        AIAbilityVal v;
        EXPECT_TRUE(golfsim::ReadAbilityFile((kRoot + "/Data/Ability/" + name + ".aia").c_str(), v)) << name;
        return v;
    }
    coursestore::CourseDef course;
    int par = 0;
};

// Moreau is the strongest demo golfer, Lindqvist the weakest: over a few
// rounds Moreau scores its record, Lindqvist more.
TEST_F(AIRound, StrongGolferNearParWeakerOneHigher) {
    AIAbilityVal strongV = Load("Moreau"), weakV = Load("Lindqvist");
    AIDecider strong(strongV), weak(weakV);
    const double strongAttr = AIDecider::PowerAttrFor(strongV), weakAttr = AIDecider::PowerAttrFor(weakV);
    double strongSum = 0, weakSum = 0;
    const uint64_t seeds[] = {1, 7, 42, 1234, 99991, 31337};
    for (uint64_t seed : seeds) {
        int holed = 0;
        int s = PlayRound(strong, course, seed, strongAttr, &holed);
        EXPECT_TRUE(holed) << "seed " << seed;
        int w = PlayRound(weak, course, seed, weakAttr, &holed);
        std::printf("seed %llu: strong %d weak %d (par %d)\n", static_cast<unsigned long long>(seed), s, w, par);
        strongSum += s;
        weakSum += w;
    }
    const double n = sizeof seeds / sizeof seeds[0];
    // One round's score lies some strokes either side; the average is the record's.
    EXPECT_NEAR(strongSum / n, strongV.averageScore, 3);
    EXPECT_GT(weakSum / n, strongSum / n + 1.5);
}

}  // namespace
