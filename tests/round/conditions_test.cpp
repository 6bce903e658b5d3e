// The round's course conditions reach the ball: the rough length and the
// green condition change how far a ball landing there runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Round.h"

using golfsim::play::Clubs;
using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::SwingResult;

namespace {

constexpr double kYard = 36.0;

// A flat hole down +z from a tee at the origin, all `lie` where a full
// 7-iron comes down.
std::shared_ptr<coursestore::CourseDef> LandingOn(uint32_t lie) {
    auto c = std::make_shared<coursestore::CourseDef>();
    c->terrain = {0.0f, 0.0f, 1000.0f};
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins = {APosition(0, 0, 400 * kYard)};
    h.line = {APosition(0, 0, 0), APosition(0, 0, 400 * kYard)};
    coursestore::AreaDef all;
    all.lie = LIE_FAIRWAY;
    all.shape = coursestore::AREA_CAPSULE;
    all.p[1] = -20 * kYard;
    all.p[3] = 420 * kYard;
    all.p[4] = 60 * kYard;
    coursestore::AreaDef landing = all;
    landing.lie = lie;
    landing.p[1] = 120 * kYard;
    landing.p[3] = 260 * kYard;
    h.areas = {all, landing};
    c->holes.push_back(h);
    return c;
}

// Yards from the tee to where a full 7-iron struck down the hole comes to rest.
double SevenIronRest(uint32_t lie, RoundSettings s) {
    s.firstHole = s.lastHole = 1;
    std::string error;
    auto round = Round::Create(LandingOn(lie), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return 0;
    EXPECT_EQ(round->AddGolfer("G", true, 1.0, nullptr), 0);
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    SwingResult swing;
    swing.plan.club = 14;
    swing.plan.power = swing.power = 1.0;
    EXPECT_TRUE(round->PlayShot(0, swing));
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    EXPECT_TRUE(g->lie & lie);
    return g->ball.z / kYard;
}

}  // namespace

TEST(RoundConditions, RoughLengthAndGreenConditionReachTheBall) {
    struct Case {
        const char* name;
        uint32_t lie;
        void (*set)(RoundSettings&, int);
        int low, high;  // the setting's range; the ball runs farther at low
        bool lowRunsFarther;
    } cases[] = {
        {"rough length", LIE_ROUGH, [](RoundSettings& s, int v) { s.roughLength = v; }, 1, 3, true},
        {"green condition", LIE_GREEN, [](RoundSettings& s, int v) { s.greenCondition = v; }, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rest[6] = {};
        for (int v = c.low; v <= c.high; ++v) {
            RoundSettings s;
            c.set(s, v);
            rest[v] = SevenIronRest(c.lie, s);
        }
        for (int v = c.low + 1; v <= c.high; ++v) {
            if (c.lowRunsFarther) EXPECT_LT(rest[v], rest[v - 1]) << v;
            else EXPECT_GT(rest[v], rest[v - 1]) << v;
        }
        // The round's defaults are medium rough and a normal green.
        EXPECT_EQ(SevenIronRest(c.lie, RoundSettings{}), rest[c.lie == LIE_ROUGH ? 2 : 3]);
    }
}
