// A HUD over a real game (booted kernel, the demo course, a human and a
// computer golfer) whose session keeps the packets it is handed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "hud/CameraShell.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace hudtest {

struct Sent {
    ComBuf header;
    int32_t value = 0;
};

class PacketLog : public LocalSessionShell {
public:
    bool OnMessage(const MessageInput* input) override {
        if (input->message != SHELLMSG_PACKET || !input->lParam) return false;
        auto* p = reinterpret_cast<NetworkPacket*>(input->lParam);
        Sent s{*p->GetHeader(), 0};
        if (p->GetData() && p->GetDataCapacity() >= 4) std::memcpy(&s.value, p->GetData(), 4);
        sent.push_back(s);
        return true;
    }
    std::vector<Sent> sent;
};

class HudGame {
public:
    void Boot(ScreenModeE mode) {
        platform::ForceHeadless(true);
        platform::ReloadRegistry();
        CShellManager::ResetAll();
        previous = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(mode, BITDEPTH_32, false, false), S_OK);
        settings = testsupport::BootEngine(kernel, messages, 20, 1, 18);
        ASSERT_NE(settings, nullptr);
        testsupport::LoadDemoCourse(kernel, settings);
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Robin Tester");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr);
        ASSERT_EQ(game.Create(0), 0);
        ASSERT_EQ(game.StartGame(nullptr), 1);
        ASSERT_EQ(game.StartHole(), 1);
        const CRect full = display.FullScreenRect();
        RECT all{0, 0, full.Width(), full.Height()};
        app.SetRect(&all);
        app.AddChildAndStart(session);
        app.SetSession(session);
        camera = new DynamicSwingCameraShell(all);
        app.AddChildAndStart(camera);
        hud = new InterfaceControlShell(camera);
        hud->SelectGame(0);
        hud->SelectPlayer(0);
        app.AddChildAndStart(hud);
        hud->GotoState(HUDCODE_TURN_START);
    }
    void Shut() {
        app.SetSession(nullptr);
        app.RemoveAllChildren();
        if (settings) settings->FlushSelectedPlayers();
        SetDisplay(previous);
        CShellManager::ResetAll();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        platform::ReloadRegistry();
    }
    std::vector<Sent> Packets(unsigned long subType) const {
        std::vector<Sent> out;
        for (const Sent& s : session->sent)
            if (s.header.GetType() == PACKET_PLAYER_INPUT && s.header.GetSubType() == subType) out.push_back(s);
        return out;
    }
    static MouseInput Mouse(uint32_t message, int x, int y, uint32_t flags = 0, int16_t wheel = 0) {
        MouseInput in{};
        in.message = message;
        in.flags = flags;
        in.wheelDelta = wheel;
        in.point.x = x;
        in.point.y = y;
        return in;
    }
    // Draws the frame and saves it (in VO_KEEP_SCREENSHOTS when set).
    void Picture(const std::string& name) {
        Animator* animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        animator->UpdateAnimations();
        std::string path = dir.File(name + ".png");
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name + ".png";
        ASSERT_TRUE(display.GetFrameBuffer().SavePng(path));
    }
    CPlayer* Golfer(int i) { return game.GetPlayer(i); }

    testing_support::TempDir dir;
    testing_support::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    CDisplay display;
    CDisplay* previous = nullptr;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CGameCommand game;
    CAppShell app{nullptr};
    PacketLog* session = new PacketLog;
    CameraShell* camera = nullptr;
    InterfaceControlShell* hud = nullptr;
};

}  // namespace hudtest
