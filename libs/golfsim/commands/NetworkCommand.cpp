// The network connection. No connection exists yet: operations answer "not available" (0 for int and
// unsigned long results, false, null, empty texts; ids as NetworkCommand.h
// documents).
#include "engine/NetworkCommand.h"

namespace {
// No client and no host: distinct answers, so IsGameHost is false.
constexpr int kNoClient = -1;
constexpr int kNoHost = 0;

// Empties a caller's text buffer (its size is unknown: the first byte only).
void ClearText(char* buffer) {
    if (buffer) buffer[0] = '\0';
}
}  // namespace

DCommand::DCommand() = default;

DCommand::~DCommand() = default;

NetworkCommand::NetworkCommand() = default;

NetworkCommand::~NetworkCommand() = default;

void NetworkCommand::Select(int connection) { connectionId = connection; }

int NetworkCommand::CreateConnection(NETSERVICE) { return 0; }
int NetworkCommand::DestroyConnection() { return 0; }
int NetworkCommand::Connect(const char*, unsigned long) { return 0; }
int NetworkCommand::Disconnect() { return 0; }
int NetworkCommand::Login(const char*, const char*, unsigned long) { return 0; }
bool NetworkCommand::IsAuthenticated() { return false; }
int NetworkCommand::SetServerAddress(const char*) { return 0; }
int NetworkCommand::SetServerPort(unsigned long) { return 0; }
unsigned long NetworkCommand::KeepAlive() { return 0; }

int NetworkCommand::GetClientId(int) { return kNoClient; }
int NetworkCommand::GetClientId(const char*) { return kNoClient; }
int NetworkCommand::GetHostId() { return kNoHost; }
int NetworkCommand::GetHostId(const char*) { return kNoHost; }
int NetworkCommand::GetRoomClientId(const char*) { return kNoClient; }
int NetworkCommand::GetLocalGameId() { return 0; }

unsigned long NetworkCommand::CreateRoom(const char*, const char*, int) { return 0; }
unsigned long NetworkCommand::JoinRoom(const char*, const char*, bool) { return 0; }
unsigned long NetworkCommand::LeaveRoom() { return 0; }
unsigned long NetworkCommand::GetCurrentRoomName(std::string& name) {
    name.clear();
    return 0;
}
unsigned long NetworkCommand::GetRoomName(char* buffer, int) {
    ClearText(buffer);
    return 0;
}
unsigned long NetworkCommand::GetRoomPlayerName(char* buffer, int) {
    ClearText(buffer);
    return 0;
}
int NetworkCommand::GetNumberOfRooms() { return 0; }
int NetworkCommand::GetNumberOfPlayersInRoom(const char*) { return 0; }
bool NetworkCommand::IsPasswordRequired(const char*) { return false; }
bool NetworkCommand::IsPlayerModerator(const char*) { return false; }
unsigned long NetworkCommand::ModeratorCommand(const char*, const char*) { return 0; }
unsigned long NetworkCommand::SearchUser(const char*) { return 0; }
unsigned long NetworkCommand::InvitePlayer(const char*) { return 0; }
unsigned long NetworkCommand::InviteDecline(const char*) { return 0; }
unsigned long NetworkCommand::GetPlayerAlias(char* buffer, int) {
    ClearText(buffer);
    return 0;
}
int NetworkCommand::GetNumberOfPlayers() { return 0; }

unsigned long NetworkCommand::CreateGame(const char*, const char*, int) { return 0; }
unsigned long NetworkCommand::JoinGame(const char*, const char*, bool) { return 0; }
unsigned long NetworkCommand::LeaveGame() { return 0; }
unsigned long NetworkCommand::JoinAccept(int) { return 0; }
unsigned long NetworkCommand::JoinRefuse(int) { return 0; }
unsigned long NetworkCommand::UpdateGameList() { return 0; }
unsigned long NetworkCommand::GetCurrentGameName(std::string& name) {
    name.clear();
    return 0;
}
unsigned long NetworkCommand::GetGameName(char* buffer, int) {
    ClearText(buffer);
    return 0;
}
unsigned long NetworkCommand::GetPlayerNameInGame(char* buffer, const char*, int) {
    ClearText(buffer);
    return 0;
}
int NetworkCommand::GetNumberOfGames() { return 0; }
int NetworkCommand::GetNumberOfPlayersInGame(const char*) { return 0; }
int NetworkCommand::GetGameHoleNumber(const char*) { return 0; }
bool NetworkCommand::IsGameInProgress() { return false; }
bool NetworkCommand::IsGameInProgress(const char*) { return false; }
bool NetworkCommand::IsJoinAllowed() { return false; }
bool NetworkCommand::IsPlayerInGame(const char*, const char*) { return false; }
bool NetworkCommand::IsPresenceRequired(int) { return false; }

int NetworkCommand::GetMultiplayerAbility() { return 0; }
int NetworkCommand::GetMultiplayerControlMethod() { return 0; }
int NetworkCommand::GetMultiplayerTees() { return 0; }
unsigned long NetworkCommand::SetMultiplayerAbility(AbilityLevel) { return 0; }
unsigned long NetworkCommand::SetMultiplayerControlMethod(unsigned long) { return 0; }
unsigned long NetworkCommand::SetMultiplayerObservers(unsigned long) { return 0; }
unsigned long NetworkCommand::SetMultiplayerTees(TeeType) { return 0; }
unsigned long NetworkCommand::SetGameSettings() { return 0; }

unsigned long NetworkCommand::Send(int, unsigned long, unsigned long, void*) { return 0; }
unsigned long NetworkCommand::Send(int, NetworkPacket*) { return 0; }
unsigned long NetworkCommand::SendChat(int, char*) { return 0; }
unsigned long NetworkCommand::SendGameFinal() { return 0; }
unsigned long NetworkCommand::SendGameJoin() { return 0; }
unsigned long NetworkCommand::SendGameSettings(int) { return 0; }
unsigned long NetworkCommand::SendGameUpdate() { return 0; }
unsigned long NetworkCommand::SendGameValidate() { return 0; }
unsigned long NetworkCommand::SendPlayerList(int) { return 0; }
bool NetworkCommand::HasMsg() { return false; }
unsigned long NetworkCommand::GetMsg(MessageInput*) { return 0; }
