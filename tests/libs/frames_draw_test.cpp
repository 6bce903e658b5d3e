// Frames drawn by the animator into the display's frame buffer.
#include <unistd.h>

#include <memory>

#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "tests/support/frames_fixture.h"
#include "tests/support/TestSupport.h"

namespace {

class FramesDraw : public DisplayFixture {};

int CountDiffering(const platform::FrameBuffer& a, const platform::FrameBuffer& b, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

TEST_F(FramesDraw, ImageAndTextFramesDrawAndSaveAsPng) {
    Animator animator;
    // The message box panel (380 x 180) at (100, 100).
    ShowAnimate panel(new SurfaceFrame(11144, CPoint(100, 100), 1.0f, GetBmpInstance(), nullptr), 11, 1, 0);
    animator.AddAnimation(&panel);
    ASSERT_TRUE(animator.UpdateAnimations());
    platform::FrameBuffer withoutText = Picture();

    EXPECT_EQ(panel.GetFrame()->GetRect(), CRect(100, 100, 480, 280));
    EXPECT_EQ(Picture().GetPixel(50, 50), 0xFF000000u) << "outside the panel stays background";
    EXPECT_NE(Picture().GetPixel(300, 250), 0xFF000000u) << "the panel is drawn";

    TextInfo info("Hole 18  Par 4", CRect(120, 120, 460, 160), 20, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF,
                  0xFFFFFFFF);
    StillAnimate text(new TextFrame(&info), 12, 1, 0);
    animator.AddAnimation(&text);
    ASSERT_TRUE(animator.UpdateAnimations());

    RECT textArea{120, 120, 460, 160};
    EXPECT_GT(CountDiffering(withoutText, Picture(), textArea), 50) << "pixels under the text differ";
    RECT below{100, 170, 480, 280};
    EXPECT_EQ(CountDiffering(withoutText, Picture(), below), 0) << "nothing drawn outside the text rectangle";

    testing_support::TempDir dir;
    std::string path = dir.File("frames.png");
    ASSERT_TRUE(Picture().SavePng(path));
    platform::FrameBuffer back;
    ASSERT_TRUE(LoadPngFile(path.c_str(), &back));
    ASSERT_EQ(back.Width(), 800);
    ASSERT_EQ(back.Height(), 600);
    EXPECT_EQ(CountDiffering(back, Picture(), back.Bounds()), 0);
    // The same picture with zeros after its end up to one byte over 64 MB
    // (sparse): refused on its size, not read.
    ASSERT_EQ(0, truncate(path.c_str(), (64l << 20) + 1));
    EXPECT_FALSE(LoadPngFile(path.c_str(), &back));
}

TEST_F(FramesDraw, TextShadowAndFadeFollowTheRecord) {
    Animator animator;
    TextInfo plain("Shadow", CRect(10, 10, 200, 40), 20, DT_SINGLELINE, 0xFFFFFF, 0xFFFFFFFF);
    TextInfo shadowed("Shadow", CRect(10, 10, 200, 40), 20, DT_SINGLELINE, 0xFFFFFF, 0x0000FF);
    StillAnimate anim(new TextFrame(&plain), 11, 1, 0);
    animator.AddAnimation(&anim);
    animator.UpdateAnimations();
    platform::FrameBuffer plainPicture = Picture();

    anim.SetFirstFrame(new TextFrame(&shadowed), 0);
    animator.UpdateAnimations();
    bool sawRed = false;
    for (int y = 10; y < 45; ++y)
        for (int x = 10; x < 205; ++x) sawRed |= (Picture().GetPixel(x, y) & 0x00FFFFFF) == 0x00FF0000;
    EXPECT_TRUE(sawRed) << "the red shadow (COLORREF 0x0000FF) shows beside the text";

    anim.Fade(0.0f);
    animator.UpdateAnimations();
    RECT area{0, 0, 220, 60};
    platform::FrameBuffer black(800, 600);
    EXPECT_EQ(CountDiffering(black, Picture(), area), 0) << "a text faded to 0 draws nothing";
    (void)plainPicture;
}

TEST_F(FramesDraw, ClipRectangleLimitsAnImageFrame) {
    Animator animator;
    std::unique_ptr<CachableTextureC> red(SolidTexture(100, 100, 0xFFFF0000));
    CRect clip(0, 0, 150, 150);
    ShowAnimate anim(new PassedSurfaceFrame(red.get(), CPoint(100, 100), 1.0f, &clip), 11, 1, 0);
    animator.AddAnimation(&anim);
    animator.UpdateAnimations();
    EXPECT_EQ(anim.GetFrame()->GetRect(), CRect(100, 100, 150, 150));
    EXPECT_EQ(Picture().GetPixel(149, 149), 0xFFFF0000u);
    EXPECT_EQ(Picture().GetPixel(150, 120), 0xFF000000u);
    EXPECT_EQ(Picture().GetPixel(120, 150), 0xFF000000u);
}

TEST_F(FramesDraw, ScaledTiledAndRotatedFramesCoverTheirAreas) {
    Animator animator;
    std::unique_ptr<CachableTextureC> green(SolidTexture(10, 20, 0xFF00FF00));
    ShowAnimate scaled(new PassedSurfaceFrame(green.get(), CPoint(0, 0), 2.0f, nullptr), 11, 1, 0);
    TiledSurfaceFrame* tiled = new TiledSurfaceFrame(2767, CPoint(300, 0), CSize(40, 40), 1.0f, nullptr, nullptr);
    ShowAnimate tiles(tiled, 11, 1, 0);
    TextureFrame* turned = new TextureFrame(green.get(), CPoint(500, 100), 1.0f);
    StillAnimate rotated(turned, 11, 1, 0);
    turned->Rotate(3.14159265f / 2.0f);
    for (Animate* a : {static_cast<Animate*>(&scaled), static_cast<Animate*>(&tiles), static_cast<Animate*>(&rotated)})
        animator.AddAnimation(a);
    animator.UpdateAnimations();

    EXPECT_EQ(scaled.GetFrame()->GetRect(), CRect(0, 0, 20, 40));
    EXPECT_EQ(Picture().GetPixel(19, 39), 0xFF00FF00u);
    EXPECT_EQ(Picture().GetPixel(20, 39), 0xFF000000u);

    EXPECT_EQ(tiled->GetRect(), CRect(300, 0, 340, 40));
    // The 16 x 16 icon repeats: its frame line shows again at x = 316.
    EXPECT_EQ(Picture().GetPixel(300, 5), Picture().GetPixel(316, 5));
    EXPECT_EQ(Picture().GetPixel(341, 5), 0xFF000000u);

    // 10 x 20 turned a quarter: 20 wide, 10 high about the centre (505, 110).
    CRect r = turned->GetRect();
    EXPECT_NEAR(r.Width(), 20, 1);
    EXPECT_NEAR(r.Height(), 10, 1);
    EXPECT_EQ(Picture().GetPixel(497, 110), 0xFF00FF00u);
    EXPECT_EQ(Picture().GetPixel(505, 102), 0xFF000000u);
}

// Sizes reaching past the int range stop at its end; a tiled area that long
// still draws only the tiles over the picture.
TEST_F(FramesDraw, SizesAndTilesReachingTheEndOfTheIntRange) {
    TextInfo info("Far", CRect(0, 0, 10, 10), 12, DT_LEFT, 0xFFFFFF, 0xFFFFFFFF);
    TextFrame text(&info);
    text.Move(APosition(1.0e8f, 1.0e8f, 0.0f));
    EXPECT_TRUE(text.Size(CSize(INT32_MAX, INT32_MAX)));
    EXPECT_EQ(text.GetRect(), CRect(100000000, 100000000, INT32_MAX, INT32_MAX));
    text.Move(APosition(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(text.Size(CSize(INT32_MAX, INT32_MAX)));
    text.Move(APosition(1.0e8f, 1.0e8f, 0.0f));
    EXPECT_EQ(text.GetRect(), CRect(100000000, 100000000, INT32_MAX, INT32_MAX)) << "moved with the largest size";

    Animator animator;
    TiledSurfaceFrame* tiled = new TiledSurfaceFrame(2767, CPoint(300, 0), CSize(40, 40), 1.0f, nullptr, nullptr);
    ShowAnimate tiles(tiled, 11, 1, 0);
    EXPECT_TRUE(tiled->Size(CSize(INT32_MAX, 40)));
    tiled->Move(APosition(200.0f, 0.0f, 0.0f));
    tiled->Move(APosition(300.0f, 0.0f, 0.0f));
    animator.AddAnimation(&tiles);
    animator.UpdateAnimations();
    EXPECT_EQ(tiled->GetRect().right, INT32_MAX);
    EXPECT_EQ(Picture().GetPixel(300, 5), Picture().GetPixel(316, 5));
    EXPECT_EQ(Picture().GetPixel(300, 5), Picture().GetPixel(796, 5)) << "tiles reach the picture's right edge";
}

TEST_F(FramesDraw, SurfaceFrameSwapsToAnotherBitmap) {
    Animator animator;
    ShowAnimate button(new SurfaceFrame(11145, CPoint(10, 10), 1.0f, GetBmpInstance(), nullptr), 11, 1, 0);
    animator.AddAnimation(&button);
    animator.UpdateAnimations();
    uint32_t up = Picture().GetPixel(40, 15);
    EXPECT_EQ(button.GetFrame()->CFrame(), 11145);

    EXPECT_TRUE(button.SwapAnim(11146));
    EXPECT_FALSE(button.SwapAnim(11146)) << "the same bitmap again changes nothing";
    animator.UpdateAnimations();
    EXPECT_EQ(button.GetFrame()->CFrame(), 11146);
    EXPECT_NE(Picture().GetPixel(40, 15), up);
    EXPECT_FALSE(button.SwapAnim(0)) << "id 0 holds no picture";
    EXPECT_EQ(button.GetFrame()->CFrame(), 11146);
}

TEST(FrameDefaults, BaseQueriesAndAspectRatio) {
    struct Bare : AnimFrame {
        bool SelectFrame(unsigned short) override { return false; }
        bool LoadFrame(unsigned short) override { return false; }
    } bare;
    EXPECT_EQ(bare.CWidth(), 0.0f);
    EXPECT_EQ(bare.CHeight(), 0.0f);
    EXPECT_EQ(bare.CRotate(), 0.0f);
    EXPECT_EQ(bare.CScale(), 1.0f);
    EXPECT_FALSE(bare.IsGolfer());
    EXPECT_FALSE(bare.Swap(5));

    Animator animator;
    EXPECT_NEAR(animator.GetAspectRatio(), 1.3333f, 1e-4);
    EXPECT_TRUE(animator.Resize(CSize(1024, 768), D3DFMT_R5G6B5));
    EXPECT_NEAR(animator.GetAspectRatio(), 1.3333f, 1e-4);
    EXPECT_FALSE(animator.Resize(CSize(0, 768), D3DFMT_R5G6B5));
}

TEST(FramesNoDisplay, AnimatorWithoutDisplayDrawsNothing) {
    ASSERT_EQ(GetDisplay(), nullptr);
    Animator animator;
    ShowAnimate panel(new SurfaceFrame(11144, CPoint(0, 0), 1.0f, nullptr, nullptr), 11, 1, 0);
    animator.AddAnimation(&panel);
    EXPECT_EQ(animator.GetTarget(), nullptr);
    EXPECT_FALSE(animator.UpdateAnimations());
}

}  // namespace
