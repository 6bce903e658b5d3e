// Effect animations: self-drawing animations, rotated pictures, particle
// splashes, attribute bars and the quads laid on the course.
#include <cmath>
#include <limits>
#include <memory>

#include "engine/CourseFrames.h"
#include "engine/EffectAnimations.h"
#include "tests/libs/widgets_fixture.h"

namespace {

using widgets_test::CountLit;

class Effects : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        platform::SetFixedStep(10);
    }
};

// Counts its destructions; draws nothing.
struct CountedAnimation : Animation {
    explicit CountedAnimation(int* deaths) : deaths(deaths) {}
    ~CountedAnimation() override { ++*deaths; }
    int* deaths;
};

struct EmptyEngine : ParticleEngine {
    void InitialConditions() override {}
};

int Count(const platform::FrameBuffer& fb, const RECT& area, uint32_t color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += fb.GetPixel(x, y) == color;
    return n;
}

}  // namespace

TEST(AnimationSelf, IsItsOwnFrameAndIsDeletedOnceThroughEitherPart) {
    int deaths = 0;
    auto* a = new CountedAnimation(&deaths);
    EXPECT_EQ(a->GetFrame(), static_cast<AnimFrame*>(a));
    AnimFrame* framePart = a;
    delete framePart;
    EXPECT_EQ(deaths, 1);

    // A copy draws itself; assigning never lets go of the object as its own frame.
    CountedAnimation one(&deaths), two(&deaths);
    one.words[1] = 7;
    CountedAnimation copy(one);
    EXPECT_EQ(copy.GetFrame(), static_cast<AnimFrame*>(&copy));
    EXPECT_EQ(copy.words[1], 7u);
    two = one;
    EXPECT_EQ(two.GetFrame(), static_cast<AnimFrame*>(&two));
    EXPECT_EQ(two.words[1], 7u);
    EXPECT_FALSE(one.ForceNextFrame());
    EXPECT_FALSE(one.IsGolfer());
}

TEST(AnimationSelf, AnimatorListsAndDeletesADoneAutoDeleteAnimation) {
    int deaths = 0;
    Animator animator;
    auto* a = new CountedAnimation(&deaths);
    animator.AddAnimation(a);
    a->ForceAutoDelete();
    animator.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(animator.Count(), 0);
}

TEST(RotateScale, SettersStoreAsTold) {
    RotateScaleAnimate r(0);
    EXPECT_TRUE(r.Rotate(0.5f));
    EXPECT_FALSE(r.Rotate(0.5f)) << "the same angle";
    EXPECT_FALSE(r.Rotate(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(r.angle, 0.5f);

    r.Pivot(2.9f, -2.9f);
    EXPECT_EQ(r.pivotX, 2);
    EXPECT_EQ(r.pivotY, -2);
    EXPECT_TRUE(r.Move(3, 4, 99));
    EXPECT_FLOAT_EQ(r.x, 3.0f);
    EXPECT_FLOAT_EQ(r.y, 4.0f);
    r.Scale(2.0f, 0.5f);
    r.Flip(true);
    EXPECT_FLOAT_EQ(r.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(r.scaleY, 0.5f);
    EXPECT_TRUE(r.flip);
    EXPECT_FALSE(r.SetTexture(-3)) << "no bitmap behind a negative id";
}

TEST(RotateScale, NaNStoredAngleAcceptsANumberAgain) {
    RotateScaleAnimate r(0);
    r.angle = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(r.Rotate(1.0f)) << "cannot be ordered against a NaN";
}

TEST_F(Effects, RotatedPictureCoversTheTurnedArea) {
    Animator animator;
    auto owned = std::make_unique<RotateScaleAnimate>(0);
    RotateScaleAnimate* r = owned.get();
    r->texture.Create(40, 10);
    r->texture.Image()->Fill(nullptr, 0xFFFF0000u);
    r->Pivot(0.0f, 0.0f);
    r->Move(200, 200, 0);
    animator.AddAnimation(r);
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(Count(Picture(), RECT{200, 200, 240, 210}, 0xFFFF0000u), 400) << "unturned: 40 x 10";

    // A quarter turn clockwise on screen: 10 wide and 40 tall, left of the pivot.
    r->Rotate(static_cast<float>(M_PI / 2));
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(CountLit(Picture(), RECT{200, 201, 240, 210}), 0) << "the old place is clear";
    EXPECT_GE(Count(Picture(), RECT{190, 200, 200, 240}, 0xFFFF0000u), 380);
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()) - CountLit(Picture(), RECT{189, 199, 201, 241}), 0);

    // Scaled by two across: twice the pixels.
    r->Rotate(0.0f);
    r->Scale(2.0f, 1.0f);
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(Count(Picture(), RECT{200, 200, 280, 210}, 0xFFFF0000u), 800);
}

TEST_F(Effects, FlippedPictureIsMirrored) {
    Animator animator;
    RotateScaleAnimate r(0);
    r.texture.Create(4, 1);
    r.texture.Image()->Fill(nullptr, 0xFF0000FFu);
    r.texture.Image()->SetPixel(0, 0, 0xFF00FF00u);
    r.Move(10, 10, 0);
    animator.AddAnimation(&r);
    animator.Draw();
    EXPECT_EQ(Picture().GetPixel(10, 10), 0xFF00FF00u);
    r.Flip(true);
    animator.Draw();
    EXPECT_EQ(Picture().GetPixel(13, 10), 0xFF00FF00u);
    EXPECT_EQ(Picture().GetPixel(10, 10), 0xFF0000FFu);
    animator.RemoveAnimation(&r);
}

TEST(Particles, EngineWithoutParticlesFreesNothing) {
    auto* e = new EmptyEngine;
    EXPECT_EQ(e->particles, nullptr);
    EXPECT_EQ(e->count, 0u);
    delete static_cast<AnimFrame*>(e);
}

TEST_F(Effects, SandSplashThrowsSandForOneSecond) {
    Animator animator;
    auto* s = new SandSplash(_Particle{0.0f, 0.0f, 300.0f, 0.0f, 0.0f, 0.0f}, 120.0f);
    EXPECT_EQ(s->timer.Interval(), 1000);
    s->AutoDelete(true);
    animator.AddAnimation(s);
    platform::AdvanceClock(200);
    animator.Step();
    ASSERT_EQ(s->Count(), SandSplash::kParticles);
    for (int i = 0; i < s->Count(); ++i) EXPECT_GT(s->particles[i].vy, 0.0f) << "thrown upwards";
    ASSERT_TRUE(animator.Draw());
    EXPECT_FALSE(s->rect.IsRectEmpty());
    EXPECT_GT(CountLit(Picture(), s->rect), 20) << "sand drawn";
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), CountLit(Picture(), s->rect));

    platform::AdvanceClock(900);
    animator.Step();
    EXPECT_EQ(animator.Count(), 0) << "done after its second and deleted";
}

TEST_F(Effects, AttributeBarFillsInProportionWithinItsRange) {
    Animator animator;
    AttributeBar bar(nullptr, 100, 50, 200, 60, 0, 125, 50);
    animator.AddAnimation(&bar);
    animator.Draw();
    EXPECT_EQ(bar.FilledRect(), CRect(100, 50, 140, 60));
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 400);

    struct Case {
        int value, right;
    } cases[] = {{125, 200}, {200, 200}, {-5, 100}, {62, 149}};
    for (const Case& c : cases) {
        bar.Update(c.value);
        EXPECT_EQ(bar.FilledRect().right, c.right) << c.value;
    }
    bar.Show(false);
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0) << "hidden";
    bar.Show(true);
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 490);
    animator.RemoveAnimation(&bar);

    AttributeBar empty(nullptr, 0, 0, 10, 10, 5, 5, 5);
    EXPECT_TRUE(empty.FilledRect().IsRectEmpty()) << "an empty range fills nothing";
}

TEST_F(Effects, AimingArrowTurnsAboutItsBaseAndHides) {
    Animator animator;
    AimingArrow arrow(nullptr);
    arrow.MoveAnim(APosition(0.0f, 0.0f, 300.0f));
    animator.AddAnimation(&arrow);
    animator.Draw();
    CRect straight = arrow.GetBoundingRect();
    ASSERT_FALSE(straight.IsRectEmpty());
    EXPECT_GT(CountLit(Picture(), straight), 0);

    arrow.SetAimAngle(static_cast<float>(M_PI / 2));
    animator.Draw();
    D3DXVECTOR3 far = arrow.GetSlopeFrame()->WorldCorner(2);
    EXPECT_NEAR(far.x, ArrowFrame::kGap + ArrowFrame::kLength, 1e-3);
    EXPECT_NEAR(far.z, 300.0f - ArrowFrame::kWidth / 2, 1e-3);
    EXPECT_GT(arrow.GetBoundingRect().Width(), straight.Width()) << "lies across the view now";

    arrow.SetAimAngle(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(arrow.GetAimAngle(), static_cast<float>(M_PI / 2)) << "refused";

    arrow.SetVisible(false);
    EXPECT_FALSE(arrow.IsVisible());
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0);
    EXPECT_TRUE(arrow.GetBoundingRect().IsRectEmpty());
    animator.RemoveAnimation(&arrow);
}
