// A peer's swing record: the golfer's launch figures it carries
// (ReadGolfer). Whatever the bytes, the golfer read from them, struck from
// any lie and any slope (a ground normal and an aim after the record), gives
// a launch the flight accepts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Position.h"
#include "engine/SwingInfo.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/MeterSwing.h"

namespace {

std::vector<unsigned char> Bytes(const SWINGINFO_MSG& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(p, p + sizeof record);
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    SWINGINFO_MSG plain;
    seeds.Add("none", Bytes(plain));
    const int32_t start[5] = {0, 0, 0, 0, 0}, full[5] = {125, 125, 125, 125, 125};
    const struct {
        const char* name;
        const int32_t* attributes;
        int shaft, head, ball;
        uint32_t lie;
    } golfers[] = {{"start-rough", start, 1, 0, 0, LIE_ROUGH},
                   {"full-bunker", full, 2, 2, 2, LIE_BUNKER},
                   {"senior-weeds", start, 0, 1, 1, LIE_WEED_ROUGH}};
    for (const auto& g : golfers) {
        SWINGINFO_MSG record;
        record.club = 12;
        record.flags = g.lie;
        golfsim::play::StoreGolfer(&record, golfsim::play::CareerProfile(g.attributes, g.shaft, g.head, g.ball, ~0u));
        seeds.Add(g.name, Bytes(record));
        // The same on a slope, struck across it.
        std::vector<unsigned char> sloped = Bytes(record);
        const float slope[4] = {0.1f, 0.99f, -0.05f, 30.0f};
        const auto* p = reinterpret_cast<const unsigned char*>(slope);
        sloped.insert(sloped.end(), p, p + sizeof slope);
        seeds.Add(std::string(g.name) + "-slope", sloped);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SWINGINFO_MSG record;
    std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
    golfsim::play::GolferProfile golfer;
    if (!golfsim::play::ReadGolfer(record, &golfer)) return 0;
    const int club = static_cast<int>(static_cast<uint32_t>(record.club) % golfsim::play::Clubs::kPutter);
    golfsim::play::LieSetting from;
    from.lie = record.flags;
    from.roughLength = static_cast<int>(record.shotType);
    from.nearGreen = (record.flags & 1u) != 0;
    from.sit = record.spin;
    // The ground's normal at the ball and the aim, when the bytes go on.
    float slope[4] = {0, 1, 0, 0};
    if (size > sizeof record) std::memcpy(slope, data + sizeof record, std::min(size - sizeof record, sizeof slope));
    golfsim::flight::Launch launch;
    const double power = record.power >= 0 && record.power <= 2 ? record.power : 1.0;
    if (!golfsim::play::Clubs::LaunchFor(club, power, 0.0, golfer, from, &launch)) std::abort();
    // As the round applies it.
    golfsim::play::Clubs::ApplySlope(club, {slope[0], slope[1], slope[2]}, slope[3], golfer, &launch);
    golfsim::flight::FlightConfig coarse;
    coarse.dt = 0.005;
    const golfsim::flight::FlightResult r =
        golfsim::flight::Simulate(launch, {}, {}, golfsim::flight::PlaneGround(LIE_FAIRWAY), coarse);
    if (!r.ok) std::abort();
    return 0;
}
