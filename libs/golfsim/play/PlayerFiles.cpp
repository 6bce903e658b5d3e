// Player records in files: the player file format, ability files, and the
// golfer references that own golfers.
#include "libs/golfsim/play/PlayerFiles.h"

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GolfCommand.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/files.h"

namespace golfsim {
namespace {

// A null name is logged as "(null)", so callers may pass a path they have not checked.
void LogFile(const char* what, const char* name) {
    TypedDebugStrings::GetInstance()->Log(DEBUG_FILE, "%s: %s", what, name ? name : "(null)");
}

// The result is signed and ReadBlock compares it as a long, so an offset past the end gives a
// negative number and the read is refused.
long Remaining(const TBFile& f) { return f.Length() - f.Tell(); }

// Reads exactly count bytes, or nothing when fewer are left.
bool ReadBlock(TBFile& f, void* buffer, unsigned count) {
    if (Remaining(f) < static_cast<long>(count)) return false;
    return f.Read(buffer, count) == static_cast<int>(count);
}

// A partial write counts as a failure: 3 bytes written of 4 gives false.
bool WriteBlock(TBFile& f, const void* buffer, unsigned count) {
    return f.Write(buffer, count) == static_cast<int>(count);
}

// Accepts the two byte values WriteBool stores, 0 and 1. A byte of 2 or more is refused, and v
// keeps its old value on failure.
bool ReadBool(TBFile& f, bool& v) {
    uint8_t b = 0;
    if (!ReadBlock(f, &b, 1) || b > 1) return false;
    v = b != 0;
    return true;
}

bool WriteBool(TBFile& f, bool v) { return f.WriteUint8(v ? 1 : 0) == 1; }

// A text field must end inside itself.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// The four text fields are checked for a closing zero byte first, because the name checks further
// down read them as C strings and would run past an unterminated field.
bool ValidTraits(const PlayerTraits& t) {
    if (!Terminated(t.name, sizeof t.name) || !Terminated(t.alias, sizeof t.alias) ||
        !Terminated(t.modelName, sizeof t.modelName) || !Terminated(t.mugShot, sizeof t.mugShot))
        return false;
    // An empty name is a template's; any other must be usable as a file name.
    if (t.name[0] && !IsSafeFileName(t.name)) return false;
    // The mug shot names a picture in the players folder.
    if (t.mugShot[0] && !IsSafeFileName(t.mugShot)) return false;
    if (t.abilityLevel < ABILITY_AMATEUR || t.abilityLevel > ABILITY_MASTER) return false;
    if (!std::isfinite(t.modelScale)) return false;
    return true;
}

// Ability values are measures: a stored NaN or infinity is damage.
bool ValidAbility(const AIAbilityVal& v) {
    // The eight floats are gathered in one array so that one loop tests them; a measure added to
    // AIAbilityVal must be added here too or it goes unchecked.
    const float measures[] = {v.drivingDistance, v.drivingAccuracy, v.puttsPerHole, v.birdies,
                              v.averageScore,    v.greensInReg,     v.sandSaves,    v.scrambling};
    for (float m : measures)
        if (!std::isfinite(m)) return false;
    return true;
}

// Writes the file through a scratch file of this process's own, so that a
// failed save keeps the file that was there and two programs on one install
// folder may write the same golfer at the end of a shared round.
template <typename Write>
bool ReplaceFile(const char* path, Write write) {
    // The write callback fills an open TBFile and returns whether it worked. A null or empty path
    // is refused before any scratch file is made.
    if (!path || !*path) return false;
    return platform::ReplaceFile(platform::ToPosixPath(path), [&](const std::string& scratch) {
        TBFile f;
        if (!f.Open(scratch.c_str(), "wb")) return false;
        bool ok = write(f);
        // Close stands before ok in the condition so that the file is closed even when the write
        // failed. A close that fails also fails the save, since buffered bytes may not have
        // reached the disk.
        return f.Close() == 1 && ok;
    });
}

// Number of bytes of a BasePlayer after its traits.
constexpr unsigned kGameStateSize = sizeof(BasePlayer) - sizeof(PlayerTraits);

// The third local kind: a human golfer as far as files and turns go.
class LocalPlayer12 : public HumanPlayer {
public:
    // WriteRecord stores this number as the record's kind byte, and NewPlayer turns it back into
    // this class, so the two must agree.
    unsigned char GetPlayerType() const override { return PLAYERTYPE_12; }
};

// The golfers of the other machines of a network game: each plays as its
// owner's record says and is never written here.
class RemoteHumanPlayer : public HumanPlayer {
public:
    unsigned char GetPlayerType() const override { return PLAYERTYPE_REMOTE_HUMAN; }
    // SavePlayer, ChangeToHuman and ChangeToComputer turn away a golfer that answers true here.
    bool IsRemote() const override { return true; }
};

// It still derives from AIGolfer, so a dynamic_cast to AIGolfer succeeds while IsAIGolfer()
// answers false. Code that must tell local from remote computer golfers has to ask the methods,
// not the class.
class RemoteAIGolfer : public AIGolfer {
public:
    unsigned char GetPlayerType() const override { return PLAYERTYPE_REMOTE_COMPUTER; }
    bool IsRemote() const override { return true; }
    // A computer golfer of this machine is played here; this one is not.
    bool IsAIGolfer() const override { return false; }
    bool IsRemoteAIGolfer() const override { return true; }
};

// Deriving from LocalPlayer12 means a cast to the local class also matches this one, so CopyPlayer
// has to test for the remote class first.
class RemotePlayer12 : public LocalPlayer12 {
public:
    unsigned char GetPlayerType() const override { return PLAYERTYPE_REMOTE_12; }
    bool IsRemote() const override { return true; }
};

}  // namespace

// The length limit leaves room for the closing zero: a name of exactly kPlayerNameSize characters
// is already too long.
bool IsSafeFileName(const char* name) {
    if (!platform::StaysInFolder(name)) return false;
    return std::strlen(name) < static_cast<size_t>(kPlayerNameSize);
}

// A path starting with either kind of slash is returned as it is; anything else is appended to the
// install folder with no separator added. "Players\" becomes the install folder followed by
// "Players\", and null or empty gives the install folder itself.
std::string InstallPath(const char* programPath) {
    std::string path = programPath ? programPath : "";
    bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    if (absolute) return path;
    return std::string(GetInstallDir()) + path;
}

// The one place that maps a kind number to its class. An unknown kind gives null, which callers
// treat as a refusal; otherwise the caller owns the new golfer.
std::unique_ptr<CPlayer> NewPlayer(unsigned char kind) {
    std::unique_ptr<CPlayer> p;
    switch (kind) {
        case PLAYERTYPE_HUMAN: p = std::make_unique<HumanPlayer>(); break;
        case PLAYERTYPE_COMPUTER: p = std::make_unique<AIGolfer>(); break;
        case PLAYERTYPE_12: p = std::make_unique<LocalPlayer12>(); break;
        case PLAYERTYPE_CAREER: p = std::make_unique<CareerPlayer>(); break;
        case PLAYERTYPE_REMOTE_HUMAN: p = std::make_unique<RemoteHumanPlayer>(); break;
        case PLAYERTYPE_REMOTE_COMPUTER: p = std::make_unique<RemoteAIGolfer>(); break;
        case PLAYERTYPE_REMOTE_12: p = std::make_unique<RemotePlayer12>(); break;
        default: return nullptr;
    }
    // Runs for every kind made above, so a golfer never leaves here without this call.
    p->CreateCaddie();
    return p;
}

// Derived classes are tested before their bases, because a dynamic_cast to a base also matches
// everything derived from it. Were HumanPlayer tested first, a CareerPlayer would be copied as a
// plain HumanPlayer and lose its career data. A new class must go above its base here.
std::unique_ptr<CPlayer> CopyPlayer(const CPlayer& player) {
    if (auto* c = dynamic_cast<const CareerPlayer*>(&player)) return std::make_unique<CareerPlayer>(*c);
    if (auto* r = dynamic_cast<const RemotePlayer12*>(&player)) return std::make_unique<RemotePlayer12>(*r);
    if (auto* l = dynamic_cast<const LocalPlayer12*>(&player)) return std::make_unique<LocalPlayer12>(*l);
    if (auto* r = dynamic_cast<const RemoteHumanPlayer*>(&player)) return std::make_unique<RemoteHumanPlayer>(*r);
    if (auto* h = dynamic_cast<const HumanPlayer*>(&player)) return std::make_unique<HumanPlayer>(*h);
    if (auto* r = dynamic_cast<const RemoteAIGolfer*>(&player)) return std::make_unique<RemoteAIGolfer>(*r);
    if (auto* a = dynamic_cast<const AIGolfer*>(&player)) return std::make_unique<AIGolfer>(*a);
    return nullptr;
}

namespace {

// Header and record at the file's offset; why (when given) says what is
// wrong with a refused one.
std::unique_ptr<CPlayer> ReadRecord(TBFile& f, std::string* why = nullptr) {
    // With no why given, reason refers to this local string, so the code below can set it without
    // testing for null.
    std::string unused;
    std::string& reason = why ? *why : unused;
    uint32_t magic = 0, length = 0;
    uint16_t version = 0;
    uint8_t kind = 0;
    // Set ahead as the answer for any header read that falls short; the checks that fail for
    // another reason replace it.
    reason = "it ends early";
    if (!ReadBlock(f, &magic, 4)) return nullptr;
    if (magic != kPlayerFileMagic) {
        reason = "it is not a golfer file";
        return nullptr;
    }
    if (!ReadBlock(f, &version, 2)) return nullptr;
    // Older versions from 1 upward are accepted, and the number is passed to ReadPlayer, which
    // skips fields that a version did not have.
    if (version < 1 || version > kPlayerFileVersion) {
        reason = "its version " + std::to_string(version) + " is not one this program reads";
        return nullptr;
    }
    if (!ReadBlock(f, &kind, 1) || !ReadBlock(f, &length, 4)) return nullptr;
    // The stated length is compared with what is left before a golfer is made: a record claiming
    // 500 bytes with 300 left is refused as ending early.
    if (length > static_cast<unsigned long>(Remaining(f))) return nullptr;
    // A file holds this machine's golfers only.
    std::unique_ptr<CPlayer> p = kind < PLAYERTYPE_REMOTE_HUMAN ? NewPlayer(kind) : nullptr;
    // Null here means either a kind NewPlayer does not know or a remote kind, which was not passed
    // to it at all.
    if (!p) {
        reason = "its golfer kind " + std::to_string(kind) + " is not known";
        return nullptr;
    }
    // The length counts only the bytes after the header, so measuring starts here. ReadPlayer must
    // use exactly that many: a record that states 200 bytes but is read in 196 is refused, even if
    // its fields look valid.
    long start = f.Tell();
    if (!p->ReadPlayer(f, version) || f.Tell() - start != static_cast<long>(length)) {
        reason = "its golfer record is damaged";
        return nullptr;
    }
    // Callers take a reason that is not empty as damage, so the text set ahead must be cleared on
    // success.
    reason.clear();
    return p;
}

// Writes the header with a length of 0, then the golfer, then goes back to fill in the real
// length, which is known only once WritePlayer has finished. The record may start at any offset,
// so positions are taken from start and not from 0.
bool WriteRecord(TBFile& f, CPlayer& player) {
    long start = f.Tell();
    if (start < 0) return false;
    uint32_t magic = kPlayerFileMagic, length = 0;
    uint16_t version = kPlayerFileVersion;
    uint8_t kind = player.GetPlayerType();
    if (!WriteBlock(f, &magic, 4) || !WriteBlock(f, &version, 2) || !WriteBlock(f, &kind, 1) ||
        !WriteBlock(f, &length, 4))
        return false;
    long body = f.Tell();
    if (!player.WritePlayer(f)) return false;
    long end = f.Tell();
    // For a record at offset 0 with a 200-byte golfer, the header takes 4 + 2 + 1 + 4 = 11 bytes,
    // so body is 11, end is 211 and the length is 200.
    length = static_cast<uint32_t>(end - body);
    // The length field follows the 4-byte magic, 2-byte version and 1-byte kind, hence start + 7.
    // A change to the header's order must change this number.
    if (f.Seek(start + 7, 0) < 0 || !WriteBlock(f, &length, 4)) return false;
    // Returns to the end so that whatever is written next, such as the statistics block, follows
    // the golfer instead of overwriting its first bytes.
    return f.Seek(end, 0) == end && !f.Failed();
}

}  // namespace

namespace {

// The field counts below divide by 4, and both structs are copied as int32 arrays; a size that is
// not a multiple of 4 would break both.
static_assert(sizeof(StatsCounts) % 4 == 0 && sizeof(PlayerGameRecord) % 4 == 0, "statistics are int32 fields");
constexpr size_t kCountFields = sizeof(StatsCounts) / 4;
constexpr size_t kGameFields = sizeof(PlayerGameRecord) / 4;

// Counts are never negative; a Play Now level past the master level is damage.
bool ValidRecord(const StatsCounts& c, const PlayerGameRecord& g) {
    // Copied into an array so that one loop covers every count, including any added to the struct
    // later.
    int32_t fields[kCountFields];
    std::memcpy(fields, &c, sizeof c);
    for (int32_t v : fields)
        if (v < 0) return false;
    // Both ends of the range are allowed.
    return g.playNowLevel >= 0 && g.playNowLevel <= kPlayNowScenarios + 1;
}

}  // namespace

// The counts come first and the game record straight after them, the order in which ReadStatsBlock
// reads them back.
bool WriteStatsBlock(TBFile& f, const PlayerStats& stats) {
    int32_t fields[kCountFields + kGameFields];
    std::memcpy(fields, &stats.Counts(), sizeof(StatsCounts));
    std::memcpy(fields + kCountFields, &stats.GameRecord(), sizeof(PlayerGameRecord));
    uint32_t magic = kStatsBlockMagic;
    uint16_t version = kStatsBlockVersion, count = kStatsBlockFields;
    return WriteBlock(f, &magic, 4) && WriteBlock(f, &version, 2) && WriteBlock(f, &count, 2) &&
           WriteBlock(f, fields, sizeof fields);
}

bool ReadStatsBlock(TBFile& f, PlayerStats& stats) {
    // The block must be the last thing in the file and exactly its full size; one extra or missing
    // byte refuses it.
    if (Remaining(f) != kStatsBlockSize) return false;
    uint32_t magic = 0;
    uint16_t version = 0, count = 0;
    if (!ReadBlock(f, &magic, 4) || !ReadBlock(f, &version, 2) || !ReadBlock(f, &count, 2)) return false;
    if (magic != kStatsBlockMagic || version != kStatsBlockVersion || count != kStatsBlockFields) return false;
    // Read into locals first, so stats is changed only after the whole block has passed its
    // checks.
    StatsCounts counts;
    PlayerGameRecord games;
    if (!ReadBlock(f, &counts, sizeof counts) || !ReadBlock(f, &games, sizeof games)) return false;
    if (!ValidRecord(counts, games)) return false;
    stats.SetRecord(counts, games);
    return true;
}

// The result and damage are read together. Null with an empty reason means the file could not be
// opened or read; null with a reason means it is damaged; a golfer with statsOnly set means that
// the golfer is good but its statistics were refused.
std::unique_ptr<CPlayer> ReadPlayerFile(const char* path, FileDamage* damage) {
    FileDamage unused;
    FileDamage& d = damage ? *damage : unused;
    // Clears whatever the caller's struct held, so an old reason cannot be taken for this file's.
    d = FileDamage{};
    TBFile f;
    if (!path || !f.Open(path, "rb")) return nullptr;
    // Checked before anything is read from the file.
    if (f.Length() > static_cast<long>(kMaxPlayerFileBytes)) {
        // Not read at all (nor copied aside): it is set aside whole.
        d.reason = platform::TooLargeReason(static_cast<uint64_t>(f.Length()), kMaxPlayerFileBytes);
        LogFile("player file refused", path);
        return nullptr;
    }
    std::unique_ptr<CPlayer> p = ReadRecord(f, &d.reason);
    if (!p) {
        // A read that failed is not damage: the file may read next time.
        if (f.Failed()) d.reason.clear();
        LogFile("player file refused", path);
        return p;
    }
    // WritePlayerFile leaves the block out for a golfer without statistics, so a file may rightly
    // end here.
    if (f.Tell() == f.Length()) return p;  // no statistics yet
    // Anything else after the record must be a statistics block.
    const long block = f.Tell();
    // The magic is read only to tell a statistics block from stray bytes; the file is then moved
    // back to block, because ReadStatsBlock reads the magic itself. Fewer than 4 bytes left also
    // count as unknown bytes.
    uint32_t magic = 0;
    if (!ReadBlock(f, &magic, 4) || magic != kStatsBlockMagic) {
        if (!f.Failed()) d.reason = "it has unknown bytes after its golfer";
        LogFile("player file refused", path);
        return nullptr;
    }
    // The golfer stays usable when only its statistics are damaged: they
    // start again from nothing.
    if (f.Seek(block, 0) != block || !p->GetStats() || !ReadStatsBlock(f, *p->GetStats())) {
        // A failed read, or a golfer with no place for statistics, is logged but not reported as
        // damage.
        if (!f.Failed() && p->GetStats()) {
            d.reason = "its statistics are damaged";
            d.statsOnly = true;
        }
        LogFile("player statistics refused", path);
    }
    return p;
}

// The golfer and its statistics go into the same scratch file, so a failure in either one fails
// the whole save.
bool WritePlayerFile(const char* path, CPlayer& player) {
    return ReplaceFile(path, [&](TBFile& f) {
        return WriteRecord(f, player) && (!player.GetStats() || WriteStatsBlock(f, *player.GetStats()));
    });
}

// A missing file returns false with damage left empty, which lets the caller tell it from a
// damaged one. The caller's ability is changed only on success.
bool ReadAbilityFile(const char* path, AIAbilityVal& ability, std::string* damage) {
    if (damage) damage->clear();
    TBFile f;
    if (!path || !f.Open(path, "rb")) return false;
    AIAbilityVal v;
    if (f.Length() != static_cast<long>(sizeof v) || !ReadBlock(f, &v, sizeof v) || !ValidAbility(v)) {
        // The length is tested first, so a file of the wrong size is reported by its size; the
        // other text is left for a full-sized file whose values failed the check.
        if (damage && !f.Failed()) {
            *damage = f.Length() != static_cast<long>(sizeof v)
                          ? "it holds " + std::to_string(f.Length()) + " bytes, not " + std::to_string(sizeof v)
                          : std::string("a measure in it is not a number");
        }
        LogFile("ability file refused", path);
        return false;
    }
    ability = v;
    return true;
}

// The file is the bare struct with no magic or version, so its exact size is what ReadAbilityFile
// has to recognise it by.
bool WriteAbilityFile(const char* path, const AIAbilityVal& ability) {
    return ReplaceFile(path, [&](TBFile& f) { return WriteBlock(f, &ability, sizeof ability); });
}

// The block is followed by a 4-byte level, which must lie between amateur and master. Neither
// output is touched unless both parts pass.
bool ReadHumanAbilityFile(const char* path, HumanAbilityBlock& block, int32_t& level) {
    TBFile f;
    if (!path || !f.Open(path, "rb")) return false;
    HumanAbilityBlock b;
    int32_t l = 0;
    if (f.Length() != kHumanAbilityFileSize || !ReadBlock(f, &b, sizeof b) || !ReadBlock(f, &l, 4) ||
        l < ABILITY_AMATEUR || l > ABILITY_MASTER) {
        LogFile("ability file refused", path);
        return false;
    }
    block = b;
    level = l;
    return true;
}

// Writes the level straight after the block, as ReadHumanAbilityFile expects.
bool WriteHumanAbilityFile(const char* path, const HumanAbilityBlock& block, int32_t level) {
    return ReplaceFile(path, [&](TBFile& f) { return WriteBlock(f, &block, sizeof block) && WriteBlock(f, &level, 4); });
}

}  // namespace golfsim

using golfsim::ReadBlock;
using golfsim::ReadBool;
using golfsim::WriteBlock;
using golfsim::WriteBool;

// ---- records of each kind ----

bool CPlayer::WritePlayer(TBFile& f) { return WriteBlock(f, traits, sizeof(PlayerTraits)); }

// Reads into a local copy, so refused traits leave the golfer's own unchanged. The version is not
// used, as the traits are read the same way for each one.
bool CPlayer::ReadPlayer(TBFile& f, int) {
    PlayerTraits t;
    if (!ReadBlock(f, &t, sizeof t) || !golfsim::ValidTraits(t)) return false;
    *traits = t;
    return true;
}

// Writes the golfer's file record, then the rest of BasePlayer as raw bytes. Those bytes follow
// the struct's memory layout, so ReadAllPlayer can use them only where that layout is the same.
bool CPlayer::WriteAllPlayer(TBFile& f) {
    // The cast to BasePlayer comes before the one to bytes because the offset counts from where
    // BasePlayer starts within the object.
    const auto* state = reinterpret_cast<const uint8_t*>(static_cast<BasePlayer*>(this)) + sizeof(PlayerTraits);
    return WritePlayer(f) && WriteBlock(f, state, golfsim::kGameStateSize);
}

bool CPlayer::ReadAllPlayer(TBFile& f, int version) {
    std::vector<uint8_t> state(golfsim::kGameStateSize);
    if (!ReadPlayer(f, version) || !ReadBlock(f, state.data(), golfsim::kGameStateSize)) return false;
    auto* base = reinterpret_cast<uint8_t*>(static_cast<BasePlayer*>(this));
    // Copies to just after the traits, so the ones ReadPlayer has checked and stored are not
    // overwritten.
    std::memcpy(base + sizeof(PlayerTraits), state.data(), state.size());
    return true;
}

bool HumanPlayer::WritePlayer(TBFile& f) {
    return CPlayer::WritePlayer(f) && WriteBlock(f, &block, sizeof block) &&
           WriteBlock(f, &magnetSwingPower, 4);
}

// The base class stores the traits before the fields here are checked, so a failure can leave the
// golfer partly changed. ReadRecord drops the whole golfer in that case; another caller must do
// the same.
bool HumanPlayer::ReadPlayer(TBFile& f, int version) {
    HumanAbilityBlock b;
    float magnet = 0.0f;
    if (!CPlayer::ReadPlayer(f, version) || !ReadBlock(f, &b, sizeof b) || !ReadBlock(f, &magnet, 4) ||
        !std::isfinite(magnet))
        return false;
    block = b;
    magnetSwingPower = magnet;
    return true;
}

bool CareerPlayer::WritePlayer(TBFile& f) {
    // The full mask takes every flag, so each set is stored as one 4-byte number.
    uint32_t shots = static_cast<uint32_t>(shotFlags.GetMask(0xFFFFFFFFu));
    uint32_t owns = static_cast<uint32_t>(ownFlags.GetMask(0xFFFFFFFFu));
    return HumanPlayer::WritePlayer(f) && WriteBlock(f, &career, sizeof career) && WriteBool(f, allowShotShaping) &&
           WriteBlock(f, &yearsPlaying, 4) && WriteBool(f, completedCareer) && WriteBlock(f, &shots, 4) &&
           WriteBlock(f, &owns, 4) && WriteBool(f, wonTrophyLastShot) &&
           golfsim::career::WriteTrophies(f, trophyPrizes);
}

// The fields must be read in the order WritePlayer writes them. Adding one needs a new file
// version and a test like the one for trophies, or older records would no longer match their
// stated length.
bool CareerPlayer::ReadPlayer(TBFile& f, int version) {
    CareerData c;
    bool shaping = false, completed = false, trophy = false;
    int32_t years = 0;
    uint32_t shots = 0, owns = 0;
    if (!HumanPlayer::ReadPlayer(f, version) || !ReadBlock(f, &c, sizeof c) || !ReadBool(f, shaping) ||
        !ReadBlock(f, &years, 4) || !ReadBool(f, completed) || !ReadBlock(f, &shots, 4) ||
        !ReadBlock(f, &owns, 4) || !ReadBool(f, trophy))
        return false;
    // Trophies came with version 2; an older golfer has none yet.
    int32_t prizes[kTrophies] = {};
    // A version 1 record ends before this point, so the read is skipped and prizes stays all zero.
    if (version >= 2 && !golfsim::career::ReadTrophies(f, prizes)) return false;
    // Range checks come before the first assignment below, so no career field is set from a
    // refused record.
    if (years < 0 || c.justAdvanced > 1) return false;
    for (int32_t a : c.attributes)
        if (a < 0 || a > 100) return false;
    career = c;
    allowShotShaping = shaping;
    yearsPlaying = years;
    completedCareer = completed;
    // Only the low 12 shot flags and the low 15 owned flags are kept; a stored shots value of
    // 0x1FFF becomes 0xFFF.
    shotFlags.Set(shots & 0xFFFu);
    ownFlags.Set(owns & 0x7FFFu);
    wonTrophyLastShot = trophy;
    std::memcpy(trophyPrizes, prizes, sizeof trophyPrizes);
    return true;
}

// The ability measures stored here are also written to the golfer's ability file by
// PlayerReference::SaveFile.
bool AIGolfer::WritePlayer(TBFile& f) {
    return CPlayer::WritePlayer(f) && WriteBlock(f, group, sizeof group) &&
           WriteBlock(f, &ability.values, sizeof ability.values) && WriteBlock(f, &ability.averageDistance, 4);
}

bool AIGolfer::ReadPlayer(TBFile& f, int version) {
    char g[kGroupNameSize];
    AIValues values;
    float average = 0.0f;
    if (!CPlayer::ReadPlayer(f, version) || !ReadBlock(f, g, sizeof g) || !ReadBlock(f, &values, sizeof values) ||
        !ReadBlock(f, &average, 4))
        return false;
    // The terminator is tested before the name check reads the group as a string. An empty group
    // is allowed and means the golfer belongs to none.
    if (!golfsim::Terminated(g, sizeof g) || (g[0] && !golfsim::IsSafeFileName(g))) return false;
    if (!std::isfinite(average) || values.base.learning > 1 || !golfsim::ValidAbility(values.base.values))
        return false;
    std::memcpy(group, g, sizeof group);
    ability.values = values;
    ability.averageDistance = average;
    return true;
}

// ---- PlayerReference ----

PlayerReference::PlayerReference(unsigned char kind) { player = golfsim::NewPlayer(kind).release(); }

// Each reference deletes its own golfer, so a copied pointer would be deleted twice; the golfer
// itself is copied instead.
PlayerReference::PlayerReference(const PlayerReference& o) {
    if (o.player) player = golfsim::CopyPlayer(*o.player).release();
}

PlayerReference& PlayerReference::operator=(const PlayerReference& o) {
    if (this == &o) return *this;
    // The copy is made before the old golfer is deleted, so the old one is still there if copying
    // throws.
    CPlayer* copy = o.player ? golfsim::CopyPlayer(*o.player).release() : nullptr;
    delete player;
    player = copy;
    return *this;
}

PlayerReference::~PlayerReference() { delete player; }

// Takes the golfer over from other, which is left empty, and deletes the one held before. Passing
// the reference itself only returns its golfer; without that test it would delete the golfer it is
// about to keep.
CPlayer* PlayerReference::GetPlayer(PlayerReference& other) {
    if (&other != this) {
        delete player;
        player = other.player;
        other.player = nullptr;
    }
    return player;
}

// Gives the kind under which a golfer appears on another machine. A career golfer becomes a remote
// human, remote kinds map to themselves, and an unknown kind gives 0.
unsigned char PlayerReference::GetRemoteEquivalent(unsigned char kind) {
    switch (kind) {
        case PLAYERTYPE_HUMAN:
        case PLAYERTYPE_CAREER:
        case PLAYERTYPE_REMOTE_HUMAN: return PLAYERTYPE_REMOTE_HUMAN;
        case PLAYERTYPE_COMPUTER:
        case PLAYERTYPE_REMOTE_COMPUTER: return PLAYERTYPE_REMOTE_COMPUTER;
        case PLAYERTYPE_12:
        case PLAYERTYPE_REMOTE_12: return PLAYERTYPE_REMOTE_12;
        default: return 0;
    }
}

// Asks whether this reference holds the remote counterpart of the other's golfer: the kinds must
// correspond and the names must match, including case. The test works one way only, and two
// references to one golfer object do not count.
bool PlayerReference::IsRemoteEquivalent(const PlayerReference& other) const {
    if (!player || !other.player || player == other.player) return false;
    return player->IsRemote() && player->GetPlayerType() == GetRemoteEquivalent(other.player->GetPlayerType()) &&
           std::strcmp(player->GetName(), other.player->GetName()) == 0;
}

// The golfer held before is deleted only once the new one exists, so an unknown kind leaves the
// reference as it was.
bool PlayerReference::CreatePlayer(unsigned char kind) {
    std::unique_ptr<CPlayer> p = golfsim::NewPlayer(kind);
    if (!p) return false;
    // A new person's golfer swings with the three-click meter until the
    // editor's control switch says otherwise (no method cannot swing at all).
    if (kind == PLAYERTYPE_HUMAN || kind == PLAYERTYPE_CAREER) p->SetControlMethod(1024);
    delete player;
    player = p.release();
    return true;
}

// Reads one record at the file's current offset, without a statistics block. On failure the
// reference keeps its old golfer.
bool PlayerReference::Load(TBFile& file) {
    std::unique_ptr<CPlayer> p = golfsim::ReadRecord(file);
    if (!p) return false;
    delete player;
    player = p.release();
    return true;
}

// Writes the golfer record alone and leaves the file at its end, so another record can follow.
bool PlayerReference::Save(TBFile& file) { return player && golfsim::WriteRecord(file, *player); }

bool PlayerReference::LoadFile(const char* file) {
    if (!file || !*file) return false;
    const std::string path = golfsim::InstallPath(file);
    golfsim::FileDamage damage;
    std::unique_ptr<CPlayer> p = golfsim::ReadPlayerFile(path.c_str(), &damage);
    // A damaged golfer is named and set aside; one whose statistics alone
    // are damaged is kept (a copy is set aside before a save writes over it).
    if (!damage.reason.empty())
        CErrorCommand().DamagedFile(path.c_str(), damage.reason.c_str(), damage.statsOnly ? 32184 : 32182,
                                    damage.statsOnly);
    // Damaged statistics alone still give a golfer, so such a file is reported above and then
    // loaded.
    if (!p) return false;
    delete player;
    player = p.release();
    return true;
}

// A computer golfer is written to two files, the player file first. False can therefore mean that
// the player file was saved but the ability file was not.
bool PlayerReference::SaveFile() {
    if (!player) return false;
    CString name;
    player->MakeFileName(name);
    // An empty result from MakeFileName means that the golfer's name gives no usable file name.
    if (name.IsEmpty()) {
        golfsim::LogFile("golfer name cannot be a file name", player->GetName());
        return false;
    }
    std::string path = golfsim::InstallPath(name);
    if (!golfsim::WritePlayerFile(path.c_str(), *player)) return false;
    if (auto* ai = dynamic_cast<AIGolfer*>(player)) {
        std::string ability = golfsim::InstallPath((CString("Data\\Ability\\") + ai->GetName() + ".aia").c_str());
        return golfsim::WriteAbilityFile(ability.c_str(), ai->GetAIAbility()->values.base.values);
    }
    return true;
}

// Removes the player and ability files of every computer golfer in the group. The members are
// listed first and deleted afterwards, so the folder does not change while it is being searched.
bool PlayerReference::DeleteGroupFiles(const char* group) {
    if (!golfsim::IsSafeFileName(group)) {
        golfsim::LogFile("group name cannot be a file name", group);
        return false;
    }
    std::string folder = golfsim::InstallPath("Players\\");
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*.plr").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    std::vector<std::pair<std::string, std::string>> members;  // file, golfer
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Files that cannot be read give null and are passed over, so they are never deleted as
        // members.
        std::unique_ptr<CPlayer> p = golfsim::ReadPlayerFile((folder + found.cFileName).c_str());
        auto* ai = dynamic_cast<AIGolfer*>(p.get());
        // Both names are kept because the ability file is named after the golfer, which need not
        // match the player file's name. Groups are compared without regard to case.
        if (ai && strcasecmp(ai->GetGroup(), group) == 0) members.emplace_back(found.cFileName, ai->GetName());
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // A group with no members counts as a failure.
    bool ok = !members.empty();
    for (const auto& [file, name] : members) {
        // One file that cannot be deleted makes the result false, but the loop goes on to the
        // others. The ability file's result is ignored, as a golfer may have none.
        if (!DeleteFileA((folder + file).c_str())) ok = false;
        DeleteFileA(golfsim::InstallPath(("Data\\Ability\\" + name + ".aia").c_str()).c_str());
    }
    return ok;
}

std::string PlayerReference::RenameJournal() {
    return platform::ToPosixPath(std::string(GetInstallDir()) + "GolferRename.jnl");
}

bool PlayerReference::SavePlayer(PlayerReference* ref) {
    if (!ref || !ref->player) return false;
    if (ref->player->IsRemote()) {
        golfsim::LogFile("remote golfer not written", ref->player->GetName());
        return false;
    }
    return ref->SaveFile();
}

namespace {

// A golfer of the kind with the traits of the old one.
std::unique_ptr<CPlayer> Changed(const CPlayer& old, unsigned char kind) {
    std::unique_ptr<CPlayer> p = golfsim::NewPlayer(kind);
    if (!p) return nullptr;
    // Only the PlayerTraitsInterp part is copied; everything else in the new golfer stays as its
    // constructor left it.
    static_cast<PlayerTraitsInterp&>(*p) = old;
    // NewPlayer made this call before the old golfer's traits were in place, so it is made again
    // now that they are.
    p->CreateCaddie();
    return p;
}

}  // namespace

bool PlayerReference::ChangeToHuman() {
    // Remote golfers must be turned away first: a remote computer golfer answers false to
    // IsAIGolfer() and would otherwise pass below as already human.
    if (!player || player->IsRemote()) return false;
    if (!player->IsAIGolfer()) return true;
    std::unique_ptr<CPlayer> p = Changed(*player, PLAYERTYPE_HUMAN);
    if (!p) return false;
    delete player;
    player = p.release();
    return true;
}

bool PlayerReference::ChangeToComputer() {
    // Besides remote golfers, a computer group is refused, as it is not a single golfer.
    if (!player || player->IsRemote() || player->IsAIGroup()) return false;
    if (player->IsAIGolfer()) return true;
    std::unique_ptr<CPlayer> p = Changed(*player, PLAYERTYPE_COMPUTER);
    if (!p) return false;
    // Its ability comes from the golfer's ability file when there is one.
    auto* ai = static_cast<AIGolfer*>(p.get());
    AIAbilityVal values;
    std::string ability = golfsim::InstallPath((CString("Data\\Ability\\") + ai->GetName() + ".aia").c_str());
    // Stays empty when the file is missing or its name is unusable, so only a damaged file is
    // reported below. In each of these cases the new golfer keeps its default ability values.
    std::string damage;
    if (golfsim::IsSafeFileName(ai->GetName()) && golfsim::ReadAbilityFile(ability.c_str(), values, &damage))
        ai->GetAIAbility()->values.base.values = values;
    // The golfer's next save writes the file again: a damaged one is kept aside first.
    if (!damage.empty()) CErrorCommand().DamagedFile(ability.c_str(), damage.c_str());
    // The old golfer is deleted last, when the new one is complete.
    delete player;
    player = p.release();
    return true;
}
