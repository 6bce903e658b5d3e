// The hardware check: decides at start whether this machine changed since
// the last run, and if so measures it (the speed test) and picks render
// settings and the display mode. A permanent child of the application shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/DetailControl.h"
#include "frontend/SpeedTestSteps.h"
#include "engine/Display.h"
#include "platform/d3d8_types.h"
#include "shell/GolfShell.h"

class CRenderSettings;
class CMachineSettings;
class LoadStatusShell;

#pragma pack(push, 1)
// The "Hardware Info" registry record (HKLM ...\Interface), 288 bytes.
struct HardwareInfo {
    static constexpr size_t kSize = 288;

    int32_t cpuRating = 0;
    int32_t memoryMB = 0;
    uint32_t videoMemory = 0;
    char reservedText[64] = {};
    D3DCAPS8 deviceCaps{};

    // Takes exactly kSize bytes; anything else is refused.
    static bool FromBytes(const uint8_t* data, size_t size, HardwareInfo* out);
    // False when the value is missing or not exactly kSize bytes.
    bool ReadFromRegistry();
    // False when the value could not be written (no write right).
    // The record as stored: its 288 bytes.
    std::vector<uint8_t> ToBytes() const;
    bool WriteToRegistry() const;
};
#pragma pack(pop)
static_assert(sizeof(HardwareInfo) == HardwareInfo::kSize, "Hardware Info is 288 bytes");

// This machine as the hardware check sees it.
struct HardwareSnapshot {
    int32_t memoryMB = 0;
    int32_t cpuRating = 0;
    uint32_t videoMemory = 0;
    D3DCAPS8 caps{};
};

// Which parts of the stored record still match.
struct HardwareVerdict {
    bool recordOk = false;
    bool defaultsOk = false;
    bool ramSame = false;
    bool cpuSame = false;
    bool deviceSame = false;
    bool vramSame = false;
    bool Unchanged() const { return recordOk && defaultsOk && ramSame && cpuSame && deviceSame && vramSame; }
};

// stored null: no valid record. RAM within 64 MB, CPU rating within 4, the
// caps equal but for Caps3, the video memory ratio strictly within 0.8..1.2.
HardwareVerdict CompareHardware(const HardwareInfo* stored, bool defaultsPresent, const HardwareSnapshot& now);

// 1000 / elapsed ms of the matrix test, measured once per process (an
// elapsed time of 0 counts as 1 ms).
float RateCpuSpeed();
float CpuRatingForElapsed(uint32_t elapsedMs);
// Milliseconds the matrix test took (0 until measured).
uint32_t CpuClockTestDuration();
// Sets the process's rating as if measured (tools and tests).
void SetCpuRating(float rating, uint32_t elapsedMs);

// The display mode the caps and the offered modes allow.
struct DisplayChoice {
    bool software = false;
    ScreenModeE mode{};
    BitDepthE depth{};
};
using ModeAvailable = std::function<bool(ScreenModeE, BitDepthE, bool)>;
DisplayChoice PickDisplayMode(DWORD devCaps, const ModeAvailable& available);

class RenderSettingsShell : public CGolfShell {
public:
    explicit RenderSettingsShell(bool forceTest);
    ~RenderSettingsShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;

    void RunHardwareCheck();
    // The next hardware check runs the speed test even on unchanged hardware.
    void ForceTest(bool on) { forceTest = on; }
    bool DetectHardwareChange();
    uint32_t GetVideoMemory();
    void ApplyHardwareDefaults();
    void ChooseDisplayMode();
    void FinishTest();
    void RunSpeedTest();
    // Each frame of a game: the detail levels and the golfer budget.
    void UpdateInGame();
    void BudgetVisibleGolfers();

    int32_t GetViewedGame() const { return viewedGame; }
    int32_t GetViewedPlayer() const { return viewedPlayer; }
    bool IsOverlayOpen() const { return overlayOpen; }
    const DetailController& GetDetail() const { return detail; }

    // The probe measurement of the speed test; empty: real frames of the
    // course view.
    void SetStepMeasure(StepMeasure measure) { stepMeasure = std::move(measure); }
    const SpeedTestSteps& GetSteps() const { return steps; }
    // The step the last speed test chose, -1 when none ran to a choice.
    int GetChosenStep() const { return chosenStep; }
    // The last DetectHardwareChange could not write "Hardware Info".
    bool RecordWriteFailed() const { return recordWriteFailed; }

private:
    // One probe on the test hole: the average of frames 8..22, or the time of
    // a counted frame over 2000 ms.
    long MeasureStep(int step);

    CRenderSettings* renderSettings = nullptr;
    CMachineSettings* machineSettings = nullptr;
    bool forceTest = false;
    bool overlayOpen = false;
    uint32_t videoMemory = 0;
    int32_t viewedGame = -1;
    int32_t viewedPlayer = -1;
    LoadStatusShell* loadStatus = nullptr;
    bool gameLoaded = false;

    SpeedTestSteps steps;
    StepMeasure stepMeasure;
    int chosenStep = -1;
    bool recordWriteFailed = false;
    DetailController detail;
    std::vector<GolferDecision> lastBudget;

    bool InFrontEnd() const;
    // Hides (an overlay opened) or shows again the golfers, balls, flag and
    // slope grid of the viewed game.
    void ShowCourseObjects(bool show);
    // A ball put back in play under the overlay (a lifted ball at its
    // golfer's turn) is hidden with the others.
    void KeepBallsHidden();
    std::vector<int> hiddenBalls;  // players whose balls the overlay hid
    bool gridWasVisible = false;
};
