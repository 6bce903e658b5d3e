#include "round/GameShell.h"

#include "round/GameLevelShell.h"
#include "shell/AppShell.h"
#include "shell/ShellInput.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {
void SendToApp(int message, intptr_t param) {
    if (CAppShell* app = CShellManager().GetAppShell()) {
        MessageInput input = MakeMessageInput(message, param);
        app->OnMessage(&input);
    }
}
}  // namespace

GameShell::GameShell(GameLevelShell* owner, int index) : level(owner), pairing(index) {}

int GameShell::Load(LoadStatus*, bool) {
    // PLACEHOLDER: no engine game; the round is over as soon as it runs.
    PostState(GAMESHELL_ROUND_OVER);
    SendToApp(SHELLMSG_GAME_LOADED, 500);
    return 0;
}

bool GameShell::Update() {
    if (GetState() == GAMESHELL_ROUND_OVER && !finished) {
        finished = true;
        if (level && level->GetViewedGame() == pairing) SendToApp(SHELLMSG_ROUND_STARTED, 0);
        SendToApp(SHELLMSG_ROUND_FINISHED, pairing);
    }
    return CGolfShell::Update();
}
