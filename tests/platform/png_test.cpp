// Saving frames as PNG files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(SavePng, WriteErrorFailsCleanly) {
    // A full disk: libpng's write error must come back as false, with
    // nothing left allocated (the sanitizer run checks for leaks).
    // Noise, so that the compressed rows overflow the stream's buffer.
    std::vector<uint32_t> pixels(256 * 256);
    uint32_t seed = 12345;
    for (uint32_t& p : pixels) p = seed = seed * 1664525u + 1013904223u;
    EXPECT_FALSE(platform::SavePng("/dev/full", pixels.data(), 256, 256, 256));
}

}  // namespace
