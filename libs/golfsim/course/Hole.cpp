// A hole of the loaded course.
#include "engine/Course.h"

#include <cmath>
#include <cstring>

#include "libs/golfsim/course/Ground.h"

CHole::CHole() = default;

CHole::CHole(CCourse* owner, const coursestore::HoleDef* hole) : course(owner), def(hole) {
    if (def) {
        holeNumber = def->number;
        par = def->par;
        handicap = def->handicap;
        loaded = 1;
    }
}

CHole::~CHole() = default;

void CHole::SetPin(unsigned index) {
    int count = PinCount();
    pinIndex = count > 0 ? static_cast<int>(index % static_cast<unsigned>(count)) : 0;
}

void CHole::PinPlacement() {
    CGameSettings* settings = course ? course->SettingsInForce() : nullptr;
    SetPin(settings ? static_cast<unsigned>(settings->PinPlacementIndex(holeNumber)) : 0u);
}

bool CHole::ReadHoleInfo(unsigned number) {
    if (!course || !course->loaded) return false;
    const coursestore::HoleDef* h = coursestore::FindHole(*course->loaded->GetDef(), static_cast<int>(number));
    if (!h) return false;
    def = h;
    holeNumber = h->number;
    par = h->par;
    handicap = h->handicap;
    loaded = 1;
    if (pinIndex >= PinCount()) pinIndex = 0;
    return true;
}

uint32_t CHole::LieAt(float x, float z) const { return def ? golfsim::course::LieAt(*def, x, z) : LIE_OUT_OF_BOUNDS; }

int CHole::PinCount() const { return def ? static_cast<int>(def->pins.size()) : 0; }

bool CHole::CheckHazard(Position* position) const {
    if (!position || !def) return false;
    return (LieAt(position->x, position->z) & (LIE_WATER | LIE_BUNKER | LIE_HAZARD)) != 0;
}

unsigned CHole::Handicaps() const { return static_cast<unsigned>(handicap); }

const APosition* CHole::HoleLine() const { return def && !def->line.empty() ? def->line.data() : nullptr; }

unsigned CHole::TotalHoleLinePoints() const { return def ? static_cast<unsigned>(def->line.size()) : 0; }

Position CHole::MovePositionToFairway(Position position) {
    if (!def) return position;
    bool found = false;
    float bestX = 0, bestZ = 0, bestD = 0;
    for (const auto& area : def->areas) {
        if (!(area.lie & LIE_FAIRWAY)) continue;
        float x, z;
        golfsim::course::NearestInArea(area, position.x, position.z, &x, &z);
        // Another area (a bunker...) may lie over the fairway there.
        if (!(LieAt(x, z) & LIE_FAIRWAY)) continue;
        float d = (x - position.x) * (x - position.x) + (z - position.z) * (z - position.z);
        if (!found || d < bestD) {
            found = true;
            bestX = x;
            bestZ = z;
            bestD = d;
        }
    }
    if (!found) return position;
    position.x = bestX;
    position.z = bestZ;
    position.valid = 1;
    uint32_t lie = LieAt(bestX, bestZ);
    position.SetAttribute(lie);
    position.thInfo.attributes = lie;
    if (course && course->loaded) {
        float normal[3];
        position.y = golfsim::course::HeightAt(course->loaded->GetDef()->terrain, *def, bestX, bestZ, normal);
        std::memcpy(position.thInfo.normal, normal, sizeof normal);  // packed record
        position.thInfo.height = position.y;
    }
    return position;
}

unsigned CHole::Par() const { return static_cast<unsigned>(par); }

const APosition* CHole::PinPosition() const {
    if (!def || def->pins.empty()) return nullptr;
    size_t i = static_cast<size_t>(pinIndex) < def->pins.size() ? static_cast<size_t>(pinIndex) : 0;
    return &def->pins[i];
}

const APosition* CHole::TeePosition(TeeType tee) const {
    int t = static_cast<int>(tee);
    if (!def || t < 0 || t >= coursestore::kTees) return nullptr;
    return &def->tees[t];
}

unsigned CHole::TotalYards(TeeType tee) const {
    int t = static_cast<int>(tee);
    if (!def || t < 0 || t >= coursestore::kTees) return 0;
    return def->yards[t];
}

// ---- Skills competition hole ---------------------------------------------------------------

SkillZoneHole::~SkillZoneHole() = default;

void SkillZoneHole::SetPin(unsigned index) { CHole::SetPin(index); }
void SkillZoneHole::PinPlacement() { CHole::PinPlacement(); }
bool SkillZoneHole::ReadHoleInfo(unsigned number) { return CHole::ReadHoleInfo(number); }
bool SkillZoneHole::LoadCourseHoleData() { return ReadHoleInfo(static_cast<unsigned>(holeNumber)); }
