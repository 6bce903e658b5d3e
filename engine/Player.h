// The engine's golfers: the stored records (traits, game state, the per-turn
// record peers exchange), CPlayer, and the human, career and computer kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/AIAbility.h"
#include "engine/Caddy.h"
#include "engine/FlagHandler.h"
#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "engine/SwingInfo.h"
#include "platform/mfc_string.h"

class CCourse;
class CHole;
class CTeam;
class CGolfBall;
class Golfer;
class TriClickMeter;
class ShotZone;
class FreeReliefZone;
class PlayerStats;
class HoleStats;
class TBFile;
struct tagGolferBody;

// Player kinds (GetPlayerType).
constexpr unsigned char PLAYERTYPE_HUMAN = 10;
constexpr unsigned char PLAYERTYPE_COMPUTER = 11;
constexpr unsigned char PLAYERTYPE_12 = 12;
constexpr unsigned char PLAYERTYPE_CAREER = 13;
constexpr unsigned char PLAYERTYPE_REMOTE_HUMAN = 20;
constexpr unsigned char PLAYERTYPE_REMOTE_COMPUTER = 21;
constexpr unsigned char PLAYERTYPE_REMOTE_12 = 22;

enum BallType : int32_t {};
enum ClubHeadType : int32_t {};
enum ClubShaftType : int32_t {};

constexpr int kPlayerNameSize = 32;  // name bytes in the traits, NUL included
constexpr int kGroupNameSize = 18;   // computer group name, NUL included
constexpr int kNumStrokeEntries = 73;
constexpr int kNumHoles = 18;

#pragma pack(push, 1)

struct EncodedShotS {
    EncodedShotS() = default;
    uint8_t bytes[3] = {};
};

// The per-turn record of one golfer, sent between peers.
struct PlayerInformation {
    PlayerInformation() = default;
    explicit PlayerInformation(const PlayerInformation* other) {
        if (other) *this = *other;
    }
    PlayerInformation(const PlayerInformation&) = default;
    PlayerInformation& operator=(const PlayerInformation& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    int32_t state = 0;
    uint32_t playerFlags = 0;
    int32_t engine = 0;
    int16_t hole = 0;
    int16_t strokes = 0;
    int16_t engine2 = 0;
    Position golferPosition;
    Position ballPosition;
    Position waitPosition;
    Position fourthPosition;
};

// A golfer's stored traits.
struct PlayerTraits {
    PlayerTraits() = default;
    PlayerTraits(const PlayerTraits&) = default;
    PlayerTraits& operator=(const PlayerTraits& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    char name[kPlayerNameSize] = {};
    char alias[32] = {};
    char modelName[32] = {};
    char mugShot[32] = {};
    uint32_t controlMethod = 0;
    int32_t abilityLevel = 0;  // AbilityLevel
    uint32_t ballMarkColor = 0;
    int32_t tee = 0;           // TeeType
    int32_t handicap = 0;
    int32_t localHandicap = 0;
    int32_t chipClub = 0;
    uint32_t clubs = 0;        // bit per club the golfer carries
    uint8_t lefty = 0;
    uint8_t male = 1;
    uint8_t redress = 0;
    uint8_t spare = 0;
    EncodedShotS shots[8];
    uint8_t bodyTable[128] = {};
    int32_t ballType = 0;      // BallType
    int32_t clubHeadType = 0;  // ClubHeadType
    int32_t clubShaftType = 0; // ClubShaftType
    uint8_t engine[178] = {};
    uint16_t strokesToPrimed = 0;
    float modelScale = 1.0f;
};

struct HolePositionRecord {
    HolePositionRecord() = default;
    HolePositionRecord(const HolePositionRecord&) = default;
    HolePositionRecord& operator=(const HolePositionRecord&) = default;
    uint8_t engine[130] = {};
    Position positions[7];
};

// A golfer's stored game state.
struct BasePlayer : PlayerTraits {
    BasePlayer() = default;
    BasePlayer(const BasePlayer&) = default;
    BasePlayer& operator=(const BasePlayer& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(BasePlayer));
        return *this;
    }

    int32_t turnState = 0;
    int32_t totalScore = 0;
    int32_t hole = 0;
    int32_t lastClub = 0;
    int16_t engine16 = 0;
    Position golferPosition;
    Position ballPosition;
    Position waitPosition;
    Position fourthPosition;
    uint8_t engineByte = 0;
    int32_t engine32 = 0;
    int16_t strokesThisHole = 0;
    uint16_t puttsThisHole = 0;
    int16_t engineShorts[3] = {};
    uint8_t mulligansLeft = 0;
    uint16_t mulligansUsed = 0;
    uint16_t gimmesUsed = 0;
    int32_t winnings = 0;
    uint8_t engineByte2 = 0;
    int32_t remoteId = 0;
    int16_t engine16b = 0;  // a network player list carries the pairing here
    int32_t engine32b = 0;
    uint16_t strokeEntries[kNumStrokeEntries] = {};
    uint8_t engineByte3 = 0;
    uint8_t engineBlock[130] = {};
    HolePositionRecord holes[kNumHoles];
    uint16_t violations = 0;
};

#pragma pack(pop)

static_assert(sizeof(PlayerInformation) == 702, "PlayerInformation is 702 bytes");
static_assert(sizeof(PlayerTraits) == 512, "PlayerTraits is 512 bytes");

// The interface over a golfer's traits.
class PlayerTraitsInterp {
public:
    explicit PlayerTraitsInterp(PlayerTraits* traits = nullptr) : traits(traits) {}
    PlayerTraitsInterp(const PlayerTraitsInterp&) = default;
    // Copies the traits themselves (name, looks, equipment...).
    PlayerTraitsInterp& operator=(const PlayerTraitsInterp& o);
    virtual ~PlayerTraitsInterp() = default;

    virtual AbilityLevel GetAbilityLevel(bool) { return static_cast<AbilityLevel>(traits->abilityLevel); }
    virtual void ResetMMState() = 0;

    void SetAbilityLevel(AbilityLevel level) { traits->abilityLevel = level; }
    void SetNumStrokesToPrimedState(unsigned strokes) { traits->strokesToPrimed = static_cast<uint16_t>(strokes); }
    void SetModelScale(float scale) { traits->modelScale = scale; }
    float GetModelScale() const { return traits->modelScale; }

    // Names longer than the field are cut; null sets "".
    void SetName(const char* name);
    void SetModelName(const char* name);
    const char* GetModelName() const { return traits->modelName; }
    void SetMugShot(const char* name);
    // The body table kept in the traits.
    tagGolferBody* GetBodyTable();
    void SetLefty(bool on) { traits->lefty = on ? 1 : 0; }
    const char* GetMugShot() const { return traits->mugShot; }
    void SetBallMarkColor(unsigned long color) { traits->ballMarkColor = static_cast<uint32_t>(color); }
    unsigned long GetBallMarkColor() const { return traits->ballMarkColor; }
    unsigned long GetControlMethod() const { return traits->controlMethod; }
    void SetControlMethod(unsigned long m) { traits->controlMethod = static_cast<uint32_t>(m); }
    TeeType GetTee(bool) const { return static_cast<TeeType>(traits->tee); }
    void SetTee(TeeType tee) { traits->tee = tee; }
    int GetChipClub() const { return traits->chipClub; }
    void SetChipClub(int club) { traits->chipClub = club; }
    bool GetRedress() const { return traits->redress != 0; }
    // Figures are drawn from the traits every frame: dressing anew only
    // clears the request.
    void RedressBody() { traits->redress = 0; }
    // Clubs 0..20 (20 the putter); out of range clubs do not exist.
    bool ClubExists(int club) const;
    void MarkClubExists(int club, bool on);
    int NumClubs() const;
    // The usual bag of 14 (driver, woods, irons, wedges, putter).
    void SuggestClubs();
    // A handicap from the ability level.
    int GetCalHandicap() const;

protected:
    PlayerTraits* traits;
    int32_t engineA = 0;
    int32_t engineB = 0;
};

// Player flags.
constexpr unsigned long PF_END_OF_ROUND = 0x2;
constexpr unsigned long PF_QUITTER = 0x4;
constexpr unsigned long PF_MUST_DROP = 0x8;
constexpr unsigned long PF_FINISHED_TURN = 0x20;
constexpr unsigned long PF_FORCE_MOTION = 0x40;
constexpr unsigned long PF_MOVE_TO_BALL = 0x80;
constexpr unsigned long PF_MOVE_TO_WAIT = 0x100;
constexpr unsigned long PF_PRESHOT = 0x200;
constexpr unsigned long PF_MOVE_PLAYER = 0x400;
constexpr unsigned long PF_MOVE_MANUAL = 0x800;
constexpr unsigned long PF_SHOT_SELECTION = 0x1000;
constexpr unsigned long PF_TEAM_NEXT_TURN = 0x2000;
constexpr unsigned long PF_GONE_FROM_GAME = 0x4000;
constexpr unsigned long PF_CUT_PLAYER = 0x8000;
constexpr unsigned long PF_NOT_ELIGIBLE = 0x10000;
constexpr unsigned long PF_TAKES_MULLIGAN = 0x20000;
constexpr unsigned long PF_DISABLE_BLING = 0x40000;

// Objects a golfer and its copies share (statistics, caddie, swing records).
struct PlayerParts;

// The fields CPlayer adds to the stored records.
struct CPlayerState {
    int32_t engineInt = 0;
    uint8_t engineByte4 = 0;
    CGolfBall* mmBall = nullptr;
    bool mmFound = false;
    float mmPower = 0.0f;
    float mmAngle = 0.0f;
    bool rgFound = false;
    float rgPower = 0.0f;
    float rgAngle = 0.0f;
    bool mmTriggered = false;
    uint8_t primedOverride = 0;
    FlagHandler playerFlags;
    ClubCaddie* caddie = nullptr;
    PlayerStats* stats = nullptr;
    PlayerStats* roundStats = nullptr;
    HoleStats* holeStats[kNumHoles] = {};
    int32_t pairing = 0;
    CCourse* course = nullptr;
    CTeam* team = nullptr;
    ShotTypeE shotType = SHOT_NORMAL;
    ShotTypeE lastShotType = SHOT_NORMAL;
    ShotTypeE nextShotType = SHOT_NORMAL;
    TriClickMeter* clickMeter = nullptr;
    Golfer* body = nullptr;
    SWINGINFO_MSG* swing = nullptr;
    SWINGINFO_MSG* lastSwing = nullptr;
    CGolfBall* ball = nullptr;
    uint8_t engineByte5 = 0;
    int32_t viewedCount = 0;
    float aimAngle = 0.0f;
    bool remote = false;
    SwingMessageCallBackC* swingCallback = nullptr;
    ShotZone* shotZone = nullptr;
    FreeReliefZone* reliefZone = nullptr;
    float motionThreshold = 0.0f;
    bool lastSwingOutOfBounds = false;
    bool lastSwingUnplayable = false;
    bool usedMulliganThisHole = false;
    int32_t betWinnings[13] = {};

    // Keeps the shared objects alive while any copy lives.
    std::shared_ptr<PlayerParts> parts;
    // The golfer's ball object, kept alive while the golfer or its game
    // holds it (GetGolfBall points at it unless the program cleared that).
    std::shared_ptr<CGolfBall> heldBall;

};


class CPlayer : public PlayerTraitsInterp, public BasePlayer, protected CPlayerState {
public:
    CPlayer();
    // The copy shares body, ball, caddie, statistics, swing records and zones
    // with its source, but has traits of its own.
    CPlayer(const CPlayer& o);
    CPlayer& operator=(const CPlayer& o);
    ~CPlayer() override;

    void ResetMMState() override;
    virtual void Initialize();
    virtual bool FindSwing() { return true; }
    virtual void EndTurn();
    virtual void ClearStats();
    virtual unsigned char GetPlayerType() const = 0;
    virtual float GetAbilityFactor() { return 1.0f; }
    virtual float GetAverageDistance();
    virtual bool IsLocalHuman() const { return false; }
    // The engine marks the golfers that play on another machine.
    virtual bool IsRemote() const { return remote; }
    virtual bool IsAIGolfer() const { return false; }
    virtual bool IsAIGroup() const { return false; }
    virtual bool IsCyborg() const { return false; }
    virtual bool IsRemoteAIGolfer() const { return false; }
    virtual bool IsRemoteAIGroup() const { return false; }
    virtual bool IsCareerPlayer() const { return false; }
    // One of the install's own golfers: a computer golfer of a group.
    bool IsShippedPlayer() const;
    // A touring computer golfer that Play Now and the challenges may draw.
    bool IsTourChallengePlayer() const;
    virtual bool IsMale() const { return traits->male != 0; }
    virtual void GetPlayerGridSize(int& width, int& height) {
        width = 50;
        height = 75;
    }
    virtual int GetPlayerGridSpacing() { return 18; }
    virtual float GetTerrainVImpactReducer() { return 0.0f; }
    virtual bool AllowShotShaping() { return true; }
    virtual bool AllowPowerShot() { return true; }
    virtual bool AllowHighSpin() { return true; }
    virtual bool AllowDribbleShot() { return false; }
    virtual bool AllowMouseFiltering() { return false; }
    virtual bool AllowShotTarget() { return false; }
    virtual bool DoDisplayGrid() { return false; }
    // Traits and game state (saved games) / traits only (player files).
    // The int is the file's version; false on a short or damaged record.
    virtual bool WriteAllPlayer(TBFile& file);
    virtual bool ReadAllPlayer(TBFile& file, int version);
    virtual bool WritePlayer(TBFile& file);
    virtual bool ReadPlayer(TBFile& file, int version);
    // "Players\<name>.plr"; empty when the name cannot be a file name.
    virtual void MakeFileName(CString& name);
    virtual void SetLastClub(char club) { lastClub = static_cast<unsigned char>(club); }
    virtual void AfterStrokeStats();
    virtual void InHoleStats();
    virtual float GetCalibrationFactor() { return 1.0f; }
    virtual void CreateCaddie();

    BasePlayer* GetBase() { return this; }
    const char* GetName() const { return traits->name; }
    const char* GetAlias() const { return traits->alias; }
    void SetAlias(const char* alias);
    bool IsLefty() const { return traits->lefty != 0; }
    int GetHandicap() const { return traits->handicap; }
    void SetHandicap(int h) { traits->handicap = h; }
    int GetLocalHandicap() const { return traits->localHandicap; }
    void SetLocalHandicap(int h) { traits->localHandicap = h; }
    void SetBallType(BallType t) { traits->ballType = t; }
    BallType GetBallType() const { return static_cast<BallType>(traits->ballType); }
    ClubHeadType GetClubheadType() const { return static_cast<ClubHeadType>(traits->clubHeadType); }
    void SetClubheadType(ClubHeadType t) { traits->clubHeadType = t; }
    ClubShaftType GetClubShaftType() const { return static_cast<ClubShaftType>(traits->clubShaftType); }
    void SetClubShaftType(ClubShaftType t) { traits->clubShaftType = t; }
    int GetLastClub() const { return lastClub; }

    // Player flags.
    void SetBaseFlags(unsigned long bits) { playerFlags.Set(bits); }
    unsigned long GetBaseFlags() const { return playerFlags.GetMask(0xFFFFFFFFu); }
    void SetBaseFlag(unsigned long bit, bool on) { playerFlags.SetFlag(bit, on); }
    void SetEndOfRound(bool on) { playerFlags.SetFlag(PF_END_OF_ROUND, on); }
    bool EndOfRound() const { return playerFlags.GetFlag(PF_END_OF_ROUND); }
    void MarkQuitter(bool on) { playerFlags.SetFlag(PF_QUITTER, on); }
    bool IsQuitter() const { return playerFlags.GetFlag(PF_QUITTER); }
    void SetMustDrop(bool on) { playerFlags.SetFlag(PF_MUST_DROP, on); }
    bool MustDrop() const { return playerFlags.GetFlag(PF_MUST_DROP); }
    void SetFinishedTurn(bool on) { playerFlags.SetFlag(PF_FINISHED_TURN, on); }
    bool FinishedTurn() const { return playerFlags.GetFlag(PF_FINISHED_TURN); }
    void SetForceMotionFlag(bool on) { playerFlags.SetFlag(PF_FORCE_MOTION, on); }
    bool ForceMotion() const { return playerFlags.GetFlag(PF_FORCE_MOTION); }
    void SetMoveToBall(bool on) { playerFlags.SetFlag(PF_MOVE_TO_BALL, on); }
    bool MoveToBall() const { return playerFlags.GetFlag(PF_MOVE_TO_BALL); }
    void SetMoveToWait(bool on) { playerFlags.SetFlag(PF_MOVE_TO_WAIT, on); }
    bool MoveToWait() const { return playerFlags.GetFlag(PF_MOVE_TO_WAIT); }
    void SetPreshot() { playerFlags.SetFlag(PF_PRESHOT, true); }
    void SetPostshot() { playerFlags.SetFlag(PF_PRESHOT, false); }
    bool Preshot() const { return playerFlags.GetFlag(PF_PRESHOT); }
    bool Postshot() const { return !playerFlags.GetFlag(PF_PRESHOT); }
    void SetMovePlayer(bool on) { playerFlags.SetFlag(PF_MOVE_PLAYER, on); }
    bool MovePlayer() const { return playerFlags.GetFlag(PF_MOVE_PLAYER); }
    void SetMoveManual(bool on) { playerFlags.SetFlag(PF_MOVE_MANUAL, on); }
    bool MoveManual() const { return playerFlags.GetFlag(PF_MOVE_MANUAL); }
    void SetShotSelection(bool on) { playerFlags.SetFlag(PF_SHOT_SELECTION, on); }
    bool ShotSelection() const { return playerFlags.GetFlag(PF_SHOT_SELECTION); }
    void SetTeamNextTurn(bool on) { playerFlags.SetFlag(PF_TEAM_NEXT_TURN, on); }
    bool TeamNextTurn() const { return playerFlags.GetFlag(PF_TEAM_NEXT_TURN); }
    void SetGoneFromGame(bool on) { playerFlags.SetFlag(PF_GONE_FROM_GAME, on); }
    bool GoneFromGame() const { return playerFlags.GetFlag(PF_GONE_FROM_GAME); }
    void SetCutPlayer(bool on) { playerFlags.SetFlag(PF_CUT_PLAYER, on); }
    bool CutPlayer() const { return playerFlags.GetFlag(PF_CUT_PLAYER); }
    void SetNotEligible(bool on) { playerFlags.SetFlag(PF_NOT_ELIGIBLE, on); }
    bool NotEligible() const { return playerFlags.GetFlag(PF_NOT_ELIGIBLE); }
    void SetTakesMulligan(bool on) { playerFlags.SetFlag(PF_TAKES_MULLIGAN, on); }
    bool TakesMulligan() const { return playerFlags.GetFlag(PF_TAKES_MULLIGAN); }
    void SetDisableBling(bool on) { playerFlags.SetFlag(PF_DISABLE_BLING, on); }
    bool DisableBling() const { return playerFlags.GetFlag(PF_DISABLE_BLING); }

    // Memorable moments.
    CGolfBall* GetMMBall() const { return mmBall; }
    bool FoundMM() const { return mmFound; }
    float GetMMPower() const { return mmPower; }
    float GetMMAngle() const { return mmAngle; }
    bool FoundRG() const { return rgFound; }
    float GetRGPower() const { return rgPower; }
    float GetRGAngle() const { return rgAngle; }
    bool MMIsTriggered() const { return mmTriggered; }
    void SetMMTriggered(bool on) { mmTriggered = on; }
    void SetMM(bool found, float power, float angle) {
        mmFound = found;
        mmPower = power;
        mmAngle = angle;
    }
    void SetPrimedOverride(bool on) { primedOverride = on ? 1 : 0; }
    bool Primed() const { return mmFound && (traits->strokesToPrimed == 0 || primedOverride != 0); }

    // Scores of the hole.
    void SetStrokesThisHole(int n) { strokesThisHole = static_cast<int16_t>(n); }
    int GetStrokesThisHole() const { return strokesThisHole; }
    void SetPuttsThisHole(int n) { puttsThisHole = static_cast<uint16_t>(n); }
    int GetPuttsThisHole() const { return puttsThisHole; }
    int GetMulligansLeft() const { return mulligansLeft; }
    void SetMulligansLeft(int n) { mulligansLeft = static_cast<uint8_t>(n); }
    int GetMulligansUsed() const { return mulligansUsed; }
    // A mulligan taken: counted, one fewer left (255, set as -1: no limit).
    void TookMulligan() {
        ++mulligansUsed;
        if (mulligansLeft > 0 && mulligansLeft < 255) --mulligansLeft;
        usedMulliganThisHole = true;
    }
    bool UsedMulliganThisHole() const { return usedMulliganThisHole; }
    // The last shot went out of bounds (stroke and distance).
    void SetLastSwingOutOfBounds(bool on) { lastSwingOutOfBounds = on; }
    bool LastSwingOutOfBounds() const { return lastSwingOutOfBounds; }
    int GetGimmiesUsed() const { return gimmesUsed; }
    void ResetStrokes() {
        puttsThisHole = 0;
        strokesThisHole = 0;
        usedMulliganThisHole = false;
    }
    void AddStroke();
    // Stroke and distance: the ball back where the last shot was played
    // (golfsim: the relief rules); false when there is no shot to replay.
    bool UseReHit();
    int TotalScore() const { return totalScore; }
    void AddToTotalScore(int n) { totalScore += n; }
    // The score every screen shows: the finished holes' total (strokes
    // against par; Stableford points in Stableford), a hole already holed
    // but not yet finished by the game counted too.
    int RunningScore();
    // Strokes against par of the front nine (Out) and the back nine (In) of
    // the round being played; holes without strokes count nothing.
    int OutScore() const;
    int InScore() const;
    int GetWinnings() const { return winnings; }
    void SetWinnings(int w) { winnings = w; }
    // Entry i of the stroke table; 0 out of range.
    unsigned GetStrokesEntry(int i) const;
    void SetStrokesEntry(int i, unsigned strokes);
    // Strokes of hole 1..72 as scored (the flag is the engine's); hole 0:
    // the last entry of the table (playoff holes).
    unsigned GetAdjustedStrokes(int h, bool) const {
        return GetStrokesEntry(h == 0 ? kNumStrokeEntries - 1 : h - 1);
    }
    // The hole the golfer is playing or last played.
    int CurrentHoleNumber() const { return hole; }
    // Money won in each side-bet kind (0..kBetKinds-1) this game.
    static constexpr int kBetKinds = 13;
    int GetBetWinnings(int kind) const { return kind >= 0 && kind < kBetKinds ? betWinnings[kind] : 0; }
    void AddBetWinnings(int kind, int amount) {
        if (kind >= 0 && kind < kBetKinds) betWinnings[kind] += amount;
    }
    void ClearBetWinnings() {
        for (int& w : betWinnings) w = 0;
    }

    // Positions.
    void UpdatePosition(unsigned long lie) { golferPosition.SetAttribute(static_cast<uint32_t>(lie)); }
    void UpdateBallPosition(unsigned long lie) { ballPosition.SetAttribute(static_cast<uint32_t>(lie)); }
    void UpdatePosition(const Position* p) { if (p) golferPosition = *p; }
    void UpdateBallPosition(const Position* p) { if (p) ballPosition = *p; }
    void UpdateWaitPosition(const Position* p) { if (p) waitPosition = *p; }
    const Position* GetPosition() const { return &golferPosition; }
    const Position* GetBodyPosition() const { return &golferPosition; }
    const Position* GetBallPosition() const { return &ballPosition; }
    // Takes a peer's per-turn record.
    void SetCurrentInformation(PlayerInformation* info, unsigned short);
    void GetCurrentInformation(PlayerInformation* info) const;

    // Shot types.
    ShotTypeE GetShotType() const { return shotType; }
    ShotTypeE GetLastShotType() const { return lastShotType; }
    ShotTypeE GetNextShotType() const { return nextShotType; }
    void SetShotType(ShotTypeE t) {
        shotType = t;
        nextShotType = t;
    }

    // Objects acting for the golfer.
    ClubCaddie* GetCaddie() const { return caddie; }
    PlayerStats* GetStats() const { return stats; }
    PlayerStats* GetRoundStats() const { return roundStats; }
    // 0: the round's statistics; 1..18 a hole's; null otherwise.
    HoleStats* GetHoleStats(int hole) const;
    TriClickMeter* ClickMeter() const { return clickMeter; }
    // The click meter the program shows for the golfer (null: none).
    void SetClickMeter(TriClickMeter* m) { clickMeter = m; }
    Golfer* GetBody() const { return body; }
    void SetBody(Golfer* b) { body = b; }
    // The golfer's body for a round, made on first use and kept with the
    // golfer (its copies share it); its skeleton takes the golfer's hand.
    Golfer* MakeBody();
    SWINGINFO_MSG* GetSwing() const { return swing; }
    SWINGINFO_MSG* GetLastSwing() const { return lastSwing; }
    // Copy the record into the golfer's own.
    void SetSwing(SWINGINFO_MSG* s) { if (s && swing) *swing = *s; }
    void SetLastSwing(SWINGINFO_MSG* s) { if (s && lastSwing) *lastSwing = *s; }
    CGolfBall* GetGolfBall() const { return ball; }
    void SetGolfBall(CGolfBall* b) { ball = b; }
    bool IsViewed() const { return viewedCount > 0; }
    int GetViewedCount() const { return viewedCount; }
    void SetViewedCount(int n) { viewedCount = n; }
    void SetSwingMessageCallBack(SwingMessageCallBackC* cb) { swingCallback = cb; }
    SwingMessageCallBackC* GetSwingMessageCallBack() const { return swingCallback; }
    ShotZone* GetShotZone() const { return shotZone; }
    FreeReliefZone* GetReliefZone() const { return reliefZone; }
    float AimAngle() const { return aimAngle; }
    void AimAngle(float angle, int) { aimAngle = angle; }

    void SetRemote(bool on) { remote = on; }
    // The golfer's pairing; -1 only reads it.
    int Pairing(int pairing);
    // The hole the golfer plays in the round; a negative value only reads it.
    int RunningHoleNumber(int h) {
        if (h >= 0) hole = h;
        return hole;
    }
    // The course the golfer plays; null only reads it.
    CCourse* CurrentCourse(CCourse* course);
    CTeam* GetTeam() const { return team; }
    void SetTeam(CTeam* t) { team = t; }

    // ---- where the golfer and its ball are (library) ----
    // Moves the golfer's figure: walking there (walk) or at once; alsoWait
    // makes it the waiting position too; addressBall: a point beside the
    // golfer's ball means addressing it.
    void UpdateBodyPosition(const Position* p, bool walk, bool alsoWait, bool addressBall);
    // The ball sits on a tee: on the tee box before the hole's first stroke.
    bool IsBallOnTee();
    // Inches from the ball to the hole's pin; across the ground (false) or
    // straight (true, the height counted). 0 without a hole.
    float GetDistanceFromHole(bool straight);
    // The hole being played on the golfer's course; null without one.
    CHole* GetCurrentHole();
    // The stored game state (not the traits) into another record.
    void CopyGameBase(BasePlayer* to) const;
    // The engine hands the golfer its ball object (shared with its game).
    void HoldGolfBall(std::shared_ptr<CGolfBall> b) {
        heldBall = std::move(b);
        ball = heldBall.get();
    }

};

#pragma pack(push, 1)
struct HumanAbility {
    uint8_t data[202] = {};
};
struct ClubStats {
    uint8_t data[118] = {};
};
// Ability, club statistics and the short after them: a ".hal" file's head.
struct HumanAbilityBlock {
    HumanAbility ability;
    ClubStats clubStats;
    int16_t engine = 0;
};
struct CareerData {
    int32_t purse = 500;  // a new career golfer's money
    uint32_t totalWinnings = 0;
    int32_t year = 2004;  // a new career starts on 1 January 2004
    int32_t month = 1;
    int32_t day = 1;
    int32_t level = 0;
    int32_t attributes[5] = {};  // power, accuracy, recovery, distance control, putting
    uint8_t justAdvanced = 0;
    uint8_t engine[71] = {};
};
#pragma pack(pop)
static_assert(sizeof(HumanAbility) + sizeof(ClubStats) == 320);
static_assert(sizeof(HumanAbilityBlock) == 322);
static_assert(sizeof(CareerData) == 116);

class HumanPlayer : public CPlayer {
public:
    HumanPlayer() = default;
    HumanPlayer(const HumanPlayer&) = default;
    HumanPlayer& operator=(const HumanPlayer&) = default;

    unsigned char GetPlayerType() const override { return PLAYERTYPE_HUMAN; }
    bool IsLocalHuman() const override { return !IsRemote(); }  // a golfer on another machine is not
    bool WritePlayer(TBFile& file) override;
    bool ReadPlayer(TBFile& file, int version) override;

    float GetMagnetSwingPower() const { return magnetSwingPower; }
    ClubStats* GetClubStats() { return &block.clubStats; }
    HumanAbility* GetAbility() { return &block.ability; }
    HumanAbilityBlock* GetAbilityBlock() { return &block; }
    int GetViolations() const { return violations; }
    void SetViolations(int n) { violations = static_cast<uint16_t>(n); }

protected:
    HumanAbilityBlock block;
    float magnetSwingPower = 1.0f;
};

// Career shot flags.
constexpr unsigned long CS_BUMP_AND_RUN = 1;
constexpr unsigned long CS_PUNCH = 2;
constexpr unsigned long CS_HIGH_SPIN = 4;
constexpr unsigned long CS_FLOP = 8;
constexpr unsigned long CS_SAND = 16;
constexpr unsigned long CS_POWER_TEE = 32;
constexpr unsigned long CS_INFORMED_SAND = 64;
constexpr unsigned long CS_INFORMED_BUMP = 128;
constexpr unsigned long CS_INFORMED_FLOP = 256;
constexpr unsigned long CS_INFORMED_SPIN = 512;
constexpr unsigned long CS_INFORMED_POWER_TEE = 1024;
// A special shot was newly learned and the golfer not yet told how to use it.
constexpr unsigned long CS_INFORM_LESSON = 2048;

class CareerPlayer : public HumanPlayer {
public:
    CareerPlayer() = default;
    CareerPlayer(const CareerPlayer&) = default;
    CareerPlayer& operator=(const CareerPlayer&) = default;

    unsigned char GetPlayerType() const override { return PLAYERTYPE_CAREER; }
    bool IsCareerPlayer() const override { return true; }
    bool DoDisplayGrid() override { return true; }
    bool AllowShotShaping() override { return allowShotShaping; }
    bool AllowDribbleShot() override { return true; }
    bool AllowMouseFiltering() override { return true; }
    bool AllowShotTarget() override { return true; }
    bool WritePlayer(TBFile& file) override;
    bool ReadPlayer(TBFile& file, int version) override;
    // "Data\Career\<name>.plr".
    void MakeFileName(CString& name) override;

    void AllowShotShaping(bool on) { allowShotShaping = on; }
    void WonTrophyLastShot(bool on) { wonTrophyLastShot = on; }
    bool WonTrophyLastShot() const { return wonTrophyLastShot; }
    int GetNumYearsPlaying() const { return yearsPlaying; }
    bool CompletedCareer() const { return completedCareer; }
    CareerData* GetCareerDataPtr() { return &career; }

    // Learning a shot that was not yet learned also raises the lesson
    // information flag; setting a learned shot again leaves it alone.
#define CAREER_SHOT_FLAG(Name, bit) \
    void Name(bool on) { SetLearnedShot(bit, on); } \
    bool Name() const { return shotFlags.GetFlag(bit); }
    CAREER_SHOT_FLAG(HasBumpAndRunShot, CS_BUMP_AND_RUN)
    CAREER_SHOT_FLAG(HasPunchShot, CS_PUNCH)
    CAREER_SHOT_FLAG(HasHighSpinShot, CS_HIGH_SPIN)
    CAREER_SHOT_FLAG(HasFlopShot, CS_FLOP)
    CAREER_SHOT_FLAG(HasSandShot, CS_SAND)
    CAREER_SHOT_FLAG(HasPowerTeeShot, CS_POWER_TEE)
#undef CAREER_SHOT_FLAG
#define CAREER_HINT_FLAG(Name, bit, learned) \
    void Name(bool on) { shotFlags.SetFlag(bit, on); } \
    bool Name() const { return shotFlags.GetFlag(bit) || shotFlags.GetFlag(learned); }
    CAREER_HINT_FLAG(InformedAboutSand, CS_INFORMED_SAND, CS_SAND)
    CAREER_HINT_FLAG(InformedAboutBump, CS_INFORMED_BUMP, CS_BUMP_AND_RUN)
    CAREER_HINT_FLAG(InformedAboutFlop, CS_INFORMED_FLOP, CS_FLOP)
    CAREER_HINT_FLAG(InformedAboutSpin, CS_INFORMED_SPIN, CS_HIGH_SPIN)
    CAREER_HINT_FLAG(InformedAboutPowerTee, CS_INFORMED_POWER_TEE, CS_POWER_TEE)
#undef CAREER_HINT_FLAG
    void InformAboutLesson(bool on) { shotFlags.SetFlag(CS_INFORM_LESSON, on); }
    bool InformAboutLesson() const { return shotFlags.GetFlag(CS_INFORM_LESSON); }
#define CAREER_OWNS_FLAG(Name, bit) \
    void Name(bool on) { ownFlags.SetFlag(bit, on); } \
    bool Name() const { return ownFlags.GetFlag(bit); }
    CAREER_OWNS_FLAG(OwnsD12, 1)
    CAREER_OWNS_FLAG(Owns2W, 2)
    CAREER_OWNS_FLAG(Owns4W, 4)
    CAREER_OWNS_FLAG(Owns6W, 8)
    CAREER_OWNS_FLAG(Owns7W, 16)
    CAREER_OWNS_FLAG(Owns1I, 32)
    CAREER_OWNS_FLAG(Owns2I, 64)
    CAREER_OWNS_FLAG(OwnsSW, 128)
    CAREER_OWNS_FLAG(OwnsLW, 256)
    CAREER_OWNS_FLAG(OwnsSeniorShaft, 512)
    CAREER_OWNS_FLAG(OwnsStiffShaft, 1024)
    CAREER_OWNS_FLAG(OwnsLightPerim, 2048)
    CAREER_OWNS_FLAG(OwnsForged, 4096)
    CAREER_OWNS_FLAG(OwnsSolidCoreBall, 8192)
    CAREER_OWNS_FLAG(OwnsBalataBall, 16384)
#undef CAREER_OWNS_FLAG
    // The owned flags above by bit.
    bool GetFlag(unsigned long bit) const { return ownFlags.GetFlag(bit); }
    void SetFlag(unsigned long bit, bool on) { ownFlags.SetFlag(bit, on); }
    // All nine buyable clubs (flags 1 to 256).
    bool OwnsAllClubs() const { return ownFlags.GetMask(511) == 511; }

    // Money, date and attributes of the career record.
    bool JustAdvancedLevel();
    bool IsBankrupt() const { return career.purse < 0; }
    // Not bankrupt, but with less than the cheapest purchase left.
    bool IsNearBankruptcy() const { return career.purse >= 0 && career.purse < 250; }
    void DepositMoney(int amount) { career.purse += amount; }
    void WithdrawMoney(int amount) { career.purse -= amount; }
    void AddToWinnings(int amount);
    unsigned GetCurrentPurse() const { return static_cast<unsigned>(career.purse); }
    void SetCurrentPurse(int amount) { career.purse = amount; }
    unsigned GetTotalCareerWinnings() const { return career.totalWinnings; }
    void GetCurrentDate(int& year, int& month, int& day) const {
        year = career.year;
        month = career.month;
        day = career.day;
    }
    void SetCurrentDate(int year, int month, int day) {
        career.year = year;
        career.month = month;
        career.day = day;
    }
    // Attributes, 0..125 (a master golfer's ceiling).
    int GetPowerAttr() const { return career.attributes[0]; }
    int GetAccuracyAttr() const { return career.attributes[1]; }
    int GetRecoveryAttr() const { return career.attributes[2]; }
    int GetDistControlAttr() const { return career.attributes[3]; }
    int GetPuttingAttr() const { return career.attributes[4]; }
    void SetPowerAttr(int v) { career.attributes[0] = ClampAttr(v); }
    void SetAccuracyAttr(int v) { career.attributes[1] = ClampAttr(v); }
    void SetRecoveryAttr(int v) { career.attributes[2] = ClampAttr(v); }
    void SetDistControlAttr(int v) { career.attributes[3] = ClampAttr(v); }
    void SetPuttingAttr(int v) { career.attributes[4] = ClampAttr(v); }
    bool AllAttributesFull() const {
        for (int i = 0; i < 5; ++i)
            if (career.attributes[i] < 100) return false;
        return true;
    }
    // The golfer's career file: the copy of its level's events file in its
    // career folder, "Data\Career\<name>\<level>.gcf" ("" for a bad name).
    void GetCareerFilePath(CString& path);
    // Up one level (the career is completed past the last); marks the step.
    void AdvanceLevel();
    // Starts the level again with the entry money; a higher level golfer
    // keeps its level.
    void DeclareBankruptcy();

    // Trophies, by index 0..18 in the trophy case's order. Each query answers
    // the prize the trophy paid, 0 while it is not earned.
    static constexpr int kTrophies = 19;
    int Earned12BirdiesInRound() const { return GetTrophyPrize(0); }
    int Earned2EaglesInRow() const { return GetTrophyPrize(1); }
    int Earned4EaglesInRound() const { return GetTrophyPrize(2); }
    int Earned6BirdiesInRow() const { return GetTrophyPrize(3); }
    int EarnedDrive300() const { return GetTrophyPrize(4); }
    int EarnedDrive350() const { return GetTrophyPrize(5); }
    int EarnedFirstAce() const { return GetTrophyPrize(6); }
    int EarnedFirstAlbatross() const { return GetTrophyPrize(7); }
    int EarnedFirstBirdie() const { return GetTrophyPrize(8); }
    int EarnedFirstEagle() const { return GetTrophyPrize(9); }
    int EarnedFirstPar() const { return GetTrophyPrize(10); }
    int EarnedFirstWin() const { return GetTrophyPrize(11); }
    int EarnedNoBogeyRound() const { return GetTrophyPrize(12); }
    int EarnedPar4Green() const { return GetTrophyPrize(13); }
    int EarnedFinalBall() const { return GetTrophyPrize(14); }
    int EarnedPutt20() const { return GetTrophyPrize(15); }
    int EarnedPutt50() const { return GetTrophyPrize(16); }
    int EarnedSub60Round() const { return GetTrophyPrize(17); }
    int EarnedSubPar() const { return GetTrophyPrize(18); }
    // True awards the trophy (once: its prize is paid into the winnings);
    // false takes it away without taking the money back.
    void EarnedNoBogeyRound(bool on) { SetTrophy(12, on); }
    void EarnedSub60Round(bool on) { SetTrophy(17, on); }
    void EarnedSubPar(bool on) { SetTrophy(18, on); }
    // 0 for an index outside 0..18.
    int GetTrophyPrize(int k) const { return k >= 0 && k < kTrophies ? trophyPrizes[k] : 0; }
    // Awards or takes away trophy k; true when it was newly awarded.
    bool SetTrophy(int k, bool on);

protected:
    static int32_t ClampAttr(int v) { return v < 0 ? 0 : (v > 125 ? 125 : v); }
    void SetLearnedShot(unsigned long bit, bool on) {
        if (on && !shotFlags.GetFlag(bit)) shotFlags.SetFlag(CS_INFORM_LESSON, true);
        shotFlags.SetFlag(bit, on);
    }

    CareerData career;
    bool allowShotShaping = false;
    int32_t yearsPlaying = 1;  // a new career is in its first year
    bool completedCareer = false;
    FlagHandler shotFlags;
    FlagHandler ownFlags;
    bool wonTrophyLastShot = false;
    int32_t trophyPrizes[kTrophies] = {};
};

class AIGolfer : public CPlayer {
public:
    AIGolfer() = default;
    AIGolfer(const AIGolfer&) = default;
    AIGolfer& operator=(const AIGolfer&) = default;

    unsigned char GetPlayerType() const override { return PLAYERTYPE_COMPUTER; }
    bool IsAIGolfer() const override { return true; }
    // The golfer's swing is found at once; a golfer not on screen whose go it
    // is plays its whole turn here, unseen.
    bool FindSwing() override;
    float GetAverageDistance() override { return ability.GetAverageDistance(); }
    bool WritePlayer(TBFile& file) override;
    bool ReadPlayer(TBFile& file, int version) override;
    void CreateCaddie() override;

    const char* GetGroup() const { return group; }
    // Cut to 17 characters.
    void SetGroup(const char* name);
    bool IsLearning() const { return ability.IsLearning(); }
    AICalcAbility* GetAIAbility() { return &ability; }
    void MustDropNextSwing(bool on) { mustDropNextSwing = on; }
    bool MustDropNextSwing() const { return mustDropNextSwing; }
    void ForceHoleOut(bool on) { forceHoleOut = on; }
    bool ForcedHoleOut() const { return forceHoleOut; }

protected:
    AICalcAbility ability;
    char group[kGroupNameSize] = {};
    int32_t engine1 = 0;
    int32_t engine2 = 0;
    uint8_t engine3 = 0;
    bool forceHoleOut = false;
    bool mustDropNextSwing = false;
};

// Computer golfers that stand in the golfer lists as one entry. The group
// owns its members' references.
class AIGroup : public AIGolfer {
public:
    using Members = CTypedPtrArray<CPtrArray, PlayerReference*>;

    AIGroup() = default;
    AIGroup(const AIGroup&) = delete;
    AIGroup& operator=(const AIGroup&) = delete;
    ~AIGroup() override {
        for (int i = 0; i < members.GetSize(); ++i) delete members.GetAt(i);
    }

    bool IsAIGroup() const override { return true; }
    Members* GetMembers() { return &members; }

private:
    Members members;
};

// A remote golfer's state.
#pragma pack(push, 1)
struct RemotePlayerInfo {
    RemotePlayerInfo() = default;
    RemotePlayerInfo(const RemotePlayerInfo&) = default;
    RemotePlayerInfo& operator=(const RemotePlayerInfo& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }
    uint8_t head = 0;
    BasePlayer base;
    PlayerInformation information;
    int32_t a = 0;
    uint8_t b = 0;
    int32_t c[4] = {};
    int16_t d = 0;
    int32_t e[4] = {};
    int16_t f = 0;
};
#pragma pack(pop)
