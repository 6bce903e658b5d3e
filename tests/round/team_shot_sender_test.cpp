// The team's ball choice travels with the chosen golfer's ids: it is taken
// from any machine that plays a person of that golfer's team, and refused
// from every other.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Course.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "round/PeerPackets.h"

namespace {

TEST(TeamShotSender, AnyPersonOfTheChosenGolfersTeamMayChoose) {
    CTeam blue(1), red(2);
    struct Golfer {
        unsigned char kind;
        bool remote;
        int client;
        CTeam* team;
    };
    // 0: a person here, 1: a person on client 4, 2: a computer of client 6,
    // all blue; 3: a person on client 5 and 4: a computer here, red.
    const Golfer made[] = {{PLAYERTYPE_HUMAN, false, 0, &blue},
                           {PLAYERTYPE_HUMAN, true, 4, &blue},
                           {PLAYERTYPE_COMPUTER, true, 6, &blue},
                           {PLAYERTYPE_HUMAN, true, 5, &red},
                           {PLAYERTYPE_COMPUTER, false, 0, &red}};
    std::vector<std::unique_ptr<PlayerReference>> refs;
    std::vector<const CPlayer*> golfers;
    for (const Golfer& g : made) {
        refs.push_back(std::make_unique<PlayerReference>(g.kind));
        CPlayer* p = refs.back()->GetPlayer();
        p->SetRemote(g.remote);
        p->remoteId = g.client;
        p->SetTeam(g.team);
        golfers.push_back(p);
    }
    constexpr int kOwnClient = 2;
    struct Case {
        const char* what;
        int chosen, sender;
        bool accepted;
    };
    const Case cases[] = {
        {"this machine chooses its teammate's ball on another machine", 1, 0, true},
        {"this machine, by its own client id", 1, kOwnClient, true},
        {"the teammate's machine chooses this machine's golfer's ball", 0, 4, true},
        {"the teammate's machine chooses the team's computer's ball", 2, 4, true},
        {"the machine of the team's computer only", 0, 6, false},
        {"a person of the other team", 0, 5, false},
        {"an unknown client", 1, 9, false},
        {"this machine for the other team (only a computer here)", 3, 0, false},
        {"the other team's person for its own team", 4, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t index = c.chosen;
        std::unique_ptr<NetworkPacket> packet(
            peer::Make(peer::kPlayerInput, peer::kFlagsNone, sizeof index, &index, peer::kSubTeamShot, 0, c.chosen));
        packet->GetHeader()->SetSender(c.sender);
        EXPECT_EQ(peer::SenderMayChooseTeamShot(packet.get(), golfers[static_cast<size_t>(c.chosen)], golfers,
                                                kOwnClient),
                  c.accepted);
    }
    // A golfer without a team has no choice to make; no packet, no choice.
    CPlayer* alone = refs[0]->GetPlayer();
    alone->SetTeam(nullptr);
    std::unique_ptr<NetworkPacket> packet(peer::MakeCommand(0, 0, 0));
    EXPECT_FALSE(peer::SenderMayChooseTeamShot(packet.get(), alone, golfers, kOwnClient));
    EXPECT_FALSE(peer::SenderMayChooseTeamShot(nullptr, golfers[1], golfers, kOwnClient));
    for (auto& r : refs) r->GetPlayer()->SetTeam(nullptr);
}

}  // namespace
