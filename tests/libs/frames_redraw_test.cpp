// Drawing only what changed: stretched copies match the plain formula, and a
// picture drawn piece by piece matches one drawn whole.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/AnimatedButton.h"
#include "engine/AnimatedText.h"
#include "engine/BackgroundFrame.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/ListBoxInfo.h"
#include "engine/TextInfo.h"
#include "tests/support/frames_fixture.h"

namespace {

// The nearest-pixel scaling written out with a division per pixel.
void ReferenceStretch(platform::FrameBuffer& to, const RECT& dst, const platform::FrameBuffer& src, const RECT& s,
                      float opacity) {
    int64_t dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    unsigned op = static_cast<unsigned>(std::lround(std::min(opacity, 1.0f) * 255.0f));
    RECT c = to.GetClip(), r;
    if (!IntersectRect(&r, &c, &dst)) return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            int sx = s.left + static_cast<int>((x - dst.left) * sw / dw);
            int sy = s.top + static_cast<int>((y - dst.top) * sh / dh);
            uint32_t p = src.GetPixel(sx, sy);
            to.SetPixel(x, y, platform::BlendPixel(to.GetPixel(x, y), p, (p >> 24) * op / 255));
        }
}

TEST(StretchBlit, MatchesThePerPixelFormula) {
    // A source with opaque, clear and half-clear pixels.
    platform::FrameBuffer src(37, 23);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            uint32_t alpha = (x + y) % 5 == 0 ? 0x00u : (x * y) % 7 == 0 ? 0x80u : 0xFFu;
            src.SetPixel(x, y, (alpha << 24) | static_cast<uint32_t>(x * 6 << 16 | y * 11 << 8 | (x ^ y)));
        }
    struct Case {
        RECT dst;
        RECT part;
        RECT clip;
        float opacity;
    } const cases[] = {
        {{0, 0, 37, 23}, {0, 0, 37, 23}, {0, 0, 200, 150}, 1.0f},        // same size
        {{5, 7, 5 + 37, 7 + 23}, {0, 0, 37, 23}, {9, 9, 30, 20}, 1.0f},  // same size, clipped
        {{-13, -4, 180, 131}, {0, 0, 37, 23}, {0, 0, 200, 150}, 1.0f},   // enlarged past the edges
        {{3, 2, 160, 97}, {4, 3, 31, 20}, {20, 10, 111, 77}, 1.0f},      // a part enlarged, clipped
        {{10, 10, 29, 21}, {0, 0, 37, 23}, {0, 0, 200, 150}, 1.0f},      // shrunk
        {{1, 1, 140, 90}, {2, 1, 35, 22}, {0, 0, 200, 150}, 0.5f},       // half strength
        {{0, 0, 1, 1}, {0, 0, 37, 23}, {0, 0, 200, 150}, 1.0f},          // one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.left << "," << c.dst.top << " " << c.dst.right << "," << c.dst.bottom);
        platform::FrameBuffer fast(200, 150, 0xFF203040u), slow(200, 150, 0xFF203040u);
        fast.SetClip(&c.clip);
        slow.SetClip(&c.clip);
        fast.StretchBlit(c.dst, src, &c.part, c.opacity);
        ReferenceStretch(slow, c.dst, src, c.part, c.opacity);
        int differing = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) differing += fast.GetPixel(x, y) != slow.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A frame that cannot tell when its drawing changes: it paints a colour
// chosen from outside.
class PaintedFrame : public AnimFrame {
public:
    explicit PaintedFrame(const CRect& r) { rect = r; }
    CRect& Draw(Animator* animator) override {
        RECT r = rect;
        animator->GetTarget()->Fill(&r, colour);
        ++draws;
        return rect;
    }
    uint32_t colour = 0xFF00FF00u;
    int draws = 0;

protected:
    bool SelectFrame(unsigned short) override { return false; }
    bool LoadFrame(unsigned short) override { return false; }
};

class Redraw : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        imageres::DefineBitmap(41101, {40, 20, imageres::Look::ButtonDown, nullptr});
        imageres::DefineBitmap(41100, {40, 20, imageres::Look::ButtonUp, nullptr});
        imageres::DefineBitmap(41200, {640, 480, imageres::Look::Background, nullptr});
    }
    void TearDown() override {
        animator.FlushAll();
        DisplayFixture::TearDown();
    }

    // Draws what changed, then checks the picture against one drawn whole.
    void DrawAndCompare(const char* step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(animator.UpdateAnimations());
        platform::FrameBuffer pieces = Picture();
        animator.RefreshRect(static_cast<CRect*>(nullptr));
        ASSERT_TRUE(animator.Draw());
        int differing = 0;
        for (int y = 0; y < pieces.Height(); ++y)
            for (int x = 0; x < pieces.Width(); ++x) differing += pieces.GetPixel(x, y) != Picture().GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }

    Animator animator;
};

TEST_F(Redraw, PiecesMatchAWholeRedrawThroughChanges) {
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "scaled picture" : "sky and ground");
        animator.FlushAll();
        AnimatedBackground background(new BackgroundFrame);
        if (picture) background.SwapAnim(41200, GetBmpInstance(), 0);
        animator.AddAnimation(&background);
        ButtonInfo info(GetBmpInstance(), 41100, CPoint(300, 200), CRect(0, 0, 100, 30), 41101, 41100, 0,
                        BUTTONSTATE_UP);
        AnimatedButton button(&info, nullptr, true, 1.0f);
        TextInfo text("Hole 1", CRect(50, 50, 250, 90), 24, 0, 0xFFFFFF, TextInfo::kNoColor);
        AnimatedText label(&text);
        std::unique_ptr<CachableTextureC> square(SolidTexture(50, 50, 0x80FF0000u));
        ShowAnimate moving(new PassedSurfaceFrame(square.get(), CPoint(100, 100), 1.0f, nullptr), 20, 1, 0);
        for (Animate* a : std::initializer_list<Animate*>{&button, &label, &moving}) animator.AddAnimation(a);
        DrawAndCompare("first");

        button.SetButtonState(BUTTONSTATE_DOWN);
        DrawAndCompare("button pressed");
        text.SetText("Hole 2");  // same width: only the letters differ
        DrawAndCompare("text changed without a word to the animator");
        moving.MoveAnim(280, 190, 0);
        DrawAndCompare("square moved over the button");
        moving.Hide();
        DrawAndCompare("square hidden");
        moving.Show();
        label.Fade(0.5f);
        DrawAndCompare("square shown, text faded");
        animator.RemoveAnimation(&button);
        DrawAndCompare("button removed");
        animator.FlushAll();
    }
}

TEST_F(Redraw, NothingChangedPaintsNothingAndOneChangePaintsItsArea) {
    AnimatedBackground background(new BackgroundFrame);
    animator.AddAnimation(&background);
    ButtonInfo info(GetBmpInstance(), 41100, CPoint(300, 200), CRect(0, 0, 100, 30), 41101, 41100, 0, BUTTONSTATE_UP);
    AnimatedButton button(&info, nullptr, true, 1.0f);
    animator.AddAnimation(&button);
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(animator.GetPaintedRect(), CRect(Picture().Bounds())) << "a new picture is drawn whole";

    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_TRUE(animator.GetPaintedRect().IsRectEmpty());

    button.SetButtonState(BUTTONSTATE_DOWN);
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(animator.GetPaintedRect(), CRect(300, 200, 400, 230));
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_TRUE(animator.GetPaintedRect().IsRectEmpty());
    animator.FlushAll();
}

// A screen's background without a picture paints sky over ground, except
// over a game, where what lies under it (the game's view) stays in sight.
TEST_F(Redraw, AScreenOverAGameWithoutAPictureLetsTheGameShow) {
    AnimatedBackground game(new BackgroundFrame);
    game.SwapAnim(41200, GetBmpInstance(), 0);
    animator.AddAnimation(&game);
    ASSERT_TRUE(animator.UpdateAnimations());
    const platform::FrameBuffer alone = Picture();
    for (unsigned long flags : {0ul, BackgroundFrame::kFlagInGame}) {
        SCOPED_TRACE(flags);
        auto* frame = new BackgroundFrame;
        AnimatedBackground screen(frame);
        frame->SetFlags(flags);
        EXPECT_EQ(frame->CoversOpaque(Picture()), flags == 0);
        animator.AddAnimation(&screen);
        animator.RefreshRect(static_cast<CRect*>(nullptr));
        ASSERT_TRUE(animator.Draw());
        int differing = 0;
        for (int y = 0; y < alone.Height(); ++y)
            for (int x = 0; x < alone.Width(); ++x) differing += alone.GetPixel(x, y) != Picture().GetPixel(x, y);
        if (flags == 0)
            EXPECT_GT(differing, alone.Width() * alone.Height() / 2) << "sky and ground over the game";
        else
            EXPECT_EQ(differing, 0);
        animator.RemoveAnimation(&screen);
    }
    animator.FlushAll();
}

// A list whose rows take a colour from outside: a kind of list that cannot
// tell its changes.
class OutsideColourList : public ListBoxInfo {
public:
    using ListBoxInfo::ListBoxInfo;
    DWORD outside = 0xFFFFFF;

protected:
    void DrawLine(char* line, CRect where) override {
        textColor = color = outside;
        ListBoxInfo::DrawLine(line, where);
    }
};

// A list at rest paints nothing; what changes its rows (lines, scrolling,
// the lit and selected lines, its colours) paints them again and the picture
// matches one drawn whole. A kind of list that cannot tell is drawn each time.
TEST_F(Redraw, AListAtRestPaintsNothingAndItsChangesMatchAWholeRedraw) {
    AnimatedBackground background(new BackgroundFrame);
    animator.AddAnimation(&background);
    ListBoxInfo list("", CRect(40, 40, 300, 140), 16, 0, 0xFFFFFF, TextInfo::kNoColor);
    for (const char* line : {"Alex\t72", "Blair\t70", "Casey\t75", "Drew\t71", "Emery\t69", "Finley\t74",
                             "Gray\t73", "Harper\t76"})
        list.AddString(line);
    AnimatedText shown(&list);
    animator.AddAnimation(&shown);
    DrawAndCompare("first");
    ASSERT_TRUE(animator.UpdateAnimations());
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_TRUE(animator.GetPaintedRect().IsRectEmpty()) << "a list at rest paints nothing";

    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"a line added", [&] { list.AddString("Indigo\t68"); }},
        {"scrolled", [&] { list.Scroll(2); }},
        {"a line selected", [&] { list.SetSelection(3, true); }},
        {"a line lit", [&] { list.Highlight(4); }},
        {"the rows farther apart", [&] { list.SetLineOffset(20); }},
        {"the text's colour", [&] { list.SetTextColorOff(0x00FFFF, TextInfo::kNoColor); }},
        {"new lines", [&] { list.SetText("Alex\t71\nBlair\t73"); }},
    };
    for (const auto& s : steps) {
        s.change();
        ASSERT_TRUE(animator.UpdateAnimations());
        EXPECT_FALSE(animator.GetPaintedRect().IsRectEmpty()) << s.step;
        DrawAndCompare(s.step);
        ASSERT_TRUE(animator.UpdateAnimations());
        ASSERT_TRUE(animator.UpdateAnimations());
        EXPECT_TRUE(animator.GetPaintedRect().IsRectEmpty()) << s.step << ": at rest again";
    }

    OutsideColourList unknown("", CRect(320, 40, 600, 140), 16, 0, 0xFFFFFF, TextInfo::kNoColor);
    unknown.AddString("Alex\t72");
    AnimatedText unknownShown(&unknown);
    animator.AddAnimation(&unknownShown);
    ASSERT_TRUE(animator.UpdateAnimations());
    ASSERT_TRUE(animator.UpdateAnimations());
    unknown.outside = 0xFF0000;
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(animator.GetPaintedRect(), CRect(320, 40, 600, 140)) << "drawn again: it cannot tell";
    DrawAndCompare("a colour from outside");
    animator.FlushAll();
}

TEST_F(Redraw, AFrameThatCannotTellItsChangesIsDrawnEachTime) {
    auto* frame = new PaintedFrame(CRect(10, 10, 40, 40));
    StillAnimate painted(frame, 11, 1, 0);
    animator.AddAnimation(&painted);
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(Picture().GetPixel(20, 20), 0xFF00FF00u);
    frame->colour = 0xFF0000FFu;
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(Picture().GetPixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(frame->draws, 2);
    EXPECT_EQ(animator.GetPaintedRect(), CRect(10, 10, 40, 40));
    animator.FlushAll();
}

}  // namespace
