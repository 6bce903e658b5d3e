// The ability files as the player editor's control switch reads them: the
// bytes parsed both ways, and the same bytes as the golfer's file in the
// install folder, read as a computer golfer's (.aia) or a human golfer's
// (.hal) as the first byte says. A file is loaded exactly when its bytes
// parse; one refused is named and set aside.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GolfCommand.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/registry.h"
#include "players/ControlSwitch.h"

namespace {

std::vector<uint8_t> ComputerBytes(const AIAbilityVal& ability) {
    std::vector<uint8_t> bytes(sizeof ability);
    std::memcpy(bytes.data(), &ability, sizeof ability);
    return bytes;
}

std::vector<uint8_t> HumanBytes(int32_t level) {
    std::vector<uint8_t> bytes(abilityfiles::kHumanFileSize, 0);
    std::memcpy(bytes.data() + bytes.size() - 4, &level, 4);
    return bytes;
}

// The kind byte (0: computer, 1: human) before the file's bytes.
std::vector<uint8_t> AsFile(uint8_t kind, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), kind);
    return bytes;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The temp folder as the install folder, once.
void UseTempInstallFolder() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    mkdir(fuzz::TempPath("Data").c_str(), 0755);
    mkdir(fuzz::TempPath("Data/Ability").c_str(), 0755);
    platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", fuzz::TempDir());
    if (!SetInstallDir()) std::abort();
    CErrorCommand::SetDamagedFileBoxes(CErrorCommand::kDamagedBoxHeld);
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own, as bytes and as files.
    seeds.AddInstalled("computer_installed", "Data/Ability/Sam.aia");
    seeds.AddInstalled("human_installed", "Data/Ability/Sam.hal");
    seeds.Add("computer_installed_file", AsFile(0, fuzz::InstallFile("Data/Ability/Sam.aia")));
    seeds.Add("human_installed_file", AsFile(1, fuzz::InstallFile("Data/Ability/Sam.hal")));

    AIAbilityVal ability{};
    ability.drivingDistance = 9000.0f;
    ability.averageScore = 72.5f;
    seeds.Add("computer", ComputerBytes(ability));
    seeds.Add("computer_file", AsFile(0, ComputerBytes(ability)));
    // Each way a measure is refused: not a number, infinite, negative.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f};
    const char* badNames[] = {"nan", "inf", "negative"};
    for (int i = 0; i < 3; ++i) {
        AIAbilityVal v = ability;
        v.sandSaves = bad[i];
        seeds.Add(std::string("computer_") + badNames[i], ComputerBytes(v));
        seeds.Add(std::string("computer_file_") + badNames[i], AsFile(0, ComputerBytes(v)));
    }
    // Every level, and one past each end.
    for (int32_t level = -1; level <= 5; ++level) {
        seeds.Add("human_level_" + std::to_string(level), HumanBytes(level));
        seeds.Add("human_file_level_" + std::to_string(level), AsFile(1, HumanBytes(level)));
    }
    // Files of another size.
    std::vector<uint8_t> shorter = ComputerBytes(ability);
    shorter.pop_back();
    seeds.Add("computer_file_short", AsFile(0, shorter));
    std::vector<uint8_t> longer = HumanBytes(2);
    longer.push_back(0);
    seeds.Add("human_file_long", AsFile(1, longer));
    seeds.Add("human_file_empty", AsFile(1, {}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AIAbilityVal ability{};
    const bool computerOk = abilityfiles::ParseComputer(data, size, ability);
    if (computerOk && (size != abilityfiles::kComputerFileSize || !std::isfinite(ability.averageScore) ||
                       ability.averageScore < 0.0f))
        __builtin_trap();
    HumanAbilityBlock block{};
    int32_t level = -1;
    if (abilityfiles::ParseHuman(data, size, block, level) &&
        (size != abilityfiles::kHumanFileSize || level < 0 || level > 4))
        __builtin_trap();

    // The rest as the golfer's file.
    if (size < 1) return 0;
    UseTempInstallFolder();
    const bool computer = (data[0] & 1) == 0;
    const uint8_t* file = data + 1;
    const size_t length = size - 1;
    const std::string path = abilityfiles::PathFor("Fuzz", computer ? ".aia" : ".hal");
    const std::string onDisk = fuzz::TempPath(computer ? "Data/Ability/Fuzz.aia" : "Data/Ability/Fuzz.hal");
    if (!fuzz::WriteFile(onDisk, file, length)) std::abort();
    CErrorCommand::ResetDamagedFiles();
    abilityfiles::Read r;
    bool parses;
    if (computer) {
        AIAbilityVal loaded{};
        r = abilityfiles::LoadComputer(path, loaded);
        AIAbilityVal parsed{};
        parses = abilityfiles::ParseComputer(file, length, parsed);
        if (r == abilityfiles::Read::Loaded && std::memcmp(&loaded, &parsed, sizeof loaded) != 0) __builtin_trap();
    } else {
        HumanAbilityBlock loaded{};
        int32_t loadedLevel = -1;
        r = abilityfiles::LoadHuman(path, loaded, loadedLevel);
        HumanAbilityBlock parsed{};
        int32_t parsedLevel = -1;
        parses = abilityfiles::ParseHuman(file, length, parsed, parsedLevel);
        if (r == abilityfiles::Read::Loaded && loadedLevel != parsedLevel) __builtin_trap();
    }
    if (r == abilityfiles::Read::Missing) __builtin_trap();
    if ((r == abilityfiles::Read::Loaded) != parses) __builtin_trap();
    // A refused file is set aside: the golfer's next save does not write over it unseen.
    if (r == abilityfiles::Read::Refused && (Exists(onDisk) || !Exists(onDisk + ".bad"))) __builtin_trap();
    std::remove(onDisk.c_str());
    std::remove((onDisk + ".bad").c_str());
    return 0;
}
