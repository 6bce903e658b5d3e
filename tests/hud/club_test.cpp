// The club panel: club folding and the bag's limits, choosing a club on the
// rack with the mouse and keys (the packets and the engine's club), the
// slide that always ends, and pictures of the open rack.
#include <gtest/gtest.h>

#include "engine/Caddy.h"
#include "engine/Course.h"
#include "engine/Position.h"
#include "engine/MachineSettings.h"
#include "hud/HudText.h"
#include "engine/PlayerCommand.h"
#include "hud/ClubIndicatorShell.h"
#include "libs/golfsim/play/GameDecider.h"
#include "round/PeerPackets.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::HudGame;

TEST(ClubTables, FoldingPicturesWidthsAndNames) {
    struct Row {
        int club, folded;
        unsigned short picture;
        int width;
        unsigned text;
    };
    const Row rows[] = {
        {0, 0, 12012, 79, 29330},   {1, 1, 12012, 79, 29331},   {2, 2, 12013, 64, 29332},  {7, 7, 12013, 64, 29337},
        {8, 8, 12014, 47, 29338},   {19, 19, 12014, 47, 29349}, {20, 20, 12015, 77, 29350}, {21, 8, 12014, 64, 29351},
        {32, 19, 12014, 64, 29362}, {33, 8, 12014, 64, 29363},  {44, 19, 12014, 64, 29374}, {45, 45, 12014, 64, 29375},
        {-1, -1, 12014, 64, 29329},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ClubIndicatorShell::FoldClub(r.club), r.folded) << r.club;
        EXPECT_EQ(ClubIndicatorShell::ClosedPicture(r.club), r.picture) << r.club;
        EXPECT_EQ(ClubIndicatorShell::ClubIconWidth(r.club), r.width) << r.club;
        EXPECT_EQ(ClubIndicatorShell::NameTextId(r.club), r.text) << r.club;
    }
}

// A chosen club is swung to its own carry; the suggested one only as hard
// as the pin needs.
TEST(ClubSwing, ChosenClubSwingsFully) {
    golfsim::play::ShotContext c;
    c.ball = {0, 0, 0};
    c.pin = {0, 0, 100 * 36.0};
    c.powerAttr = 1.0;
    EXPECT_LT(golfsim::play::HumanPlan(c, 0, 0.0, false).power, 0.9);
    EXPECT_DOUBLE_EQ(golfsim::play::HumanPlan(c, 0, 0.0, true).power, 1.0);
}

class ClubPanel : public ::testing::Test, public HudGame {
protected:
    void SetUp() override { Boot(SCREENMODE_1024x768); }
    void TearDown() override { Shut(); }
    ClubIndicatorShell* Club() { return hud->GetClub(); }
    // The screen point of a bag slot's icon on the open rack.
    POINT IconPoint(int slot) {
        const RECT* r = Club()->GetRect();
        const POINT s = Club()->GetSlot(slot);
        return POINT{r->left + s.x + 10, r->top + s.y + 60};
    }
    bool Key(int key) {
        KeyInput in{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        return Club()->OnKey(&in);
    }
};

// A bag never holds more than 14 clubs, whatever the golfer lists; with no
// bag nothing is found on the rack and the keys find no club.
TEST_F(ClubPanel, BagLimitsAndEmptyBag) {
    ClubIndicatorShell fresh(hud, POINT{45, 729});
    EXPECT_EQ(fresh.ClubIconAt(POINT{220, 200}), -1) << "empty bag";
    EXPECT_EQ(fresh.ClubAtPoint(POINT{220, 200}), 0) << "the current club";
    KeyInput comma{WM_KEYDOWN, 0, 188};
    EXPECT_FALSE(fresh.OnKey(&comma)) << "no player yet";

    CPlayer* p = Golfer(0);
    for (int c = 0; c <= 20; ++c) p->MarkClubExists(c, true);
    fresh.SetPlayerClubs(p, 0, 0);
    EXPECT_EQ(fresh.GetBagCount(), 14);
    EXPECT_EQ(fresh.GetBag(0), 20) << "highest first";
    EXPECT_EQ(fresh.GetBag(13), 7);
    EXPECT_EQ(fresh.GetBag(14), -1);
    for (int y = 0; y < 339; y += 7)
        for (int x = 0; x < 307; x += 5) {
            const int c = fresh.ClubIconAt(POINT{x, y});
            EXPECT_TRUE(c == -1 || (c >= 7 && c <= 20)) << x << "," << y << " -> " << c;
        }
}

// A click opens the rack, which slides up to the bottom edge; a click on an
// icon chooses that club: shot type and club packets, the engine's club, the
// HUD's refresh, and the rack slides away.
TEST_F(ClubPanel, ClickOpensTheRackAndPicksAClubThatReachesTheEngine) {
    ClubIndicatorShell* club = Club();
    const int before = Golfer(0)->GetLastClub();
    ASSERT_GT(club->GetBagCount(), 5);
    MouseInput down = Mouse(WM_LBUTTONDOWN, 50, 740);
    ASSERT_TRUE(hud->OnMouse(&down));
    ASSERT_TRUE(club->IsOpen());
    EXPECT_FALSE(club->IsSliding());
    EXPECT_EQ(club->GetRect()->top, 768 - 339) << "slid to the bottom edge";
    EXPECT_EQ(club->GetRect()->left, 80);
    EXPECT_EQ(CShellManager().GetTopModal(), club);
    EXPECT_EQ(club->GetHighlightedClub(), ClubIndicatorShell::FoldClub(before));
    Picture("club_rack_1024x768");

    // Hovering the front row's third icon highlights it.
    const int wanted = club->GetBag(2);
    const POINT at = IconPoint(2);
    MouseInput move = Mouse(WM_MOUSEMOVE, at.x, at.y);
    club->OnMouse(&move);
    EXPECT_EQ(club->GetHighlightedClub(), wanted);

    MouseInput pick = Mouse(WM_LBUTTONDOWN, at.x, at.y);
    ASSERT_TRUE(club->OnMouse(&pick));
    EXPECT_FALSE(club->IsOpen());
    EXPECT_EQ(club->GetRect()->top, 729) << "closed look back at its place";
    EXPECT_EQ(CShellManager().GetTopModal(), nullptr);
    const auto clubs = Packets(peer::kSubChangeClub);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].Int(), wanted);
    ASSERT_EQ(Packets(PKTSUB_SHOT_TYPE).size(), 1u);

    // The level applies the packet as the control does: the engine swings it.
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    pc.ChangeClub(static_cast<unsigned long>(clubs[0].Int()));
    EXPECT_EQ(Golfer(0)->GetLastClub(), wanted);
    hud->GotoState(HUDCODE_CLUB_CHANGED);
    EXPECT_EQ(club->GetShownClub(), wanted);
    EXPECT_EQ(club->GetNameText(), hudtext::Text(ClubIndicatorShell::NameTextId(wanted)));
}

// ',' and '.' step through the bag, '/' takes the putter; at the ends the
// keys find nothing. The wheel steps too.
TEST_F(ClubPanel, KeysAndWheelStepThroughTheBag) {
    ClubIndicatorShell* club = Club();
    CPlayer* p = Golfer(0);
    const int lowest = club->GetBag(club->GetBagCount() - 1);
    club->SetClub(lowest);
    EXPECT_FALSE(Key(190)) << "'.' on the lowest";
    ASSERT_TRUE(Key(188));
    EXPECT_GT(club->GetCurrentClub(), lowest);
    EXPECT_TRUE(p->ClubExists(club->GetCurrentClub()));
    session->sent.clear();
    EXPECT_TRUE(Key(191));
    EXPECT_EQ(club->GetCurrentClub(), 20);
    EXPECT_EQ(Packets(peer::kSubChangeClub).back().Int(), 20);
    EXPECT_EQ(p->GetShotType(), SHOT_PUTT) << "the putter's shot type";
    session->sent.clear();
    EXPECT_TRUE(Key(191)) << "again: only closes";
    EXPECT_TRUE(session->sent.empty());
    EXPECT_FALSE(Key(188)) << "',' on the highest";
    MouseInput wheel = Mouse(WM_MOUSEWHEEL, 10, 10, 0, 120);
    club->OnMouse(&wheel);
    EXPECT_LT(club->GetCurrentClub(), 20);
}

// With a bump and run near the green an iron is chosen in its chipping
// variant; the variant reaches the engine as its base club.
TEST_F(ClubPanel, ChippingVariantNearTheGreen) {
    ClubIndicatorShell* club = Club();
    CPlayer* p = Golfer(0);
    CCourse* course = p->CurrentCourse(nullptr);
    ASSERT_NE(course, nullptr);
    const APosition* pin = course->CurrentHole()->PinPosition();
    Position near = *p->GetBallPosition();
    near.x = pin->x + 20 * 36.0f;
    near.z = pin->z;
    near.SetAttribute(LIE_FAIRWAY);
    p->UpdateBallPosition(&near);
    p->SetShotType(SHOT_BUMP_AND_RUN);
    club->SetPlayerClubs(p, 0, 0);
    ASSERT_TRUE(p->ClubExists(10));
    club->SetClub(10);
    EXPECT_TRUE(club->IsChipping());
    EXPECT_EQ(Packets(peer::kSubChangeClub).back().Int(), 23);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    pc.ChangeClub(23);
    EXPECT_EQ(p->GetLastClub(), 23);
    club->SetPlayerClubs(p, 0, 0);
    EXPECT_EQ(club->GetCurrentClub(), 10) << "shown under its base club";
    EXPECT_TRUE(club->IsChipping());
    EXPECT_EQ(club->GetNameText(), hudtext::Text(29353));
}

// Past the chipping distance (30 yards) but inside 60 yards a bump and run
// with an iron is played as a chip; beyond 60 yards, or with a wood, the
// club's own shot. No chipping variant is taken that far out.
TEST_F(ClubPanel, BumpAndRunIsAChipInsideSixtyYards) {
    ClubIndicatorShell* club = Club();
    CPlayer* p = Golfer(0);
    CCourse* course = p->CurrentCourse(nullptr);
    ASSERT_NE(course, nullptr);
    const APosition* pin = course->CurrentHole()->PinPosition();
    struct Case {
        float yards;
        int club;
        int shot;
    } cases[] = {{45, 10, SHOT_CHIP}, {55, 12, SHOT_CHIP}, {65, 10, SHOT_NORMAL}, {45, -1, SHOT_NORMAL}};
    int wood = -1;  // the bag's first club below the irons, not the driver
    for (int k = 1; k < 8 && wood < 0; ++k)
        if (p->ClubExists(k)) wood = k;
    ASSERT_GE(wood, 1);
    for (Case c : cases) {
        if (c.club < 0) c.club = wood;
        SCOPED_TRACE(::testing::Message() << c.yards << " yards, club " << c.club);
        Position at = *p->GetBallPosition();
        at.x = pin->x + c.yards * 36.0f;
        at.y = pin->y;
        at.z = pin->z;
        at.SetAttribute(LIE_FAIRWAY);
        p->UpdateBallPosition(&at);
        p->SetShotType(SHOT_BUMP_AND_RUN);
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(0, 0));
        pc.ChangeClub(0);
        club->SetPlayerClubs(p, 0, 0);
        ASSERT_FALSE(club->IsChipping());
        ASSERT_TRUE(p->ClubExists(c.club));
        session->sent.clear();
        club->SetClub(c.club);
        EXPECT_FALSE(club->IsChipping());
        ASSERT_EQ(Packets(PKTSUB_SHOT_TYPE).size(), 1u);
        EXPECT_EQ(Packets(PKTSUB_SHOT_TYPE)[0].Int(), c.shot);
        EXPECT_EQ(Packets(peer::kSubChangeClub).back().Int(), c.club) << "the club itself, not its chipping variant";
        EXPECT_EQ(p->GetShotType(), c.shot);
    }
}

// The slide ends at its end position even when drawing is paused or its
// animation is gone from the animator (the level went away).
TEST_F(ClubPanel, SlideNeverHangs) {
    ClubIndicatorShell* club = Club();
    CAnimationCommand animation;
    animation.Pause();
    MouseInput down = Mouse(WM_LBUTTONDOWN, 50, 740);
    ASSERT_TRUE(hud->OnMouse(&down));
    animation.Play();
    ASSERT_TRUE(club->IsOpen());
    EXPECT_EQ(club->GetRect()->top, 768 - 339);
    EXPECT_EQ(club->GetSlidePasses(), 0);

    animation.RemoveAnimation(club->GetRackBackground());
    club->SetClub(club->GetCurrentClub());
    EXPECT_FALSE(club->IsOpen());
    EXPECT_FALSE(club->IsSliding());
    EXPECT_EQ(club->GetSlidePasses(), 0);
    EXPECT_EQ(club->GetRect()->top, 729);
}

// Hovering over the club panel in a round asks the whole shell tree from
// the top: the panel answers with the club's carry for a career golfer
// (who plays with the grid shown) and with nothing for any other golfer.
class ClubTips : public ::testing::Test, public HudGame {
protected:
    void TearDown() override { Shut(); }
    void BootWith(unsigned char kind, int power = -1) {
        BootCourse(SCREENMODE_800x600);
        auto* ref = new PlayerReference(kind);
        ref->GetPlayer()->SetName("Casey Tip");
        ref->GetPlayer()->Pairing(0);
        if (auto* career = dynamic_cast<CareerPlayer*>(ref->GetPlayer()); career && power >= 0)
            career->SetPowerAttr(power);
        settings->GetSelectedPlayers()->Add(ref);
        AddComputer();
        StartRound();
        AttachHud();
        hud->GotoState(HUDCODE_TURN_START);
    }
    // The tip the top of the tree gives at the club panel's middle.
    bool TipOverClub(CString& text) {
        const RECT* r = hud->GetClub()->GetRect();
        const POINT at{(r->left + r->right) / 2, (r->top + r->bottom) / 2};
        return app.GetToolTip(&at, text);
    }
};

TEST_F(ClubTips, CareerGolferGetsTheCarryOfTheClub) {
    BootWith(PLAYERTYPE_CAREER);
    CString text;
    ASSERT_TRUE(TipOverClub(text));
    const std::string tip = text.c_str();
    EXPECT_NE(tip.find("yds"), std::string::npos) << tip;
    EXPECT_GT(std::atoi(tip.c_str()), 100) << "a driver on the tee";
}

// The tips describe the golfer who plays: a starting career golfer's
// driver carries well short of a tour player's (the caddie's for a golfer
// it knows nothing of), a full-power one's as far.
TEST_F(ClubTips, StartingCareerGolfersDriverCarriesShorterThanATourPlayers) {
    BootWith(PLAYERTYPE_CAREER, 0);
    CString text;
    ASSERT_TRUE(TipOverClub(text));
    const int tour = ClubCaddie().GetMaxClubDistance(0);
    EXPECT_LT(std::atoi(text.c_str()), tour - 40) << text.c_str() << " against a tour player's " << tour;
    EXPECT_GT(std::atoi(text.c_str()), 150) << text.c_str();
}

TEST_F(ClubTips, FullPowerCareerGolfersDriverCarriesAsATourPlayers) {
    BootWith(PLAYERTYPE_CAREER, golfsim::play::kMaxAttribute);
    CString text;
    ASSERT_TRUE(TipOverClub(text));
    EXPECT_EQ(std::atoi(text.c_str()), ClubCaddie().GetMaxClubDistance(0)) << text.c_str();
}

TEST_F(ClubTips, OtherGolfersGetNone) {
    BootWith(PLAYERTYPE_HUMAN);
    CString text;
    EXPECT_FALSE(TipOverClub(text));
}

class ClubPanelSmall : public ::testing::Test, public HudGame {
protected:
    void SetUp() override { Boot(SCREENMODE_800x600); }
    void TearDown() override { Shut(); }
};

TEST_F(ClubPanelSmall, PicturesAt800x600) {
    ClubIndicatorShell* club = hud->GetClub();
    EXPECT_EQ(club->GetRect()->left, 35);
    EXPECT_EQ(club->GetRect()->top, 569);
    Picture("club_closed_800x600");
    MouseInput down = Mouse(WM_LBUTTONDOWN, 40, 575);
    ASSERT_TRUE(hud->OnMouse(&down));
    EXPECT_EQ(club->GetRect()->top, 600 - 339);
    Picture("club_rack_800x600");
}

}  // namespace
