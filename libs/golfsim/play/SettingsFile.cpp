// Settings files (saved games, replays, defaults, the backup of the running
// game). Little-endian, versioned:
//   "VOGS" magic (u32), version (u16), section count (u16),
//   then sections: tag (u32), length (u32), payload.
// Sections: "BASE" the 253-byte base record; "GAME" the game part; "PLRS"
// the golfers chosen; "HOLE" (version 2) the round of a saved game as it
// stood: finished holes, each ball and the strokes so far (SavedRound.h);
// "PINS" with a round: the pin placement of each hole it is played on.
// Unknown sections are skipped; version 1 files (no round) still read. The sign-in name and password are session
// data and are never written; loading keeps the object's own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/files.h"

#include "libs/golfsim/ByteRecord.h"
#include "libs/golfsim/play/SavedRound.h"
#include "libs/golfsim/play/Replay.h"

namespace {

using Writer = golfsim::ByteWriter;
using Reader = golfsim::ByteReader;

constexpr uint32_t Tag(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kMagic = Tag('V', 'O', 'G', 'S');
constexpr uint16_t kVersion = 2;
constexpr uint16_t kOldestVersion = 1;
constexpr uint32_t kBaseTag = Tag('B', 'A', 'S', 'E');
constexpr uint32_t kGameTag = Tag('G', 'A', 'M', 'E');
constexpr uint32_t kPlayersTag = Tag('P', 'L', 'R', 'S');
constexpr uint32_t kHoleTag = Tag('H', 'O', 'L', 'E');
constexpr uint32_t kPinsTag = Tag('P', 'I', 'N', 'S');
constexpr size_t kMaxNameLength = 31;
constexpr size_t kHeaderSize = 8;
constexpr size_t kSectionHeaderSize = 8;
constexpr size_t kGameSize = 4 * 6 + 1 + 4;
// Settings files are small; anything larger is not ours.
constexpr size_t kMaxFileSize = 1 << 20;

constexpr const char* kDefaultsFile = "Save\\Settings.def";
constexpr const char* kBackupFile = "Save\\Settings.bak";
// "The game settings start again from the defaults."
constexpr unsigned long kTextDefaultsUsed = 32183;
constexpr unsigned long kTextLeftOut = 32182;  // "It is left out of the lists."

// tooLarge (when given) says why a file larger than a settings file can be
// was refused; it stays empty otherwise.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, std::string* tooLarge = nullptr) {
    std::string why;
    const platform::WholeFile read = platform::ReadWholeFile(path, kMaxFileSize, out, &why);
    if (tooLarge) *tooLarge = read == platform::WholeFile::TooLarge ? why : std::string();
    return read == platform::WholeFile::Read;
}

// A failed write leaves the old file.
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
    return platform::ReplaceFile(platform::ToPosixPath(path), bytes.data(), bytes.size());
}

// Leading and trailing blanks and surrounding quotes of a stored file name.
std::string TrimName(const std::string& name) {
    size_t b = name.find_first_not_of(" \t\r\n\"");
    if (b == std::string::npos) return std::string();
    size_t e = name.find_last_not_of(" \t\r\n\"");
    return name.substr(b, e - b + 1);
}

// A stored golfer name: 1..31 characters that name a file in its folder.
bool GoodName(const std::string& name) {
    return name.size() <= kMaxNameLength && name.find('\0') == std::string::npos &&
           platform::StaysInFolder(name.c_str());
}

}  // namespace

// The parts of the settings a file holds.
struct SettingsFileAccess {
    struct GamePart {
        uint32_t gameFlags;
        uint32_t sideGameFlags;
        int32_t tournamentEvent;
        int32_t tournamentRound;
        int32_t replayCamera;
        int32_t careerLessonType;
        bool suddenDeathWasSimulated;
        int32_t careerChallengePurse;
    };

    // round: the round record to keep ("HOLE"), none when empty.
    static std::vector<uint8_t> Encode(const CGameSettings& s, const std::vector<uint8_t>& round = {}) {
        Writer w;
        w.U32(kMagic);
        w.U16(kVersion);
        w.U16(round.empty() ? 3 : 5);
        size_t base = w.BeginSection(kBaseTag);
        w.Bytes(static_cast<const CBaseGameSettings*>(&s), sizeof(CBaseGameSettings));
        w.EndSection(base);
        size_t game = w.BeginSection(kGameTag);
        w.U32(static_cast<uint32_t>(s.gameFlags.GetMask(0xFFFFFFFFul)));
        w.U32(static_cast<uint32_t>(s.sideGameFlags.GetMask(0xFFFFFFFFul)));
        w.U32(static_cast<uint32_t>(s.tournamentEvent));
        w.U32(static_cast<uint32_t>(s.tournamentRound));
        w.U32(static_cast<uint32_t>(s.replayCamera));
        w.U32(static_cast<uint32_t>(s.careerLessonType));
        w.U8(s.suddenDeathWasSimulated ? 1 : 0);
        w.U32(static_cast<uint32_t>(s.careerChallengePurse));
        w.EndSection(game);
        // The selected golfers by name, so the next game starts with them.
        std::vector<std::string> names;
        for (int i = 0; i < s.selectedPlayers.GetSize() && names.size() < CGameSettings::kMaxStoredSelection; ++i) {
            const PlayerReference* ref = s.selectedPlayers.GetAt(i);
            const CPlayer* p = ref ? ref->GetPlayer() : nullptr;
            if (p && GoodName(p->GetName())) names.push_back(p->GetName());
        }
        size_t players = w.BeginSection(kPlayersTag);
        w.U8(static_cast<uint8_t>(names.size()));
        for (const std::string& n : names) {
            w.U8(static_cast<uint8_t>(n.size()));
            w.Bytes(n.data(), n.size());
        }
        w.EndSection(players);
        if (!round.empty()) {
            size_t hole = w.BeginSection(kHoleTag);
            w.Bytes(round.data(), round.size());
            w.EndSection(hole);
            // The held hole goes on around the pin it was played to.
            size_t pins = w.BeginSection(kPinsTag);
            for (int h = 1; h <= CGameSettings::kPinHoles; ++h) w.U8(static_cast<uint8_t>(s.PinPlacementIndex(h)));
            w.EndSection(pins);
        }
        return w.bytes;
    }

    // Fills base and game from the bytes; false when anything is out of place.
    // why (when given) says what is wrong with refused bytes.
    static bool Decode(const std::vector<uint8_t>& bytes, CBaseGameSettings& base, GamePart& game,
                       std::vector<std::string>& names, std::vector<uint8_t>& round, std::vector<uint8_t>& pins,
                       std::string* why = nullptr) {
        std::string unused;
        std::string& reason = why ? *why : unused;
        reason = "a section is damaged or missing";
        Reader r(bytes.data(), bytes.size());
        if (!r.Has(kHeaderSize)) {
            reason = bytes.empty() ? "it is empty" : "it ends early";
            return false;
        }
        if (r.U32() != kMagic) {
            reason = "it is not a settings file";
            return false;
        }
        const uint16_t version = r.U16();
        if (version < kOldestVersion || version > kVersion) {
            reason = "its version " + std::to_string(version) + " is not one this program reads";
            return false;
        }
        uint16_t sections = r.U16();
        bool haveBase = false, haveGame = false, havePlayers = false, haveRound = false, havePins = false;
        for (uint16_t i = 0; i < sections; ++i) {
            if (!r.Has(kSectionHeaderSize)) return false;
            uint32_t tag = r.U32();
            uint32_t len = r.U32();
            if (!r.Has(len)) return false;
            if (tag == kBaseTag) {
                if (haveBase || len != sizeof(CBaseGameSettings)) return false;
                r.Bytes(&base, sizeof(CBaseGameSettings));
                haveBase = true;
            } else if (tag == kGameTag) {
                if (haveGame || len != kGameSize) return false;
                game.gameFlags = r.U32();
                game.sideGameFlags = r.U32();
                game.tournamentEvent = static_cast<int32_t>(r.U32());
                game.tournamentRound = static_cast<int32_t>(r.U32());
                game.replayCamera = static_cast<int32_t>(r.U32());
                game.careerLessonType = static_cast<int32_t>(r.U32());
                uint8_t simulated = r.U8();
                if (simulated > 1) return false;
                game.suddenDeathWasSimulated = simulated != 0;
                game.careerChallengePurse = static_cast<int32_t>(r.U32());
                haveGame = true;
            } else if (tag == kPlayersTag) {
                if (havePlayers || len < 1) return false;
                havePlayers = true;
                size_t end = r.Left() - len;
                uint8_t count = r.U8();
                if (count > CGameSettings::kMaxStoredSelection) return false;
                for (uint8_t k = 0; k < count; ++k) {
                    if (!r.Has(1)) return false;
                    uint8_t n = r.U8();
                    if (n == 0 || n > kMaxNameLength || !r.Has(n) || r.Left() - n < end) return false;
                    std::string name(n, '\0');
                    r.Bytes(name.data(), n);
                    if (!GoodName(name)) return false;
                    names.push_back(name);
                }
                if (r.Left() != end) return false;
            } else if (tag == kHoleTag && version >= 2) {
                // A damaged round refuses the whole file.
                if (haveRound || len == 0) return false;
                round.resize(len);
                r.Bytes(round.data(), len);
                std::vector<golfsim::play::SavedRound> rounds;
                if (!golfsim::play::DecodeRounds(round.data(), round.size(), &rounds)) return false;
                haveRound = true;
            } else if (tag == kPinsTag && version >= 2) {
                if (havePins || len != static_cast<uint32_t>(CGameSettings::kPinHoles)) return false;
                pins.resize(len);
                r.Bytes(pins.data(), len);
                for (uint8_t pin : pins)
                    if (pin >= CGameSettings::kPinPlacements) return false;
                havePins = true;
            } else {
                r.Skip(len);
            }
        }
        return haveBase && haveGame && r.Left() == 0;
    }

    static void Apply(CGameSettings& s, const CBaseGameSettings& base, const GamePart& game,
                      std::vector<std::string> names, std::vector<uint8_t> round, const std::vector<uint8_t>& pins) {
        s.CopyBase(base);
        // A file without pins (no round held, or an older one) leaves the object's own.
        for (size_t h = 0; h < pins.size(); ++h) s.PinPlacementIndex(static_cast<int>(h) + 1, pins[h]);
        s.hostsCopy = false;
        s.heldRound = std::move(round);
        s.storedSelection = std::move(names);
        s.gameFlags.Set(game.gameFlags);
        s.sideGameFlags.Set(game.sideGameFlags);
        s.tournamentEvent = game.tournamentEvent;
        s.tournamentRound = game.tournamentRound;
        s.replayCamera = game.replayCamera;
        s.careerLessonType = game.careerLessonType;
        s.suddenDeathWasSimulated = game.suddenDeathWasSimulated;
        s.careerChallengePurse = game.careerChallengePurse;
    }

    static bool Save(const CGameSettings& s, const char* path) { return WriteWholeFile(path, Encode(s)); }

    // A saved game or the backup: the engine's settings keep the running
    // games' round (none once a session's games are all over), any other
    // settings object the round it read.
    static bool SaveGame(const CGameSettings& s, const char* path) {
        CGolfKernel* kernel = CGolfKernel::GetKernel();
        bool games = false;
        std::vector<uint8_t> round;
        if (kernel && kernel->GameSettings() == &s) round = golfsim::play::CaptureRunningRounds(&games);
        if (!games) round = s.heldRound;
        return WriteWholeFile(path, Encode(s, round));
    }

    // A replay file: the settings and the replay golfer's last shot.
    static bool SaveReplay(const CGameSettings& s, const char* path) {
        std::vector<uint8_t> bytes = Encode(s);
        int player = -1;
        golfsim::play::KeptShot shot;
        if (golfsim::play::ReplayShotToSave(s, &player, &shot))
            golfsim::play::replayfile::AddSection(&bytes, player, shot);
        return WriteWholeFile(path, bytes);
    }

    // damage (when given) says what is wrong with a file that is there but
    // refused; it stays empty when the file could not be read at all.
    static bool Load(CGameSettings& s, const char* path, std::string* damage = nullptr) {
        if (damage) damage->clear();
        std::vector<uint8_t> bytes;
        std::string tooLarge;
        if (!ReadWholeFile(path, bytes, &tooLarge)) {
            if (damage) *damage = tooLarge;
            return false;
        }
        CBaseGameSettings base;
        GamePart game{};
        std::vector<std::string> names;
        std::vector<uint8_t> round, pins;
        if (!Decode(bytes, base, game, names, round, pins, damage)) return false;
        Apply(s, base, game, std::move(names), std::move(round), pins);
        golfsim::play::TakeReplayShot(s, bytes);  // a replay file's shot
        return true;
    }

    static std::string FileName(const CGameSettings& s, const char* path) {
        return path ? std::string(path) : TrimName(s.saveFile);
    }
};

bool CGameSettings::SaveToFile(const char* path, bool) {
    std::string name = SettingsFileAccess::FileName(*this, path);
    return !name.empty() && SettingsFileAccess::SaveGame(*this, name.c_str());
}

bool CGameSettings::SaveReplayFile(const char* path) {
    if (!path || !*path) return false;
    const std::string keptFile = SaveFile(nullptr);
    SaveFile(path);
    const bool changeType = IsSeasonGame() || IsCareerGameType();
    const int keptType = GameType();
    const int keptMode = UserMode();
    if (changeType) {
        GameType(keptMode == USERMODE_CAREER_PRACTICE ? PLAYGOLF_PRACTICE : PLAYGOLF_STANDARD);
        UserMode(USERMODE_NORMAL);
    }
    const std::string name = SettingsFileAccess::FileName(*this, nullptr);
    const bool saved = !name.empty() && SettingsFileAccess::SaveReplay(*this, name.c_str());
    if (changeType) {
        GameType(keptType);
        UserMode(keptMode);
    }
    SaveFile(keptFile.c_str());
    return saved;
}

bool CGameSettings::LoadFromFile(const char* path, bool) {
    std::string name = SettingsFileAccess::FileName(*this, path);
    if (name.empty() || !SettingsFileAccess::Load(*this, name.c_str())) return false;
    // A saved game loaded for play brings its golfers, when they are here.
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    if (kernel && kernel->GameSettings() == this) {
        // Opened straight from the command line, nothing has listed the
        // installed golfers yet: the round's golfers are looked up there.
        if (availablePlayers.GetSize() == 0 && selectedPlayers.GetSize() == 0) LoadAvailablePlayers();
        golfsim::play::SelectRoundGolfers(*this);
    }
    return true;
}

bool CGameSettings::SaveDefaultSettings() {
    // A joiner's copy of the host's settings: the stored defaults stay this machine's own.
    if (hostsCopy) return true;
    return SettingsFileAccess::Save(*this, kDefaultsFile);
}

namespace {

// A stored settings file: a damaged one is named and set aside, so that the
// next save does not write over it unseen.
bool LoadStored(CGameSettings& s, const char* path, unsigned long outcome) {
    std::string damage;
    if (SettingsFileAccess::Load(s, path, &damage)) return true;
    if (!damage.empty()) CErrorCommand().DamagedFile(path, damage.c_str(), outcome);
    return false;
}

}  // namespace

bool CGameSettings::SetAsideIfDamaged(const char* path) {
    if (!path || !*path) return false;
    CGameSettings probe;
    std::string damage;
    if (SettingsFileAccess::Load(probe, path, &damage) || damage.empty()) return false;
    CErrorCommand().DamagedFile(path, damage.c_str(), kTextLeftOut);
    return true;
}

namespace golfsim::play {

bool LoadKeptGame(CGameSettings& settings, const char* path) {
    return path && *path && LoadStored(settings, path, 0);
}

}  // namespace golfsim::play

// The built-in defaults, then the stored ones when there are any. False when
// a stored file exists but cannot be read (the built-in defaults stay).
// The golfers chosen go too: the next LoadAvailablePlayers chooses the
// stored ones again (a career's golfer or a network game's do not stay).
bool CGameSettings::LoadDefaultSettings() {
    ResetGame();
    FlushSelectedPlayers();
    storedSelection.clear();
    if (GetFileAttributesA(kDefaultsFile) == INVALID_FILE_ATTRIBUTES) return true;
    return LoadStored(*this, kDefaultsFile, kTextDefaultsUsed);
}

bool CGameSettings::LoadDefaultGameSettings() {
    if (GetFileAttributesA(kDefaultsFile) == INVALID_FILE_ATTRIBUTES) return false;
    return LoadStored(*this, kDefaultsFile, kTextDefaultsUsed);
}

bool CGameSettings::SaveBackUp() { return SettingsFileAccess::SaveGame(*this, kBackupFile); }

bool CGameSettings::LoadBackUp() { return LoadStored(*this, kBackupFile, 0); }

bool CGameSettings::BackUpExists() {
    DWORD a = GetFileAttributesA(kBackupFile);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void CGameSettings::RemoveBackup() { DeleteFileA(kBackupFile); }
