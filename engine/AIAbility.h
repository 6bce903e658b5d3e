// Computer-golfer ability records. AIAbilityVal is also the whole of an
// ability file ("Data\Ability\<name>.aia"): 79 raw little-endian bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "engine/GameSettings.h"
#include "engine/Position.h"

#pragma pack(push, 1)

struct AIAbilityVal {
    AIAbilityVal() = default;
    AIAbilityVal(const AIAbilityVal&) = default;
    AIAbilityVal& operator=(const AIAbilityVal& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    uint8_t engine[46] = {};
    float drivingDistance = 0.0f;  // 46, inches
    float drivingAccuracy = 0.0f;  // 50, 0..1
    float puttsPerHole = 0.0f;     // 54
    float birdies = 0.0f;          // 58
    float averageScore = 0.0f;     // 62
    float greensInReg = 0.0f;      // 66, 0..1
    float sandSaves = 0.0f;        // 70, 0..1
    float scrambling = 0.0f;       // 74, 0..1
    uint8_t tail = 0;              // 78
};

struct AIAbilityBase {
    AIAbilityBase() = default;
    AIAbilityBase(const AIAbilityBase&) = default;
    AIAbilityBase& operator=(const AIAbilityBase& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    AIAbilityVal values;
    uint8_t learning = 0;  // 79: the golfer learns from its rounds
    int32_t level = 0;     // AbilityLevel
    uint8_t engine[23] = {};
};

struct AIValues {
    AIValues() = default;
    AIValues(const AIValues&) = default;
    AIValues& operator=(const AIValues& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    AIAbilityBase base;
    int32_t roundsPlayed = 0;
    uint8_t engine[20] = {};
};

#pragma pack(pop)

static_assert(sizeof(AIAbilityVal) == 79, "AIAbilityVal is 79 bytes");
static_assert(sizeof(AIAbilityBase) == 107, "AIAbilityBase is 107 bytes");
static_assert(sizeof(AIValues) == 131, "AIValues is 131 bytes");

// A computer golfer's ability and learning state during a round.
class AICalcAbility {
public:
    AICalcAbility() = default;
    AICalcAbility(const AICalcAbility&) = default;
    AICalcAbility& operator=(const AICalcAbility&) = default;

    // Clears the per-round state; the ability values stay.
    void InitNewRound();

    bool IsLearning() const { return values.base.learning != 0; }
    float GetAverageDistance() const { return averageDistance; }

    AIValues values;
    float averageDistance = 0.0f;
    int32_t head[8] = {};
    Position aim[2];
    int32_t shot[12] = {};
    Position target;
    int32_t lie[6] = {};
    Position landing[2];
    int32_t round[12] = {};
    Position last;
};

// The player editor's working copy of a computer golfer's ability: the
// record itself (79 bytes) with the engine's rules for its values. Declared
// here for the editor's tabs; to be reconciled with the editor's own
// declaration when both land.
class AIAbilityCreator : public AIAbilityVal {
public:
    // Driving distance bounds in inches (150 and 350 yards).
    static constexpr float kMinDistance = 150.0f * 36.0f;
    static constexpr float kMaxDistance = 350.0f * 36.0f;
    static constexpr float kMinPutts = 1.4f, kMaxPutts = 2.5f;
    static constexpr float kMaxBirdies = 10.0f;
    static constexpr float kMinScore = 60.0f, kMaxScore = 100.0f;

    AIAbilityCreator() { SetAbility(ABILITY_AMATEUR); }
    explicit AIAbilityCreator(uint32_t seed) : rng(seed) { SetAbility(ABILITY_AMATEUR); }

    // The engine's values for a level (levels outside 0..4 read as amateur).
    void SetAbility(AbilityLevel level);
    void SetAbility(const AIAbilityVal& values) { AIAbilityVal::operator=(values); }
    AIAbilityVal& GetAbility() { return *this; }
    // True when the values differ from the record.
    bool HasChanged(const AIAbilityVal& values) const;
    void CopyAbility(AIAbilityVal& out) const { out = *this; }

    // Holds every value to its bounds (a value that is not a number takes
    // its lower bound); false when something was corrected.
    bool CheckBounds();
    // Birdies and the average score must agree: the score lies within
    // 80 - 4 x birdies and 96 - 4 x birdies. CheckBirdies moves the score to
    // the birdies, CheckScoring the birdies to the score.
    static void CheckBirdies(float& birdies, float& averageScore);
    static void CheckScoring(float& averageScore, float& birdies);
    // Values near a random level's, within the bounds and agreeing.
    void RandomizeAbility();
    bool ComputerLearning() const { return learning; }
    void ComputerLearning(bool on) { learning = on; }
    // The level whose average score is nearest.
    AbilityLevel EstimateAbility() const;

private:
    bool learning = false;
    std::mt19937 rng{0x5EEDu};
};
