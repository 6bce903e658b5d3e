// The settings file (saved games, replays, defaults, backup):
// CGameSettings::LoadFromFile on a file of these bytes.
#include <cstdlib>
#include <cstring>

#include "engine/GameSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/SavedRound.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Save/Settings.def");
    std::string path = fuzz::TempPath("seed.kvs");
    CGameSettings defaults;
    defaults.LoadDefaultSettings();
    if (defaults.SaveToFile(path.c_str(), false)) seeds.AddFile("defaults", path);
    CGameSettings changed;
    changed.LoadDefaultSettings();
    changed.GameType(PLAYGOLF_LAN);
    changed.TypeOfPlay(2);
    changed.TournamentRound(3);
    changed.SuddenDeathWasSimulated(true);
    changed.TourName("Autumn Tour of the Northern Links");
    if (changed.SaveToFile(path.c_str(), false)) seeds.AddFile("changed", path);
    CGameSettings chosen;
    chosen.LoadDefaultSettings();
    for (const char* name : {"Moreau", "Okafor"}) {
        auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
        if (ref->GetPlayer()) ref->GetPlayer()->SetName(name);
        chosen.GetSelectedPlayers()->Add(ref);
    }
    if (chosen.SaveToFile(path.c_str(), false)) seeds.AddFile("golfers", path);
    // A saved game with its round: one golfer two strokes into hole 2.
    golfsim::play::SavedRound round;
    round.hole = 2;
    round.holePlaying = true;
    round.order = {0};
    golfsim::play::SavedGolfer g;
    g.name = "Moreau";
    g.ball = {800.0, 10.0, 7000.0};
    g.current.hole = 2;
    g.current.par = 4;
    g.current.strokes = 2;
    golfsim::play::HoleScore first;
    first.hole = 1;
    first.par = 4;
    first.strokes = 4;
    first.putts = 2;
    first.holed = true;
    g.holes.push_back(first);
    round.golfers.push_back(g);
    chosen.HoldRound(golfsim::play::EncodeRounds({round}));
    if (chosen.SaveToFile(path.c_str(), false)) seeds.AddFile("mid-hole", path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.kvs");
    fuzz::WriteFile(path, data, size);
    CGameSettings settings;
    if (settings.LoadFromFile(path.c_str(), false)) {
        // The tour name is text: it ends inside its 32 bytes.
        if (!std::memchr(settings.TourName(), 0, 32)) std::abort();
        // Stored golfer names can never become paths (dots inside a name are
        // ordinary: "..reau" stays in the folder).
        if (settings.StoredSelection().size() > CGameSettings::kMaxStoredSelection) std::abort();
        for (const std::string& name : settings.StoredSelection())
            if (name.empty() || name.size() > 31 || name.find_first_of("/\\:") != std::string::npos ||
                name == "." || name == "..")
                std::abort();
        // A round the file held is a sound round record.
        std::vector<golfsim::play::SavedRound> rounds;
        const std::vector<uint8_t>& held = settings.HeldRound();
        if (!held.empty() && !golfsim::play::DecodeRounds(held.data(), held.size(), &rounds)) std::abort();
        // Each hole's pin placement is one the courses have.
        for (int h = 1; h <= CGameSettings::kPinHoles; ++h)
            if (settings.PinPlacementIndex(h) < 0 || settings.PinPlacementIndex(h) >= CGameSettings::kPinPlacements)
                std::abort();
        // What was read writes out again and reads back.
        std::string again = fuzz::TempPath("again.kvs");
        if (!settings.SaveToFile(again.c_str(), false)) std::abort();
        CGameSettings reread;
        if (!reread.LoadFromFile(again.c_str(), false)) std::abort();
        if (reread.HeldRound() != settings.HeldRound()) std::abort();
        for (int h = 1; h <= CGameSettings::kPinHoles && !held.empty(); ++h)
            if (reread.PinPlacementIndex(h) != settings.PinPlacementIndex(h)) std::abort();
    }
    return 0;
}
