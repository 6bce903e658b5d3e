// Player files (".plr"): the golfer reader and its statistics block, then a
// write and read back.
#include <cstring>
#include <string>

#include "engine/Player.h"
#include "engine/Stats.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/play/PlayerFiles.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Players/Alex.plr");
    std::string path = fuzz::TempPath("seed.plr");
    const struct {
        const char* name;
        unsigned char kind;
    } golfers[] = {{"human", PLAYERTYPE_HUMAN}, {"career", PLAYERTYPE_CAREER}, {"computer", PLAYERTYPE_COMPUTER}};
    for (const auto& g : golfers) {
        std::unique_ptr<CPlayer> p = golfsim::NewPlayer(g.kind);
        if (!p) continue;
        p->SetName("Seed Golfer");
        // Statistics after the record, so the block's reader is reached.
        HoleResult hole;
        hole.strokes = 3;
        hole.putts = 1;
        p->GetStats()->AddHole(hole);
        p->GetStats()->AddRound(3);
        if (golfsim::WritePlayerFile(path.c_str(), *p)) seeds.AddFile(g.name, path);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.plr");
    static const std::string again = fuzz::TempPath("again.plr");
    fuzz::WriteFile(path, data, size);
    std::unique_ptr<CPlayer> golfer = golfsim::ReadPlayerFile(path.c_str());
    if (!golfer) return 0;
    // What was accepted writes back and reads again as the same kind.
    if (!golfsim::WritePlayerFile(again.c_str(), *golfer)) return 0;
    std::unique_ptr<CPlayer> copy = golfsim::ReadPlayerFile(again.c_str());
    if (!copy || copy->GetPlayerType() != golfer->GetPlayerType()) __builtin_trap();
    if (std::memcmp(&copy->GetStats()->Counts(), &golfer->GetStats()->Counts(), sizeof(StatsCounts)) != 0)
        __builtin_trap();
    return 0;
}
