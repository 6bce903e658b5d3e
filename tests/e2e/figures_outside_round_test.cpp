// Golfers' figures outside a round in the built program, headless on the
// fixed step: the career menu's golfer in its intro motion (a golfer copied
// from Alex whose model name the golfer data does not know) and the main
// menu's star golfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;
namespace fs = std::filesystem;

namespace {

void KeepFiguresShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "figures-" + name); }

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

int R(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int G(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int B(uint32_t p) { return static_cast<int>(p & 0xFF); }

// The smallest box holding every pixel of the area where the two pictures
// differ.
Box Changed(const ts::Image& a, const ts::Image& b, Box area) {
    Box box{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.pixels[static_cast<size_t>(y) * a.width + x] != b.pixels[static_cast<size_t>(y) * b.width + x]) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    return box.right < box.left ? Box{} : box;
}

// Pixels of the area that are the colour lit or shaded: its channels in
// proportion, not too dark to tell.
int Shades(const ts::Image& img, Box area, uint32_t color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + x];
            if (R(p) + G(p) + B(p) < 90) continue;
            const int dr = R(p) * 255 / std::max(1, R(color)), dg = G(p) * 255 / std::max(1, G(color)),
                      db = B(p) * 255 / std::max(1, B(color));
            if (std::abs(dr - dg) < 16 && std::abs(dg - db) < 16 && dr > 90 && dr < 330) ++n;
        }
    return n;
}

// The figure's own pixels in the area: not the menu's green background.
Box Figure(const ts::Image& img, Box area) {
    Box box{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + x];
            const bool green = G(p) >= R(p) + 12 && G(p) >= B(p) + 12 && std::abs(R(p) - B(p)) < 40;
            const bool line = std::abs(R(p) - G(p)) < 40 && std::abs(G(p) - B(p)) < 40 && y > 0 &&
                              x + 1 < img.width && [&] {
                                  // The menu's thin horizontal lines run the whole row.
                                  const uint32_t left = img.pixels[static_cast<size_t>(y) * img.width + area.left];
                                  return left == p;
                              }();
            if (green || line) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
        }
    return box.right < box.left ? Box{} : box;
}

// The figure stands right of the buttons (the widest ends at x 437), a
// person's height, with skin and the club's grey shaft, and moves in its
// intro motion, staying clear of the buttons and within the screen.
TEST(FiguresOutsideRound, CareerMenuFigureOfAnUnknownModelPlaysItsIntroClearOfTheButtons) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    // A model name of the older demo data that names no figure.
    ts::WriteCareerCopyOfAlex(dir, "Cara", [](CareerPlayer& cara) { cara.SetModelName("Golfer"); });
    constexpr int kShots = 40;
    std::string script = "0 wait state 102\n"
                         "1600 click 276 184\n"  // career mode
                         "0 wait state 188\n"
                         "1800 click 736 582\n"  // Next: Cara loaded
                         "0 wait state 191\n";
    for (int i = 0; i < kShots; ++i) script += ts::Shot(dir, 500 + 100 * i, "career" + std::to_string(i) + ".png");
    script += std::to_string(500 + 100 * kShots + 500) + " quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ts::Image shots[kShots];
    for (int i = 0; i < kShots; ++i)
        ASSERT_TRUE(ts::ReadPng(dir.File("career" + std::to_string(i) + ".png"), &shots[i]))
            << "the career menu was reached\n" << run.log;
    const ts::Image& one = shots[0];
    ASSERT_EQ(one.width, 800);
    const Box middle{0, 90, one.width, 510};  // between the menu's top and bottom bands
    const Box figure = Figure(one, Box{438, middle.top, one.width, middle.bottom});
    EXPECT_GT(figure.Height(), 150) << "a person's height";
    EXPECT_GT(figure.Height(), figure.Width()) << "standing";
    EXPECT_GT(Shades(one, figure, 0xFFE8B890u), 60) << "face and hands";
    EXPECT_GT(Shades(one, figure, 0xFFC0C4C8u), 10) << "the club's shaft";
    // Through the motion only the figure changes, right of the buttons.
    Box moved{one.width, middle.bottom, 0, middle.top};
    for (int i = 1; i < kShots; ++i) {
        const Box b = Changed(one, shots[i], middle);
        if (b.Height() == 0) continue;
        moved = {std::min(moved.left, b.left), std::min(moved.top, b.top), std::max(moved.right, b.right),
                 std::max(moved.bottom, b.bottom)};
    }
    EXPECT_GT(moved.Height(), 10) << "the intro motion plays";
    EXPECT_GT(std::min(moved.left, figure.left), 437) << "clear of the buttons";
    EXPECT_LT(std::max(moved.right, figure.right), one.width - 2) << "within the screen";
    std::printf("figure %d,%d-%d,%d; moving %d,%d-%d,%d\n", figure.left, figure.top, figure.right, figure.bottom,
                moved.left, moved.top, moved.right, moved.bottom);
    for (const char* name : {"career0.png", "career12.png", "career24.png"}) KeepFiguresShot(dir, name);
}

// The main menu's star golfer stands in its stance right of the menu's
// panel (it ends at x 507): a person with skin and a club.
TEST(FiguresOutsideRound, MainMenuStarGolferStandsBesideThePanel) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    const std::string script = "0 wait state 102\n" + ts::Shot(dir, 1000, "first.png") +
                               ts::Shot(dir, 1200, "menu.png") + "1500 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ts::Image menu;
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu)) << run.log;
    const Box figure = Figure(menu, Box{510, 140, menu.width, 505});
    EXPECT_GT(figure.Height(), 150) << "a person's height";
    EXPECT_GT(figure.Height(), figure.Width()) << "standing";
    EXPECT_LT(figure.right, menu.width - 2);
    EXPECT_GT(Shades(menu, figure, 0xFFE8B890u), 40) << "face and hands";
    EXPECT_GT(Shades(menu, figure, 0xFFC0C4C8u), 10) << "the club's shaft";
    KeepFiguresShot(dir, "menu.png");
}

}  // namespace
