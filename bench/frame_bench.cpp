// Drawing cost of a screen of 30 controls at 1024 x 768, and of an idle menu
// at 800 x 600 whose two bands of strips drift, without and with the star
// golfer playing its stance behind the panel, each case reported as a ratio
// to a plain copy of its frame (counter "x_copy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/Animate.h"
#include "engine/AnimatedButton.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/BackgroundFrame.h"
#include "engine/BodyUpdate.h"
#include "engine/ButtonInfo.h"
#include "engine/Display.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/ImageRes.h"
#include "engine/Render3D.h"
#include "engine/TextInfo.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace {

// Seconds for one copy of a frame of the size, measured once per size: the
// median of batches, so that a moment of load on a shared machine does not
// move every ratio.
double FrameCopySeconds(int width = 1024, int height = 768) {
    static std::map<std::pair<int, int>, double> measured;
    auto [at, fresh] = measured.try_emplace({width, height}, 0.0);
    if (!fresh) return at->second;
    std::vector<uint32_t> a(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF102030u), b(a.size());
    constexpr int kBatches = 9, kRounds = 40;
    std::vector<double> batches;
    for (int batch = 0; batch < kBatches; ++batch) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            a[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
            std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
            benchmark::DoNotOptimize(b.data());
        }
        batches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds);
    }
    std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
    at->second = batches[kBatches / 2];
    return at->second;
}

// The screen: a backdrop picture (800 x 600, scaled), 15 buttons and 15 texts.
struct Screen {
    CDisplay display;
    Animator animator;
    std::unique_ptr<AnimatedBackground> background;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::vector<std::unique_ptr<TextInfo>> texts;
    std::vector<std::unique_ptr<AnimatedButton>> buttons;
    std::vector<std::unique_ptr<AnimatedText>> labels;

    Screen() {
        SetDisplay(&display);
        display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, true, true);
        imageres::DefineBitmap(41101, {40, 20, imageres::Look::ButtonDown, nullptr});
        imageres::DefineBitmap(41100, {40, 20, imageres::Look::ButtonUp, nullptr});
        imageres::DefineBitmap(41200, {800, 600, imageres::Look::Background, nullptr});
        background = std::make_unique<AnimatedBackground>(new BackgroundFrame);
        background->SwapAnim(41200, GetBmpInstance(), 0);
        animator.AddAnimation(background.get());
        for (int i = 0; i < 15; ++i) {
            int x = 40 + (i % 3) * 320, y = 60 + (i / 3) * 130;
            buttonInfos.push_back(std::make_unique<ButtonInfo>(GetBmpInstance(), 41100, CPoint(x, y),
                                                               CRect(0, 0, 200, 40), 41101, 41100, 0,
                                                               BUTTONSTATE_UP));
            texts.push_back(std::make_unique<TextInfo>("Button label", CRect(x, y + 50, x + 280, y + 80), 18, 0,
                                                       0xFFFFFF, TextInfo::kNoColor));
            buttons.push_back(std::make_unique<AnimatedButton>(buttonInfos.back().get(), nullptr, true, 1.0f));
            labels.push_back(std::make_unique<AnimatedText>(texts.back().get()));
            animator.AddAnimation(buttons.back().get());
            animator.AddAnimation(labels.back().get());
        }
        animator.UpdateAnimations();
    }
    ~Screen() {
        animator.FlushAll();
        SetDisplay(nullptr);
    }
};

// The main menu at 800 x 600 with nobody at it: the backdrop, its tiles, the
// name band and the panel stand still while a band of five 256 x 38 strips
// drifts right along the top (y -9) and another left along the bottom
// (y 508), a pixel a frame, and a banner in each band at half that speed.
// With the golfer, the star golfer stands behind the panel as the menu
// places it, looping its stance on a clock of 16 ms a frame.
struct IdleMenu {
    static constexpr int kStrips = 5;
    CDisplay display;
    Animator animator;
    std::unique_ptr<AnimatedBackground> background;
    std::vector<std::unique_ptr<ShowAnimate>> still;
    std::unique_ptr<ShowAnimate> upper[kStrips], lower[kStrips], banners[2];
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::vector<std::unique_ptr<AnimatedButton>> buttons;
    int upperX[kStrips] = {}, lowerX[kStrips] = {}, bannerX[2] = {800, -84};
    int frame = 0;
    std::unique_ptr<BodyC> golfer;

    static std::unique_ptr<ShowAnimate> Image(unsigned short bitmap, int x, int y) {
        return std::make_unique<ShowAnimate>(new SurfaceFrame(bitmap, CPoint(x, y), 1.0f, GetBmpInstance(), nullptr),
                                             11, 1, 0);
    }

    explicit IdleMenu(bool withGolfer = false) {
        SetDisplay(&display);
        display.SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true);
        background = std::make_unique<AnimatedBackground>(new BackgroundFrame);
        background->SwapAnim(1006, GetBmpInstance(), 0);
        animator.AddAnimation(background.get());
        static const int kTiles[6][2] = {{0, 0}, {512, 0}, {768, 0}, {0, 512}, {512, 512}, {768, 512}};
        for (int i = 0; i < 6; ++i)
            still.push_back(Image(static_cast<unsigned short>(1436 + i), kTiles[i][0], kTiles[i][1]));
        banners[0] = Image(1022, bannerX[0], 30);
        banners[1] = Image(1022, bannerX[1], 544);
        for (int i = 0; i < kStrips; ++i) {
            upperX[i] = 800 - 256 * i;
            lowerX[i] = 1536 - 256 * i;
            upper[i] = Image(static_cast<unsigned short>(1023 + i), upperX[i], -9);
            lower[i] = Image(static_cast<unsigned short>(1023 + i), lowerX[i], 508);
        }
        still.push_back(Image(1007, 96, 150));
        still.push_back(Image(1008, 0, 60));
        for (auto& a : still) animator.AddAnimation(a.get());
        for (auto& b : banners) animator.AddAnimation(b.get());
        for (int i = 0; i < kStrips; ++i) {
            animator.AddAnimation(upper[i].get());
            animator.AddAnimation(lower[i].get());
        }
        static const int kButtons[8][5] = {
            {1415, 173, 169, 207, 30}, {1417, 144, 214, 151, 39}, {1432, 126, 259, 306, 39}, {1421, 123, 306, 204, 39},
            {1423, 127, 351, 124, 39}, {1434, 156, 396, 218, 39}, {1425, 188, 441, 293, 39}, {1429, 12, 561, 58, 25}};
        for (const auto& b : kButtons) {
            auto bitmap = static_cast<unsigned short>(b[0]);
            buttonInfos.push_back(
                std::make_unique<ButtonInfo>(GetBmpInstance(), bitmap, CPoint(b[1], b[2]), CRect(0, 0, b[3], b[4]),
                                             static_cast<unsigned short>(bitmap + 1), bitmap, 0, BUTTONSTATE_UP));
            buttons.push_back(std::make_unique<AnimatedButton>(buttonInfos.back().get(), nullptr, true, 1.0f));
            animator.AddAnimation(buttons.back().get());
        }
        if (withGolfer) AddStarGolfer();
        animator.UpdateAnimations();
    }
    ~IdleMenu() {
        animator.FlushAll();
        golfer.reset();
        platform::SetFixedStep(0);
        SetDisplay(nullptr);
    }

    void AddStarGolfer() {
        platform::SetFixedStep(16);
        CGolferData data;
        tagGolferBody body;
        const int id = data.GetGolferId("Brask");
        body.golferId = static_cast<decltype(body.golferId)>(id);
        golfer = std::make_unique<BodyC>();
        if (id < 0 || !golfer->GetMesh()->LoadBody(body, false)) std::abort();
        golfer->SetSortOrder(12);
        golfer->GetSkeleton()->OffsetGlobal(0.0f, -46.8f, 219.6f);
        golfer->Rotate(3.14159265f);
        if (Render3D* renderer = GetGlobalRenderer())
            renderer->SetViewer(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(-12, 0, 60), 0);
        animator.AddAnimation(golfer.get());
        golfer->SetUpdatable(new BodyMotion(golfer.get(), golfsim::view::MotionNumberNamed("Menu Stance"), true));
    }

    // The strips a pixel on, the banners every other frame.
    void Drift() {
        ++frame;
        for (int i = 0; i < kStrips; ++i) {
            upperX[i] = upperX[i] < 800 ? upperX[i] + 1 : -1092;
            lowerX[i] = lowerX[i] > -256 ? lowerX[i] - 1 : 1636;
            upper[i]->MoveAnim(upperX[i], -9, 0);
            lower[i]->MoveAnim(lowerX[i], 508, 0);
        }
        if (frame % 2 == 0) {
            bannerX[0] = bannerX[0] > -84 ? bannerX[0] - 1 : 800;
            bannerX[1] = bannerX[1] < 800 ? bannerX[1] + 1 : -84;
            banners[0]->MoveAnim(bannerX[0], 30, 0);
            banners[1]->MoveAnim(bannerX[1], 544, 0);
        }
    }
};

void Report(benchmark::State& state, int width = 1024, int height = 768) {
    state.counters["x_copy"] =
        benchmark::Counter(FrameCopySeconds(width, height) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameCopy(benchmark::State& state) {
    std::vector<uint32_t> a(1024 * 768, 0xFF102030u), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(b.data());
    }
    Report(state);
}

void BM_UnchangedFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.animator.UpdateAnimations();
    Report(state);
}

void BM_OneButtonChanging(benchmark::State& state) {
    Screen screen;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        screen.buttons[7]->SetButtonState(down ? BUTTONSTATE_DOWN : BUTTONSTATE_UP);
        screen.animator.UpdateAnimations();
    }
    Report(state);
}

void BM_FullRepaint(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.animator.RefreshRect(static_cast<CRect*>(nullptr));
        screen.animator.UpdateAnimations();
    }
    Report(state);
}

void BM_IdleMainMenu(benchmark::State& state) {
    IdleMenu menu(state.range(0) != 0);
    for (auto _ : state) {
        UpdateGlobalClock();
        menu.Drift();
        menu.animator.UpdateAnimations();
    }
    Report(state, 800, 600);
}

BENCHMARK(BM_FrameCopy);
BENCHMARK(BM_UnchangedFrame);
BENCHMARK(BM_OneButtonChanging);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_IdleMainMenu)->ArgName("golfer")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
