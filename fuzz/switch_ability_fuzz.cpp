// The ability files as the player editor's control switch reads them.
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "players/ControlSwitch.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("computer_installed", "Data/Ability/Sam.aia");
    seeds.AddInstalled("human_installed", "Data/Ability/Sam.hal");
    AIAbilityVal ability{};
    std::vector<uint8_t> aia(sizeof ability);
    std::memcpy(aia.data(), &ability, sizeof ability);
    seeds.Add("computer", aia.data(), aia.size());
    std::vector<uint8_t> hal(abilityfiles::kHumanFileSize, 0);
    hal[hal.size() - 4] = 2;
    seeds.Add("human", hal.data(), hal.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AIAbilityVal ability{};
    if (abilityfiles::ParseComputer(data, size, ability)) {
        if (size != 79 || !std::isfinite(ability.averageScore) || ability.averageScore < 0.0f) __builtin_trap();
    }
    HumanAbilityBlock block{};
    int32_t level = -1;
    if (abilityfiles::ParseHuman(data, size, block, level) && (size != 326 || level < 0 || level > 4))
        __builtin_trap();
    return 0;
}
