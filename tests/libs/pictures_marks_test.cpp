// The drawn pictures' marks and labels: arrow marks point their way, and the
// main menu's entries share one font whatever their picture's height.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ImageRes.h"
#include "platform/framebuffer.h"

namespace {

// The width of each row of the colour's pixels, top to bottom (rows without
// it left out).
std::vector<int> RowWidths(const platform::FrameBuffer& fb, uint32_t colour) {
    std::vector<int> rows;
    for (int y = 0; y < fb.Height(); ++y) {
        int n = 0;
        for (int x = 0; x < fb.Width(); ++x) n += fb.GetPixel(x, y) == colour;
        if (n > 0) rows.push_back(n);
    }
    return rows;
}

TEST(PictureMarks, ArrowsPointTheirWay) {
    const struct {
        unsigned short id;
        bool up;
    } cases[] = {{1034, true}, {1036, false}};
    for (const auto& c : cases) {
        platform::FrameBuffer fb;
        ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), c.id, &fb, 48, 48));
        const std::vector<int> rows = RowWidths(fb, 0xFF0A2A66u);  // the resting buttons' ink
        ASSERT_GE(rows.size(), 3u) << c.id;
        // Up: narrow at the top, widening down; down: the other way.
        EXPECT_EQ(c.up, rows.front() < rows.back()) << c.id;
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(c.up, rows[i] > rows[i - 1]) << c.id << " row " << i;
    }
}

// The rows a picture's label covers, inside its one-pixel rim.
int InkHeight(const platform::FrameBuffer& fb) {
    int top = -1, bottom = -1;
    for (int y = 1; y + 1 < fb.Height(); ++y)
        for (int x = 1; x + 1 < fb.Width(); ++x) {
            const uint32_t p = fb.GetPixel(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 128) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(PictureMarks, MainMenuEntriesShareOneFont) {
    // "Career" (30 high, the others 39) set as on a 39-high entry.
    constexpr unsigned short kTall = 41190;
    imageres::DefineBitmap(kTall, {207, 39, imageres::Look::ButtonUp, "Career"});
    platform::FrameBuffer career, tall;
    ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), 1415, &career));
    ASSERT_TRUE(imageres::LoadBitmap(GetBmpInstance(), kTall, &tall));
    ASSERT_EQ(30, career.Height());
    EXPECT_GT(InkHeight(tall), 10);
    EXPECT_EQ(InkHeight(career), InkHeight(tall));
}

}  // namespace
