// The lobby's room, invitation and buddy commands: invite, add a buddy,
// create a room, the room leaderboard, the user search and buddies dialogs,
// and joining rooms (with the password prompt when the room needs one).
#include <algorithm>
#include <cstring>

#include "controls/ListBox.h"
#include "controls/TreeList.h"
#include "engine/DebugLog.h"
#include "online/Buddies.h"
#include "online/CreateRoomShell.h"
#include "online/LobbyShell.h"
#include "online/SearchShells.h"
#include "platform/cursor.h"
#include "platform/registry.h"
#include "results/ResultsScreens.h"

namespace lobby {

bool IsSafeBuddyName(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kBuddyNameBytes - 1)) return false;
    if (name == "." || name == "..") return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '\\' || c == '/') return false;
    }
    return true;
}

}  // namespace lobby

namespace {

void LogRefusal(const char* what, const std::string& name) {
    TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "lobby: %s refused: \"%s\"", what, name.c_str());
}

// Overwrites a password before it is dropped.
void Wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

constexpr size_t kRoomPasswordMax = 32;

}  // namespace

void CLobbyShell::InvitePlayer() {
    if (!UserHosts(currentGameName)) return;
    std::string name = FirstSelectedPlayer();
    if (name.empty() || transport->IsPlayerInGame(name.c_str(), nullptr)) return;
    transport->InvitePlayer(name.c_str());
    if (playerList) playerList->SetSelection(-1, false);
    EnableButton(LOBBYCMD_INVITE, false);
}

void CLobbyShell::AddBuddy() {
    std::string name = FirstSelectedPlayer();
    // The name becomes a registry key name: no separators, no control characters.
    if (!lobby::IsSafeBuddyName(name)) {
        LogRefusal("buddy name", name);
        return;
    }
    std::string path = std::string(kContactsKey) + "\\" + name;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS)
        RegCloseKey(key);
}

void CLobbyShell::CreateRoom() {
    if (!ConfirmLeaveGame()) return;
    AddChildAndStart(new CCreateRoomShell(this));
}

void CLobbyShell::OpenSearch() { AddChildAndStart(new CSearchShell(this)); }

void CLobbyShell::OpenBuddies() {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    AddChildAndStart(new BuddiesShell(this));
}

std::vector<lobby::RoomLeaderboardRow> CLobbyShell::BuildRoomLeaderboardRows() {
    std::vector<lobby::RoomLeaderboardRow> rows;
    std::string current = CurrentRoomName();
    int rooms = std::clamp(transport->GetNumberOfRooms(), 0, 1000);
    for (int r = 0; r < rooms; ++r) {
        std::string room;
        if (!ReadRoomName(r, &room) || room != current) continue;
        int games = std::clamp(transport->GetNumberOfGames(), 0, 1000);
        for (int g = 0; g < games; ++g) {
            std::string game;
            if (!ReadGameName(g, &game)) continue;
            int players = std::clamp(transport->GetNumberOfPlayersInGame(game.c_str()), 0, 1000);
            for (int p = 0; p < players; ++p) {
                std::string player;
                if (!ReadPlayerNameInGame(game, p, &player)) continue;
                rows.push_back({player.substr(0, 17), p});
            }
        }
    }
    return rows;
}

void CLobbyShell::ShowRoomLeaderboard() {
    // Only what the transport knows: the room's players; it has no scores.
    leaderboardRows = BuildRoomLeaderboardRows();
    auto* board = new CLeaderBoardShell(false);
    board->SetCourseName(CurrentRoomName().c_str());
    for (const lobby::RoomLeaderboardRow& r : leaderboardRows) {
        auto* row = new LeaderboardData;
        row->SetName(r.name.c_str());
        row->golferIndex = r.golferIndex;
        board->AddRow(row);
    }
    AddChildAndStart(board);
}

int CLobbyShell::AskRoomPassword(std::string& password) {
    auto* prompt = new RoomPasswordShell(this);
    AddChildAndStart(prompt);
    int accepted;
    {
        ModalScope scope(this);
        accepted = prompt->RunModal();
        if (!scope.LobbyGoesOn()) return 0;
    }
    if (accepted == 0) return 0;
    const char* typed = prompt->GetPassword();
    password.assign(typed ? typed : "", typed ? strnlen(typed, kRoomPasswordMax) : 0);
    prompt->ClearPassword();
    return accepted;
}

bool CLobbyShell::JoinRoom() {
    if (asked != Asked::kNone || roomToJoin == CurrentRoomName()) return false;
    std::shared_ptr<bool> token = alive;
    if (!ConfirmLeaveGame()) return false;
    std::string password;
    if (transport->IsPasswordRequired(roomToJoin.c_str())) {
        int accepted = AskRoomPassword(password);
        if (!*token || IsEnded() || accepted == 0) {
            Wipe(password);
            return false;
        }
    }
    unsigned long joined = transport->JoinRoom(roomToJoin.c_str(), password.c_str(), true);
    Wipe(password);
    if (Asking(Asked::kJoinRoom, joined)) return true;
    if (joined != 0) {
        PushState(LOBBY_ROOM_CHANGED);
        return true;
    }
    Box(2917, 27402, 0);
    return false;
}

void CLobbyShell::JoinSelected() {
    if (!gameTree || treeInfo->GetSelectedLine(0) < 0) return;
    std::string kind = SelectedRowKind();
    if (kind == kRoomRow) {
        roomToJoin = SelectedRowName();
        JoinRoom();
    } else if (kind == kGameRow) {
        JoinSelectedGame();
    }
}
