// A peer's swing record: the shot setup it carries (ReadSetup). Whatever
// the bytes, a setup read from them shapes a launch the flight accepts.
#include <cstdlib>
#include <cstring>

#include "engine/Caddy.h"
#include "engine/Position.h"
#include "engine/SwingInfo.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/ShotShape.h"

namespace {

std::vector<unsigned char> Bytes(const SWINGINFO_MSG& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(p, p + sizeof record);
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    SWINGINFO_MSG plain;
    seeds.Add("none", Bytes(plain));
    const struct {
        const char* name;
        int type;
        float face;
        bool leftHanded;
    } setups[] = {{"fade", SHOT_NORMAL, 0.21f, false}, {"lefty-draw", SHOT_NORMAL, -0.21f, true},
                  {"punch", SHOT_PUNCH, -0.5f, false}, {"flop", SHOT_FLOP, 0.3f, true},
                  {"sand", SHOT_SAND, 0.0f, false}};
    for (const auto& s : setups) {
        SWINGINFO_MSG record;
        record.club = 14;
        golfsim::play::ShotSetup setup = golfsim::play::DefaultSetup(s.type, s.leftHanded);
        setup.values[golfsim::play::kSetupFace] = s.face;
        setup.hasValues = true;
        golfsim::play::StoreSetup(&record, setup);
        seeds.Add(s.name, Bytes(record));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SWINGINFO_MSG record;
    std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
    golfsim::play::ShotSetup setup;
    if (!golfsim::play::ReadSetup(record, &setup)) return 0;
    const int club = static_cast<int>(static_cast<uint32_t>(record.club) % golfsim::play::Clubs::kCount);
    golfsim::flight::Launch launch;
    if (!golfsim::play::Clubs::LaunchFor(club, 1.25, 0.0, 1.3, &launch)) std::abort();
    golfsim::play::ShapeLaunch(setup, club, &launch);
    golfsim::flight::FlightConfig coarse;
    coarse.dt = 0.005;
    const golfsim::flight::FlightResult r =
        golfsim::flight::Simulate(launch, {}, {}, golfsim::flight::PlaneGround(LIE_FAIRWAY), coarse);
    if (!r.ok) std::abort();
    return 0;
}
