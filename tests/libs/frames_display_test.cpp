// The display's modes and paths and the renderer's drawing and projection.
#include <cmath>
#include <memory>
#include <thread>

#include "engine/DeviceResource.h"
#include "engine/Display.h"
#include "engine/Render3D.h"
#include "tests/support/frames_fixture.h"
#include "platform/win_api.h"

namespace {

struct ModeCase {
    ScreenModeE mode;
    BitDepthE depth;
    bool software;
    bool available;
    int width;
    int height;
};

class DisplayModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModes, AvailabilitySetModeAndPathAgree) {
    const ModeCase& c = GetParam();
    CDisplay display;
    // Start on the other path, so a refused mode shows that it changed nothing.
    ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_16, !c.software, false), S_OK);
    EXPECT_EQ(display.IsModeAvailable(c.mode, c.depth, c.software), c.available);
    HRESULT hr = display.SetMode(c.mode, c.depth, c.software, false);
    if (c.available) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(display.IsHardware(), !c.software);
        EXPECT_EQ(display.GetRenderer()->GetCaps().DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT,
                  c.software ? 0u : D3DDEVCAPS_HWTRANSFORMANDLIGHT);
        EXPECT_EQ(display.FullScreenRect(), CRect(0, 0, c.width, c.height));
        EXPECT_EQ(display.GetFrameBuffer().Width(), c.width);
        EXPECT_EQ(display.GetFrameBuffer().Height(), c.height);
        EXPECT_EQ(display.GetRenderer()->Width(), c.width);
        EXPECT_EQ(display.GetRenderer()->Height(), c.height);
    } else {
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(display.FullScreenRect(), CRect(0, 0, 800, 600)) << "a refused mode leaves the old one";
        EXPECT_EQ(display.IsHardware(), c.software) << "and the old path";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayModes,
    ::testing::Values(ModeCase{SCREENMODE_640x480, BITDEPTH_16, true, true, 640, 480},
                      ModeCase{SCREENMODE_800x600, BITDEPTH_32, true, true, 800, 600},
                      ModeCase{SCREENMODE_1024x768, BITDEPTH_32, true, true, 1024, 768},
                      ModeCase{SCREENMODE_1280x1024, BITDEPTH_16, true, true, 1280, 1024},
                      ModeCase{SCREENMODE_640x480, BITDEPTH_32, false, true, 640, 480},
                      ModeCase{SCREENMODE_800x600, BITDEPTH_16, false, true, 800, 600},
                      ModeCase{SCREENMODE_1024x768, BITDEPTH_16, false, true, 1024, 768},
                      ModeCase{SCREENMODE_1280x1024, BITDEPTH_32, false, true, 1280, 1024},
                      ModeCase{SCREENMODE_960x720, BITDEPTH_16, true, false, 0, 0},
                      ModeCase{SCREENMODE_1152x864, BITDEPTH_32, false, false, 0, 0},
                      ModeCase{static_cast<ScreenModeE>(9), BITDEPTH_16, false, false, 0, 0},
                      ModeCase{SCREENMODE_800x600, static_cast<BitDepthE>(2), true, false, 0, 0},
                      ModeCase{SCREENMODE_800x600, static_cast<BitDepthE>(2), false, false, 0, 0}));

TEST(Display, HardwareByDefaultWithCapsAndTheFrontEndFlag) {
    CDisplay display;
    EXPECT_TRUE(display.IsHardware());
    EXPECT_TRUE(display.CanRunHWAccelerated());
    EXPECT_GT(display.GetTotalVRAM(), 0u);
    const DWORD hw = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
    EXPECT_EQ(display.GetCaps()->DevCaps & hw, hw);
    EXPECT_EQ(display.GetRenderer()->GetCaps().DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT,
              D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(display.IsDeviceReady());
    EXPECT_EQ(display.FullScreenRect(), CRect(0, 0, 800, 600)) << "usable before the first SetMode";

    ASSERT_EQ(display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, true, true), S_OK);
    EXPECT_TRUE(display.IsInFrontEnd());
    EXPECT_EQ(display.GetAdapterInfo(0).displayFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(display.GetCaps()->DevCaps & hw, hw) << "the adapter keeps its caps on the software path";
    ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_16, true, false), S_OK);
    EXPECT_FALSE(display.IsInFrontEnd());
    EXPECT_EQ(display.GetAdapterInfo(0).displayFormat, D3DFMT_R5G6B5);

    display.ForceToGameBitDepth(32, SCREENMODE_800x600);
    ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_16, true, false), S_OK);
    EXPECT_EQ(display.GetDepth(), BITDEPTH_32);
}

TEST(Display, RestoringTheModeKeepsItsPath) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "hardware");
        CDisplay display;
        ASSERT_EQ(display.SetMode(SCREENMODE_1024x768, BITDEPTH_16, software, false), S_OK);
        display.Release();
        ASSERT_EQ(display.RestoreSelectedMode(nullptr), S_OK);
        EXPECT_EQ(display.IsHardware(), !software);
        EXPECT_EQ(display.FullScreenRect(), CRect(0, 0, 1024, 768));
    }
}

TEST(Display, ReleaseDropsTheDeviceUntilTheModeIsRestored) {
    CDisplay display;
    Render3D* r = display.GetRenderer();
    EXPECT_EQ(r->BeginScene(), S_OK);
    EXPECT_EQ(r->EndScene(), S_OK);
    display.Release();
    EXPECT_FALSE(display.IsDeviceReady());
    EXPECT_TRUE(FAILED(r->BeginScene())) << "no scene without a device";
    EXPECT_FALSE(r->Clear(nullptr, D3DCLEAR_TARGET));
    EXPECT_EQ(display.RestoreSelectedMode(nullptr), S_OK);
    EXPECT_TRUE(display.IsDeviceReady());
    EXPECT_EQ(r->BeginScene(), S_OK);
    EXPECT_EQ(r->EndScene(), S_OK);
}

TEST(Display, LockHolderHoldsTheDisplayLock) {
    CDisplay display;
    {
        CDirectDrawLock hold(&display);
        EXPECT_TRUE(hold.IsLocked());
        EXPECT_EQ(hold->FullScreenRect().Width(), 800);
    }
    // Re-entrant on one thread; after the holder is gone another thread may take it.
    bool taken = false;
    std::thread other([&] {
        CSingleLock l(&display.GetLock(), true);
        taken = l.IsLocked();
    });
    other.join();
    EXPECT_TRUE(taken);
}

class Renderer : public DisplayFixture {};

TEST_F(Renderer, ClearFillsWithTheBackgroundColour) {
    Render3D* r = GetGlobalRenderer();
    ASSERT_EQ(r, display.GetRenderer());
    r->SetBackgroundColor(0x10, 0x20, 0x30);
    CRect part(10, 10, 20, 20);
    EXPECT_TRUE(r->Clear(&part, D3DCLEAR_TARGET));
    EXPECT_EQ(Picture().GetPixel(15, 15), 0xFF102030u);
    EXPECT_EQ(Picture().GetPixel(25, 15), 0xFF000000u);
    EXPECT_TRUE(r->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(Picture().GetPixel(799, 599), 0xFF102030u);
}

TEST_F(Renderer, BltCutsTheTextureToTheRectangle) {
    // A progress bar: 100 x 10 texture, rectangle cut to 40 % of its width.
    std::unique_ptr<CachableTextureC> bar(SolidTexture(100, 10, 0xFFFFFF00));
    Render3D* r = GetGlobalRenderer();
    CRect rect(50, 50, 90, 60);
    EXPECT_TRUE(r->Blt(rect, bar.get(), 1.0f, false, 1.0f));
    EXPECT_EQ(Picture().GetPixel(89, 55), 0xFFFFFF00u);
    EXPECT_EQ(Picture().GetPixel(90, 55), 0xFF000000u);

    // Stretched at scale 0.5: 50 x 5.
    CRect big(0, 100, 200, 200);
    EXPECT_TRUE(r->Blt(big, bar.get(), 0.5f, true, 1.0f));
    EXPECT_EQ(Picture().GetPixel(49, 104), 0xFFFFFF00u);
    EXPECT_EQ(Picture().GetPixel(50, 104), 0xFF000000u);
    EXPECT_EQ(Picture().GetPixel(10, 105), 0xFF000000u);
    EXPECT_FALSE(r->Blt(big, nullptr, 1.0f, false, 1.0f));
}

// Scales far past the screen: the picture still covers what it should, and
// nothing is converted out of the int range.
TEST_F(Renderer, HugeScalesStillCoverThePicture) {
    std::unique_ptr<CachableTextureC> red(SolidTexture(2, 2, 0xFFFF0000));
    Render3D* r = GetGlobalRenderer();
    CRect rect(10, 10, 50, 50);
    EXPECT_TRUE(r->Blt(rect, red.get(), 1.0e10f, true, 1.0f));
    EXPECT_EQ(Picture().GetPixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Picture().GetPixel(50, 20), 0xFF000000u) << "cut to the rectangle";

    CSprite* sprite = nullptr;
    ASSERT_EQ(r->CreateSprite(sprite), S_OK);
    struct Case {
        const char* what;
        float scale;
        float rotation;
    };
    for (Case c : {Case{"axis-aligned", 1.0e10f, 0.0f}, Case{"rotated", 1.0e10f, 0.1f}}) {
        Picture().Fill(nullptr, 0xFF000000u);
        D3DXVECTOR2 scaling{c.scale, c.scale};
        EXPECT_EQ(sprite->Draw(red.get(), nullptr, &scaling, nullptr, c.rotation, nullptr, 0xFFFFFFFFu), S_OK) << c.what;
        EXPECT_EQ(Picture().GetPixel(5, 5), 0xFFFF0000u) << c.what;
    }
    // A transform that is not a number draws nothing.
    Picture().Fill(nullptr, 0xFF000000u);
    D3DXVECTOR2 one{1.0f, 1.0f}, lost{NAN, 0.0f};
    EXPECT_NE(sprite->Draw(red.get(), nullptr, &one, nullptr, NAN, nullptr, 0xFFFFFFFFu), S_OK);
    EXPECT_NE(sprite->Draw(red.get(), nullptr, &one, nullptr, 0.0f, &lost, 0xFFFFFFFFu), S_OK);
    EXPECT_EQ(Picture().GetPixel(0, 0), 0xFF000000u);
    sprite->Release();
}

TEST_F(Renderer, ProjectionRoundTripsThroughTheGround) {
    Render3D* r = GetGlobalRenderer();
    r->SetViewer(D3DXVECTOR3(0.0f, 100.0f, -500.0f), D3DXVECTOR3(0.0f, -0.2f, 1.0f), 0.0f);
    float sx = 0, sy = 0;
    ASSERT_TRUE(r->GlobalToScreen(30.0f, 0.0f, 200.0f, sx, sy, true));
    float gx = 0, gy = 0, gz = 0;
    ASSERT_TRUE(r->ScreenToGlobal(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), gx, gy, gz, true));
    EXPECT_NEAR(gx, 30.0f, 3.0f);
    EXPECT_NEAR(gz, 200.0f, 8.0f);
    EXPECT_EQ(gy, 0.0f);
    EXPECT_FALSE(r->GlobalToScreen(0.0f, 0.0f, -1000.0f, sx, sy, false)) << "behind the viewer";
    EXPECT_FALSE(r->ScreenToGlobal(400, 0, gx, gy, gz, true)) << "sky: no ground";
    EXPECT_NEAR(r->GetHeading(), 0.0f, 1e-6);
    r->SetViewer(D3DXVECTOR3(0, 100, 0), D3DXVECTOR3(1, 0, 0), 0.0f);
    EXPECT_NEAR(r->GetHeading(), 3.14159265f / 2.0f, 1e-5);
}

TEST_F(Renderer, SunPositionIsACopy) {
    Render3D* r = GetGlobalRenderer();
    D3DXVECTOR3 sun = r->GetSunPosition();
    sun.x += 1000.0f;
    EXPECT_NE(r->GetSunPosition().x, sun.x);
}

TEST_F(Renderer, PresentShowsThePictureInTheWindow) {
    platform::ForceHeadless(true);
    HWND w = platform::CreateWindowFor(nullptr, "frames", 800, 600, false);
    ASSERT_NE(w, nullptr);
    display.SetWindow(w);
    Picture().Fill(nullptr, 0xFF336699u);
    auto* dev = display.GetRenderer();
    int before = dev->PresentCount();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(dev->PresentCount(), before + 1);
    EXPECT_FALSE(dev->IsUsingFrontBuffer());
    DestroyWindow(w);
}

TEST(VertexBuffers, HandleWithoutBaseIsZeroAndSharesOnCopy) {
    CVertexBuffer empty;
    EXPECT_EQ(static_cast<int>(empty), 0);
    EXPECT_EQ(static_cast<CVertexBufferBase*>(empty), nullptr);

    CDisplay display;
    CVertexBuffer vb;
    ASSERT_EQ(display.GetRenderer()->CreateVertexBufferManaged(64, 0, 0, vb), S_OK);
    EXPECT_EQ(static_cast<int>(vb), 1);
    _D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(vb->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);

    BYTE* data = nullptr;
    EXPECT_EQ(vb->Lock(60, 8, &data, 0), E_FAIL) << "a lock past the end fails";
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), S_OK);
    data[63] = 7;
    EXPECT_EQ(vb->Lock(0, 0, &data, 0), E_FAIL) << "already locked";
    EXPECT_EQ(vb->Unlock(), S_OK);
    {
        CVertexBuffer copy = vb;
        BYTE* again = nullptr;
        ASSERT_EQ(copy->Lock(63, 1, &again, 0), S_OK);
        EXPECT_EQ(*again, 7);
        copy->Unlock();
    }
    EXPECT_EQ(static_cast<int>(vb), 1) << "the copy's end leaves the buffer alive";
    EXPECT_EQ(display.GetRenderer()->CreateVertexBuffer(0, 0, 0, vb, D3DPOOL_DEFAULT), E_INVALIDARG);
}

TEST(DirectDrawSurface, LocksFailWithoutADeviceSurface) {
    CDirectDrawSurface8 s;
    EXPECT_EQ(static_cast<int>(s), 0);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(s.LockRect(&locked, nullptr, 0), E_FAIL);
    EXPECT_EQ(CDXObject::DDERR(E_OUTOFMEMORY), E_OUTOFMEMORY);
}

}  // namespace

namespace {

// Rectangles and places at the ends of the int range draw nothing and
// convert nothing out of it.
TEST_F(Renderer, FarPlacesDrawNothing) {
    std::unique_ptr<CachableTextureC> red(SolidTexture(2, 2, 0xFFFF0000));
    Render3D* r = GetGlobalRenderer();
    CRect far(INT32_MAX - 20, INT32_MAX - 20, INT32_MAX, INT32_MAX);
    EXPECT_FALSE(r->Blt(far, red.get(), 1.0e10f, true, 1.0f));
    EXPECT_FALSE(r->Blt(far, red.get(), 1.0f, false, 1.0f));

    CD3DFont font("Arial", 16);
    ASSERT_EQ(font.InitDeviceObjects(r), S_OK);
    ASSERT_EQ(font.RestoreDeviceObjects(), S_OK);
    for (float place : {3.0e9f, -3.0e9f, 2147483000.0f}) EXPECT_EQ(font.DrawText(place, place, 0xFFFFFFFF, "Par 4"), S_OK);
    EXPECT_EQ(font.DrawText(NAN, 10, 0xFFFFFFFF, "Par 4"), E_FAIL);
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(Picture().GetPixel(x, y), 0xFF000000u) << x << "," << y;
}

TEST_F(Renderer, FontDrawsOnlyWhileItsDeviceObjectsAreRestored) {
    CD3DFont font("Arial", 16);
    EXPECT_EQ(font.DrawText(10, 10, 0xFFFFFFFF, "Par 4"), E_FAIL) << "not bound to a renderer";
    ASSERT_EQ(font.InitDeviceObjects(GetGlobalRenderer()), S_OK);
    SIZE size{};
    ASSERT_EQ(font.GetTextExtent("Par 4", &size), S_OK);
    EXPECT_GT(size.cx, 10);
    font.InvalidateDeviceObjects();
    EXPECT_EQ(font.DrawText(10, 10, 0xFFFFFFFF, "Par 4"), E_FAIL) << "a lost device draws nothing";
    ASSERT_EQ(font.RestoreDeviceObjects(), S_OK);
    CD3DText text(&font, "Par 4", 10, 10, 0xFFFFFFFF);
    ASSERT_EQ(text.Draw(), S_OK);
    int lit = 0;
    for (int y = 10; y < 10 + size.cy; ++y)
        for (int x = 10; x < 10 + size.cx; ++x) lit += Picture().GetPixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 20);
    text.InvalidateDeviceObjects();
    EXPECT_EQ(text.Draw(), E_FAIL);
}

}  // namespace
