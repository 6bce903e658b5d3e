// Render steps and the speed test's search.
#include "frontend/SpeedTestSteps.h"

#include <algorithm>
#include <cstring>

#include "engine/DebugLog.h"
#include "engine/MachineSettings.h"
#include "engine/Render3D.h"
#include "engine/RenderSettings.h"

namespace {

// Holds a ladder of render settings from cheapest to richest, applies one rung at a time to the
// settings objects, and searches for the rung that suits this machine. The search applies nothing
// itself: it hands each step number to a measuring callback and compares the returned time with a
// budget derived from the CPU rating. ApplyStep copies a table row into this one file-wide record
// and then pushes its fields to the setters, so the record describes the last step applied,
// whichever object applied it.
RenderStepValues working;

// Steps 1..27 (step 0 has two rows of its own).
// trees moving visible fog rain clouds refl shadow gallery sky treeAnim dyn script clip trans lod
const RenderStepValues kStepTable[SpeedTestSteps::kSteps] = {
    {0, 1, 1, false, false, false, false, false, false, false, false, false, 2, 0, 0, 1},  // 0, static off
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 0, 0, 1},
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 1, 0, 1},
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 2, 0, 1},
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 3, 0, 1},
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 4, 0, 1},
    {0, 1, 1, false, false, false, false, false, false, true, true, true, 0, 5, 0, 1},
    {0, 1, 1, false, true, false, false, false, false, true, true, true, 0, 5, 0, 1},
    {0, 1, 1, true, true, false, false, false, false, true, true, true, 0, 5, 0, 1},
    {0, 1, 1, true, true, false, false, false, true, true, true, true, 0, 5, 0, 1},
    {0, 1, 1, true, true, false, false, false, true, true, true, true, 0, 5, 1, 1},
    {0, 1, 1, true, true, false, false, false, true, true, true, true, 0, 5, 1, 2},
    {4, 1, 1, true, true, false, false, false, true, true, true, true, 0, 5, 1, 2},
    {8, 1, 1, true, true, false, false, false, true, true, true, true, 0, 5, 1, 2},
    {8, 1, 1, true, true, false, false, true, true, true, true, true, 0, 5, 1, 2},
    {8, 1, 1, true, true, false, false, true, true, true, true, true, 0, 5, 2, 2},
    {8, 1, 1, true, true, false, false, true, true, true, true, true, 0, 5, 3, 2},
    {8, 1, 2, true, true, false, false, true, true, true, true, true, 0, 5, 3, 2},
    {8, 1, 2, true, true, false, true, true, true, true, true, true, 0, 5, 3, 2},
    {8, 1, 2, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {8, 1, 3, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {8, 1, 4, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {16, 1, 4, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {16, 2, 4, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {16, 3, 4, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {16, 4, 4, true, true, true, true, true, true, true, true, true, 0, 5, 3, 2},
    {16, 4, 4, true, true, true, true, true, true, true, true, true, 0, 5, 4, 2},
    {16, 4, 4, true, true, true, true, true, true, true, true, true, 0, 5, 5, 2},
};
// Step 0 while static mode is on. Unlike row 0 of the table it keeps reflections and uses clip
// level 3, transition level 3 and tree LOD 2.
const RenderStepValues kStaticStep = {0, 1, 1, false, false, false, true, false, false, false, false, false,
                                      2, 3, 3, 2};

// Indexed by step, so it must stay in the table's order. A name tells what is still reduced
// compared with the next step up: step 7 has fog off, step 8 turns it on.
const char* const kNames[SpeedTestSteps::kSteps] = {
    "RST_Permastat",
    "RST_LowerClip3to0_0",
    "RST_LowerClip3to0_1",
    "RST_LowerClip3to0_2",
    "RST_LowerClip5to3_3",
    "RST_LowerClip5to3_4",
    "RST_TurnOffRain",
    "RST_TurnOffFog",
    "RST_TurnOffAnimatedGallery",
    "RST_LowerTreeTransLowLOD5to0_0",
    "RST_LowerTreeTransLowLOD5to0_1",
    "RST_LowerNumAnimTreesToLOD4",
    "RST_LowerNumAnimTreesToLOD3",
    "RST_RemoveGolferShadow",
    "RST_LowerTreeTrans3to1_1",
    "RST_LowerTreeTrans3to1_2",
    "RST_LowerVisibleGolfers2to1",
    "RST_RemoveReflections",
    "RST_TurnOffClouds",
    "RST_LowerVisibleGolfers4to2_2",
    "RST_LowerVisibleGolfers4to2_3",
    "RST_LowerNumAnimTreesToLOD2",
    "RST_LowerMovingGolfers4to1_1",
    "RST_LowerMovingGolfers4to1_2",
    "RST_LowerMovingGolfers4to1_3",
    "RST_LowerTreeTrans5to3_3",
    "RST_LowerTreeTrans5to3_4",
    "RST_EverythingOn",
};

}  // namespace

// With no renderer yet the answer is false, which leaves step 0 and static mode open.
bool RendererHasHardwareTnL() {
    Render3D* r = GetGlobalRenderer();
    return r && (r->GetCaps().DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

// Zeroed because a search fills in only the steps it probes; the others stay 0.
SpeedTestSteps::SpeedTestSteps() { std::memset(frameTimes, 0, sizeof frameTimes); }

const char* SpeedTestSteps::GetStepName(int step) {
    return step >= 0 && step < kSteps ? kNames[step] : "Unknown";
}

// A reference to the shared record, so its contents change with the next ApplyStep.
const RenderStepValues& SpeedTestSteps::Working() { return working; }

void SpeedTestSteps::ApplyStep(int step, CRenderSettings* render, CMachineSettings* machine) {
    ApplyStep(step, render, machine, RendererHasHardwareTnL());
}

void SpeedTestSteps::ApplyStep(int step, CRenderSettings* render, CMachineSettings* machine, bool hwTnL) {
    // Reset before the null check: a null render leaves default values here, and an out-of-range
    // step pushes those defaults to the settings.
    working = RenderStepValues();
    if (!render) return;
    render->AnimatedSurf(true);
    render->WavingFlag(true);
    render->GolferRenderMethod(0);
    // Clears static mode left by an earlier step 0, since only step 0 without hardware transform
    // turns it on again.
    render->UseStaticMode(false);
    if (step == 0) {
        if (!hwTnL) {
            render->UseStaticMode(true);
            TypedDebugStrings::GetInstance()->Log(DEBUG_SPEEDTEST, "Turning on Temporary Static Mode.\n");
        }
        render->AnimatedSurf(false);
        // Reads the flag back, so the row follows the mode actually in force.
        working = render->UseStaticMode() ? kStaticStep : kStepTable[0];
    } else if (step > 0 && step < kSteps) {
        working = kStepTable[step];
    }
    render->CameraScriptType(static_cast<CAMERASCRIPTTYPE>(working.cameraScript));
    render->AnimatedSky(working.skyAnim);
    render->AnimatedTrees(working.treeAnim);
    render->ShowReflections(working.reflections);
    render->DynamicCameras(working.dynamicCameras);
    render->AnimatedGallery(working.galleryAnim);
    render->NumberAnimatedTrees(working.trees);
    // Level 0 gives 14400, level 3 gives 21960 and level 5 gives 27000.
    render->PatchClipDistance(static_cast<unsigned>(14400 + 2520 * working.clipLevel));
    render->TreeLODTransition1(static_cast<unsigned>(720 * working.transitionLevel));
    render->TreeLODTransition2(static_cast<unsigned>(720 * working.transitionLevel));
    render->TreeLOD(static_cast<unsigned>(working.treeLOD));
    render->AllowFog(working.fog);
    render->AllowClouds(working.clouds);
    render->AllowRain(working.rain);
    render->NumberMovingGolfers(static_cast<unsigned char>(working.moving));
    render->NumberVisibleGolfers(static_cast<unsigned char>(working.visible));
    if (machine) machine->GolferShadow(working.golferShadow);
}

// Both bounds are inclusive: 2.5 gives 30, 6.0 gives 45, and a rating of 5.0 in between gives 35.
// A larger budget lets the search settle on a richer step.
long RenderBudgetFor(float cpuRating) {
    if (cpuRating <= 2.5f) return 30;
    if (cpuRating >= 6.0f) return 45;
    return 35;
}

// Binary search that relies on times rising with the step. Without an exact hit it ends on the
// lowest step found over budget. With budget 35 and steps 0 to 27, times of 20 at 13, 50 at 20, 30
// at 16, 40 at 18 and 33 at 17 choose 18.
StepSearch SearchRenderStep(bool hwTnL, long budget, const StepMeasure& measure, int16_t* frameTimes,
                            const std::function<void(float)>& progress) {
    StepSearch out;
    // Step 0 is left out of the search when the hardware transforms vertices.
    int low = hwTnL ? 1 : 0;
    int high = SpeedTestSteps::kLastStep;
    int chosen = low;
    float best = 0.0f;
    while (low <= high) {
        const int mid = (low + high) / 2;
        // A missing callback or a negative time counts as 0, which is under budget and moves the
        // search up.
        const long result = measure ? std::max(0L, measure(mid)) : 0L;
        if (!out.probes.empty() && progress) {
            // Uses the range before this probe narrows it: 14 to 27 is 13 wide, so about 0.54 with
            // 28 steps. The first probe reports nothing.
            float p = 1.0f - static_cast<float>(high - low) / static_cast<float>(SpeedTestSteps::kSteps);
            if (p > best) best = p;
            progress(best);
        }
        out.probes.push_back(mid);
        if (result == budget) {
            chosen = mid;
            // An exact hit ends the loop by emptying the range.
            low = high + 1;
        } else if (result > budget) {
            chosen = mid;
            high = mid - 1;
        } else {
            // At the edge of the range, high + 1 is the step already found too slow, or one past
            // the last step if none was.
            chosen = (mid == high || mid == low) ? high + 1 : mid;
            low = mid + 1;
        }
        // Clamped so a very long time can't wrap negative in 16 bits. The array is indexed by
        // step, so it needs room up to the last one.
        if (frameTimes) frameTimes[mid] = static_cast<int16_t>(std::min<long>(result, INT16_MAX));
    }
    // Brings back the one-past-the-end value left when even the richest step stayed under budget.
    if (chosen >= SpeedTestSteps::kLastStep) chosen = SpeedTestSteps::kLastStep;
    if (chosen <= 1) chosen = hwTnL ? 1 : std::max(chosen, 0);
    out.chosen = chosen;
    return out;
}
