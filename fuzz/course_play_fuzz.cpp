// The course as played: a course file listed and loaded as the game does, its
// raw block views (position information, patch table, descriptors), then every
// hole and practice area made the hole being played and asked its
// questions: par, yardages, tees, pins, the hole line, the lie, height and
// hazards under them, the fairway nearest, the trees; and on one of them a
// drive from the back tee and a putt at the pin over that ground.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Course.h"
#include "engine/CourseData.h"
#include "engine/Position.h"
#include "fuzz/support/CourseSeeds.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/flight/Putting.h"
#include "libs/golfsim/play/Clubs.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Descriptors looked at (a damaged table may claim millions).
constexpr int kMaxDescriptors = 64;
constexpr float kAlongLine = 1800.0f;
constexpr unsigned kLinePoints = 8;

volatile uint32_t g_sink;

void Touch(const void* block, size_t size) {
    if (!block) return;
    const auto* bytes = static_cast<const uint8_t*>(block);
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += bytes[i];
    g_sink = g_sink + sum;
}

bool Finite(const golfsim::flight::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void RawViews(const CourseManager& course) {
    for (int count : {course.GetVersion(), course.PatchCount(), course.GetNum3DObjects(), course.GetNumTextures(),
                      course.GetMaxObjectCount()})
        g_sink = g_sink + static_cast<uint32_t>(count);
    const GUID guid = course.GetCourseGUID();
    Touch(&guid, sizeof guid);
    if (const CourseInfoHeader2* info = course.GetPositionInfo()) {
        Touch(info, sizeof *info);
        g_sink = g_sink + static_cast<uint32_t>(info->version + info->count) + info->offsets[0];
    }
    if (const tagPatch* patches = course.GetPatchTablePtr()) {
        Touch(patches, sizeof(tagPatch) * static_cast<size_t>(course.PatchCount()));
        for (int i = 0; i < course.PatchCount() && i < kMaxDescriptors; ++i)
            g_sink = g_sink + static_cast<uint32_t>(patches[i].GetNumPoints());
    }
    const int descriptors = course.GetNumDescriptors();
    for (int i = 0; i < descriptors && i < kMaxDescriptors; ++i) {
        const tagDescriptor* d = course.GetDescriptor(i);
        Touch(d, sizeof(tagDescriptor));
        if (d) g_sink = g_sink + d->IsNull() + d->IsInRam() + static_cast<uint32_t>(d->GetCDLocation()) +
                        static_cast<uint32_t>(d->size);
    }
    if (course.GetDescriptor(-1) || course.GetDescriptor(descriptors)) std::abort();
}

// A drive down the hole and a putt at the pin, as a round plays them.
void Shots(const coursestore::TerrainDef& terrain, const coursestore::HoleDef* def, const APosition* back,
           const APosition* pin) {
    if (!back || !pin) return;
    const golfsim::flight::CourseGround ground(terrain, *def);
    const double dir = std::atan2(pin->x - back->x, pin->z - back->z) * 180.0 / kPi;
    golfsim::flight::Launch launch;
    if (golfsim::play::Clubs::LaunchFor(0, 1.0, std::isfinite(dir) ? dir : 0.0, 1.0, &launch)) {
        golfsim::flight::FlightConfig config;
        config.trailEvery = 1000000;
        const auto drive = golfsim::flight::Simulate(launch, {back->x, back->y, back->z}, {}, ground, config);
        if (drive.ok && !Finite(drive.rest)) std::abort();
    }
    golfsim::flight::GroundSample at;
    const double px = pin->x + 120.0, pz = pin->z - 90.0;
    if (ground.At(px, pz, &at)) {
        golfsim::flight::Cup cup;
        cup.centre = {pin->x, pin->y, pin->z};
        golfsim::flight::PuttConfig config;
        config.trailEvery = 1000000;
        const double aim = std::atan2(pin->x - px, pin->z - pz) * 180.0 / kPi;
        const auto putt = golfsim::flight::Putt({px, at.height, pz}, 2.0, aim, cup, ground, config);
        if (putt.ok && !Finite(putt.rest)) std::abort();
    }
}

// The questions a round asks of the hole being played; the shots too when asked.
void AskHole(CCourse& course, const coursestore::TerrainDef& terrain, CHole& hole, bool shots) {
    const coursestore::HoleDef* def = hole.Def();
    if (!def) std::abort();
    g_sink = g_sink + hole.Par() + hole.Handicaps();
    for (int t = -1; t <= coursestore::kTees; ++t) {
        const TeeType tee = static_cast<TeeType>(t);
        g_sink = g_sink + hole.TotalYards(tee);
        const APosition* at = hole.TeePosition(tee);
        if ((at != nullptr) != (t >= 0 && t < coursestore::kTees)) std::abort();
    }
    // The fairway nearest costs a lie lookup per fairway area: asked of the
    // back tee only.
    auto ask = [&](float x, float z, bool fairway = false) {
        TerrainHeightInfo info{};
        const float height = course.GetTerrainHeight(x, z, 0, &info);
        g_sink = g_sink + hole.LieAt(x, z) + static_cast<uint32_t>(std::isfinite(height));
        Position p(x, 0.0f, z);
        if (!p.SetAttributes()) std::abort();  // the hole being played has ground
        p.SetElevation();
        g_sink = g_sink + hole.CheckHazard(&p) + p.GetLieId();
        if (fairway) g_sink = g_sink + hole.MovePositionToFairway(p).GetLieId();
    };
    for (int pin = 0; pin < hole.PinCount(); ++pin) {
        hole.SetPin(static_cast<unsigned>(pin));
        if (const APosition* at = hole.PinPosition()) ask(at->x, at->z);
    }
    hole.PinPlacement();
    // A few points of the hole line, its ends among them.
    const APosition* line = hole.HoleLine();
    const unsigned points = line ? hole.TotalHoleLinePoints() : 0;
    const unsigned stride = points > kLinePoints ? (points + kLinePoints - 2) / (kLinePoints - 1) : 1;
    for (unsigned i = 0; i < points; i += stride) ask(line[i].x, line[i].z);
    if (points > 1 && (points - 1) % stride != 0) ask(line[points - 1].x, line[points - 1].z);
    const APosition* back = hole.TeePosition(static_cast<TeeType>(coursestore::kTees - 1));
    const APosition* pin = hole.PinPosition();
    if (back) ask(back->x, back->z, true);
    if (back && pin) {
        Position from(back->x, back->y, back->z);
        // The first stretch of the line only: each sample is a lie lookup.
        const float length = std::hypot(pin->x - back->x, pin->z - back->z);
        g_sink = g_sink + from.TerrainTypeAlongLine(pin, std::min(length, kAlongLine), LIE_WATER | LIE_OUT_OF_BOUNDS);
    }

    golfsim::course::Trees trees(terrain, *def);
    for (const auto& tree : trees.All()) {
        g_sink = g_sink + trees.Under(tree.x, tree.z);
        g_sink = g_sink + static_cast<uint32_t>(trees.CanopyAt(tree.x, (tree.low + tree.high) / 2, tree.z) + 1);
    }

    if (shots) Shots(terrain, def, back, pin);
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    fuzz::AddCourseSeeds(seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read from a file as the game reads it: the course list's entry and the
    // course manager's mapped file.
    static const std::string path = fuzz::TempPath("input.crs");
    if (!fuzz::WriteFile(path, data, size)) std::abort();
    CourseInfoC info;
    const bool listed = info.InitFromFile(path.c_str());
    auto manager = std::make_shared<CourseManager>();
    if (!manager->Load(path.c_str())) {
        if (manager->IsLoaded() || listed) std::abort();  // nothing loaded on failure, nor listed
        return 0;
    }
    if (!listed || info.GetGuid() != manager->GetDef()->guid || manager->GetDef()->name != info.GetName())
        std::abort();
    char buffer[MAX_PATH];
    g_sink = g_sink + static_cast<uint32_t>(std::strlen(info.GetGUIDFile(buffer, "sta")));
    RawViews(*manager);
    const coursestore::TerrainDef& terrain = manager->GetDef()->terrain;
    CCourse course;
    if (!course.Open(manager, nullptr)) std::abort();
    const int holes = course.GetNumHoles();
    // Every hole and practice area is asked its questions; one of them, named
    // by the last byte, is played a drive and a putt (they cost the most).
    const int played = data[size - 1] % (holes + coursestore::kMaxPracticeAreas);
    for (int n = 1; n <= holes; ++n) {
        if (!course.LoadHole(n)) std::abort();
        AskHole(course, terrain, *course.CurrentHole(), played == n - 1);
    }
    for (int i = 0; i < coursestore::kMaxPracticeAreas; ++i)
        if (course.LoadHole(coursestore::kFirstPracticeArea + i))
            AskHole(course, terrain, *course.CurrentHole(), played == holes + i);
    if (course.LoadHole(0) || (holes < coursestore::kMaxHoles && course.LoadHole(holes + 1))) std::abort();
    return 0;
}
