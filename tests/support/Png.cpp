#include "tests/support/Png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace testing_support {

// Read through libpng's simplified interface: a file still being written
// (a screenshot polled for) gives an error code, not a jump past our frames.
bool ReadPng(const std::string& path, Image* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;  // the alpha, if any, is dropped below
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const png_byte* p = &pixels[i * 4];
        out->pixels[i] = (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    }
    return true;
}

// A pixel of the region that lies outside either picture counts as
// different (pictures of other sizes differ; nothing is read past an end).
int CountDifferent(const Image& a, const Image& b, int left, int top, int right, int bottom) {
    auto inside = [](const Image& img, int x, int y) { return x >= 0 && y >= 0 && x < img.width && y < img.height; };
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!inside(a, x, y) || !inside(b, x, y) || a.At(x, y) != b.At(x, y)) ++n;
    return n;
}

// The colours of the part of the region that lies on the picture.
int CountColours(const Image& img, int left, int top, int right, int bottom) {
    std::set<uint32_t> colours;
    for (int y = std::max(top, 0); y < std::min(bottom, img.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, img.width); ++x) colours.insert(img.At(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace testing_support
