// An internet session has no lobby: its players were matched in the online
// module. The host's program opens the game; a joiner's program enters the
// host's game and sends its golfers, which the host counts until all joined.
#include "engine/NetworkCommand.h"
#include "platform/win_api.h"
#include "round/NetworkSessionShell.h"

namespace {
constexpr const char* kOnlineGameName = "Online Game";
// The joiner's own copy of the lobby shows the game within a second.
constexpr int kJoinedPolls = 200;
constexpr DWORD kPollMs = 5;
}  // namespace

void InternetSessionShell::OpenLobby() {
    char game[40] = {};
    if (networkCommand.GetNumberOfGames() == 0 || !networkCommand.GetGameName(game, 0)) {
        networkCommand.CreateGame(kOnlineGameName, "", 0);
        return;
    }
    if (!networkCommand.JoinGame(game, "", false)) return;
    for (int i = 0; i < kJoinedPolls && networkCommand.GetHostId() == 0; ++i) {
        Sleep(kPollMs);
        networkCommand.IsAuthenticated();
    }
    SendPlayerListToHost(nullptr);
}
