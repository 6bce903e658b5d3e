// A golfer screen's test bed: an install folder with copies of the demo
// golfers (the screens write the golfers they change) named in a registry
// of the test's own, the kernel booted with the golfers loaded, and message
// boxes recorded and answered with `answer`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "platform/registry.h"
#include "players/PlayerEditSlot.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

// The install folder of copies of the demo golfers under the test's own
// registry, the main window, the kernel booted on the folder and message
// boxes recorded and answered with `answer`.
class GolferInstallFixture : public BoxFixture {
protected:
    explicit GolferInstallFixture(int firstAnswer)
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")),
          user("VO_REGISTRY_USER", dir.File("user.txt")),
          answer(firstAnswer) {}

    // Makes the folder with the folders in `made` and copies of the demo
    // install's Players and of `copied`, then opens the window and boots.
    void OpenInstall(std::initializer_list<const char*> made, std::initializer_list<const char*> copied) {
        root = dir.path() + "/game";
        for (const char* m : made) std::filesystem::create_directories(root + "/" + m);
        std::filesystem::copy(std::string(VO_INSTALL_ROOT) + "/Players", root + "/Players");
        for (const char* c : copied) std::filesystem::copy(std::string(VO_INSTALL_ROOT) + "/" + c, root + "/" + c);
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
    }
    void AnswerBoxes() {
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
};

// A golfer screen's test bed: the golfers loaded for a game type.
class GolferScreenFixture : public GolferInstallFixture {
protected:
    GolferScreenFixture(int type, int firstAnswer) : GolferInstallFixture(firstAnswer), gameType(type) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenInstall({"Data/Ability"}, {}));
        settings->GameType(gameType);
        settings->UseHandicap(false);
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
        settings->FlushSelectedPlayers();
        AnswerBoxes();
    }

private:
    int gameType;
};
