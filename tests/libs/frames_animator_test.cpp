// The animator's list, draw order and ownership, and animation timing on the
// fixed-step clock.
#include <memory>
#include <vector>

#include "tests/support/frames_fixture.h"

namespace {

// Counts its own deletion.
class CountedAnimate : public StillAnimate {
public:
    CountedAnimate(AnimFrame* f, SortOrder order, uint32_t interval, int* deaths)
        : StillAnimate(f, order, interval, 0), deaths(deaths) {}
    ~CountedAnimate() override { ++*deaths; }
    bool NextFrame(float fraction) override {
        if (fraction >= 1.0f) Done(true);
        return false;
    }
    int* deaths;
};

// A control's widget: the animator must never delete it.
class WidgetAnimate : public CountedAnimate {
public:
    using CountedAnimate::CountedAnimate;
    bool AutoDelete(bool) override { return false; }
};

class AnimatorTest : public DisplayFixture {
protected:
    // A 50 x 50 square of one colour at (100, 100).
    Animate* Square(uint32_t argb, SortOrder order) {
        textures.emplace_back(SolidTexture(50, 50, argb));
        anims.emplace_back(new ShowAnimate(
            new PassedSurfaceFrame(textures.back().get(), CPoint(100, 100), 1.0f, nullptr), order, 1, 0));
        return anims.back().get();
    }
    uint32_t Top() { return Picture().GetPixel(120, 120); }

    Animator animator;
    std::vector<std::unique_ptr<CachableTextureC>> textures;
    std::vector<std::unique_ptr<Animate>> anims;
};

TEST_F(AnimatorTest, ListsBySortOrderAndDrawsInThatOrder) {
    Animate* red = Square(0xFFFF0000, 12);
    Animate* green = Square(0xFF00FF00, 3);
    Animate* blue = Square(0xFF0000FF, 12);
    Animate* white = Square(0xFFFFFFFF, 11);
    for (Animate* a : {red, green, blue, white}) EXPECT_EQ(animator.AddAnimation(a), a);
    EXPECT_EQ(animator.AddAnimation(red), red) << "adding twice lists once";
    EXPECT_EQ(animator.Animations(), (std::vector<Animate*>{green, white, red, blue}));
    EXPECT_TRUE(red->IsInUse());

    animator.UpdateAnimations();
    EXPECT_EQ(Top(), 0xFF0000FFu) << "the last of the highest order is on top";

    blue->SetSortOrder(2);
    animator.SortAnimation(blue);
    EXPECT_EQ(animator.Animations().front(), blue);
    animator.UpdateAnimations();
    EXPECT_EQ(Top(), 0xFFFF0000u);

    red->Hide();
    animator.UpdateAnimations();
    EXPECT_EQ(Top(), 0xFFFFFFFFu) << "a hidden animation is not drawn";
    red->Show();
    animator.RemoveAnimation(red);
    EXPECT_FALSE(red->IsInUse());
    EXPECT_EQ(red->GetAnimator(), nullptr);
    animator.UpdateAnimations();
    EXPECT_EQ(Top(), 0xFFFFFFFFu);
    EXPECT_EQ(animator.Count(), 3);
}

TEST_F(AnimatorTest, DeletedAnimationLeavesTheList) {
    auto* a = new ShowAnimate(new PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr), 11, 1, 0);
    animator.AddAnimation(a);
    delete a;
    EXPECT_EQ(animator.Count(), 0);
    EXPECT_TRUE(animator.UpdateAnimations());
}

TEST_F(AnimatorTest, PausedAnimatorNeitherStepsNorDraws) {
    animator.AddAnimation(Square(0xFFFF0000, 11));
    animator.Pause();
    animator.Pause();
    EXPECT_TRUE(animator.IsPaused());
    EXPECT_FALSE(animator.UpdateAnimations());
    EXPECT_EQ(Top(), 0xFF000000u);
    animator.Play();
    EXPECT_TRUE(animator.IsPaused()) << "pauses are counted";
    animator.Play();
    animator.Play();  // an extra Play does not drive the count below zero
    EXPECT_FALSE(animator.IsPaused());
    EXPECT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(Top(), 0xFFFF0000u);
}

TEST_F(AnimatorTest, RefreshRequestsAndEraseBackground) {
    int before = animator.GetRefreshCount();
    animator.RefreshRect(nullptr);
    EXPECT_EQ(animator.GetRefreshCount(), before + 1);
    EXPECT_TRUE(animator.NeedsFullRedraw());
    CRect a(0, 0, 10, 10), b(20, 20, 30, 30);
    CRectList list;
    list.AddTail(&a);
    list.AddTail(&b);
    animator.RefreshRect(list);
    EXPECT_EQ(animator.GetDirtyRect(), CRect(0, 0, 30, 30));

    Picture().Fill(nullptr, 0xFFFFFFFFu);
    CRect area(0, 0, 5, 5);
    animator.EraseBackground(area);
    EXPECT_EQ(Picture().GetPixel(4, 4), 0xFF000000u);
    EXPECT_EQ(Picture().GetPixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(AnimatorTest, DoneAnimationsAreDeletedOnlyWhenTheyAskForIt) {
    platform::SetFixedStep(10);
    int deaths = 0;
    auto* kept = new CountedAnimate(nullptr, 11, 20, &deaths);
    auto* dropped = new CountedAnimate(nullptr, 11, 20, &deaths);
    auto* widget = new WidgetAnimate(nullptr, 11, 20, &deaths);
    dropped->AutoDelete(true);
    widget->AutoDelete(true);
    for (Animate* a : {static_cast<Animate*>(kept), static_cast<Animate*>(dropped), static_cast<Animate*>(widget)})
        animator.AddAnimation(a);
    animator.Step();
    EXPECT_EQ(deaths, 0);
    UpdateGlobalClock();
    UpdateGlobalClock();
    animator.Step();
    EXPECT_EQ(deaths, 1) << "only the auto-delete animation goes";
    EXPECT_FALSE(animator.Contains(dropped));
    EXPECT_TRUE(animator.Contains(kept));
    EXPECT_TRUE(animator.Contains(widget)) << "a widget answering false stays";

    kept->ForceAutoDelete();
    animator.Step();
    EXPECT_EQ(deaths, 2);
    animator.FlushAll();
    EXPECT_EQ(animator.Count(), 0);
    EXPECT_EQ(deaths, 2);
    delete widget;
    EXPECT_EQ(deaths, 3);
}

class Timing : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        platform::SetFixedStep(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            UpdateGlobalClock();
            animator.UpdateAnimations();
        }
    }
    Animator animator;
};

TEST_F(Timing, ShowAnimateIsDoneAfterItsInterval) {
    ShowAnimate show(new PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr), 11, 100, 0);
    show.Restart(0xFFFFFFFF);
    animator.AddAnimation(&show);
    Frames(9);
    EXPECT_FALSE(show.Done());
    Frames(1);
    EXPECT_TRUE(show.Done());
    EXPECT_TRUE(animator.Contains(&show)) << "a done picture stays shown";

    EXPECT_TRUE(show.ForceDone(false));
    show.Restart(50);
    Frames(4);
    EXPECT_FALSE(show.Done());
    Frames(1);
    EXPECT_TRUE(show.Done());
}

TEST_F(Timing, TimerFractionPausesAndRestarts) {
    Timer t(100);
    EXPECT_FLOAT_EQ(t.TimeDone(), 0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(t.TimeDone(), 0.3f);
    EXPECT_EQ(t.Time(), 30);
    t.Pause(true);
    Frames(5);
    EXPECT_TRUE(t.IsPaused());
    EXPECT_EQ(t.Time(), 30) << "paused time does not count";
    t.Pause(false);
    Frames(20);
    EXPECT_FLOAT_EQ(t.TimeDone(), 1.0f);
    EXPECT_EQ(t.Time(), 100);

    ConstantTimer c(100);
    Frames(25);
    EXPECT_FLOAT_EQ(c.TimeDone(), 2.5f) << "a constant timer runs on";
    c.ReStart(50);
    Frames(1);
    EXPECT_FLOAT_EQ(c.TimeDone(), 0.2f);
    EXPECT_FLOAT_EQ(Timer(0).TimeDone(), 1.0f);
}

TEST_F(Timing, FadesFollowTheClock) {
    std::unique_ptr<CachableTextureC> white(SolidTexture(10, 10, 0xFFFFFFFF));
    ShowAnimate anim(new PassedSurfaceFrame(white.get(), CPoint(0, 0), 1.0f, nullptr), 11, 1, 0);
    animator.AddAnimation(&anim);
    anim.FadeOut(0);
    EXPECT_EQ(anim.GetFadeState(), FADE_GONE);
    Frames(1);
    EXPECT_EQ(Picture().GetPixel(5, 5), 0xFF000000u) << "faded out: not drawn";

    anim.FadeIn(100);
    EXPECT_EQ(anim.GetFadeState(), FADE_IN);
    Frames(5);
    EXPECT_NEAR(anim.GetFadeValue(), 0.5f, 1e-4);
    EXPECT_NEAR(Picture().GetPixel(5, 5) & 0xFF, 128, 2) << "drawn at half opacity";
    Frames(5);
    EXPECT_EQ(anim.GetFadeState(), FADE_NONE);
    EXPECT_EQ(Picture().GetPixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(Timing, MovePlayMovesAndStillPlayStepsItsFrames) {
    MovePlay move(new PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr), 11, 100, 0, 1,
                  APosition(0, 0, 0), APosition(100, 40, 0));
    animator.AddAnimation(&move);
    Frames(5);
    EXPECT_EQ(move.GetFrame()->GetRect().TopLeft(), CPoint(50, 20));
    EXPECT_FALSE(move.MoveDone());
    Frames(5);
    EXPECT_EQ(move.GetFrame()->GetRect().TopLeft(), CPoint(100, 40));
    EXPECT_TRUE(move.MoveDone());
    EXPECT_TRUE(move.PlayDone());
    move.Restart(0xFFFFFFFF);
    EXPECT_FALSE(move.MoveDone());
    EXPECT_EQ(move.GetFrame()->GetRect().TopLeft(), CPoint(0, 0));

    // Three bitmaps 11145, 11146, 11147, 30 ms each.
    StillPlay play(new SurfaceFrame(11145, CPoint(0, 0), 1.0f, nullptr, nullptr), 11, 30, 11145, 3);
    animator.AddAnimation(&play);
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        seen.push_back(play.GetFrame()->CFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{11145, 11145, 11146, 11146, 11146, 11147, 11147, 11147, 11147, 11147}));
    EXPECT_TRUE(play.PlayDone());
}

TEST_F(Timing, GetNextStepsToAGivenTime) {
    MovePlay move(new PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr), 11, 200, 0, 1,
                  APosition(0, 0, 0), APosition(200, 0, 0));
    EXPECT_TRUE(move.GetNext(50));
    EXPECT_EQ(move.GetFrame()->GetRect().left, 50);
    EXPECT_FALSE(move.GetNext(50)) << "the same time changes nothing";
}

// Counts its own deletion.
class CountedFrame : public PassedSurfaceFrame {
public:
    explicit CountedFrame(int* deaths) : PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr), deaths(deaths) {}
    ~CountedFrame() override { ++*deaths; }
    int* deaths;
};

TEST(AnimateCopies, FrameIsDeletedOnceWhateverTheAssignments) {
    struct Case {
        const char* what;
        bool assignBack;  // the owner is assigned its own copy
    };
    for (Case c : {Case{"copy only", false}, Case{"owner assigned from its copy", true}}) {
        int deaths = 0;
        {
            StillAnimate owner(new CountedFrame(&deaths));
            StillAnimate copy(owner);
            EXPECT_EQ(copy.GetFrame(), owner.GetFrame());
            if (c.assignBack) owner = copy;
        }
        EXPECT_EQ(deaths, 1) << c.what;
    }
}

// A copy of a listed animation outlives the animator: using and deleting it
// must not reach the animator that is gone.
TEST(AnimateCopies, CopyDoesNotReachTheOriginalsAnimator) {
    StillAnimate original(new PassedSurfaceFrame(nullptr, CPoint(0, 0), 1.0f, nullptr));
    std::unique_ptr<StillAnimate> copy;
    {
        Animator animator;
        animator.AddAnimation(&original);
        copy = std::make_unique<StillAnimate>(original);
        EXPECT_FALSE(animator.Contains(copy.get()));
        EXPECT_EQ(copy->GetAnimator(), nullptr);
    }
    copy->Hide();
    copy->MoveAnim(10, 10, 0);
    Animator other;
    other.AddAnimation(copy.get());
    EXPECT_TRUE(other.Contains(copy.get()));
    copy.reset();
    EXPECT_EQ(other.Count(), 0);
}

}  // namespace
