// An internet session has no lobby: its players were matched in the online
// module. The host's program opens the game and decides on every request to
// join it, as a LAN host does; a joiner's program asks to join the host's
// game, waits for the answer one frame at a time and then sends its golfers,
// which the host counts until all joined. A refused or failed join is said at
// once.
#include <memory>
#include <set>
#include <string>

#include "engine/DebugLog.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkCommand.h"
#include "engine/NetworkPacket.h"
#include "engine/ShellInput.h"
#include "engine/TextRes.h"
#include "online/Automation.h"
#include "online/LobbyShell.h"
#include "platform/win_api.h"
#include "round/NetworkSessionShell.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

constexpr const char* kOnlineGameName = "Online Game";
// The host opens its game within frames of listening; a joiner that finds
// none by then has reached no host of an online game.
constexpr unsigned long kFindGameMs = 5000;
constexpr int kMsgJoinRequest = 1069;
constexpr int kMsgJoinRefused = 1071;
constexpr size_t kRequestTextMax = 255;

constexpr UINT kTextJoinInProgress = 2804;
constexpr UINT kTextCreateGameFailed = 2807;
constexpr UINT kCaptionJoinRequest = 2890;
constexpr UINT kCaptionNetwork = 27402;
constexpr UINT kTextJoinFailed = 27446;
constexpr UINT kCaptionJoinRefused = 27478;

void Log(const std::string& line) {
    TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "Online game: %s\n", line.c_str());
}

}  // namespace

InternetSessionShell::InternetSessionShell() : alive(std::make_shared<bool>(true)) {
    serviceId = netsession::kServiceInternet;
}

InternetSessionShell::~InternetSessionShell() { *alive = false; }

bool InternetSessionShell::Update() {
    if (GetState() == kStateJoining) PollJoin();
    return NetworkSessionShell::Update();
}

bool InternetSessionShell::OnMessage(const MessageInput* input) {
    if (input && input->message == kMsgJoinRequest) {
        OnJoinAsked(input);
    } else if (input && input->message == kMsgJoinRefused && joinStep != JoinStep::kNone) {
        joinStep = JoinStep::kNone;
        Log("the host refused the join");
        OnJoinRefused(input);
    }
    return NetworkSessionShell::OnMessage(input);
}

std::string InternetSessionShell::CalledAddress() const {
    return automation::NextOnlineRole() == automation::OnlineRole::kJoiner ? automation::NextOnlineHostAddress() : "";
}

void InternetSessionShell::OpenLobby() {
    bool host = false;
    switch (automation::NextOnlineRole()) {
        case automation::OnlineRole::kHost: host = true; break;
        case automation::OnlineRole::kJoiner: host = false; break;
        // Not told by the module: the first program opens the game.
        default: host = networkCommand.GetHostId(kOnlineGameName) == 0; break;
    }
    if (host) {
        const int created = networkCommand.CreateGame(kOnlineGameName, "", 0);
        if (created == NetworkCommand::kConnecting) {
            joinStep = JoinStep::kOpening;
            PostState(kStateJoining);
        } else if (!created) {
            CErrorCommand().Show(kTextCreateGameFailed, kCaptionNetwork, 0);
            PostState(NETSESSION_FAILED);
        }
        return;
    }
    joinStep = JoinStep::kFindGame;
    joinClock.ClearStamps(0);
    PostState(kStateJoining);
}

void InternetSessionShell::PollJoin() {
    if (joinStep == JoinStep::kNone) return;
    if (joinStep == JoinStep::kOpening) {
        const int created = networkCommand.AnswerProgress();
        if (created == NetworkCommand::kConnecting) {
            PostState(kStateJoining);
            return;
        }
        joinStep = JoinStep::kNone;
        if (!created) {
            CErrorCommand().Show(kTextCreateGameFailed, kCaptionNetwork, 0);
            PostState(NETSESSION_FAILED);
        }
        return;
    }
    // A connection that went away is reported where it went.
    if (!networkCommand.IsAuthenticated()) {
        joinStep = JoinStep::kNone;
        return;
    }
    if (networkCommand.GetHostId() != 0) {
        // In the host's game (this machine's copy of the lobby says so).
        joinStep = JoinStep::kNone;
        SendPlayerListToHost(nullptr);
        return;
    }
    if (joinStep == JoinStep::kFindGame) {
        if (networkCommand.GetHostId(kOnlineGameName) != 0) {
            if (networkCommand.IsGameInProgress(kOnlineGameName)) {
                FailJoin(kTextJoinInProgress, kCaptionJoinRefused);
                return;
            }
            const int asked = networkCommand.JoinGame(kOnlineGameName, "", false);
            if (!asked) {
                FailJoin(kTextJoinFailed, kCaptionNetwork);
                return;
            }
            // The host answers (1070 or 1071); the hub refuses for it when it does not.
            joinStep = asked == NetworkCommand::kConnecting ? JoinStep::kAsking : JoinStep::kAwaitAnswer;
        } else if (joinClock.LastStamp(0) > kFindGameMs) {
            Log("no game at the host's address");
            FailJoin(kTextJoinFailed, kCaptionNetwork);
            return;
        }
    }
    if (joinStep == JoinStep::kAsking) {
        const int asked = networkCommand.AnswerProgress();
        if (!asked) {
            FailJoin(kTextJoinFailed, kCaptionNetwork);
            return;
        }
        if (asked != NetworkCommand::kConnecting) joinStep = JoinStep::kAwaitAnswer;
    }
    PostState(kStateJoining);
}

void InternetSessionShell::FailJoin(UINT text, UINT caption) {
    joinStep = JoinStep::kNone;
    CErrorCommand().ShowBlocked(text, caption, 0);
    PostState(NETSESSION_FAILED);
}

bool InternetSessionShell::OnJoinAsked(const MessageInput* input) {
    int32_t client = 0;
    std::string text;
    if (!lobby::ReadLobbyPacket(netsession::PacketOf(*input), nullptr, &client, &text, kRequestTextMax)) return false;
    if (!IsHost()) return false;
    // Once the players are in (or while another request is being put) the
    // game takes nobody more, and a player said No to is not asked again:
    // refused without a word to this player.
    if (allJoined || asking || networkCommand.IsGameInProgress() || refusedClients.count(client) > 0) {
        Log("join request of client " + std::to_string(client) + " refused: the game takes no more players");
        networkCommand.JoinRefuse(client);
        return true;
    }
    asking = true;
    const std::shared_ptr<bool> session = alive;
    const int answer = CErrorCommand().Show(text.c_str(), kCaptionJoinRequest, MB_YESNO);
    if (!*session) return true;
    asking = false;
    if (answer == IDYES && !allJoined && !networkCommand.IsGameInProgress()) {
        networkCommand.JoinAccept(client);
    } else {
        Log("join request of client " + std::to_string(client) + " refused");
        refusedClients.insert(client);
        networkCommand.JoinRefuse(client);
    }
    return true;
}

bool InternetSessionShell::SendPlayerListToHost(const MessageInput* input) {
    NetworkSessionShell::SendPlayerListToHost(input);
    CheckAllJoined();
    return false;
}

void InternetSessionShell::CheckAllJoined() {
    if (!IsHost() || allJoined) return;
    // The players of the host's game, not everyone connected to its port.
    std::string game;
    networkCommand.GetCurrentGameName(game);
    if (joinedCount < networkCommand.GetNumberOfPlayersInGame(game.c_str()) - 1) return;
    allJoined = true;
    if (CAppShell* app = CShellManager().GetAppShell()) {
        MessageInput all{0, SHELLMSG_ALL_JOINED, 0, 0};
        app->OnMessage(&all);
    }
}
