// The online-play screen: checks the web browser version and the module's
// registration, creates the online module in-process, hands it the game's
// automation object and lets its front end run over the game window. The
// module's Play (1119) leads to an internet game, its Quit (1120) back to the
// main menu.
#pragma once

#include <string>

#include "shell/DialogScreen.h"

struct IOnlineModule;
class JXGameInterface;

namespace onlineplay {
constexpr int kStateStart = 201;
constexpr int kStateClose = 202;
constexpr int kStatePlay = 204;
constexpr int kStateStartFailed = 221;
constexpr const char* kInstanceName = "JXFEB";
constexpr const char* kDefaultStartPage = "quorso\\JX\\main\\main.html";
constexpr float kMinBrowserVersion = 6.0f;
// The version of the web browser the module brings, as the module answers
// it; 0 when there is no module to ask or no readable answer.
float BrowserVersion();
// The start page: the install folder, a backslash and "quorsoURL" when that
// value names a path inside the install folder, else the default page.
std::string StartPage(const std::string& installDir);
}  // namespace onlineplay

class OnlinePlayShell : public CDialogScreen {
public:
    OnlinePlayShell();
    ~OnlinePlayShell() override;

    void Start() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;

    IOnlineModule* Module() const { return module; }
    JXGameInterface* GameObject() const { return gameObject; }

private:
    void StartModule();
    void Close();
    // A module that failed to start or answered an error: the box, then back
    // to the main menu.
    void Fail(const char* what, long code);

    IOnlineModule* module = nullptr;
    JXGameInterface* gameObject = nullptr;
};
