#include <algorithm>
#include <cmath>

#include "engine/AIAbility.h"

namespace {

struct LevelValues {
    float yards, accuracy, putts, birdies, score, greens, sand, scrambling;
};

constexpr LevelValues kLevels[5] = {
    {230.0f, 0.55f, 1.95f, 1.0f, 82.0f, 0.35f, 0.25f, 0.35f},  // amateur
    {260.0f, 0.62f, 1.85f, 2.5f, 74.0f, 0.55f, 0.40f, 0.50f},  // professional
    {280.0f, 0.68f, 1.78f, 3.5f, 71.0f, 0.66f, 0.50f, 0.58f},  // tour
    {295.0f, 0.72f, 1.74f, 4.2f, 69.5f, 0.71f, 0.58f, 0.64f},  // champion
    {310.0f, 0.78f, 1.70f, 5.0f, 67.5f, 0.76f, 0.66f, 0.70f},  // master
};

// Clamps v into [lo, hi]; true when it changed (NaN becomes lo).
bool Hold(float& v, float lo, float hi) {
    float held = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    if (held == v) return false;
    v = held;
    return true;
}

}  // namespace

void AIAbilityCreator::SetAbility(AbilityLevel level) {
    const int i = level >= ABILITY_AMATEUR && level <= ABILITY_MASTER ? static_cast<int>(level) : 0;
    const LevelValues& l = kLevels[i];
    drivingDistance = l.yards * 36.0f;
    drivingAccuracy = l.accuracy;
    puttsPerHole = l.putts;
    birdies = l.birdies;
    averageScore = l.score;
    greensInReg = l.greens;
    sandSaves = l.sand;
    scrambling = l.scrambling;
}

bool AIAbilityCreator::HasChanged(const AIAbilityVal& values) const {
    return std::memcmp(static_cast<const AIAbilityVal*>(this), &values, sizeof values) != 0;
}

bool AIAbilityCreator::CheckBounds() {
    bool changed = Hold(drivingDistance, kMinDistance, kMaxDistance);
    for (float* f : {&drivingAccuracy, &greensInReg, &sandSaves, &scrambling}) changed |= Hold(*f, 0.0f, 1.0f);
    changed |= Hold(puttsPerHole, kMinPutts, kMaxPutts);
    changed |= Hold(birdies, 0.0f, kMaxBirdies);
    changed |= Hold(averageScore, kMinScore, kMaxScore);
    float b = birdies, s = averageScore;
    CheckBirdies(b, s);
    if (b != birdies || s != averageScore) changed = true;
    birdies = b;
    averageScore = s;
    return !changed;
}

void AIAbilityCreator::CheckBirdies(float& b, float& score) {
    Hold(b, 0.0f, kMaxBirdies);
    Hold(score, std::max(kMinScore, 80.0f - 4.0f * b), std::min(kMaxScore, 96.0f - 4.0f * b));
}

void AIAbilityCreator::CheckScoring(float& score, float& b) {
    Hold(score, kMinScore, kMaxScore);
    // score within [80 - 4b, 96 - 4b]  <=>  b within [(80 - score) / 4, (96 - score) / 4]
    Hold(b, std::max(0.0f, (80.0f - score) / 4.0f), std::min(kMaxBirdies, (96.0f - score) / 4.0f));
}

void AIAbilityCreator::RandomizeAbility() {
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    const LevelValues& l = kLevels[pick(rng)];
    drivingDistance = (l.yards + 12.0f * jitter(rng)) * 36.0f;
    drivingAccuracy = l.accuracy + 0.05f * jitter(rng);
    puttsPerHole = l.putts + 0.05f * jitter(rng);
    birdies = l.birdies + 0.5f * jitter(rng);
    averageScore = l.score + 1.5f * jitter(rng);
    greensInReg = l.greens + 0.05f * jitter(rng);
    sandSaves = l.sand + 0.05f * jitter(rng);
    scrambling = l.scrambling + 0.05f * jitter(rng);
    CheckBounds();
}

AbilityLevel AIAbilityCreator::EstimateAbility() const {
    const float s = std::isnan(averageScore) ? kMaxScore : averageScore;
    int best = 0;
    for (int i = 1; i < 5; ++i)
        if (std::fabs(s - kLevels[i].score) < std::fabs(s - kLevels[best].score)) best = i;
    return static_cast<AbilityLevel>(best);
}
