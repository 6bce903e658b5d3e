// The level tests' world: the engine booted for holes 1 and 2 on the fixed
// step, the demo course being played, a message log and a local session on
// the application shell.
#pragma once

#include <gtest/gtest.h>

#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "platform/platform.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/MessageLog.h"

class LevelTestWorld : public ::testing::Test {
protected:
    explicit LevelTestWorld(DWORD stepMs) : stepMs(stepMs) {}

    // Settings of the test, made before the course is loaded.
    virtual void Configure() {}

    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, stepMs, 1, 2);
        ASSERT_NE(settings, nullptr);
        settings->SetIsLoadedReplay(false);
        settings->SetGameJustLoaded(false);
        Configure();
        testsupport::LoadDemoCourse(kernel, settings);
        log = new testsupport::MessageLog;
        app.AddChild(log);
        session = testsupport::StartLocalSession(app);
    }
    void TearDown() override {
        testsupport::EndLocalSession(app, session);
        settings->FlushSelectedPlayers();
        settings->SetEndHoleDelay(false);
        settings->SetInSaveShot(false);
        settings->SetEndHoleStopped(false);
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    testsupport::MessageLog* log = nullptr;
    LocalSessionShell* session = nullptr;

private:
    DWORD stepMs;
};
