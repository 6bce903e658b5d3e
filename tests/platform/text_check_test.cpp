// The text check: the contrast of a run against the pixels under it, text
// cut by its rectangle, runs that overlap, shadows and overdraws, and the
// lines a screenshot writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/text_check.h"
#include "tests/support/TestSupport.h"

namespace {

class TextCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        path = ::testing::TempDir() + "text_check_" + std::to_string(::getpid()) + ".txt";
        std::remove(path.c_str());
        platform::SetTextCheckFile(path);
    }
    void TearDown() override {
        platform::SetTextCheckFile("");
        std::remove(path.c_str());
    }
    // Draws and hands the picture's runs on as presented.
    const std::vector<platform::TextRun>& Shown(platform::FrameBuffer& fb) {
        platform::NoteTextFramePresented(fb.Pixels());
        return platform::PresentedTextRuns();
    }
    void Draw(platform::FrameBuffer& fb, const char* text, RECT r, uint32_t colour, UINT format = DT_LEFT | DT_SINGLELINE) {
        platform::FontSpec font;
        font.height = 14;
        fb.DrawText(text, -1, &r, format, font, colour);
    }
    std::string path;
};

TEST(TextContrast, FollowsTheRelativeLuminanceFormula) {
    struct Case {
        uint32_t a, b;
        double ratio;
    } cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 21.0},
        {0xFF777777u, 0xFF777777u, 1.0},
        {0xFF767676u, 0xFFFFFFFFu, 4.54},  // the lightest grey that passes on white
        {0xFF000080u, 0xFF244C80u, 1.85},  // dark blue on a blue box
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(platform::ContrastRatio(c.a, c.b), c.ratio, 0.02) << std::hex << c.a << " on " << c.b;
        EXPECT_NEAR(platform::ContrastRatio(c.b, c.a), c.ratio, 0.02);
    }
}

TEST(TextContrast, JudgesTheWorseSideOfASplitBackgroundButNotStrayPixels) {
    // White text: a fifth of the box light grey counts, a twentieth does not.
    std::vector<uint32_t> split(100, 0xFF000000u), stray(100, 0xFF000000u);
    for (int i = 0; i < 20; ++i) split[static_cast<size_t>(i)] = 0xFFE0E0E0u;
    for (int i = 0; i < 5; ++i) stray[static_cast<size_t>(i)] = 0xFFE0E0E0u;
    EXPECT_LT(platform::TextContrast(0xFFFFFFFFu, split), 1.5);
    EXPECT_NEAR(platform::TextContrast(0xFFFFFFFFu, stray), 21.0, 0.01);
    // Half-transparent white over black is grey.
    EXPECT_NEAR(platform::TextContrast(0x80FFFFFFu, std::vector<uint32_t>(10, 0xFF000000u)),
                platform::ContrastRatio(0xFF808080u, 0xFF000000u), 0.1);
}

TEST_F(TextCheckTest, NotesEachRunWithItsBoxColourAndContrastAgainstThePanel) {
    platform::FrameBuffer fb(200, 100, 0xFF244C80u);
    Draw(fb, "Holes", RECT{10, 10, 150, 40}, 0xFF000080u);
    Draw(fb, "Mulligans", RECT{10, 50, 150, 80}, 0xFFFFFFFFu);
    const auto& runs = Shown(fb);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Holes");
    EXPECT_EQ(runs[0].given.left, 10);
    EXPECT_GE(runs[0].ink.left, 10);
    EXPECT_LE(runs[0].ink.right, 150);
    EXPECT_GT(runs[0].ink.right, runs[0].ink.left);
    EXPECT_EQ(runs[0].argb, 0xFF000080u);
    EXPECT_NEAR(runs[0].contrast, platform::ContrastRatio(0xFF000080u, 0xFF244C80u), 0.01);
    EXPECT_GT(runs[1].contrast, 4.5);
    EXPECT_FALSE(runs[0].clipped);
    EXPECT_TRUE(platform::TextRunOverlaps(runs).empty());
    // The next frame starts with no runs.
    EXPECT_TRUE(Shown(fb).empty());
}

TEST_F(TextCheckTest, TextCutByItsRectangleIsClippedButAnEllipsisIsNot) {
    platform::FrameBuffer fb(300, 100, 0xFF000000u);
    Draw(fb, "3 Wood", RECT{10, 10, 40, 30}, 0xFFFFFFFFu);
    Draw(fb, "3 Wood", RECT{10, 40, 40, 60}, 0xFFFFFFFFu, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    Draw(fb, "Off the picture", RECT{250, 70, 400, 95}, 0xFFFFFFFFu, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    const auto& runs = Shown(fb);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].clipped);
    EXPECT_GT(runs[0].ink.right, 40);
    EXPECT_LE(runs[0].shown.right, 40);
    EXPECT_FALSE(runs[1].clipped) << runs[1].text;
    EXPECT_TRUE(runs[2].clipped);
}

// A path too long for its line loses its middle: the file's name shows.
TEST_F(TextCheckTest, APathTooLongLosesItsMiddleAndKeepsItsFileName) {
    platform::FrameBuffer fb(400, 100, 0xFF000000u);
    const char* text = "The file \"C:\\Games\\A Folder Of Some Length\\Movies\\data\\Videos\\Intro.mpg\" is missing.";
    Draw(fb, text, RECT{10, 10, 210, 90}, 0xFFFFFFFFu, DT_LEFT | DT_WORDBREAK | DT_PATH_ELLIPSIS);
    const auto& runs = Shown(fb);
    bool named = false;
    for (const auto& r : runs) {
        EXPECT_FALSE(r.clipped) << r.text;
        named = named || r.text.find("...\\Intro.mpg\"") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the file's name shows after the ellipsis";
}

TEST_F(TextCheckTest, OverlapsAreFoundButShadowsOverdrawsAndHiddenRunsAreNot) {
    platform::FrameBuffer fb(300, 120, 0xFF000000u);
    Draw(fb, "Tournament ambience", RECT{10, 10, 290, 30}, 0xFFFFFFFFu);
    Draw(fb, "On", RECT{60, 12, 120, 32}, 0xFFFFFFFFu);
    // A shadow one pixel off in black, then the text; drawn twice over.
    Draw(fb, "Record Book", RECT{11, 61, 290, 81}, 0xFF000000u);
    Draw(fb, "Record Book", RECT{10, 60, 290, 80}, 0xFFFFFF00u);
    Draw(fb, "Record Book", RECT{10, 60, 290, 80}, 0xFFFFFF00u);
    // Drawn with an empty clip (a frame stepped, not painted): not on screen.
    const RECT none{0, 0, 0, 0};
    fb.SetClip(&none);
    Draw(fb, "Hidden", RECT{10, 60, 290, 80}, 0xFFFFFFFFu);
    fb.SetClip(nullptr);
    const auto& runs = Shown(fb);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[2].shadow);
    auto overlaps = platform::TextRunOverlaps(runs);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(runs[overlaps[0].first].text, "Tournament ambience");
    EXPECT_EQ(runs[overlaps[0].second].text, "On");
}

TEST_F(TextCheckTest, AScreenshotWritesTheRunsOfThePresentedFrame) {
    platform::FrameBuffer fb(200, 60, 0xFF000000u);
    Draw(fb, "Version C:\\1.0", RECT{10, 10, 190, 30}, 0xFF202020u);
    Draw(fb, "Play", RECT{10, 10, 190, 30}, 0xFFFFFFFFu);
    platform::NoteTextFramePresented(fb.Pixels());
    platform::WriteTextCheck("title.png");
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    EXPECT_EQ(text.rfind("screenshot title.png\n", 0), 0u) << text;
    EXPECT_NE(text.find("clipped 0 colour #FF202020 given 10,10,190,30 ink "), std::string::npos) << text;
    EXPECT_NE(text.find(" text Version C:\\\\1.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("overlap 0 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("end\n"), std::string::npos) << text;
}

TEST_F(TextCheckTest, OffNothingIsNoted) {
    platform::SetTextCheckFile("");
    EXPECT_FALSE(platform::TextCheckOn());
    platform::FrameBuffer fb(100, 40, 0xFF000000u);
    Draw(fb, "Quiet", RECT{0, 0, 100, 40}, 0xFFFFFFFFu);
    EXPECT_TRUE(Shown(fb).empty());
}

}  // namespace

namespace {

TEST_F(TextCheckTest, RunsOfAPictureComeAlongWhenItIsDrawnAndGoWhenPaintedOver) {
    // A button picture with its label, moved into place as pictures are.
    platform::FrameBuffer made(100, 30, 0xFF244C80u);
    Draw(made, "Options", RECT{0, 0, 100, 30}, 0xFFFFFFFFu, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    platform::FrameBuffer button = std::move(made);
    platform::FrameBuffer screen(400, 300, 0xFF000000u);
    screen.Blit(50, 100, button);
    screen.StretchBlit(RECT{200, 200, 400, 260}, button);
    const auto& runs = Shown(screen);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Options");
    EXPECT_EQ(runs[0].given.left, 50);
    EXPECT_EQ(runs[0].given.top, 100);
    EXPECT_GE(runs[0].ink.left, 50);
    EXPECT_LE(runs[0].ink.right, 150);
    EXPECT_EQ(runs[1].given.left, 200);
    EXPECT_EQ(runs[1].given.bottom, 260);
    EXPECT_GT(runs[0].contrast, 4.5);

    // Painted over by an opaque panel: gone; under a see-through one: kept.
    platform::FrameBuffer glass(400, 300, 0x40FFFFFFu), panel(200, 100, 0xFFEEEEEEu);
    screen.Blit(50, 100, button);
    screen.BlitBlend(0, 0, glass);
    screen.Blit(0, 200, button);
    screen.Blit(0, 180, panel);
    const auto& after = Shown(screen);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].given.top, 100);
}

}  // namespace

namespace {

TEST_F(TextCheckTest, ABoxOverTheSideOfARunHidesThatSideOnly) {
    platform::FrameBuffer screen(400, 200, 0xFF000000u), box(200, 100, 0xFFEEEEEEu);
    Draw(screen, "Automatic detail", RECT{10, 20, 200, 40}, 0xFFFFFFFFu);
    Draw(screen, "Tree distance", RECT{150, 60, 300, 80}, 0xFFFFFFFFu);
    screen.Blit(100, 10, box);
    Draw(screen, "Options", RECT{105, 20, 300, 40}, 0xFF000000u);
    const auto& runs = Shown(screen);
    ASSERT_EQ(runs.size(), 2u) << "the run mostly under the box is gone";
    EXPECT_EQ(runs[0].text, "Automatic detail");
    EXPECT_LE(runs[0].shown.right, 100);
    EXPECT_TRUE(platform::TextRunOverlaps(runs).empty());
}

// An open list over the middle of a line: the line shows as its two sides,
// and the list's own lines drawn over the middle overlap neither.
TEST_F(TextCheckTest, ABoxOverTheMiddleOfARunLeavesItsTwoSides) {
    platform::FrameBuffer screen(400, 200, 0xFF000000u), box(100, 80, 0xFFEEEEEEu);
    Draw(screen, "Stroke play: every stroke counts, and the lowest total wins.", RECT{10, 40, 390, 60},
         0xFFFFFFFFu);
    screen.Blit(120, 20, box);
    Draw(screen, "Unlimited", RECT{125, 42, 215, 62}, 0xFF000000u);
    const auto& runs = Shown(screen);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(platform::TextRunOverlaps(runs).empty());
    int sides = 0;
    for (const platform::TextRun& r : runs) {
        if (r.text == "Unlimited") continue;
        ++sides;
        EXPECT_TRUE(r.shown.right <= 120 || r.shown.left >= 220) << r.shown.left << "-" << r.shown.right;
    }
    EXPECT_EQ(sides, 2);
}

}  // namespace
