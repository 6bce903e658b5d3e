/*
 * Steers drawing detail from the frame rate and ranks golfer bodies for drawing and moving. Adjust
 * keeps one average per hole, for coarse cuts when the hole changes, and one per window, for
 * single steps of levelA in general views and levelB in special ones. The phase counter tells
 * which window is running, and Apply writes the chosen table row into the settings. GolferScore
 * and BudgetGolfers are separate and keep no state.
 */
#include "frontend/DetailControl.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderSettings.h"

const DetailLevel kDetailLevels[6] = {
    {0, 0, 3, 21960, 0, 1, 1},     {2, 1440, 3, 21960, 4, 1, 2},  {3, 2160, 4, 24480, 8, 2, 3},
    {5, 3600, 5, 27000, 16, 4, 4}, {10, 7200, 5, 27000, 25, 6, 4}, {15, 10800, 5, 27000, 32, 8, 4},
};

// For t = 30, 210 / 18 is 11.67, which rounds to 12 and gives 42.
int DetailController::HighRate(int t) { return t + static_cast<int>(std::lround(7.0 * t / 18.0)); }

// For t = 30, 12 x 4 / 17 truncates to 2 and gives 20.
int DetailController::SpecialRate(int t) { return 18 + (t - 18) * 4 / 17; }

namespace {

// One step of a level toward the window average.
void StepLevel(int* level, float average, int low, int high) {
    // Between low and high the level stays, which prevents flicker: with 30 and 42, an average of
    // 35 changes nothing. The limits 0 and 5 keep it a valid index into kDetailLevels.
    if (static_cast<float>(low) > average && *level > 0) --*level;
    if (static_cast<float>(high) < average && *level < 5) ++*level;
}

}  // namespace

DetailEffects DetailController::Adjust(const DetailFrame& f, CRenderSettings* rs) {
    DetailEffects effects;
    if (!rs || !rs->UseAutoSettings()) return effects;
    const int t = static_cast<int>(rs->TargetFrameRate());
    const int tHigh = HighRate(t);
    const int ts = SpecialRate(t);
    const int tsHigh = HighRate(ts);
    const float r = f.rate;

    holeSum += r;
    holeCount += 1.0;
    windowSum += r;
    windowFrames += 1;

    if (gameLoaded) {
        levelA = 3;
        levelB = 1;
        windowSum = static_cast<float>(t);
        windowFrames = 1;
        gameLoaded = false;
        rainAllowed = true;
        // No real hole is -1, so the hole block below runs in this same frame; the seeded average
        // of 100 keeps it from cutting detail at once.
        currentHole = -1;
        holeSum = 100.0;
        holeCount = 1.0;
        rs->WorkingNumVisibleGolfers(rs->NumberVisibleGolfers());
    }

    if (f.hole != currentHole) {
        currentHole = f.hole;
        const double average = holeCount > 0.0 ? holeSum / holeCount : 0.0;
        // For t = 40, ts is 23, so a hole averaging under 19.55 triggers a cut. Each hole change
        // makes at most one, in this order: levels, golfers, rain, hole load size.
        if (ts * 0.85 > average && t > 30.75) {
            if (levelA > 0 || levelB > 0) {
                levelA = 0;
                levelB = 0;
            } else if (rs->WorkingNumVisibleGolfers() > 1 && f.players > 1) {
                rs->WorkingNumVisibleGolfers(1);
            } else if (rainAllowed && rs->ShowRain() && rs->AllowRain()) {
                rainAllowed = false;
            } else if (rs->HoleLoadSize() > 3600) {
                rs->HoleLoadSize(3600);
            }
        }
        holeSum = r;
        holeCount = 1.0;
    }

    // Rates from 10 to 18 leave the flag as it is, so it doesn't toggle around a single threshold.
    if (rs->WavingFlag() && r < 10.0f) {
        rs->WavingFlag(false);
        effects.flagChanged = true;
    } else if (!rs->WavingFlag() && r > 18.0f) {
        rs->WavingFlag(true);
        effects.flagChanged = true;
    }

    // Phases 0 to 20 time a special view and 30 to 130 a general one; 21 and 131 mean that window
    // is finished.
    if ((phase >= 0 && phase < 20) || (phase >= 30 && phase < 130)) ++phase;

    if (!f.hasView) return effects;

    if (f.attachmentKind != attachmentKind || f.targetKind != targetKind) {
        const float average = windowFrames > 0 ? windowSum / static_cast<float>(windowFrames) : 0.0f;
        // An average is kept only from a finished window, so a brief view cannot replace it. The
        // view being entered then steps from its own kept average.
        if (phase == 21) specialAverage = average;
        if (phase == 131) generalAverage = average;
        attachmentKind = f.attachmentKind;
        targetKind = f.targetKind;
        if (IsSpecialKind(attachmentKind) || IsSpecialKind(targetKind)) {
            StepLevel(&levelB, specialAverage, ts, tsHigh);
            phase = 0;
        } else {
            StepLevel(&levelA, generalAverage, t, tHigh);
            phase = 30;
        }
        windowSum = r;
        windowFrames = 0;
    }

    if (phase == 20) {
        StepLevel(&levelB, windowFrames > 0 ? windowSum / static_cast<float>(windowFrames) : 0.0f, ts, tsHigh);
        phase = 21;
    } else if (phase == 130) {
        StepLevel(&levelA, windowFrames > 0 ? windowSum / static_cast<float>(windowFrames) : 0.0f, t, tHigh);
        phase = 131;
    }

    // Special views never get more detail than general ones: levelA 1 and levelB 3 become 1 and 1.
    if (levelB > levelA) levelB = levelA;
    Apply(t, rs);
    return effects;
}

void DetailController::Apply(int t, CRenderSettings* rs) const {
    const int level = (phase >= 0 && phase <= 21) ? levelB : levelA;
    const DetailLevel& row = kDetailLevels[level];
    // At levelA 0 with a target under 22.25, row 1's 1440 replaces the chosen row's transition.
    rs->TreeLODTransition2((levelA < 1 && t < 22.25) ? kDetailLevels[1].treeTransition : row.treeTransition);
    rs->PatchClipDistance(row.patchClip);
    rs->NumberAnimatedTrees(row.animatedTrees);
    rs->NumberMovingGolfers(static_cast<unsigned char>(row.movingGolfers));
    rs->RainEffectLOD(rainAllowed ? static_cast<unsigned char>(kDetailLevels[levelB].rainLod) : 0);
}

// Bonuses count only in view: the current player at distance 800 scores 20000 + 10800 - 800 +
// 20000 = 50000. The quitter's deduction outweighs all bonuses together.
int GolferScore(bool inView, float distance, bool loneHumansGolfer, bool currentPlayer, bool quitter) {
    int score = static_cast<int>((inView ? 20000.0f : 0.0f) + 10800.0f - distance);
    if (loneHumansGolfer && inView) score += 10000;
    if (currentPlayer && inView) score += 20000;
    if (quitter) score -= 900000;
    return score;
}

std::vector<GolferDecision> BudgetGolfers(std::vector<GolferEntry> entries, unsigned workingVisible,
                                          unsigned movingGolfers, bool overlayOpen) {
    if (entries.size() > 254) entries.resize(254);
    // At least one place is kept for drawing and for moving, even when the setting is 0.
    const size_t visible = workingVisible > 1 ? workingVisible : 1;
    const size_t moving = movingGolfers > 1 ? movingGolfers : 1;
    if (!overlayOpen) {
        // Highest first; equal scores keep player order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const GolferEntry& a, const GolferEntry& b) { return a.score > b.score; });
    }
    std::vector<GolferDecision> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const GolferEntry& e = entries[i];
        // Bodiless entries get no decision but still use up a rank, because i counts them.
        if (!e.hasBody) continue;
        GolferDecision d;
        d.player = e.player;
        // An open overlay hides every body, while canMove still follows rank alone.
        d.hide = !(i < visible && !overlayOpen && !e.hiddenByRule);
        d.canMove = i < moving;
        out.push_back(d);
    }
    return out;
}
