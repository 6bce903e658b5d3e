// A real game for HUD tests: the booted kernel, the demo course on a display
// of the asked size, golfers, and (HudGame) the HUD root over a course view
// with a session that keeps the packets it is handed.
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
    std::vector<unsigned char> data;
    int32_t Int() const {
        int32_t v = 0;
        if (data.size() >= 4) std::memcpy(&v, data.data(), 4);
        return v;
    }
    float Float() const {
        float v = 0;
        if (data.size() >= 4) std::memcpy(&v, data.data(), 4);
        return v;
    }
};

// A session that keeps a copy of every packet the HUD hands it.
class PacketLog : public LocalSessionShell {
public:
    bool OnMessage(const MessageInput* input) override {
        if (input->message != SHELLMSG_PACKET || !input->lParam) return false;
        auto* p = reinterpret_cast<NetworkPacket*>(input->lParam);
        Sent s{*p->GetHeader(), {}};
        if (p->GetData()) s.data.assign(p->GetData(), p->GetData() + p->GetDataCapacity());
        sent.push_back(s);
        return true;
    }
    std::vector<Sent> sent;
};

// A headless display in one mode, the current display while it lives.
class ScopedScreen {
public:
    explicit ScopedScreen(ScreenModeE mode) : previous(GetDisplay()) {
        platform::ForceHeadless(true);
        SetDisplay(&display);
        ok = display.SetMode(mode, BITDEPTH_32, false, false) == S_OK;
    }
    ~ScopedScreen() { SetDisplay(previous); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

    CDisplay display;
    CDisplay* previous;
    bool ok = false;
};

// The engine and the demo course on a headless display; golfers are added
// before StartRound.
class HudWorld {
public:
    void BootCourse(ScreenModeE mode) {
        platform::ForceHeadless(true);
        platform::ReloadRegistry();
        CShellManager::ResetAll();
        previous = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(mode, BITDEPTH_32, false, false), S_OK);
        settings = testsupport::BootEngine(kernel, messages, 20, 1, 18);
        ASSERT_NE(settings, nullptr);
        testsupport::LoadDemoCourse(kernel, settings);
    }
    CPlayer* AddHuman(const char* name, int pairing = 0) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        ref->GetPlayer()->Pairing(pairing);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }
    // The computer golfer "Hartley" in the first pairing.
    void AddComputer() { ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr); }
    void StartRound() {
        ASSERT_EQ(game.Create(0), 0);
        ASSERT_EQ(game.StartGame(nullptr), 1);
        ASSERT_EQ(game.StartHole(), 1);
    }
    RECT Screen() const {
        const CRect full = display.FullScreenRect();
        return RECT{0, 0, full.Width(), full.Height()};
    }
    // Draws the frame and saves it as name.png (in VO_KEEP_SCREENSHOTS when set).
    void Picture(const std::string& name) {
        Animator* animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        animator->UpdateAnimations();
        std::string path = dir.File(name + ".png");
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name + ".png";
        ASSERT_TRUE(display.GetFrameBuffer().SavePng(path));
    }
    // Call after the shells over the game are gone.
    void Shut() {
        if (settings) settings->FlushSelectedPlayers();
        SetDisplay(previous);
        CShellManager::ResetAll();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        platform::ReloadRegistry();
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
};

// The HUD root over a course view, for the human "Robin Tester" and the
// computer golfer, both in the first pairing.
class HudGame : public HudWorld {
public:
    // The whole game at a turn start.
    void Boot(ScreenModeE mode) {
        BootGame(mode);
        AttachHud();
        hud->GotoState(HUDCODE_TURN_START);
    }
    void BootGame(ScreenModeE mode) {
        BootCourse(mode);
        AddHuman("Robin Tester");
        AddComputer();
        StartRound();
    }
    void AttachHud() {
        RECT all = Screen();
        app.SetRect(&all);
        app.AddChildAndStart(session);
        app.SetSession(session);
        camera = new DynamicSwingCameraShell(all);
        app.AddChildAndStart(camera);
        hud = new InterfaceControlShell(camera);
        hud->SelectGame(0);
        hud->SelectPlayer(0);
        app.AddChildAndStart(hud);
    }
    void Shut() {
        app.SetSession(nullptr);
        app.RemoveAllChildren();
        HudWorld::Shut();
    }
    // One frame of the course view and the HUD.
    void Frame() {
        platform::AdvanceFrame();
        camera->PopState();
        camera->Update();
        hud->PopState();
        hud->Update();
    }
    std::vector<Sent> PacketsOfType(unsigned long type) const {
        std::vector<Sent> out;
        for (const Sent& s : session->sent)
            if (s.header.GetType() == type) out.push_back(s);
        return out;
    }
    // The player input packets of one kind.
    std::vector<Sent> Packets(unsigned long subType) const {
        std::vector<Sent> out;
        for (const Sent& s : PacketsOfType(PACKET_PLAYER_INPUT))
            if (s.header.GetSubType() == subType) out.push_back(s);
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

    CAppShell app{nullptr};
    PacketLog* session = new PacketLog;
    CameraShell* camera = nullptr;
    InterfaceControlShell* hud = nullptr;
};

}  // namespace hudtest
