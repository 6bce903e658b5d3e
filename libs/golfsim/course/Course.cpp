// The loaded course: holes, wind, ground of the hole being played.
#include "engine/Course.h"

#include <cstring>

#include "engine/CourseEffects.h"
#include "engine/LoadStatus.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/course/Rating.h"
#include "libs/golfsim/course/Wind.h"

// Keeps the holes, wind and ground of one loaded course, with one hole current at a time. Open
// takes the course data, drops the previous holes, sets the wind and builds new hole objects, but
// leaves no hole current. LoadHole then chooses one, and the ground, flag and grid follow it;
// PreloadData reads the hole information first and ends in the same step. Terrain heights are
// taken for the current hole when there is one.
CCourse::CCourse() = default;

// LoadHole gives this course's pointer to SetGround, so the ground is cleared under that same
// pointer before the object goes.
CCourse::~CCourse() { golfsim::course::ClearGround(this); }

// The members start at their defaults and the assignment does the copying, so a new field has to
// be added to operator= to be copied at all.
CCourse::CCourse(const CCourse& o) { *this = o; }

// Field by field; the copy gets holes of its own that refer back to it, so
// that it stays sound after its source is gone.
CCourse& CCourse::operator=(const CCourse& o) {
    // Without this test, assigning a course to itself would swap its holes for new objects under
    // plain pointers handed out by HoleByNumber.
    if (this == &o) return *this;
    settings = o.settings;
    courseManager = o.courseManager;
    windX = o.windX;
    windY = o.windY;
    windZ = o.windZ;
    std::memcpy(words1, o.words1, sizeof words1);
    statsData = o.statsData;
    statShared = o.statShared;
    std::memcpy(words2, o.words2, sizeof words2);
    byte1 = o.byte1;
    int1 = o.int1;
    std::memcpy(engine, o.engine, sizeof engine);
    thInfo = o.thInfo;
    byte2 = o.byte2;
    guid = o.guid;
    // The course data is shared, not duplicated. Holding it here keeps the plain courseManager
    // pointer valid after the source course is gone.
    loaded = o.loaded;
    CHole* current = nullptr;
    auto copyList = [&](const std::vector<std::shared_ptr<CHole>>& from) {
        std::vector<std::shared_ptr<CHole>> copies;
        for (const auto& h : from) {
            std::shared_ptr<CHole> copy;
            // The derived type is tested first, because copying through CHole alone would cut a
            // SkillZoneHole down to its base part.
            if (auto* skill = dynamic_cast<const SkillZoneHole*>(h.get()))
                copy = std::make_shared<SkillZoneHole>(*skill);
            else
                copy = std::make_shared<CHole>(*h);
            copy->course = this;
            // The source's current hole is recognised by address and its counterpart remembered,
            // so the copy never points into the source's lists.
            if (h.get() == o.hole) current = copy.get();
            copies.push_back(std::move(copy));
        }
        return copies;
    };
    holes = copyList(o.holes);
    areas = copyList(o.areas);
    // Set only after both lists are copied, as the current hole may be an area; it stays null if
    // the source had none.
    hole = current;
    wavingFlag = o.wavingFlag;
    // The grid reads heights from its course: the copy has one of its own.
    coloredGrid = o.coloredGrid ? std::make_shared<ColoredGrid>(*o.coloredGrid) : nullptr;
    if (coloredGrid) coloredGrid->course = this;
    return *this;
}

// No animated effects in this engine.
void CCourse::SetupAnimatedTrees() {}
void CCourse::SetupAnimatedWater() {}
void CCourse::SetupAnimatedGalleries() {}
void CCourse::SetupParticleSystem() {}
void CCourse::SetupAnimatedWaves() {}
void CCourse::SetupAnimatedButterflies() {}
void CCourse::SetupGrassEffect() {}
void CCourse::SetupRipples() {}
void CCourse::Setup3DCup() {}
void CCourse::SetupAnimatedFog() {}
void CCourse::SetupSkillZoneTarget() {}

// The grid lies on the green, centred on the pin of the hole being played.
void CCourse::SetupColoredGrid() {
    if (!coloredGrid) coloredGrid = std::make_shared<ColoredGrid>(this);
    // With no current hole or no pin the grid stays where it was.
    if (const APosition* pin = hole ? hole->PinPosition() : nullptr) coloredGrid->Place(Position(pin));
}

void CCourse::SetupWavingFlag() {
    if (!wavingFlag) wavingFlag = std::make_shared<WavingFlag2>();
    if (const APosition* pin = hole ? hole->PinPosition() : nullptr) wavingFlag->Move(*pin);
}

// The course's wind direction at the strength the settings chose (mph).
void CCourse::SetupWind() {
    if (!loaded || !loaded->GetDef()) return;
    // WindMph fills the two horizontal parts, and without settings the strength passed is 0.
    golfsim::course::WindMph(*loaded->GetDef(), settings ? settings->WindSpeed() : 0, &windX, &windZ);
    windY = 0.0f;
}

CHole* CCourse::Hole(int number) { return HoleByNumber(number); }

// Numbers from 1 to the hole count go by position in the list, any other by an area's own number.
// With 18 holes, 18 gives holes[17], while 19 is looked for among the areas. An area numbered
// within the first range is never reached here.
CHole* CCourse::HoleByNumber(int number) const {
    if (number >= 1 && number <= static_cast<int>(holes.size())) return holes[static_cast<size_t>(number) - 1].get();
    for (const auto& a : areas)
        if (a->GetHoleNumber() == number) return a.get();
    return nullptr;
}

int CCourse::GetNumHoles() { return static_cast<int>(holes.size()); }

void CCourse::PinPlacement() {
    for (auto& h : holes) h->PinPlacement();
    for (auto& a : areas) a->PinPlacement();
}

bool CCourse::SaveStats() { return false; }
bool CCourse::LoadCourseDifficulty() { return false; }

namespace {

// The holes played: the settings' first to last, else the whole course.
void PlayedHoles(const CGameSettings* settings, int count, int* first, int* last) {
    *first = 1;
    *last = count;
    // With 18 holes, settings of 10 to 18 give 10 to 18. A last hole of 20, or one before the
    // first, is ignored and 18 stays.
    if (settings) {
        if (settings->FirstHoleNumber() >= 1) *first = settings->FirstHoleNumber();
        if (settings->LastHoleNumber() >= *first && settings->LastHoleNumber() <= *last) *last = settings->LastHoleNumber();
    }
}

}  // namespace

// The course rating of the holes played, from the back tees (see
// course/Rating.h); 0 for a course with no holes.
float CCourse::GetCourseScoreVelocity() const {
    int first = 1, last = 0;
    PlayedHoles(settings, static_cast<int>(holes.size()), &first, &last);
    std::vector<const coursestore::HoleDef*> played;
    for (const auto& h : holes)
        if (h->GetHoleNumber() >= first && h->GetHoleNumber() <= last && h->Def()) played.push_back(h->Def());
    return static_cast<float>(golfsim::course::RateHoles(played, coursestore::kTees - 1));
}

// Adds up the par of the holes in the played range; areas are not counted, and an empty range
// gives 0.
float CCourse::GetEffectiveCoursePar() const {
    int first = 1, last = 0;
    PlayedHoles(settings, static_cast<int>(holes.size()), &first, &last);
    float par = 0.0f;
    for (const auto& h : holes)
        if (h->GetHoleNumber() >= first && h->GetHoleNumber() <= last) par += static_cast<float>(h->Par());
    return par;
}

float CCourse::GetTerrainHeight(float x, float z, unsigned long, TerrainHeightInfo* info) {
    if (!loaded) return 0.0f;
    float normal[3];
    // Open refuses a course without a definition, so GetDef is followed here without a test.
    const coursestore::TerrainDef& terrain = loaded->GetDef()->terrain;
    const coursestore::HoleDef* def = hole ? hole->Def() : nullptr;
    float height = def ? golfsim::course::HeightAt(terrain, *def, x, z, normal)
                       : golfsim::course::HeightAt(terrain, x, z, normal);
    if (info) {
        info->height = height;
        std::memcpy(info->normal, normal, sizeof normal);
        info->attributes = hole ? hole->LieAt(x, z) : 0;
    }
    return height;
}

// An unknown number returns false before anything changes, so the current hole stays.
bool CCourse::LoadHole(int number) {
    CHole* next = HoleByNumber(number);
    if (!next) return false;
    hole = next;
    // The pin is placed before the flag and the grid, since both are set from the current hole's
    // pin position.
    hole->PinPlacement();
    golfsim::course::SetGround(this, loaded, hole->Def());
    SetupWavingFlag();
    SetupColoredGrid();
    return true;
}

bool CCourse::PreloadData(int number, LoadStatus* status) {
    if (!loaded || !HoleByNumber(number)) return false;
    for (size_t i = 0; i < holes.size(); ++i) {
        holes[i]->ReadHoleInfo(static_cast<unsigned>(i) + 1);
        if (status) {
            // Progress runs from 1/18 to 1 on an 18-hole course. A refusal or a cancel ends the
            // loading with the current hole unchanged.
            bool go = status->SetProgress(static_cast<float>(i + 1) / static_cast<float>(holes.size()));
            if (!go || status->IsCancelled()) return false;
        }
    }
    for (auto& a : areas) a->ReadHoleInfo(static_cast<unsigned>(a->GetHoleNumber()));
    return LoadHole(number);
}

bool CCourse::Open(const char* programPath, CGameSettings* gameSettings, std::string* error) {
    auto course = std::make_shared<CourseManager>();
    // The file is loaded into a separate object, so a failed load leaves the course already open
    // as it was.
    if (!course->Load(programPath, error)) return false;
    return Open(course, gameSettings);
}

bool CCourse::Open(std::shared_ptr<CourseManager> course, CGameSettings* gameSettings) {
    if (!course || !course->GetDef()) return false;
    // The ground and the current hole go before the lists, because hole points into them; the
    // lists go before the old data is released, because their holes were built from its
    // definitions.
    golfsim::course::ClearGround(this);
    hole = nullptr;
    holes.clear();
    areas.clear();
    loaded = std::move(course);
    courseManager = loaded.get();
    settings = gameSettings;
    const coursestore::CourseDef& def = *loaded->GetDef();
    guid = def.guid;
    // Needs loaded and settings, both assigned just above.
    SetupWind();
    // Each hole gets a pointer into the definition's own list, which must therefore stay in place
    // as long as the holes live.
    for (const auto& h : def.holes) holes.push_back(std::make_shared<CHole>(this, &h));
    for (const auto& a : def.areas) areas.push_back(std::make_shared<CHole>(this, &a));
    PinPlacement();
    // No hole is current yet: these calls make the flag and the grid if needed, and LoadHole moves
    // them to a pin.
    SetupWavingFlag();
    SetupColoredGrid();
    return true;
}

// ---- Skills competition course ------------------------------------------------------------

SkillZoneCourse::SkillZoneCourse() = default;
SkillZoneCourse::~SkillZoneCourse() = default;

void SkillZoneCourse::SetupAnimatedGalleries() {}
void SkillZoneCourse::SetupAnimatedWaves() {}
void SkillZoneCourse::SetupWavingFlag() { CCourse::SetupWavingFlag(); }
void SkillZoneCourse::Setup3DCup() {}
void SkillZoneCourse::SetupColoredGrid() { CCourse::SetupColoredGrid(); }
void SkillZoneCourse::SetupSkillZoneTarget() {}

// Places the pin of the current hole only, and does nothing before one is chosen.
void SkillZoneCourse::PinPlacement() {
    if (hole) hole->PinPlacement();
}

int SkillZoneCourse::Init(CGameSettings* gameSettings) {
    settings = gameSettings;
    if (holes.empty()) return 0;
    int number = settings ? settings->PracticeHole() : 1;
    // A practice hole the course lacks falls back to hole 1.
    if (!HoleByNumber(number)) number = 1;
    if (!LoadHole(number)) return 0;
    return 1;
}
