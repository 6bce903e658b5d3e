// Computer-golfer ability records. AIAbilityVal is also the whole of an
// ability file ("Data\Ability\<name>.aia"): 79 raw little-endian bytes.
#pragma once

#include <cstdint>
#include <cstring>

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

    // The engine's accelerated computer play: computer golfers skip their
    // address motions and the pause after the shot. Off unless switched on.
    static bool AcceleratePlay();
    static void AcceleratePlay(bool on);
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

// Makes and checks the ability values of a computer golfer while they are
// edited; holds one AIAbilityVal and the golfer's learning switch.
// Declared as the editor's declaration has it; to be reconciled when both land.
class AIAbilityCreator {
public:
    AIAbilityCreator() = default;

    AIAbilityVal& GetAbility() { return ability; }
    const AIAbilityVal& GetAbility() const { return ability; }
    void SetAbility(const AIAbilityVal& values) { ability = values; }
    // The standard values of an ability level (0..4; others are clamped).
    void SetAbility(int level);
    // The level whose golfers score closest to these values.
    int EstimateAbility() const;
    bool HasChanged(const AIAbilityVal& values) const {
        return std::memcmp(&ability, &values, sizeof ability) != 0;
    }
    void CopyAbility(AIAbilityVal& values) const { values = ability; }
    // Birdies and average score must agree: each may pull the other.
    void CheckBirdies(float& birdies, float& score) const;
    void CheckScoring(float& score, float& birdies) const;
    // Brings every value into its range; false when one had to change.
    bool CheckBounds();
    void RandomizeAbility();
    bool ComputerLearning() const { return learning; }
    void ComputerLearning(bool on) { learning = on; }

private:
    AIAbilityVal ability;
    bool learning = false;
};
