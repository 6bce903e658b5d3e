// A headless application shell with a booted kernel, registry stores in a
// temporary folder, a box log that answers OK, and a stand-in for the lobby
// that the lobby's dialogs hang under (it notes the messages it is offered).
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/AnimatedControlShell.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "platform/registry.h"
#include "shell/FwdBkScreen.h"
#include "tests/online/net_settings.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/BoxLog.h"
#include "tests/support/ScreenInputFixture.h"
#include "tests/support/TestSupport.h"

namespace online_test {

using testing_support::BoxLog;

// Stands where the lobby would: the dialogs' owner.
class LobbyStandIn : public CFwdBkScreenAnim {
public:
    explicit LobbyStandIn(CGolfShell* owner) : CFwdBkScreenAnim(owner, 1149, 1154, 1066, 27402, RECT{0, 0, 800, 600}) {}
    ~LobbyStandIn() override { RemoveAllChildren(); }
    void Start() override { ShowStandard(1017); }
    bool OnMessage(const MessageInput* in) override {
        seen.push_back(in->message);
        if (in->message == 1112 && in->lParam) {
            std::memcpy(lastRequest, reinterpret_cast<const void*>(in->lParam), sizeof lastRequest);
            requested = true;
            // As a lobby that lost its connection while joining would.
            if (dropOnRequest) {
                CShell* gone = dropOnRequest;
                dropOnRequest = nullptr;
                RemoveChild(gone);
                return true;
            }
        }
        return CFwdBkScreenAnim::OnMessage(in);
    }
    CShell* dropOnRequest = nullptr;
    std::vector<int> seen;
    unsigned char lastRequest[106] = {};
    bool requested = false;
};

class DialogFixture : public ScreenInputFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        ForgetNextConnectionSettings();
        platform::ReloadRegistry();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        app.RemoveAllChildren();
        BoxFixture::TearDown();
        platform::ReloadRegistry();
    }
    LobbyStandIn* OpenLobby() {
        lobby = new LobbyStandIn(&app);
        app.AddChildAndStart(lobby);
        return lobby;
    }
    // The dialogs (children that are screens) under a shell, in list order.
    static std::vector<CDialogScreen*> Dialogs(CGolfShell* shell) {
        std::vector<CDialogScreen*> out;
        for (POSITION p = shell->GetChildren()->GetHeadPosition(); p;)
            if (auto* d = dynamic_cast<CDialogScreen*>(shell->GetChildren()->GetNext(p))) out.push_back(d);
        return out;
    }
    static std::vector<uint8_t> Bytes(HKEY root, const char* key, const char* value) {
        return platform::RegReadBinary(root, key, value).value_or(std::vector<uint8_t>{});
    }
    static std::string Text(HKEY root, const char* key, const char* value) {
        return platform::RegReadString(root, key, value).value_or("<missing>");
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv userStore{"VO_REGISTRY_USER", dir.File("user.txt")};
    testing_support::ScopedEnv machineStore{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    BoxLog boxes;
    CGameSettings* settings = nullptr;
    LobbyStandIn* lobby = nullptr;
};

}  // namespace online_test
