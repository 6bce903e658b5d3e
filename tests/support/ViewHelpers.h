// Helpers of the course view's tests: positions as the view's vectors, a
// grass pixel, a picture kept for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/Position.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/framebuffer.h"

namespace testing_support {

inline golfsim::view::Vec3 V(const APosition& p) { return {p.x, p.y, p.z}; }

// Green well above red and blue.
inline bool IsGrass(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return g > r + 20 && g > b + 20;
}

// Saves the frame as a PNG in the test's temporary folder; its path.
inline std::string Saved(const platform::FrameBuffer& fb, const std::string& name) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(fb.SavePng(path)) << path;
    std::printf("picture: %s\n", path.c_str());
    return path;
}

}  // namespace testing_support
