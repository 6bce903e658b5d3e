// Golfer records: layouts that leave the process, flags, kinds and copies.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/AIAbility.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/SwingInfo.h"
#include "engine/TextRes.h"
#include "players/PlayerTypeText.h"

namespace {

// Offset of a field in a packed record (offsetof does not take every record here).
#define OFFSET_IN(record, field) \
    static_cast<size_t>(reinterpret_cast<const char*>(&(record).field) - reinterpret_cast<const char*>(&(record)))

// These structs are stored or sent as raw bytes, so a changed size makes old files and other
// machines disagree with this build. The 322 here is what makes a human ability file 326 bytes
// long with its 4-byte level.
TEST(PlayerLayout, RecordSizes) {
    EXPECT_EQ(702u, sizeof(PlayerInformation));
    EXPECT_EQ(512u, sizeof(PlayerTraits));
    EXPECT_EQ(538u, sizeof(SWINGINFO_MSG));
    EXPECT_EQ(149u, sizeof(BallFlightData));
    EXPECT_EQ(1029u, sizeof(MouseC));
    EXPECT_EQ(79u, sizeof(AIAbilityVal));
    EXPECT_EQ(107u, sizeof(AIAbilityBase));
    EXPECT_EQ(131u, sizeof(AIValues));
    EXPECT_EQ(322u, sizeof(HumanAbilityBlock));
}

// The four positions are 171 bytes each: 18, 189, 360, 531. The last one ends at 531 + 171 = 702,
// the size of the whole record, so there is no padding between or after them. A field inserted in
// front would move all four.
TEST(PlayerLayout, PlayerInformationOffsets) {
    PlayerInformation i;
    EXPECT_EQ(0u, OFFSET_IN(i, state));
    EXPECT_EQ(4u, OFFSET_IN(i, playerFlags));
    EXPECT_EQ(12u, OFFSET_IN(i, hole));
    EXPECT_EQ(14u, OFFSET_IN(i, strokes));
    EXPECT_EQ(18u, OFFSET_IN(i, golferPosition));
    EXPECT_EQ(189u, OFFSET_IN(i, ballPosition));
    EXPECT_EQ(360u, OFFSET_IN(i, waitPosition));
    EXPECT_EQ(531u, OFFSET_IN(i, fourthPosition));
}

TEST(PlayerLayout, SwingAndAbilityOffsets) {
    SWINGINFO_MSG s;
    EXPECT_EQ(16u, OFFSET_IN(s, aimAngle));
    EXPECT_EQ(32u, OFFSET_IN(s, x));
    EXPECT_EQ(36u, OFFSET_IN(s, y));
    EXPECT_EQ(40u, OFFSET_IN(s, z));
    AIAbilityVal a;
    // Offset 46 is not a multiple of four, which shows that the record is packed; reading such a
    // float through an ordinary reference or pointer is not allowed on every machine.
    EXPECT_EQ(46u, OFFSET_IN(a, drivingDistance));
    EXPECT_EQ(74u, OFFSET_IN(a, scrambling));
    // The last float starts at 74 and ends at 78, and one tail byte brings the record to 79.
    EXPECT_EQ(78u, OFFSET_IN(a, tail));
    PlayerTraits t;
    EXPECT_EQ(0u, OFFSET_IN(t, name));
    // Two bytes at 506 and a 4-byte float at 508 end the traits at 512, the amount by which the
    // player file steps from the traits to what follows.
    EXPECT_EQ(506u, OFFSET_IN(t, strokesToPrimed));
    EXPECT_EQ(508u, OFFSET_IN(t, modelScale));
}

TEST(SwingRecord, PointerCopyIsByteForByte) {
    SWINGINFO_MSG sent;
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, so a
    // skipped, shifted or swapped field in the 538 bytes shows in the memcmp.
    for (size_t i = 0; i < sizeof sent; ++i) reinterpret_cast<uint8_t*>(&sent)[i] = static_cast<uint8_t>(i * 7 + 3);
    SWINGINFO_MSG copy(&sent);
    EXPECT_EQ(0, std::memcmp(&sent, &copy, sizeof sent));
}

TEST(SwingRecord, MouseButtonPressedIsTheWholeWord) {
    MouseC m;
    EXPECT_FALSE(m.WasMouseButtonPressed());
    // Sets just the top byte of the 32-bit word. A test that looked at the low byte alone would
    // see zero and miss the press.
    m.buttonPressed = 0x01000000u;
    EXPECT_TRUE(m.WasMouseButtonPressed()) << "a high byte alone counts";
}

// Ties a flag's name to its bit, its setter and its getter. The accessors are member pointers, so
// one loop can drive them all on a golfer of its choice.
struct FlagCase {
    const char* name;
    unsigned long bit;
    void (CPlayer::*set)(bool);
    bool (CPlayer::*get)() const;
};

// Bit 0x200 has no row here because it has two setters and two getters; it gets a test of its own
// below.
const FlagCase kFlags[] = {
    {"MarkQuitter", 0x4, &CPlayer::MarkQuitter, &CPlayer::IsQuitter},
    {"MustDrop", 0x8, &CPlayer::SetMustDrop, &CPlayer::MustDrop},
    {"FinishedTurn", 0x20, &CPlayer::SetFinishedTurn, &CPlayer::FinishedTurn},
    {"ForceMotion", 0x40, &CPlayer::SetForceMotionFlag, &CPlayer::ForceMotion},
    {"MoveToBall", 0x80, &CPlayer::SetMoveToBall, &CPlayer::MoveToBall},
    {"MoveToWait", 0x100, &CPlayer::SetMoveToWait, &CPlayer::MoveToWait},
    {"MovePlayer", 0x400, &CPlayer::SetMovePlayer, &CPlayer::MovePlayer},
    {"MoveManual", 0x800, &CPlayer::SetMoveManual, &CPlayer::MoveManual},
    {"ShotSelection", 0x1000, &CPlayer::SetShotSelection, &CPlayer::ShotSelection},
    {"TeamNextTurn", 0x2000, &CPlayer::SetTeamNextTurn, &CPlayer::TeamNextTurn},
    {"GoneFromGame", 0x4000, &CPlayer::SetGoneFromGame, &CPlayer::GoneFromGame},
    {"CutPlayer", 0x8000, &CPlayer::SetCutPlayer, &CPlayer::CutPlayer},
    {"NotEligible", 0x10000, &CPlayer::SetNotEligible, &CPlayer::NotEligible},
    {"TakesMulligan", 0x20000, &CPlayer::SetTakesMulligan, &CPlayer::TakesMulligan},
    {"DisableBling", 0x40000, &CPlayer::SetDisableBling, &CPlayer::DisableBling},
    {"EndOfRound", 0x2, &CPlayer::SetEndOfRound, &CPlayer::EndOfRound},
};

// Checks each bit from both sides: set on an empty word it must be the sole bit, and cleared from
// a full word it must be the sole one gone. For MustDrop that is 0x8 and then 0xFFFFFFF7. Either
// check alone would miss a setter that disturbs its neighbours.
TEST(PlayerFlags, EachAccessorOwnsItsBit) {
    for (const FlagCase& c : kFlags) {
        SCOPED_TRACE(c.name);
        // A new golfer per row matters, as the first check expects a flags word that starts at
        // zero.
        HumanPlayer p;
        (p.*c.set)(true);
        EXPECT_EQ(c.bit, p.GetBaseFlags());
        EXPECT_TRUE((p.*c.get)());
        p.SetBaseFlags(0xFFFFFFFFu);
        (p.*c.set)(false);
        // The mask with 0xFFFFFFFF cuts the complement down to 32 bits, since unsigned long is 64
        // bits wide on some platforms.
        EXPECT_EQ(0xFFFFFFFFu & ~c.bit, p.GetBaseFlags());
        EXPECT_FALSE((p.*c.get)());
        // A peer's flags word is applied whole.
        PlayerInformation info;
        info.playerFlags = static_cast<uint32_t>(c.bit);
        // Before this call the word holds every bit except c.bit, and afterwards exactly c.bit.
        // The incoming word therefore replaces the old one; merging the two would leave the other
        // bits set.
        p.SetCurrentInformation(&info, 0);
        EXPECT_TRUE((p.*c.get)());
        EXPECT_EQ(c.bit, p.GetBaseFlags());
    }
}

// Bit 0x200 means preshot when set and postshot when clear, so the two queries are opposites and
// cannot both be true. That is also why a golfer with an empty flags word counts as postshot.
TEST(PlayerFlags, PreshotAndPostshotShareOneBit) {
    HumanPlayer p;
    EXPECT_FALSE(p.Preshot());
    EXPECT_TRUE(p.Postshot()) << "a fresh golfer is after its shot";
    p.SetPreshot();
    EXPECT_EQ(0x200u, p.GetBaseFlags());
    EXPECT_TRUE(p.Preshot());
    EXPECT_FALSE(p.Postshot());
    p.SetPostshot();
    EXPECT_FALSE(p.Preshot());
    EXPECT_TRUE(p.Postshot());
}

TEST(PlayerFlags, PrimedNeedsAMemorableMoment) {
    // The table works out to found && (strokesToPrimed == 0 || override). Without a moment neither
    // the override nor a zero count helps; with one, 3 strokes to go means not primed unless the
    // override is on.
    struct Case {
        bool found;
        unsigned strokesToPrimed;
        bool override;
        bool primed;
    } cases[] = {
        {false, 0, false, false}, {false, 0, true, false}, {false, 3, true, false}, {true, 0, false, true},
        {true, 3, false, false},  {true, 3, true, true},   {true, 0, true, true},
    };
    for (const Case& c : cases) {
        HumanPlayer p;
        p.SetMM(c.found, 1.0f, 2.0f);
        p.SetNumStrokesToPrimedState(c.strokesToPrimed);
        p.SetPrimedOverride(c.override);
        EXPECT_EQ(c.primed, p.Primed()) << c.found << " " << c.strokesToPrimed << " " << c.override;
    }
}

// The setters take wider numbers but the record holds 16 bits, so values wrap instead of being
// clamped: 70000 - 65536 = 4464, and 65537 leaves 1.
TEST(PlayerState, SixteenBitFieldsKeepTheLowBits) {
    HumanPlayer p;
    p.SetStrokesThisHole(70000);
    EXPECT_EQ(4464, p.GetStrokesThisHole());
    p.SetViolations(70000);
    EXPECT_EQ(4464, p.GetViolations());
    p.SetPuttsThisHole(70000);
    EXPECT_EQ(4464, p.GetPuttsThisHole());
    p.SetNumStrokesToPrimedState(65537);
    // Reads the stored field itself; the unary plus copies it out of the packed record so that the
    // macro need not bind a reference to it.
    EXPECT_EQ(1u, +p.GetBase()->strokesToPrimed);
}

// Out-of-range indexes are harmless by contract: hole statistics answer with a null pointer, the
// strokes table ignores the write and reads zero, and the club query says no.
TEST(PlayerState, TablesCheckTheirRange) {
    HumanPlayer p;
    ASSERT_NE(nullptr, p.GetHoleStats(0));
    ASSERT_NE(nullptr, p.GetHoleStats(1));
    // Index 0 stands for the round and 1 to 18 for the holes, so the valid range has 19 entries
    // and hole numbers are used without subtracting one.
    EXPECT_NE(p.GetHoleStats(0), p.GetHoleStats(1)) << "hole 1 is not the round";
    EXPECT_NE(p.GetHoleStats(1), p.GetHoleStats(18));
    EXPECT_EQ(nullptr, p.GetHoleStats(-1));
    EXPECT_EQ(nullptr, p.GetHoleStats(19));
    p.SetStrokesEntry(72, 5);
    EXPECT_EQ(5u, p.GetStrokesEntry(72));
    // One past the last entry, 72. The write must be dropped, or it would land in whatever lies
    // behind the table.
    p.SetStrokesEntry(73, 9);
    EXPECT_EQ(0u, p.GetStrokesEntry(73));
    EXPECT_EQ(0u, p.GetStrokesEntry(-1));
    EXPECT_TRUE(p.ClubExists(20)) << "the putter is club 20";
    EXPECT_FALSE(p.ClubExists(21));
    EXPECT_FALSE(p.ClubExists(-1));
    EXPECT_EQ(14, p.NumClubs());
}

TEST(PlayerState, ViewedAndResetStrokes) {
    HumanPlayer p;
    // Zero and negative counts both read as not viewed, so the test is for a count above zero, not
    // for a count other than zero.
    for (int n : {-3, 0}) {
        p.SetViewedCount(n);
        EXPECT_FALSE(p.IsViewed());
    }
    p.SetViewedCount(1);
    EXPECT_TRUE(p.IsViewed());
    p.SetStrokesThisHole(4);
    p.SetPuttsThisHole(2);
    p.ResetStrokes();
    EXPECT_EQ(0, p.GetStrokesThisHole());
    EXPECT_EQ(0, p.GetPuttsThisHole());
    // One call sets both the current and the next shot type, so a caller who wants them to differ
    // must set the next one afterwards.
    p.SetShotType(SHOT_FLOP);
    EXPECT_EQ(SHOT_FLOP, p.GetShotType());
    EXPECT_EQ(SHOT_FLOP, p.GetNextShotType());
}

// The traits are copied by value while statistics, caddie and swing are shared by pointer. A
// change of name stays with one golfer, but a change to the statistics is seen by both.
TEST(PlayerCopy, CopyHasItsOwnTraitsAndSharesTheEngineObjects) {
    // Allocated on the heap so that the source can be destroyed while its copy lives on.
    auto* source = new HumanPlayer;
    source->SetName("Source");
    HumanPlayer copy(*source);
    copy.SetName("Copy");
    EXPECT_STREQ("Source", source->GetName());
    EXPECT_STREQ("Copy", copy.GetName());
    EXPECT_EQ(source->GetStats(), copy.GetStats());
    EXPECT_EQ(source->GetCaddie(), copy.GetCaddie());
    EXPECT_EQ(source->GetSwing(), copy.GetSwing());
    delete source;
    // The shared objects outlive the source.
    ASSERT_NE(nullptr, copy.GetHoleStats(3));
    EXPECT_EQ(0, copy.GetHoleStats(3)->NumStrokes());
    EXPECT_GT(copy.GetCaddie()->GetMaxClubDistance(0), 250);
}

// Uses assignment where the test above uses the copy constructor. The values come from different
// parts of the golfer: name, game state, learned shots, equipment and purse, so a part left out of
// the assignment shows.
TEST(PlayerCopy, CareerCopyCarriesEveryPart) {
    CareerPlayer a;
    a.SetName("Pat");
    a.SetViolations(3);
    a.HasSandShot(true);
    a.OwnsForged(true);
    a.AllowShotShaping(true);
    a.SetCurrentPurse(1200);
    CareerPlayer b;
    b = a;
    EXPECT_STREQ("Pat", b.GetName());
    EXPECT_EQ(3, b.GetViolations());
    EXPECT_TRUE(b.HasSandShot());
    EXPECT_TRUE(b.OwnsForged());
    EXPECT_TRUE(b.AllowShotShaping());
    EXPECT_EQ(1200u, b.GetCurrentPurse());
    // Renaming the target must not reach back into the source, so the assignment has copied the
    // traits and not their address.
    b.SetName("Other");
    EXPECT_STREQ("Pat", a.GetName());
}

// A reference owns its golfer. Copying one makes a second golfer of the same kind, while GetPlayer
// with another reference as argument moves the golfer over and leaves the giver empty.
TEST(PlayerReferenceOwnership, CopiesAndHandOvers) {
    PlayerReference a(PLAYERTYPE_CAREER);
    ASSERT_NE(nullptr, a.GetPlayer());
    a->SetName("Kim");
    PlayerReference b(a);
    ASSERT_NE(nullptr, b.GetPlayer());
    EXPECT_NE(a.GetPlayer(), b.GetPlayer());
    EXPECT_EQ(PLAYERTYPE_CAREER, b->GetPlayerType());
    EXPECT_STREQ("Kim", b->GetName());
    PlayerReference c;
    c = b;
    // Self-assignment: an operator that dropped its own golfer before copying would read a freed
    // one here.
    c = c;
    EXPECT_STREQ("Kim", c->GetName());
    // The slot's reference takes the temporary's golfer.
    PlayerReference temp(PLAYERTYPE_COMPUTER);
    CPlayer* golfer = temp.GetPlayer();
    EXPECT_EQ(golfer, c.GetPlayer(temp));
    // The giver has to end up null; otherwise both references would free the same golfer at the
    // end of the test.
    EXPECT_EQ(nullptr, temp.GetPlayer());
    EXPECT_TRUE(c->IsAIGolfer());
    // 14 is not a known kind. CreatePlayer must find that out before it gives up the golfer it
    // holds.
    EXPECT_FALSE(c.CreatePlayer(14));
    EXPECT_EQ(golfer, c.GetPlayer()) << "an unknown kind changes nothing";
}

// A copy shares its source's caddie; a new caddie for the source must leave
// the copy's caddie alive.
TEST(PlayerCopy, NewCaddieLeavesTheCopysCaddieAlive) {
    AIGolfer source;
    source.CreateCaddie();
    AIGolfer copy(source);
    // Confirms the starting point: both golfers point at one caddie, so the next CreateCaddie call
    // is the one that could pull it from under the copy.
    ASSERT_EQ(copy.GetCaddie(), source.GetCaddie());
    source.CreateCaddie();
    EXPECT_GT(source.GetCaddie()->GetMaxClubDistance(0), 250);
    EXPECT_GT(copy.GetCaddie()->GetMaxClubDistance(0), 250);
    // The same situation reached through references: held was copied from ref, and ref then gets a
    // new caddie.
    PlayerReference ref(PLAYERTYPE_HUMAN);
    PlayerReference held(ref);
    ref->CreateCaddie();
    // Changing the club and asking for it again uses the caddie's own state, which is a stronger
    // sign of life than a pointer that is not null.
    held->GetCaddie()->ChangeClub(3);
    EXPECT_EQ(held->GetCaddie()->ChooseShotClub(SHOT_NORMAL), 3);
}

TEST(PlayerKinds, TypeCodesAndQuestions) {
    // PLAYERTYPE_12 answers as a human but not as a career golfer, whereas a career golfer answers
    // to both. Code that asks for a human first will therefore catch career golfers too.
    struct Case {
        unsigned char kind;
        bool human, career, computer;
    } cases[] = {
        {PLAYERTYPE_HUMAN, true, false, false},
        {PLAYERTYPE_COMPUTER, false, false, true},
        {PLAYERTYPE_12, true, false, false},
        {PLAYERTYPE_CAREER, true, true, false},
    };
    for (const Case& c : cases) {
        PlayerReference r(c.kind);
        ASSERT_NE(nullptr, r.GetPlayer()) << int(c.kind);
        EXPECT_EQ(c.kind, r->GetPlayerType());
        EXPECT_EQ(c.human, r->IsLocalHuman()) << int(c.kind);
        EXPECT_EQ(c.career, r->IsCareerPlayer()) << int(c.kind);
        EXPECT_EQ(c.computer, r->IsAIGolfer()) << int(c.kind);
        EXPECT_FALSE(r->IsRemote());
        EXPECT_EQ(c.career, dynamic_cast<CareerPlayer*>(r.GetPlayer()) != nullptr);
        // The same golfer playing on another machine is no local human.
        r->SetRemote(true);
        EXPECT_FALSE(r->IsLocalHuman()) << int(c.kind) << " (remote)";
        EXPECT_EQ(c.human, r->GetPlayerType() != PLAYERTYPE_COMPUTER) << "its kind stays";
    }
    // The numbers are spelled out because the tables further down use them as literals. 20 is also
    // the kind that the damaged-files test expects a player file to be refused for.
    EXPECT_EQ(20, PLAYERTYPE_REMOTE_HUMAN);
    EXPECT_EQ(21, PLAYERTYPE_REMOTE_COMPUTER);
    EXPECT_EQ(22, PLAYERTYPE_REMOTE_12);
}

// The golfers of the other machines are their own kinds: they answer the
// remote queries, are never this machine's to play, and copy as themselves.
TEST(PlayerKinds, RemoteKindsAnswerTheRemoteQueries) {
    struct Case {
        unsigned char kind;
        bool remoteComputer;  // IsRemoteAIGolfer, and an AIGolfer record (group, ability)
    } cases[] = {
        {PLAYERTYPE_REMOTE_HUMAN, false},
        {PLAYERTYPE_REMOTE_COMPUTER, true},
        {PLAYERTYPE_REMOTE_12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        PlayerReference r(c.kind);
        ASSERT_NE(nullptr, r.GetPlayer());
        EXPECT_EQ(c.kind, r->GetPlayerType());
        EXPECT_TRUE(r->IsRemote());
        r->SetRemote(false);
        EXPECT_TRUE(r->IsRemote()) << "the kind says where it plays";
        EXPECT_FALSE(r->IsLocalHuman());
        // A remote computer golfer is an AIGolfer object and still answers no here. Use
        // IsRemoteAIGolfer or the class to find it.
        EXPECT_FALSE(r->IsAIGolfer()) << "no computer golfer of this machine";
        EXPECT_FALSE(r->IsCareerPlayer());
        EXPECT_EQ(c.remoteComputer, r->IsRemoteAIGolfer());
        EXPECT_FALSE(r->IsRemoteAIGroup());
        EXPECT_EQ(c.remoteComputer, dynamic_cast<AIGolfer*>(r.GetPlayer()) != nullptr);
        r->SetName("Peer");
        PlayerReference copy(r);
        ASSERT_NE(nullptr, copy.GetPlayer());
        EXPECT_EQ(c.kind, copy->GetPlayerType());
        EXPECT_STREQ("Peer", copy->GetName());
        // The conversions between human and computer refuse a remote golfer and leave its kind as
        // it was, so callers have to look at the result.
        EXPECT_FALSE(copy.ChangeToHuman());
        EXPECT_FALSE(copy.ChangeToComputer());
        EXPECT_EQ(c.kind, copy->GetPlayerType()) << "a remote golfer keeps its kind";
    }
}

TEST(PlayerKinds, RemoteEquivalentOfEachKind) {
    // Human and career both map to 20, so the way back is not unique. A remote kind maps to
    // itself, and unknown codes give 0.
    const std::pair<int, int> cases[] = {
        {PLAYERTYPE_HUMAN, 20}, {PLAYERTYPE_COMPUTER, 21}, {PLAYERTYPE_12, 22}, {PLAYERTYPE_CAREER, 20},
        {20, 20},               {21, 21},                  {22, 22},            {0, 0},
        {14, 0},                {23, 0},                   {255, 0},
    };
    for (auto [kind, remote] : cases)
        EXPECT_EQ(remote, PlayerReference::GetRemoteEquivalent(static_cast<unsigned char>(kind))) << kind;
}

// A golfer of this machine and the copy another machine sent back of it.
TEST(PlayerKinds, IsRemoteEquivalentNeedsTheRemoteKindAndTheName) {
    // Builds a named golfer of a given kind. The golfer is checked before it is named, since a
    // reference can be empty.
    auto make = [](unsigned char kind, const char* name) {
        auto r = std::make_unique<PlayerReference>(kind);
        if (r->GetPlayer()) r->GetPlayer()->SetName(name);
        return r;
    };
    struct Case {
        // The received golfer must be of the remote kind belonging to the local one and have the
        // same name, letter case included. That differs from choosing a golfer in the settings,
        // where case is ignored.
        const char* what;
        unsigned char localKind;
        unsigned char receivedKind;
        const char* receivedName;
        bool equivalent;
    } cases[] = {
        {"human", PLAYERTYPE_HUMAN, PLAYERTYPE_REMOTE_HUMAN, "Alex", true},
        {"career golfer", PLAYERTYPE_CAREER, PLAYERTYPE_REMOTE_HUMAN, "Alex", true},
        {"computer golfer", PLAYERTYPE_COMPUTER, PLAYERTYPE_REMOTE_COMPUTER, "Alex", true},
        {"third kind", PLAYERTYPE_12, PLAYERTYPE_REMOTE_12, "Alex", true},
        {"another kind", PLAYERTYPE_HUMAN, PLAYERTYPE_REMOTE_COMPUTER, "Alex", false},
        {"another name", PLAYERTYPE_HUMAN, PLAYERTYPE_REMOTE_HUMAN, "Alexa", false},
        {"name in other case", PLAYERTYPE_HUMAN, PLAYERTYPE_REMOTE_HUMAN, "alex", false},
        {"a local golfer", PLAYERTYPE_HUMAN, PLAYERTYPE_HUMAN, "Alex", false},
    };
    for (const Case& c : cases) {
        auto local = make(c.localKind, "Alex");
        auto received = make(c.receivedKind, c.receivedName);
        EXPECT_EQ(c.equivalent, received->IsRemoteEquivalent(*local)) << c.what;
        // The relation has a direction: the received golfer asks and the local one is the
        // argument. Swapped round, it fails even for a matching pair.
        EXPECT_FALSE(local->IsRemoteEquivalent(*received)) << c.what << ": not the other way round";
    }
    // An empty reference on either side gives false instead of being followed. The last check
    // passes the remote golfer to itself, which fails because the argument has to be a local one.
    PlayerReference empty;
    auto remote = make(PLAYERTYPE_REMOTE_HUMAN, "Alex");
    EXPECT_FALSE(empty.IsRemoteEquivalent(*remote));
    EXPECT_FALSE(remote->IsRemoteEquivalent(empty));
    EXPECT_FALSE(remote->IsRemoteEquivalent(*remote));
}

TEST(PlayerKinds, TypeTextReplacesTheString) {
    CString remote = GetString(29231), computer = GetString(29232), human = GetString(29233),
            third = GetString(29234);
    // Checked before use: if the string resources were missing, the expected texts would be empty
    // and the comparisons below would prove little.
    ASSERT_FALSE(remote.IsEmpty());
    ASSERT_FALSE(third.IsEmpty());
    struct Case {
        unsigned char kind;
        CString text;
    } cases[] = {
        {10, human},          {11, computer},          {12, third}, {13, "-"},     {20, remote + human},
        {21, remote + computer}, {22, remote + third}, {0, "-"},    {14, "-"},     {255, "-"},
    };
    for (const Case& c : cases) {
        // Starts with other text so that appending to the string, or leaving it alone for an
        // unknown kind, would be noticed.
        CString text = "old contents";
        GetPlayerTypeText(c.kind, text);
        EXPECT_EQ(c.text, text) << int(c.kind);
    }
}

TEST(CareerFlags, HintsAnswerHintOrLearnedShot) {
    struct Case {
        const char* name;
        // Setter and getter share one name, and the type of the member pointer is what selects the
        // overload.
        void (CareerPlayer::*learn)(bool);
        void (CareerPlayer::*inform)(bool);
        bool (CareerPlayer::*informed)() const;
        unsigned long learnedBit, hintBit;
    } cases[] = {
        {"Sand", &CareerPlayer::HasSandShot, &CareerPlayer::InformedAboutSand, &CareerPlayer::InformedAboutSand, 16, 64},
        {"Bump", &CareerPlayer::HasBumpAndRunShot, &CareerPlayer::InformedAboutBump, &CareerPlayer::InformedAboutBump,
         1, 128},
        {"Flop", &CareerPlayer::HasFlopShot, &CareerPlayer::InformedAboutFlop, &CareerPlayer::InformedAboutFlop, 8, 256},
        {"Spin", &CareerPlayer::HasHighSpinShot, &CareerPlayer::InformedAboutSpin, &CareerPlayer::InformedAboutSpin, 4,
         512},
        {"PowerTee", &CareerPlayer::HasPowerTeeShot, &CareerPlayer::InformedAboutPowerTee,
         &CareerPlayer::InformedAboutPowerTee, 32, 1024},
    };
    // The answer is hint bit or shot bit. Learning alone gives true and forgetting takes it back
    // to false; with the hint given as well, forgetting leaves it true, so the shot setter must
    // not write the hint bit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CareerPlayer p;
        EXPECT_FALSE((p.*c.informed)());
        (p.*c.learn)(true);
        EXPECT_TRUE((p.*c.informed)()) << "learned without the hint bit";
        (p.*c.learn)(false);
        EXPECT_FALSE((p.*c.informed)());
        (p.*c.inform)(true);
        (p.*c.learn)(true);
        (p.*c.learn)(false);
        EXPECT_TRUE((p.*c.informed)()) << "clearing the shot keeps the hint";
    }
    CareerPlayer p;
    // The punch shot is learned like the others but belongs to no hint, so none of the five
    // questions may pick it up.
    p.HasPunchShot(true);
    EXPECT_FALSE(p.InformedAboutSand() || p.InformedAboutBump() || p.InformedAboutFlop() || p.InformedAboutSpin() ||
                 p.InformedAboutPowerTee())
        << "the punch shot has no hint";
}

// Learning a shot through its setter raises the lesson information flag;
// setting a learned shot again, or clearing one, does not.
TEST(CareerFlags, LearningAShotRaisesTheLessonFlagOnce) {
    struct Case {
        const char* name;
        void (CareerPlayer::*learn)(bool);
        bool (CareerPlayer::*learned)() const;
    } cases[] = {
        {"BumpAndRun", &CareerPlayer::HasBumpAndRunShot, &CareerPlayer::HasBumpAndRunShot},
        {"Punch", &CareerPlayer::HasPunchShot, &CareerPlayer::HasPunchShot},
        {"HighSpin", &CareerPlayer::HasHighSpinShot, &CareerPlayer::HasHighSpinShot},
        {"Flop", &CareerPlayer::HasFlopShot, &CareerPlayer::HasFlopShot},
        {"Sand", &CareerPlayer::HasSandShot, &CareerPlayer::HasSandShot},
        {"PowerTee", &CareerPlayer::HasPowerTeeShot, &CareerPlayer::HasPowerTeeShot},
    };
    // Walks one golfer through the whole sequence. The flag goes up on the change from unlearned
    // to learned, so setting a shot that is already known stays quiet, and forgetting it first
    // makes the next lesson count again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CareerPlayer p;
        EXPECT_FALSE(p.InformAboutLesson());
        (p.*c.learn)(false);
        EXPECT_FALSE(p.InformAboutLesson()) << "clearing an unlearned shot";
        (p.*c.learn)(true);
        EXPECT_TRUE((p.*c.learned)());
        EXPECT_TRUE(p.InformAboutLesson()) << "newly learned";
        // The flag is not taken down by reading it; whoever has shown the message must clear it
        // with this call.
        p.InformAboutLesson(false);
        EXPECT_TRUE((p.*c.learned)()) << "clearing the flag keeps the shot";
        (p.*c.learn)(true);
        EXPECT_FALSE(p.InformAboutLesson()) << "learned again";
        (p.*c.learn)(false);
        EXPECT_FALSE(p.InformAboutLesson()) << "forgotten";
        (p.*c.learn)(true);
        EXPECT_TRUE(p.InformAboutLesson()) << "learned anew after being forgotten";
    }
    CareerPlayer p;
    // Raised directly, without a lesson, the flag must not look like a learned shot or a hint,
    // although it lives in the same word.
    p.InformAboutLesson(true);
    EXPECT_FALSE(p.HasBumpAndRunShot() || p.HasPunchShot() || p.HasHighSpinShot() || p.HasFlopShot() ||
                 p.HasSandShot() || p.HasPowerTeeShot() || p.InformedAboutSand() || p.InformedAboutBump() ||
                 p.InformedAboutFlop() || p.InformedAboutSpin() || p.InformedAboutPowerTee())
        << "the flag is a bit of its own";
}

// Sets one item on a new golfer and asks for all 15, giving 225 answers of which the 15 with i ==
// j must be true. Two items sharing a bit would show up twice, once from each side.
TEST(CareerFlags, OwnershipBitsAreIndependent) {
    bool (CareerPlayer::*getters[])() const = {
        &CareerPlayer::OwnsD12,         &CareerPlayer::Owns2W,           &CareerPlayer::Owns4W,
        &CareerPlayer::Owns6W,          &CareerPlayer::Owns7W,           &CareerPlayer::Owns1I,
        &CareerPlayer::Owns2I,          &CareerPlayer::OwnsSW,           &CareerPlayer::OwnsLW,
        &CareerPlayer::OwnsSeniorShaft, &CareerPlayer::OwnsStiffShaft,   &CareerPlayer::OwnsLightPerim,
        &CareerPlayer::OwnsForged,      &CareerPlayer::OwnsSolidCoreBall, &CareerPlayer::OwnsBalataBall};
    // The names match the list above, but the element type now picks the setters. Both lists must
    // keep the same order and length, because the loops pair them by index up to a fixed 15.
    void (CareerPlayer::*setters[])(bool) = {
        &CareerPlayer::OwnsD12,         &CareerPlayer::Owns2W,           &CareerPlayer::Owns4W,
        &CareerPlayer::Owns6W,          &CareerPlayer::Owns7W,           &CareerPlayer::Owns1I,
        &CareerPlayer::Owns2I,          &CareerPlayer::OwnsSW,           &CareerPlayer::OwnsLW,
        &CareerPlayer::OwnsSeniorShaft, &CareerPlayer::OwnsStiffShaft,   &CareerPlayer::OwnsLightPerim,
        &CareerPlayer::OwnsForged,      &CareerPlayer::OwnsSolidCoreBall, &CareerPlayer::OwnsBalataBall};
    for (int i = 0; i < 15; ++i) {
        CareerPlayer p;
        (p.*setters[i])(true);
        for (int j = 0; j < 15; ++j) EXPECT_EQ(i == j, (p.*getters[j])()) << i << " " << j;
    }
}

TEST(CareerAttributes, StayWithinTheirRange) {
    CareerPlayer p;
    // The setters clamp instead of refusing: 150 becomes 125 and -5 becomes 0.
    p.SetPowerAttr(150);
    p.SetPuttingAttr(-5);
    EXPECT_EQ(125, p.GetPowerAttr()) << "a master's ceiling";
    EXPECT_EQ(0, p.GetPuttingAttr());
    EXPECT_FALSE(p.AllAttributesFull());
    // 100 in each of the five attributes counts as full, even though the power setter allows up to
    // 125. Full therefore means reaching 100, not reaching the ceiling.
    for (auto set : {&CareerPlayer::SetPowerAttr, &CareerPlayer::SetAccuracyAttr, &CareerPlayer::SetRecoveryAttr,
                     &CareerPlayer::SetDistControlAttr, &CareerPlayer::SetPuttingAttr})
        (p.*set)(100);
    EXPECT_TRUE(p.AllAttributesFull());
    // JustAdvancedLevel clears the mark as it answers, so a caller needing the result twice must
    // keep it.
    p.GetCareerDataPtr()->justAdvanced = 1;
    EXPECT_TRUE(p.JustAdvancedLevel());
    EXPECT_FALSE(p.JustAdvancedLevel()) << "answered once";
}

TEST(ComputerGolfer, GroupIsCutAndAbilityIsRead) {
    AIGolfer g;
    // The group field is 18 bytes, so 17 characters fit in front of the terminating zero and the
    // stored text is "A very long group".
    g.SetGroup("A very long group name indeed");
    EXPECT_EQ(17u, std::strlen(g.GetGroup()));
    // Writes the ability record directly and reads it back through the golfer's queries, which
    // shows that they look at the record and hold no values of their own.
    g.GetAIAbility()->values.base.learning = 1;
    g.GetAIAbility()->averageDistance = 9000.0f;
    EXPECT_TRUE(g.IsLearning());
    EXPECT_FLOAT_EQ(9000.0f, g.GetAverageDistance());
    g.MustDropNextSwing(true);
    EXPECT_TRUE(g.MustDropNextSwing());
    g.CreateCaddie();
    EXPECT_GT(g.GetCaddie()->GetMaxClubDistance(0), 250) << "a computer golfer has a pro caddie";
}

}  // namespace

#undef OFFSET_IN
