// The overhead hole map: 16-bit texels read as 32-bit, the outline and mask
// passes, and the map over a real game (booted kernel, the demo course): its
// layout, coordinate conversions, markers, presses, the info panel, and a
// picture of it over the course view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Course.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderCommand.h"
#include "engine/Texture.h"
#include "engine/TextInfo.h"
#include "hud/CameraShell.h"
#include "hud/DynamicSwingCameraShell.h"
#include "hud/InterfaceControlShell.h"
#include "hud/OverheadInfoShell.h"
#include "hud/OverheadOutline.h"
#include "hud/OverheadViewShell.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace {

// ---- 16-bit texels ----

TEST(OverheadTexels, OneBitAlphaReadsAsZeroOr255) {
    struct Case {
        uint32_t stored;
        uint32_t read;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF}, {0x80F80000, 0xFFFF0000}, {0x7FFFFFFF, 0x00FFFFFF},
        {0x00000000, 0x00000000}, {0x01081018, 0x00081018}, {0xFF0C0C0C, 0xFF080808},
    };
    CachableTextureC tex;
    ASSERT_TRUE(tex.Create(4, 2));
    for (const Case& c : cases) {
        tex.Image()->SetPixel(3, 1, c.stored);
        uint32_t got = 0;
        ASSERT_TRUE(ReadTexelA8R8G8B8(&tex, 3, 1, &got));
        EXPECT_EQ(got, c.read) << std::hex << c.stored;
        EXPECT_TRUE((got >> 24) == 0 || (got >> 24) == 255);
    }
    uint32_t got = 0;
    for (POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{4, 0}, POINT{0, 2}})
        EXPECT_FALSE(ReadTexelA8R8G8B8(&tex, p.x, p.y, &got)) << p.x << "," << p.y;
    EXPECT_FALSE(ReadTexelA8R8G8B8(nullptr, 0, 0, &got));
    // The grey border texel of the mask: alpha 1, 4/4/4.
    EXPECT_EQ(FromA1R5G5B5(0x9084), 0xFF212121u);
    EXPECT_EQ(ToA1R5G5B5(FromA1R5G5B5(0x9084)), 0x9084);
    EXPECT_EQ(ToR5G6B5(0xFFFF0000), 0xF800);
}

// A lock steps rows by its pitch (wider than the row here) and writes the
// texels back on unlock.
TEST(OverheadTexels, LockStepsByPitchAndWritesBack) {
    CachableTextureC tex;
    ASSERT_TRUE(tex.Create(3, 2));
    tex.Image()->Fill(nullptr, 0xFF000000u);
    TextureLock16 lock;
    ASSERT_TRUE(LockTexture16(&tex, D3DFMT_A1R5G5B5, &lock));
    EXPECT_GT(lock.pitch, lock.width * 2);
    auto* row1 = reinterpret_cast<uint16_t*>(reinterpret_cast<unsigned char*>(lock.bits) + lock.pitch);
    row1[2] = 0x7C00;  // red, transparent
    UnlockTexture16(&lock);
    EXPECT_EQ(tex.Image()->GetPixel(2, 1), 0x00FF0000u);
    EXPECT_EQ(tex.Image()->GetPixel(2, 0), 0xFF000000u);
    EXPECT_FALSE(LockTexture16(&tex, D3DFMT_A8R8G8B8, &lock));
    EXPECT_FALSE(LockTexture16(nullptr, D3DFMT_A1R5G5B5, &lock));
}

// ---- outline and mask ----

TEST(OverheadOutlinePasses, ThinningKeepsFarPoints) {
    struct Case {
        std::vector<int> xs, ys;
        std::vector<int> kept;
    } cases[] = {
        {{}, {}, {}},                                      // no hole line
        {{5}, {5}, {0}},                                   // one point
        {{0, 100}, {0, 0}, {1}},                           // two: only the last
        {{0, 100, 125, 200}, {0, 0, 0, 0}, {2, 3}},        // 75 px from the end: taken; index 1 never
        {{0, 0, 0, 0, 25}, {0, 0, 0, 0, 0}, {4}},          // exactly 25 px: dropped
        {{0, 0, 0, 0, 26}, {0, 0, 0, 0, 0}, {3, 4}},       // 26 px: taken
        {{0, 0, 70, 50, 20, 0}, {0, 0, 0, 0, 0, 0}, {3, 5}},  // measured from the last point taken
    };
    for (const Case& c : cases) EXPECT_EQ(OverheadOutline::ThinHoleLine(c.xs, c.ys), c.kept);
}

TEST(OverheadOutlinePasses, BendByPar) {
    EXPECT_EQ(OverheadOutline::BendForPar(3), 15);
    EXPECT_EQ(OverheadOutline::BendForPar(4), 12);
    EXPECT_EQ(OverheadOutline::BendForPar(5), 9);
    EXPECT_EQ(OverheadOutline::BendForPar(6), 15);
}

// Small textures whose rows are written as text: '#' an outline pixel.
struct MaskFixture {
    CachableTextureC outline, map;
    MaskFixture(const std::vector<std::string>& rows) {
        const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
        outline.Create(w, h);
        map.Create(w, h);
        outline.Image()->Fill(nullptr, 0xFF000000u);
        map.Image()->Fill(nullptr, 0xFF6080A0u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[y][x] == '#') outline.Image()->SetPixel(x, y, 0xFFFF0000u);
    }
    // 'o' opaque, '.' transparent, 'g' the grey border texel.
    std::string Row(int y) {
        std::string s;
        for (int x = 0; x < map.Width(); ++x) {
            uint32_t c = 0;
            ReadTexelA8R8G8B8(&map, x, y, &c);
            s += (c >> 24) == 0 ? '.' : (c == 0xFF212121u ? 'g' : 'o');
        }
        return s;
    }
};

TEST(OverheadOutlinePasses, MaskKeepsTheInsideOfEachRow) {
    MaskFixture f({"..#...#...", "#.........", "..##..##..", "..........", ".#.#.#...."});
    ASSERT_TRUE(OverheadOutline::MaskMap(&f.outline, &f.map));
    EXPECT_EQ(f.Row(0), "...oog....");
    EXPECT_EQ(f.Row(1), "..........") << "only column 0: all transparent";
    EXPECT_EQ(f.Row(2), "...ooog...") << "runs: one fill, last pixel of the last run";
    EXPECT_EQ(f.Row(3), "..........");
    EXPECT_EQ(f.Row(4), "..oog.....");
}

TEST(OverheadOutlinePasses, MaskRefusesTexturesOfDifferentSizes) {
    CachableTextureC outline, map;
    ASSERT_TRUE(outline.Create(8, 8));
    ASSERT_TRUE(map.Create(8, 9));
    map.Image()->Fill(nullptr, 0xFF102030u);
    outline.Image()->Fill(nullptr, 0xFFFF0000u);
    EXPECT_FALSE(OverheadOutline::MaskMap(&outline, &map));
    EXPECT_FALSE(OverheadOutline::MaskMap(nullptr, &map));
    EXPECT_FALSE(OverheadOutline::MaskMap(&outline, nullptr));
    EXPECT_EQ(map.Image()->GetPixel(4, 8), 0xFF102030u) << "left untouched";
}

TEST(OverheadOutlinePasses, GapsCloseWithinThreeRows) {
    // Column 0: opaque 3 rows above and 3 below row 3; column 1: 4 below.
    auto make = [](CachableTextureC& t, int h, std::vector<std::pair<int, int>> opaque) {
        t.Create(2, h);
        t.Image()->Fill(nullptr, 0x00406080u);
        for (auto [x, y] : opaque) t.Image()->SetPixel(x, y, 0xFF406080u);
    };
    CachableTextureC t;
    make(t, 9, {{0, 0}, {0, 6}, {1, 0}, {1, 7}});
    ASSERT_TRUE(OverheadOutline::FillMaskGaps(&t));
    EXPECT_EQ(t.Image()->GetPixel(0, 3) >> 24, 0xFFu);
    EXPECT_EQ(t.Image()->GetPixel(1, 3) >> 24, 0u);
    // Seven rows are too few for the window.
    CachableTextureC small;
    make(small, 7, {{0, 0}, {0, 6}});
    ASSERT_TRUE(OverheadOutline::FillMaskGaps(&small));
    EXPECT_EQ(small.Image()->GetPixel(0, 3) >> 24, 0u);
}

TEST(OverheadOutlinePasses, CorridorRefusesBadCountsAndDrawsAClosedLine) {
    CachableTextureC* outline = nullptr;
    int xs[50] = {}, ys[50] = {};
    OverheadOutline::Extent e;
    EXPECT_FALSE(OverheadOutline::DrawCorridor(outline, xs, ys, 0, 35, 12, 21, 1.5f, &e));
    EXPECT_FALSE(OverheadOutline::DrawCorridor(outline, xs, ys, 50, 35, 12, 21, 1.5f, &e));
    EXPECT_FALSE(OverheadOutline::DrawCorridor(outline, nullptr, ys, 2, 35, 12, 21, 1.5f, &e));
    EXPECT_EQ(outline, nullptr);
    int px[2] = {128, 128}, py[2] = {200, 60};
    ASSERT_TRUE(OverheadOutline::DrawCorridor(outline, px, py, 2, 35, 12, 21, 1.5f, &e));
    ASSERT_NE(outline, nullptr);
    // The outline runs 21 left of the start and 35 either side of the far point.
    EXPECT_EQ(e.left, static_cast<int>((128 - 35) * 1.5f));
    EXPECT_EQ(e.right, static_cast<int>((128 + 35) * 1.5f));
    EXPECT_NE(outline->Image()->GetPixel(128 - 21, 200) & 0xFFFFFF, 0u);
    EXPECT_NE(outline->Image()->GetPixel(128, 60 - 24) & 0xFFFFFF, 0u) << "far cap 2b above";
    EXPECT_EQ(outline->Image()->GetPixel(128, 130) & 0xFFFFFF, 0u) << "inside stays empty";
    delete outline;
}

// ---- the map in a game ----

struct Screen {
    ScreenModeE mode;
    int width;
};

class OverheadGame : public ::testing::TestWithParam<Screen>, public hudtest::HudGame {
protected:
    void SetUp() override { Boot(GetParam().mode); }
    void Boot(ScreenModeE mode) {
        BootGame(mode);
        if (CMachineSettings* m = CSystemCommand().GetMachineSettings()) m->ShowOverhead(true);
        AttachHud();
        map = hud->GetOverheadView();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override { Shut(); }
    // One frame of the map alone.
    void MapFrame() {
        platform::AdvanceFrame();
        map->PopState();
        map->Update();
    }
    void ShowHole() {
        map->PostState(OverheadViewShell::kShowHole);
        MapFrame();
    }
    bool Mouse(uint32_t message, POINT p, uint32_t flags = 0) {
        MouseInput in{};
        in.message = message;
        in.flags = flags;
        in.point = p;
        return map->OnMouse(&in);
    }
    CHole* Hole() { return game.GetHole(game.GetHoleNumber()); }
    POINT ScreenOf(const APosition& w) {
        POINT p{-1, -1};
        EXPECT_TRUE(map->ScreenOf(w, &p));
        return p;
    }

    OverheadViewShell* map = nullptr;
};

// 1.5 times the width scale, truncated: 384 at 1024, 300 at 800; the info
// panel right-aligned 5 pixels below.
TEST_P(OverheadGame, LayoutFollowsTheWidthScale) {
    const int w = GetParam().width;
    const float s = static_cast<float>(w) / 1024.0f;
    struct Expect {
        int width;
        int side, x, y, infoW, infoH;
    } table[] = {{1024, 384, 620, 195, 164, 72}, {800, 300, 484, 152, 128, 56}};
    for (const Expect& e : table) {
        if (e.width != w) continue;
        EXPECT_FLOAT_EQ(map->GetMapScale(), 1.5f * s);
        EXPECT_EQ(map->GetPanelWidth(), e.side);
        EXPECT_EQ(map->GetPanelHeight(), e.side);
        EXPECT_EQ(map->GetPosition().x, e.x);
        EXPECT_EQ(map->GetPosition().y, e.y);
        OverheadInfoShell* info = map->GetInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetPanelWidth(), e.infoW);
        EXPECT_EQ(info->GetPanelHeight(), e.infoH);
        ShowHole();
        EXPECT_EQ(info->GetPosition().x, e.x + e.side - e.infoW);
        EXPECT_EQ(info->GetPosition().y, e.y + e.side + 5);
        // The outline's right end is flush with the panel's right edge.
        EXPECT_EQ(map->GetMapTopLeft().x + map->GetOutlineRight(), e.x + e.side);
        EXPECT_EQ(map->GetMapTopLeft().y, e.y);
        EXPECT_LE(map->GetOutlineRight(), e.side);
        EXPECT_GT(map->GetOutlineRight(), map->GetOutlineLeft());
        EXPECT_EQ(info->GetTextOffset(OverheadInfoShell::kHeadingPin).x, static_cast<int>(e.infoW * 0.6890244f));
    }
}

// World -> map pixels -> screen -> texel -> world comes back within a texel.
TEST_P(OverheadGame, CoordinatesRoundTrip) {
    ShowHole();
    CHole* hole = Hole();
    ASSERT_NE(hole, nullptr);
    RenderCommand& render = map->GetRender();
    ASSERT_NE(render.GetTexture(), nullptr);
    // World size of one texel from two neighbouring texels.
    APosition a, b;
    render.GetWorldCoordinate(10, 10, a);
    render.GetWorldCoordinate(11, 10, b);
    const float texel = std::fabs(b.x - a.x);
    ASSERT_GT(texel, 0.0f);
    std::vector<APosition> points = {*hole->PinPosition(), *hole->TeePosition(static_cast<TeeType>(0)),
                                     *hole->TeePosition(static_cast<TeeType>(4))};
    for (unsigned i = 0; i < hole->TotalHoleLinePoints(); ++i) points.push_back(hole->HoleLine()[i]);
    const float m = map->GetMapScale();
    for (const APosition& w : points) {
        int mx = -1, my = -1;
        render.GetXYCoordinate(w, m, mx, my);
        int tx = -1, ty = -1;
        render.GetXYCoordinate(w, 1.0f, tx, ty);
        EXPECT_NEAR(mx, tx * m, m + 1) << "map pixels are texels times the scale";
        POINT s = ScreenOf(w);
        EXPECT_EQ(s.x, map->GetMapTopLeft().x + mx);
        EXPECT_EQ(s.y, map->GetMapTopLeft().y + my);
        POINT t;
        ASSERT_TRUE(map->TexelAt(s, &t));
        APosition back;
        render.GetWorldCoordinate(t.x, t.y, back);
        EXPECT_NEAR(back.x, w.x, 1.5f * texel);
        EXPECT_NEAR(back.z, w.z, 1.5f * texel);
    }
    // Points left of, above and past the texture have no texel.
    const POINT tl = map->GetMapTopLeft();
    const int side = render.GetTexture()->Width();
    POINT t;
    for (POINT p : {POINT{tl.x - 1, tl.y}, POINT{tl.x, tl.y - 1},
                    POINT{tl.x + static_cast<int>(side * m) + 1, tl.y}, POINT{tl.x, tl.y + static_cast<int>(side * m) + 1}})
        EXPECT_FALSE(map->TexelAt(p, &t)) << p.x << "," << p.y;
}

// The map is cut to the hole: the pin and the tees are inside, the corners
// outside; only the inside takes a press on a hardware display.
TEST_P(OverheadGame, MaskCutsTheMapToTheHole) {
    ShowHole();
    CHole* hole = Hole();
    ASSERT_NE(hole, nullptr);
    const POINT pin = ScreenOf(*hole->PinPosition());
    const POINT tee = ScreenOf(*hole->TeePosition(static_cast<TeeType>(2)));
    EXPECT_TRUE(map->CanDragAt(pin.x, pin.y));
    EXPECT_TRUE(map->CanDragAt(tee.x, tee.y));
    const POINT tl = map->GetMapTopLeft();
    EXPECT_FALSE(map->CanDragAt(tl.x + 1, tl.y + 1)) << "transparent corner";
    EXPECT_FALSE(map->CanDragAt(tl.x - 5, tl.y + 100)) << "left of the texture";
    EXPECT_FALSE(map->CanDragAt(-100000, 100000));
    EXPECT_FALSE(Mouse(WM_LBUTTONDOWN, POINT{tl.x + 1, tl.y + 1}));
    EXPECT_FALSE(map->IsPressed());
    // Ground beyond the hole's bounds that the corridor takes in shows as
    // grass: no texel the mask made opaque is black.
    const CachableTextureC* texture = map->GetRender().GetTexture();
    ASSERT_NE(texture, nullptr);
    int opaque = 0, black = 0;
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < texture->Width(); ++x) {
            uint32_t argb = 0;
            ASSERT_TRUE(ReadTexelA8R8G8B8(texture, x, y, &argb));
            if ((argb >> 24) == 0) continue;
            ++opaque;
            black += (argb & 0xFFFFFFu) == 0;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(black, 0) << "of " << opaque << " opaque texels";
}

INSTANTIATE_TEST_SUITE_P(Screens, OverheadGame,
                         ::testing::Values(Screen{SCREENMODE_1024x768, 1024}, Screen{SCREENMODE_800x600, 800}),
                         [](const auto& info) { return std::to_string(info.param.width); });

class OverheadMap : public OverheadGame {
protected:
    void SetUp() override { Boot(SCREENMODE_1024x768); }
};

// Marker indexes out of range (the viewed player -1 included) are ignored.
TEST_F(OverheadMap, MarkerIndexesAreChecked) {
    ASSERT_EQ(map->GetMarkers().size(), 2u);
    const auto before = map->GetMarkers();
    for (int i : {-1, 2, 1000, -1000}) {
        map->MoveMarker(i, 5, 5);
        map->ShowMarker(i);
        map->HideMarker(i);
    }
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(map->GetMarkers()[i].x, before[i].x);
        EXPECT_EQ(map->GetMarkers()[i].visible, before[i].visible);
    }
    hud->SelectPlayer(-1);
    map->SetPlayer(-1);
    ShowHole();
    map->PostState(OverheadViewShell::kBallStopped);
    MapFrame();
    for (const OverheadMarker& m : map->GetMarkers()) EXPECT_FALSE(m.visible);
}

// A new hole puts every marker at its player's tee, hidden; a stopped ball
// shows the viewed player's marker.
TEST_F(OverheadMap, MarkersStartAtTheTeesAndShowAfterTheShot) {
    ShowHole();
    CHole* hole = Hole();
    for (int i = 0; i < 2; ++i) {
        const OverheadMarker& m = map->GetMarkers()[static_cast<size_t>(i)];
        int x = -1, y = -1;
        map->GetRender().GetXYCoordinate(*hole->TeePosition(game.GetPlayer(i)->GetTee(true)), map->GetMapScale(), x, y);
        EXPECT_EQ(m.x, x);
        EXPECT_EQ(m.y, y);
        EXPECT_FALSE(m.visible);
    }
    EXPECT_EQ(map->GetLastHole(), game.GetHoleNumber());
    EXPECT_EQ(map->GetOverheadHole(), game.GetHoleNumber());
    map->PostState(OverheadViewShell::kBallStopped);
    MapFrame();
    EXPECT_TRUE(map->GetMarkers()[0].visible);
    EXPECT_FALSE(map->GetMarkers()[1].visible);
}

TEST(OverheadBallMarker, SizeFollowsTheHeightClamped) {
    struct Case {
        float height, size;
    } cases[] = {{0, 2}, {300, 4}, {600, 6}, {5000, 6}, {-40, 2}, {NAN, 2}, {INFINITY, 2}, {-INFINITY, 2}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(OverheadViewShell::BallMarkerSize(c.height), c.size) << c.height;
}

// The machine setting or the blocked adapter keep the map shut.
TEST_F(OverheadMap, SettingAndAdapterDecideWhetherTheMapShows) {
    EXPECT_TRUE(map->IsOpen());
    CMachineSettings* machine = CSystemCommand().GetMachineSettings();
    ASSERT_NE(machine, nullptr);
    machine->ShowOverhead(false);
    MessageInput msg{0, SHELLMSG_OVERHEAD_VIEW, 0, 0};
    EXPECT_FALSE(map->OnMessage(&msg)) << "other shells see it too";
    EXPECT_FALSE(map->IsOpen());
    map->FadeIn(0);
    EXPECT_FALSE(map->IsOpen());
    machine->ShowOverhead(true);
    map->OnMessage(&msg);
    EXPECT_TRUE(map->IsOpen());
    display.adapters[0].vendorId = OverheadViewShell::kBlockedVendor;
    EXPECT_FALSE(map->IsMapEnabled());
    map->OnMessage(&msg);
    EXPECT_FALSE(map->IsOpen());
    display.adapters[0].vendorId = 0;
}

// A press on the map shows the point's values; leaving the map ends the
// press at once; the release then is not the map's.
TEST_F(OverheadMap, PressShowsThePointUntilThePointerLeaves) {
    ShowHole();
    CHole* hole = Hole();
    OverheadInfoShell* info = map->GetInfo();
    EXPECT_FALSE(info->IsOpen());
    const POINT pin = ScreenOf(*hole->PinPosition());
    ASSERT_TRUE(Mouse(WM_LBUTTONDOWN, pin));
    EXPECT_TRUE(map->IsPressed());
    EXPECT_TRUE(info->IsOpen());
    EXPECT_NE(info->GetText(OverheadInfoShell::kDistanceToPoint).find("yds"), std::string::npos)
        << info->GetText(OverheadInfoShell::kDistanceToPoint);
    EXPECT_FALSE(info->GetText(OverheadInfoShell::kLie).empty());
    const std::string pinDistance = info->GetText(OverheadInfoShell::kDistanceToPin);
    EXPECT_TRUE(pinDistance == "0 ft" || pinDistance == "1 ft" || pinDistance == "2 ft") << pinDistance;
    const POINT tee = ScreenOf(*hole->TeePosition(static_cast<TeeType>(2)));
    ASSERT_TRUE(Mouse(WM_MOUSEMOVE, tee, MK_LBUTTON));
    EXPECT_NE(info->GetText(OverheadInfoShell::kDistanceToPin), pinDistance);
    const POINT tl = map->GetMapTopLeft();
    ASSERT_TRUE(Mouse(WM_MOUSEMOVE, POINT{tl.x - 50, tl.y - 50}, MK_LBUTTON));
    EXPECT_FALSE(map->IsPressed());
    EXPECT_FALSE(info->IsOpen());
    Mouse(WM_LBUTTONUP, POINT{tl.x - 50, tl.y - 50});
    EXPECT_FALSE(map->IsPressed());
}

// The info panel: invalid points change nothing; each column shows "---"
// on its own from 1000 yards or a 100-yard height difference.
TEST_F(OverheadMap, InfoColumnsAreJudgedSeparately) {
    OverheadInfoShell* info = map->GetInfo();
    CHole* hole = Hole();
    ASSERT_TRUE(info->SetPoint(*hole->PinPosition()));
    const std::string before = info->GetText(OverheadInfoShell::kDistanceToPoint);
    EXPECT_FALSE(info->SetPoint(APosition(NAN, 0, 0)));
    EXPECT_EQ(info->GetText(OverheadInfoShell::kDistanceToPoint), before);

    CPlayer* player = game.GetPlayer();
    ASSERT_NE(player, nullptr);
    const Position* q = player->GetPosition();
    const APosition* pin = hole->PinPosition();
    // A point 1000 yards from the player along x: the player column gives up.
    const float dx = pin->x > q->x ? 1.0f : -1.0f;
    ASSERT_TRUE(info->SetPoint(APosition(q->x - dx * 36000.0f, q->y, q->z)));
    EXPECT_EQ(info->GetText(OverheadInfoShell::kDistanceToPoint), "---");
    EXPECT_EQ(info->GetText(OverheadInfoShell::kHeightToPoint), "---");
    // The pin itself: figures in the pin column, signs by direction.
    ASSERT_TRUE(info->SetPoint(*pin));
    EXPECT_NE(info->GetText(OverheadInfoShell::kDistanceToPin), "---");
    EXPECT_NE(info->GetText(OverheadInfoShell::kDistanceToPoint), "---");

    // At 640 x 480 (the mode a fresh install plays) every label and value
    // fits its cell, so that neither is cut nor runs into its neighbour.
    ASSERT_EQ(display.SetMode(SCREENMODE_640x480, BITDEPTH_32, false, false), S_OK);
    OverheadInfoShell small(hud, POINT{0, 0});
    ASSERT_TRUE(small.SetPoint(*pin));
    ASSERT_EQ(display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, false, false), S_OK);
    for (const IndicatorShell::Part& part : small.GetParts()) {
        if (!part.text) continue;
        CString held;
        const std::string text = part.text->GetText(held);
        int w = 0, h = 0;
        ASSERT_TRUE(platform::MeasureText(text.c_str(), static_cast<int>(text.size()), part.text->GetFont(), &w, &h));
        EXPECT_LE(w, part.text->GetRect().Width()) << "\"" << text << "\" is wider than its cell";
        EXPECT_LE(h, part.text->GetRect().Height()) << "\"" << text << "\" is taller than its cell";
    }
}

TEST(OverheadInfoText, ShortDistancesAndSignedHeights) {
    struct Case {
        float inches;
        bool height;
        const char* text;
    } cases[] = {
        {36 * 150, false, "150 yds"}, {36 * 30, false, "30 yds"}, {36 * 29, false, "87 ft"}, {0, false, "0 ft"},
        {120, true, "+10 ft"},        {-120, true, "-10 ft"},     {0, true, "0 ft"},         {NAN, false, "0 ft"},
    };
    for (const Case& c : cases) EXPECT_EQ(OverheadInfoShell::PrintShortDistance(c.inches, c.height), c.text);
}

// The map, its markers and the info panel over the course view, kept in
// VO_KEEP_SCREENSHOTS when set.
TEST_P(OverheadGame, PictureOfTheMapOverTheCourseView) {
    ShowHole();
    map->PostState(OverheadViewShell::kBallStopped);
    MapFrame();
    CHole* hole = Hole();
    const POINT pin = ScreenOf(*hole->PinPosition());
    ASSERT_TRUE(Mouse(WM_LBUTTONDOWN, pin));
    for (int i = 0; i < 40; ++i) Frame();
    Picture("overhead_" + std::to_string(GetParam().width));
    platform::FrameBuffer& fb = display.GetFrameBuffer();
    // Inside the outline the map's ground shows; the info panel's light background below it.
    const OverheadInfoShell* info = map->GetInfo();
    const uint32_t c = fb.GetPixel(info->GetPosition().x + 2, info->GetPosition().y + info->GetPanelHeight() - 3);
    EXPECT_GT((c >> 8) & 0xFF, 0xA0u) << std::hex << c;
    uint32_t texel = 0;
    POINT t;
    ASSERT_TRUE(map->TexelAt(pin, &t));
    ASSERT_TRUE(ReadTexelA8R8G8B8(map->GetRender().GetTexture(), t.x, t.y, &texel));
    EXPECT_EQ(texel >> 24, 0xFFu);
}

}  // namespace
