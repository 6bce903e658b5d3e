// The demo course "Heathfield": 18 holes with five tees, four pin placements,
// the lie areas and the tilted green of each hole, and its three practice
// areas, written as a course file.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "tools/makedata/Players.h"

namespace {

using coursestore::AreaDef;
using coursestore::CourseDef;
using coursestore::HoleDef;

constexpr float kYard = 36.0f;  // lengths are in inches

struct V2 {
    float x, z;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.z + b.z}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.z - b.z}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.z * s}; }

AreaDef Ellipse(uint32_t lie, V2 c, float rx, float rz) {
    AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_ELLIPSE;
    a.p[0] = c.x;
    a.p[1] = c.z;
    a.p[2] = rx;
    a.p[3] = rz;
    return a;
}

AreaDef Capsule(uint32_t lie, V2 from, V2 to, float r) {
    AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[0] = from.x;
    a.p[1] = from.z;
    a.p[2] = to.x;
    a.p[3] = to.z;
    a.p[4] = r;
    return a;
}

// Deterministic noise in [0, 1) for the trees' places and sizes.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Whether a canopy's whole footprint lies in plain rough.
bool InRoughOnly(const HoleDef& h, V2 c, float r) {
    const float step = kYard;
    for (float dz = -r; dz <= r; dz += step)
        for (float dx = -r; dx <= r; dx += step) {
            const float len = std::sqrt(dx * dx + dz * dz);
            // The rim itself, and points inside it.
            const float k = len > r ? r / len : 1.0f;
            if (golfsim::course::AreaLieAt(h, c.x + dx * k, c.z + dz * k) != LIE_ROUGH) return false;
        }
    for (int a = 0; a < 16; ++a) {
        const float t = static_cast<float>(a) * 0.3926991f;
        if (golfsim::course::AreaLieAt(h, c.x + r * std::cos(t), c.z + r * std::sin(t)) != LIE_ROUGH) return false;
    }
    return true;
}

// A stand of three to five trees about c; a tree whose canopy would reach
// past the rough is left out.
void PlantStand(HoleDef& h, V2 c, uint32_t seed) {
    Noise n{seed * 2654435761u + 12345u};
    const int count = 3 + static_cast<int>(n.Next() * 3.0f);
    for (int k = 0; k < count; ++k) {
        coursestore::TreeDef t;
        const V2 at = c + V2{(n.Next() - 0.5f) * 12 * kYard, (n.Next() - 0.5f) * 12 * kYard};
        t.x = at.x;
        t.z = at.z;
        t.trunkHeight = (8.0f + 4.0f * n.Next()) * 12.0f;
        t.canopyRadius = (12.0f + 8.0f * n.Next()) * 12.0f;
        t.canopyHeight = (25.0f + 10.0f * n.Next()) * 12.0f;
        if (InRoughOnly(h, at, t.canopyRadius)) h.trees.push_back(t);
    }
}

}  // namespace

const GUID kHeathfieldGuid = {0x6A1D2E4B, 0x3C71, 0x4F0A, {0x9B, 0x52, 0x1E, 0x84, 0xC3, 0x07, 0xD9, 0x2F}};

namespace {

// A practice area: one spot to play from (every tee), one pin, a green
// graded to a gentle tilt, and the areas painted in the order given.
HoleDef PracticeArea(const CourseDef& c, int number, int par, V2 spot, V2 green, float greenRX, float greenRZ,
                     float rise, V2 pin, const std::vector<AreaDef>& areas) {
    HoleDef h;
    h.number = number;
    h.par = par;
    h.handicap = 0;
    float up[3];
    golfsim::course::HeightAt(c.terrain, green.x, green.z, up);
    h.green = {green.x, green.z, greenRX, greenRZ, up[0] / up[1], rise + up[2] / up[1], 6 * kYard};
    h.areas = areas;
    auto at = [&](V2 p) { return APosition(p.x, golfsim::course::HeightAt(c.terrain, h, p.x, p.z, nullptr), p.z); };
    const V2 d = pin - spot;
    const auto yards = static_cast<uint32_t>(std::lround(std::sqrt(d.x * d.x + d.z * d.z) / kYard));
    for (int t = 0; t < coursestore::kTees; ++t) {
        h.yards[t] = yards;
        h.tees[t] = at(spot);
    }
    h.pins.push_back(at(pin));
    h.line = {at(spot), at(pin)};
    return h;
}

// The practice areas after the holes: 19 the driving range (a wide, long
// fairway with a flag 250 yards out), 20 the chipping green (the ball 30
// yards short of it on the fairway), 21 the putting green (the ball 20 feet
// from the cup).
void AddPracticeAreas(CourseDef& c) {
    using coursestore::kFirstPracticeArea;
    const V2 tee{0.0f, 0.0f};
    {
        const V2 target{0.0f, 250 * kYard};
        const V2 end{0.0f, 320 * kYard};
        c.areas.push_back(PracticeArea(
            c, kFirstPracticeArea, 3, tee, target, 12 * kYard, 14 * kYard, 0.01f, target,
            {Capsule(LIE_ROUGH, tee - V2{0.0f, 15 * kYard}, end, 75 * kYard),
             Capsule(LIE_FAIRWAY, tee + V2{0.0f, 20 * kYard}, end, 55 * kYard),
             Capsule(LIE_TEE_BOX, tee - V2{0.0f, 5 * kYard}, tee + V2{0.0f, 5 * kYard}, 12 * kYard),
             Ellipse(LIE_FRINGE, target, 14 * kYard, 16 * kYard), Ellipse(LIE_GREEN, target, 12 * kYard, 14 * kYard)}));
    }
    {
        const V2 green{0.0f, 60 * kYard};
        const V2 spot{0.0f, 60 * kYard - 14 * kYard - 2 * kYard - 28 * kYard};
        const V2 pin = green + V2{-3 * kYard, 2 * kYard};
        c.areas.push_back(PracticeArea(
            c, kFirstPracticeArea + 1, 2, spot, green, 12 * kYard, 14 * kYard, 0.015f, pin,
            {Ellipse(LIE_ROUGH, V2{0.0f, 45 * kYard}, 45 * kYard, 55 * kYard),
             Capsule(LIE_FAIRWAY, spot - V2{0.0f, 10 * kYard}, green, 16 * kYard),
             Ellipse(LIE_FRINGE, green, 14 * kYard, 16 * kYard), Ellipse(LIE_GREEN, green, 12 * kYard, 14 * kYard),
             Ellipse(LIE_BUNKER, green + V2{17 * kYard, 0.0f}, 4 * kYard, 6 * kYard)}));
    }
    {
        const V2 green{0.0f, 20 * kYard};
        const V2 spot = green - V2{0.0f, 120.0f};  // 10 feet either side of the centre
        const V2 pin = green + V2{0.0f, 120.0f};
        c.areas.push_back(PracticeArea(
            c, kFirstPracticeArea + 2, 2, spot, green, 16 * kYard, 14 * kYard, 0.01f, pin,
            {Ellipse(LIE_ROUGH, green, 30 * kYard, 28 * kYard), Ellipse(LIE_FRINGE, green, 18 * kYard, 16 * kYard),
             Ellipse(LIE_GREEN, green, 16 * kYard, 14 * kYard)}));
    }
}

CourseDef Heathfield() {
    CourseDef c;
    c.guid = kHeathfieldGuid;
    c.name = "Heathfield";
    c.greenCond = 1;
    c.roughLength = 1;
    c.windSpeed = 1;
    c.skydome = 0;
    c.inHouse = true;
    c.windX = 4.0f;
    c.windZ = -3.0f;
    c.terrain = {0.0f, 36.0f, 3000.0f};

    const int pars[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
    const int backYards[18] = {412, 385, 176, 528, 440, 367, 198, 421, 545, 398, 165, 430, 512, 455, 376, 204, 418, 560};
    const int handicaps[18] = {7, 11, 17, 3, 1, 13, 15, 5, 9, 8, 18, 4, 10, 2, 14, 16, 12, 6};
    const float teeShare[coursestore::kTees] = {0.80f, 0.86f, 0.91f, 0.96f, 1.0f};
    const float greenRX = 14 * kYard, greenRZ = 17 * kYard;

    // Greens rise towards the back, turned a little to one side or the other, by 1.5 to 2.5 %.
    const float tiltTurn[6] = {0.0f, 0.5f, -0.6f, 0.25f, -0.3f, 0.8f};
    const float tiltRise[3] = {0.015f, 0.02f, 0.025f};

    for (int i = 0; i < 18; ++i) {
        HoleDef h;
        h.number = i + 1;
        h.par = pars[i];
        h.handicap = handicaps[i];
        float length = static_cast<float>(backYards[i]) * kYard;
        float bend = pars[i] == 3 ? 0.0f : static_cast<float>(i % 3 - 1) * 0.35f;
        V2 d0{0.0f, 1.0f};
        V2 d1{std::sin(bend), std::cos(bend)};
        V2 back{0.0f, 0.0f};
        V2 corner = back + d0 * (length * 0.6f);
        V2 green = corner + d1 * (length * 0.4f);
        V2 side{1.0f, 0.0f};
        float sideSign = (i % 2) ? 1.0f : -1.0f;

        // The green is graded to its tilt: the terrain's own slope there is taken out.
        float turn = bend + tiltTurn[i % 6];
        float rise = tiltRise[(i * 7) % 3];
        float up[3];
        golfsim::course::HeightAt(c.terrain, green.x, green.z, up);
        h.green = {green.x,
                   green.z,
                   greenRX,
                   greenRZ,
                   rise * std::sin(turn) + up[0] / up[1],
                   rise * std::cos(turn) + up[2] / up[1],
                   12 * kYard};
        auto at = [&](V2 p) {
            return APosition(p.x, golfsim::course::HeightAt(c.terrain, h, p.x, p.z, nullptr), p.z);
        };

        for (int t = 0; t < coursestore::kTees; ++t) {
            h.yards[t] = static_cast<uint32_t>(std::lround(backYards[i] * teeShare[t]));
            float ahead = static_cast<float>(backYards[i] - static_cast<int>(h.yards[t])) * kYard;
            h.tees[t] = at(back + d0 * ahead);
        }
        V2 front{h.tees[0].x, h.tees[0].z};
        const V2 pinOffsets[4] = {{0.4f, 0.3f}, {-0.4f, -0.3f}, {-0.35f, 0.4f}, {0.35f, -0.4f}};
        for (V2 o : pinOffsets) h.pins.push_back(at(green + V2{o.x * greenRX, o.z * greenRZ}));
        h.line.push_back(at(back));
        if (pars[i] != 3) h.line.push_back(at(corner));
        h.line.push_back(at(green));

        // Painted in order: rough, fairway, tee box, fringe, green, bunkers, water.
        if (pars[i] == 3) {
            h.areas.push_back(Capsule(LIE_ROUGH, back - d0 * (10 * kYard), green + d0 * (15 * kYard), 45 * kYard));
        } else {
            h.areas.push_back(Capsule(LIE_ROUGH, back - d0 * (10 * kYard), corner, 45 * kYard));
            h.areas.push_back(Capsule(LIE_ROUGH, corner, green + d1 * (15 * kYard), 45 * kYard));
            h.areas.push_back(Capsule(LIE_FAIRWAY, back + d0 * (100 * kYard), corner, 16 * kYard));
            h.areas.push_back(Capsule(LIE_FAIRWAY, corner, green - d1 * (greenRZ + 8 * kYard), 16 * kYard));
        }
        h.areas.push_back(Capsule(LIE_TEE_BOX, back - d0 * (3 * kYard), front + d0 * (3 * kYard), 5 * kYard));
        h.areas.push_back(Ellipse(LIE_FRINGE, green, greenRX + 2 * kYard, greenRZ + 2 * kYard));
        h.areas.push_back(Ellipse(LIE_GREEN, green, greenRX, greenRZ));
        h.areas.push_back(Ellipse(LIE_BUNKER, green + side * (sideSign * (greenRX + 7 * kYard)) - d1 * (4 * kYard),
                                  5 * kYard, 7 * kYard));
        if (pars[i] == 3)
            h.areas.push_back(Ellipse(LIE_BUNKER, green - side * (sideSign * (greenRX + 7 * kYard)), 5 * kYard,
                                      7 * kYard));
        else
            h.areas.push_back(Ellipse(LIE_BUNKER, corner + side * (sideSign * 22 * kYard), 5 * kYard, 8 * kYard));
        if (pars[i] == 3)
            h.areas.push_back(Ellipse(LIE_WATER, green - d0 * (33 * kYard), 25 * kYard, 10 * kYard));
        else if (i == 4 || i == 13)  // lateral water beside the corner
            h.areas.push_back(Ellipse(LIE_WATER | LIE_HAZARD, corner - side * (sideSign * 32 * kYard), 12 * kYard, 30 * kYard));

        // 9's out-of-bounds fence down the left; no tree stands past it.
        if (i == 8)
            h.areas.push_back(Capsule(LIE_OUT_OF_BOUNDS, back + side * (-40 * kYard) + d0 * (60 * kYard),
                                      corner + side * (-40 * kYard), 6 * kYard));

        // Stands of trees in the rough beside the fairways, sides taking turns, and behind some greens.
        const float beside = 31 * kYard;
        uint32_t stand = static_cast<uint32_t>(i) * 16u;
        auto alongside = [&](V2 from, V2 to, float t, float sign) {
            const V2 d = to - from;
            const float len = std::sqrt(d.x * d.x + d.z * d.z);
            const V2 across{d.z / len, -d.x / len};
            PlantStand(h, from + d * t + across * (sign * beside), stand++);
        };
        const float first = (i % 2) ? 1.0f : -1.0f;
        if (pars[i] == 3) {
            alongside(back, green, 0.3f, first);
            alongside(back, green, 0.6f, -first);
        } else {
            alongside(back, corner, 0.3f, first);
            alongside(back, corner, 0.65f, -first);
            alongside(corner, green, 0.4f, first);
        }
        if (i % 3 != 1) PlantStand(h, green + d1 * (40 * kYard), stand++);

        // Free relief on 6, painted over the rest after the trees: ground
        // under repair on the fairway and a cart path beside the tee.
        if (i == 5) {
            h.areas.push_back(Ellipse(LIE_FAIRWAY | LIE_FREE_DROP, back + d0 * (235 * kYard), 8 * kYard, 6 * kYard));
            h.areas.push_back(Capsule(LIE_ROUGH | LIE_FREE_DROP, back + side * (-20 * kYard) + d0 * (5 * kYard),
                                      back + side * (-20 * kYard) + d0 * (45 * kYard), 1.5f * kYard));
        }
        // The gallery: a crowd along the green's side away from its bunker
        // (past the bunkers on a par 3) and a few behind the back tee, each
        // facing the play.
        auto crowd = [&](V2 place, V2 facingTo, float spread, int count) {
            coursestore::GalleryDef g;
            g.x = place.x;
            g.z = place.z;
            g.facing = std::atan2(facingTo.x - place.x, facingTo.z - place.z);
            g.spread = spread;
            g.count = count;
            h.gallery.push_back(g);
        };
        crowd(green + side * (-sideSign * (greenRX + 15 * kYard)) + d1 * (3 * kYard), green, 14 * kYard, 12);
        crowd(back - d0 * (9 * kYard) + side * (sideSign * 6 * kYard), back + d0 * (40 * kYard), 7 * kYard, 6);
        c.holes.push_back(std::move(h));
    }
    AddPracticeAreas(c);
    return c;
}

}  // namespace

bool WriteDemoCourses(const std::string& root) {
    std::string folder = root + "/Data/Courses";
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(folder.c_str());
        return false;
    }
    std::vector<uint8_t> image = coursestore::WriteCourse(Heathfield());
    std::string path = folder + "/Heathfield.crs";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::perror(path.c_str());
    return ok;
}
