// The accelerated course renderer and the fog effect: accessors, the water,
// and copies that never free an owned object twice.
#include "engine/CourseRenderHW.h"
#include "engine/Fog1Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

class CountedWater : public NVWater {
public:
    explicit CountedWater(int* deaths) : deaths(deaths) {}
    ~CountedWater() override { ++*deaths; }
    int* deaths;
};

TEST(CourseRenderHW, AccessorsAndDefaults) {
    auto hw = std::make_unique<CourseRenderHW>();
    EXPECT_TRUE(hw->UseD3D());
    EXPECT_EQ(hw->GetRainEffectPtr(), nullptr);
    hw->SetMinHighLODLine(-12);
    EXPECT_EQ(hw->minHighLODLine, -12);

    auto* rain = reinterpret_cast<RainSystem*>(0x40);
    hw->rainEffect = rain;
    CourseRender* base = hw.get();
    EXPECT_EQ(base->GetRainEffectPtr(), rain);
    EXPECT_EQ(base->CourseRender::GetRainEffectPtr(), nullptr);
    hw->rainEffect = nullptr;
}

TEST(CourseRenderHW, FreeNVWaterDeletesOnceAndClears) {
    int deaths = 0;
    auto hw = std::make_unique<CourseRenderHW>();
    hw->water = new CountedWater(&deaths);
    CourseRender* base = hw.get();
    base->FreeNVWater();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hw->water, nullptr);
    base->FreeNVWater();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hw->water, nullptr);
}

TEST(CourseRenderHW, DestructorFreesTheWaterThroughEitherBase) {
    int deaths = 0;
    auto* hw = new CourseRenderHW;
    hw->water = new CountedWater(&deaths);
    CDeviceResource* resource = hw;
    delete resource;
    EXPECT_EQ(deaths, 1);

    hw = new CourseRenderHW;
    hw->water = new CountedWater(&deaths);
    delete static_cast<CourseRender*>(hw);
    EXPECT_EQ(deaths, 2);
}

TEST(CourseRenderHW, CopiesTakeTheFieldsButNotTheWater) {
    int deaths = 0;
    auto source = std::make_unique<CourseRenderHW>();
    source->water = new CountedWater(&deaths);
    source->block1[0] = 0x11;
    source->block1[54655] = 0x22;
    source->block2[63] = 0x33;
    source->words3[9] = 44;
    source->SetMinHighLODLine(5);
    source->SetPatchClip(2.5f);

    auto copy = std::make_unique<CourseRenderHW>(*source);
    EXPECT_EQ(std::memcmp(copy->block1, source->block1, sizeof source->block1), 0);
    EXPECT_EQ(copy->block2[63], 0x33);
    EXPECT_EQ(copy->words3[9], 44u);
    EXPECT_EQ(copy->minHighLODLine, 5);
    EXPECT_EQ(copy->GetPatchClip(), 2.5f);
    EXPECT_EQ(copy->water, nullptr);
    EXPECT_NE(source->water, nullptr);

    // Assignment frees the target's own water and takes none.
    auto assigned = std::make_unique<CourseRenderHW>();
    assigned->water = new CountedWater(&deaths);
    *assigned = *source;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(assigned->water, nullptr);
    EXPECT_EQ(assigned->block1[54655], 0x22);
    *source = *source;
    EXPECT_NE(source->water, nullptr);

    copy.reset();
    assigned.reset();
    EXPECT_EQ(deaths, 1);
    source.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(Fog1Manager, CopiesShareTheBuffersAndFreeThemOnce) {
    auto* fog = new Fog1Manager;
    fog->vertices.Reset(new CVertexBuffer8(64, 0, 0, D3DPOOL_MANAGED));
    fog->indices.Reset(new CIndexBuffer8(32, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED));
    fog->words6[20] = 9;
    fog->flag5 = 1;

    auto* copy = new Fog1Manager(*fog);
    EXPECT_EQ(copy->vertices.base, fog->vertices.base);
    EXPECT_EQ(copy->indices.base, fog->indices.base);
    EXPECT_EQ(copy->words6[20], 9u);
    EXPECT_EQ(copy->flag5, 1);
    EXPECT_TRUE(copy->ForceNextFrame());

    Fog1Manager assigned;
    assigned = *copy;
    EXPECT_EQ(assigned.vertices.base, fog->vertices.base);

    // Deleting through the frame side reaches the whole object.
    delete static_cast<AnimFrame*>(fog);
    EXPECT_NE(static_cast<CVertexBufferBase*>(copy->vertices), nullptr);
    delete copy;
}

}  // namespace

namespace {

// Fog by the sky: none under clear skies, thicker with the rain; the
// density rises from the start to the end.
TEST(Fog1Manager, FogOfEachSkyAndItsRiseWithDistance) {
    struct Case {
        int sky;
        bool on;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, true}, {5, true}, {6, true}, {7, false}, {99, false}};
    float lastRain = 0.0f;
    for (const Case& c : cases) {
        Fog1Manager fog;
        fog.SetSky(c.sky);
        EXPECT_EQ(fog.IsOn(), c.on) << c.sky;
        if (!fog.IsOn()) {
            EXPECT_EQ(fog.DensityAt(1e9f), 0.0f) << c.sky;
            continue;
        }
        EXPECT_LT(fog.Start(), fog.End()) << c.sky;
        EXPECT_EQ(fog.DensityAt(fog.Start()), 0.0f);
        const float mid = fog.DensityAt((fog.Start() + fog.End()) / 2);
        EXPECT_GT(mid, 0.0f);
        EXPECT_LT(mid, fog.Density());
        EXPECT_FLOAT_EQ(fog.DensityAt(fog.End() * 2), fog.Density());
        EXPECT_EQ(fog.DensityAt(NAN), 0.0f);
        if (c.sky == 5 || c.sky == 6) {
            EXPECT_GT(fog.Density(), lastRain) << "heavier rain, thicker fog";
            lastRain = fog.Density();
        }
    }
}

}  // namespace
