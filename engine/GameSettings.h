// The engine's settings of the game being set up or played. The first 253
// bytes (CBaseGameSettings) are a fixed little-endian record: it is copied
// whole between peers and into saved games, so its offsets are part of the
// interface.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <utility>

#include "engine/FlagHandler.h"
#include "platform/com.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_string.h"

static_assert(std::endian::native == std::endian::little, "settings records are stored little-endian");

class PlayerReference;
class CourseInfoC;

// Game types (GameType).
enum PLAYGOLFTYPE {
    PLAYGOLF_STANDARD = 1,
    PLAYGOLF_PRACTICE = 2,
    PLAYGOLF_PLAYNOW = 3,
    PLAYGOLF_SEASON = 7,
    PLAYGOLF_INTERNET = 9,
    PLAYGOLF_LAN = 10,
    PLAYGOLF_LAN_OTHER = 11,
    PLAYGOLF_LESSONS = 13,
    PLAYGOLF_DIRECTIP = 14,
};

enum USERMODE {
    USERMODE_NORMAL = 1,
    USERMODE_CAREER_EVENT = 4,
    USERMODE_AI_CHALLENGE = 5,
    USERMODE_CAREER_PRACTICE = 6,
};

// Types of play (scoring formats).
enum TYPEOFPLAY {
    TOP_NONE = 0,
    TOP_DEFAULT = 1,
    TOP_FORMAT_2 = 2,
    TOP_FORMAT_3 = 3,
    TOP_FORMAT_4 = 4,
    TOP_FORMAT_5 = 5,
    TOP_FORMAT_6 = 6,
    TOP_SKINS = 7,
    TOP_FORMAT_8 = 8,
    TOP_FORMAT_9 = 9,
    TOP_FORMAT_10 = 10,
    TOP_FORMAT_11 = 11,
    TOP_FORMAT_12 = 12,
    TOP_SHOOTOUT = 13,
    TOP_SKILLS = 14,
    TOP_FORMAT_15 = 15,
};

enum AbilityLevel {
    ABILITY_AMATEUR = 0,
    ABILITY_PROFESSIONAL = 1,
    ABILITY_TOUR = 2,
    ABILITY_CHAMPION = 3,
    ABILITY_MASTER = 4,
};

// Value sets whose meanings belong to the code that writes them.
enum BET_TYPES : int {};         // side-bet kinds 0..12
enum SKILLTYPE : int {};         // skills 0..8; -2 all skills
enum PRACTICEHOLE : int {};
enum ROUGHLENGTH : int {};
enum WINDSPEED : int {};
enum GREENCOND : int {};
enum FAIRWAYCOND : int {};
enum SKYTYPE : int {};
enum WEATHERTYPE : int {};
enum LESSONTYPE : int {};
enum NUMBEROFHOLES : int {};
enum SKINSDISTRIBTYPE : int {};
enum EventPins : int {};
enum TeeType : int {};           // 0..4
enum STATTYPE : int {};
enum ENROLLTYPE : int {};
enum EVENTTYPE : int {};
enum ELIGIBILITY : int {};
enum CARTYPEOFPLAY : int {};
enum CARTOURNAMENTFORMAT : int {};
enum EventConditions : int {};
enum EventCut : int {};
enum EventWeather : int {};
enum EventEligibility : int {};

#pragma pack(push, 1)

// A GUID stored inside a packed record: same 16 bytes as GUID, byte aligned,
// so that pointers and references to the field are safe to use.
struct PackedGUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    PackedGUID() = default;
    PackedGUID(const GUID& g) { *this = g; }
    PackedGUID& operator=(const GUID& g) {
        std::memcpy(this, &g, sizeof(PackedGUID));
        return *this;
    }
    operator GUID() const {
        GUID g;
        std::memcpy(&g, this, sizeof g);
        return g;
    }
};

class CBaseGameSettings {
public:
    static constexpr int kBetKinds = 13;

    CBaseGameSettings() = default;
    CBaseGameSettings(const CBaseGameSettings&) = default;
    CBaseGameSettings& operator=(const CBaseGameSettings&) = default;

    int GameType() const { return m_gameType; }
    void GameType(int v) { m_gameType = static_cast<uint8_t>(v); }
    int GimmieDistance() const { return m_gimmieDistance; }
    void GimmieDistance(int v) { m_gimmieDistance = static_cast<uint8_t>(v); }
    int MulligansAllowed() const { return m_mulligansAllowed; }
    void MulligansAllowed(int v) { m_mulligansAllowed = static_cast<uint8_t>(v); }
    int PracticeHole() const { return m_practiceHole; }
    void PracticeHole(int v) { m_practiceHole = static_cast<uint8_t>(v); }
    int RoughLength() const { return m_roughLength; }
    void RoughLength(int v) { m_roughLength = static_cast<uint8_t>(v); }
    int WindSpeed() const { return m_windSpeed; }
    void WindSpeed(int v) { m_windSpeed = static_cast<uint8_t>(v); }
    int GreenCond() const { return m_greenCond; }
    void GreenCond(int v) { m_greenCond = static_cast<uint8_t>(v); }
    int FairwayCond() const { return m_fairwayCond; }
    void FairwayCond(int v) { m_fairwayCond = static_cast<uint8_t>(v); }
    int SkyType() const { return m_skyType; }
    void SkyType(int v) { m_skyType = static_cast<uint8_t>(v); }
    int UserMode() const { return m_userMode; }
    void UserMode(int v) { m_userMode = static_cast<uint8_t>(v); }
    int TypeOfPlay() const { return m_typeOfPlay; }
    void TypeOfPlay(int v) { m_typeOfPlay = static_cast<uint8_t>(v); }

    int GetTotalSkinPurse() const { return m_totalSkinPurse; }
    void SetTotalSkinPurse(int v) { m_totalSkinPurse = v; }
    int GetTotalSkillsPurse() const { return m_totalSkillsPurse; }
    void SetTotalSkillsPurse(int v) { m_totalSkillsPurse = v; }

    PackedGUID* GameGUID() { return &m_gameGUID; }
    const PackedGUID* GameGUID() const { return &m_gameGUID; }
    void GameGUID(const GUID* g) {
        if (g) m_gameGUID = *g;
    }
    PackedGUID& CourseGuid() { return m_courseGuid; }
    const PackedGUID& CourseGuid() const { return m_courseGuid; }
    void CourseGuid(const GUID& g) { m_courseGuid = g; }

    uint32_t LibraryCRC() const { return m_libraryCRC; }
    void LibraryCRC(uint32_t v) { m_libraryCRC = v; }
    uint32_t CourseCRC() const { return m_courseCRC; }
    void CourseCRC(uint32_t v) { m_courseCRC = v; }

    const char* TourName() const { return m_tourName; }
    // Keeps at most 31 characters and the terminating zero.
    void TourName(const char* name) {
        std::strncpy(m_tourName, name ? name : "", sizeof m_tourName);
        m_tourName[sizeof m_tourName - 1] = '\0';
    }

    // Stores the low 16 bits of the amount; kinds outside 0..12 are ignored.
    void BetAmount(BET_TYPES kind, int amount) {
        int k = static_cast<int>(kind);
        if (k >= 0 && k < kBetKinds) m_betAmount[k] = static_cast<uint16_t>(amount);
    }
    unsigned int ActualBetAmount(BET_TYPES kind) const {
        int k = static_cast<int>(kind);
        return (k >= 0 && k < kBetKinds) ? m_betAmount[k] : 0u;
    }

    int WatchGroup() const { return m_watchGroup; }
    void WatchGroup(int v) { m_watchGroup = static_cast<int16_t>(v); }
    int ShotClockTime() const { return m_shotClockTime; }
    void ShotClockTime(int v) { m_shotClockTime = static_cast<int16_t>(v); }
    float GetBestShotVal() const { return m_bestShotVal; }
    void SetBestShotVal(float v) { m_bestShotVal = v; }
    float GetBestPuttVal() const { return m_bestPuttVal; }
    void SetBestPuttVal(float v) { m_bestPuttVal = v; }
    float GreenSpeedScale() const { return m_greenSpeedScale; }
    void GreenSpeedScale(float v) { m_greenSpeedScale = v; }
    int WeatherSelection() const { return m_weatherSelection; }
    void WeatherSelection(int v) { m_weatherSelection = static_cast<uint8_t>(v); }
    void SetHoleNumber(int v) { m_holeNumber = v; }
    int GetHoleNumber() const { return m_holeNumber; }
    int GetReplayPlayerID() const { return m_replayPlayerID; }
    void SetReplayPlayerID(int v) { m_replayPlayerID = v; }
    bool IsShotClockRunning() const { return m_shotClockRunning != 0; }
    void SetShotClockRunning(bool on) { m_shotClockRunning = on ? 1 : 0; }
    bool AllowSideBets() const { return m_allowSideBets != 0; }
    void AllowSideBets(bool on) { m_allowSideBets = on ? 1 : 0; }
    int SingleSkillType() const { return m_singleSkillType; }
    void SingleSkillType(int v) { m_singleSkillType = v; }
    int NumSkillAttempts() const { return m_numSkillAttempts; }
    void NumSkillAttempts(int v) { m_numSkillAttempts = static_cast<uint8_t>(v); }

    // The record, in offset order. The engine keeps its own values in the
    // engine bytes (first and last hole, pin difficulty).
    uint8_t m_engine0[8] = {};
    uint8_t m_gameType = 0;          // 8
    uint8_t m_gimmieDistance = 0;    // 9
    uint8_t m_mulligansAllowed = 0;  // 10
    uint8_t m_engine11[2] = {};
    uint8_t m_practiceHole = 0;      // 13
    uint8_t m_roughLength = 0;       // 14
    uint8_t m_windSpeed = 0;         // 15
    uint8_t m_greenCond = 0;         // 16
    uint8_t m_fairwayCond = 0;       // 17
    uint8_t m_skyType = 0;           // 18
    uint8_t m_userMode = 0;          // 19
    uint8_t m_typeOfPlay = 0;        // 20
    uint8_t m_firstHole = 0;         // 21 (engine)
    uint8_t m_lastHole = 0;          // 22 (engine)
    uint8_t m_pinDifficulty = 0;     // 23 (engine)
    uint8_t m_engine24[18] = {};
    int32_t m_totalSkinPurse = 0;    // 42
    int32_t m_totalSkillsPurse = 0;  // 46
    uint8_t m_engine50[72] = {};
    PackedGUID m_gameGUID;           // 122
    PackedGUID m_courseGuid;         // 138
    uint32_t m_libraryCRC = 0;       // 154
    uint32_t m_courseCRC = 0;        // 158
    char m_tourName[32] = {};        // 162
    uint16_t m_betAmount[kBetKinds] = {};  // 194
    int16_t m_watchGroup = 0;        // 220
    int16_t m_shotClockTime = 0;     // 222
    float m_bestShotVal = 0;         // 224
    float m_bestPuttVal = 0;         // 228
    float m_greenSpeedScale = 0;     // 232
    uint8_t m_weatherSelection = 0;  // 236
    int32_t m_holeNumber = 0;        // 237
    int32_t m_replayPlayerID = 0;    // 241
    uint8_t m_engine245 = 0;
    uint8_t m_shotClockRunning = 0;  // 246
    uint8_t m_allowSideBets = 0;     // 247
    int32_t m_singleSkillType = 0;   // 248
    uint8_t m_numSkillAttempts = 0;  // 252
};

// The multiplayer part that follows the settings of a network game.
struct BaseMultiplayerSettings {
    int32_t ability = 0;        // AbilityLevel
    uint32_t controlMethod = 0; // allowed swing control methods (bits)
    int32_t tees = 0;           // TeeType
    uint32_t observers = 0;
};

#pragma pack(pop)

static_assert(sizeof(PackedGUID) == 16 && alignof(PackedGUID) == 1);
static_assert(sizeof(CBaseGameSettings) == 253, "base game settings record is 253 bytes");
static_assert(sizeof(BaseMultiplayerSettings) == 16);

class CGameSettings : public CBaseGameSettings {
public:
    using PlayerArray = CTypedPtrArray<CPtrArray, PlayerReference*>;

    // A new object holds the built-in defaults.
    CGameSettings();
    ~CGameSettings();
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    // Game flags: rule and state bits.
    static constexpr unsigned long kUseHandicap = 0x1;
    static constexpr unsigned long kAllTournTee = 0x2;
    static constexpr unsigned long kAllAdvanced = 0x4;
    static constexpr unsigned long kSuddenDeath = 0x8;
    static constexpr unsigned long kReadyPlay = 0x10;
    static constexpr unsigned long kAllowPickup = 0x20;
    static constexpr unsigned long kRegulation = 0x40;
    static constexpr unsigned long kCountMiss = 0x80;
    static constexpr unsigned long kNewGame = 0x100;
    static constexpr unsigned long kGameOver = 0x200;
    static constexpr unsigned long kInSuddenDeath = 0x400;
    static constexpr unsigned long kFourRounds = 0x800;
    static constexpr unsigned long kCutPlayers = 0x1000;
    static constexpr unsigned long kTournament = 0x2000;
    static constexpr unsigned long kTournamentAmbience = 0x8000;
    // Ours: the hole range was drawn by a random holes row, not chosen.
    static constexpr unsigned long kHolesDrawn = 0x4000;

    FlagHandler& GameFlags() { return gameFlags; }
    const FlagHandler& GameFlags() const { return gameFlags; }
    FlagHandler& SideGameFlags() { return sideGameFlags; }
    const FlagHandler& SideGameFlags() const { return sideGameFlags; }

    bool UseHandicap() const { return RuleBit(kUseHandicap); }
    void UseHandicap(bool on) { gameFlags.SetFlag(kUseHandicap, on); }
    bool AllTournTee() const { return RuleBit(kAllTournTee); }
    void AllTournTee(bool on) { gameFlags.SetFlag(kAllTournTee, on); }
    bool AllAdvanced() const { return false; }
    void AllAdvanced(bool on) { gameFlags.SetFlag(kAllAdvanced, on); }
    bool SuddenDeath() const {
        return RuleBit(kSuddenDeath) && TypeOfPlay() != TOP_SKINS && !IsRemoteGame();
    }
    void SuddenDeath(bool on);
    bool ReadyPlay() const { return false; }
    void ReadyPlay(bool on) { gameFlags.SetFlag(kReadyPlay, on); }
    bool AllowPickup() const { return RuleBit(kAllowPickup); }
    void AllowPickup(bool on) { gameFlags.SetFlag(kAllowPickup, on); }
    bool Regulation() const { return RuleBit(kRegulation); }
    void Regulation(bool on) { gameFlags.SetFlag(kRegulation, on); }
    bool CountMiss() const { return RuleBit(kCountMiss); }
    void CountMiss(bool on) { gameFlags.SetFlag(kCountMiss, on); }
    bool NewGame() const { return gameFlags.GetFlag(kNewGame); }
    void NewGame(bool on) { gameFlags.SetFlag(kNewGame, on); }
    bool GameOver() const { return gameFlags.GetFlag(kGameOver); }
    void GameOver(bool on) { gameFlags.SetFlag(kGameOver, on); }
    bool InSuddenDeath() const { return RuleBit(kInSuddenDeath); }
    void InSuddenDeath(bool on) { gameFlags.SetFlag(kInSuddenDeath, on); }
    bool FourRounds() const { return RuleBit(kFourRounds); }
    void FourRounds(bool on) { gameFlags.SetFlag(kFourRounds, on); }
    bool CutPlayers() const { return RuleBit(kCutPlayers); }
    void CutPlayers(bool on) { gameFlags.SetFlag(kCutPlayers, on); }
    bool Tournament() const { return RuleBit(kTournament); }
    void Tournament(bool on) { gameFlags.SetFlag(kTournament, on); }
    bool TournamentAmbience() const { return RuleBit(kTournamentAmbience); }
    void TournamentAmbience(bool on) { gameFlags.SetFlag(kTournamentAmbience, on); }
    // Set by the game setup's random holes rows after they draw; setting the
    // first or last hole clears it, so a range set any other way stays as set.
    bool HolesDrawn() const { return gameFlags.GetFlag(kHolesDrawn); }
    void HolesDrawn(bool on) { gameFlags.SetFlag(kHolesDrawn, on); }

    // Side games: the plain bits.
    bool UseLowBall() const { return sideGameFlags.GetFlag(0x1); }
    void UseLowBall(bool on) { sideGameFlags.SetFlag(0x1, on); }
    bool UseLowPutt() const { return sideGameFlags.GetFlag(0x2); }
    void UseLowPutt(bool on) { sideGameFlags.SetFlag(0x2, on); }
    bool UseAce() const { return sideGameFlags.GetFlag(0x4); }
    void UseAce(bool on) { sideGameFlags.SetFlag(0x4, on); }
    bool UseGreenies() const { return sideGameFlags.GetFlag(0x8); }
    void UseGreenies(bool on) { sideGameFlags.SetFlag(0x8, on); }
    bool UseBirdies() const { return sideGameFlags.GetFlag(0x10); }
    void UseBirdies(bool on) { sideGameFlags.SetFlag(0x10, on); }
    bool UseUpAndDowns() const { return sideGameFlags.GetFlag(0x20); }
    void UseUpAndDowns(bool on) { sideGameFlags.SetFlag(0x20, on); }
    bool UseSandies() const { return sideGameFlags.GetFlag(0x40); }
    void UseSandies(bool on) { sideGameFlags.SetFlag(0x40, on); }
    bool UseSplashies() const { return sideGameFlags.GetFlag(0x80); }
    void UseSplashies(bool on) { sideGameFlags.SetFlag(0x80, on); }
    bool UseLongDrive() const { return sideGameFlags.GetFlag(0x100); }
    void UseLongDrive(bool on) { sideGameFlags.SetFlag(0x100, on); }
    bool UseChipIns() const { return sideGameFlags.GetFlag(0x200); }
    void UseChipIns(bool on) { sideGameFlags.SetFlag(0x200, on); }
    bool UseFront9() const { return sideGameFlags.GetFlag(0x400); }
    void UseFront9(bool on) { sideGameFlags.SetFlag(0x400, on); }
    bool UseBack9() const { return sideGameFlags.GetFlag(0x800); }
    void UseBack9(bool on) { sideGameFlags.SetFlag(0x800, on); }
    bool UseFullRound() const { return sideGameFlags.GetFlag(0x1000); }
    void UseFullRound(bool on) { sideGameFlags.SetFlag(0x1000, on); }

    PlayerArray* GetTourChallengePlayers() { return &tourChallengePlayers; }

    int TournamentEvent() const { return tournamentEvent; }
    void TournamentEvent(int v) { tournamentEvent = v; }
    int TournamentRound() const { return tournamentRound; }
    void TournamentRound(int v) { tournamentRound = v; }

    void Login(std::string name) { login = std::move(name); }
    const char* Login() const { return login.c_str(); }
    void Password(std::string text) { password = std::move(text); }
    const char* Password() const { return password.c_str(); }

    bool IsLoadedReplay() const { return loadedReplay; }
    void SetIsLoadedReplay(bool on) { loadedReplay = on; }
    bool IsReplayRunning() const { return replayRunning; }
    void SetReplayRunning(bool on) { replayRunning = on; }
    bool IsGameJustLoaded() const { return gameJustLoaded; }
    void SetGameJustLoaded(bool on) { gameJustLoaded = on; }
    bool IsLoadedGame() const { return loadedGame; }
    void SetLoadedGame(bool on) { loadedGame = on; }
    bool IsReplayStarted() const { return replayStarted; }
    void SetReplayStarted(bool on) { replayStarted = on; }
    bool InEndHoleDelay() const { return endHoleDelay; }
    void SetEndHoleDelay(bool on) { endHoleDelay = on; }
    bool IsEndHoleStopped() const { return endHoleStopped; }
    void SetEndHoleStopped(bool on) { endHoleStopped = on; }
    bool IsInSaveShot() const { return inSaveShot; }
    void SetInSaveShot(bool on) { inSaveShot = on; }
    int GetReplayCamera() const { return replayCamera; }
    void SetReplayCamera(int v) { replayCamera = v; }
    int CareerLessonType() const { return careerLessonType; }
    void CareerLessonType(int v) { careerLessonType = v; }
    bool SuddenDeathWasSimulated() const { return suddenDeathWasSimulated; }
    void SuddenDeathWasSimulated(bool) { suddenDeathWasSimulated = true; }
    int CareerChallengePurse() const { return careerChallengePurse; }
    void CareerChallengePurse(int v) { careerChallengePurse = v; }

    // Kinds of game, from the game type (and the user mode for careers).
    bool IsRemoteGame() const;
    bool IsInternetGame() const;
    bool IsSeasonGame() const;
    bool IsPlayNowGame() const;
    bool IsPracticeGame() const;
    bool IsShotLessonsGame() const;
    // Practice and lesson games.
    bool IsPracticeTypeGame() const;
    bool IsCareerGameType() const;

    void CopyBase(const CBaseGameSettings& base);
    // A network game's joiner takes the host's settings: they are the game's,
    // not this machine's. Settings read from a file are this machine's again.
    void CopyHostBase(const CBaseGameSettings& base);
    bool IsHostsCopy() const { return hostsCopy; }
    bool GenerateGameGUID();
    void FirstHoleNumber(int hole);
    int FirstHoleNumber() const;
    void LastHoleNumber(int hole);
    int LastHoleNumber() const;
    void SetPinPlacementDifficulty(unsigned char difficulty);
    unsigned char GetPinPlacementDifficulty() const;
    // Pin placement of each hole (1..kPinHoles), drawn by RandomizePinPlacements.
    static constexpr int kPinHoles = 18;
    static constexpr int kPinPlacements = 4;
    int PinPlacementIndex(int hole) const { return hole >= 1 && hole <= kPinHoles ? pinPlacements[hole - 1] : 0; }
    void PinPlacementIndex(int hole, int index) {
        if (hole >= 1 && hole <= kPinHoles) pinPlacements[hole - 1] = static_cast<uint8_t>(index);
    }

    // The golfers chosen for the game and those offered. The arrays own
    // their entries: the Flush members (and the destructor) delete them.
    PlayerArray* GetSelectedPlayers() { return &selectedPlayers; }
    PlayerArray* GetAvailablePlayers() { return &availablePlayers; }
    void FlushSelectedPlayers();
    void FlushAvailablePlayers();
    void FlushTourChallengePlayers();

    // The saved-game or replay file name; a null argument only reads it.
    const char* SaveFile(const char* name);

    // Whole settings files. A null path uses the save-file name. The flag is
    // the engine's; the settings are written and read either way.
    bool SaveToFile(const char* path, bool flag);
    bool LoadFromFile(const char* path, bool flag);
    // True when the saved game or replay is there but is not one this
    // program reads: it is then named to the player and set aside, so it
    // leaves the lists (a missing or unreadable file is not damaged).
    static bool SetAsideIfDamaged(const char* path);
    // A replay of the game as it stands, at path: a career or season game is
    // kept as a normal game (standard, or practice for career practice).
    bool SaveReplayFile(const char* path);

    // The defaults of the next game and the backup of the running one.
    // While the settings are a network host's copy they are not stored as
    // this machine's defaults (SaveDefaultSettings keeps the file as it is).
    bool SaveDefaultSettings();
    bool LoadDefaultSettings();
    bool LoadDefaultGameSettings();
    bool SaveBackUp();
    bool LoadBackUp();
    bool BackUpExists();
    void RemoveBackup();

    // The golfer names the last settings file read selected (at most
    // kMaxStoredSelection, each 1..31 characters, no path characters).
    static constexpr size_t kMaxStoredSelection = 16;
    const std::vector<std::string>& StoredSelection() const { return storedSelection; }

    // ---- the round of a saved game (mid-hole resume) ----
    // The round record the last settings file read held (empty: none); a
    // loaded game's engine goes on from it. Saved games and the backup write
    // the running games' round, or this one when no game runs.
    const std::vector<uint8_t>& HeldRound() const { return heldRound; }
    void HoldRound(std::vector<uint8_t> bytes) { heldRound = std::move(bytes); }
    // ---- end round of a saved game ----

    // The installed course of CourseGuid (the kernel's course manager), or null.
    CourseInfoC* GetCourseInfo();
    // The skin of a hole 1..18 (other holes: ignored, 0).
    static constexpr int kSkinHoles = 18;
    void SkinValue(int hole, int value) {
        if (hole >= 1 && hole <= kSkinHoles) skinValues[hole - 1] = value;
    }
    int SkinValue(int hole) const { return hole >= 1 && hole <= kSkinHoles ? skinValues[hole - 1] : 0; }

    // Moves the offered golfer of that name to the game; IsSelected: a golfer
    // of that name is in the game.
    bool SetSelectedPlayer(const char* name);
    bool IsSelected(const char* name) const;
    // Not available in this engine: they answer false, 0 or null.
    bool IsAutoReplayAllowed() const;
    bool WarnCalculatingHandicap() const;

    // The engine's, not provided yet (player files, course data, text tables).
    void AddCareerOpponentList(const char* file);
    int BetAmountRequired() const;
    int Holes72() const;
    void NumHolesType(NUMBEROFHOLES holes);
    void SetSkinsDistribution(SKINSDISTRIBTYPE type);
    void ExpandGroupReferences();
    void LoadAvailablePlayers();
    unsigned char GetDifficultyFromType(EventPins pins) const;
    unsigned long GetHoleString() const;
    unsigned long GetPracticeHoleString() const;
    void GetScoreText(CString& text, int score, bool full) const;
    unsigned long GetTypeOfPlayString() const;
    void RandomizePinPlacements();
    void RandomizeTheDefaults();
    bool ScoreLowToHigh() const;
    void SetSuddenDeathNextHole();
    void SetSuddenDeathStartingHole();
    bool SideBets() const;
    int TypeOfPlayMaxGroupSize() const;
    int TypeOfPlayMinGroupSize() const;
    int TypeOfPlayTeamSize() const;
    unsigned long TypeOfPlayToQUORSODescriptionStringId(TYPEOFPLAY type) const;

private:
    friend struct SettingsFileAccess;

    void Flush(PlayerArray& players);
    bool RuleBit(unsigned long bit) const { return gameFlags.GetFlag(bit) && !IsPracticeTypeGame(); }
    // Built-in defaults of the game part; the session part stays.
    void ResetGame();

    std::string saveFile;
    PlayerArray selectedPlayers;
    PlayerArray availablePlayers;
    PlayerArray tourChallengePlayers;
    FlagHandler gameFlags;
    FlagHandler sideGameFlags;
    int32_t tournamentEvent = 0;
    int32_t tournamentRound = 0;
    std::string login;
    std::string password;
    bool hostsCopy = false;
    bool loadedReplay = false;
    bool replayRunning = false;
    bool gameJustLoaded = false;
    bool loadedGame = false;
    bool replayStarted = false;
    bool endHoleDelay = false;
    bool endHoleStopped = false;
    bool inSaveShot = false;
    int32_t replayCamera = 0;
    int32_t careerLessonType = 0;
    bool suddenDeathWasSimulated = false;
    // Playoff holes: the next one, and the range of the round played off.
    int32_t suddenDeathHole = 0;
    int32_t suddenDeathFirst = 0;
    int32_t suddenDeathLast = 0;
    int32_t careerChallengePurse = 0;
    uint8_t pinPlacements[kPinHoles] = {};
    int32_t skinValues[kSkinHoles] = {};
    // Names of the golfers a settings file selected; LoadAvailablePlayers
    // selects them when nobody is selected yet.
    std::vector<std::string> storedSelection;
    // A saved game's round record (see HeldRound).
    std::vector<uint8_t> heldRound;
};

// A network game's settings: the game settings, then the multiplayer part.
class MultiplayerGameSettings : public CGameSettings {
public:
    BaseMultiplayerSettings* GetMultiplayerBase() { return &multiplayer; }

    int Ability() const { return multiplayer.ability; }
    void Ability(AbilityLevel v) { multiplayer.ability = v; }
    unsigned long ControlMethod() const { return multiplayer.controlMethod; }
    void ControlMethod(unsigned long v) { multiplayer.controlMethod = static_cast<uint32_t>(v); }
    int Tees() const { return multiplayer.tees; }
    void Tees(TeeType v) { multiplayer.tees = v; }
    unsigned long Observers() const { return multiplayer.observers; }
    void Observers(unsigned long v) { multiplayer.observers = static_cast<uint32_t>(v); }

private:
    BaseMultiplayerSettings multiplayer;
};
