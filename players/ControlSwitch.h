// Ability files read when a golfer changes between human and computer
// control: "Data\Ability\<name>.aia" (a computer golfer's 79-byte ability
// record) and "Data\Ability\<name>.hal" (a human golfer's 322-byte ability
// block and its 4-byte ability level).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/AIAbility.h"
#include "engine/Player.h"

namespace abilityfiles {

constexpr size_t kComputerFileSize = sizeof(AIAbilityVal);        // 79
constexpr size_t kHumanFileSize = sizeof(HumanAbilityBlock) + 4;  // 326

enum class Read { Missing, Refused, Loaded };

// The program path of a golfer's ability file; empty when the name cannot be
// one file name.
std::string PathFor(const char* golferName, const char* extension);

// From bytes: exactly the file's size, every measure finite and not
// negative / a level of 0 to 4.
bool ParseComputer(const uint8_t* data, size_t size, AIAbilityVal& out);
bool ParseHuman(const uint8_t* data, size_t size, HumanAbilityBlock& block, int32_t& level);

// From the install folder's file at a program path.
Read LoadComputer(const std::string& path, AIAbilityVal& out);
Read LoadHuman(const std::string& path, HumanAbilityBlock& block, int32_t& level);

}  // namespace abilityfiles
