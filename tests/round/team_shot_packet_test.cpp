// The team's ball choice through the course level's packet handling: the
// choice packet names the chosen golfer, a teammate of the person choosing
// on another machine; the level takes it from that person's client and
// refuses it from any other.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Course.h"
#include "engine/GameManager.h"
#include "engine/GolfBall.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/EngineGame.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/PeerPackets.h"
#include "tests/round/LevelTestWorld.h"
#include "tests/support/EngineWorld.h"

namespace {

class TeamShotLevel : public LevelTestWorld {
protected:
    TeamShotLevel() : LevelTestWorld(20) {}
    void Configure() override { settings->TypeOfPlay(11); }  // scramble
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTestWorld::SetUp());
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        visitor = ref->GetPlayer();
        visitor->SetName("Visitor");
        visitor->Pairing(0);
        visitor->SetTeam(&side);
        settings->GetSelectedPlayers()->Add(ref);
        partner = testsupport::SelectDemoGolfer(settings, "Moreau", 0);
        ASSERT_NE(partner, nullptr);
        partner->SetTeam(&side);
        level = new GameLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        ASSERT_EQ(level->Load(nullptr, false), 0);
        game = CGameManager::GameById(level->GetGameShell(0)->GetGameId());
        ASSERT_NE(game, nullptr);
        // The person plays on another machine, client 4.
        visitor->SetRemote(true);
        visitor->remoteId = 4;
    }
    void TearDown() override {
        visitor->SetRemote(false);
        visitor->SetTeam(nullptr);
        partner->SetTeam(nullptr);
        LevelTestWorld::TearDown();
    }
    // Both members drive; the side then waits for its choice.
    void OpenChoice() {
        if (!game->GetRound()->IsHolePlaying()) ASSERT_TRUE(game->StartHole());
        for (int n = 0; n < 4 && !game->IsTeamChoiceOpen(0); ++n) {
            const int next = game->GetRound()->NextToPlay();
            ASSERT_GE(next, 0);
            golfsim::play::SwingResult swing;
            swing.plan.club = 0;
            swing.plan.power = swing.power = next == 0 ? 1.0 : 0.8;
            ASSERT_TRUE(game->GetRound()->PlayShot(next, swing));
        }
        ASSERT_TRUE(game->IsTeamChoiceOpen(0));
    }
    void Choose(int golfer, int sender) {
        const int32_t index = golfer;
        std::unique_ptr<NetworkPacket> packet(
            peer::Make(peer::kPlayerInput, peer::kFlagsNone, sizeof index, &index, peer::kSubTeamShot, 0, golfer));
        packet->GetHeader()->SetSender(sender);
        level->HandlePlayerInput(packet.get());
    }

    CTeam side{1};
    CPlayer* visitor = nullptr;
    CPlayer* partner = nullptr;
    GameLevelShell* level = nullptr;
    golfsim::play::EngineGame* game = nullptr;
};

TEST_F(TeamShotLevel, TheChoiceOfATeammatesBallIsTakenFromThePersonsMachineOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenChoice());
    const int partnerIndex = game->IndexOf(partner);
    ASSERT_GE(partnerIndex, 0);
    // The partner is played here; the choice of its ball comes from client 4.
    Choose(partnerIndex, 5);
    EXPECT_TRUE(game->IsTeamChoiceOpen(0)) << "a client playing nobody of the side";
    Choose(partnerIndex, 9);
    EXPECT_TRUE(game->IsTeamChoiceOpen(0));
    Choose(partnerIndex, 4);
    EXPECT_FALSE(game->IsTeamChoiceOpen(0)) << "the person's own client chose its partner's ball";
    EXPECT_TRUE(game->IsShotSelected(partnerIndex));
    EXPECT_FALSE(visitor->GetGolfBall()->BallInPlay()) << "the other ball is lifted";
}

}  // namespace
