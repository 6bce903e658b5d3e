// Helpers for the widget tests: pixel counts over areas of the picture.
#pragma once

#include <cstdint>

#include "tests/support/frames_fixture.h"

namespace widgets_test {

inline int CountDiffering(const platform::FrameBuffer& a, const platform::FrameBuffer& b, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// Pixels that are not the background black.
inline int CountLit(const platform::FrameBuffer& fb, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += (fb.GetPixel(x, y) & 0x00FFFFFFu) != 0;
    return n;
}

// The brightest channel value in the area.
inline int Brightest(const platform::FrameBuffer& fb, const RECT& area) {
    int best = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            uint32_t p = fb.GetPixel(x, y);
            for (int s : {0, 8, 16}) best = std::max(best, static_cast<int>((p >> s) & 0xFF));
        }
    return best;
}

// The whole picture except the area.
inline int CountLitOutside(const platform::FrameBuffer& fb, const RECT& area) {
    return CountLit(fb, fb.Bounds()) - CountLit(fb, area);
}

}  // namespace widgets_test
