// Reading PNG screenshots back in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, Image* out);
// Number of pixels in the rectangle that differ between two images of one size.
int CountDifferent(const Image& a, const Image& b, int left, int top, int right, int bottom);
// Number of distinct colours in a rectangle (text shows as several shades).
int CountColours(const Image& img, int left, int top, int right, int bottom);

}  // namespace testing_support
