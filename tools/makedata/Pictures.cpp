// Pictures the screens load from the install folder: the attribute bars of
// the golfer editor (blue for the golfer's points, red for points bought).
// Pictures are PNG data whatever their file name says.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/framebuffer.h"

namespace {

bool MakeDirs(const std::string& root, const char* const* parts, int count) {
    std::string path = root;
    for (int i = 0; i < count; ++i) {
        path += "/";
        path += parts[i];
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A horizontal bar, lighter at the top edge and darker at the bottom.
bool WriteBar(const std::string& path, int r, int g, int b) {
    constexpr int kWidth = 256, kHeight = 16;
    platform::FrameBuffer bar(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float shade = 1.25f - 0.6f * static_cast<float>(y) / (kHeight - 1);
        auto channel = [shade](int c) {
            const float v = static_cast<float>(c) * shade;
            return static_cast<uint32_t>(v > 255.0f ? 255.0f : v);
        };
        const uint32_t pixel = 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
        for (int x = 0; x < kWidth; ++x) bar.Pixels()[y * bar.Pitch() + x] = pixel;
    }
    if (bar.SavePng(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

bool WriteDemoPictures(const std::string& root) {
    const char* const parts[] = {"Data", "Images", "Intro", "PlayerSettings", "Attributes"};
    if (!MakeDirs(root, parts, 5)) {
        std::perror("Data/Images/Intro/PlayerSettings/Attributes");
        return false;
    }
    const std::string folder = root + "/Data/Images/Intro/PlayerSettings/Attributes/";
    return WriteBar(folder + "blue_bar_1.dds", 40, 90, 200) && WriteBar(folder + "red_bar_1.dds", 200, 40, 40);
}
