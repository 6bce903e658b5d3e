// Game settings of the engine: flag sets, kinds of game, defaults and the
// Play Now scenario record.
#include "engine/GameSettings.h"

#include <strings.h>

#include <random>
#include <string>

#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GolfKernel.h"
#include "engine/PlayNowGameSettings.h"
#include "engine/BaseUtil.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/PlayerGroups.h"
#include "platform/files.h"

// ---- FlagHandler ----

FlagHandler::FlagHandler(unsigned long bits) : flags(static_cast<uint32_t>(bits)) {}

bool FlagHandler::GetFlag(unsigned long bit) const {
    uint32_t b = static_cast<uint32_t>(bit);
    return b != 0 && (flags & b) == b;
}

void FlagHandler::SetFlag(unsigned long bit, bool on) {
    uint32_t b = static_cast<uint32_t>(bit);
    flags = on ? (flags | b) : (flags & ~b);
}

unsigned long FlagHandler::GetMask(unsigned long mask) const { return flags & static_cast<uint32_t>(mask); }

void FlagHandler::Set(unsigned long bits) { flags = static_cast<uint32_t>(bits); }

const FlagHandler& FlagHandler::operator=(const FlagHandler& o) {
    flags = o.flags;
    spare = o.spare;
    return *this;
}

// ---- CGameSettings ----

CGameSettings::CGameSettings() { ResetGame(); }

CGameSettings::~CGameSettings() {
    FlushSelectedPlayers();
    FlushAvailablePlayers();
    FlushTourChallengePlayers();
}

namespace {
bool Holds(const CGameSettings::PlayerArray& players, const PlayerReference* p, int end) {
    for (int i = 0; i < end; ++i)
        if (players.GetAt(i) == p) return true;
    return false;
}
}  // namespace

// Empties one array; an entry that another array still lists (or that is
// listed twice) is deleted once, by the last array that lets it go.
void CGameSettings::Flush(PlayerArray& players) {
    PlayerArray* all[] = {&selectedPlayers, &availablePlayers, &tourChallengePlayers};
    for (int i = 0; i < players.GetSize(); ++i) {
        PlayerReference* p = players.GetAt(i);
        bool elsewhere = Holds(players, p, i);
        for (PlayerArray* other : all)
            if (other != &players && Holds(*other, p, other->GetSize())) elsewhere = true;
        if (!elsewhere) delete p;
    }
    players.RemoveAll();
}

void CGameSettings::FlushSelectedPlayers() { Flush(selectedPlayers); }
void CGameSettings::FlushAvailablePlayers() { Flush(availablePlayers); }
void CGameSettings::FlushTourChallengePlayers() { Flush(tourChallengePlayers); }

// Every readable "Players\*.plr" of the install folder, in name order;
// damaged files and golfers already chosen for the game are left out, so a
// golfer is never offered and chosen at once.
void CGameSettings::LoadAvailablePlayers() {
    FlushAvailablePlayers();
    std::string folder = std::string(GetInstallDir()) + "Players\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*.plr").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    const bool fillPool = tourChallengePlayers.GetSize() == 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        auto* ref = new PlayerReference;
        if (!ref->LoadFile((folder + found.cFileName).c_str())) {
            delete ref;
            continue;
        }
        // An empty tour-challenge pool gets a copy of every touring golfer.
        if (fillPool && ref->GetPlayer()->IsTourChallengePlayer()) tourChallengePlayers.Add(new PlayerReference(*ref));
        if (!IsSelected(ref->GetPlayer()->GetName()))
            availablePlayers.Add(ref);
        else
            delete ref;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    golfsim::AddGroupEntries(availablePlayers, selectedPlayers);
    if (fillPool) PlayerReference::SortByAlias(&tourChallengePlayers);
    if (selectedPlayers.GetSize() == 0)
        for (const std::string& name : storedSelection) SetSelectedPlayer(name.c_str());
}

void CGameSettings::ResetGame() {
    static_cast<CBaseGameSettings&>(*this) = CBaseGameSettings();
    GameType(PLAYGOLF_STANDARD);
    TypeOfPlay(TOP_DEFAULT);
    UserMode(USERMODE_NORMAL);
    PracticeHole(1);
    RoughLength(2);
    WindSpeed(2);
    GreenCond(3);
    FairwayCond(3);
    SkyType(1);
    WeatherSelection(1);
    GreenSpeedScale(1.0f);
    SetReplayPlayerID(-1);
    SingleSkillType(-2);
    NumSkillAttempts(3);
    m_firstHole = 1;
    m_lastHole = 18;
    m_pinDifficulty = 1;

    gameFlags.Set(kNewGame);
    sideGameFlags.Set(0);
    tournamentEvent = 0;
    tournamentRound = 0;
    replayCamera = 0;
    careerLessonType = 0;
    suddenDeathWasSimulated = false;
    careerChallengePurse = 0;
    hostsCopy = false;
}

void CGameSettings::SuddenDeath(bool on) { gameFlags.SetFlag(kSuddenDeath, on); }

bool CGameSettings::IsRemoteGame() const {
    int t = GameType();
    return t == PLAYGOLF_INTERNET || t == PLAYGOLF_LAN || t == PLAYGOLF_LAN_OTHER || t == PLAYGOLF_DIRECTIP;
}

bool CGameSettings::IsInternetGame() const { return GameType() == PLAYGOLF_INTERNET; }

bool CGameSettings::IsSeasonGame() const { return GameType() == PLAYGOLF_SEASON; }

bool CGameSettings::IsPlayNowGame() const { return GameType() == PLAYGOLF_PLAYNOW; }

bool CGameSettings::IsPracticeGame() const { return GameType() == PLAYGOLF_PRACTICE; }

bool CGameSettings::IsShotLessonsGame() const { return GameType() == PLAYGOLF_LESSONS; }

bool CGameSettings::IsPracticeTypeGame() const { return IsPracticeGame() || IsShotLessonsGame(); }

bool CGameSettings::IsCareerGameType() const {
    int m = UserMode();
    return m == USERMODE_CAREER_EVENT || m == USERMODE_AI_CHALLENGE || m == USERMODE_CAREER_PRACTICE;
}

// The image may come from a peer or a file: the tour name is kept terminated.
void CGameSettings::CopyBase(const CBaseGameSettings& base) {
    static_cast<CBaseGameSettings&>(*this) = base;
    m_tourName[sizeof m_tourName - 1] = '\0';
}

void CGameSettings::CopyHostBase(const CBaseGameSettings& base) {
    CopyBase(base);
    hostsCopy = true;
}

bool CGameSettings::GenerateGameGUID() {
    try {
        std::random_device rd;
        uint8_t bytes[16];
        for (int i = 0; i < 16; i += 4) {
            uint32_t r = rd();
            std::memcpy(bytes + i, &r, 4);
        }
        bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4
        bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant
        std::memcpy(GameGUID(), bytes, sizeof bytes);
        return true;
    } catch (...) {
        return false;
    }
}

void CGameSettings::FirstHoleNumber(int hole) {
    m_firstHole = static_cast<uint8_t>(hole);
    HolesDrawn(false);
}
int CGameSettings::FirstHoleNumber() const { return m_firstHole; }
void CGameSettings::LastHoleNumber(int hole) {
    m_lastHole = static_cast<uint8_t>(hole);
    HolesDrawn(false);
}
int CGameSettings::LastHoleNumber() const { return m_lastHole; }
void CGameSettings::SetPinPlacementDifficulty(unsigned char difficulty) { m_pinDifficulty = difficulty; }
unsigned char CGameSettings::GetPinPlacementDifficulty() const { return m_pinDifficulty; }

const char* CGameSettings::SaveFile(const char* name) {
    if (name) saveFile = name;
    return saveFile.c_str();
}

CourseInfoC* CGameSettings::GetCourseInfo() {
    GUID guid = CourseGuid();
    if (guid == GUID{}) return nullptr;
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    return courses ? courses->FindCourse(guid) : nullptr;
}

// True when a golfer of that name (any case) is chosen for the game.
bool CGameSettings::IsSelected(const char* name) const {
    for (int j = 0; j < selectedPlayers.GetSize(); ++j) {
        PlayerReference* ref = selectedPlayers.GetAt(j);
        if (ref && ref->GetPlayer() && name && strcasecmp(ref->GetPlayer()->GetName(), name) == 0) return true;
    }
    return false;
}

// Moves the available golfer of that name (any case) to the selection, once.
bool CGameSettings::SetSelectedPlayer(const char* name) {
    if (!name || !*name) return false;
    if (IsSelected(name)) return true;
    for (int i = 0; i < availablePlayers.GetSize(); ++i) {
        PlayerReference* ref = availablePlayers.GetAt(i);
        if (!ref || !ref->GetPlayer() || strcasecmp(ref->GetPlayer()->GetName(), name) != 0) continue;
        availablePlayers.RemoveAt(i);
        selectedPlayers.Add(ref);
        return true;
    }
    return false;
}
// Automatic replays are recorded for the shots of a game played on this
// machine: not a network game, not a loaded replay or one already running,
// not a lesson and not a Play Now scenario.
bool CGameSettings::IsAutoReplayAllowed() const {
    return !IsRemoteGame() && !IsLoadedReplay() && !IsReplayRunning() && !IsShotLessonsGame() &&
           GameType() != PLAYGOLF_PLAYNOW;
}
bool CGameSettings::WarnCalculatingHandicap() const { return false; }

// ---- CPlayNowGameSettings ----

namespace {
template <size_t N>
const char* Terminated(char (&text)[N]) {
    text[N - 1] = '\0';
    return text;
}
}  // namespace

void CPlayNowGameSettings::BeatScenario(bool beaten) { m_beatScenario = beaten ? 1 : 0; }
bool CPlayNowGameSettings::BeatScenario() { return m_beatScenario != 0; }
PN_CONDITION_DIFFICULTY CPlayNowGameSettings::ConditionDifficulty() {
    return static_cast<PN_CONDITION_DIFFICULTY>(m_conditionDifficulty);
}
PLAYNOW_COURSESELECTIONTYPE CPlayNowGameSettings::CourseSelectionType() {
    return static_cast<PLAYNOW_COURSESELECTIONTYPE>(m_courseSelectionType);
}
int CPlayNowGameSettings::EndHoleNum() { return m_endHoleNum; }
int CPlayNowGameSettings::GoalLowerThanScore() { return m_goalLowerThanScore; }
PLAYNOW_GOALTYPE CPlayNowGameSettings::GoalType() { return static_cast<PLAYNOW_GOALTYPE>(m_goalType); }
int CPlayNowGameSettings::NumTeamPlayers() { return m_numTeamPlayers; }
PLAYNOW_OPPONENTTYPE CPlayNowGameSettings::OpponentType() { return static_cast<PLAYNOW_OPPONENTTYPE>(m_opponentType); }
GUID CPlayNowGameSettings::PossibleCourse1() { return m_possibleCourse1; }
GUID CPlayNowGameSettings::PossibleCourse2() { return m_possibleCourse2; }
AbilityLevel CPlayNowGameSettings::ScenarioAbilityLevel() { return static_cast<AbilityLevel>(m_abilityLevel); }
const char* CPlayNowGameSettings::ScenarioDescription() { return Terminated(m_scenarioDescription); }
const char* CPlayNowGameSettings::ScenarioName() { return Terminated(m_scenarioName); }
int CPlayNowGameSettings::ScenarioNumber() { return m_scenarioNumber; }
int CPlayNowGameSettings::SidePointsPossible() { return m_sidePointsPossible; }
SKILLTYPE CPlayNowGameSettings::SkillsChallengeType() { return static_cast<SKILLTYPE>(m_skillsChallengeType); }
PLAYNOW_SKIPALLEXCEPTTYPE CPlayNowGameSettings::SkipAllExceptType() {
    return static_cast<PLAYNOW_SKIPALLEXCEPTTYPE>(m_skipAllExceptType);
}
int CPlayNowGameSettings::StartDeficit() { return m_startDeficit; }
int CPlayNowGameSettings::StartHoleNum() { return m_startHoleNum; }
TeeType CPlayNowGameSettings::TeePositionType() { return static_cast<TeeType>(m_teePositionType); }
TYPEOFPLAY CPlayNowGameSettings::TypeOfPlay() { return static_cast<TYPEOFPLAY>(m_typeOfPlay); }

// Which round of a four-round event the hole range is (1..4); 0 outside such events.
int CGameSettings::Holes72() const {
    if (!FourRounds()) return 0;
    int round = (FirstHoleNumber() - 1) / 18 + 1;
    return round < 1 ? 1 : (round > 4 ? 4 : round);
}

void CGameSettings::RandomizePinPlacements() {
    for (int hole = 1; hole <= kPinHoles; ++hole) PinPlacementIndex(hole, random(kPinPlacements));
}

// A fresh run's conditions: pins, sky and wind drawn, the greens and the
// rough at moderate values.
void CGameSettings::RandomizeTheDefaults() {
    RandomizePinPlacements();
    static const int kSkies[] = {1, 2, 3, 4, 7};
    SkyType(kSkies[random(5)]);
    WindSpeed(1 + random(3));
    GreenCond(2 + random(3));
    RoughLength(1 + random(3));
}

// A score against par: "E", "+2", "-1" (the same with either flag here).
namespace {
constexpr unsigned kPointsText = 25314;  // "%d pts"
}  // namespace

void CGameSettings::GetScoreText(CString& text, int score, bool) const {
    // Stableford scores are points.
    if (TypeOfPlay() == TOP_FORMAT_3) {
        text.Format(static_cast<const char*>(GetString(kPointsText)), score);
        return;
    }
    if (score == 0) {
        text = "E";
    } else {
        text.Format(score > 0 ? "+%d" : "%d", score);
    }
}

// Formats in which the higher score leads.
bool CGameSettings::ScoreLowToHigh() const {
    const int top = TypeOfPlay();
    return top != TOP_FORMAT_3 && top != TOP_FORMAT_6;
}

unsigned long CGameSettings::GetTypeOfPlayString() const {
    static const unsigned long kNames[] = {24103, 30042, 30043, 30048, 30054, 30055, 30056, 30044,
                                           30052, 30053, 30049, 30050, 30051, 30047, 30045, 30080};
    const int top = TypeOfPlay();
    return top >= 0 && top < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[top] : kNames[0];
}

// The playoff starts on the last hole of the round and goes on round the
// round's holes.
void CGameSettings::SetSuddenDeathStartingHole() {
    suddenDeathFirst = FirstHoleNumber();
    suddenDeathLast = LastHoleNumber();
    suddenDeathHole = suddenDeathLast;
}

void CGameSettings::SetSuddenDeathNextHole() {
    // The first playoff hole of a game without announcement starts here.
    if (suddenDeathHole <= 0 ||
        (!InSuddenDeath() && (suddenDeathFirst != FirstHoleNumber() || suddenDeathLast != LastHoleNumber())))
        SetSuddenDeathStartingHole();
    if (suddenDeathFirst <= 0 || suddenDeathLast < suddenDeathFirst) suddenDeathFirst = suddenDeathLast = suddenDeathHole;
    FirstHoleNumber(suddenDeathHole);
    LastHoleNumber(suddenDeathHole);
    suddenDeathHole = suddenDeathHole >= suddenDeathLast ? suddenDeathFirst : suddenDeathHole + 1;
}
