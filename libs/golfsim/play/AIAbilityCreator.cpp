/*
 * Fills, classifies, limits and randomises the creator's ability record. SetAbility and
 * RandomizeAbility both start from a row of the five-level table, and EstimateAbility goes the
 * other way, from a score to the nearest row. CheckBounds works on the record itself, while
 * CheckBirdies and CheckScoring adjust a caller's pair of values, each letting its first argument
 * decide the range of the second. Distances are stored in inches, though the table holds yards.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/AIAbility.h"

namespace {

// The rows of kLevels are filled by position, so the field order here must match theirs.
struct LevelValues {
    float yards, accuracy, putts, birdies, score, greens, sand, scrambling;
};

// Amateur, professional, tour, champion, master.
constexpr LevelValues kLevels[5] = {
    {230.0f, 0.55f, 1.95f, 1.0f, 82.0f, 0.35f, 0.25f, 0.35f},
    {260.0f, 0.62f, 1.85f, 2.5f, 74.0f, 0.55f, 0.40f, 0.50f},
    {280.0f, 0.68f, 1.78f, 3.5f, 71.0f, 0.66f, 0.50f, 0.58f},
    {295.0f, 0.72f, 1.74f, 4.2f, 69.5f, 0.71f, 0.58f, 0.64f},
    {310.0f, 0.78f, 1.70f, 5.0f, 67.5f, 0.76f, 0.66f, 0.70f},
};

// Driving distance in inches (150 to 350 yards), putts, birdies, score.
constexpr float kMinDistance = 150.0f * 36.0f, kMaxDistance = 350.0f * 36.0f;
constexpr float kMinPutts = 1.4f, kMaxPutts = 2.5f;
constexpr float kMaxBirdies = 10.0f;
constexpr float kMinScore = 60.0f, kMaxScore = 100.0f;

// Holds v within [lo, hi] (not a number: lo); true when it changed.
bool Hold(float& v, float lo, float hi) {
    // NaN is tested first because clamp would hand it back unchanged. It also never equals the
    // held value, so it counts as a change.
    const float held = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    if (held == v) return false;
    v = held;
    return true;
}

std::mt19937& Random() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

void AIAbilityCreator::SetAbility(int level) {
    const LevelValues& l = kLevels[std::clamp(level, 0, 4)];
    ability.drivingDistance = l.yards * 36.0f;
    ability.drivingAccuracy = l.accuracy;
    ability.puttsPerHole = l.putts;
    ability.birdies = l.birdies;
    ability.averageScore = l.score;
    ability.greensInReg = l.greens;
    ability.sandSaves = l.sand;
    ability.scrambling = l.scrambling;
}

int AIAbilityCreator::EstimateAbility() const {
    // A NaN score counts as 100, which is nearest to 82 and so gives level 0.
    const float s = std::isnan(ability.averageScore) ? kMaxScore : ability.averageScore;
    int best = 0;
    for (int i = 1; i < 5; ++i)
        if (std::fabs(s - kLevels[i].score) < std::fabs(s - kLevels[best].score)) best = i;
    return best;
}

// The score lies within 80 - 4 x birdies and 96 - 4 x birdies.
void AIAbilityCreator::CheckBirdies(float& b, float& score) const {
    Hold(b, 0.0f, kMaxBirdies);
    // The birdies stand and the score gives way: with 5 birdies the range is 60 to 76, so 82
    // becomes 76.
    Hold(score, std::max(kMinScore, 80.0f - 4.0f * b), std::min(kMaxScore, 96.0f - 4.0f * b));
}

void AIAbilityCreator::CheckScoring(float& score, float& b) const {
    Hold(score, kMinScore, kMaxScore);
    // Here the score stands: at 72 the birdies are held between 2 and 6.
    Hold(b, std::max(0.0f, (80.0f - score) / 4.0f), std::min(kMaxBirdies, (96.0f - score) / 4.0f));
}

bool AIAbilityCreator::CheckBounds() {
    // The record is packed: its fields are checked through aligned copies.
    AIAbilityVal& a = ability;
    bool changed = false;
    // The field is passed by value since Hold's reference must not bind to a packed member.
    auto hold = [&changed](float field, float lo, float hi) {
        changed |= Hold(field, lo, hi);
        return field;
    };
    a.drivingDistance = hold(a.drivingDistance, kMinDistance, kMaxDistance);
    a.drivingAccuracy = hold(a.drivingAccuracy, 0.0f, 1.0f);
    a.greensInReg = hold(a.greensInReg, 0.0f, 1.0f);
    a.sandSaves = hold(a.sandSaves, 0.0f, 1.0f);
    a.scrambling = hold(a.scrambling, 0.0f, 1.0f);
    a.puttsPerHole = hold(a.puttsPerHole, kMinPutts, kMaxPutts);
    const float birdies = a.birdies, score = a.averageScore;
    float b = birdies, s = hold(score, kMinScore, kMaxScore);
    CheckBirdies(b, s);
    // CheckBirdies returns nothing, so its changes are found by comparing with the values first
    // read.
    if (b != birdies || s != score) changed = true;
    a.birdies = b;
    a.averageScore = s;
    return !changed;
}

void AIAbilityCreator::RandomizeAbility() {
    std::mt19937& rng = Random();
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    // One row serves every field, so the figures stay typical of one level while each gets its own
    // jitter.
    const LevelValues& l = kLevels[pick(rng)];
    ability.drivingDistance = (l.yards + 12.0f * jitter(rng)) * 36.0f;
    ability.drivingAccuracy = l.accuracy + 0.05f * jitter(rng);
    ability.puttsPerHole = l.putts + 0.05f * jitter(rng);
    ability.birdies = l.birdies + 0.5f * jitter(rng);
    ability.averageScore = l.score + 1.5f * jitter(rng);
    ability.greensInReg = l.greens + 0.05f * jitter(rng);
    ability.sandSaves = l.sand + 0.05f * jitter(rng);
    ability.scrambling = l.scrambling + 0.05f * jitter(rng);
    // The present jitters stay inside the limits; this matters once the table or jitters are
    // widened.
    CheckBounds();
}
