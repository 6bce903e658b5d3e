// Drawing changes far apart as separate areas: the pixels between them stay
// untouched, no pixel is painted twice in one pass, and the picture matches
// one drawn whole.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/BackgroundFrame.h"
#include "tests/support/frames_fixture.h"

namespace {

// A pane of translucent colour that tells when its drawing changes. Given a
// place to go, it moves there when next drawn (as frames that find their
// place do). Every clip it is drawn under is noted.
class GlassFrame : public AnimFrame {
public:
    GlassFrame(const CRect& r, uint32_t argb, std::vector<CRect>* clips = nullptr) : colour(argb), clips(clips) {
        rect = r;
    }
    CRect& Draw(Animator* animator) override {
        if (!next.IsRectEmpty()) rect = next;
        next.SetRectEmpty();
        changed = false;
        platform::FrameBuffer* target = animator->GetTarget();
        if (clips) clips->push_back(CRect(target->GetClip()));
        RECT r = rect;
        target->FillBlend(r, colour);
        return rect;
    }
    bool DrawKey(uint64_t* key) override {
        *key = MixDrawKey(MixDrawKey(0x6A55u, rect), static_cast<uint64_t>(colour));
        return true;
    }
    uint32_t colour;
    CRect next;
    std::vector<CRect>* clips;

protected:
    bool SelectFrame(unsigned short) override { return false; }
    bool LoadFrame(unsigned short) override { return false; }
};

class Areas : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        background = std::make_unique<AnimatedBackground>(new BackgroundFrame);
        animator.AddAnimation(background.get());
        // Drawn first over the background and over the whole picture: it sees
        // every area painted.
        Pane(CRect(0, 0, 800, 600), 0x01000000u, &clips);
    }
    void TearDown() override {
        animator.FlushAll();
        DisplayFixture::TearDown();
    }

    GlassFrame* Pane(const CRect& r, uint32_t argb, std::vector<CRect>* seen = nullptr) {
        auto* frame = new GlassFrame(r, argb, seen);
        anims.push_back(std::make_unique<StillAnimate>(frame, static_cast<SortOrder>(10 + anims.size()), 1, 0));
        animator.AddAnimation(anims.back().get());
        return frame;
    }

    // Draws what changed and checks the picture against one drawn whole.
    void DrawAndCompare() {
        ASSERT_TRUE(animator.UpdateAnimations());
        platform::FrameBuffer pieces = Picture();
        animator.RefreshRect(static_cast<CRect*>(nullptr));
        ASSERT_TRUE(animator.Draw());
        int differing = 0;
        for (int y = 0; y < pieces.Height(); ++y)
            for (int x = 0; x < pieces.Width(); ++x) differing += pieces.GetPixel(x, y) != Picture().GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }

    // The areas painted by one draw are apart and cover every rectangle given.
    void ExpectApartAndCovering(const std::vector<CRect>& painted, const std::vector<CRect>& changed) {
        std::vector<int> times(800 * 600, 0);
        for (const CRect& c : painted)
            for (int y = std::max(0, c.top); y < std::min(600, c.bottom); ++y)
                for (int x = std::max(0, c.left); x < std::min(800, c.right); ++x) ++times[y * 800 + x];
        int twice = 0, missed = 0;
        for (int t : times) twice += t > 1;
        for (const CRect& c : changed)
            for (int y = std::max(0, c.top); y < std::min(600, c.bottom); ++y)
                for (int x = std::max(0, c.left); x < std::min(800, c.right); ++x) missed += times[y * 800 + x] == 0;
        EXPECT_EQ(twice, 0) << "pixels painted more than once";
        EXPECT_EQ(missed, 0) << "changed pixels not painted";
    }

    Animator animator;
    std::unique_ptr<AnimatedBackground> background;
    std::vector<std::unique_ptr<Animate>> anims;
    std::vector<CRect> clips;
};

TEST_F(Areas, ChangesFarApartRepaintTwoAreasAndNotThePixelsBetween) {
    GlassFrame* high = Pane(CRect(20, 20, 70, 70), 0x80FF0000u);
    GlassFrame* low = Pane(CRect(700, 500, 750, 550), 0x8000FF00u);
    ASSERT_TRUE(animator.UpdateAnimations());
    const uint32_t between = Picture().GetPixel(400, 300);
    const uint32_t underHigh = Picture().GetPixel(45, 45);
    Picture().SetPixel(400, 300, 0xFF123456u);
    Picture().SetPixel(45, 45, 0xFF123456u);

    clips.clear();
    high->rect.OffsetRect(1, 0);
    low->rect.OffsetRect(-1, 0);
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(Picture().GetPixel(400, 300), 0xFF123456u) << "the pixels between were painted";
    EXPECT_EQ(Picture().GetPixel(45, 45), underHigh) << "the changed area was not painted";
    EXPECT_EQ(clips, (std::vector<CRect>{CRect(20, 20, 71, 70), CRect(699, 500, 750, 550)}));
    EXPECT_EQ(animator.GetPaintedRect(), CRect(20, 20, 750, 550)) << "bounds everything painted";

    // Asked for the same way, through refresh requests.
    clips.clear();
    CRect a(100, 10, 140, 30), b(600, 560, 640, 590);
    animator.RefreshRect(&a);
    animator.RefreshRect(&b);
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_EQ(clips, (std::vector<CRect>{a, b}));
    EXPECT_EQ(Picture().GetPixel(400, 300), 0xFF123456u);
    Picture().SetPixel(400, 300, between);
}

TEST_F(Areas, OverlappingChangesArePaintedOnceAndMatchAWholeRepaint) {
    struct Move {
        CRect from, to;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
    } const cases[] = {
        {"overlapping panes part",
         {{{100, 100, 300, 200}, {60, 100, 260, 200}}, {{200, 150, 400, 250}, {240, 190, 440, 290}}}},
        {"a cross: joined it would paint the corners",
         {{{0, 280, 800, 320}, {0, 282, 800, 322}}, {{380, 0, 420, 600}, {383, 0, 423, 600}}}},
        {"a small change inside a large one",
         {{{50, 50, 650, 450}, {52, 50, 652, 450}}, {{300, 200, 320, 220}, {310, 200, 330, 220}}}},
        {"panes side by side", {{{0, 0, 256, 38}, {1, 0, 257, 38}}, {{256, 0, 512, 38}, {257, 0, 513, 38}}}},
        {"corners overlapping, partly off the picture",
         {{{-30, -30, 200, 120}, {-20, -30, 210, 120}},
          {{150, 90, 500, 300}, {150, 95, 500, 305}},
          {{780, 580, 900, 700}, {770, 570, 890, 690}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GlassFrame*> panes;
        uint32_t colour = 0x60FF4020u;
        for (const Move& m : c.moves) {
            panes.push_back(Pane(m.from, colour));
            colour = (colour + 0x00305070u) | 0x60000000u;
        }
        DrawAndCompare();
        clips.clear();
        for (size_t i = 0; i < panes.size(); ++i) panes[i]->rect = c.moves[i].to;
        DrawAndCompare();
        // The first of the two draws above is the partial one.
        std::vector<CRect> partial(clips.begin(), clips.end() - 1);
        EXPECT_EQ(clips.back(), CRect(0, 0, 800, 600));
        std::vector<CRect> changed;
        for (const Move& m : c.moves) {
            changed.push_back(m.from);
            changed.push_back(m.to);
        }
        ExpectApartAndCovering(partial, changed);
        for (auto& a : anims)
            if (a.get() != anims.front().get()) animator.RemoveAnimation(a.get());
        anims.resize(1);
        DrawAndCompare();
    }
}

// Refresh requests alone: every pixel asked for is painted, once, however
// many requests come and however they overlap an area already kept.
TEST_F(Areas, EveryRefreshRequestIsPaintedOnce) {
    struct Case {
        const char* name;
        std::vector<CRect> asked;
    };
    std::vector<CRect> many;  // more requests than are kept one by one, far apart
    for (int i = 0; i < 100; ++i) many.push_back(CRect(8 * (i % 10) * 10, 60 * (i / 10), 8 * (i % 10) * 10 + 6, 60 * (i / 10) + 6));
    const Case cases[] = {
        {"a hundred small areas", many},
        {"overlapping from above", {CRect(0, 100, 800, 200), CRect(300, 50, 340, 150)}},
        {"overlapping from below", {CRect(0, 100, 800, 200), CRect(300, 150, 340, 250)}},
        {"overlapping from the left", {CRect(300, 0, 400, 600), CRect(250, 280, 350, 320)}},
        {"overlapping from the right", {CRect(300, 0, 400, 600), CRect(350, 280, 450, 320)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(animator.UpdateAnimations());
        clips.clear();
        for (CRect r : c.asked) animator.RefreshRect(&r);
        ASSERT_TRUE(animator.UpdateAnimations());
        ASSERT_FALSE(clips.empty());
        EXPECT_NE(clips.front(), CRect(0, 0, 800, 600)) << "drawn whole: nothing shown";
        ExpectApartAndCovering(clips, c.asked);
    }
}

TEST_F(Areas, DriftingStripBandsMatchAWholeRepaintStepByStep) {
    // Two bands of five strips drifting apart, as on the main menu, with a
    // translucent panel over the lower band and a pane that, drawn with the
    // top band, moves out of it while it draws.
    std::vector<GlassFrame*> upper, lower;
    for (int i = 0; i < 5; ++i) {
        const uint32_t tint = 0xC0000000u | static_cast<uint32_t>(0x203040 * (i + 1) & 0xFFFFFF);
        upper.push_back(Pane(CRect(800 - 256 * i, -9, 1056 - 256 * i, 29), tint));
        lower.push_back(Pane(CRect(736 - 256 * i, 508, 992 - 256 * i, 546), tint ^ 0x00FFFFFFu));
    }
    Pane(CRect(96, 400, 508, 530), 0x80FFFFFFu);
    GlassFrame* wanderer = Pane(CRect(300, 20, 340, 40), 0x90FF00FFu);
    DrawAndCompare();
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        for (GlassFrame* s : upper) s->rect.OffsetRect(step % 3 == 0 ? 2 : 1, 0);
        for (GlassFrame* s : lower) s->rect.OffsetRect(-1, 0);
        if (step % 2)
            wanderer->next = CRect(wanderer->rect.left + 5, 60, wanderer->rect.right + 5, 80);
        else
            wanderer->rect = CRect(wanderer->rect.left + 3, 20, wanderer->rect.right + 3, 40);
        clips.clear();
        DrawAndCompare();
        EXPECT_TRUE(wanderer->next.IsRectEmpty()) << "the pane was not drawn";
        // Only the bands and the pane's places were painted, nothing of the picture's middle.
        for (size_t i = 0; i + 1 < clips.size(); ++i)
            EXPECT_TRUE(clips[i].bottom <= 80 || clips[i].top >= 400) << clips[i].top << " " << clips[i].bottom;
    }
}

}  // namespace
