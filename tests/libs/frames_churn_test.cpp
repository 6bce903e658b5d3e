// The animator over many frames of a screen that stays up: its stepping and
// drawing allocate nothing once the screen is steady, and the heap holds.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "tests/support/frames_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> allocatedBytes{0};

void* Allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        allocatedBytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Every form that pairs with the ones above, so that no block is taken by one
// allocator and given back to another (the address sanitizer checks it).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Moves its frame back and forth a pixel each frame: a strip that never rests.
class Drifting : public StillAnimate {
public:
    using StillAnimate::StillAnimate;
    bool NextFrame(float) override {
        AnimFrame* f = GetFrame();
        step = !step;
        return f && f->Move(f->rect.left + (step ? 1 : -1), f->rect.top, 0);
    }
    bool step = false;
};

class AnimatorChurn : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        platform::SetFixedStep(20);
        texture.reset(SolidTexture(16, 16, 0xFF3060A0));
        // A card's worth: a background, a hundred still pictures and a few moving ones.
        for (int i = 0; i < 100; ++i) {
            auto* f = new PassedSurfaceFrame(texture.get(), CPoint(20 + (i % 10) * 70, 20 + (i / 10) * 50), 1.0f, nullptr);
            anims.emplace_back(new ShowAnimate(f, 11 + i % 3, 1, 0));
        }
        for (int i = 0; i < 4; ++i) {
            auto* f = new PassedSurfaceFrame(texture.get(), CPoint(100 + i * 150, 560), 1.0f, nullptr);
            anims.emplace_back(new Drifting(f, 14, 20, 0));
        }
        for (auto& a : anims) animator.AddAnimation(a.get());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            UpdateGlobalClock();
            animator.UpdateAnimations();
        }
    }
    Animator animator;
    std::unique_ptr<CachableTextureC> texture;
    std::vector<std::unique_ptr<Animate>> anims;
};

// Drawn every frame, and headless with no frame read (each skipped: stepped, not painted).
TEST_F(AnimatorChurn, ASteadyScreenAllocatesNothingFrameAfterFrame) {
    for (platform::DrawMode mode : {platform::DrawMode::All, platform::DrawMode::Read}) {
        SCOPED_TRACE(mode == platform::DrawMode::All ? "every frame drawn" : "frames skipped");
        platform::SetDrawMode(mode);
        Frames(50);
        allocations = 0;
        allocatedBytes = 0;
        counting = true;
        Frames(5000);
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << allocatedBytes.load() << " bytes in 5000 frames of 104 animations";
        EXPECT_EQ(animator.Count(), 104);
    }
    platform::SetDrawMode(platform::DrawMode::Auto);
    Frames(1);
    EXPECT_GT(animator.GetPaintedRect().Width(), 0) << "the moving pictures are drawn";
}

}  // namespace
