// The packets a golfer's actions travel in: the catalogue of types, subtypes,
// flags and record sizes, the builders the player controls use, the checks a
// received packet passes before anything reads it, and the two roads a packet
// takes (to the session, down the shell tree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/NetworkPacket.h"

class CPlayer;
struct PlayerInformation;
struct SWINGINFO_MSG;
class Position;

namespace peer {

// Types.
constexpr unsigned long kVoiceExchange = 4;
constexpr unsigned long kCommand = 6;        // PACKET_COMMAND
constexpr unsigned long kGameEvent = 7;      // PACKET_GAME_EVENT
constexpr unsigned long kPlayerInput = 8;    // PACKET_PLAYER_INPUT
constexpr unsigned long kViewPlayer = 9;     // PACKET_VIEW_PLAYER
constexpr unsigned long kSwing = 10;         // PACKET_SWING
constexpr unsigned long kWind = 11;          // PACKET_WIND
constexpr unsigned long kTurnPrepared = 22;  // turn preparation marker
constexpr unsigned long kTurnStarting = 23;  // turn-start marker
constexpr unsigned long kFinishTurn = 24;    // PACKET_FINISH_TURN
constexpr unsigned long kSynchronize = 37;   // PACKET_SYNCHRONIZE
constexpr unsigned long kDrop = 44;          // PACKET_DROP

// Subtypes.
constexpr unsigned long kSubAim = 28;
constexpr unsigned long kSubAimAlt = 129;
constexpr unsigned long kSubInput230 = 230;
constexpr unsigned long kSubShotType = 331;
constexpr unsigned long kSubRotateToFlag = 432;
constexpr unsigned long kSubGotoHole = 7200;
constexpr unsigned long kSubBodyMotion = 7221;
constexpr unsigned long kSubMoveBody = 7222;
constexpr unsigned long kSubMoveBall = 7223;
constexpr unsigned long kSubSynchronize = 7224;
constexpr unsigned long kSubDrop = 7225;
constexpr unsigned long kSubViewPlayer = 7226;
constexpr unsigned long kSubTurnStart = 7227;
constexpr unsigned long kSubTeamShot = 7228;
constexpr unsigned long kSubVoiceRequest = 7229;
constexpr unsigned long kSubVoice7230 = 7230;
constexpr unsigned long kSubVoiceAnswer = 7231;
constexpr unsigned long kSubCancelDrop = 7232;
constexpr unsigned long kSubChangeClub = 28347;

// Flags as the catalogue passes them.
constexpr unsigned long kFlagsNone = 0;
constexpr unsigned long kFlagsFinish = 32;
constexpr unsigned long kFlagsSent = 65;

// Record sizes.
constexpr unsigned long kValueSize = 4;
constexpr unsigned long kWindSize = 8;
constexpr unsigned long kVoiceSize = 123;
constexpr unsigned long kPositionSize = 171;
constexpr unsigned long kSwingSize = 538;
constexpr unsigned long kInformationSize = 702;

// Commands the controls send.
constexpr int32_t kCmdFinishTurn = 28205;
constexpr int32_t kCmdGimmeAvailable = 28208;
constexpr int32_t kCmdGrantGimme = 28216;

// Data sizes a packet of this type and subtype may carry. A type or subtype
// outside the catalogue has none (count 0): such a packet is never read.
struct AllowedSizes {
    int count = 0;
    unsigned long sizes[2] = {};
    bool Allows(unsigned long size) const {
        for (int i = 0; i < count; ++i)
            if (sizes[i] == size) return true;
        return false;
    }
};
AllowedSizes RecordSizes(unsigned long type, unsigned long subType);

// True when the header's data size is one its type and subtype allow and the
// packet really holds that many bytes.
bool HasRecordSize(NetworkPacket* packet);

// True when the client that sent the packet owns the golfer: a golfer played
// on this machine is owned by no peer; a remote golfer by the client whose id
// the engine keeps for it.
bool SenderOwnsGolfer(const NetworkPacket* packet, const CPlayer* golfer);

// The team's ball choice names the chosen golfer, who may be a teammate of
// the person choosing: the sender may choose when it owns a human member of
// the chosen golfer's team among the game's golfers. A sender of this
// machine (0 or ownClient) owns the members played here.
bool SenderMayChooseTeamShot(const NetworkPacket* packet, const CPlayer* chosen,
                             const std::vector<const CPlayer*>& golfers, int ownClient);

// A new packet: data copied, then subtype, game and player ids in the header.
NetworkPacket* Make(unsigned long type, unsigned long flags, unsigned long size, const void* data,
                    unsigned long subType, int game, int player);
NetworkPacket* MakeCommand(int32_t command, int game, int player);
NetworkPacket* MakeSwing(const SWINGINFO_MSG* swing, int game, int player);
NetworkPacket* MakeSynchronize(const PlayerInformation* info, int game, int player);
NetworkPacket* MakeTurnStart(const PlayerInformation* info, int game, int player);
NetworkPacket* MakeDrop(const Position* body, int game, int player);
NetworkPacket* MakeCancelDrop(int game, int player);
NetworkPacket* MakeFinishTurn(int game, int player);
NetworkPacket* MakeMarker(unsigned long type, int game, int player);
NetworkPacket* MakeReplay(int replayId, int game, int player);

// Hands the packet to the session (SHELLMSG_PACKET), which deletes it; with
// no application shell it is deleted here. Answers whether it was handled.
bool SendToSession(NetworkPacket* packet);
// A message {0, id, 0, lParam} offered to the whole shell tree.
bool SendDownTree(int id, intptr_t lParam);

// Fields of the synchronisation record that the controls read and write.
int32_t InfoState(const PlayerInformation& info);
void SetInfoState(PlayerInformation& info, int32_t state);
uint32_t InfoFlags(const PlayerInformation& info);
int InfoHole(const PlayerInformation& info);
int InfoStrokes(const PlayerInformation& info);
float InfoFloat(const PlayerInformation& info, size_t offset);

}  // namespace peer

namespace peer {

// What a receiving control does with one queued synchronisation record.
enum class SyncAction { Drop, Wait, Apply };

// The golfer as the receiving control sees it.
struct SyncView {
    bool suspended = false;  // player flag 4
    int runningHole = 0;
    int strokesThisHole = 0;
    bool viewed = false;
    int currentState = 0;
};

// Drop a record that is behind (earlier hole, fewer strokes) or for a
// suspended golfer; wait with one of a later hole; apply one of the same hole
// and strokes when the golfer is not on screen (unless it was sent at 169),
// or when it was sent at state 0 or at the control's own state.
SyncAction DecideSync(const PlayerInformation& record, const SyncView& golfer);

}  // namespace peer
