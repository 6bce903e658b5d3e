// Render steps: complete sets of detail settings from everything off (0) to
// everything on (27), the speed test's frame times per step, and the binary
// search that picks the highest step this machine draws within its budget.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CRenderSettings;
class CMachineSettings;

// The detail values of one step.
struct RenderStepValues {
    int trees = 16;
    int moving = 4;
    int visible = 4;
    bool fog = true;
    bool rain = true;
    bool clouds = true;
    bool reflections = true;
    bool golferShadow = false;
    bool galleryAnim = true;
    bool skyAnim = true;
    bool treeAnim = true;
    bool dynamicCameras = true;
    int cameraScript = 0;
    int clipLevel = 5;
    int transitionLevel = 5;
    int treeLOD = 2;
};

class SpeedTestSteps {
public:
    static constexpr int kSteps = 28;
    static constexpr int kLastStep = kSteps - 1;

    SpeedTestSteps();

    // Writes the step into the render settings and the machine settings'
    // golfer shadow. hwTnL: the renderer transforms and lights in hardware
    // (step 0 turns static mode on without it).
    void ApplyStep(int step, CRenderSettings* render, CMachineSettings* machine, bool hwTnL);
    // As above, asking the global renderer whether it transforms and lights.
    void ApplyStep(int step, CRenderSettings* render, CMachineSettings* machine);
    // "Unknown" outside 0..27.
    static const char* GetStepName(int step);
    // The values of the step last applied (the probe loop reads the golfer counts).
    static const RenderStepValues& Working();

    // Average frame time (ms) of each probed step; 0 for a step not probed.
    int16_t frameTimes[kSteps];
};

// The global renderer reports hardware transform and lighting.
bool RendererHasHardwareTnL();

// One probe's result in milliseconds: the average counted frame time, or the
// time of the frame that aborted the probe.
using StepMeasure = std::function<long(int step)>;

struct StepSearch {
    int chosen = 0;
    std::vector<int> probes;
};

// Binary search over the steps against the budget (ms per frame): a result
// over the budget is too slow. Each result is kept in frameTimes (clamped to
// the int16 range); progress (may be empty) gets the best fraction so far
// from the second probe on. The chosen step is clamped to 1..27 (0..27
// without hardware transform and lighting).
StepSearch SearchRenderStep(bool hwTnL, long budget, const StepMeasure& measure, int16_t* frameTimes,
                            const std::function<void(float)>& progress = {});

// The frame budget (ms) for a CPU rating: 30 at 2.5 or less, 45 at 6.0 or
// more, else 35.
long RenderBudgetFor(float cpuRating);
