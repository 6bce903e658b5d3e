// Player, career and ability files of the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AIAbility.h"
#include "engine/Player.h"
#include "engine/Stats.h"

class TBFile;

namespace golfsim {

// Player file: "VPLR", version, kind, payload length, then the kind's record.
constexpr uint32_t kPlayerFileMagic = 0x524C5056u;
// Version 2 adds the career golfer's trophies.
constexpr uint16_t kPlayerFileVersion = 2;
constexpr int kHumanAbilityFileSize = 326;  // HumanAbilityBlock + int32 level

// True when a name may become a file name inside its folder
// (platform::StaysInFolder) and fits a golfer's name.
bool IsSafeFileName(const char* name);
// Relative program paths are taken from the install folder.
std::string InstallPath(const char* programPath);

// Lifetime statistics after a player file's record: "VPST", version, field
// count (uint16), then the int32 fields of StatsCounts and PlayerGameRecord.
// A file without the block is a golfer with no statistics yet.
constexpr uint32_t kStatsBlockMagic = 0x54535056u;
constexpr uint16_t kStatsBlockVersion = 1;
constexpr uint16_t kStatsBlockFields = (sizeof(StatsCounts) + sizeof(PlayerGameRecord)) / 4;
constexpr long kStatsBlockSize = 8 + 4L * kStatsBlockFields;
bool WriteStatsBlock(TBFile& f, const PlayerStats& stats);
// Reads the block from the file's offset, which must end the file; false,
// with the statistics untouched, when it is short, long or out of range.
bool ReadStatsBlock(TBFile& f, PlayerStats& stats);

// An empty golfer of kind 10, 11, 12 or 13; null otherwise.
std::unique_ptr<CPlayer> NewPlayer(unsigned char kind);
// A golfer of the same kind with the same traits and state.
std::unique_ptr<CPlayer> CopyPlayer(const CPlayer& player);

// What is wrong with a file that is there: empty when nothing is (or the
// file could not be read at all).
struct FileDamage {
    std::string reason;
    bool statsOnly = false;  // the golfer loaded; only its statistics were refused
};

// A golfer file is a record of some kilobytes and its statistics; a file
// larger than this is damaged and refused before any of it is read.
constexpr size_t kMaxPlayerFileBytes = 1u << 20;

// Readers for whole files at a path (program or POSIX); null / false on a
// missing, short or damaged file.
std::unique_ptr<CPlayer> ReadPlayerFile(const char* path, FileDamage* damage = nullptr);
bool WritePlayerFile(const char* path, CPlayer& player);
// ".aia": exactly one AIAbilityVal. damage (when given) says what is wrong
// with a file that is there but refused.
bool ReadAbilityFile(const char* path, AIAbilityVal& ability, std::string* damage = nullptr);
bool WriteAbilityFile(const char* path, const AIAbilityVal& ability);
// ".hal": the human ability block and the ability level (0..4).
bool ReadHumanAbilityFile(const char* path, HumanAbilityBlock& block, int32_t& level);
bool WriteHumanAbilityFile(const char* path, const HumanAbilityBlock& block, int32_t level);

}  // namespace golfsim
