// The loaded course: holes, tees, pins, lies and heights under positions,
// progress of loading, the kernel's course list.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/CourseRender.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Texture.h"
#include "engine/LoadStatus.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::kCourseFolder;
using testing_support::kHeathfield;

uint32_t LieOf(float x, float z) {
    Position p(x, 0.0f, z);
    EXPECT_TRUE(p.SetAttributes());
    return p.attributes;
}

class Heathfield : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(course.Open(kHeathfield.c_str(), &settings, &error)) << error;
    }
    const coursestore::AreaDef* FindArea(int hole, uint32_t lie) {
        for (const auto& a : course.Hole(hole)->Def()->areas)
            if (a.lie == lie && a.shape == coursestore::AREA_ELLIPSE) return &a;
        return nullptr;
    }

    CGameSettings settings;
    CCourse course;
};

TEST_F(Heathfield, HolesTeesAndYardages) {
    ASSERT_EQ(course.GetNumHoles(), 18);
    EXPECT_EQ(course.Hole(0), nullptr);
    EXPECT_EQ(course.Hole(22), nullptr);
    EXPECT_FLOAT_EQ(course.GetEffectiveCoursePar(), 72.0f);
    for (int n = 1; n <= 18; ++n) {
        SCOPED_TRACE("hole " + std::to_string(n));
        CHole* hole = course.Hole(n);
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->GetHoleNumber(), n);
        for (int t = 1; t < 5; ++t)
            EXPECT_GT(hole->TotalYards(static_cast<TeeType>(t)), hole->TotalYards(static_cast<TeeType>(t - 1)));
        EXPECT_EQ(hole->TotalYards(static_cast<TeeType>(5)), 0u);
        EXPECT_EQ(hole->TeePosition(static_cast<TeeType>(-1)), nullptr);
        for (int t = 0; t < 5; ++t) {
            const APosition* tee = hole->TeePosition(static_cast<TeeType>(t));
            ASSERT_NE(tee, nullptr);
            EXPECT_TRUE(hole->LieAt(tee->x, tee->z) & LIE_TEE_BOX);
        }
        // Every pin placement is on the green.
        for (int pin = 0; pin < hole->PinCount(); ++pin) {
            hole->SetPin(static_cast<unsigned>(pin));
            const APosition* at = hole->PinPosition();
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(hole->LieAt(at->x, at->z), LIE_GREEN);
        }
        // The yardage from the back tee follows the hole line to the green.
        ASSERT_GE(hole->TotalHoleLinePoints(), 2u);
        const APosition* line = hole->HoleLine();
        float inches = 0;
        for (unsigned i = 1; i < hole->TotalHoleLinePoints(); ++i)
            inches += std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
        EXPECT_NEAR(inches / 36.0f, static_cast<float>(hole->TotalYards(static_cast<TeeType>(4))), 1.0f);
    }
}

TEST_F(Heathfield, PositionsTakeTheLieAndHeightOfTheHoleBeingPlayed) {
    ASSERT_TRUE(course.LoadHole(3));
    const APosition* pin = course.Hole(3)->PinPosition();
    ASSERT_NE(pin, nullptr);
    Position onGreen(pin->x, 500.0f, pin->z);
    ASSERT_TRUE(onGreen.SetAttributes());
    EXPECT_TRUE(onGreen.OnGreen());
    EXPECT_TRUE(onGreen.Playable());
    float height = onGreen.SetElevation();
    EXPECT_EQ(onGreen.y, height);
    EXPECT_FLOAT_EQ(height, course.GetTerrainHeight(pin->x, pin->z, 0, nullptr));
    EXPECT_LE(std::fabs(height), 36.0f);
    float up = onGreen.GetTHInfo()->normal[1];
    EXPECT_GT(up, 0.9f);

    const coursestore::AreaDef* water = FindArea(3, LIE_WATER);
    ASSERT_NE(water, nullptr);
    Position wet(water->p[0], 0.0f, water->p[1]);
    ASSERT_TRUE(wet.SetAttributes());
    EXPECT_TRUE(wet.InWater());
    EXPECT_FALSE(wet.Playable());
    EXPECT_TRUE(course.Hole(3)->CheckHazard(&wet));
    EXPECT_FALSE(course.Hole(3)->CheckHazard(&onGreen));

    EXPECT_EQ(LieOf(1.0e6f, 1.0e6f), LIE_OUT_OF_BOUNDS);
    const coursestore::AreaDef* bunker = FindArea(3, LIE_BUNKER);
    ASSERT_NE(bunker, nullptr);
    EXPECT_EQ(LieOf(bunker->p[0], bunker->p[1]), LIE_BUNKER);

    // The par 3 plays over its pond; the ground along the line says so.
    const APosition* tee = course.Hole(3)->TeePosition(static_cast<TeeType>(4));
    Position from(tee->x, tee->y, tee->z);
    float length = std::hypot(pin->x - tee->x, pin->z - tee->z);
    EXPECT_TRUE(from.TerrainTypeAlongLine(pin, length, LIE_WATER));
    EXPECT_FALSE(from.TerrainTypeAlongLine(pin, 20.0f * 36.0f, LIE_WATER));  // stops short of it
    EXPECT_FALSE(from.TerrainTypeAlongLine(pin, length, LIE_OUT_OF_BOUNDS));
}

TEST_F(Heathfield, NoGroundWithoutAHoleBeingPlayed) {
    Position p(0.0f, 7.0f, 0.0f);
    EXPECT_FALSE(p.SetAttributes());
    EXPECT_EQ(p.SetElevation(), 7.0f);
    {
        CCourse other;
        ASSERT_TRUE(other.Open(kHeathfield.c_str(), nullptr));
        ASSERT_TRUE(other.LoadHole(1));
        EXPECT_TRUE(p.SetAttributes());
    }
    // The course that was played is gone, and its ground with it.
    EXPECT_FALSE(p.SetAttributes());
    APosition ahead(0.0f, 0.0f, 1000.0f);
    EXPECT_FALSE(p.TerrainTypeAlongLine(&ahead, 1000.0f, 0xFFFFFFFFu));
}

// Every hole has stands of trees, and no canopy reaches a tee, fairway,
// fringe, green, bunker or water: sampled over each canopy's footprint.
TEST_F(Heathfield, TreesStandInTheRoughOnly) {
    size_t total = 0;
    for (int n = 1; n <= 18; ++n) {
        const coursestore::HoleDef& h = *course.Hole(n)->Def();
        SCOPED_TRACE("hole " + std::to_string(n));
        EXPECT_GE(h.trees.size(), 3u);
        total += h.trees.size();
        for (const coursestore::TreeDef& t : h.trees)
            for (float dz = -1.0f; dz <= 1.0f; dz += 0.125f)
                for (float dx = -1.0f; dx <= 1.0f; dx += 0.125f) {
                    if (dx * dx + dz * dz > 1.0f) continue;
                    const float x = t.x + dx * t.canopyRadius, z = t.z + dz * t.canopyRadius;
                    ASSERT_EQ(golfsim::course::AreaLieAt(h, x, z), LIE_ROUGH) << t.x << "," << t.z;
                }
    }
    EXPECT_GE(total, 60u);
}

// A ball under a canopy lies in the rough and in the trees; just outside it only in the rough.
TEST_F(Heathfield, UnderACanopyTheLieIsTrees) {
    ASSERT_TRUE(course.LoadHole(2));
    const coursestore::HoleDef& h = *course.Hole(2)->Def();
    ASSERT_FALSE(h.trees.empty());
    int alone = 0;
    for (const coursestore::TreeDef& t : h.trees) {
        Position under(t.x + 0.5f * t.canopyRadius, 0.0f, t.z);
        ASSERT_TRUE(under.SetAttributes());
        EXPECT_TRUE(under.InRough());
        EXPECT_TRUE(under.IsThis(LIE_TREES));
        EXPECT_TRUE(under.Playable());
        // Beyond this canopy's edge, away from the others of its stand.
        for (float dir : {-1.0f, 1.0f}) {
            const float x = t.x + dir * (t.canopyRadius + 12.0f);
            bool other = false;
            for (const coursestore::TreeDef& o : h.trees) other |= golfsim::course::UnderCanopy(o, x, t.z);
            if (other) continue;
            ++alone;
            EXPECT_EQ(LieOf(x, t.z), LIE_ROUGH);
        }
    }
    EXPECT_GT(alone, 0);
}

TEST_F(Heathfield, MovePositionToFairway) {
    CHole* hole = course.Hole(1);
    const APosition* tee = hole->TeePosition(static_cast<TeeType>(4));
    // 200 yards out and 30 yards right: in the rough beside the fairway.
    Position rough(tee->x + 30.0f * 36.0f, 0.0f, tee->z + 200.0f * 36.0f);
    EXPECT_EQ(hole->LieAt(rough.x, rough.z), LIE_ROUGH);
    Position moved = hole->MovePositionToFairway(rough);
    EXPECT_TRUE(moved.InFairway());
    EXPECT_EQ(hole->LieAt(moved.x, moved.z), LIE_FAIRWAY);
    EXPECT_LT(std::hypot(moved.x - rough.x, moved.z - rough.z), 20.0f * 36.0f);

    // A par 3 has no fairway: the position stays.
    Position nowhere(5.0f, 6.0f, 7.0f);
    Position same = course.Hole(3)->MovePositionToFairway(nowhere);
    EXPECT_EQ(same.x, 5.0f);
    EXPECT_EQ(same.z, 7.0f);
}

TEST_F(Heathfield, PinPositionFollowsTheSettingsPlacement) {
    settings.PinPlacementIndex(2, 3);
    ASSERT_TRUE(course.LoadHole(2));
    CHole* hole = course.Hole(2);
    EXPECT_EQ(hole->PinPosition(), &hole->Def()->pins[3]);
    settings.PinPlacementIndex(2, 1);
    course.PinPlacement();
    EXPECT_EQ(hole->PinPosition(), &hole->Def()->pins[1]);

    // A placement beyond the hole's placements wraps round.
    settings.PinPlacementIndex(2, 6);
    course.PinPlacement();
    EXPECT_EQ(hole->PinIndex(), 6 % hole->PinCount());

    std::set<int> drawn;
    for (int round = 0; round < 3; ++round) {
        settings.RandomizePinPlacements();
        for (int n = 1; n <= CGameSettings::kPinHoles; ++n) {
            int index = settings.PinPlacementIndex(n);
            EXPECT_GE(index, 0);
            EXPECT_LT(index, CGameSettings::kPinPlacements);
            drawn.insert(index);
        }
    }
    EXPECT_GT(drawn.size(), 1u);
    EXPECT_EQ(settings.PinPlacementIndex(0), 0);
    EXPECT_EQ(settings.PinPlacementIndex(19), 0);
}

// A copy plays its own holes and stays sound once its source is gone.
TEST_F(Heathfield, CopyOutlivesItsSource) {
    settings.PinPlacementIndex(2, 3);
    ASSERT_TRUE(course.LoadHole(2));
    auto source = std::make_unique<CCourse>(course);
    CCourse copy(*source);
    CCourse assigned;
    assigned = *source;
    for (CCourse* c : {&copy, &assigned}) {
        EXPECT_NE(c->Hole(2), source->Hole(2));
        EXPECT_EQ(c->CurrentHole(), c->Hole(2));
        EXPECT_EQ(c->Hole(2)->PinIndex(), 3);
    }
    source.reset();
    settings.PinPlacementIndex(2, 1);
    copy.PinPlacement();
    assigned.PinPlacement();
    EXPECT_EQ(copy.Hole(2)->PinIndex(), 1);
    EXPECT_EQ(assigned.Hole(2)->PinIndex(), 1);
    ASSERT_TRUE(copy.LoadHole(4));
    EXPECT_EQ(copy.CurrentHole()->GetHoleNumber(), 4);
}

class RecordingStatus : public LoadStatus {
public:
    bool SetProgress(float f) override {
        steps.push_back(f);
        return static_cast<int>(steps.size()) != stopAt;
    }
    void SetRange(float, float) override {}
    bool IsCancelled() override { return false; }
    std::vector<float> steps;
    int stopAt = -1;
};

TEST_F(Heathfield, PreloadReportsProgressAndStopsWhenAsked) {
    RecordingStatus status;
    ASSERT_TRUE(course.PreloadData(4, &status));
    ASSERT_EQ(status.steps.size(), 18u);
    EXPECT_FLOAT_EQ(status.steps.back(), 1.0f);
    for (size_t i = 1; i < status.steps.size(); ++i) EXPECT_GT(status.steps[i], status.steps[i - 1]);
    EXPECT_EQ(course.CurrentHole(), course.Hole(4));

    CCourse other;
    ASSERT_TRUE(other.Open(kHeathfield.c_str(), &settings));
    RecordingStatus stopping;
    stopping.stopAt = 5;
    EXPECT_FALSE(other.PreloadData(1, &stopping));
    EXPECT_EQ(stopping.steps.size(), 5u);
    EXPECT_EQ(other.CurrentHole(), nullptr);

    EXPECT_FALSE(course.PreloadData(22, nullptr));
    EXPECT_TRUE(course.PreloadData(20, nullptr)) << "a practice area";
    EXPECT_EQ(course.CurrentHole(), course.Hole(20));
    CCourse closed;
    EXPECT_FALSE(closed.PreloadData(1, nullptr));
    EXPECT_FALSE(closed.LoadHole(1));
    EXPECT_EQ(closed.GetNumHoles(), 0);
}

TEST_F(Heathfield, CourseHeaderValues) {
    EXPECT_EQ(course.GetGuid(), static_cast<CourseManager*>(course)->GetCourseGUID());
    EXPECT_EQ(course.GetWindX(), 4.0f);
    EXPECT_EQ(course.GetWindZ(), -3.0f);
    EXPECT_EQ(&course.GetSettings(), &settings);
    EXPECT_FALSE(course.IsStatShared());
    EXPECT_NE(course.GetStatsData(), nullptr);
    TerrainHeightInfo info{};
    ASSERT_TRUE(course.LoadHole(1));
    const APosition* pin = course.Hole(1)->PinPosition();
    float h = course.GetTerrainHeight(pin->x, pin->z, 0, &info);
    float infoHeight = info.height;
    uint32_t infoLie = info.attributes;
    EXPECT_EQ(infoHeight, h);
    EXPECT_EQ(infoLie, LIE_GREEN);
}

// The practice areas are places of the course but not holes: the course
// still counts 18, and each area loads with its own ground under its spot
// and pin.
TEST_F(Heathfield, PracticeAreasLoadBesideTheHoles) {
    EXPECT_EQ(course.GetNumHoles(), 18);
    EXPECT_FLOAT_EQ(course.GetEffectiveCoursePar(), 72.0f) << "areas add no par";
    struct Case {
        int number;
        uint32_t spotLie;  // under the ball's spot (every tee)
        float minYards, maxYards;
    };
    const Case cases[] = {
        {19, LIE_TEE_BOX, 240.0f, 260.0f},  // driving range, flag 250 yards out
        {20, LIE_FAIRWAY, 30.0f, 50.0f},    // chipping green, ball short of it
        {21, LIE_GREEN, 5.0f, 8.0f},        // putting green, 20 feet from the cup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.number));
        CHole* area = course.Hole(c.number);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetHoleNumber(), c.number);
        ASSERT_TRUE(course.LoadHole(c.number));
        EXPECT_EQ(course.CurrentHole(), area);
        const APosition* spot = area->TeePosition(static_cast<TeeType>(4));
        const APosition* pin = area->PinPosition();
        ASSERT_NE(spot, nullptr);
        ASSERT_NE(pin, nullptr);
        TerrainHeightInfo info{};
        const float h = course.GetTerrainHeight(spot->x, spot->z, 0, &info);
        EXPECT_EQ(info.attributes, c.spotLie);
        EXPECT_NEAR(h, spot->y, 0.5f) << "the spot lies on the ground";
        course.GetTerrainHeight(pin->x, pin->z, 0, &info);
        EXPECT_EQ(info.attributes, static_cast<uint32_t>(LIE_GREEN));
        const float yards = std::hypot(pin->x - spot->x, pin->z - spot->z) / 36.0f;
        EXPECT_GE(yards, c.minYards);
        EXPECT_LE(yards, c.maxYards);
        EXPECT_EQ(area->TotalYards(static_cast<TeeType>(0)), static_cast<unsigned>(std::lround(yards)));
    }
    ASSERT_TRUE(course.LoadHole(1)) << "and the holes load as before";
    const APosition* tee = course.Hole(1)->TeePosition(static_cast<TeeType>(4));
    TerrainHeightInfo info{};
    course.GetTerrainHeight(tee->x, tee->z, 0, &info);
    EXPECT_EQ(info.attributes, static_cast<uint32_t>(LIE_TEE_BOX));
    // A copy of the course has areas of its own.
    CCourse copy(course);
    ASSERT_NE(copy.Hole(21), nullptr);
    EXPECT_NE(copy.Hole(21), course.Hole(21));
    EXPECT_EQ(copy.Hole(21)->Def(), course.Hole(21)->Def());
}

TEST(SkillZoneCourse, PlaysOneHole) {
    CGameSettings settings;
    settings.PracticeHole(5);
    SkillZoneCourse course;
    EXPECT_EQ(course.Init(&settings), 0);  // nothing open yet
    ASSERT_TRUE(course.Open(kHeathfield.c_str(), &settings));
    EXPECT_EQ(course.Init(&settings), 1);
    EXPECT_EQ(course.GetNumHoles(), 1);
    ASSERT_NE(course.Hole(0), nullptr);
    EXPECT_EQ(course.Hole(5), course.Hole(0));
    EXPECT_EQ(course.Hole(0)->GetHoleNumber(), 5);
    EXPECT_FALSE(course.SaveStats());
    settings.PracticeHole(19);
    EXPECT_EQ(course.Init(&settings), 1);
    EXPECT_EQ(course.Hole(0)->GetHoleNumber(), 19) << "the driving range";
}

TEST(CourseList, FindsAndLoadsTheInstalledCourse) {
    CCourseManager manager;
    ASSERT_EQ(manager.FindCourses(kCourseFolder.c_str()), 1);
    CourseInfoC* info = manager.GetCourseInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(manager.GetCourseInfo(1), nullptr);
    EXPECT_EQ(manager.GetCourseInfo(-1), nullptr);
    EXPECT_STREQ(info->GetName(), "Heathfield");
    // The course's picture lies beside its file, named as the card loads it.
    EXPECT_EQ(std::string(info->GetPictureFile()), kCourseFolder + "\\Heathfield.png");
    CachableTextureC picture;
    ASSERT_TRUE(picture.Load(7, info->GetPictureFile()));
    EXPECT_EQ(picture.Width(), 251);
    EXPECT_EQ(picture.Height(), 160);
    EXPECT_TRUE(info->InHouseCourse());
    EXPECT_EQ(info->GetDefaultWindSpeed(), 1);
    EXPECT_EQ(manager.FindCourse(info->GetGuid()), info);

    char name[MAX_PATH];
    EXPECT_EQ(std::string(info->GetGUIDFile(name, "sta")), platform::GuidToString(info->GetGuid()) + ".sta");
    EXPECT_STREQ(info->GetGUIDFile(name, "..\\..\\x"), "");
    EXPECT_STREQ(info->GetGUIDFile(name, "a/b"), "");

    CCourseChecker checker;
    EXPECT_TRUE(checker.CourseExists(*info));
    CourseInfoC other = *info;
    other.guid.Data1 ^= 1;
    EXPECT_FALSE(checker.CourseExists(other));
    LibraryInfoC library;
    EXPECT_FALSE(checker.LibraryExists(library));

    CGameSettings settings;
    CCourse* course = manager.LoadCourse(info->GetGuid(), &settings);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(manager.GetCourse(), course);
    EXPECT_EQ(course->GetNumHoles(), 18);
    std::string error;
    EXPECT_EQ(manager.LoadCourse(other.GetGuid(), &settings, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(manager.GetCourse(), course);  // the old course stays
    manager.UnloadCourse();
    EXPECT_EQ(manager.GetCourse(), nullptr);
}

// A course named by another machine (its file name may be that machine's)
// counts as installed when this machine's kernel lists a course of that id.
TEST(CourseList, InstalledMeansTheKernelListsACourseOfThatId) {
    CGolfKernel kernel;
    CMessageManager messages;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    ASSERT_EQ(kernel.CourseManager()->FindCourses(kCourseFolder.c_str()), 1);
    CourseInfoC sent = *kernel.CourseManager()->GetCourseInfo(0);
    sent.fileName = "C:\\elsewhere\\Heathfield.crs";
    CErrorCommand error;
    EXPECT_TRUE(error.IsCourseInfoValid(&sent, "Software\\Courses", "Filename"));
    CourseInfoC unknown = sent;
    unknown.guid.Data1 ^= 1;
    EXPECT_FALSE(error.IsCourseInfoValid(&unknown, "Software\\Courses", "Filename"));
    EXPECT_FALSE(error.IsCourseInfoValid(nullptr, "Software\\Courses", "Filename"));
}

struct TestRender : CourseRender {
    void FlagVisiblePatches() override {}
    void RenderLocalPatch(bool) override {}
    void RenderTerrain() override {}
    void SetSky(CachableTextureC** textures, int count) {
        skyTextures = textures;
        numSkyTextures = count;
    }
};

TEST(CourseRender, HeaderMembers) {
    TestRender r;
    EXPECT_FALSE(r.IsBackface(0.0f));
    EXPECT_TRUE(r.IsBackface(-0.5f));
    for (int i : {-1, 0, 1}) EXPECT_EQ(r.GetSkyTexture(i), nullptr);
    CachableTextureC* sky[2] = {reinterpret_cast<CachableTextureC*>(0x10), reinterpret_cast<CachableTextureC*>(0x20)};
    r.SetSky(sky, 2);
    EXPECT_EQ(r.GetSkyTexture(1), sky[1]);
    EXPECT_EQ(r.GetSkyTexture(2), nullptr);
    EXPECT_EQ(r.GetSkyTexture(-1), nullptr);
    r.SetPatchClip(12.5f);
    EXPECT_EQ(r.GetPatchClip(), 12.5f);
    TestRender copy = r;
    EXPECT_EQ(copy.GetSkyTexture(0), sky[0]);
    EXPECT_EQ(copy.GetPatchClip(), 12.5f);
}

TEST(Team, TurnOverAndNumber) {
    CTeam team(3);
    EXPECT_EQ(team.GetTeamNumber(), 3u);
    EXPECT_FALSE(team.IsTurnOver());
    team.SetTurnOver(true);
    EXPECT_TRUE(team.IsTurnOver());
    team.TakeMulligan();
    EXPECT_TRUE(team.IsTurnOver());
}

}  // namespace

namespace {

// The course holds its flag: made when the course opens, standing on the
// pin of the hole loaded, shared with copies of the course.
TEST_F(Heathfield, HoldsItsFlagOnThePinOfTheLoadedHole) {
    WavingFlag2* flag = course.GetWavingFlag();
    ASSERT_NE(flag, nullptr);
    for (int number : {1, 2}) {
        ASSERT_TRUE(course.LoadHole(number));
        const APosition* pin = course.Hole(number)->PinPosition();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(course.GetWavingFlag(), flag) << "the same flag moves";
        EXPECT_FLOAT_EQ(flag->pin.x, pin->x) << number;
        EXPECT_FLOAT_EQ(flag->pin.z, pin->z) << number;
    }
    CCourse copy(course);
    EXPECT_EQ(copy.GetWavingFlag(), flag);
    flag->HideFlag();
    EXPECT_TRUE(copy.GetWavingFlag()->IsFlagHidden());
    EXPECT_EQ(CCourse().GetWavingFlag(), nullptr) << "no course, no flag";
}

}  // namespace
