// The pictures of people, the brand and the months: each golfer's portrait
// (head and shoulders of its own figure, dressed from its record), the
// generic portraits of the two builds, the brand logo that stands in for a
// course without a picture, and the career calendar's picture of each month
// (a hole of the demo course in that season's light). PNG data whatever the
// file name says, as every picture of the install.
#include "tools/makedata/Portraits.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/GolferLooks.h"
#include "platform/framebuffer.h"

bool MakeDir(const std::string& p);

namespace {

namespace view = golfsim::view;

bool Save(const platform::FrameBuffer& fb, const std::string& path) {
    if (fb.SavePng(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

view::Vec3 Sub(const view::Vec3& a, const view::Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
view::Vec3 AddScaled(const view::Vec3& a, const view::Vec3& d, float s) {
    return {a.x + d.x * s, a.y + d.y * s, a.z + d.z * s};
}

// The figure alone on a clear layer, the camera close on its face: the
// head in the upper half, the shoulders along the bottom edge.
platform::FrameBuffer DrawBust(const view::Golfer& figure) {
    const view::GolferJoints j = view::PoseGolfer(figure);
    // The front is where the hands are, seen from the neck along the ground.
    view::Vec3 front = Sub(j.hands, j.neck);
    front.y = 0.0f;
    float len = std::sqrt(front.x * front.x + front.z * front.z);
    if (!(len > 0.0f)) front = {0.0f, 0.0f, 1.0f}, len = 1.0f;
    front = {front.x / len, 0.0f, front.z / len};
    const view::Vec3 aim = AddScaled(j.head, Sub(j.neck, j.head), 0.6f);
    view::Camera camera;
    camera.target = aim;
    camera.eye = AddScaled(AddScaled(aim, front, 38.0f), {0.0f, 1.0f, 0.0f}, 3.0f);
    camera.fovY = 32.0f;
    platform::FrameBuffer layer(kPortraitSide, kPortraitSide, 0x00000000u);
    view::CourseView().RenderGolfers({figure}, camera, &layer);
    return layer;
}

// The backdrop: a soft sky over a far green, the figure on it, a frame.
platform::FrameBuffer Portrait(const view::Golfer& figure, uint32_t skyTop, uint32_t skyLow, bool silhouette) {
    platform::FrameBuffer picture(kPortraitSide, kPortraitSide);
    const RECT all = picture.Bounds();
    picture.FillGradient(all, skyTop, skyLow);
    const RECT ground{0, kPortraitSide * 4 / 5, kPortraitSide, kPortraitSide};
    picture.FillGradient(ground, 0xFF5E8C50u, 0xFF3C6A3Au);
    platform::FrameBuffer bust = DrawBust(figure);
    if (silhouette) {
        // The generic portrait: the build's outline in one shade.
        uint32_t* p = bust.Pixels();
        for (int i = 0; i < bust.Width() * bust.Height(); ++i)
            if (p[i] >> 24) p[i] = 0xFF58606Au;
    }
    picture.BlitBlend(0, 0, bust);
    picture.FrameRect(all, 0xFF24452Du);
    return picture;
}

// The brand: a flag on a green under the game's name.
bool WriteBrandLogo(const std::string& path) {
    constexpr int kW = kLogoWidth, kH = kLogoHeight;
    platform::FrameBuffer logo(kW, kH);
    const RECT all = logo.Bounds();
    logo.FillGradient(all, 0xFF16402Au, 0xFF0A2214u);
    // A rolling green with the hole and its flag.
    for (int x = 0; x < kW; ++x) {
        const int top = kH - 34 + static_cast<int>(6.0 * std::sin(x * 0.035));
        RECT col{x, top, x + 1, kH};
        logo.FillGradient(col, 0xFF66CC55u, 0xFF2F7A26u);
    }
    const int cx = kW / 2 + 58, cy = kH - 26;
    RECT cup{cx - 5, cy - 1, cx + 6, cy + 2};
    logo.Fill(&cup, 0xFF101010u);
    RECT pole{cx, cy - 70, cx + 2, cy};
    logo.Fill(&pole, 0xFFF4F4F0u);
    for (int i = 0; i < 14; ++i) {
        RECT row{cx + 2, cy - 70 + i, cx + 30 - 2 * i, cy - 69 + i};
        logo.Fill(&row, 0xFFD83020u);
    }
    // A ball by the cup.
    for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
            if (x * x + y * y <= 16) logo.SetPixel(cx - 40 + x, cy - 4 + y, 0xFFFAFAFAu);
    platform::FontSpec font;
    font.face = "Arial";
    font.bold = true;
    font.height = 40;
    RECT name{0, 18, kW, 70};
    RECT shadow = name;
    OffsetRect(&shadow, 2, 2);
    logo.DrawText("Brakmoor", -1, &shadow, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font, 0xFF000000u);
    logo.DrawText("Brakmoor", -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font, 0xFFF0D060u);
    font.height = 14;
    font.bold = false;
    RECT line{0, 70, kW, 90};
    logo.DrawText("G O L F", -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font, 0xFFE8F0E8u);
    logo.FrameRect(all, 0xFFF0D060u);
    return Save(logo, path);
}

// A season's light for a month (1..12): how high the sun stands, the tint
// of grass and leaves, of the sky, and frost on the ground.
struct MonthLight {
    float sun;         // 0 (low, winter) .. 1 (high, midsummer)
    uint32_t grass;    // what green turns towards
    float grassMix;    // 0..1
    uint32_t sky;      // what blue turns towards
    float skyMix;
    float frost;       // 0..1, white over the ground
    float warmth;      // -1 cold .. 1 warm light
};

MonthLight LightOf(int month) {
    // The sun's height through the year, lowest in December.
    const float sun = 0.5f - 0.5f * std::cos((static_cast<float>(month) - 0.5f) / 12.0f * 6.2831853f);
    MonthLight l{sun, 0, 0.0f, 0, 0.0f, 0.0f, 0.0f};
    switch (month) {
        case 12: case 1: case 2:
            l.grass = 0xFF7A9070u, l.grassMix = 0.45f, l.sky = 0xFFA8B8CCu, l.skyMix = 0.45f;
            l.frost = month == 1 ? 0.3f : 0.18f, l.warmth = -0.5f;
            break;
        case 3: case 4: case 5:
            l.grass = 0xFF9AD860u, l.grassMix = 0.35f - 0.08f * static_cast<float>(month - 3);
            l.sky = 0xFF9CC8F0u, l.skyMix = 0.25f, l.warmth = 0.0f;
            break;
        case 6: case 7: case 8:
            l.grass = month == 8 ? 0xFFB0B850u : 0xFF3CA030u, l.grassMix = 0.25f;
            l.sky = 0xFF2C6CD8u, l.skyMix = 0.3f, l.warmth = 0.35f;
            break;
        default:  // 9, 10, 11
            l.grass = month == 9 ? 0xFFA8A040u : month == 10 ? 0xFFC88030u : 0xFF9A6A3Au;
            l.grassMix = 0.25f + 0.15f * static_cast<float>(month - 9);
            l.sky = 0xFFD8C8A8u, l.skyMix = 0.2f + 0.1f * static_cast<float>(month - 9), l.warmth = 0.6f;
            break;
    }
    return l;
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto ch = [&](int s) {
        const float v = static_cast<float>((a >> s) & 0xFF) * (1.0f - t) + static_cast<float>((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Grades a rendered view into the month's light: greens towards the
// season's grass, blues towards its sky, frost over the ground in winter,
// and the whole picture warmer or colder, brighter under a high sun.
void GradeToMonth(platform::FrameBuffer* fb, const MonthLight& l) {
    uint32_t* p = fb->Pixels();
    const float bright = 0.72f + 0.33f * l.sun;
    for (int i = 0; i < fb->Width() * fb->Height(); ++i) {
        uint32_t c = p[i];
        const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                  b = static_cast<int>(c & 0xFF);
        if (g > r && g >= b) {
            c = Mix(c, l.grass, l.grassMix);
            if (l.frost > 0.0f) c = Mix(c, 0xFFE8EEF2u, l.frost);
        } else if (b > r && b > g) {
            c = Mix(c, l.sky, l.skyMix);
        }
        auto ch = [&](int s, float f) {
            const float v = static_cast<float>((c >> s) & 0xFF) * bright * f;
            return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << s;
        };
        const float warm = 1.0f + 0.12f * l.warmth, cold = 1.0f - 0.12f * l.warmth;
        p[i] = 0xFF000000u | ch(16, warm) | ch(8, 1.0f) | ch(0, cold);
    }
}

// The month's picture: its hole of the course (month 1 the first) seen from
// behind the tee towards the green.
bool WriteMonthPicture(const coursestore::CourseDef& course, int month, const std::string& path) {
    const coursestore::HoleDef& hole = course.holes[static_cast<size_t>(month - 1) % course.holes.size()];
    view::CourseView v;
    if (!v.SetHole(hole, course.terrain)) {
        std::fprintf(stderr, "hole %d has no ground\n", hole.number);
        return false;
    }
    const APosition& tee = hole.tees[0];
    const APosition target = hole.pins.empty() ? (hole.line.empty() ? tee : hole.line.back()) : hole.pins.front();
    view::Vec3 dir{target.x - tee.x, 0.0f, target.z - tee.z};
    const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (len > 0.0f) dir = {dir.x / len, 0.0f, dir.z / len};
    else dir = {0.0f, 0.0f, 1.0f};
    view::Camera camera;
    camera.eye = {tee.x - dir.x * 500.0f, tee.y + 460.0f, tee.z - dir.z * 500.0f};
    camera.target = {tee.x + dir.x * len * 0.5f, tee.y, tee.z + dir.z * len * 0.5f};
    camera.fovY = 46.0f;
    view::Scene scene;
    scene.hole = hole.number;
    scene.hasPin = !hole.pins.empty();
    if (scene.hasPin) scene.pin = {target.x, target.y, target.z};
    scene.flagWaves = false;
    const MonthLight light = LightOf(month);
    if (month == 12 || month <= 2 || month == 11) {
        // Winter haze.
        scene.fog.on = true;
        scene.fog.color = month == 11 ? 0xFFC8BCA8u : 0xFFD0D8E0u;
        scene.fog.start = 4000.0f;
        scene.fog.end = 20000.0f;
        scene.fog.density = 0.35f;
    }
    platform::FrameBuffer picture(kMonthWidth, kMonthHeight);
    v.Render(scene, camera, &picture);
    GradeToMonth(&picture, light);
    picture.FrameRect(picture.Bounds(), 0xFF24452Du);
    return Save(picture, path);
}

bool MakeDirs(const std::string& root, std::initializer_list<const char*> parts) {
    std::string path = root;
    for (const char* part : parts) {
        path += "/";
        path += part;
        if (!MakeDir(path)) {
            std::perror(path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

const char* const kMonthPictureFiles[12] = {"cal_pic_jan.dds", "cal_pic_feb.dds", "cal_pic_mar.dds",
                                            "cal_pic_apr.dds", "cal_pic_may.dds", "cal_pic_jun.dds",
                                            "cal_pic_jul.dds", "cal_pic_aug.dds", "cal_pic_sep.dds",
                                            "cal_pic_oct.dds", "cal_pic_nov.dds", "cal_pic_dec.dds"};

std::string PortraitFileName(const std::string& golferName) {
    std::string name;
    for (char c : golferName) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) name += static_cast<char>(std::tolower(u));
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    return name + "_pic.dds";
}

bool WriteGolferPortrait(const std::string& root, const tagGolferBody& record, const std::string& file) {
    view::Golfer figure;
    view::DressFromRecord(record, &figure);
    figure.facing = -1.5707963f;
    return Save(Portrait(figure, 0xFF6FA4DCu, 0xFFD4E4F0u, false), root + "/Data/Players/" + file);
}

bool WriteGenericPortraits(const std::string& root) {
    if (!MakeDirs(root, {"Data", "Players"})) return false;
    for (bool female : {false, true}) {
        view::Golfer figure;
        figure.female = female;
        figure.facing = -1.5707963f;
        const std::string file = female ? kGenericFemalePortrait : kGenericPortrait;
        if (!Save(Portrait(figure, 0xFFB8C0C8u, 0xFFE4E8EAu, true), root + "/Data/Players/" + file)) return false;
    }
    return true;
}

bool WriteBrandAndMonthPictures(const std::string& root) {
    if (!MakeDirs(root, {"Data", "Images", "Intro", "Career", "Calendar"})) return false;
    if (!MakeDirs(root, {"Data", "Images", "Career", "Calendar"})) return false;
    if (!WriteBrandLogo(root + "/Data/Images/Intro/brandLogo.dds")) return false;
    coursestore::CourseDef course;
    std::string error;
    const std::string coursePath = root + "/Data/Courses/Heathfield.crs";
    if (!coursestore::LoadCourseFile(coursePath.c_str(), &course, &error) || course.holes.empty()) {
        std::fprintf(stderr, "cannot read %s: %s\n", coursePath.c_str(), error.c_str());
        return false;
    }
    const std::string folder = root + "/Data/Images/Intro/Career/Calendar/";
    for (int month = 1; month <= 12; ++month)
        if (!WriteMonthPicture(course, month, folder + kMonthPictureFiles[month - 1])) return false;
    // The calendar's fallback when a month's picture is missing: January.
    return WriteMonthPicture(course, 1, root + "/Data/Images/Career/Calendar/" + kMonthPictureFiles[0]);
}
