#include "results/Placeholders.h"

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"

#include <cstdio>
#include <string>
#include <vector>

bool SaveShotShell::SaveToFile(CString* path) {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    if (!path || path->IsEmpty() || !gs) return false;
    return gs->SaveToFile(*path, true);
}
