// A golfer screen's test bed: an install folder with copies of the demo
// golfers (the screens write the golfers they change) named in a registry
// of the test's own, the kernel booted with the golfers loaded, and message
// boxes recorded and answered with `answer`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "platform/registry.h"
#include "players/PlayerEditSlot.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

class GolferScreenFixture : public BoxFixture {
protected:
    GolferScreenFixture(int type, int firstAnswer)
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")),
          user("VO_REGISTRY_USER", dir.File("user.txt")),
          answer(firstAnswer),
          gameType(type) {}

    void SetUp() override {
        root = dir.path() + "/game";
        std::filesystem::create_directories(root + "/Data/Ability");
        std::filesystem::copy(std::string(VO_INSTALL_ROOT) + "/Players", root + "/Players");
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        settings->GameType(gameType);
        settings->UseHandicap(false);
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
        settings->FlushSelectedPlayers();
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return answer;
        });
    }
    void TearDown() override {
        app.RemoveAllChildren();
        platform::SetMessageBoxHandler(nullptr);
        PlayerEditSlot::ResetAll();
        settings->FlushSelectedPlayers();
        settings->FlushAvailablePlayers();
        BoxFixture::TearDown();
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    std::string root;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
    int answer;

private:
    int gameType;
};
