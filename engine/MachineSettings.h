// The engine's settings of this PC: sound, camera, interface panels, detail
// and distance options, volumes, machine identity and the host/client role.
// The engine owns one (CSystemCommand::GetMachineSettings); callers read and
// write it in place. Held in memory only: the registry form is written field
// by field by the engine.
#pragma once

#include <cstdint>

#include "engine/FlagHandler.h"
#include "platform/com.h"

// Grid display choice, 0 to 3 (the options screen's grid list).
enum GridShowE : uint8_t {};

class CBaseMachineSettings {
public:
    static constexpr int kSoundFrequencies = 28;
    static constexpr int kOtherMotionFrequencies = 14;

    CBaseMachineSettings() = default;
    CBaseMachineSettings(const CBaseMachineSettings&) = default;
    CBaseMachineSettings& operator=(const CBaseMachineSettings& o) {
        engineWord = o.engineWord;
        for (int i = 0; i < kSoundFrequencies; ++i) soundFrequency[i] = o.soundFrequency[i];
        for (int i = 0; i < kOtherMotionFrequencies; ++i) otherMotionFrequency[i] = o.otherMotionFrequency[i];
        autoContinueDelay = o.autoContinueDelay;
        swapFileSize = o.swapFileSize;
        horizonDistance = o.horizonDistance;
        shadowDistance = o.shadowDistance;
        golferDetail = o.golferDetail;
        ballSize = o.ballSize;
        chippingDistance = o.chippingDistance;
        showGrid = o.showGrid;
        cameraView = o.cameraView;
        machineGuid = o.machineGuid;
        ambientVolume = o.ambientVolume;
        golferVolume = o.golferVolume;
        caddieVolume = o.caddieVolume;
        musicVolume = o.musicVolume;
        tvAnnounceVolume = o.tvAnnounceVolume;
        crowdVolume = o.crowdVolume;
        usrInitVolume = o.usrInitVolume;
        showOverhead = o.showOverhead;
        showSwingFeedback = o.showSwingFeedback;
        showMiniScore = o.showMiniScore;
        showAutoReplay = o.showAutoReplay;
        return *this;
    }

    // Indexes outside the table read as 0 and are not written.
    unsigned SoundFrequency(int i) const { return InRange(i, kSoundFrequencies) ? soundFrequency[i] : 0u; }
    void SoundFrequency(int i, unsigned char value) {
        if (InRange(i, kSoundFrequencies)) soundFrequency[i] = value;
    }
    unsigned OtherMotionFrequency(int i) const {
        return InRange(i, kOtherMotionFrequencies) ? otherMotionFrequency[i] : 0u;
    }
    void OtherMotionFrequency(int i, unsigned char value) {
        if (InRange(i, kOtherMotionFrequencies)) otherMotionFrequency[i] = value;
    }

    unsigned AutoContinueDelay() const { return autoContinueDelay; }
    void AutoContinueDelay(unsigned char delay) { autoContinueDelay = delay; }

    // Kept in 5 MB steps.
    unsigned SwapFileSizeMB() const { return swapFileSize * 5u; }
    void SwapFileSizeMB(unsigned megabytes) { swapFileSize = Quantise(megabytes / 5u); }

    // Kept in steps of 50 yards (1800 inches).
    unsigned HorizonDistance() const { return horizonDistance * 50u * 36u; }
    void HorizonDistance(int distance) { horizonDistance = Quantise(NonNegative(distance) / 50u / 36u); }
    unsigned ShadowDistance() const { return shadowDistance * 50u * 36u; }
    void ShadowDistance(int distance) { shadowDistance = Quantise(NonNegative(distance) / 50u / 36u); }

    unsigned GolferDetail() const { return golferDetail; }
    void GolferDetail(unsigned char detail) { golferDetail = detail; }
    unsigned BallSize() const { return ballSize; }
    void BallSize(unsigned char size) { ballSize = size; }

    // Kept in yards (36 inches).
    unsigned ChippingDistance() const { return chippingDistance * 36u; }
    void ChippingDistance(int distance) { chippingDistance = Quantise(NonNegative(distance) / 36u); }

    GridShowE ShowGrid() const { return showGrid; }
    void ShowGrid(GridShowE grid) { showGrid = grid; }
    unsigned CameraView() const { return cameraView; }
    void CameraView(unsigned char view) { cameraView = view; }

    const GUID* MachineGUID() const { return &machineGuid; }
    void MachineGUID(const GUID* guid) {
        if (guid) machineGuid = *guid;
    }

    int AmbientVolume() const { return ambientVolume; }
    void AmbientVolume(int v) { ambientVolume = v; }
    int GolferVolume() const { return golferVolume; }
    void GolferVolume(int v) { golferVolume = v; }
    int CaddieVolume() const { return caddieVolume; }
    void CaddieVolume(int v) { caddieVolume = v; }
    int MusicVolume() const { return musicVolume; }
    void MusicVolume(int v) { musicVolume = v; }
    int TVAnnounceVolume() const { return tvAnnounceVolume; }
    void TVAnnounceVolume(int v) { tvAnnounceVolume = v; }
    int CrowdVolume() const { return crowdVolume; }
    void CrowdVolume(int v) { crowdVolume = v; }
    int UsrInitVolume() const { return usrInitVolume; }
    void UsrInitVolume(int v) { usrInitVolume = v; }

    bool ShowOverhead() const { return showOverhead; }
    void ShowOverhead(bool on) { showOverhead = on; }
    bool ShowSwingFeedback() const { return showSwingFeedback; }
    void ShowSwingFeedback(bool on) { showSwingFeedback = on; }
    bool ShowMiniScore() const { return showMiniScore; }
    void ShowMiniScore(bool on) { showMiniScore = on; }
    bool ShowAutoReplay() const { return showAutoReplay; }
    void ShowAutoReplay(bool on) { showAutoReplay = on; }

protected:
    static bool InRange(int i, int count) { return i >= 0 && i < count; }
    static unsigned NonNegative(int v) { return v < 0 ? 0u : static_cast<unsigned>(v); }
    // A step count too large for its byte keeps the largest step.
    static uint8_t Quantise(unsigned steps) { return steps > 255u ? uint8_t{255} : static_cast<uint8_t>(steps); }

    uint32_t engineWord = 0;
    uint8_t soundFrequency[kSoundFrequencies] = {};
    uint8_t otherMotionFrequency[kOtherMotionFrequencies] = {};
    uint8_t autoContinueDelay = 0;
    uint8_t swapFileSize = 0;
    uint8_t horizonDistance = 0;
    uint8_t shadowDistance = 0;
    uint8_t golferDetail = 0;
    uint8_t ballSize = 0;
    uint8_t chippingDistance = 0;
    GridShowE showGrid{};
    uint8_t cameraView = 0;
    GUID machineGuid{};
    int32_t ambientVolume = 0;
    int32_t golferVolume = 0;
    int32_t caddieVolume = 0;
    int32_t musicVolume = 0;
    int32_t tvAnnounceVolume = 0;
    int32_t crowdVolume = 0;
    int32_t usrInitVolume = 0;
    bool showOverhead = false;
    bool showSwingFeedback = false;
    bool showMiniScore = false;
    bool showAutoReplay = false;
};

// One option bit of the machine flags: a getter and a setter of one name.
#define VO_MACHINE_FLAG(name, bit)                   \
    bool name() const { return flags.GetFlag(bit); } \
    void name(bool on) { flags.SetFlag(bit, on); }

class CMachineSettings : public CBaseMachineSettings {
public:
    // Library: the suggested settings, this machine's memory and a new
    // machine GUID.
    CMachineSettings();
    CMachineSettings(const CMachineSettings&) = default;
    CMachineSettings& operator=(const CMachineSettings& o) {
        CBaseMachineSettings::operator=(o);
        engineValue = o.engineValue;
        cpuSpeed = o.cpuSpeed;
        availableRam = o.availableRam;
        cpuType = o.cpuType;
        flags = o.flags;
        return *this;
    }

    unsigned CPUSpeed() const { return cpuSpeed; }
    void CPUSpeed(unsigned speed) { cpuSpeed = speed; }
    // Megabytes.
    unsigned AvailableRAM() const { return availableRam; }
    void AvailableRAM(unsigned megabytes) { availableRam = megabytes; }
    unsigned AvailableRame() const { return availableRam; }
    unsigned CpuType() const { return cpuType; }
    void CpuType(unsigned type) { cpuType = type; }

    VO_MACHINE_FLAG(GeneralOptionChanges, 0x1)
    VO_MACHINE_FLAG(CourseOptionChanges, 0x2)
    VO_MACHINE_FLAG(GolferOptionChanges, 0x4)
    VO_MACHINE_FLAG(SoundOptionChanges, 0x8)
    VO_MACHINE_FLAG(SoundIsEnabled, 0x10)
    VO_MACHINE_FLAG(UsePanorama, 0x20)
    VO_MACHINE_FLAG(HighDetailPanorama, 0x40)
    VO_MACHINE_FLAG(HighDetailObject, 0x80)
    VO_MACHINE_FLAG(VaryConditions, 0x100)
    VO_MACHINE_FLAG(AlwaysVary, 0x200)
    VO_MACHINE_FLAG(GolferShadow, 0x400)
    VO_MACHINE_FLAG(CrowdSounds, 0x800)
    VO_MACHINE_FLAG(PlayByPlay, 0x1000)
    VO_MACHINE_FLAG(UseHardware, 0x2000)
    VO_MACHINE_FLAG(SaveDebris, 0x4000)
    VO_MACHINE_FLAG(HighLatency, 0x20000)
    VO_MACHINE_FLAG(AntiAliasing, 0x40000)
    VO_MACHINE_FLAG(BallTracer, 0x100000)
    VO_MACHINE_FLAG(HelpTips, 0x200000)

    bool AmIHost() const { return flags.GetFlag(0x8000); }
    void MakeMeHost() { flags.SetFlag(0x8000, true); }
    void MakeMeClient() { flags.SetFlag(0x8000, false); }
    bool OnlineScoring() const { return flags.GetFlag(0x10000); }
    void SetOnlineScoring(bool on) { flags.SetFlag(0x10000, on); }

    // Library members (golfsim).
    // Puts the settings into effect (sound on or off) and clears the four
    // option-change marks.
    void ApplySettings();
    // current: the setting in force; otherwise the engine's default for the
    // kind. Unknown kinds give 0.
    unsigned char GetMotionFrequency(int kind, bool current) const;
    void SetMotionFrequency(int kind, unsigned char frequency);
    // True when `count` golfers already use all the motions allowed in the area.
    bool GolferAreaTable(int area, int count) const;
    // A missing or malformed value leaves the suggested settings and gives false.
    bool LoadFromRegistry();
    bool SaveToRegistry();
    void SuggestCourse();
    void SuggestGame();
    void SuggestGolfer();
    void SuggestSound();

private:
    int32_t engineValue = 0;
    uint32_t cpuSpeed = 0;
    uint32_t availableRam = 0;
    uint32_t cpuType = 0;
    FlagHandler flags;
};

#undef VO_MACHINE_FLAG
