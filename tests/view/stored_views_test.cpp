// The ten stored camera views in the registry: filled from the defaults and
// written back, bad values replaced, the two display kinds kept apart.
#include "libs/golfsim/view/StoredViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "libs/golfsim/view/CameraRig.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::view;

namespace {

// Compares whole objects as raw memory, so a difference in any byte counts, including fields a
// test never names and any padding.
std::vector<uint8_t> Bytes(const ViewSettings& v) {
    auto* p = reinterpret_cast<const uint8_t*>(&v);
    return std::vector<uint8_t>(p, p + sizeof v);
}

// Uses EXPECT rather than ASSERT because a fatal assertion can only sit in a function returning
// void.
std::vector<uint8_t> DefaultBytes(int view) {
    ViewSettings v;
    EXPECT_TRUE(DefaultViewSettings(view, &v));
    return Bytes(v);
}

const char* KeyOf(bool hardware) { return hardware ? kCameraViewKey : kSoftwareCameraViewKey; }

class StoredViews : public ::testing::Test {
protected:
    // The initialisers set both variables to files in the fresh directory before the body runs, so
    // the reload already sees the temporary paths.
    StoredViews()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {
        platform::ReloadRegistry();
    }
    ~StoredViews() override { platform::ReloadRegistry(); }

    // Reads the registry directly instead of through LoadStoredView, which would fill in a missing
    // value and hide its absence. The value's name is the view number in decimal.
    static std::optional<std::vector<uint8_t>> Stored(bool hardware, int view) {
        return platform::RegReadBinary(HKEY_CURRENT_USER, KeyOf(hardware), std::to_string(view));
    }

    // Must stay the first member: both variables below take their paths from it, and members are
    // built in declaration order.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
};

}  // namespace

TEST_F(StoredViews, MissingViewsAreFilledWrittenBackThenReadUnchanged) {
    // Hardware has to come first: the check that the software store is still empty would fail once
    // the software pass had filled it.
    for (bool hardware : {true, false}) {
        for (int view = 0; view < kStoredViews; ++view) {
            SCOPED_TRACE(std::to_string(hardware) + " view " + std::to_string(view));
            ViewSettings v;
            // Starts as the opposite of the expected answer, so a call that leaves it untouched
            // fails.
            StoredViewSource source = StoredViewSource::Stored;
            ASSERT_TRUE(LoadStoredView(view, hardware, &v, &source));
            EXPECT_EQ(source, StoredViewSource::Default);
            EXPECT_EQ(Bytes(v), DefaultBytes(view));
            auto stored = Stored(hardware, view);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, DefaultBytes(view));
            // The other display kind's store is its own.
            if (hardware) {
                EXPECT_FALSE(Stored(false, view).has_value());
            }

            ViewSettings again;
            // Nothing is stored in between, so this load can only find what the first one wrote
            // back.
            ASSERT_TRUE(LoadStoredView(view, hardware, &again, &source));
            EXPECT_EQ(source, StoredViewSource::Stored);
            EXPECT_EQ(Bytes(again), DefaultBytes(view));
        }
    }
}

TEST_F(StoredViews, AnEditedViewIsReadBackByteForByte) {
    ViewSettings edited;
    ASSERT_TRUE(DefaultViewSettings(6, &edited));
    edited.firstListValue = 4.0f / 6.0f;
    edited.cameraParam1 = -0.7f;
    edited.cameraParam2 = 1.25f;
    edited.sliderValue = 123;
    edited.position = APosition(-300.0f, 900.0f, 120.0f);
    edited.engineByte57 = 0x5A;
    ASSERT_TRUE(StoreView(6, true, edited));
    ViewSettings read;
    StoredViewSource source;
    ASSERT_TRUE(LoadStoredView(6, true, &read, &source));
    EXPECT_EQ(source, StoredViewSource::Stored);
    EXPECT_EQ(Bytes(read), Bytes(edited));
    // Not seen by the software display.
    ASSERT_TRUE(LoadStoredView(6, false, &read, &source));
    EXPECT_EQ(Bytes(read), DefaultBytes(6));
}

TEST_F(StoredViews, ABadValueIsReplacedByTheDefault) {
    // Each of the three spoiled views differs from view 3's default in one field, so only that
    // field can cause the refusal.
    ViewSettings nanPitch;
    DefaultViewSettings(3, &nanPitch);
    nanPitch.cameraParam1 = std::nanf("");
    ViewSettings farAway;
    DefaultViewSettings(3, &farAway);
    // Large but finite, so a test for finiteness alone would let it through.
    farAway.position.x = 3.0e9f;
    ViewSettings strangeAnchor;
    DefaultViewSettings(3, &strangeAnchor);
    strangeAnchor.engineShort30 = 9;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool asString;
    };
    // The wrong-length cases use view 5's bytes while view 3 is loaded, so a partly copied value
    // shows wherever the two defaults differ.
    std::vector<uint8_t> full = DefaultBytes(5);
    const Case cases[] = {
        {"one byte short", std::vector<uint8_t>(full.begin(), full.end() - 1), false},
        {"one byte long", [&] { auto b = full; b.push_back(0); return b; }(), false},
        {"empty", {}, false},
        {"a text", {}, true},
        {"pitch not a number", Bytes(nanPitch), false},
        {"eye out of reach", Bytes(farAway), false},
        {"unknown anchor", Bytes(strangeAnchor), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asString) {
            ASSERT_TRUE(platform::RegWriteString(HKEY_CURRENT_USER, kSoftwareCameraViewKey, "3", std::string(58, 'x')));
        } else {
            // Every case overwrites the same value, so no cleaning up is needed between them.
            ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, kSoftwareCameraViewKey, "3", c.bytes));
        }
        ViewSettings v;
        StoredViewSource source = StoredViewSource::Stored;
        ASSERT_TRUE(LoadStoredView(3, false, &v, &source));
        EXPECT_EQ(source, StoredViewSource::Default);
        EXPECT_EQ(Bytes(v), DefaultBytes(3));
        // The default must also replace the bad value in the registry, not only in the caller's
        // copy.
        auto stored = Stored(false, 3);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, DefaultBytes(3));
    }
}

TEST_F(StoredViews, OnlyViewsZeroToNineExist) {
    ViewSettings v;
    // A marker: a refused load must leave the caller's settings as they were.
    v.sliderValue = 42;
    // -1 and 10 lie just outside the valid range on either side.
    for (int view : {-1, 10, 1000}) {
        EXPECT_FALSE(LoadStoredView(view, true, &v)) << view;
        EXPECT_FALSE(StoreView(view, true, v)) << view;
        EXPECT_FALSE(Stored(true, view).has_value()) << view;
    }
    EXPECT_EQ(v.sliderValue, 42);
    // View 1 is valid, so the null output alone causes the refusal.
    EXPECT_FALSE(LoadStoredView(1, true, nullptr));
}
