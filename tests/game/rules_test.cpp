// Relief by the rules of golf on a small made-up hole: water (back on the
// line), lateral water (two club lengths), out of bounds, unplayable lies
// (three options), free relief, re-drop then place, penalties on the card
// and stroke and distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Round.h"
#include "libs/golfsim/play/Rules.h"
#include "libs/golfsim/play/SavedRound.h"

using golfsim::play::Clubs;
using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::ShotOutcome;
using golfsim::play::SwingResult;
using golfsim::play::Vec3;
namespace rules = golfsim::play::rules;

namespace {

using golfsim::kYardF;
constexpr double kCL = rules::kClubLength;

coursestore::AreaDef Ellipse(uint32_t lie, float x, float z, float rx, float rz) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_ELLIPSE;
    a.p[0] = x, a.p[1] = z, a.p[2] = rx, a.p[3] = rz;
    return a;
}

coursestore::AreaDef Capsule(uint32_t lie, float x0, float z0, float x1, float z1, float r) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[0] = x0, a.p[1] = z0, a.p[2] = x1, a.p[3] = z1, a.p[4] = r;
    return a;
}

// A flat hole along +z: rough 45 yards either side of the line (off it,
// out of bounds), a fairway, a pond across the line at 150 to 160 yards,
// lateral water down the right, a cart path on the left, the green at 400.
std::shared_ptr<coursestore::CourseDef> MadeUpHole() {
    auto c = std::make_shared<coursestore::CourseDef>();
    c->name = "Rules";
    c->terrain = {0.0f, 0.0f, 1000.0f};
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins.push_back(APosition(0, 0, 400 * kYardF));
    h.areas.push_back(Capsule(LIE_ROUGH, 0, -10 * kYardF, 0, 420 * kYardF, 45 * kYardF));
    h.areas.push_back(Capsule(LIE_FAIRWAY, 0, 20 * kYardF, 0, 380 * kYardF, 16 * kYardF));
    h.areas.push_back(Ellipse(LIE_GREEN, 0, 400 * kYardF, 15 * kYardF, 15 * kYardF));
    h.areas.push_back(Capsule(LIE_WATER, -45 * kYardF, 155 * kYardF, 45 * kYardF, 155 * kYardF, 5 * kYardF));
    h.areas.push_back(Capsule(LIE_WATER | LIE_HAZARD, 30 * kYardF, 200 * kYardF, 30 * kYardF, 350 * kYardF, 5 * kYardF));
    h.areas.push_back(Capsule(LIE_ROUGH | LIE_FREE_DROP, -25 * kYardF, 200 * kYardF, -25 * kYardF, 350 * kYardF, 2 * kYardF));
    c->holes.push_back(h);
    return c;
}

double Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct RulesHole : ::testing::Test {
    std::unique_ptr<Round> round;
    Vec3 pin{0, 0, 400 * kYardF};

    // One golfer who drops by hand (or not), its ball placed at (x, z) yards.
    void Start(float xYd, float zYd, bool hand = true) {
        RoundSettings s;
        s.firstHole = s.lastHole = 1;
        s.tee = 0;
        s.maxStrokes = 20;
        std::string error;
        round = Round::Create(MadeUpHole(), s, &error);
        ASSERT_TRUE(round) << error;
        ASSERT_EQ(round->AddGolfer("Rae", true, 1.0, nullptr), 0);
        round->SetHandDrops(0, hand);
        ASSERT_TRUE(round->StartGame());
        ASSERT_TRUE(round->StartHole());
        ASSERT_TRUE(round->PlaceBall(0, Vec3{xYd * kYardF, 0, zYd * kYardF}));
    }
    // A putt along degrees (0 towards the green, 90 to the right).
    ShotOutcome Roll(double deg, double mps) {
        SwingResult s;
        s.plan.club = Clubs::kPutter;
        s.plan.aimDeg = deg;
        s.puttSpeedMps = s.plan.puttSpeedMps = mps;
        EXPECT_TRUE(round->PlayShot(0, s));
        return round->GetGolfer(0)->lastShot.outcome;
    }
    const golfsim::play::Golfer& G() { return *round->GetGolfer(0); }
    uint32_t Lie(const Vec3& p) { return round->LieAt(p); }
};

// The relief a ball at rest must take, by the lie it came to rest on, and
// what each costs.
TEST(ReliefRules, TheLieSaysTheReliefAndItsPenalty) {
    const struct {
        const char* name;
        uint32_t lie;
        rules::Relief relief;
        int penalty;
    } cases[] = {
        {"fairway", LIE_FAIRWAY, rules::Relief::None, 0},
        {"water", LIE_WATER, rules::Relief::Water, 1},
        {"lateral water", LIE_WATER | LIE_HAZARD, rules::Relief::LateralWater, 1},
        {"a hazard that is not water", LIE_HAZARD, rules::Relief::None, 0},
        {"unplayable", LIE_UNPLAYABLE, rules::Relief::Unplayable, 1},
        {"ground under repair", LIE_ROUGH | LIE_FREE_DROP, rules::Relief::Free, 0},
        {"out of bounds over water", LIE_OUT_OF_BOUNDS | LIE_WATER, rules::Relief::None, 0},
        {"water in an unplayable lie", LIE_WATER | LIE_UNPLAYABLE, rules::Relief::Water, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::ReliefForLie(c.lie), c.relief) << c.name;
        EXPECT_EQ(rules::PenaltyOf(rules::ReliefForLie(c.lie)), c.penalty) << c.name;
    }
}

// Into water the stroke and its penalty count at once; the ball waits at a
// spot behind the pond on the line from the hole through where it went in;
// a drop asked for off the line comes back onto it.
TEST_F(RulesHole, WaterDropsBehindOnTheLineFromTheHole) {
    Start(3, 140);
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    const Vec3 entry = G().lastShot.entry;
    EXPECT_EQ(G().current.strokes, 2);
    EXPECT_EQ(G().current.penalties, 1);
    ASSERT_TRUE(round->IsDropPending(0));
    const auto* d = round->Drop(0);
    EXPECT_EQ(d->kind, rules::Relief::Water);
    // The waiting ball: behind the margin point, on the line, playable.
    const Vec3 w = G().ball;
    EXPECT_GT(Flat(w, pin), Flat(entry, pin));
    const double cross = ((w.x - pin.x) * (entry.z - pin.z) - (w.z - pin.z) * (entry.x - pin.x)) / Flat(entry, pin);
    EXPECT_LT(std::abs(cross), 1.0);
    EXPECT_TRUE(rules::Droppable(Lie(w)));
    EXPECT_FALSE(round->IsGimmeAvailable(0));

    // The golfer stands ten yards to the side: the drop goes back onto the line.
    ASSERT_TRUE(round->DropBall(0, Vec3{w.x + 10 * kYardF, 0, w.z}));
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_LE(Flat(G().ball, w), 2 * kCL) << "rolled under a club length from a spot on the line";
    EXPECT_GE(Flat(G().ball, pin), Flat(entry, pin));
    EXPECT_EQ(G().current.strokes, 2) << "the penalty counted once";
    EXPECT_EQ(round->NextToPlay(), 0);
}

// Lateral water: the drop may be taken beside the margin point, within two
// club lengths and no nearer the hole; farther away it is brought within.
TEST_F(RulesHole, LateralWaterDropsWithinTwoClubLengths) {
    struct Case {
        const char* name;
        double sideIn;   // from the margin point towards the fairway
        double backIn;   // away from the hole
        bool asked;      // the spot asked for is taken as it is
    } cases[] = {
        {"a club length back", 0, kCL, true},
        {"in and back", kCL, 1.5 * kCL, true},
        {"ten yards in", 10 * kYardF, 0, false},
        {"nearer the hole", kCL, -kCL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(20, 250);
        ASSERT_EQ(Roll(80, 10), ShotOutcome::Water);
        ASSERT_TRUE(round->IsDropPending(0));
        EXPECT_EQ(round->Drop(0)->kind, rules::Relief::LateralWater);
        EXPECT_EQ(G().current.strokes, 2);
        const Vec3 entry = G().lastShot.entry;
        round->SetDropRoll([](const Vec3& spot, int) { return spot; });
        const Vec3 want{entry.x - c.sideIn, 0, entry.z - c.backIn};
        ASSERT_TRUE(round->DropBall(0, want));
        ASSERT_FALSE(round->IsDropPending(0));
        const Vec3 b = G().ball;
        EXPECT_EQ(Flat(b, want) < 1.0, c.asked);
        EXPECT_LE(Flat(b, entry), 2 * kCL + 1e-3);
        EXPECT_GE(Flat(b, pin), Flat(entry, pin) - 1e-3);
        EXPECT_TRUE(rules::Droppable(Lie(b)));
    }
}

// Out of bounds: stroke and distance at once, no drop to take.
TEST_F(RulesHole, OutOfBoundsIsStrokeAndDistance) {
    Start(-40, 100);
    const Vec3 from = G().ball;
    ASSERT_EQ(Roll(-90, 10), ShotOutcome::OutOfBounds);
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_LT(Flat(G().ball, from), 1e-6);
    EXPECT_EQ(G().current.strokes, 2);
    EXPECT_EQ(G().current.penalties, 1);
}

// An unplayable lie, declared: one stroke, and each of the three options.
TEST_F(RulesHole, UnplayableOffersThreeOptions) {
    struct Case {
        const char* name;
        int option;  // 0 stroke and distance, 1 two club lengths, 2 back on the line
    } cases[] = {{"stroke and distance", 0}, {"two club lengths", 1}, {"back on the line", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(-10, 250);
        const Vec3 from = G().ball;
        ASSERT_EQ(Roll(0, 6.0), ShotOutcome::Rest);
        const Vec3 lie = G().ball;
        ASSERT_GT(Flat(lie, from), kCL * 3) << "the ball moved on";
        ASSERT_EQ(G().current.strokes, 1);
        ASSERT_TRUE(round->DeclareUnplayable(0));
        EXPECT_FALSE(round->DeclareUnplayable(0)) << "once";
        round->SetDropRoll([](const Vec3& spot, int) { return spot; });
        Vec3 want;
        if (c.option == 0) want = Vec3{from.x - 10, 0, from.z};
        if (c.option == 1) want = Vec3{lie.x - kCL, 0, lie.z};
        if (c.option == 2) {
            const double k = (Flat(lie, pin) + 20 * kYardF) / Flat(lie, pin);
            want = Vec3{pin.x + (lie.x - pin.x) * k, 0, pin.z + (lie.z - pin.z) * k};
        }
        ASSERT_TRUE(round->DropBall(0, want));
        EXPECT_FALSE(round->IsDropPending(0));
        EXPECT_LT(Flat(G().ball, want), 1.0) << "each option is taken where asked";
        EXPECT_EQ(G().current.strokes, 2);
        EXPECT_EQ(G().current.penalties, 1);
    }
}

// A declared unplayable may be taken back before the drop: no stroke.
// Nothing is declared on the tee or on the green.
TEST_F(RulesHole, UnplayableTakenBackCostsNothing) {
    Start(-10, 250);
    EXPECT_FALSE(round->DeclareUnplayable(0)) << "no stroke played yet";
    ASSERT_EQ(Roll(0, 2.0), ShotOutcome::Rest);
    const Vec3 lie = G().ball;
    ASSERT_TRUE(round->DeclareUnplayable(0));
    EXPECT_TRUE(round->LiftBall(0));
    ASSERT_TRUE(round->CancelDrop(0));
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_LT(Flat(G().ball, lie), 1e-6);
    EXPECT_EQ(G().current.strokes, 1);
    EXPECT_FALSE(round->CancelDrop(0));
}

// A ball on the cart path takes free relief: no stroke, out of the marked
// ground, within a club length of the nearest point of relief, no nearer.
TEST_F(RulesHole, FreeReliefFromTheCartPath) {
    Start(-25, 240);
    const Vec3 from = G().ball;
    ASSERT_TRUE(Lie(from) & LIE_FREE_DROP);
    ASSERT_EQ(Roll(0, 1.2), ShotOutcome::Rest);
    ASSERT_TRUE(Lie(G().ball) & LIE_FREE_DROP) << "still on the path";
    const Vec3 on = G().ball;
    ASSERT_TRUE(round->IsDropPending(0));
    const auto* d = round->Drop(0);
    EXPECT_EQ(d->kind, rules::Relief::Free);
    const Vec3 npr = d->area.reference;
    EXPECT_FALSE(Lie(npr) & LIE_FREE_DROP);
    EXPECT_LE(Flat(npr, on), 2.5 * kYardF) << "the nearest point off a path 4 yards wide";
    // Dropped as asked (the roll left out), then by the rule's own roll.
    round->SetDropRoll([](const Vec3& spot, int) { return spot; });
    ASSERT_TRUE(round->DropBall(0, on));
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_FALSE(Lie(G().ball) & LIE_FREE_DROP);
    EXPECT_LE(Flat(G().ball, npr), kCL + 1e-3);
    EXPECT_GE(Flat(G().ball, pin), Flat(npr, pin) - 1e-3);
    EXPECT_EQ(G().current.strokes, 1);
    EXPECT_EQ(G().current.penalties, 0);

    Start(-25, 240);
    ASSERT_EQ(Roll(0, 1.2), ShotOutcome::Rest);
    ASSERT_TRUE(round->SettleDrop(0));
    EXPECT_FALSE(Lie(G().ball) & LIE_FREE_DROP);
    EXPECT_EQ(G().current.strokes, 1);
}

// A dropped ball that rolls nearer the hole is dropped again, then placed
// where the second drop struck the ground; no third drop.
TEST_F(RulesHole, RedropThenPlace) {
    Start(3, 140);
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    int drops = 0;
    round->SetDropRoll([&](const Vec3& s, int) {
        ++drops;
        return Vec3{s.x, 0, s.z + 3 * kCL};
    });
    const Vec3 at = round->Drop(0)->spot;
    ASSERT_TRUE(round->DropBall(0, at));
    ASSERT_TRUE(round->IsDropOutside(0));
    EXPECT_FALSE(round->DropBall(0, at)) << "lifted first";
    ASSERT_TRUE(round->Redrop(0));
    EXPECT_FALSE(round->IsDropOutside(0));
    ASSERT_TRUE(round->DropBall(0, Vec3{at.x + 5 * kYardF, 0, at.z}));
    ASSERT_TRUE(round->IsDropOutside(0));
    EXPECT_FALSE(round->Redrop(0)) << "one re-drop";
    ASSERT_TRUE(round->PlaceDrop(0));
    EXPECT_EQ(drops, 2);
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_LT(Flat(G().ball, at), 1e-6) << "placed at the spot of the drops";
    EXPECT_EQ(G().current.strokes, 2);
}

// Stroke and distance from the drop menu: back where the last shot was
// played; out of water the penalty already counted, out of an unplayable
// lie it counts now.
TEST_F(RulesHole, ReHitPlaysAgainFromTheLastSpot) {
    Start(3, 140);
    const Vec3 from = G().ball;
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    ASSERT_TRUE(round->ReHit(0));
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_LT(Flat(G().ball, from), 1e-6);
    EXPECT_EQ(G().current.strokes, 2);

    Start(-10, 250);
    const Vec3 start = G().ball;
    ASSERT_EQ(Roll(0, 2.0), ShotOutcome::Rest);
    ASSERT_TRUE(round->DeclareUnplayable(0));
    ASSERT_TRUE(round->ReHit(0));
    EXPECT_LT(Flat(G().ball, start), 1e-6);
    EXPECT_EQ(G().current.strokes, 2);
    EXPECT_EQ(G().current.penalties, 1);
    EXPECT_EQ(round->NextToPlay(), 0);

    Start(0, 100);
    EXPECT_FALSE(round->ReHit(0)) << "no shot to play again";
}

// A golfer who does not drop by hand (a computer) takes the relief at once.
TEST_F(RulesHole, ReliefTakenAtOnceWithoutTheDropFlow) {
    Start(3, 140, false);
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_TRUE(rules::Droppable(Lie(G().ball)));
    EXPECT_GT(Flat(G().ball, pin), Flat(G().lastShot.entry, pin));
    EXPECT_EQ(G().current.strokes, 2);
}

// A relief still pending when the golfer picks up, or at the next hole, is gone.
TEST_F(RulesHole, PickingUpEndsAPendingRelief) {
    Start(3, 140);
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    ASSERT_TRUE(round->IsDropPending(0));
    ASSERT_TRUE(round->PickUp(0));
    EXPECT_FALSE(round->IsDropPending(0));
    EXPECT_EQ(round->Drop(0), nullptr);
}

// A hand-dropping golfer whose swing comes before the drop never plays
// from the water: the relief is settled by the rule first.
TEST_F(RulesHole, NoStrokeFromWhereReliefIsDue) {
    Start(3, 140);
    ASSERT_EQ(Roll(8, 12), ShotOutcome::Water);
    ASSERT_TRUE(round->IsDropPending(0));
    ASSERT_EQ(Roll(0, 1.0), ShotOutcome::Rest);
    EXPECT_FALSE(rules::ReliefForLie(G().lastShot.fromLie) == rules::Relief::Water);
    EXPECT_TRUE(rules::Droppable(G().lastShot.fromLie));
    EXPECT_EQ(G().current.strokes, 3);
}

}  // namespace

namespace {

// Two golfers on the made-up hole, both dropping by hand.
std::unique_ptr<Round> TwoGolfers() {
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    s.tee = 0;
    s.maxStrokes = 20;
    std::string error;
    auto round = Round::Create(MadeUpHole(), s, &error);
    if (!round) return nullptr;
    for (const char* name : {"Rae", "Sol"}) round->SetHandDrops(round->AddGolfer(name, true, 1.0, nullptr), true);
    if (!round->StartGame() || !round->StartHole()) return nullptr;
    return round;
}

}  // namespace

// Who plays again (after a missed ball, after a drop by hand) is kept in the
// saved round, read back, and plays first when the round is restored; the
// first golfer as well as the last.
TEST(SavedRoundTurn, WhoPlaysAgainIsSavedAndPlaysFirstOnResume) {
    const struct {
        const char* name;
        int golfer;
        bool water;  // into water and dropped by hand; else a missed ball
    } cases[] = {
        {"the first golfer misses the ball", 0, false},
        {"the second golfer misses the ball", 1, false},
        {"the first golfer drops out of water", 0, true},
        {"the second golfer drops out of water", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto round = TwoGolfers();
        ASSERT_TRUE(round);
        auto putt = [&](int golfer, double mps, bool missed) {
            SwingResult s;
            s.plan.club = Clubs::kPutter;
            s.plan.aimDeg = 8;
            s.puttSpeedMps = s.plan.puttSpeedMps = mps;
            s.missed = missed;
            return round->PlayShot(golfer, s);
        };
        // Without its turn again, the other golfer would play next: the
        // second one by the honour of the tee, the first one as the farther.
        if (c.golfer == 1) {
            ASSERT_TRUE(round->PlaceBall(0, Vec3{0, 0, 20 * kYardF}));
            ASSERT_TRUE(putt(0, 1.0, false));
        }
        ASSERT_TRUE(round->PlaceBall(c.golfer, c.water ? Vec3{3 * kYardF, 0, 140 * kYardF} : Vec3{0, 0, 390 * kYardF}));
        ASSERT_TRUE(putt(c.golfer, 12.0, !c.water));
        if (c.water) {
            ASSERT_EQ(round->GetGolfer(c.golfer)->lastShot.outcome, ShotOutcome::Water);
            ASSERT_TRUE(round->IsDropPending(c.golfer));
            ASSERT_TRUE(round->DropBall(c.golfer, round->GetGolfer(c.golfer)->ball));
        } else {
            ASSERT_EQ(round->GetGolfer(c.golfer)->lastShot.outcome, ShotOutcome::Missed);
        }
        ASSERT_EQ(round->NextToPlay(), c.golfer);

        golfsim::play::SavedRound saved;
        round->SaveState(&saved);
        EXPECT_EQ(saved.playsAgain, c.golfer);
        const std::vector<uint8_t> bytes = golfsim::play::EncodeRounds({saved});
        std::vector<golfsim::play::SavedRound> back;
        ASSERT_TRUE(golfsim::play::DecodeRounds(bytes.data(), bytes.size(), &back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].playsAgain, c.golfer);

        auto resumed = TwoGolfers();
        ASSERT_TRUE(resumed);
        ASSERT_TRUE(resumed->RestoreBalls(back[0]));
        EXPECT_EQ(resumed->NextToPlay(), c.golfer) << "the same golfer plays again";
    }
}

// A ball still on its tee after a stroke (a missed ball, or a drive out of
// bounds played again from the tee) keeps the tee over a save and a resume,
// so the lie the HUD reads ("Tee") is the same after; a ball played off the
// tee lies on the ground it came to rest on, before and after alike.
TEST(SavedRoundTurn, TheBallsLieIsTheSameAfterTheResume) {
    const struct {
        const char* name;
        int club;  // a putt at 6 m/s or a full swing
        double deg;
        bool missed;
        ShotOutcome outcome;
        bool onTee;
    } cases[] = {
        {"a missed ball stays on its tee", 0, 0, true, ShotOutcome::Missed, true},
        {"out of bounds: played again from the tee", 0, -60, false, ShotOutcome::OutOfBounds, true},
        {"a ball rolled off the tee onto the ground", Clubs::kPutter, 0, false, ShotOutcome::Rest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto round = TwoGolfers();
        ASSERT_TRUE(round);
        SwingResult s;
        s.plan.club = c.club;
        s.plan.aimDeg = c.deg;
        if (c.club == Clubs::kPutter) s.puttSpeedMps = s.plan.puttSpeedMps = 6;
        s.missed = c.missed;
        ASSERT_TRUE(round->PlayShot(0, s));
        ASSERT_EQ(round->GetGolfer(0)->lastShot.outcome, c.outcome);
        const uint32_t lie = round->GetGolfer(0)->lie;
        ASSERT_EQ((lie & LIE_ON_TEE) != 0, c.onTee) << std::hex << lie;

        golfsim::play::SavedRound saved;
        round->SaveState(&saved);
        const std::vector<uint8_t> bytes = golfsim::play::EncodeRounds({saved});
        std::vector<golfsim::play::SavedRound> back;
        ASSERT_TRUE(golfsim::play::DecodeRounds(bytes.data(), bytes.size(), &back));
        ASSERT_EQ(back.size(), 1u);
        auto resumed = TwoGolfers();
        ASSERT_TRUE(resumed);
        ASSERT_TRUE(resumed->RestoreBalls(back[0]));
        EXPECT_EQ(resumed->GetGolfer(0)->lie, lie) << std::hex << resumed->GetGolfer(0)->lie << " after, " << lie
                                                   << " before";
        EXPECT_LT(Flat(resumed->GetGolfer(0)->ball, round->GetGolfer(0)->ball), 1e-3);
        EXPECT_EQ(resumed->GetGolfer(0)->current.strokes, round->GetGolfer(0)->current.strokes);
    }
}
