// The default settings of the demo: the demo course and the golfers that
// "/QUICKSTART" and the demonstration round start with.
#include <cstdio>
#include <string>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tools/makedata/Players.h"

bool WriteDemoSettings(const std::string& root) {
    CGameSettings settings;
    settings.CourseGuid(kHeathfieldGuid);
    const struct {
        const char* name;
        unsigned char kind;
    } golfers[] = {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}};
    for (const auto& g : golfers) {
        auto* ref = new PlayerReference(g.kind);
        ref->GetPlayer()->SetName(g.name);
        settings.GetSelectedPlayers()->Add(ref);
    }
    std::string path = root + "/Save/Settings.def";
    bool ok = settings.SaveToFile(path.c_str(), false);
    settings.FlushSelectedPlayers();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
