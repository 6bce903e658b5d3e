// Bitmaps of the bitmap library, picture files and the texture cache.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/ImageRes.h"
#include "engine/TextRes.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"
#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

TEST(Bitmaps, SizesComeFromTheTableOrTheCaller) {
    platform::FrameBuffer fb;
    ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), 11144, &fb));
    EXPECT_EQ(fb.Width(), 380);
    EXPECT_EQ(fb.Height(), 180);
    ASSERT_TRUE(imageres::LoadBitmap(nullptr, 11144, &fb, 100, 40));
    EXPECT_EQ(fb.Width(), 100);
    EXPECT_EQ(fb.Height(), 40);
    ASSERT_TRUE(imageres::LoadBitmap(GetTxtInstance(), 4321, &fb));
    EXPECT_EQ(fb.Width(), 64) << "ids the table does not name are small panels";

    EXPECT_FALSE(imageres::LoadBitmap(GetBmpInstance(), 0, &fb)) << "id 0 holds no picture";
    HINSTANCE stranger = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x1234));
    EXPECT_FALSE(imageres::LoadBitmap(stranger, 11144, &fb));
    EXPECT_EQ(fb.Width(), 64) << "a refused load leaves the picture alone";
}

TEST(Bitmaps, ButtonsCarryTheirLabel) {
    imageres::DefineBitmap(60001, {120, 30, imageres::Look::ButtonUp, nullptr});
    imageres::DefineBitmap(60002, {120, 30, imageres::Look::ButtonUp, "Continue"});
    platform::FrameBuffer bare, labelled;
    ASSERT_TRUE(imageres::LoadBitmap(nullptr, 60001, &bare));
    ASSERT_TRUE(imageres::LoadBitmap(nullptr, 60002, &labelled));
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) differ += bare.GetPixel(x, y) != labelled.GetPixel(x, y);
    EXPECT_GT(differ, 40);
    // The label stays inside the button's middle.
    EXPECT_EQ(bare.GetPixel(2, 15), labelled.GetPixel(2, 15));

    imageres::BitmapLook look{};
    ASSERT_TRUE(imageres::FindBitmap(60002, &look));
    EXPECT_STREQ(look.label, "Continue");
    EXPECT_FALSE(imageres::FindBitmap(0, &look));
}

TEST(Textures, CopiesShareThePictureAndSurviveTheOriginal) {
    auto* original = new CachableTextureC;
    ASSERT_TRUE(original->Load(7, 11134, 1));
    EXPECT_EQ(original->Width(), 296);
    CachableTextureC copy = *original;
    delete original;
    ASSERT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.Height(), 20);
    copy.ReleaseImage();
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.Image(), nullptr);
}

TEST(Textures, PictureFilesLoadAndBadFilesAreRefused) {
    testing_support::TempDir dir;
    platform::FrameBuffer picture(3, 2, 0xFF102030u);
    picture.SetPixel(2, 1, 0xFFABCDEFu);
    std::string good = dir.File("Picture.png");
    ASSERT_TRUE(picture.SavePng(good));

    CachableTextureC t;
    ASSERT_TRUE(t.Load(7, good.c_str()));
    ASSERT_EQ(t.Width(), 3);
    EXPECT_EQ(t.Image()->GetPixel(2, 1), 0xFFABCDEFu);
    EXPECT_EQ(t.Image()->GetPixel(0, 0), 0xFF102030u);

    // Not a picture, a cut-off picture and a missing file: refused, the old picture kept.
    std::string text = dir.File("notes.png");
    ASSERT_TRUE(testing_support::WriteFile(text, "this is not a picture"));
    std::string all = testing_support::ReadFile(good);
    std::string cut = dir.File("cut.png");
    ASSERT_TRUE(testing_support::WriteFile(cut, all.substr(0, all.size() / 2)));
    for (const std::string& bad : {text, cut, dir.File("missing.png")}) {
        EXPECT_FALSE(t.Load(7, bad.c_str())) << bad;
        EXPECT_EQ(t.Width(), 3) << bad;
    }
}

TEST(TextureCache, SharesTexturesBySlotAndBitmap) {
    testing_support::TempDir dir;
    std::string a = dir.File("a.png"), b = dir.File("b.png");
    ASSERT_TRUE(platform::FrameBuffer(4, 4, 0xFFFF0000u).SavePng(a));
    ASSERT_TRUE(platform::FrameBuffer(8, 2, 0xFF00FF00u).SavePng(b));

    TextureCacheC* cache = GetTextureCache();
    ASSERT_EQ(cache, GetTextureCache());
    CachableTextureC* first = cache->GetTexture(3, CString(a.c_str()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCacheSlot(), 3);
    EXPECT_EQ(cache->GetTexture(3, CString(a.c_str())), first);
    // Another file in the same slot replaces the slot's picture; holders see it.
    EXPECT_EQ(cache->GetTexture(3, CString(b.c_str())), first);
    EXPECT_EQ(first->Width(), 8);
    EXPECT_EQ(cache->GetTexture(4, CString(dir.File("none.png").c_str())), nullptr);

    CachableTextureC* bar = cache->GetTexture(static_cast<short>(11134), nullptr, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(cache->GetTexture(static_cast<short>(11134), nullptr, 0), bar);
    EXPECT_EQ(cache->GetTexture(static_cast<short>(0), nullptr, 0), nullptr);
    EXPECT_EQ(cache->Count(), 2);

    DeleteTextureCache();
    EXPECT_NE(GetTextureCache(), nullptr);
    EXPECT_EQ(GetTextureCache()->Count(), 0);
    DeleteTextureCache();
}

TEST(FrameBuffer, ClipFillBlendAndRefusedSizes) {
    platform::FrameBuffer fb(10, 10, 0xFF000000u);
    RECT clip{2, 2, 5, 5};
    fb.SetClip(&clip);
    fb.Fill(nullptr, 0xFFFFFFFFu);
    EXPECT_EQ(fb.GetPixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(fb.GetPixel(5, 5), 0xFF000000u);
    fb.SetClip(nullptr);
    RECT all = fb.Bounds();
    fb.FillBlend(all, 0x80FF0000u);
    EXPECT_EQ(fb.GetPixel(0, 0) & 0x00FF0000u, 0x00800000u);
    EXPECT_EQ(fb.GetPixel(-1, 0), 0u);
    EXPECT_FALSE(fb.Resize(-1, 10));
    EXPECT_FALSE(fb.Resize(100000, 10));
    EXPECT_EQ(fb.Width(), 10);

    // Text measured with the Arial stand-in; nothing drawn for an empty font height.
    int w = 0, h = 0;
    ASSERT_TRUE(platform::MeasureText("Golf", -1, platform::FontSpec{}, &w, &h));
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 8);
    platform::FontSpec bold;
    bold.bold = true;
    int wb = 0;
    ASSERT_TRUE(platform::MeasureText("Golf", -1, bold, &wb, nullptr));
    EXPECT_GE(wb, w);
    RECT calc{0, 0, 40, 0};
    int lines = fb.DrawText("one two three four", -1, &calc, DT_WORDBREAK | DT_CALCRECT, platform::FontSpec{}, 0xFFFFFFFF);
    EXPECT_GT(lines, h) << "long text wraps onto more lines";
}

// Rectangles far larger than the picture: only the visible part is worked
// out, and the arithmetic does not leave the int range.
TEST(FrameBuffer, HugeRectanglesDrawTheirVisiblePart) {
    platform::FrameBuffer fb(4, 4, 0xFF000000u);
    RECT tall{0, -10'000'000, 4, 10'000'004};
    fb.FillGradient(tall, 0xFF000000u, 0xFFFFFFFFu);
    unsigned grey = fb.GetPixel(0, 0) & 0xFF;
    EXPECT_GE(grey, 120u) << "half way down the gradient";
    EXPECT_LE(grey, 135u);

    platform::FrameBuffer src(2, 1, 0xFFFF0000u);
    src.SetPixel(1, 0, 0xFF0000FFu);
    fb.Fill(nullptr, 0xFF000000u);
    RECT wide{-2'000'000'000, 0, 2'000'000'000, 4};
    fb.StretchBlit(wide, src);
    EXPECT_EQ(fb.GetPixel(0, 0), 0xFF0000FFu) << "the right half of the source starts at x 0";

    // Blocks placed at the far ends of the int range: nothing to see, nothing overflows.
    fb.Fill(nullptr, 0xFF000000u);
    fb.Blit(INT32_MAX - 1, 0, src);
    fb.BlitBlend(0, INT32_MAX - 1, src);
    RECT far{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    fb.DrawText("Par 4", -1, &far, DT_CENTER | DT_VCENTER | DT_SINGLELINE, platform::FontSpec{}, 0xFFFFFFFFu);
    RECT edge{INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX};
    fb.DrawText("Par 4", -1, &edge, DT_CALCRECT, platform::FontSpec{}, 0xFFFFFFFFu);
    EXPECT_EQ(edge.right, INT32_MAX);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(fb.GetPixel(x, y), 0xFF000000u) << x << "," << y;

    // Tiles over a vast area keep their places: a 2 x 2 pattern from x, y = -3.
    platform::FrameBuffer tile(2, 2, 0xFFFF0000u);
    tile.SetPixel(1, 1, 0xFF00FF00u);
    RECT vast{-3, -3, 1'000'000'000, 1'000'000'000};
    fb.TileBlit(vast, tile);
    EXPECT_EQ(fb.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(fb.GetPixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(fb.GetPixel(2, 2), 0xFF00FF00u);
}

}  // namespace
