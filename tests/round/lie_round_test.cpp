// The round launches a shot from the lie its ball is in, with the golfer's
// profile and the round's rough length: a flat hole with fairway, rough and
// a fairway bunker side by side, one golfer placed in each and the same
// swing played; and from a ball on a tilted patch of fairway, each slope
// against flat ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/Round.h"

using golfsim::play::Clubs;
using golfsim::play::GolferProfile;
using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::SwingResult;
using golfsim::flight::Vec3;

namespace {

using golfsim::kYard;
constexpr double kHoleLength = 400 * kYard;
constexpr int k5Iron = 12;

coursestore::AreaDef Strip(uint32_t lie, double x, double halfWidth) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[0] = a.p[2] = static_cast<float>(x);
    a.p[1] = 0;
    a.p[3] = static_cast<float>(kHoleLength);
    a.p[4] = static_cast<float>(halfWidth);
    return a;
}

// Flat ground: rough everywhere, a fairway strip down the middle and a
// bunker strip 40 yards left of it; the green at the far end.
std::shared_ptr<coursestore::CourseDef> Course(float slopeX = 0, float slopeZ = 0) {
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins = {APosition(0, 0, static_cast<float>(kHoleLength))};
    h.line = {APosition(0, 0, 0), APosition(0, 0, static_cast<float>(kHoleLength))};
    h.areas.push_back(Strip(LIE_ROUGH, 0, 120 * kYard));
    h.areas.push_back(Strip(LIE_FAIRWAY, 0, 15 * kYard));
    h.areas.push_back(Strip(LIE_BUNKER, -40 * kYard, 8 * kYard));
    coursestore::AreaDef green;
    green.lie = LIE_GREEN;
    green.shape = coursestore::AREA_ELLIPSE;
    green.p[1] = static_cast<float>(kHoleLength);
    green.p[2] = green.p[3] = static_cast<float>(15 * kYard);
    h.areas.push_back(green);
    // A tilted patch 5 yards across about the point 150 yards out on the
    // fairway; flat ground all round it.
    if (slopeX != 0 || slopeZ != 0) {
        h.green.x = 0;
        h.green.z = static_cast<float>(150 * kYard);
        h.green.radiusX = h.green.radiusZ = static_cast<float>(5 * kYard);
        h.green.slopeX = slopeX;
        h.green.slopeZ = slopeZ;
        h.green.blend = 36;
    }
    auto c = std::make_shared<coursestore::CourseDef>();
    c->name = "Flat";
    c->terrain = {0.0f, 0.0f, 1000.0f};
    c->holes.push_back(h);
    return c;
}

// A full straight 5-iron from the point by the golfer; the yards the ball
// went, and the lie it was struck from.
double Hit(const Vec3& from, const GolferProfile& golfer, int roughLength, uint32_t* lie) {
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    s.roughLength = roughLength;
    std::string error;
    auto round = Round::Create(Course(), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return 0;
    EXPECT_EQ(round->AddGolfer("G", true, 1.0, nullptr), 0);
    EXPECT_TRUE(round->SetProfile(0, golfer));
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    EXPECT_TRUE(round->PlaceBall(0, from));
    *lie = round->GetGolfer(0)->lie;
    SwingResult swing;
    swing.plan.club = k5Iron;
    swing.plan.power = swing.power = 1.0;
    EXPECT_TRUE(round->PlayShot(0, swing));
    const auto& shot = round->GetGolfer(0)->lastShot;
    return std::hypot(shot.to.x - shot.from.x, shot.to.z - shot.from.z) / kYard;
}

TEST(LieInTheRound, TheShotIsLaunchedFromItsLieByTheGolfer) {
    const GolferProfile tour;
    GolferProfile noRecovery;
    noRecovery.recovery = 0;
    uint32_t lie = 0;
    const double fairway = Hit({0, 0, 150 * kYard}, tour, 2, &lie);
    EXPECT_TRUE(lie & LIE_FAIRWAY);
    const double bunker = Hit({-40 * kYard, 0, 150 * kYard}, tour, 2, &lie);
    EXPECT_TRUE(lie & LIE_BUNKER);
    const double bunkerNoRecovery = Hit({-40 * kYard, 0, 150 * kYard}, noRecovery, 2, &lie);
    EXPECT_LT(bunker, 0.93 * fairway) << "a fairway bunker takes a 5-iron's distance";
    EXPECT_LT(bunkerNoRecovery, bunker) << "a golfer without recovery wins none of it back";
    // Rough: the longer the rough the shorter the same 5-iron from the same
    // spot (found where the ball sits down).
    Vec3 down{70 * kYard, 0, 150 * kYard};
    for (int i = 0; i < 200 && golfsim::play::SitAt(down.x, down.z) > 0.3; ++i) down.z += 7;
    ASSERT_LE(golfsim::play::SitAt(down.x, down.z), 0.3);
    const double shortRough = Hit(down, tour, 1, &lie);
    EXPECT_TRUE(lie & LIE_ROUGH);
    const double longRough = Hit(down, tour, 3, &lie);
    EXPECT_LT(longRough, shortRough - 10) << "long rough costs more than short";
}

// A full straight shot down the hole from the middle of the tilted patch:
// where it landed and came to rest, how high it flew, its ball speed.
struct Sloped {
    double carry = 0, side = 0, peak = 0, speed = 0;
};

Sloped HitFromSlope(float slopeX, float slopeZ, const GolferProfile& golfer, int club, bool leftHanded) {
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    std::string error;
    auto round = Round::Create(Course(slopeX, slopeZ), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return {};
    EXPECT_EQ(round->AddGolfer("G", true, 1.0, nullptr), 0);
    EXPECT_TRUE(round->SetProfile(0, golfer));
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    const Vec3 from{0, 0, 150 * kYard};
    EXPECT_TRUE(round->PlaceBall(0, from));
    SwingResult swing;
    swing.plan.club = club;
    swing.plan.power = swing.power = 1.0;
    swing.setup.leftHanded = leftHanded;
    EXPECT_TRUE(round->PlayShot(0, swing));
    const auto& shot = round->GetGolfer(0)->lastShot;
    Sloped out;
    out.speed = shot.ballSpeedMph;
    size_t top = 0;
    for (size_t i = 0; i < shot.trail.size(); ++i)
        if (shot.trail[i].y > shot.trail[top].y) top = i;
    out.peak = (shot.trail.empty() ? 0 : shot.trail[top].y - shot.from.y) / kYard;
    for (size_t i = top; i < shot.trail.size(); ++i) {
        if (shot.trail[i].y > 1.0) continue;  // the flat ground lies at 0
        out.carry = (shot.trail[i].z - shot.from.z) / kYard;
        out.side = (shot.trail[i].x - shot.from.x) / kYard;
        break;
    }
    return out;
}

// The slope at the ball, against the same shot from flat ground, by a tour
// player: uphill flies higher and shorter, downhill lower; a ball above a
// right-hander's feet (the ground rising to the right of the line) is
// pulled left, one below them pushed right; a left-hander's ball with the
// ground rising to the right lies below his feet and is pushed, to his
// left. All modest (a slope of one in ten moves a 7-iron some yards, not
// tens of them), and a golfer without recovery pays more of it.
TEST(LieInTheRound, TheSlopeAtTheBallShapesTheShot) {
    constexpr int k7Iron = 14, kPW = 17, k3Wood = 2;
    const GolferProfile tour;
    GolferProfile noRecovery;
    noRecovery.recovery = 0;
    enum Expect { Higher, Lower, Left, Right };
    struct Case {
        const char* slope;
        float slopeX, slopeZ;
        bool leftHanded;
        Expect expect;
    };
    const Case cases[] = {
        {"uphill", 0, 0.1f, false, Higher},
        {"downhill", 0, -0.1f, false, Lower},
        {"ball above the feet", 0.1f, 0, false, Left},
        {"ball below the feet", -0.1f, 0, false, Right},
        {"left-hander, ball below the feet", 0.1f, 0, true, Left},
        {"left-hander, ball above the feet", -0.1f, 0, true, Right},
    };
    for (int club : {k3Wood, k7Iron, kPW}) {
        const Sloped flat = HitFromSlope(0, 0, tour, club, false);
        EXPECT_NEAR(flat.side, 0.0, 0.5);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Clubs::Get(club)->name) + ", " + c.slope);
            const Sloped sloped = HitFromSlope(c.slopeX, c.slopeZ, tour, club, c.leftHanded);
            const Sloped worse = HitFromSlope(c.slopeX, c.slopeZ, noRecovery, club, c.leftHanded);
            switch (c.expect) {
            case Higher:
                EXPECT_GT(sloped.peak, flat.peak + 0.5);
                EXPECT_LT(sloped.carry, flat.carry - 1.0);
                EXPECT_LT(sloped.speed, flat.speed);
                EXPECT_GT(worse.peak, sloped.peak);
                break;
            case Lower:
                EXPECT_LT(sloped.peak, flat.peak - 0.5);
                EXPECT_LT(worse.peak, sloped.peak);
                break;
            case Left:
                EXPECT_LT(sloped.side, flat.side - 1.0);
                EXPECT_LT(worse.side, sloped.side);
                break;
            case Right:
                EXPECT_GT(sloped.side, flat.side + 1.0);
                EXPECT_GT(worse.side, sloped.side);
                break;
            }
            // Modest: within a tenth of the carry and a twentieth across.
            EXPECT_NEAR(sloped.carry, flat.carry, 0.1 * flat.carry);
            EXPECT_LT(std::fabs(sloped.side - flat.side), 0.05 * flat.carry);
        }
    }
    // The same shot from the same slope lands on the same inch.
    const Sloped a = HitFromSlope(0.07f, 0.05f, noRecovery, k7Iron, false);
    const Sloped b = HitFromSlope(0.07f, 0.05f, noRecovery, k7Iron, false);
    EXPECT_EQ(a.carry, b.carry);
    EXPECT_EQ(a.side, b.side);
}

}  // namespace
