// The default settings a program run starts its round from.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <functional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

struct RoundGolfer {
    const char* name;
    unsigned char kind;
};

// Writes dir/Save/Settings.def (making the folder when it is missing): the
// install's defaults playing holes first..last, changed further by `change`
// when given, with these golfers.
inline void WriteRoundSettings(const TempDir& dir, const std::vector<RoundGolfer>& golfers, int first, int last,
                               const std::function<void(CGameSettings&)>& change = nullptr) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(first);
    settings.LastHoleNumber(last);
    if (change) change(settings);
    for (const RoundGolfer& g : golfers) {
        auto* ref = new PlayerReference(g.kind);
        ref->GetPlayer()->SetName(g.name);
        settings.GetSelectedPlayers()->Add(ref);
    }
    if (mkdir(dir.File("Save").c_str(), 0755) != 0) {
        ASSERT_EQ(errno, EEXIST);
    }
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

// Stores in dir's machine registry the display a program run there plays
// on: the screen mode, on the accelerated path unless `software`.
inline void StoreDisplay(const TempDir& dir, ScreenModeE mode, bool software = false) {
    {
        ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
        platform::ReloadRegistry();
        CRenderSettings settings;
        settings.SetSoftware(software);
        settings.SetVideoMode(mode);
        EXPECT_TRUE(settings.SaveToRegistry());
    }
    platform::ReloadRegistry();
}

// StoreDisplay on the accelerated path, with the mini score shown.
inline void StoreDisplayWithMiniScore(const TempDir& dir, ScreenModeE mode) {
    StoreDisplay(dir, mode);
    {
        ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
        ScopedEnv user("VO_REGISTRY_USER", dir.File("user-registry.txt"));
        platform::ReloadRegistry();
        CMachineSettings settings;
        settings.LoadFromRegistry();
        settings.ShowMiniScore(true);
        EXPECT_TRUE(settings.SaveToRegistry());
    }
    platform::ReloadRegistry();
}

}  // namespace testing_support
