// The engine's render settings: detail levels, effects, video mode, frame
// rate, software rendering. The engine owns one
// (CSystemCommand::GetRenderSettings); callers read and write it in place.
// Held in memory only: the registry form is written field by field by the
// engine.
#pragma once

#include <cstdint>

#include "engine/FlagHandler.h"

// Display mode and colour depth, numbered by the graphics library
// (engine/Display.h names the values).
enum ScreenModeE : int32_t;
// The fixed int32_t underlying type makes this a complete type, so the class below can hold one by
// value without including engine/Display.h. The full definition must state the same underlying
// type or the two declarations will not compile together.
enum BitDepthE : int32_t;
// Camera script kind, 0 to 3.
enum CAMERASCRIPTTYPE : int32_t {};

// Holds the stored values, and its accessors read and write them without any checking. Where a
// getter has to combine several values, only the setter stands here and CRenderSettings supplies
// the getter; the fields are protected so that it can read them directly.
class CBaseRenderSettings {
public:
    // Every field starts at zero or false through its initializer. The working defaults come from
    // the CRenderSettings constructor.
    CBaseRenderSettings() = default;
    CBaseRenderSettings(const CBaseRenderSettings&) = default;
    CBaseRenderSettings& operator=(const CBaseRenderSettings& o) = default;

    int NumberAnimatedTrees() const { return numberAnimatedTrees; }
    void NumberAnimatedTrees(int n) { numberAnimatedTrees = n; }
    unsigned NumberMovingGolfers() const { return numberMovingGolfers; }
    // The count is kept in one byte, so the usable range is 0 to 255. A larger argument is reduced
    // modulo 256 on the call: 300 would be stored as 44. The other unsigned char setters behave
    // the same way.
    void NumberMovingGolfers(unsigned char n) { numberMovingGolfers = n; }
    unsigned OpponentDetail() const { return opponentDetail; }
    void OpponentDetail(unsigned char d) { opponentDetail = d; }
    unsigned GolferDetail() const { return golferDetail; }
    void GolferDetail(unsigned char d) { golferDetail = d; }
    unsigned NumberObjects() const { return numberObjects; }
    void NumberObjects(unsigned n) { numberObjects = n; }
    unsigned NumberAnimatedGallery() const { return numberAnimatedGallery; }
    void NumberAnimatedGallery(unsigned n) { numberAnimatedGallery = n; }
    unsigned TerrainDetail() const { return terrainDetail; }
    void TerrainDetail(unsigned char d) { terrainDetail = d; }
    unsigned NumberVisibleGolfers() const { return numberVisibleGolfers; }
    void NumberVisibleGolfers(unsigned char n) { numberVisibleGolfers = n; }
    unsigned GolferRenderMethod() const { return golferRenderMethod; }
    void GolferRenderMethod(unsigned char m) { golferRenderMethod = m; }

    // Distances and sizes are full 32-bit values, stored as given. Neither their range nor the
    // order of the two tree transitions is checked here.
    unsigned PatchClipDistance() const { return patchClipDistance; }
    void PatchClipDistance(unsigned d) { patchClipDistance = d; }
    unsigned TreeLODTransition1() const { return treeLODTransition1; }
    void TreeLODTransition1(unsigned d) { treeLODTransition1 = d; }
    unsigned TreeLODTransition2() const { return treeLODTransition2; }
    void TreeLODTransition2(unsigned d) { treeLODTransition2 = d; }
    unsigned TreeLOD() const { return treeLOD; }
    void TreeLOD(unsigned lod) { treeLOD = lod; }
    unsigned HoleLoadSize() const { return holeLoadSize; }
    void HoleLoadSize(unsigned size) { holeLoadSize = size; }
    unsigned SkirtDistance() const { return skirtDistance; }
    void SkirtDistance(unsigned d) { skirtDistance = d; }

    void UseStaticMode(bool on) { useStaticMode = on; }
    bool AllowFog() const { return allowFog; }
    void AllowFog(bool on) { allowFog = on; }
    bool AllowRain() const { return allowRain; }
    void AllowRain(bool on) { allowRain = on; }
    // The getter needs the software mode: CRenderSettings::AllowClouds.
    void AllowClouds(bool on) { allowClouds = on; }

    unsigned TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(unsigned fps) { targetFrameRate = fps; }
    // Stores the wish only. CRenderSettings::UseAutoSettings decides whether it takes effect.
    void SetUseAutoSettings(bool on) { useAutoSettings = on; }
    bool HWSpeedTestSetStatic() const { return hwSpeedTestSetStatic; }
    void HWSpeedTestSetStatic(bool on) { hwSpeedTestSetStatic = on; }

    ScreenModeE VideoMode() const { return videoMode; }
    void SetVideoMode(ScreenModeE mode) { videoMode = mode; }
    BitDepthE BitDepth() const { return bitDepth; }
    void SetBitDepth(BitDepthE depth) { bitDepth = depth; }
    void CameraScriptType(CAMERASCRIPTTYPE type) { cameraScriptType = type; }

protected:
    uint32_t engineWord = 0;
    int32_t numberAnimatedTrees = 0;
    uint8_t numberMovingGolfers = 0;
    uint8_t opponentDetail = 0;
    uint8_t golferDetail = 0;
    uint32_t numberObjects = 0;
    uint32_t numberAnimatedGallery = 0;
    uint8_t terrainDetail = 0;
    uint8_t numberVisibleGolfers = 0;
    uint8_t golferRenderMethod = 0;
    uint32_t patchClipDistance = 0;
    uint32_t treeLODTransition1 = 0;
    uint32_t treeLODTransition2 = 0;
    uint32_t treeLOD = 0;
    uint32_t holeLoadSize = 0;
    uint32_t skirtDistance = 0;
    bool useStaticMode = false;
    // The allow fields are one half of an effect's switch. The other half is its bit in
    // CRenderSettings::flags, and the Show getters need both.
    bool allowFog = false;
    bool allowRain = false;
    bool allowClouds = false;
    uint32_t targetFrameRate = 0;
    bool useAutoSettings = false;
    bool hwSpeedTestSetStatic = false;
    // Empty braces give the value 0, since the enumerators are not visible here to name one.
    ScreenModeE videoMode{};
    BitDepthE bitDepth{};
    CAMERASCRIPTTYPE cameraScriptType{};
    // Has no accessor in this class, but is copied with the other fields by the defaulted copy
    // operations.
    uint8_t engineBytes[40] = {};
};

// One effect bit: a getter and a setter of one name.
#define VO_RENDER_FLAG(name, bit)                    \
    bool name() const { return flags.GetFlag(bit); } \
    void name(bool on) { flags.SetFlag(bit, on); }

// Adds the effect bits, the software mode and the working values to the stored settings. Several
// getters here answer what is in effect now, which can differ from what was last set.
class CRenderSettings : public CBaseRenderSettings {
public:
    // Library: the engine's defaults (RestoreDefaults), not in software mode.
    CRenderSettings();
    CRenderSettings(const CRenderSettings&) = default;
    // Members are copied by hand, so a field added to this class must be added here too, or
    // assignment would leave the old value in place. The defaulted copy constructor and the base
    // class assignment pick up new fields by themselves.
    CRenderSettings& operator=(const CRenderSettings& o) {
        CBaseRenderSettings::operator=(o);
        flags = o.flags;
        softwareMode = o.softwareMode;
        engineByte = o.engineByte;
        rainEffectLOD = o.rainEffectLOD;
        fogEffectLOD = o.fogEffectLOD;
        workingHoleLoadSize = o.workingHoleLoadSize;
        workingNumVisibleGolfers = o.workingNumVisibleGolfers;
        return *this;
    }

    using CBaseRenderSettings::AllowClouds;
    // Software mode masks the stored value without clearing it: with allowClouds true and
    // softwareMode true this gives false, and after SetSoftware(false) it gives true again.
    bool AllowClouds() const { return allowClouds && !softwareMode; }
    // Needs the stored wish and neither software nor static mode. UseStaticMode() is the member
    // function declared below, not the stored useStaticMode field.
    bool UseAutoSettings() const { return useAutoSettings && !softwareMode && !UseStaticMode(); }

    bool SoftwareMode() const { return softwareMode; }
    void SetSoftware(bool on) { softwareMode = on; }
    unsigned RainEffectLOD() const { return rainEffectLOD; }
    void RainEffectLOD(unsigned char lod) { rainEffectLOD = lod; }
    unsigned FogEffectLOD() const { return fogEffectLOD; }
    void FogEffectLOD(unsigned char lod) { fogEffectLOD = lod; }
    unsigned WorkingHoleLoadSize() const { return workingHoleLoadSize; }
    void WorkingHoleLoadSize(unsigned size) { workingHoleLoadSize = size; }
    unsigned WorkingNumVisibleGolfers() const { return workingNumVisibleGolfers; }
    void WorkingNumVisibleGolfers(unsigned n) { workingNumVisibleGolfers = n; }

    // Setter only, because the getter is declared further down and defined outside the class; the
    // macro would define both. AnimatedGallery is split the same way.
    void DynamicCameras(bool on) { flags.SetFlag(0x1, on); }
    // Each effect has its own single-bit mask, so setting one leaves the others alone.
    // AnimatedSky(true) sets 0x2 and AnimatedSky() reads it back. A new effect needs a mask that
    // no other accessor here uses.
    VO_RENDER_FLAG(AnimatedSky, 0x2)
    VO_RENDER_FLAG(AnimatedWater, 0x4)
    VO_RENDER_FLAG(AnimatedTrees, 0x8)
    VO_RENDER_FLAG(WavingFlag, 0x10)
    void AnimatedGallery(bool on) { flags.SetFlag(0x20, on); }
    VO_RENDER_FLAG(ShowReflections, 0x40)
    VO_RENDER_FLAG(CompressGallery, 0x80)
    VO_RENDER_FLAG(CompressLeaves, 0x100)
    VO_RENDER_FLAG(CompressTrees, 0x200)
    VO_RENDER_FLAG(CompressTerrain, 0x400)
    VO_RENDER_FLAG(CompressMainTerrain, 0x800)
    VO_RENDER_FLAG(Gallery, 0x1000)
    VO_RENDER_FLAG(TreeGrassEffects, 0x4000)
    VO_RENDER_FLAG(AnimatedSurf, 0x8000)
    bool ShowFog() const { return flags.GetFlag(0x10000) && allowFog; }
    // Changes the bit only. With AllowFog(false), ShowFog() stays false after ShowFog(true), and
    // the fog shows once it is allowed.
    void ShowFog(bool on) { flags.SetFlag(0x10000, on); }
    // Goes through AllowClouds(), so software mode also hides the clouds. ShowFog and ShowRain
    // test their stored allow field and do not look at software mode.
    bool ShowClouds() const { return flags.GetFlag(0x20000) && AllowClouds(); }
    void ShowClouds(bool on) { flags.SetFlag(0x20000, on); }
    bool ShowRain() const { return flags.GetFlag(0x40000) && allowRain; }
    void ShowRain(bool on) { flags.SetFlag(0x40000, on); }

    // Library members (golfsim).
    bool AnimatedGallery() const;
    bool DynamicCameras() const;
    // Declaring this getter hides the base class setter of the same name, so the using declaration
    // below is needed to keep UseStaticMode(bool) callable.
    bool UseStaticMode() const;
    using CBaseRenderSettings::CameraScriptType;
    using CBaseRenderSettings::UseStaticMode;
    // Not const, so it cannot be called through a const reference to the settings.
    CAMERASCRIPTTYPE CameraScriptType();
    // The engine's defaults for every field but the display choice (software
    // mode, video mode, bit depth), which stays as it is.
    void RestoreDefaults();
    // A missing or malformed value leaves the defaults (RestoreDefaults) and
    // gives false.
    bool LoadFromRegistry();
    bool SaveToRegistry();
    // The saved defaults ("HST Defaults"); loading keeps the display choice.
    bool LoadDefaultsFromRegistry();
    bool SaveDefaultsToRegistry();

private:
    // Friendship gives it the private fields here and, through a CRenderSettings object, the
    // protected ones of the base class.
    friend class RenderSettingsRecord;

    FlagHandler flags;
    bool softwareMode = false;
    uint8_t engineByte = 0;
    uint8_t rainEffectLOD = 0;
    uint8_t fogEffectLOD = 0;
    // Kept apart from the base class's holeLoadSize: setting either one leaves the other
    // unchanged.
    uint32_t workingHoleLoadSize = 0;
    uint32_t workingNumVisibleGolfers = 0;
};

#undef VO_RENDER_FLAG
