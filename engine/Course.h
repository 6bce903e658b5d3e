// The engine's course, holes and teams: the loaded course with its wind,
// statistics data and holes; a hole's par, yardage, tees, pin and lie areas.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/CourseData.h"
#include "engine/GameSettings.h"
#include "engine/Position.h"
#include "engine/Stats.h"
#include "engine/Terrain.h"

class LoadStatus;
class CHole;
class WavingFlag2;
class ColoredGrid;

namespace coursestore {
struct HoleDef;
}

class CCourse {
public:
    CCourse();
    virtual ~CCourse();
    CCourse(const CCourse& o);
    CCourse& operator=(const CCourse& o);

    // Animated effects of the course (none in this engine).
    virtual void SetupAnimatedTrees();
    virtual void SetupAnimatedWater();
    virtual void SetupAnimatedGalleries();
    virtual void SetupParticleSystem();
    virtual void SetupAnimatedWaves();
    virtual void SetupAnimatedButterflies();
    virtual void SetupGrassEffect();
    virtual void SetupRipples();
    // The wind of the settings' wind choice along the course's direction
    // (Open does it; again after the choice changed).
    virtual void SetupWind();
    virtual void SetupWavingFlag();
    virtual void Setup3DCup();
    virtual void SetupColoredGrid();
    virtual void SetupAnimatedFog();
    virtual void SetupSkillZoneTarget();
    // Hole by number (1..GetNumHoles), or a practice area (19..21) of the
    // course; null outside.
    virtual CHole* Hole(int number);
    virtual int GetNumHoles();
    // Every hole takes the pin placement of the settings in force.
    virtual void PinPlacement();
    // Not available in this engine: false.
    virtual bool SaveStats();
    virtual bool LoadCourseDifficulty();

    CGameSettings& GetSettings() const { return *settings; }
    operator CourseManager*() const { return courseManager; }
    // Wind in mph.
    float GetWindX() const { return windX; }
    float GetWindZ() const { return windZ; }
    CourseStatsData* GetStatsData() { return &statsData; }
    bool IsStatShared() const { return statShared; }
    TerrainHeightInfo& GetTHInfo() { return thInfo; }
    // The flag on the pin of the hole being played (SetupWavingFlag makes
    // it; copies of the course share it).
    WavingFlag2* GetWavingFlag() const { return wavingFlag.get(); }
    // The slope grid on the green of the hole being played (SetupColoredGrid
    // makes it and moves it to each hole).
    ColoredGrid* GetColoredGrid() const { return coloredGrid.get(); }

    float GetCourseScoreVelocity() const;
    // The par of the holes played.
    float GetEffectiveCoursePar() const;
    const GUID& GetGuid() const { return guid; }
    // Ground height at x/z; info (may be null) gets the ground's record.
    float GetTerrainHeight(float x, float z, unsigned long flags, TerrainHeightInfo* info);
    // Makes the hole the one being played: its pin placement and its ground.
    bool LoadHole(int number);
    // Readies every hole, reporting progress, then loads the hole. False when
    // no course is open or the status asks to stop.
    bool PreloadData(int number, LoadStatus* status);

    // Engine side: opens a course file (program path) or a loaded course
    // under these settings (may be null). False, nothing changed, on failure.
    bool Open(const char* programPath, CGameSettings* gameSettings, std::string* error = nullptr);
    bool Open(std::shared_ptr<CourseManager> course, CGameSettings* gameSettings);
    bool IsOpen() const { return loaded != nullptr; }
    CHole* CurrentHole() const { return hole; }
    CGameSettings* SettingsInForce() const { return settings; }

protected:
    friend class CHole;

    // The hole or practice area with this number of the open course, null
    // outside.
    CHole* HoleByNumber(int number) const;

    CGameSettings* settings = nullptr;
    CourseManager* courseManager = nullptr;
    float windX = 0.0f;
    float windY = 0.0f;
    float windZ = 0.0f;
    uint32_t words1[21] = {};
    CourseStatsData statsData{};
    bool statShared = false;
    CHole* hole = nullptr;  // the hole being played
    uint32_t words2[20] = {};
    uint8_t byte1 = 0;
    int32_t int1 = 0;
    uint8_t engine[146] = {};
    TerrainHeightInfo thInfo{};
    uint8_t byte2 = 0;

    GUID guid{};
    std::shared_ptr<CourseManager> loaded;
    std::vector<std::shared_ptr<CHole>> holes;
    std::vector<std::shared_ptr<CHole>> areas;  // practice areas: not counted as holes
    std::shared_ptr<WavingFlag2> wavingFlag;
    std::shared_ptr<ColoredGrid> coloredGrid;
};

// The skills competition's course: one hole.
class SkillZoneCourse : public CCourse {
public:
    SkillZoneCourse();
    ~SkillZoneCourse() override;
    SkillZoneCourse(const SkillZoneCourse&) = default;
    SkillZoneCourse& operator=(const SkillZoneCourse&) = default;

    void SetupAnimatedGalleries() override;
    void SetupAnimatedWaves() override;
    void SetupWavingFlag() override;
    void Setup3DCup() override;
    void SetupColoredGrid() override;
    void SetupSkillZoneTarget() override;
    void PinPlacement() override;
    CHole* Hole(int) override { return hole; }
    int GetNumHoles() override { return 1; }
    bool SaveStats() override { return false; }
    bool LoadCourseDifficulty() override { return false; }
    // Takes the settings and plays the settings' practice hole (the first
    // when that is not a hole of the course). 1 when a hole is ready, else 0.
    virtual int Init(CGameSettings* gameSettings);
};

class CHole {
public:
    CHole();
    CHole(CCourse* course, const coursestore::HoleDef* def);
    virtual ~CHole();
    CHole(const CHole&) = default;
    CHole& operator=(const CHole&) = default;

    // Chooses pin placement index (taken modulo the hole's placements).
    virtual void SetPin(unsigned index);
    // Takes the settings' placement for this hole.
    virtual void PinPlacement();
    // Reads the hole with this number from the course; false when there is none.
    virtual bool ReadHoleInfo(unsigned number);

    int GetHoleNumber() const { return holeNumber; }

    // True when the position lies in a hazard: water, a bunker or a marked hazard.
    bool CheckHazard(Position* position) const;
    unsigned Handicaps() const;
    const APosition* HoleLine() const;
    unsigned TotalHoleLinePoints() const;
    // The nearest fairway point to the position, with its lie and height;
    // the position unchanged on a hole without fairway.
    Position MovePositionToFairway(Position position);
    unsigned Par() const;
    const APosition* PinPosition() const;
    // TeeType 0 (forward) .. 4 (back); null / 0 outside.
    const APosition* TeePosition(TeeType tee) const;
    unsigned TotalYards(TeeType tee) const;

    // Engine side: the lie bits of the ground at x/z (out of bounds outside the hole).
    uint32_t LieAt(float x, float z) const;
    int PinCount() const;
    int PinIndex() const { return pinIndex; }
    const coursestore::HoleDef* Def() const { return def; }

protected:
    friend class CCourse;

    CCourse* course = nullptr;
    int32_t holeNumber = 0;
    int32_t par = 0;
    int32_t handicap = 0;
    int32_t pinIndex = 0;
    uint32_t words[8] = {};
    uint8_t loaded = 0;
    const coursestore::HoleDef* def = nullptr;
};

class SkillZoneHole : public CHole {
public:
    using CHole::CHole;
    SkillZoneHole(const SkillZoneHole&) = default;
    SkillZoneHole& operator=(const SkillZoneHole&) = default;
    ~SkillZoneHole() override;

    void SetPin(unsigned index) override;
    void PinPlacement() override;
    bool ReadHoleInfo(unsigned number) override;
    // Reads the hole's data from the course; false when there is none.
    virtual bool LoadCourseHoleData();
};

// One side of a game: a golfer or a team.
class CTeam {
public:
    explicit CTeam(uint32_t number = 0) : teamNumber(number) {}
    virtual ~CTeam() = default;
    CTeam(const CTeam&) = default;
    CTeam& operator=(const CTeam&) = default;

    virtual void SetTurnOver(bool on) { turnOver = on; }
    virtual void TakeMulligan() {}
    bool IsTurnOver() const { return turnOver; }
    uint32_t GetTeamNumber() const { return teamNumber; }
    int GetWinnings();
    int PeekShotSelection();
    // The engine's record of the team's ball choice: open while the team
    // waits for it; the selection is the chosen member's line.
    void SetShotChoice(bool open, int selection) { choiceOpen = open; shotSelection = selection; }
    bool IsShotChoiceOpen() const { return choiceOpen; }
    // The ball position a member last gave the team (after a drop).
    void SetBallPosition(const Position& p) { ballPosition = p; hasBallPosition = true; }
    const Position* GetBallPosition() const { return hasBallPosition ? &ballPosition : nullptr; }
    // The number of golfers a game of the current settings allows, for the
    // people and the computer opponents chosen; 0 when none may play.
    static int PlayerNumbersValid(int golfers, int opponents, bool flag);
    // Numbers the sides of the kernel's selected golfers: in the team
    // formats each two golfers of a pairing, in selection order, are a
    // team; otherwise every golfer plays alone (no team).
    static void ResetTeamNumbers();

protected:
    bool turnOver = false;
    uint32_t teamNumber = 0;
    int32_t winnings = 0;
    int32_t shotSelection = 0;
    bool choiceOpen = false;
    Position ballPosition;
    bool hasBallPosition = false;
};

// Answers whether a course or object library is installed.
class CCourseChecker : public CourseChecker {
public:
    CCourseChecker() = default;
    CCourseChecker(const CCourseChecker&) = default;
    CCourseChecker& operator=(const CCourseChecker&) = default;
    // No object libraries ship: false.
    bool LibraryExists(LibraryInfoC& info) override;
    // True when the course's file is a readable course with the same id.
    bool CourseExists(CourseInfoC& info) override;
};
