// The round launches a shot from the lie its ball is in, with the golfer's
// profile and the round's rough length: a flat hole with fairway, rough and
// a fairway bunker side by side, one golfer placed in each and the same
// swing played.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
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

constexpr double kYard = 36.0;
constexpr double kLength = 400 * kYard;
constexpr int k5Iron = 12;

coursestore::AreaDef Strip(uint32_t lie, double x, double halfWidth) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[0] = a.p[2] = static_cast<float>(x);
    a.p[1] = 0;
    a.p[3] = static_cast<float>(kLength);
    a.p[4] = static_cast<float>(halfWidth);
    return a;
}

// Flat ground: rough everywhere, a fairway strip down the middle and a
// bunker strip 40 yards left of it; the green at the far end.
std::shared_ptr<coursestore::CourseDef> Course() {
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins = {APosition(0, 0, static_cast<float>(kLength))};
    h.line = {APosition(0, 0, 0), APosition(0, 0, static_cast<float>(kLength))};
    h.areas.push_back(Strip(LIE_ROUGH, 0, 120 * kYard));
    h.areas.push_back(Strip(LIE_FAIRWAY, 0, 15 * kYard));
    h.areas.push_back(Strip(LIE_BUNKER, -40 * kYard, 8 * kYard));
    coursestore::AreaDef green;
    green.lie = LIE_GREEN;
    green.shape = coursestore::AREA_ELLIPSE;
    green.p[1] = static_cast<float>(kLength);
    green.p[2] = green.p[3] = static_cast<float>(15 * kYard);
    h.areas.push_back(green);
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

}  // namespace
