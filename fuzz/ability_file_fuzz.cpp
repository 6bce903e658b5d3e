// Ability files: computer golfers (".aia") and human golfers (".hal").
#include <string>

#include "engine/AIAbility.h"
#include "engine/Player.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/play/PlayerFiles.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("computer_installed", "Data/Ability/Alex.aia");
    seeds.AddInstalled("human_installed", "Data/Ability/Alex.hal");
    std::string aia = fuzz::TempPath("seed.aia");
    AIAbilityVal ability{};
    if (golfsim::WriteAbilityFile(aia.c_str(), ability)) seeds.AddFile("computer", aia);
    std::string hal = fuzz::TempPath("seed.hal");
    HumanAbilityBlock block{};
    for (int32_t level = 0; level <= 4; level += 2) {
        if (golfsim::WriteHumanAbilityFile(hal.c_str(), block, level))
            seeds.AddFile("human_" + std::to_string(level), hal);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string aia = fuzz::TempPath("input.aia");
    static const std::string hal = fuzz::TempPath("input.hal");
    fuzz::WriteFile(aia, data, size);
    fuzz::WriteFile(hal, data, size);
    AIAbilityVal ability{};
    golfsim::ReadAbilityFile(aia.c_str(), ability);
    HumanAbilityBlock block{};
    int32_t level = -1;
    if (golfsim::ReadHumanAbilityFile(hal.c_str(), block, level) && (level < 0 || level > 4)) __builtin_trap();
    return 0;
}
