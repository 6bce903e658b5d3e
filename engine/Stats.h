// Statistics of a player, a hole and a course, one query per statistic.
// Fractions are 0..1; rates are per hole unless said otherwise.
#pragma once

#include <string>

#include <cstdint>
#include <vector>

class CPlayer;

// Running counts behind the queries (library side).
struct StatsCounts {
    int32_t holes;
    int32_t strokes;
    int32_t par;
    int32_t rounds;
    int32_t bestRound;  // fewest strokes in a round, 0 when none
    int32_t drives;
    int32_t fairwayDrives;
    int32_t driveDistance;  // sum of counted drives, inches
    int32_t longestDriveYards;
    int32_t putts;
    int32_t regulationGreens;
    int32_t holesInOne;
    int32_t doubleEagles;  // three or more under par
    int32_t eagles;
    int32_t birdies;
    int32_t pars;
    int32_t bogeys;
    int32_t doubleBogeys;
    int32_t other;  // three or more over par
    int32_t chipIns;
    int32_t sandChances;
    int32_t sandSaves;
    int32_t scrambleChances;
    int32_t scrambles;
    int32_t par3Holes;
    int32_t par3Strokes;
    int32_t par4Holes;
    int32_t par4Strokes;
    int32_t par5Holes;
    int32_t par5Strokes;
};

// One finished hole, as the engine records it.
struct HoleResult {
    int par = 4;
    int strokes = 0;
    int putts = 0;
    bool drive = false;  // a drive counted for accuracy and distance
    bool fairwayHit = false;
    int driveDistance = 0;  // inches
    int driveYards = 0;
    bool greenInRegulation = false;
    bool chipIn = false;
    bool fromSand = false;  // played from a greenside bunker
};

class CommonStats {
public:
    CommonStats();
    CommonStats(const CommonStats&) = default;
    CommonStats& operator=(const CommonStats&) = default;
    virtual ~CommonStats() = default;

    virtual int NumHoles() const;
    virtual int NumStrokes() const;
    virtual int NumDrives() const;
    virtual int NumFairwayDrives() const;
    virtual int NumPutts() const;
    virtual int NumRegulationGreens() const;
    virtual int NumRounds() const;
    virtual int NumHolesInOne() const;
    virtual int NumBirdies() const;
    virtual int NumPars() const;
    virtual int NumEagles() const;
    virtual int NumDoubleEagles() const;
    virtual int NumberBogeys() const;
    virtual int NumberDoubleBogeys() const;
    virtual int NumberOther() const;
    virtual float ParBreakers() const;  // holes under par
    virtual float Eagles() const;       // eagles and better
    virtual float Birdies() const;
    virtual float Pars() const;
    virtual float Bogeys() const;
    virtual float Other() const;  // double bogeys and worse
    virtual float DriveAccuracy() const;
    virtual float GreensInReg() const;
    virtual float PuttsPerHole() const;
    virtual float AverageScore() const;  // strokes per hole

    // Library side: record a finished hole, a finished round.
    void AddHole(const HoleResult& hole);
    void AddRound(int strokes);
    const StatsCounts& Counts() const { return counts; }

protected:
    int32_t kind = 0;
    StatsCounts counts;
};

// Record of a player's games beyond the hole counts (library side).
struct PlayerGameRecord {
    int32_t playNowLevel;  // 0 never played, else the scenario reached
    int32_t winnings;
    int32_t skinsWinnings;
    int32_t skillsWinnings;
    int32_t skinsGamesPlayed;
    int32_t skinsEventsWon;
    int32_t totalSkinsWon;
    int32_t matchWins;
    int32_t matchLosses;
    int32_t matchHalves;
    int32_t skillsGamesPlayed;
    int32_t skillsEventsWon;
    int32_t braskWins;
    int32_t braskLosses;
    int32_t sidePoints;
};

// Number of Play Now scenarios; a golfer past the last is a master.
constexpr int kPlayNowScenarios = 15;

class PlayerStats : public CommonStats {
public:
    explicit PlayerStats(CPlayer* player = nullptr);
    PlayerStats(const PlayerStats&) = default;
    PlayerStats& operator=(const PlayerStats&) = default;

    float AverageScore() const override;  // strokes per 18 holes played; 0 before any hole

    // Engine hooks after a stroke and when the ball is holed.
    virtual bool AfterStrokeStats(bool putt);
    virtual bool InHoleStats(bool holed);
    // Save* add a game's result to the totals; Set* replace a value.
    virtual void SaveWinnings(int amount);
    virtual void SaveSkinsWinnings(int amount);
    virtual void SaveSkillsWinnings(int amount);
    virtual void SaveNumSkinsGamesPlayed(int n);
    virtual void SaveNumSkinsEventsWon(int n);
    virtual void SaveNumTotalSkinsWon(int n);
    virtual void SaveMatchWins(int n);
    virtual void SaveMatchLosses(int n);
    virtual void SaveMatchHalves(int n);
    virtual void SaveSkillsGamesPlayed(int n);
    virtual void SaveSkillsEventsWon(int n);
    virtual void SaveBraskWins(int n);
    virtual void SaveBraskLosses(int n);
    virtual void SetTotalSidePoints(int n);
    virtual void SetCurrentPlayNowLevel(int level);

    int CurrentPlayNowLevel() const;
    bool IsMasterPlayer() const;
    int NumYards() const;  // longest drive, yards
    int SkillsWinnings() const;
    int SkinsWinnings() const;
    int Winnings() const;
    float Par3() const;  // average strokes on par-3 holes
    float Par4() const;
    float Par5() const;
    int NumSidePoints() const;
    float Scramble() const;  // par or better after missing the green in regulation
    int NumChipIns() const;
    float SandSaves() const;
    float AverageDistance() const;  // inches per counted drive
    // Handicap from the scores: 0.96 x strokes over par per 18 holes, rounded, never below 0.
    int CalHandicap() const;
    // The handicap, -1 before 18 holes have been played.
    int GetHandicap() const;

    CPlayer* GetPlayer() const { return player; }
    bool SandForReg() const { return sandForReg; }

    // Library side: the whole record, as the golfer's file keeps it.
    const PlayerGameRecord& GameRecord() const { return games; }
    void SetRecord(const StatsCounts& c, const PlayerGameRecord& g) {
        counts = c;
        games = g;
    }

protected:
    int32_t words[2] = {};
    CPlayer* player;
    uint8_t byte0 = 0;
    bool sandForReg = false;
    uint8_t byte1 = 0;
    PlayerGameRecord games;
};

// A 28-byte stroke record of a hole.
#pragma pack(push, 1)
struct HoleStroke {
    int32_t number;  // 1-based stroke number
    uint32_t lie;    // lie bits where the stroke was played
    int32_t club;
    float start[3];
    uint8_t putt;
    uint8_t reserved[3];
};
#pragma pack(pop)
static_assert(sizeof(HoleStroke) == 28, "hole stroke records are 28 bytes");

class HoleStats : public PlayerStats {
public:
    explicit HoleStats(CPlayer* player = nullptr);
    HoleStats(const HoleStats&) = default;
    HoleStats& operator=(const HoleStats&) = default;

    int NumStrokes() const override { return strokes; }
    int NumPutts() const override { return putts; }
    // Counts one stroke on this hole and keeps its record.
    bool AfterStrokeStats(bool putt) override;
    bool InHoleStats(bool holed) override;

    // Takes one stroke back (no lower bound).
    void Mulligan() { --strokes; }
    const std::vector<HoleStroke>& Strokes() const { return strokeList; }

protected:
    int32_t strokes = 0;
    int32_t putts = 0;
    std::vector<HoleStroke> strokeList;
};

// A course's statistics as stored in its statistics file.
struct CourseStatsData {
    StatsCounts counts;
    int32_t par;    // the course's par
    int32_t yards;  // the course's length
};

// View over a CourseStatsData record (the record belongs to the caller).
class CourseStats : public CommonStats {
public:
    explicit CourseStats(CourseStatsData* data = nullptr);
    CourseStats(const CourseStats&) = default;
    CourseStats& operator=(const CourseStats&) = default;

    float AverageScore() const override;  // strokes per finished round

    // The file is an absolute program path or a bare file name in the install
    // folder; any other relative name is refused.
    // Reads a course statistics file into the record. False,
    // with the record untouched, when there is no record or the file is
    // missing or malformed; damage (when given) then says what is wrong
    // with a file that is there (empty when it could not be read at all).
    bool Load(const char* file, std::string* damage = nullptr);
    // Empties the statistics.
    void Clear();
    // Writes the record to a course statistics file (named as for Load); false
    // when there is no record or the file cannot be written.
    bool Save(const char* file) const;
    // Add a finished hole or round to the record. The game adds a round's
    // holes together with the round, so an unfinished round leaves none.
    void RecordHole(const HoleResult& hole);
    void RecordRound(int strokes);

    // A finished round's figures wait here for the end of the round, which
    // keeps them with the golfers' files as one save (KeepPendingRounds).
    // file is named as for Load; par and yards are the course's.
    static void AddPendingRound(const char* file, const std::vector<HoleResult>& holes,
                                const std::vector<int>& rounds, int par, int yards);
    // Adds every waiting round to its course's file (a damaged file is named
    // and set aside, and starts again from nothing). False, with the first
    // file that could not be written in failedFile, when one could not. The
    // waiting rounds are gone either way.
    static bool KeepPendingRounds(std::string* failedFile = nullptr);
    // Forgets the waiting rounds (a round left before its end).
    static void DropPendingRounds();
    // The path of a statistics file named as for Load (empty when refused).
    static std::string FilePath(const char* file);
    // The journal of the save of a round's statistics, in the install folder.
    static std::string RoundJournal();

    int BestRound() const;
    int TotalNumRounds() const;
    int TotalPar() const;
    int TotalYards() const;
    int TotalNumHolesInOne() const;
    float TotalAverageScore() const;
    float TotalGreensInReg() const;
    float TotalPuttsPerHole() const;
    float TotalDriveAccuracy() const;
    // Per finished round, divided by 18 (x 18 gives the figure per round);
    // 0 before the first round.
    float TotalBirdies() const;  // birdies and better
    float TotalPars() const;
    float TotalBogeys() const;
    float TotalOther() const;  // double bogeys and worse

    // File layout: magic, version, field count, then the int32 fields of
    // CourseStatsData in order, all little-endian.
    static constexpr uint32_t kFileMagic = 0x53434F56;  // "VOCS"
    static constexpr uint32_t kFileVersion = 1;

private:
    CourseStatsData* data;
};
