// The HUD's layout: default points at 800 x 600 and 1024 x 768, saved panel
// positions and their refusals, the drop snap, on both display paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "hud/ClickMeterShell.h"
#include "hud/ClubIndicatorShell.h"
#include "hud/DistanceIndicatorShell.h"
#include "hud/DynamicSwingCameraShell.h"
#include "hud/IndicatorShell.h"
#include "hud/InterfaceControlShell.h"
#include "hud/LieIndicatorShell.h"
#include "hud/MenuIndicatorShell.h"
#include "hud/MiniScoreShell.h"
#include "hud/MZSFeedbackShell.h"
#include "hud/NameDisplayShell.h"
#include "hud/OverheadViewShell.h"
#include "hud/ShotSetupIndicatorShell.h"
#include "hud/WindIndicatorShell.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

std::vector<uint8_t> Pos(int32_t x, int32_t y) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &x, 4);
    std::memcpy(b.data() + 4, &y, 4);
    return b;
}

// A display of a given mode and path, a clean user registry, and a
// full-screen owner for the HUD.
class HudScreen : public ::testing::Test {
protected:
    void Use(ScreenModeE mode, bool hardware) {
        ASSERT_EQ(display.SetMode(mode, BITDEPTH_32, !hardware, false), S_OK);
        CRect r = display.FullScreenRect();
        RECT all{0, 0, r.Width(), r.Height()};
        owner.SetRect(&all);
    }
    void SetUp() override {
        platform::ForceHeadless(true);
        CShellManager::ResetAll();
        previous = GetDisplay();
        SetDisplay(&display);
        platform::ReloadRegistry();
        Use(SCREENMODE_1024x768, true);
    }
    void TearDown() override {
        SetDisplay(previous);
        CShellManager::ResetAll();
        platform::ReloadRegistry();
    }
    std::optional<std::vector<uint8_t>> Saved(const std::string& name) {
        return platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, name);
    }
    void Save(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, name, bytes));
    }
    static POINT TopLeft(CShell* s) { return POINT{s->GetRect()->left, s->GetRect()->top}; }

    ts::TempDir dir;
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    CDisplay display;
    CDisplay* previous = nullptr;
    CAnimatedDisplayShell owner{RECT{0, 0, 1024, 768}, 0};
};

#define EXPECT_POINT(p, x_, y_) \
    EXPECT_EQ((p).x, (x_));     \
    EXPECT_EQ((p).y, (y_))

// Every default point, truncated toward zero, at both sizes.
TEST_F(HudScreen, DefaultPointsFollowTheScreenTruncated) {
    struct Row {
        const char* panel;
        int x, y;            // 1024 x 768 units
        int x800, y800;      // at 800 x 600
    };
    const Row rows[] = {
        {"name", 666, 3, 520, 2},           {"overhead", 620, 195, 484, 152}, {"menu", 6, 729, 4, 569},
        {"distance", 569, 729, 444, 569},   {"lie", 911, 729, 711, 569},      {"wind", 797, 729, 622, 569},
        {"club", 45, 729, 35, 569},         {"shot setup", 135, 729, 105, 569}, {"mini score", 700, 116, 546, 90},
        {"feedback hw", 560, 560, 437, 437}, {"feedback sw", 560, 520, 437, 406},
    };
    for (const Row& r : rows) {
        POINT big = InterfaceControlShell::LayoutPoint(r.x, r.y, SIZE{1024, 768});
        EXPECT_POINT(big, r.x, r.y);
        POINT small = InterfaceControlShell::LayoutPoint(r.x, r.y, SIZE{800, 600});
        EXPECT_EQ(small.x, r.x800) << r.panel;
        EXPECT_EQ(small.y, r.y800) << r.panel;
    }
}

// The panels of the bottom row's right half at their default points lie side
// by side on the screen, none over another, at every screen size.
TEST_F(HudScreen, BottomRowPanelsDoNotOverlapAtTheirDefaultPoints) {
    for (ScreenModeE mode : {SCREENMODE_800x600, SCREENMODE_1024x768, SCREENMODE_1280x1024}) {
        Use(mode, true);
        InterfaceControlShell hud(&owner);
        const struct {
            const char* name;
            CShell* panel;
        } panels[] = {{"shot setup", hud.GetShotSetup()}, {"distance", hud.GetDistance()}, {"wind", hud.GetWind()},
                      {"lie", hud.GetLie()}};
        const RECT screen = *owner.GetRect();
        for (size_t i = 0; i < std::size(panels); ++i) {
            ASSERT_NE(panels[i].panel, nullptr) << panels[i].name;
            const RECT a = *panels[i].panel->GetRect();
            EXPECT_GT(a.right, a.left) << panels[i].name;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= screen.right && a.bottom <= screen.bottom)
                << panels[i].name << " at " << screen.right << " wide: " << a.left << ".." << a.right;
            for (size_t j = i + 1; j < std::size(panels); ++j) {
                const RECT b = *panels[j].panel->GetRect();
                RECT both{};
                EXPECT_FALSE(IntersectRect(&both, &a, &b))
                    << panels[i].name << " and " << panels[j].name << " at " << screen.right << " wide overlap by "
                    << both.right - both.left << " px";
            }
        }
    }
}

// The panels at the top right at their default points lie wholly on the
// screen at every size (the name panel, 358 wide, ran past the right edge).
TEST_F(HudScreen, TopRightPanelsLieOnTheScreen) {
    for (ScreenModeE mode : {SCREENMODE_800x600, SCREENMODE_1024x768, SCREENMODE_1280x1024}) {
        Use(mode, true);
        InterfaceControlShell hud(&owner);
        const RECT screen = *owner.GetRect();
        const struct {
            const char* name;
            CShell* panel;
        } panels[] = {{"name", hud.GetName()}, {"overhead", hud.GetOverheadView()}, {"mini score", hud.GetMiniScore()}};
        for (const auto& p : panels) {
            ASSERT_NE(p.panel, nullptr) << p.name;
            const RECT a = *p.panel->GetRect();
            EXPECT_GT(a.right, a.left) << p.name;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= screen.right && a.bottom <= screen.bottom)
                << p.name << " at " << screen.right << " wide: " << a.left << ".." << a.right;
        }
    }
}

// Every club's name fits the club panel's name box, which lies on the panel,
// at every screen size ("3 Wood" lost its last letter in a box 39 wide).
TEST_F(HudScreen, ClubNamesFitTheClubPanel) {
    for (ScreenModeE mode : {SCREENMODE_800x600, SCREENMODE_1024x768, SCREENMODE_1280x1024}) {
        Use(mode, true);
        InterfaceControlShell hud(&owner);
        ClubIndicatorShell* club = hud.GetClub();
        ASSERT_NE(club, nullptr);
        const TextInfo* name = club->GetNameInfo();
        ASSERT_NE(name, nullptr);
        const CRect box = const_cast<TextInfo*>(name)->GetRect();
        const RECT panel = *club->GetRect();
        EXPECT_TRUE(box.left >= panel.left && box.right <= panel.right && box.top >= panel.top &&
                    box.bottom <= panel.bottom)
            << "name box " << box.left << ".." << box.right << " on the panel " << panel.left << ".." << panel.right;
        for (int i = 0; i <= 20; ++i) {
            const std::string text = static_cast<const char*>(GetString(ClubIndicatorShell::NameTextId(i)));
            int w = 0, h = 0;
            ASSERT_TRUE(platform::MeasureText(text.c_str(), static_cast<int>(text.size()), name->GetFont(), &w, &h));
            EXPECT_LE(w, box.Width()) << text << " at " << owner.GetRect()->right << " wide";
        }
    }
}

// The wind panel's direction tab is drawn at the width scale from the
// picture painted at that size, so its letters keep every row (shrinking the
// full-size picture pixel by pixel turned "SE" into "SC" at 800 x 600).
TEST(HudWindTab, DirectionTabIsPaintedAtItsDrawnSize) {
    struct Row {
        ScreenModeE mode;
        int x, y;        // the panel's default point
        int tabW, tabH;  // 40 x 16 at the width scale
        int tabTop;      // y - trunc(0.4444 x panel height): 0.4444 x 36 is just below 16
    };
    const Row rows[] = {
        {SCREENMODE_1024x768, 797, 729, 40, 16, 729 - 15},
        {SCREENMODE_800x600, 622, 569, 31, 12, 569 - 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tabW);
        hudtest::HudGame g;
        g.Boot(r.mode);
        WindIndicatorShell* wind = g.hud->GetWind();
        ASSERT_NE(wind, nullptr);
        EXPECT_POINT((POINT{wind->GetRect()->left, wind->GetRect()->top}), r.x, r.y);
        Animator* animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        for (unsigned short sector : {0, 6}) {  // "N", "SE"
            const auto id = static_cast<unsigned short>(12975 + sector);
            wind->GetParts()[1].anim->SwapAnim(id);
            animator->UpdateAnimations();
            platform::FrameBuffer want;
            ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), id, &want, r.tabW, r.tabH));
            const platform::FrameBuffer& shown = g.display.GetFrameBuffer();
            int wrong = 0;
            for (int y = 0; y < r.tabH; ++y)
                for (int x = 0; x < r.tabW; ++x)
                    if ((shown.GetPixel(r.x + x, r.tabTop + y) & 0xFFFFFF) != (want.GetPixel(x, y) & 0xFFFFFF)) ++wrong;
            EXPECT_EQ(wrong, 0) << "sector " << sector;
        }
        g.Shut();
    }
}

// A first run lays every panel out at its default point and notes the
// screen; the same screen again keeps a dragged panel where it was dropped;
// a new screen puts it back.
TEST_F(HudScreen, NewScreenResetsThePanelsSameScreenKeepsThem) {
    Use(SCREENMODE_800x600, true);
    {
        InterfaceControlShell hud(&owner);
        EXPECT_POINT(TopLeft(hud.GetName()), 520, 2);
        EXPECT_POINT(TopLeft(hud.GetMenu()), 4, 569);
        EXPECT_POINT(TopLeft(hud.GetDistance()), 444, 569);
        EXPECT_POINT(TopLeft(hud.GetLie()), 711, 569);
        EXPECT_POINT(TopLeft(hud.GetWind()), 622, 569);
        EXPECT_POINT(TopLeft(hud.GetOverheadView()), 484, 152);
        EXPECT_EQ(Saved("ScreenWidth"), (std::vector<uint8_t>{0x20, 0x03, 0, 0}));
        EXPECT_EQ(Saved("ScreenHeight"), (std::vector<uint8_t>{0x58, 0x02, 0, 0}));
        EXPECT_EQ(Saved("IndicatorPos1"), Pos(444, 569));
        // The user drags the lie panel.
        POINT at{300, 200};
        hud.GetLie()->Move(&at, nullptr);
    }
    {
        InterfaceControlShell hud(&owner);
        EXPECT_POINT(TopLeft(hud.GetLie()), 300, 200) << "same screen: the saved position";
        EXPECT_POINT(TopLeft(hud.GetDistance()), 444, 569);
    }
    Use(SCREENMODE_1024x768, true);
    InterfaceControlShell hud(&owner);
    EXPECT_POINT(TopLeft(hud.GetLie()), 911, 729) << "a new screen: the default point";
    EXPECT_EQ(Saved("IndicatorPos2"), Pos(911, 729));
}

// Saved positions are read on a hardware display only; a value of another
// size is no position, and one off the screen is pulled back onto it.
TEST_F(HudScreen, SavedPositionsAreCheckedBeforeUse) {
    struct Row {
        const char* name;
        bool hardware;
        std::vector<uint8_t> saved;
        POINT expected;
    };
    const SIZE panel{static_cast<LONG>(228), static_cast<LONG>(39)};  // distance panel at 1024 x 768
    const std::vector<Row> rows = {
        {"read on hardware", true, Pos(100, 50), {100, 50}},
        {"ignored in software", false, Pos(100, 50), {574, 729}},
        {"too short", true, {1, 2, 3, 4}, {574, 729}},
        {"too long", true, {1, 0, 0, 0, 2, 0, 0, 0, 0}, {574, 729}},
        {"far right and below", true, Pos(5000, 4000), {1024 - panel.cx, 768 - panel.cy}},
        {"negative", true, Pos(-300, -20), {0, 0}},
        {"extreme", true, Pos(INT32_MIN, INT32_MAX), {0, 768 - panel.cy}},
    };
    for (const Row& r : rows) {
        Use(SCREENMODE_1024x768, r.hardware);
        Save("IndicatorPos1", r.saved);
        DistanceIndicatorShell d(&owner, POINT{574, 729});
        EXPECT_POINT(d.GetPosition(), r.expected.x, r.expected.y) << r.name;
        EXPECT_POINT(TopLeft(&d), r.expected.x, r.expected.y) << r.name;
        EXPECT_EQ(d.GetPanelWidth(), panel.cx);
    }
}

// The drop snap: odd x to the next even one; y onto the bottom grid from
// 729 x H/768 with pitch 19 x W/1024, up within 8 pixels below a line,
// down otherwise; a window too narrow for a pitch of 1 still snaps.
TEST_F(HudScreen, DropSnapsToTheBottomGrid) {
    struct Row {
        const char* name;
        POINT at;
        int height;
        float widthScale;
        POINT expected;
    };
    const Row rows[] = {
        {"on a line", {100, 729}, 768, 1.0f, {100, 729}},
        {"3 below moves up", {101, 732}, 768, 1.0f, {102, 729}},
        {"8 below moves up", {100, 737}, 768, 1.0f, {100, 729}},
        {"9 below moves down", {100, 738}, 768, 1.0f, {100, 748}},
        {"just above a line moves down onto it", {100, 727}, 768, 1.0f, {100, 729}},
        {"a line further up", {-3, 100}, 768, 1.0f, {-2, 102}},
        {"800 x 600 grid", {0, 573}, 600, 800.0f / 1024.0f, {0, 569}},
        {"narrow window: pitch 1", {10, 333}, 600, 40.0f / 1024.0f, {10, 333}},
        {"zero-width window", {10, 333}, 600, 0.0f, {10, 333}},
    };
    for (const Row& r : rows) {
        POINT p = IndicatorShell::SnapPoint(r.at, r.height, r.widthScale);
        EXPECT_EQ(p.x, r.expected.x) << r.name;
        EXPECT_EQ(p.y, r.expected.y) << r.name;
    }
}

// Dragging on a hardware display: right button down, moves with the right
// button alone, release snaps and saves; any other button state ends the
// drag. On a software display the panel never moves.
TEST_F(HudScreen, RightDragMovesSnapsAndSavesOnHardwareOnly) {
    for (bool hardware : {true, false}) {
        Use(SCREENMODE_1024x768, hardware);
        Save("IndicatorPos3", Pos(797, 729));
        WindIndicatorShell wind(&owner, POINT{797, 729});
        auto mouse = [&](UINT message, UINT flags, int x, int y) {
            MouseInput in{};
            in.message = message;
            in.flags = flags;
            in.point = POINT{x, y};
            return wind.OnMouse(&in);
        };
        EXPECT_EQ(mouse(WM_RBUTTONDOWN, MK_RBUTTON, 800, 740), hardware);
        EXPECT_EQ(wind.IsDragging(), hardware);
        mouse(WM_MOUSEMOVE, MK_RBUTTON, 700, 734);  // 100 left, 6 up
        if (hardware) {
            EXPECT_POINT(wind.GetPosition(), 697, 723);
            mouse(WM_MOUSEMOVE, MK_RBUTTON | MK_SHIFT, 650, 734);  // a modifier ends the drag
            EXPECT_FALSE(wind.IsDragging());
            EXPECT_POINT(wind.GetPosition(), 698, 729) << "snapped: even x, up onto the line";
            EXPECT_EQ(Saved("IndicatorPos3"), Pos(698, 729));
        } else {
            EXPECT_POINT(wind.GetPosition(), 797, 729);
        }
    }
}

// The click meter drags on a hardware display without the base tests, stops
// at the screen's edges (the whole panel stays on it) and never snaps.
TEST_F(HudScreen, ClickMeterDragsFreelyStopsAtTheEdgesAndNeverSnaps) {
    ClickMeterShell meter(&owner, 185.0f, POINT{840, 545});
    ASSERT_NE(meter.GetMeter(), nullptr);
    EXPECT_FALSE(meter.IsOpen()) << "the base drag tests would refuse";
    MouseInput in{};
    in.message = WM_RBUTTONDOWN;
    in.flags = MK_RBUTTON;
    in.point = POINT{850, 550};
    EXPECT_TRUE(meter.OnMouse(&in));
    in.message = WM_MOUSEMOVE;
    in.point = POINT{847, 557};
    meter.OnMouse(&in);
    EXPECT_POINT(meter.GetPosition(), 836, 552) << "not snapped";
    in.point = POINT{2000, 2000};
    meter.OnMouse(&in);
    EXPECT_POINT(meter.GetPosition(), 1024 - 185, 768 - 185) << "the whole panel on the screen";
    in.point = POINT{-400, -400};
    meter.OnMouse(&in);
    EXPECT_POINT(meter.GetPosition(), 0, 0);
    in.message = WM_RBUTTONUP;
    meter.OnMouse(&in);
    EXPECT_FALSE(meter.IsDragging());
    EXPECT_POINT(meter.GetPosition(), 0, 0);
    EXPECT_EQ(Saved("IndicatorPos8"), Pos(0, 0));
}

// A panel the user closed stays closed until the flag is cleared.
TEST_F(HudScreen, ClosedByUserBlocksOpenUntilCleared) {
    Save("Indicator9", {1});
    IndicatorShell overhead(&owner, POINT{620, 195}, INDICATOR_OVERHEAD_VIEW);
    EXPECT_TRUE(overhead.IsClosedByUser());
    EXPECT_FALSE(overhead.Open());
    overhead.SetClosedByUser(false);
    EXPECT_EQ(Saved("Indicator9"), std::vector<uint8_t>{0});
    EXPECT_TRUE(overhead.Open());
    EXPECT_FALSE(overhead.Open()) << "already open";
    // The distance, lie and wind panels clear the flag themselves.
    Save("Indicator1", {1});
    DistanceIndicatorShell distance(&owner, POINT{574, 729});
    EXPECT_TRUE(distance.IsOpen());
    // So does the overhead map.
    Save("Indicator9", {1});
    OverheadViewShell map(&owner, POINT{620, 195});
    EXPECT_FALSE(map.IsClosedByUser());
    EXPECT_EQ(Saved("Indicator9"), std::vector<uint8_t>{0});
    // Its info panel is a child of the owner: gone before the owner is.
    owner.RemoveAllChildren();
}

// At every screen mode each panel of the HUD, the click meter's among them,
// lies whole on the screen, and its small pictures are drawn whole: the
// distance panel's elevation arrow is the picture painted at its drawn size,
// and the lie picture keeps its black frame on all four sides (shrunk pixel
// by pixel at 800 x 600 both lost their right and bottom edges).
TEST(HudPanelsOnScreen, EveryPanelAndItsIconsAreWholeAtEveryMode) {
    for (ScreenModeE mode : {SCREENMODE_640x480, SCREENMODE_800x600, SCREENMODE_1024x768, SCREENMODE_1280x1024}) {
        hudtest::HudGame g;
        g.Boot(mode);
        const RECT screen = g.Screen();
        SCOPED_TRACE(std::to_string(screen.right) + " x " + std::to_string(screen.bottom));
        auto* swing = dynamic_cast<DynamicSwingCameraShell*>(g.camera);
        ASSERT_NE(swing, nullptr);
        const struct {
            const char* name;
            CShell* panel;
        } panels[] = {{"name", g.hud->GetName()},         {"overhead", g.hud->GetOverheadView()},
                      {"menu", g.hud->GetMenu()},         {"distance", g.hud->GetDistance()},
                      {"lie", g.hud->GetLie()},           {"wind", g.hud->GetWind()},
                      {"club", g.hud->GetClub()},         {"shot setup", g.hud->GetShotSetup()},
                      {"mini score", g.hud->GetMiniScore()}, {"swing feedback", g.hud->GetSwingFeedback()},
                      {"click meter", swing->GetClickMeter()}};
        for (const auto& p : panels) {
            ASSERT_NE(p.panel, nullptr) << p.name;
            const RECT a = *p.panel->GetRect();
            EXPECT_TRUE(a.right > a.left && a.left >= 0 && a.top >= 0 && a.right <= screen.right &&
                        a.bottom <= screen.bottom)
                << p.name << ": " << a.left << "," << a.top << " .. " << a.right << "," << a.bottom;
        }
        const CRect meter = swing->GetClickMeter()->GetMeter()->GetFrame()->rect;
        EXPECT_TRUE(meter.left >= 0 && meter.right <= screen.right && meter.bottom <= screen.bottom)
            << "the meter drawn at " << meter.left << ".." << meter.right;

        Animator* animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        animator->UpdateAnimations();
        const platform::FrameBuffer& shown = g.display.GetFrameBuffer();
        const float ws = static_cast<float>(screen.right) / 1024.0f;
        // The elevation arrow (the distance panel's second part).
        const CRect arrow = g.hud->GetDistance()->GetParts()[1].anim->GetFrame()->rect;
        platform::FrameBuffer want;
        ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), 12009, &want, static_cast<int>(16 * ws),
                                         static_cast<int>(16 * ws)));
        EXPECT_EQ(arrow.Width(), want.Width());
        EXPECT_EQ(arrow.Height(), want.Height());
        int wrong = 0;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x)
                if ((shown.GetPixel(arrow.left + x, arrow.top + y) & 0xFFFFFF) != (want.GetPixel(x, y) & 0xFFFFFF))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "of the arrow's " << want.Width() * want.Height() << " pixels";
        // The lie picture (the lie panel's second part): black all round.
        const CRect lie = g.hud->GetLie()->GetParts()[1].anim->GetFrame()->rect;
        ASSERT_GT(lie.Width(), 2);
        ASSERT_GT(lie.Height(), 2);
        int edge = 0, black = 0;
        for (int x = lie.left; x < lie.right; ++x)
            for (int y : {static_cast<int>(lie.top), static_cast<int>(lie.bottom - 1)}) {
                ++edge;
                black += (shown.GetPixel(x, y) & 0xFFFFFF) == 0;
            }
        for (int y = lie.top; y < lie.bottom; ++y)
            for (int x : {static_cast<int>(lie.left), static_cast<int>(lie.right - 1)}) {
                ++edge;
                black += (shown.GetPixel(x, y) & 0xFFFFFF) == 0;
            }
        EXPECT_EQ(black, edge) << "the lie picture's frame at " << lie.left << "," << lie.top << " .. " << lie.right
                               << "," << lie.bottom;
        g.Shut();
    }
}

}  // namespace

#undef EXPECT_POINT
