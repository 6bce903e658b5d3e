// The engine as the round tests use it: a booted kernel on the fixed-step
// clock with a clean selection, the demo course loaded as the course being
// played, and a local session on the application shell.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/platform.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Boots the kernel with the clock stepping stepMs a frame; no golfer is
// selected, holes first..last are played and pairing 0 is watched. Null on
// failure (with a test failure).
inline CGameSettings* BootEngine(CGolfKernel& kernel, CMessageManager& messages, DWORD stepMs, int first, int last) {
    platform::ResetQueue();
    platform::SetFixedStep(stepMs);
    EXPECT_TRUE(kernel.BootStrap(&messages));
    CGameSettings* settings = kernel.GameSettings();
    if (!settings) return nullptr;
    settings->FlushSelectedPlayers();
    settings->FirstHoleNumber(first);
    settings->LastHoleNumber(last);
    settings->WatchGroup(0);
    return settings;
}

// Loads the demo install folder's one course as the course being played.
inline void LoadDemoCourse(CGolfKernel& kernel, CGameSettings* settings) {
    CCourseManager* courses = kernel.CourseManager();
    ASSERT_NE(courses, nullptr);
    ASSERT_EQ(courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()), 1);
    ASSERT_NE(courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), settings), nullptr);
}

// Selects a demo golfer (read from its player file) into a pairing; null
// (with a test failure) when the file cannot be read.
inline CPlayer* SelectDemoGolfer(CGameSettings* settings, const char* name, int pairing) {
    auto* ref = new PlayerReference();
    if (!ref->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/" + name + ".plr").c_str())) {
        delete ref;
        ADD_FAILURE() << "cannot read " << name;
        return nullptr;
    }
    ref->GetPlayer()->Pairing(pairing);
    settings->GetSelectedPlayers()->Add(ref);
    return ref->GetPlayer();
}

// A local session started on the application shell as its session.
inline LocalSessionShell* StartLocalSession(CAppShell& app) {
    auto* session = new LocalSessionShell;
    app.AddChildAndStart(session);
    app.SetSession(session);
    return session;
}

// Lets the session's level go, then the session and every other screen.
inline void EndLocalSession(CAppShell& app, SessionShell* session) {
    session->SetLevelShell(nullptr);
    app.SetSession(nullptr);
    app.RemoveAllChildren();
}

}  // namespace testsupport
