// Season files: tournaments, rounds, conditions, rules and results.
#pragma once

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "platform/com.h"

#include <memory>
#include <string>
#include <vector>

// A season: its golfers with their season statistics (STATTYPE 1..11), the
// tournaments with their rounds, eligibility entries and each golfer's result.
struct SeasonRecord {
    static constexpr int kStats = 12;  // index 0 unused
    static constexpr int kRounds = 6;
    struct Golfer {
        std::string name;
        float stats[kStats] = {};
        int32_t events = 0;
        int32_t money = 0;
    };
    struct Result {  // position 0: no result
        int32_t position = 0;
        int32_t tie = 0;
        int32_t strokes[kRounds] = {};
        int32_t score = 0;
        int32_t money = 0;
        int32_t missedCut = 0;  // out of the tournament's later rounds
    };
    struct Eligibility {
        int32_t enroll = 0;
        int32_t first = 0;
        int32_t second = 0;
        int32_t eventType = 0;
    };
    // Round and tournament progress.
    enum State : int32_t { kNotStarted = 0, kInProgress = 1, kCompleted = 2 };
    struct Round {
        std::string course;
        GUID courseGuid{};
        int32_t typeOfPlay = 1;
        int32_t numHoles = 3;
        uint32_t rulesOfPlay = 0;
        uint8_t mulligans = 0;
        uint8_t gimme = 0;
        uint8_t pinDifficulty = 0;
        int32_t roughLength = 2;
        float greenSpeedFactor = 0.0f;
        int32_t greenSpeed = 3;
        int32_t wind = 1;
        int32_t sky = 1;
        int32_t cutPercentage = 0;
        int32_t cutPlayers = 0;
        int32_t cutStrokes = 0;
        int32_t uiConditions = 0;
        int32_t uiWeather = 0;
        int32_t uiCut = 0;
        int32_t uiEligibility = 0;
        int32_t uiPins = 0;
        int32_t state = kNotStarted;
        bool removed = false;  // a freed slot of the round pool (never saved)
    };
    struct Tournament {
        std::string name;
        int32_t eventType = 0;
        int32_t day = 1;
        int32_t month = 1;
        int32_t year = 3;
        int32_t purse = 0;
        std::string opponents;
        std::vector<Eligibility> eligibilities;
        std::vector<int32_t> rounds;  // indices into the season's round pool
        int32_t currentRound = 1;     // 1-based
        int32_t state = kNotStarted;
        int32_t playoffWinner = -1;   // golfer who won a tie for first in sudden death
        std::vector<Result> results;  // one per golfer, in golfer order
    };
    std::string name;
    std::vector<Golfer> golfers;
    std::vector<Tournament> tournaments;
    std::vector<Round> rounds;  // the round pool; tournaments refer to it
    // A round left halfway and saved (the game in the mid-round file beside
    // the season file): its tournament index and round number (1-based);
    // -1 and 0 when none.
    int32_t midRoundTournament = -1;
    int32_t midRoundNumber = 0;
    // A round with a person playing it is under way in this program: left
    // halfway, it is saved to go on later (never written).
    bool playing = false;
    // The mid-round save is no longer wanted: its file goes once the season
    // file is written without it, so a failed write keeps both (never written).
    bool midRoundDropped = false;

    // File layout: magic, version, then the name, the golfers and the
    // tournaments with their eligibility entries, rounds and results (counts
    // first; strings as a length and bytes), little-endian.
    static constexpr uint32_t kMagic = 0x46534F56;  // "VOSF"
    // 2: results without the cut; 3: no mid-round save.
    static constexpr uint32_t kVersion = 4;
    static constexpr uint32_t kMaxGolfers = 512;
    static constexpr uint32_t kMaxTournaments = 256;
    static constexpr uint32_t kMaxEligibilities = 16;
    static constexpr uint32_t kMaxTournamentRounds = 8;
    static constexpr uint32_t kMaxName = 63;
    // Reads or writes a season file (program path); a malformed file is
    // refused and leaves the record as it was, and damage (when given) says
    // what is wrong with it (left empty when the file could not be read at
    // all). Writing goes to a scratch file that replaces the target only
    // when complete.
    bool Read(const char* file, std::string* damage = nullptr);
    bool Write(const char* file) const;
};

// Selected season, then tournament, round and player. The int results are
// non-zero on success; questions answer false and values 0 while nothing
// is selected.
class SeasonCommand : public CGolfCommand {
public:
    SeasonCommand();
    explicit SeasonCommand(int season);
    SeasonCommand(const SeasonCommand&) = default;
    SeasonCommand& operator=(const SeasonCommand&) = default;
    ~SeasonCommand() override;

    int GetSeasonId() const { return seasonId; }
    int GetRoundId() const { return roundId; }

    void Select(int season);
    void SelectTournament(int tournament);
    void SelectRound(int round);
    void SelectPlayer(int player);
    void SelectPlayer(const char* name);

    // The season file.
    int Create();
    int LoadFromFile(const char* name);
    int MergeFromFile(const char* name);
    int SaveToFile();
    int Remove(bool files);
    int RemoveAll();
    int RemoveFileOnly();
    int Reset();
    int LoadMidRound();
    int SaveMidRound();
    int ViewAsStats();
    void InstallDir(CString& folder);
    const char* Name() const;
    void Name(const char* name);
    bool IsValidSeason() const;
    bool IsCompleted() const;
    bool IsSavedMidRound() const;
    int NumPlayers() const;
    int NumTournaments() const;

    // Tournaments.
    int TournamentAdd();
    int TournamentCopy();
    int TournamentReplace();
    int TournamentRemove();
    int TournamentBegin();
    int TournamentFinish();
    int TournamentSetPlayerScores();
    void TournamentSimulateSuddenDeath(const char* player);
    bool IsTournamentCompleted() const;
    bool IsTournamentCourseValid() const;
    bool IsTournamentDateValid(int day, int month, int year) const;
    bool IsTournamentInProgress() const;
    bool IsTournamentInSuddenDeath() const;
    int TournamentCurrentRound() const;
    int TournamentNumRounds() const;
    int TournamentDateDay() const;
    void TournamentDateDay(int day);
    int TournamentDateMonth() const;
    void TournamentDateMonth(int month);
    int TournamentDateYear() const;
    void TournamentDateYear(int year);
    int TournamentDescription(CString& text);
    const char* TournamentName() const;
    void TournamentName(const char* name);
    const char* TournamentOpponents() const;
    void TournamentOpponents(const char* opponents);
    int TournamentPrizesPurse() const;
    void TournamentPrizesPurse(int purse);
    EVENTTYPE TournamentEventType();
    void TournamentEventType(EVENTTYPE type);
    ELIGIBILITY TournamentEligibility(const char* player, bool human);
    int TournamentAddEligibility(ENROLLTYPE enroll, int from, int to, EVENTTYPE type);
    int TournamentRemoveEligibility(int index);
    void TournamentRemoveAllEligibilities();
    int TournamentAddRoundReference(int round);
    int TournamentRemoveRoundReference(int index);
    int TournamentRoundReference(int index) const;

    // Rounds.
    int RoundAdd();
    int RoundRemove();
    int RoundFinish();
    bool IsValidRound() const;
    bool IsRoundCompleted() const;
    bool IsRoundInProgress() const;
    void RoundCourseGUID(const GUID* course);
    GUID* RoundCourseGUID() const;
    void RoundCourseName(const char* name);
    const char* RoundCourseName();
    void RoundCutNumPlayers(int players);
    void RoundCutNumStrokes(int strokes);
    void RoundCutPercentage(int percentage);
    FAIRWAYCOND RoundConditionsFairwayCondition();
    void RoundConditionsGreenSpeed(GREENCOND speed);
    GREENCOND RoundConditionsGreenSpeed();
    void RoundConditionsGreenSpeedFactor(float factor);
    float RoundConditionsGreenSpeedFactor() const;
    void RoundConditionsPinDifficulty(unsigned char difficulty);
    unsigned char RoundConditionsPinDifficulty() const;
    void RoundConditionsRoughLength(ROUGHLENGTH length);
    ROUGHLENGTH RoundConditionsRoughLength();
    void RoundConditionsSkyType(SKYTYPE sky);
    SKYTYPE RoundConditionsSkyType();
    void RoundConditionsWindFactor(WINDSPEED wind);
    WINDSPEED RoundConditionsWindFactor();
    void RoundRulesGimmieDistance(unsigned char distance);
    unsigned char RoundRulesGimmieDistance() const;
    void RoundRulesMulligans(unsigned char mulligans);
    unsigned char RoundRulesMulligans() const;
    void RoundRulesNumHoles(NUMBEROFHOLES holes);
    NUMBEROFHOLES RoundRulesNumHoles();
    void RoundRulesOfPlay(unsigned long rules);
    unsigned long RoundRulesOfPlay() const;
    void RoundRulesTypeOfPlay(TYPEOFPLAY type);
    TYPEOFPLAY RoundRulesTypeOfPlay();
    void RoundUIConditionsSelection(EventConditions selection);
    EventConditions RoundUIConditionsSelection();
    void RoundUICutSelection(EventCut selection);
    EventCut RoundUICutSelection();
    void RoundUIEligibilitySelection(EventEligibility selection);
    EventEligibility RoundUIEligibilitySelection();
    void RoundUIPinsSelection(EventPins selection);
    EventPins RoundUIPinsSelection();
    void RoundUIWeatherSelection(EventWeather selection);
    EventWeather RoundUIWeatherSelection();

    // The selected player's results.
    const char* PlayerName() const;
    int PlayerResultsMoney() const;
    int PlayerResultsPosition() const;
    int PlayerResultsScore() const;
    int PlayerResultsStrokes(int round) const;
    int PlayerResultsTie() const;
    float PlayerStats(STATTYPE stat) const;
    int PlayerStatsEvents() const;
    int PlayerStatsMoneyEarnings() const;
    int PlayerStatsRanking(STATTYPE stat) const;

    // The current selection, readable by the season screens.
    int32_t seasonId = 0;
    int32_t tournamentId = 0;
    int32_t roundId = 0;
    int32_t playerId = 0;
    int32_t spare = 0;

    // A season of this command's own (tests, statistics views); null: the
    // engine's current season.
    std::shared_ptr<SeasonRecord> record;

private:
    // Forgets the round saved halfway and deletes its file.
    void DropMidRound();
    SeasonRecord* Season() const;
    SeasonRecord::Tournament* Tour() const;
    SeasonRecord::Round* CurrentRound() const;
};

namespace season {

// A season name that can be a file name in the season folder: one path
// component, not empty, at most kMaxSeasonName characters.
constexpr size_t kMaxSeasonName = 35;
bool IsFileName(const char* name);

// True when the season file of that name in the folder reads; a damaged one
// is named to the player and set aside, so that lists show only what loads.
bool CheckFile(const char* folder, const char* name);

// The season folder's program path of a season name (no check).
std::string FilePath(const char* folder, const char* name);
// The game of a round left halfway, beside the season file: "<name>.sav".
std::string MidRoundPath(const char* folder, const char* name);

}  // namespace season
