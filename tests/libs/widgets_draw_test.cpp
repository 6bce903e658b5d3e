// Text and button widgets drawn by the animator into the display's picture.
#include <memory>
#include <set>

#include "engine/AnimatedButton.h"
#include "engine/AnimatedText.h"
#include "engine/ImageRes.h"
#include "widgets_fixture.h"

namespace {

using widgets_test::Brightest;
using widgets_test::CountDiffering;
using widgets_test::CountLit;
using widgets_test::CountLitOutside;

class WidgetsDraw : public DisplayFixture {};

constexpr UINT kLeftOneLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

TEST_F(WidgetsDraw, TextDrawsItsLabelInsideItsRectangleOnly) {
    Animator animator;
    TextInfo info("Hole 7", CRect(200, 100, 400, 130), 18, kLeftOneLine, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText text(&info);
    animator.AddAnimation(&text);
    ASSERT_TRUE(animator.UpdateAnimations());

    RECT area = info.GetRect();
    EXPECT_GT(CountLit(Picture(), area), 30) << "the label is drawn";
    EXPECT_EQ(CountLitOutside(Picture(), area), 0) << "nothing outside the rectangle";
    EXPECT_TRUE(info.flags.GetFlag(TextInfo::kDrawn));

    // A new text changes the picture; moving the widget moves the text.
    platform::FrameBuffer before = Picture();
    text.SetText("Hole 8");
    animator.UpdateAnimations();
    EXPECT_GT(CountDiffering(before, Picture(), area), 0);

    EXPECT_TRUE(text.MoveAnim(200, 300, 0));
    animator.UpdateAnimations();
    EXPECT_EQ(info.GetRect(), CRect(200, 300, 400, 330));
    EXPECT_EQ(CountLit(Picture(), area), 0);
    EXPECT_GT(CountLit(Picture(), info.GetRect()), 30);
}

TEST_F(WidgetsDraw, TextColoursShadowDisableAndFade) {
    Animator animator;
    TextInfo info("Putt", CRect(50, 50, 250, 90), 24, kLeftOneLine, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText text(&info);
    animator.AddAnimation(&text);
    animator.UpdateAnimations();
    RECT area{40, 40, 260, 100};
    int bright = Brightest(Picture(), area);
    EXPECT_GE(bright, 250);

    // The lit colour pair shows: pure red (COLORREF 0x0000FF).
    info.SetTextColorOn(0x0000FF, TextInfo::kNoColor);
    animator.UpdateAnimations();
    bool sawRed = false, sawGreenOrBlue = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            uint32_t p = Picture().GetPixel(x, y);
            sawRed |= ((p >> 16) & 0xFF) > 200;
            sawGreenOrBlue |= (p & 0xFFFF) != 0;
        }
    EXPECT_TRUE(sawRed);
    EXPECT_FALSE(sawGreenOrBlue);

    text.Disable(true);
    animator.UpdateAnimations();
    EXPECT_LT(Brightest(Picture(), area), 200) << "a disabled text is dimmed";
    EXPECT_GT(CountLit(Picture(), area), 0);
    text.Disable(false);

    text.Fade(0.0f);
    EXPECT_EQ(info.GetFade(), 0.0f);
    animator.UpdateAnimations();
    EXPECT_EQ(CountLit(Picture(), area), 0) << "faded out completely";
}

TEST_F(WidgetsDraw, HighlightedTextShowsASelectionBox) {
    Animator animator;
    TextInfo info("Select me", CRect(100, 100, 400, 130), 16, kLeftOneLine, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText text(&info);
    animator.AddAnimation(&text);
    animator.UpdateAnimations();
    platform::FrameBuffer plain = Picture();
    info.Highlight(true);
    animator.UpdateAnimations();
    RECT area = info.GetRect();
    EXPECT_GT(CountDiffering(plain, Picture(), area), 100);
    EXPECT_EQ(CountLitOutside(Picture(), area), 0);
}

TEST_F(WidgetsDraw, EditMarkerIsDrawnOnlyWhenPlacedAndShown) {
    Animator animator;
    TextInfo info("Name", CRect(100, 100, 400, 130), 16, kLeftOneLine, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText edit(&info);
    animator.AddAnimation(&edit);
    animator.UpdateAnimations();
    platform::FrameBuffer plain = Picture();
    RECT marker = info.GetCursorRect();
    ASSERT_FALSE(IsRectEmpty(&marker));

    edit.DrawEditMarker(true);
    EXPECT_TRUE(edit.DrawEditMarker());
    animator.UpdateAnimations();
    EXPECT_EQ(CountDiffering(plain, Picture(), plain.Bounds()), 0) << "shown but not placed: nothing drawn";

    edit.SetEditMarker(true);
    animator.UpdateAnimations();
    EXPECT_GT(CountDiffering(plain, Picture(), marker), 0);

    edit.DrawEditMarker(false);
    animator.UpdateAnimations();
    EXPECT_EQ(CountDiffering(plain, Picture(), plain.Bounds()), 0) << "blinked off";
}

TEST_F(WidgetsDraw, ScrollingTextShowsItsEnd) {
    Animator animator;
    TextInfo info("start of a message much too long for the field END", CRect(100, 100, 220, 130), 16,
                  kLeftOneLine, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText edit(&info);
    animator.AddAnimation(&edit);
    animator.UpdateAnimations();
    platform::FrameBuffer head = Picture();
    info.ScrollText(true);
    animator.UpdateAnimations();
    EXPECT_GT(CountDiffering(head, Picture(), info.GetRect()), 0);
    EXPECT_EQ(CountLitOutside(Picture(), info.GetRect()), 0);
    EXPECT_LE(info.GetCursorRect().right, 220);
}

// A button record over two bitmaps of known looks.
class ButtonDraw : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        imageres::DefineBitmap(41101, {40, 20, imageres::Look::ButtonDown, nullptr});
        imageres::DefineBitmap(41100, {40, 20, imageres::Look::ButtonUp, nullptr});
        imageres::DefineBitmap(41102, {40, 20, imageres::Look::Panel, nullptr});
    }
    ButtonInfo MakeInfo(ButtonState state, uint16_t disabled = 0) {
        return ButtonInfo(GetBmpInstance(), 41100, CPoint(300, 200), CRect(0, 0, 100, 30), 41101, 41100, disabled,
                          state);
    }
};

TEST_F(ButtonDraw, EachStateDrawsItsOwnPictureInTheButtonRectangle) {
    ButtonInfo info = MakeInfo(BUTTONSTATE_UP);
    Animator animator;
    AnimatedButton button(&info, nullptr, true, 1.0f);
    animator.AddAnimation(&button);
    EXPECT_EQ(button.GetId(), 41100u);
    EXPECT_EQ(button.GetInstance(), GetBmpInstance());
    EXPECT_EQ(button.GetButtonState(), BUTTONSTATE_UP);

    struct Case {
        ButtonState state;
        unsigned short bitmap;
    } const cases[] = {{BUTTONSTATE_DOWN, 41101},
                       {BUTTONSTATE_UP, 41100},
                       {BUTTONSTATE_DISABLED_UP, 41100},
                       {BUTTONSTATE_DISABLED_DOWN, 41101}};
    RECT area{300, 200, 400, 230};
    std::vector<platform::FrameBuffer> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        button.SetButtonState(c.state);
        EXPECT_EQ(button.GetButtonState(), c.state);
        ASSERT_TRUE(animator.UpdateAnimations());
        EXPECT_EQ(button.GetFrame()->CFrame(), c.bitmap);
        EXPECT_EQ(button.GetFrame()->GetRect(), CRect(area));
        EXPECT_EQ(CountLit(Picture(), area), 100 * 30) << "the picture fills the record's rectangle";
        EXPECT_EQ(CountLitOutside(Picture(), area), 0);
        pictures.push_back(Picture());
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(CountDiffering(pictures[i], pictures[j], area), 100) << "states " << i << " and " << j;
    // Disabled pictures are the enabled ones dimmed.
    EXPECT_LT(Brightest(pictures[2], area), Brightest(pictures[1], area));
}

TEST_F(ButtonDraw, InitialStateAndDisabledBitmap) {
    ButtonInfo down = MakeInfo(BUTTONSTATE_DOWN);
    AnimatedButton pressed(&down, nullptr, false, 1.0f);
    EXPECT_EQ(pressed.GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(pressed.GetFrame()->CFrame(), 41101);

    ButtonInfo withDisabled = MakeInfo(BUTTONSTATE_UP, 41102);
    AnimatedButton button(&withDisabled, nullptr, false, 1.0f);
    button.SetButtonState(BUTTONSTATE_DISABLED_UP);
    EXPECT_EQ(button.GetFrame()->CFrame(), 41102);
    button.SetButtonState(BUTTONSTATE_DISABLED_DOWN);
    EXPECT_EQ(button.GetFrame()->CFrame(), 41102);
    button.SetButtonState(BUTTONSTATE_UP);
    EXPECT_EQ(button.GetFrame()->CFrame(), 41100);
}

TEST_F(ButtonDraw, EmptyRectangleUsesTheBitmapSizeTimesScale) {
    ButtonInfo info(GetBmpInstance(), 7, CPoint(10, 10), CRect(), 41101, 41100, 0, BUTTONSTATE_UP);
    AnimatedButton button(&info, nullptr, true, 2.0f);
    EXPECT_EQ(button.GetFrame()->GetRect(), CRect(10, 10, 90, 50));
}

TEST_F(ButtonDraw, LabelIsDrawnOverThePicture) {
    ButtonInfo info = MakeInfo(BUTTONSTATE_UP);
    Animator animator;
    AnimatedButton plain(&info, nullptr, true, 1.0f);
    animator.AddAnimation(&plain);
    animator.UpdateAnimations();
    platform::FrameBuffer noLabel = Picture();
    animator.RemoveAnimation(&plain);

    TextInfo label("OK", CRect(300, 200, 400, 230), 14, 37, 0x000000, TextInfo::kNoColor);
    AnimatedButton labelled(&info, &label, true, 1.0f);
    animator.AddAnimation(&labelled);
    animator.UpdateAnimations();
    RECT area{300, 200, 400, 230};
    EXPECT_GT(CountDiffering(noLabel, Picture(), area), 10);
    EXPECT_EQ(CountLitOutside(Picture(), area), 0);
}

TEST_F(ButtonDraw, FadeReachesTheLabelOnlyWhenThereIsOne) {
    ButtonInfo info = MakeInfo(BUTTONSTATE_UP);
    AnimatedButton bare(&info, nullptr, true, 1.0f);
    bare.Fade(0.25f);
    EXPECT_FLOAT_EQ(bare.GetFrame()->GetFade(), 0.25f);

    TextInfo label("OK", CRect(300, 200, 400, 230), 14, 37, 0, TextInfo::kNoColor);
    AnimatedButton labelled(&info, &label, true, 1.0f);
    labelled.Fade(0.5f);
    EXPECT_FLOAT_EQ(labelled.GetFrame()->GetFade(), 0.5f);
    EXPECT_FLOAT_EQ(label.GetFade(), 0.5f);

    Animator animator;
    labelled.Fade(0.0f);
    animator.AddAnimation(&labelled);
    animator.UpdateAnimations();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0);
}

TEST_F(ButtonDraw, CopiesKeepTheFields) {
    ButtonInfo info = MakeInfo(BUTTONSTATE_UP);
    TextInfo label("OK", CRect(300, 200, 400, 230), 14, 37, 0, TextInfo::kNoColor);
    AnimatedButton button(&info, &label, true, 1.5f);
    button.SetButtonState(BUTTONSTATE_DISABLED_DOWN);
    AnimatedButton copy(button);
    EXPECT_EQ(copy.buttonInfo, &info);
    EXPECT_EQ(copy.textInfo, &label);
    EXPECT_EQ(copy.scale, 1.5f);
    EXPECT_TRUE(copy.flag);
    EXPECT_EQ(copy.GetButtonState(), BUTTONSTATE_DISABLED_DOWN);
    EXPECT_EQ(copy.GetFrame(), button.GetFrame());

    TextInfo text("a", CRect(0, 0, 10, 10), 10, 0, 0, TextInfo::kNoColor);
    AnimatedText original(&text);
    original.SetEditMarker(true);
    original.Disable(true);
    AnimatedText textCopy(original);
    EXPECT_EQ(textCopy.GetTextInfo(), &text);
    EXPECT_TRUE(textCopy.HasEditMarker());
    EXPECT_TRUE(textCopy.IsDisabled());
}

}  // namespace
