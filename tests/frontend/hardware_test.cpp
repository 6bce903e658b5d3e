// The hardware check: the "Hardware Info" record, the change rules, the
// render defaults by memory and the display mode from the caps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/RenderSettings.h"
#include "frontend/RenderSettingsShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/ShellManager.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"
#include "tests/frontend/booted_display_fixture.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// Tests the hardware check from its parts up to the shell that runs it. The plain tests cover the
// stored record's layout, the comparison of a record with a current snapshot, the CPU rating and
// the choice of display mode. The HardwareShell tests then run the same rules on a booted engine,
// reading and writing the record under this key. A test is due when the record is missing,
// malformed or too different, or when no defaults have been saved.
const char kKey[] = "Software\\Quorline\\Brakmoor Demo\\Interface";

// The record is stored as raw bytes, so moving a field would misread values already written. The
// text takes 64 bytes, from 12 to 76, and the caps take the remaining 212 of the 288. Caps3 is the
// fifth 4-byte word of the caps, hence 16.
TEST(HardwareInfoRecord, FieldsSitAtTheirOffsets) {
    EXPECT_EQ(offsetof(HardwareInfo, cpuRating), 0u);
    EXPECT_EQ(offsetof(HardwareInfo, memoryMB), 4u);
    EXPECT_EQ(offsetof(HardwareInfo, videoMemory), 8u);
    EXPECT_EQ(offsetof(HardwareInfo, reservedText), 12u);
    EXPECT_EQ(offsetof(HardwareInfo, deviceCaps), 76u);
    EXPECT_EQ(offsetof(HardwareInfo, deviceCaps) + offsetof(D3DCAPS8, Caps3), 76u + 16u);
}

TEST(HardwareInfoRecord, OnlyExactly288BytesAreTaken) {
    // Longer than or equal to each size tried, so a refusal comes from the size and not from a
    // short buffer.
    std::vector<uint8_t> bytes(400, 0xAB);
    for (size_t size : {size_t{0}, size_t{4}, size_t{287}, size_t{289}, size_t{400}}) {
        HardwareInfo info;
        // A marker value: if FromBytes wrote to the record before refusing, the 7 would be lost.
        info.cpuRating = 7;
        EXPECT_FALSE(HardwareInfo::FromBytes(bytes.data(), size, &info)) << size;
        EXPECT_EQ(info.cpuRating, 7) << "a refused value leaves the record alone";
    }
    HardwareInfo info;
    // The rating is read in little-endian order, so 5, 0, 0, 0 gives 5 in place of the 0xAB
    // filler.
    bytes[0] = 5;
    bytes[1] = bytes[2] = bytes[3] = 0;
    ASSERT_TRUE(HardwareInfo::FromBytes(bytes.data(), 288, &info));
    EXPECT_EQ(info.cpuRating, 5);
    // The right size does not help a null pointer; it is refused too.
    EXPECT_FALSE(HardwareInfo::FromBytes(nullptr, 288, &info));
}

// The baseline for the comparison tests. Its values must agree with those in Same, or the
// "identical" case fails.
HardwareInfo Stored() {
    HardwareInfo s;
    s.memoryMB = 512;
    s.cpuRating = 10;
    s.videoMemory = 100u << 20;
    s.deviceCaps.DevCaps = 0x90000;
    s.deviceCaps.Caps3 = 0x20;
    return s;
}

HardwareSnapshot Same() {
    HardwareSnapshot n;
    n.memoryMB = 512;
    n.cpuRating = 10;
    n.videoMemory = 100u << 20;
    n.caps.DevCaps = 0x90000;
    n.caps.Caps3 = 0x20;
    return n;
}

// The function edits a snapshot that matches the stored record, so a case differs from the
// baseline only in what it names.
struct ChangeCase {
    const char* what;
    void (*change)(HardwareSnapshot&);
    bool unchanged;
};

TEST(DetectHardwareChange, EachRuleAtItsEdge) {
    // RAM may move by 63 MB and the CPU rating by 3 either way; 64 and 4 count as changes. The
    // video memory ratio must lie strictly between 0.8 and 1.2. For the 1.2 case the integer
    // division rounds down to 87381330 bytes, which puts the ratio a hair above 1.2 and not below
    // it. Of the caps, a difference in Caps3 is ignored, while one in DevCaps or in the last word
    // counts.
    const ChangeCase cases[] = {
        {"identical", [](HardwareSnapshot&) {}, true},
        {"RAM 63 more", [](HardwareSnapshot& n) { n.memoryMB += 63; }, true},
        {"RAM 64 more", [](HardwareSnapshot& n) { n.memoryMB += 64; }, false},
        {"RAM 63 less", [](HardwareSnapshot& n) { n.memoryMB -= 63; }, true},
        {"RAM 64 less", [](HardwareSnapshot& n) { n.memoryMB -= 64; }, false},
        {"CPU 3 up", [](HardwareSnapshot& n) { n.cpuRating += 3; }, true},
        {"CPU 4 up", [](HardwareSnapshot& n) { n.cpuRating += 4; }, false},
        {"CPU 3 down", [](HardwareSnapshot& n) { n.cpuRating -= 3; }, true},
        {"CPU 4 down", [](HardwareSnapshot& n) { n.cpuRating -= 4; }, false},
        // ratio stored/current: 100/125 = 0.8 exactly, 100/124 above; 100/83.33 = 1.2.
        {"VRAM ratio 0.8", [](HardwareSnapshot& n) { n.videoMemory = 125u << 20; }, false},
        {"VRAM ratio just above 0.8", [](HardwareSnapshot& n) { n.videoMemory = 124u << 20; }, true},
        {"VRAM ratio 1.2", [](HardwareSnapshot& n) { n.videoMemory = (100u << 20) / 12 * 10; }, false},
        {"VRAM ratio just below 1.2", [](HardwareSnapshot& n) { n.videoMemory = 84u << 20; }, true},
        {"VRAM now 0", [](HardwareSnapshot& n) { n.videoMemory = 0; }, false},
        {"Caps3 differs only", [](HardwareSnapshot& n) { n.caps.Caps3 = 0x40; }, true},
        {"DevCaps differ", [](HardwareSnapshot& n) { n.caps.DevCaps = 0x80000; }, false},
        {"last caps word differs", [](HardwareSnapshot& n) { n.caps.more[44] = 1; }, false},
    };
    const HardwareInfo stored = Stored();
    for (const ChangeCase& c : cases) {
        // A new snapshot for each case keeps one edit from leaking into the next.
        HardwareSnapshot now = Same();
        c.change(now);
        EXPECT_EQ(CompareHardware(&stored, true, now).Unchanged(), c.unchanged) << c.what;
    }
}

// The second argument tells whether saved defaults exist. Without them, or without a record, even
// matching hardware counts as changed.
TEST(DetectHardwareChange, MissingRecordOrDefaultsMeanChanged) {
    const HardwareInfo stored = Stored();
    EXPECT_FALSE(CompareHardware(nullptr, true, Same()).Unchanged());
    EXPECT_FALSE(CompareHardware(&stored, false, Same()).Unchanged());
    EXPECT_TRUE(CompareHardware(&stored, true, Same()).Unchanged());
}

// The rating is 1000 divided by the elapsed time, so 400 gives 2.5. An elapsed time of 0 gives the
// same rating as 1, which avoids a division by zero.
TEST(RateCpuSpeed, NoElapsedTimeGivesAFiniteRating) {
    EXPECT_FLOAT_EQ(CpuRatingForElapsed(0), 1000.0f);
    EXPECT_FLOAT_EQ(CpuRatingForElapsed(1), 1000.0f);
    EXPECT_FLOAT_EQ(CpuRatingForElapsed(400), 2.5f);
}

// The fixed-step clock stands still while the rating's loop runs: the
// rating is the one of no elapsed time, and the loop is not run for it.
TEST(RateCpuSpeed, OnTheFixedStepClockNoTimePasses) {
    // A step that is already set is kept; the test sets 16 only when there is none, and clears
    // only what it set itself.
    const DWORD step = platform::FixedStep();
    if (step == 0) platform::SetFixedStep(16);
    // Clears the rating and duration so that values from an earlier test cannot pass for this
    // result.
    SetCpuRating(0.0f, 0);
    EXPECT_FLOAT_EQ(RateCpuSpeed(), CpuRatingForElapsed(0));
    EXPECT_EQ(CpuClockTestDuration(), 0u);
    if (step == 0) platform::SetFixedStep(0);
    SetCpuRating(0.0f, 0);
}

// The flags m3 and m3deep say whether mode 3 is offered at depth 0 and at depth 1, and m1 whether
// mode 1 is offered at depth 0. The last three fields are the expected choice.
struct ModeCase {
    const char* what;
    DWORD devCaps;
    bool m3, m3deep, m1;
    bool software;
    int mode;
    int depth;
};

// With hardware T&L the order is 1024x768 at 32 bits, the same at 16 bits, then 800x600 at 16
// bits. A plain rasteriser gets only the last of these, even when 1024x768 is offered. If nothing
// fits, the choice is software at mode 1 and depth 0.
TEST(ChooseDisplayMode, FromTheCapsAndTheOfferedModes) {
    const DWORD tnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT, rast = D3DDEVCAPS_HWRASTERIZATION;
    const ModeCase cases[] = {
        {"T&L, everything offered", tnl | rast, true, true, true, false, 3, 1},
        {"T&L, 1024 only at 16 bits", tnl | rast, true, false, true, false, 3, 0},
        {"T&L, no 1024", tnl | rast, false, false, true, false, 1, 0},
        {"T&L, nothing offered", tnl, false, false, false, true, 1, 0},
        {"rasteriser only", rast, true, true, true, false, 1, 0},
        {"rasteriser, no 800", rast, true, true, false, true, 1, 0},
        {"no hardware at all", 0, true, true, true, true, 1, 0},
    };
    for (const ModeCase& c : cases) {
        // Stands in for the display's answer to "is this mode offered?". Modes other than 3 and 1
        // are refused, as is mode 1 at depth 1, and the picker must ask about hardware modes only.
        DisplayChoice d = PickDisplayMode(c.devCaps, [&](ScreenModeE m, BitDepthE depth, bool software) {
            EXPECT_FALSE(software);
            if (m == 3) return depth == 0 ? c.m3 : c.m3deep;
            if (m == 1) return depth == 0 && c.m1;
            return false;
        });
        EXPECT_EQ(d.software, c.software) << c.what;
        EXPECT_EQ(static_cast<int>(d.mode), c.mode) << c.what;
        EXPECT_EQ(static_cast<int>(d.depth), c.depth) << c.what;
    }
}

// A booted engine on a display, with the registry in a temp folder.
class HardwareShell : public frontend_test::BootedDisplay {
protected:
    // The base must boot the engine first. The rating of 40 fits its duration of 25, as 1000 / 25
    // = 40.
    void SetUp() override {
        BootedDisplay::SetUp();
        SetCpuRating(40.0f, 25);
    }
    // A missing value comes back as an empty vector, which is how a test sees that nothing was
    // written.
    std::vector<uint8_t> StoredRecord() {
        auto raw = platform::RegReadBinary(HKEY_LOCAL_MACHINE, kKey, "Hardware Info");
        return raw ? *raw : std::vector<uint8_t>();
    }
};

TEST_F(HardwareShell, AFreshMachineWritesTheRecordBeforeTesting) {
    RenderSettingsShell shell(false);
    // With no record the check reports a change, and it has already written the record by the time
    // it returns.
    EXPECT_TRUE(shell.DetectHardwareChange());
    std::vector<uint8_t> raw = StoredRecord();
    ASSERT_EQ(raw.size(), 288u);
    HardwareInfo info;
    ASSERT_TRUE(HardwareInfo::FromBytes(raw.data(), raw.size(), &info));
    EXPECT_EQ(info.cpuRating, 40);
    EXPECT_EQ(info.memoryMB, 512);
    EXPECT_EQ(info.videoMemory, 128u << 20);
    // The caps are stored whole, exactly as the display reports them.
    EXPECT_EQ(std::memcmp(&info.deviceCaps, display.GetCaps(), sizeof(D3DCAPS8)), 0);
    for (char c : info.reservedText) EXPECT_EQ(c, 0);
    // Still no "HST Defaults": a test is due again.
    EXPECT_TRUE(shell.DetectHardwareChange());
    ASSERT_TRUE(kernel.RenderSettings()->SaveDefaultsToRegistry());
    // Record and defaults now both exist and the hardware is the same, so no test is due.
    EXPECT_FALSE(shell.DetectHardwareChange());
    // A new CPU rating far off the stored one starts a test again.
    SetCpuRating(44.0f, 23);
    // 44 is 4 above the stored 40, the smallest rise that counts as a change.
    EXPECT_TRUE(shell.DetectHardwareChange());
}

TEST_F(HardwareShell, AMalformedRecordCountsAsChangedAndIsReplaced) {
    // With defaults saved, the bad record is the only reason left for reporting a change.
    ASSERT_TRUE(kernel.RenderSettings()->SaveDefaultsToRegistry());
    // One byte short, one byte long, and far too short.
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>(287, 0xFF), std::vector<uint8_t>(289, 0x11),
                                     std::vector<uint8_t>{'g', 'a', 'r', 'b', 'a', 'g', 'e'}}) {
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_LOCAL_MACHINE, kKey, "Hardware Info", bad));
        RenderSettingsShell shell(false);
        EXPECT_TRUE(shell.DetectHardwareChange()) << bad.size();
        // The same call that rejects the bad value writes a full record over it.
        EXPECT_EQ(StoredRecord().size(), 288u);
    }
    // A value of the wrong registry type counts as changed as well, whatever its length.
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kKey, "Hardware Info", "a string value"));
    RenderSettingsShell shell(false);
    EXPECT_TRUE(shell.DetectHardwareChange());
}

TEST_F(HardwareShell, SoftwareModeSkipsTheCheckAndWritesNothing) {
    kernel.RenderSettings()->SetSoftware(true);
    RenderSettingsShell shell(false);
    EXPECT_FALSE(shell.DetectHardwareChange());
    EXPECT_TRUE(StoredRecord().empty());
    kernel.RenderSettings()->SetSoftware(false);
    // The setting was just cleared, so this second skip comes from the display itself running in
    // software mode.
    ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_16, true, true), S_OK);
    EXPECT_FALSE(shell.DetectHardwareChange());
    EXPECT_TRUE(StoredRecord().empty());
}

TEST_F(HardwareShell, AnUnwritableMachineStoreUsesTheDefaultsWithoutATest) {
    ScopedEnv unwritable{"VO_REGISTRY_MACHINE", "/proc/vo-no-such-dir/machine.txt"};
    // The registry was already loaded from the temp file, so the new path takes effect only after
    // a reload.
    platform::ReloadRegistry();
    RenderSettingsShell shell(false);
    bool measured = false;
    // Replaces the timing of a test step and notes whether one was asked for.
    shell.SetStepMeasure([&](int) {
        measured = true;
        return 10L;
    });
    shell.RunHardwareCheck();
    EXPECT_TRUE(shell.RecordWriteFailed());
    EXPECT_FALSE(measured);
    // No step was chosen, because the failed write ended the check before any measurement.
    EXPECT_EQ(shell.GetChosenStep(), -1);
    // The detected defaults are in force: 128 MiB of video memory, 512 MB of RAM.
    EXPECT_EQ(kernel.RenderSettings()->NumberAnimatedGallery(), 20u);
    EXPECT_EQ(kernel.RenderSettings()->HoleLoadSize(), 18000u);
    EXPECT_EQ(static_cast<int>(kernel.RenderSettings()->VideoMode()), 3);
}

// The first two fields are the memory sizes fed in; the others are the settings expected from
// them.
struct DefaultsCase {
    uint32_t vramMiB;
    unsigned ramMB;
    unsigned gallery;
    unsigned holeLoad;
    bool compressMain;
    bool compressTerrain;
    bool animatedGallery;
    unsigned golferDetail;
    bool software;
};

TEST_F(HardwareShell, DefaultsFollowVideoMemoryAndRam) {
    // The first four rows vary RAM at 128 MiB of video memory, the rest vary video memory at 512
    // MB of RAM. 33 MiB still gets the results of 64 while 32 drops to 6 animated gallery figures,
    // a hole load of 5400 and the other terrain compression. At 8 MiB software mode is chosen.
    const DefaultsCase cases[] = {
        {128, 512, 20, 18000, false, false, true, 2, false},
        {128, 200, 10, 5400, false, false, true, 2, false},
        {128, 128, 8, 5400, true, false, true, 2, false},
        {128, 100, 8, 1800, true, false, true, 2, false},
        {64, 512, 8, 9000, true, false, true, 2, false},
        {33, 512, 8, 9000, true, false, true, 2, false},
        {32, 512, 6, 5400, false, true, true, 2, false},
        {16, 512, 4, 3600, false, true, false, 1, false},
        {8, 512, 4, 1800, false, false, false, 1, true},
    };
    for (const DefaultsCase& c : cases) {
        display.totalVRAM = c.vramMiB << 20;
        kernel.MachineSettings()->AvailableRAM(c.ramMB);
        // The flag lives in the kernel's settings and outlasts a case, so it is cleared before
        // each one.
        kernel.RenderSettings()->SetSoftware(false);
        RenderSettingsShell shell(false);
        shell.ApplyHardwareDefaults();
        const CRenderSettings& rs = *kernel.RenderSettings();
        const std::string what = std::to_string(c.vramMiB) + " MiB, " + std::to_string(c.ramMB) + " MB";
        EXPECT_EQ(rs.NumberAnimatedGallery(), c.gallery) << what;
        EXPECT_EQ(rs.HoleLoadSize(), c.holeLoad) << what;
        EXPECT_EQ(rs.CompressMainTerrain(), c.compressMain) << what;
        EXPECT_EQ(rs.CompressTerrain(), c.compressTerrain) << what;
        EXPECT_EQ(rs.AnimatedGallery(), c.animatedGallery) << what;
        EXPECT_EQ(rs.GolferDetail(), c.golferDetail) << what;
        EXPECT_EQ(rs.SoftwareMode(), c.software) << what;
        // These two stay the same for every memory size in the table.
        EXPECT_EQ(rs.SkirtDistance(), 10800u) << what;
        EXPECT_TRUE(rs.TreeGrassEffects()) << what;
    }
    kernel.RenderSettings()->SetSoftware(false);
}

TEST_F(HardwareShell, VideoOptionsMessageAndStateChooseTheDisplayMode) {
    CRenderSettings& rs = *kernel.RenderSettings();
    // Message 1103 (the video page's Defaults) and state 105 both choose.
    for (bool byMessage : {true, false}) {
        SCOPED_TRACE(byMessage ? "message 1103" : "state 105");
        // All three settings start away from the expected values, so a shell that does nothing
        // cannot pass.
        rs.SetSoftware(true);
        rs.SetVideoMode(SCREENMODE_1280x1024);
        rs.SetBitDepth(BITDEPTH_16);
        RenderSettingsShell shell(false);
        if (byMessage) {
            MessageInput msg{0, 1103, 0, 0};
            EXPECT_FALSE(shell.OnMessage(&msg)) << "the message goes on through the tree";
        } else {
            shell.PostState(105);
            shell.PopState();  // as the parent does before each update
            shell.Update();
        }
        // The outcome is that of the first ChooseDisplayMode case: hardware, 1024x768, 32 bits.
        EXPECT_FALSE(rs.SoftwareMode());
        EXPECT_EQ(rs.VideoMode(), SCREENMODE_1024x768);
        EXPECT_EQ(rs.BitDepth(), BITDEPTH_32);
    }
}

}  // namespace
