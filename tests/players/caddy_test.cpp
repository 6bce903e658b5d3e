// The caddie numbers clubs as the engine does (0 driver .. 20 putter) and
// knows their full-swing carries from the club table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/Caddy.h"
#include "engine/Player.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GolferProfile.h"

namespace {

using golfsim::play::ClubKind;
using golfsim::play::Clubs;

TEST(Caddy, DistancesFollowTheClubTable) {
    // Published tour-average carries for the clubs whose launch the table holds.
    struct Case {
        int club;
        int yards;  // 0: no full-swing distance
        int tolerance;
    };
    const Case cases[] = {
        {0, 275, 14},   // driver
        {14, 172, 9},   // 7 iron
        {17, 136, 7},   // pitching wedge
        {Clubs::kPutter, 0, 0},
        {13, 0, -1},    // the old putter number is now the 6 iron: a real distance
        {-1, 0, 0},
        {21, 0, 0},
        {1000, 0, 0},
    };
    Caddy caddy;
    ProCaddie pro;
    for (const Case& c : cases) {
        const int d = caddy.GetMaxClubDistance(c.club);
        if (c.tolerance < 0) {
            EXPECT_GT(d, 150) << c.club;
        } else {
            EXPECT_LE(std::abs(d - c.yards), c.tolerance) << c.club << ": " << d;
        }
        EXPECT_EQ(d, pro.GetMaxClubDistance(c.club)) << c.club;
        if (d == 0) {
            EXPECT_EQ(0.0f, caddy.GetMaxClubPower(c.club)) << c.club;
        }
    }
    // Carries fall from the driver to the lob wedge; power is the share of
    // the driver's carry.
    EXPECT_FLOAT_EQ(1.0f, caddy.GetMaxClubPower(0));
    for (int c = 1; c < Clubs::kPutter; ++c) {
        EXPECT_LT(caddy.GetMaxClubDistance(c), caddy.GetMaxClubDistance(c - 1)) << c;
        EXPECT_LT(caddy.GetMaxClubPower(c), caddy.GetMaxClubPower(c - 1)) << c;
        EXPECT_NEAR(caddy.GetMaxClubPower(c) * caddy.GetMaxClubDistance(0), caddy.GetMaxClubDistance(c), 1.0) << c;
    }
    EXPECT_NEAR(caddy.GetMaxProDistance(), caddy.GetMaxClubDistance(0), 0.5f);
}

// The caddie gives the distances of the golfer set on it (a copy of his
// values): a starting career golfer's clubs all carry shorter, a tour
// player's as the table; a copied golfer's caddie keeps them after the
// golfer it was made for is gone.
TEST(Caddy, DistancesAreTheGolfersSet) {
    Caddy tour;
    CaddyGolfer starting;
    starting.power = golfsim::play::PowerOfAttribute(0);
    starting.ownEquipment = true;
    auto* source = new CareerPlayer;
    source->GetCaddie()->SetGolfer(starting);
    CareerPlayer copy(*source);
    delete source;
    ClubCaddie* caddie = copy.GetCaddie();
    for (int c = 0; c < Clubs::kPutter; ++c) {
        EXPECT_LT(caddie->GetMaxClubDistance(c), tour.GetMaxClubDistance(c) * 0.9) << c;
        EXPECT_GT(caddie->GetMaxClubDistance(c), tour.GetMaxClubDistance(c) * 0.6) << c;
    }
    EXPECT_EQ(caddie->GetMaxClubDistance(Clubs::kPutter), 0);
    EXPECT_NEAR(caddie->GetMaxProDistance(), tour.GetMaxProDistance(), 0.01f) << "a pro's is a pro's";
    caddie->SetGolfer(CaddyGolfer{});
    for (int c = 0; c <= Clubs::kPutter; ++c) EXPECT_EQ(caddie->GetMaxClubDistance(c), tour.GetMaxClubDistance(c)) << c;
}

TEST(Caddy, ShotTypesAndClubsUseTheEngineNumbers) {
    Caddy caddy;
    struct TypeCase {
        int club;
        ShotTypeE type;
    };
    for (const TypeCase& c : {TypeCase{Clubs::kPutter, SHOT_PUTT}, TypeCase{13, SHOT_NORMAL}, TypeCase{0, SHOT_NORMAL},
                              TypeCase{17, SHOT_NORMAL}, TypeCase{-1, SHOT_NORMAL}, TypeCase{21, SHOT_NORMAL}})
        EXPECT_EQ(c.type, caddy.ChooseShotType(c.club)) << c.club;

    EXPECT_EQ(Clubs::kPutter, caddy.ChooseShotClub(SHOT_PUTT));
    EXPECT_EQ(0, caddy.ChooseShotClub(SHOT_POWER_TEE));
    for (ShotTypeE t : {SHOT_SAND, SHOT_FLOP}) {
        const golfsim::play::ClubData* chosen = Clubs::Get(caddy.ChooseShotClub(t));
        ASSERT_NE(nullptr, chosen) << t;
        EXPECT_EQ(ClubKind::Wedge, chosen->kind) << t;
    }
    EXPECT_TRUE(Clubs::IsIronType(caddy.ChooseShotClub(SHOT_BUMP_AND_RUN)));

    // Any club of the table can be held, nothing beyond it.
    caddy.ChangeClub(Clubs::kPutter);
    EXPECT_EQ(Clubs::kPutter, caddy.GetClub());
    EXPECT_EQ(Clubs::kPutter, caddy.ChooseShotClub(SHOT_NORMAL));
    caddy.ChangeClub(21);
    caddy.ChangeClub(-1);
    EXPECT_EQ(Clubs::kPutter, caddy.GetClub());
}

TEST(Caddy, GolferBagUsesTheEngineNumbers) {
    HumanPlayer p;
    for (int c = 0; c < Clubs::kCount; ++c) EXPECT_EQ(((Clubs::StandardBag() >> c) & 1u) != 0, p.ClubExists(c)) << c;
    p.MarkClubExists(Clubs::kPutter, false);
    EXPECT_FALSE(p.ClubExists(Clubs::kPutter));
    EXPECT_EQ(13, p.NumClubs());
    p.MarkClubExists(21, true);
    p.MarkClubExists(1, true);
    EXPECT_TRUE(p.ClubExists(1));
    EXPECT_EQ(14, p.NumClubs());
}

}  // namespace
