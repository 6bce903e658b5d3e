// A Play Now scenario: a fixed 267-byte record that the program assigns
// whole and reads through the accessors.
#pragma once

#include <cstdint>

#include "engine/GameSettings.h"

// Fixes the byte layout of one scenario and puts a typed reading interface over it. The packed
// base holds the data, all zero until filled, and the derived class adds only methods, so both
// have the same size and a record can be copied as one block. Selections are stored as single
// bytes but handed out as int-based enums; these name no values, so any stored byte converts
// without loss.
enum PN_CONDITION_DIFFICULTY : int {};
enum PLAYNOW_COURSESELECTIONTYPE : int {};
enum PLAYNOW_GOALTYPE : int {};
enum PLAYNOW_OPPONENTTYPE : int {};
enum PLAYNOW_SKIPALLEXCEPTTYPE : int {};

#pragma pack(push, 1)
class CBasePlayNowGameSettings {
public:
    CBasePlayNowGameSettings() = default;
    CBasePlayNowGameSettings(const CBasePlayNowGameSettings&) = default;
    CBasePlayNowGameSettings& operator=(const CBasePlayNowGameSettings&) = default;

    // The scenario, in offset order.
    int32_t m_scenarioNumber = 0;               // 0
    char m_scenarioName[64] = {};               // 4
    char m_scenarioDescription[128] = {};       // 68
    uint8_t m_abilityLevel = 0;                 // 196
    uint8_t m_courseSelectionType = 0;          // 197
    // Packing puts 16 bytes here, at 198 to 213, so the next field starts at 214 with no padding.
    PackedGUID m_possibleCourse1;               // 198
    PackedGUID m_possibleCourse2;               // 214
    uint8_t m_opponentType = 0;                 // 230
    uint8_t m_numTeamPlayers = 0;               // 231
    uint8_t m_typeOfPlay = 0;                   // 232
    uint8_t m_teePositionType = 0;              // 233
    uint8_t m_startHoleNum = 0;                 // 234
    uint8_t m_endHoleNum = 0;                   // 235
    uint8_t m_conditionDifficulty = 0;          // 236
    uint8_t m_goalType = 0;                     // 237
    // Offset 238 is not a multiple of four, so read this and the next three fields by value, not
    // through an int pointer.
    int32_t m_goalLowerThanScore = 0;           // 238
    int32_t m_startDeficit = 0;                 // 242
    int32_t m_sidePointsPossible = 0;           // 246
    int32_t m_skillsChallengeType = 0;          // 250
    uint8_t m_skipAllExceptType = 0;            // 254
    uint8_t m_beatScenario = 0;                 // 255
    // Fills the record to its end, 256 + 11 = 267; a new field has to take its bytes from here.
    uint8_t m_reserved[11] = {};                // 256
};

// Must gain no data member or virtual method, since either would enlarge the record.
class CPlayNowGameSettings : public CBasePlayNowGameSettings {
public:
    CPlayNowGameSettings() = default;
    CPlayNowGameSettings(const CPlayNowGameSettings&) = default;
    CPlayNowGameSettings& operator=(const CPlayNowGameSettings&) = default;

    void BeatScenario(bool beaten);
    bool BeatScenario();
    PN_CONDITION_DIFFICULTY ConditionDifficulty();
    PLAYNOW_COURSESELECTIONTYPE CourseSelectionType();
    int EndHoleNum();
    int GoalLowerThanScore();
    PLAYNOW_GOALTYPE GoalType();
    // Scenario 1 to 15; false when the engine has no scenario data.
    bool LoadDefaultScenario(int scenario);
    int NumTeamPlayers();
    PLAYNOW_OPPONENTTYPE OpponentType();
    GUID PossibleCourse1();
    GUID PossibleCourse2();
    AbilityLevel ScenarioAbilityLevel();
    const char* ScenarioDescription();
    const char* ScenarioName();
    int ScenarioNumber();
    int SidePointsPossible();
    SKILLTYPE SkillsChallengeType();
    PLAYNOW_SKIPALLEXCEPTTYPE SkipAllExceptType();
    int StartDeficit();
    int StartHoleNum();
    TeeType TeePositionType();
    TYPEOFPLAY TypeOfPlay();
};
#pragma pack(pop)

static_assert(sizeof(CBasePlayNowGameSettings) == 267, "Play Now record is 267 bytes");
// Checked separately from the base, so state added to the derived class alone stops the build.
static_assert(sizeof(CPlayNowGameSettings) == 267, "Play Now record is 267 bytes");
