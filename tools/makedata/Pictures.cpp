// Pictures the screens load from the install folder: the attribute bars of
// the golfer editor (blue for the golfer's points, red for points bought)
// and each course's picture beside its course file (the opening hole seen
// from above, tee on the left). Pictures are PNG data whatever their file
// name says.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/framebuffer.h"
#include "tools/makedata/Portraits.h"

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

// The course's picture: its first hole drawn by the overhead view on a
// portrait map, turned a quarter clockwise so the hole runs from the tee on
// the left to the green on the right, with the flag on the cup and a frame.
bool WriteCoursePicture(const std::string& coursePath, const std::string& picturePath) {
    coursestore::CourseDef course;
    std::string error;
    if (!coursestore::LoadCourseFile(coursePath.c_str(), &course, &error) || course.holes.empty()) {
        std::fprintf(stderr, "cannot read %s: %s\n", coursePath.c_str(), error.c_str());
        return false;
    }
    const coursestore::HoleDef& hole = course.holes.front();
    golfsim::view::CourseView view;
    if (!view.SetHole(hole, course.terrain)) {
        std::fprintf(stderr, "%s: the first hole has no ground\n", coursePath.c_str());
        return false;
    }
    constexpr int kWidth = 251, kHeight = 160;  // the card shows it at 0.55
    platform::FrameBuffer map(kHeight, kWidth, 0);
    view.RenderOverhead(golfsim::view::Scene(), &map);
    platform::FrameBuffer picture(kWidth, kHeight, golfsim::view::colors::kOutOfBounds);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = map.Pixels()[static_cast<size_t>(kWidth - 1 - x) * map.Pitch() + y];
            if (c >> 24) picture.Pixels()[static_cast<size_t>(y) * picture.Pitch() + x] = c;
        }
    }
    float sx = 0.0f, sy = 0.0f;
    if (!hole.pins.empty()) {
        const APosition& pin = hole.pins.front();
        if (view.OverheadToScreen({pin.x, pin.y, pin.z}, &sx, &sy)) {
            const LONG cx = static_cast<LONG>(kWidth - 1 - sy), cy = static_cast<LONG>(sx);
            RECT pole{cx, cy - 12, cx + 2, cy + 1};
            picture.Fill(&pole, golfsim::view::colors::kPole);
            for (LONG i = 0; i < 6; ++i) {
                RECT row{cx + 2, cy - 12 + i, cx + 10 - i, cy - 11 + i};
                picture.Fill(&row, golfsim::view::colors::kFlag);
            }
        }
    }
    const RECT all{0, 0, kWidth, kHeight};
    picture.FrameRect(all, 0xFF24452Du);
    if (picture.SavePng(picturePath)) return true;
    std::fprintf(stderr, "cannot write %s\n", picturePath.c_str());
    return false;
}

// A picture for every course file of the course folder, named as the
// course's information names it: the course file's name with ".png".
bool WriteCoursePictures(const std::string& root) {
    const std::string folder = root + "/Data/Courses/";
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        std::perror(folder.c_str());
        return false;
    }
    std::vector<std::string> courses;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".crs") == 0) courses.push_back(name);
    }
    closedir(dir);
    std::sort(courses.begin(), courses.end());
    for (const std::string& name : courses)
        if (!WriteCoursePicture(folder + name, folder + name.substr(0, name.size() - 4) + ".png")) return false;
    return true;
}

}  // namespace

bool WriteDemoPictures(const std::string& root) {
    const char* const parts[] = {"Data", "Images", "Intro", "PlayerSettings", "Attributes"};
    if (!MakeDirs(root, parts, 5)) {
        std::perror("Data/Images/Intro/PlayerSettings/Attributes");
        return false;
    }
    const std::string folder = root + "/Data/Images/Intro/PlayerSettings/Attributes/";
    return WriteBar(folder + "blue_bar_1.dds", 40, 90, 200) && WriteBar(folder + "red_bar_1.dds", 200, 40, 40) &&
           WriteCoursePictures(root) && WriteBrandAndMonthPictures(root);
}
