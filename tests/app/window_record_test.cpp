// The main window's "Desk Top" record.
#include "app/WindowRecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/registry.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Checks how a DeskPos is turned into the binary registry value "Desk Top" and how its rectangle
// is read back. The fixture points both registry variables at files in a temporary folder and
// reloads the registry before and after each test. The tests change a DeskPos, call SaveDeskPos
// and compare the raw bytes that Stored fetches.
class DeskPosTest : public ::testing::Test {
protected:
    DeskPosTest()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {
        // The members are built before this body runs, so both variables already name the
        // temporary files when the registry is reloaded.
        platform::ReloadRegistry();
    }
    ~DeskPosTest() override { platform::ReloadRegistry(); }

    // Reloads before reading, so the bytes don't come from what an earlier read left in memory. A
    // missing value gives an empty vector, which fails the size checks of 23.
    std::vector<uint8_t> Stored() {
        platform::ReloadRegistry();
        auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, kViewPosKey, "Desk Top");
        return raw ? *raw : std::vector<uint8_t>();
    }

    // Must stay above the two ScopedEnv members: members are built in declaration order, and both
    // initialisers call dir.File.
    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
};

TEST_F(DeskPosTest, StartValues) {
    DeskPos desk;
    EXPECT_FALSE(desk.toolbarAutoCollapse);
    EXPECT_FALSE(desk.viewsOnTop);
    EXPECT_FALSE(desk.trancerOn);
    EXPECT_TRUE(desk.tooltipsOn);
    EXPECT_EQ(desk.GetViewNumber(), -1);
    EXPECT_EQ(desk.GetDeskRect(), CRect(0, 0, 0, 0));
}

TEST_F(DeskPosTest, RecordIsTwentyThreeBytesInItsOrder) {
    DeskPos desk;
    // The bottom value has four different bytes, so a wrong byte order would show, and the
    // negative left shows that the sign is kept.
    desk.SetDeskRect(CRect(-8, 16, 1032, 0x01020304));
    desk.SetMaximized(true);
    desk.SetAllowSave(false);  // the record is written all the same
    desk.viewsOnTop = true;
    desk.toolbarAutoCollapse = false;
    desk.trancerOn = true;
    desk.tooltipsOn = false;
    ASSERT_TRUE(desk.SaveDeskPos());

    const std::vector<uint8_t> expected = {
        0xF8, 0xFF, 0xFF, 0xFF,  // left -8
        0x10, 0x00, 0x00, 0x00,  // top 16
        0x08, 0x04, 0x00, 0x00,  // right 1032
        0x04, 0x03, 0x02, 0x01,  // bottom
        0,                       // save permission
        1,                       // views on top
        1,                       // was maximised
        0,                       // toolbar auto-collapse
        1,                       // trancer
        0,                       // reserved
        0,                       // tooltips
    };
    EXPECT_EQ(Stored(), expected);
}

TEST_F(DeskPosTest, EachFlagLandsOnItsOwnByte) {
    struct Case {
        const char* label;
        void (*set)(DeskPos&);
        int byte;
    };
    const Case cases[] = {
        {"save permission", [](DeskPos& d) { d.SetAllowSave(true); }, 16},
        {"views on top", [](DeskPos& d) { d.viewsOnTop = true; }, 17},
        {"maximised", [](DeskPos& d) { d.SetMaximized(true); }, 18},
        {"toolbar auto-collapse", [](DeskPos& d) { d.toolbarAutoCollapse = true; }, 19},
        {"trancer", [](DeskPos& d) { d.trancerOn = true; }, 20},
        {"tooltips", [](DeskPos& d) { d.tooltipsOn = true; }, 22},
    };
    for (const Case& c : cases) {
        DeskPos desk;
        desk.SetAllowSave(false);
        // Tooltips start out on, so they are cleared here; otherwise byte 22 would be 1 in every
        // case.
        desk.tooltipsOn = false;
        c.set(desk);
        ASSERT_TRUE(desk.SaveDeskPos()) << c.label;
        std::vector<uint8_t> stored = Stored();
        ASSERT_EQ(stored.size(), 23u) << c.label;
        // Byte 21 has no case of its own and must stay 0 throughout.
        for (int i = 16; i < 23; ++i) EXPECT_EQ(stored[i], i == c.byte ? 1 : 0) << c.label << " byte " << i;
    }
}

TEST_F(DeskPosTest, MovesReachTheRegistryOnlyWithTheNextSave) {
    DeskPos desk;
    ASSERT_TRUE(desk.SaveDeskPos());
    std::vector<uint8_t> before = Stored();
    ASSERT_EQ(before.size(), 23u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], 0);

    desk.SetDeskRect(CRect(10, 20, 30, 40));
    EXPECT_EQ(Stored(), before);
    ASSERT_TRUE(desk.SaveDeskPos());
    std::vector<uint8_t> after = Stored();
    // Bytes 0 and 12 are the low bytes of left and bottom, four bytes to each side.
    EXPECT_EQ(after[0], 10);
    EXPECT_EQ(after[12], 40);

    // The base record reads the same value back.
    DeskPos reader;
    CRect rect;
    ASSERT_TRUE(reader.Load(rect));
    EXPECT_EQ(rect, CRect(10, 20, 30, 40));
}

}  // namespace
