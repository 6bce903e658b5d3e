// Stored camera views as the editor reads them: size check and clamps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "hud/StoredViews.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

namespace {

class StoredViewsTest : public ::testing::Test {
protected:
    StoredViewsTest() : user("VO_REGISTRY_USER", dir.File("user.txt")), machine("VO_REGISTRY_MACHINE", dir.File("m.txt")) {
        platform::ReloadRegistry();
    }
    void StoreRaw(bool hardware, const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, hardware ? kCameraViewKey : kSoftwareCameraViewKey,
                                             name, bytes));
    }
    testing_support::TempDir dir;
    testing_support::ScopedEnv user;
    testing_support::ScopedEnv machine;
};

std::vector<uint8_t> Bytes(const ViewSettings& v) {
    std::vector<uint8_t> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

}  // namespace

TEST_F(StoredViewsTest, WrongSizeIsRefused) {
    ViewSettings v;
    v.sliderValue = 120;
    for (size_t size : {0ul, 57ul, 59ul, 116ul}) {
        std::vector<uint8_t> raw = Bytes(v);
        raw.resize(size);
        StoreRaw(true, "3", raw);
        ViewSettings out;
        out.sliderValue = 7;
        EXPECT_FALSE(storedviews::ReadView(true, 3, &out)) << size;
        EXPECT_EQ(out.sliderValue, 7) << size;
    }
    StoreRaw(true, "3", Bytes(v));
    ViewSettings out;
    ASSERT_TRUE(storedviews::ReadView(true, 3, &out));
    EXPECT_EQ(out.sliderValue, 120);
}

TEST_F(StoredViewsTest, OptionValuesAreClampedOnRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float lens;
        int16_t flight;
        int32_t speed;
        float pitch;
        int lensEntry, flightEntry, speedOut;
        float pitchOut;
    } cases[] = {
        {2.0f / 6.0f + 0.01f, 2, 150, 0.3f, 2, 2, 150, 0.3f},
        {nan, -1, -5, nan, 0, 0, 0, 0.0f},
        {7.5f, 9, 100000, inf, 5, 3, 300, 0.0f},
        {-3.0f, 4, 301, -0.2f, 0, 3, 300, -0.2f},
        {5.0f / 6.0f, 3, 300, 0.0f, 5, 3, 300, 0.0f},
    };
    for (const auto& c : cases) {
        ViewSettings v;
        v.firstListValue = c.lens;
        v.secondListSelection = c.flight;
        v.sliderValue = c.speed;
        v.cameraParam1 = c.pitch;
        StoreRaw(false, "5", Bytes(v));
        ViewSettings out;
        ASSERT_TRUE(storedviews::ReadView(false, 5, &out));
        EXPECT_EQ(storedviews::LensEntry(out), c.lensEntry) << c.lens;
        EXPECT_TRUE(std::isfinite(out.firstListValue)) << c.lens;
        EXPECT_EQ(out.secondListSelection, c.flightEntry) << c.flight;
        EXPECT_EQ(out.sliderValue, c.speedOut) << c.speed;
        EXPECT_EQ(out.cameraParam1, c.pitchOut) << c.pitch;
    }
}

TEST_F(StoredViewsTest, HardwareAndSoftwareViewsAreSeparate) {
    ViewSettings v;
    v.sliderValue = 42;
    ASSERT_TRUE(storedviews::WriteView(true, 1, v));
    ViewSettings out;
    EXPECT_FALSE(storedviews::ReadView(false, 1, &out));
    ASSERT_TRUE(storedviews::ReadView(true, 1, &out));
    EXPECT_EQ(out.sliderValue, 42);
    EXPECT_FALSE(storedviews::WriteView(true, 10, v));
    EXPECT_FALSE(storedviews::ReadView(true, -1, &out));
}
