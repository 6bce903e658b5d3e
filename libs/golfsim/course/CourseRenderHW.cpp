// The accelerated course renderer.
#include "engine/CourseRenderHW.h"

#include <cstring>

NVWater::~NVWater() = default;

CourseRenderHW::CourseRenderHW() = default;

CourseRenderHW::CourseRenderHW(const CourseRenderHW& o) : CourseRender(o), CDeviceResource() {
    CopyOwnFields(o);
}

CourseRenderHW& CourseRenderHW::operator=(const CourseRenderHW& o) {
    if (this == &o) return *this;
    CourseRender::operator=(o);
    FreeNVWater();
    CopyOwnFields(o);
    return *this;
}

CourseRenderHW::~CourseRenderHW() { FreeNVWater(); }

// Every field but the water, which would otherwise be deleted by both.
void CourseRenderHW::CopyOwnFields(const CourseRenderHW& o) {
    std::memcpy(words1, o.words1, sizeof words1);
    std::memcpy(block1, o.block1, sizeof block1);
    word2 = o.word2;
    std::memcpy(block2, o.block2, sizeof block2);
    std::memcpy(words3, o.words3, sizeof words3);
    minHighLODLine = o.minHighLODLine;
    rainEffect = o.rainEffect;
}

void CourseRenderHW::FreeNVWater() {
    delete water;
    water = nullptr;
}

// The picture is drawn by the software view renderer in CourseRender::Render;
// there is no device, so there are no device objects to restore or
// invalidate, and the pipeline's separate steps draw nothing (RenderData
// answers false). Init takes the renderer's options.
void CourseRenderHW::Init() { UpdateFromIni(); }
void CourseRenderHW::FlagVisiblePatches() {}
void CourseRenderHW::RenderLocalPatch(bool) {}
void CourseRenderHW::LoadHole() {}
void CourseRenderHW::InitLensFlare() {}
void CourseRenderHW::RenderTerrain() {}
void CourseRenderHW::RenderLensFlare() {}
bool CourseRenderHW::RenderData() { return false; }
HRESULT CourseRenderHW::RestoreDeviceObjects() { return S_OK; }
HRESULT CourseRenderHW::InvalidateDeviceObjects() { return S_OK; }
