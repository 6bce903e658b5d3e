// The two lobby screens the sessions open (LAN and direct IP) and their two
// tab pages: the casual page, where the lists and the chat are, and the news
// and help page, one block of text over a frame.
#pragma once

#include <memory>
#include <string>

#include "online/LobbyShell.h"
#include "shell/TabShell.h"

class AnimatedText;
class ShowAnimate;
class TextInfo;

class CasualTab : public TabShell {
public:
    CasualTab(CDialogScreen* owner, const RECT& bounds) : TabShell(owner, bounds) {}
};

class NewsHelpTab : public TabShell {
public:
    NewsHelpTab(CDialogScreen* owner, const RECT& bounds);
    ~NewsHelpTab() override;

    void Start() override;
    int End() override;
    bool Activate() override;
    bool Deactivate() override;
    void SetText(UINT textId);

    AnimatedText* GetText() const { return text; }
    ShowAnimate* GetFrame() const { return frame; }

private:
    ShowAnimate* frame = nullptr;
    AnimatedText* text = nullptr;
    std::unique_ptr<TextInfo> textInfo;
};

// What the two screens share; they differ in the title, the tab switch, the
// placing of Join and Create game, and the tree's markers.
class NetworkLobbyScreen : public CLobbyShell {
public:
    static constexpr int kTabCasual = 3001;
    static constexpr int kTabNews = 3002;
    static constexpr const char* kNetworkKey = "Software\\Quorline\\Brakmoor Demo\\Network";

    NetworkLobbyScreen(CGolfShell* owner, std::unique_ptr<LobbyTransport> transport, bool lan);
    ~NetworkLobbyScreen() override;

    void Start() override;
    int End() override;
    bool Update() override;
    void LeaveCurrentGame() override;
    void EnterMainLobby() override;
    void SelectedGameJoined() override;
    void JoinSelected() override;
    void RebuildGameTree() override;
    void CreateTabs() override;
    void SelectTab(int index) override;
    void CreateButtons() override;
    void ShowLists() override;
    void HideLists() override;

    bool IsLAN() const { return lan; }
    CRadioButtonShell* GetTabButton(int i) const { return i >= 0 && i < kTabs ? tabButtons[i] : nullptr; }
    // Direct IP: "HostIPAddress" missing or empty means this machine hosts.
    static bool IsHostingMachine();

private:
    void SetTabStrip(unsigned short bitmap);
    // Out of any game: Create Game (open where placed), Start off.
    void ShowOutOfGame();
    void PlaceButton(int code);
    void HideButton(int code);

    bool lan;
};

class LANLobbyShell : public NetworkLobbyScreen {
public:
    explicit LANLobbyShell(CGolfShell* owner = nullptr, std::unique_ptr<LobbyTransport> transport = nullptr)
        : NetworkLobbyScreen(owner, std::move(transport), true) {}
};

class DirectIPLobbyShell : public NetworkLobbyScreen {
public:
    explicit DirectIPLobbyShell(CGolfShell* owner = nullptr, std::unique_ptr<LobbyTransport> transport = nullptr)
        : NetworkLobbyScreen(owner, std::move(transport), false) {}
};
