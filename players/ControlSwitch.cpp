#include "players/ControlSwitch.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GolfCommand.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "platform/file_names.h"
#include "players/AppearanceTab.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerSettingsShell.h"

namespace abilityfiles {

namespace {

// The whole file, when it is exactly `size` bytes; Missing when it cannot be
// opened. why says what is wrong with a file of another size.
Read Slurp(const std::string& path, size_t size, std::vector<uint8_t>& bytes, std::string& why) {
    if (path.empty()) return Read::Missing;
    TBFile file;
    if (!file.Open((std::string(GetInstallDir()) + path).c_str(), "rb")) return Read::Missing;
    const long length = file.Length();
    if (length != static_cast<long>(size)) {
        file.Close();
        why = "it holds " + std::to_string(length) + " bytes, not " + std::to_string(size);
        return Read::Refused;
    }
    bytes.resize(size);
    const bool ok = file.Read(bytes.data(), static_cast<unsigned>(size)) == static_cast<int>(size);
    file.Close();
    return ok ? Read::Loaded : Read::Refused;
}

}  // namespace

std::string PathFor(const char* golferName, const char* extension) {
    if (!platform::StaysInFolder(golferName)) return std::string();
    return std::string("Data\\Ability\\") + golferName + extension;
}

bool ParseComputer(const uint8_t* data, size_t size, AIAbilityVal& out) {
    if (!data || size != kComputerFileSize) return false;
    AIAbilityVal v;
    std::memcpy(static_cast<void*>(&v), data, sizeof v);
    for (float f : {v.drivingDistance, v.drivingAccuracy, v.puttsPerHole, v.birdies, v.averageScore, v.greensInReg,
                    v.sandSaves, v.scrambling})
        if (!std::isfinite(f) || f < 0.0f) return false;
    out = v;
    return true;
}

bool ParseHuman(const uint8_t* data, size_t size, HumanAbilityBlock& block, int32_t& level) {
    if (!data || size != kHumanFileSize) return false;
    int32_t l = 0;
    std::memcpy(&l, data + sizeof(HumanAbilityBlock), 4);
    if (l < ABILITY_AMATEUR || l > ABILITY_MASTER) return false;
    std::memcpy(static_cast<void*>(&block), data, sizeof block);
    level = l;
    return true;
}

// A damaged file is named and set aside before the golfer's next save
// writes over it.
Read Refuse(const std::string& path, const std::string& why) {
    if (!why.empty()) CErrorCommand().DamagedFile((std::string(GetInstallDir()) + path).c_str(), why.c_str());
    return Read::Refused;
}

Read LoadComputer(const std::string& path, AIAbilityVal& out) {
    std::vector<uint8_t> bytes;
    std::string why;
    Read r = Slurp(path, kComputerFileSize, bytes, why);
    if (r == Read::Refused) return Refuse(path, why);
    if (r != Read::Loaded) return r;
    if (ParseComputer(bytes.data(), bytes.size(), out)) return Read::Loaded;
    return Refuse(path, "a measure in it is out of range");
}

Read LoadHuman(const std::string& path, HumanAbilityBlock& block, int32_t& level) {
    std::vector<uint8_t> bytes;
    std::string why;
    Read r = Slurp(path, kHumanFileSize, bytes, why);
    if (r == Read::Refused) return Refuse(path, why);
    if (r != Read::Loaded) return r;
    if (ParseHuman(bytes.data(), bytes.size(), block, level)) return Read::Loaded;
    return Refuse(path, "its ability level is out of range");
}

}  // namespace abilityfiles

void CAppearanceEditorTab::SwitchControlType(bool computer) {
    if (editor) editor->SetComputerAbilityTabEnabled(computer);
    CPlayer* golfer = Golfer();
    PlayerReference* ref = slot ? slot->GetPlayer() : nullptr;
    if (!golfer || !ref || golfer->IsAIGolfer() == computer) return;

    PlayerReference temporary(computer ? PLAYERTYPE_COMPUTER : PLAYERTYPE_HUMAN);
    CPlayer* fresh = temporary.GetPlayer();
    if (!fresh) return;
    static_cast<PlayerTraitsInterp&>(*fresh) = *golfer;
    fresh->CreateCaddie();
    ref->GetPlayer(temporary);  // the old golfer goes; the slot holds the new one
    golfer = fresh;
    bodyTable = golfer->GetBodyTable();

    if (computer) {
        AIAbilityVal values;
        const std::string path = abilityfiles::PathFor(golfer->GetName(), ".aia");
        if (creator) {
            if (abilityfiles::LoadComputer(path, values) == abilityfiles::Read::Loaded) {
                creator->SetAbility(values);
            } else {
                creator->SetAbility(golfer->GetAbilityLevel(true));
            }
        }
        golfer->SetHandicap(golfer->GetCalHandicap());
        return;
    }
    HumanAbilityBlock block;
    int32_t level = 0;
    const std::string path = abilityfiles::PathFor(golfer->GetName(), ".hal");
    // A file of the wrong size or with a bad level is refused as a whole:
    // the golfer keeps a new human golfer's values, as without a file.
    if (abilityfiles::LoadHuman(path, block, level) != abilityfiles::Read::Loaded) return;
    auto* human = dynamic_cast<HumanPlayer*>(golfer);
    if (human) *human->GetAbilityBlock() = block;
    golfer->SetAbilityLevel(static_cast<AbilityLevel>(level));
    golfer->SetHandicap(golfer->GetCalHandicap());
}
