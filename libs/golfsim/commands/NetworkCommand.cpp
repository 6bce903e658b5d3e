// The network connection: a thin face on the lobby service (net/LobbyService).
// Without a connection every operation answers "not available" (0 for int and
// unsigned long results, false, empty texts; ids as NetworkCommand.h says).
#include "engine/NetworkCommand.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/net/LobbyService.h"
#include "engine/ShellInput.h"

namespace {
// No client and no host: distinct answers, so IsGameHost is false.
constexpr int kNoClient = -1;
constexpr int kNoHost = 0;
// Holds 27 characters and the closing zero, which is why player names passed in are cut to 27
// before a lookup.
constexpr size_t kPlayerBuffer = 28;
// Room and game names share this size: 35 characters and the closing zero, the same 35 that
// lookups by room or game name use.
constexpr size_t kGameBuffer = 36;
// Bytes for one golfer in the player list: the kind at 0, the golfer image from 1, the current
// record from 25415, the owner at 26117 (4 bytes), the suspended flag at 26121, the alias at 26122
// and the group at 26140 (18 bytes each), so 26140 + 18 = 26158. SendPlayerList writes at these
// same offsets, so both must change together.
constexpr size_t kEntrySize = 26158;

// Empties a caller's text buffer (its size is unknown: the first byte only).
void ClearText(char* buffer) {
    // The getters call this before their checks, so a caller that ignores a 0 result still finds
    // an ended, empty text.
    if (buffer) buffer[0] = '\0';
}

// Copies a name into a caller's buffer of the size the screens hand over.
unsigned long PutName(char* buffer, size_t size, const std::string& name) {
    // The size must be at least 1, since size - 1 would wrap at 0. A 40-character name for a
    // 28-byte buffer gives n = 27 and the closing zero at index 27; a name that was cut still
    // answers 1.
    if (!buffer) return 0;
    const size_t n = std::min(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return 1;
}

// Null becomes an empty text, so optional arguments can be passed straight in.
std::string Text(const char* s, size_t max) {
    if (!s) return {};
    // The scan stops after max + 1 bytes, so a long or unended text is not read further. With max
    // 27 and 50 characters, 28 are taken and substr leaves 27.
    return std::string(s, strnlen(s, max + 1)).substr(0, max);
}

// Compares without regard to letter case, one byte at a time. The size check must come first
// because std::equal reads as many characters from b as a has. The casts keep negative char values
// away from tolower, where they are undefined.
bool Same(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Members a list index walks: everyone, or the room's members while this
// user's game runs (the lobby counts them the same way).
std::vector<const net::Member*> ListedMembers(const net::Connection& c, bool roomOnly) {
    // The pointers lead into the connection's member list, so use them before anything can change
    // that list. With roomOnly set and no record of this user, the result is empty.
    std::vector<const net::Member*> out;
    const net::Member* me = c.Me();
    for (const auto& m : c.State().members)
        if (!roomOnly || (me && Same(m.room, me->room))) out.push_back(&m);
    return out;
}

std::vector<const net::Game*> RoomGames(const net::Connection& c) {
    std::vector<const net::Game*> out;
    const net::Member* me = c.Me();
    // A user in no room has an empty room name here, which matches the games whose room is empty
    // too. The order is that of the lobby's game list, and GetGameName and GetNumberOfGames both
    // build on it so that index and count agree.
    const std::string room = me ? me->room : std::string();
    for (const auto& g : c.State().games)
        if (Same(g.room, room)) out.push_back(&g);
    return out;
}
}  // namespace

DCommand::DCommand() = default;

DCommand::~DCommand() = default;

NetworkCommand::NetworkCommand() = default;

NetworkCommand::~NetworkCommand() = default;

void NetworkCommand::Select(int connection) { connectionId = connection; }

namespace {
// Choices made while no connection exists. They belong to the whole process, not to one command,
// and the next CreateConnection takes them. The address needs its own flag because an empty
// address is a valid choice; port 0 can mean "none" because SetServerPort refuses it.
std::string g_pendingAddress;
bool g_pendingAddressSet = false;
uint16_t g_pendingPort = 0;

// Finds the connection whether or not the user is signed in. Connecting, login, refusals and
// incoming reports use it, as they must work before Live would answer.
net::Connection* Conn(int id) { return net::FindConnection(id); }
// A connection whose user is signed in to a lobby.
net::Connection* Live(int id) {
    net::Connection* c = net::FindConnection(id);
    return c && c->ClientId() > 0 && c->IsConnected() ? c : nullptr;
}
}  // namespace

int NetworkCommand::CreateConnection(NETSERVICE service) {
    const int s = static_cast<int>(service);
    // An unknown service is turned away before anything is touched, so the present connection and
    // the pending address and port stay as they were.
    if (s != net::kServiceLAN && s != net::kServiceDirectIP && s != net::kServiceInternet) return 0;
    // A disconnected connection this command made is replaced, not kept.
    if (connectionId != 0) {
        net::Connection* old = net::FindConnection(connectionId);
        if (old && !old->IsConnected()) net::DestroyConnection(old->id);
    }
    net::Connection* made = net::CreateConnection(s);
    connectionId = made->id;
    // An address and port chosen before the connection existed (the online module's).
    if (g_pendingAddressSet) {
        made->serverAddress = g_pendingAddress;
        made->serverAddressSet = true;
    }
    if (g_pendingPort) made->serverPort = g_pendingPort;
    // Cleared once used, so a later connection does not inherit this one's address or port.
    g_pendingAddressSet = false;
    g_pendingPort = 0;
    return connectionId;
}

int NetworkCommand::DestroyConnection() {
    net::Connection* c = Conn(connectionId);
    if (!c) return 0;
    net::DestroyConnection(c->id);
    // 0 stands for no connection, so a second call finds nothing and answers 0.
    connectionId = 0;
    return 1;
}

int NetworkCommand::Connect(const char* address, unsigned long port) {
    net::Connection* c = Conn(connectionId);
    return c ? c->Connect(address, port) : 0;
}

int NetworkCommand::StartConnect(const char* address, unsigned long port) {
    // StartConnect's result goes to the caller unchanged, so both classes must use the same number
    // for "still connecting"; the build stops if they drift apart.
    static_assert(kConnecting == net::Connection::kConnecting);
    net::Connection* c = Conn(connectionId);
    return c ? c->StartConnect(address, port) : 0;
}

int NetworkCommand::ConnectProgress() {
    net::Connection* c = Conn(connectionId);
    return c ? c->ConnectProgress() : 0;
}

int NetworkCommand::GetConnectFailure(std::string* where) {
    net::Connection* c = Conn(connectionId);
    // The text is written in both cases, so no old failure place survives. Without a connection
    // the answer is NETCONNECT_OK, so that value alone does not prove that a connection exists.
    if (where) *where = c ? c->connectFailureAt : std::string();
    return c ? c->connectFailure : NETCONNECT_OK;
}

int NetworkCommand::Disconnect() {
    net::Connection* c = Conn(connectionId);
    if (!c) return 0;
    c->Disconnect();
    return 1;
}

// Only the name is used; the other two arguments are ignored. The lookup is Conn because Live
// demands a client id, which a user has only after signing in.
int NetworkCommand::Login(const char* name, const char*, unsigned long) {
    net::Connection* c = Conn(connectionId);
    return c ? c->Login(name) : 0;
}

int NetworkCommand::StartLogin(const char* name) {
    net::Connection* c = Conn(connectionId);
    return c ? c->StartLogin(name) : 0;
}

bool NetworkCommand::WelcomeOverdue() {
    // Pumped first, so the question is put to the state after that pump. ListOverdue does not pump
    // and judges the state as it stands.
    net::PumpAll();
    net::Connection* c = Conn(connectionId);
    return c && c->WelcomeOverdue();
}

bool NetworkCommand::ListOverdue() {
    net::Connection* c = Conn(connectionId);
    return c && c->ListOverdue();
}

bool NetworkCommand::IsAuthenticated() {
    net::PumpAll();
    return Live(connectionId) != nullptr;
}

// Answers the number of a text, not the text. 0 covers both a missing connection and any refusal
// state other than the two listed. Conn is used so that a user who was never let in can still
// learn why.
int NetworkCommand::GetRefusalText() {
    constexpr int kTextLobbyFull = 32240;
    constexpr int kTextAddressFull = 32241;
    net::Connection* c = Conn(connectionId);
    if (!c) return 0;
    switch (c->Refusal()) {
        case net::kRefusedLobbyFull: return kTextLobbyFull;
        case net::kRefusedAddressFull: return kTextAddressFull;
        default: return 0;
    }
}

int NetworkCommand::SetServerAddress(const char* address) {
    net::Connection* c = Conn(connectionId);
    if (!address) return 0;
    uint32_t ip = 0;
    // An empty address is accepted unparsed; any other must parse as IPv4, so a host name is
    // refused. The parsed number is only a check, and the text itself is stored.
    if (*address && !net::ParseIpv4(address, &ip)) return 0;
    if (!c) {
        // Kept for the next connection made.
        g_pendingAddress = address;
        g_pendingAddressSet = true;
        return 1;
    }
    c->serverAddress = address;
    c->serverAddressSet = true;
    return 1;
}

int NetworkCommand::SetServerPort(unsigned long port) {
    net::Connection* c = Conn(connectionId);
    // The range is checked before the cast to 16 bits: 65536 would otherwise become 0, which as a
    // pending port means that none was chosen.
    if (port == 0 || port > 65535) return 0;
    if (!c) {
        g_pendingPort = static_cast<uint16_t>(port);
        return 1;
    }
    c->serverPort = static_cast<uint16_t>(port);
    return 1;
}

uint64_t NetworkCommand::TransportMs() { return net::NowMs(); }

unsigned long NetworkCommand::KeepAlive() {
    net::PumpAll();
    // Looked up after the pump, so the check sees the state the pump left behind.
    net::Connection* c = Live(connectionId);
    if (!c) return 0;
    c->KeepAlive();
    return 1;
}

int NetworkCommand::GetClientId(int client) {
    net::Connection* c = Live(connectionId);
    if (!c) return kNoClient;
    // -1 asks for this user's own id. Any other id is handed back only if the lobby lists that
    // member, so the call also tests whether a client is present.
    if (client == -1) return c->ClientId();
    return c->State().FindMember(client) ? client : kNoClient;
}

int NetworkCommand::GetClientId(const char* name) {
    net::Connection* c = Live(connectionId);
    const net::Member* m = c && name ? c->State().FindMemberByName(Text(name, 27)) : nullptr;
    return m ? m->id : kNoClient;
}

int NetworkCommand::GetHostId() {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c ? c->MyGame() : nullptr;
    return g ? g->host : kNoHost;
}

int NetworkCommand::GetHostId(const char* game) {
    net::Connection* c = Live(connectionId);
    // The search covers the lobby's games by name and is not limited to this user's room.
    const net::Game* g = c && game ? c->State().FindGame(Text(game, 35)) : nullptr;
    return g ? g->host : kNoHost;
}

// Despite the name, no room is checked: a member in another room is found as well.
int NetworkCommand::GetRoomClientId(const char* name) { return GetClientId(name); }

int NetworkCommand::GetLocalGameId() {
    CGameSettings* s = CSystemCommand().GetGameSettings();
    // Read from the local settings, so it needs no connection. Missing settings and a negative
    // group both give 0, which is also what group 0 gives.
    return s && s->WatchGroup() >= 0 ? s->WatchGroup() : 0;
}

unsigned long NetworkCommand::CreateRoom(const char* name, const char* password, int) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    // Held in a local copy so that it can be wiped after use; a null password becomes an empty
    // one.
    std::string pw = Text(password, 32);
    unsigned long r = static_cast<unsigned long>(c->StartAsk(net::kOpCreateRoom, Text(name, 35), pw));
    // Must follow StartAsk, which reads the text. explicit_bzero is used because a plain memset on
    // memory about to be freed may be optimised away.
    explicit_bzero(pw.data(), pw.size());
    return r;
}

unsigned long NetworkCommand::JoinRoom(const char* name, const char* password, bool) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    std::string pw = Text(password, 32);
    unsigned long r = static_cast<unsigned long>(c->StartAsk(net::kOpJoinRoom, Text(name, 35), pw));
    // The same wipe as in CreateRoom, again after the request has taken the password.
    explicit_bzero(pw.data(), pw.size());
    return r;
}

int NetworkCommand::AnswerProgress() {
    net::PumpAll();
    net::Connection* c = Live(connectionId);
    return c ? c->AnswerProgress() : 0;
}

unsigned long NetworkCommand::LeaveRoom() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpLeaveRoom)) : 0;
}

unsigned long NetworkCommand::GetCurrentRoomName(std::string& name) {
    net::Connection* c = Live(connectionId);
    const net::Member* me = c ? c->Me() : nullptr;
    // Assigned on every path, so the caller's old text is gone even when the answer is 0.
    name = me ? me->room : std::string();
    return name.empty() ? 0 : 1;
}

unsigned long NetworkCommand::GetRoomName(char* buffer, int index) {
    ClearText(buffer);
    net::Connection* c = Live(connectionId);
    if (!c || index < 0 || static_cast<size_t>(index) >= c->State().rooms.size()) return 0;
    return PutName(buffer, kGameBuffer, c->State().rooms[static_cast<size_t>(index)].name);
}

unsigned long NetworkCommand::GetRoomPlayerName(char* buffer, int index) {
    ClearText(buffer);
    net::Connection* c = Live(connectionId);
    if (!c) return 0;
    // The meaning of an index changes when this user's game starts. With 10 members, 4 of them in
    // the room, indexes 0 to 9 are valid before; during the game only 0 to 3 are, and 4 to 9
    // answer 0 with an empty buffer.
    auto list = ListedMembers(*c, IsGameInProgress());
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
    return PutName(buffer, kPlayerBuffer, list[static_cast<size_t>(index)]->name);
}

int NetworkCommand::GetNumberOfRooms() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<int>(c->State().rooms.size()) : 0;
}

int NetworkCommand::GetNumberOfPlayersInRoom(const char* room) {
    net::Connection* c = Live(connectionId);
    if (!c) return 0;
    const net::Member* me = c->Me();
    // Null means this user's own room, while an empty text counts the members who are in no room.
    const std::string wanted = room ? Text(room, 35) : (me ? me->room : std::string());
    int n = 0;
    for (const auto& m : c->State().members)
        if (Same(m.room, wanted)) ++n;
    return n;
}

bool NetworkCommand::IsPasswordRequired(const char* name) {
    net::Connection* c = Live(connectionId);
    const net::Room* r = c && name ? c->State().FindRoom(Text(name, 35)) : nullptr;
    return r && r->hasPassword;
}

bool NetworkCommand::IsPlayerModerator(const char* name) {
    net::Connection* c = Live(connectionId);
    const net::Member* m = c && name ? c->State().FindMemberByName(Text(name, 27)) : nullptr;
    // A member outside any room moderates nothing, so no room is looked up under an empty name.
    if (!m || m->room.empty()) return false;
    const net::Room* r = c->State().FindRoom(m->room);
    return r && r->moderator == m->id;
}

unsigned long NetworkCommand::ModeratorCommand(const char* command, const char* argument) {
    net::Connection* c = Live(connectionId);
    if (!c || !command) return 0;
    // A null argument is sent as an empty text; only the command itself is required.
    return static_cast<unsigned long>(c->Post(net::kOpModerator, Text(command, 35), Text(argument, 35)));
}

unsigned long NetworkCommand::SearchUser(const char* name) {
    net::Connection* c = Live(connectionId);
    if (!c) return 0;
    // A null name is not refused here but posted as an empty text, unlike in InvitePlayer.
    return static_cast<unsigned long>(c->Post(net::kOpSearch, Text(name, 35)));
}

unsigned long NetworkCommand::InvitePlayer(const char* name) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    return static_cast<unsigned long>(c->Post(net::kOpInvite, Text(name, 27)));
}

unsigned long NetworkCommand::InviteDecline(const char* name) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    return static_cast<unsigned long>(c->Post(net::kOpInviteDecline, Text(name, 35)));
}

unsigned long NetworkCommand::GetPlayerAlias(char* buffer, int index) {
    ClearText(buffer);
    net::Connection* c = Live(connectionId);
    // The index is a client id, not a list position as in GetRoomPlayerName; -1 stands for this
    // user.
    const net::Member* m = c ? c->State().FindMember(index == -1 ? c->ClientId() : index) : nullptr;
    return m ? PutName(buffer, kPlayerBuffer, m->name) : 0;
}

int NetworkCommand::GetNumberOfPlayers() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<int>(c->State().members.size()) : 0;
}

unsigned long NetworkCommand::CreateGame(const char* name, const char*, int) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    // The four options kept on the connection go along with the request, so choices made through
    // SetOption before the game exists reach it. The password argument is not used.
    return static_cast<unsigned long>(c->StartAsk(net::kOpCreateGame, Text(name, 35), "", c->options[0],
                                                 c->options[1], c->options[2], c->options[3]));
}

unsigned long NetworkCommand::JoinGame(const char* name, const char*, bool invited) {
    net::Connection* c = Live(connectionId);
    if (!c || !name) return 0;
    return static_cast<unsigned long>(c->StartAsk(net::kOpJoinGame, Text(name, 35), "", invited ? 1 : 0));
}

unsigned long NetworkCommand::LeaveGame() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpLeaveGame)) : 0;
}

unsigned long NetworkCommand::JoinAccept(int client) {
    net::Connection* c = Live(connectionId);
    // The two texts are empty only to reach the numeric argument, which carries the client being
    // answered.
    return c ? static_cast<unsigned long>(c->Post(net::kOpJoinAccept, "", "", client)) : 0;
}

unsigned long NetworkCommand::JoinRefuse(int client) {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpJoinRefuse, "", "", client)) : 0;
}

// Sends no request of its own: it pumps, and 1 says only that the user is signed in.
unsigned long NetworkCommand::UpdateGameList() {
    net::PumpAll();
    return Live(connectionId) ? 1 : 0;
}

unsigned long NetworkCommand::GetCurrentGameName(std::string& name) {
    net::Connection* c = Live(connectionId);
    const net::Member* me = c ? c->Me() : nullptr;
    name = me ? me->game : std::string();
    return name.empty() ? 0 : 1;
}

unsigned long NetworkCommand::GetGameName(char* buffer, int index) {
    ClearText(buffer);
    net::Connection* c = Live(connectionId);
    if (!c) return 0;
    auto games = RoomGames(*c);
    if (index < 0 || static_cast<size_t>(index) >= games.size()) return 0;
    return PutName(buffer, kGameBuffer, games[static_cast<size_t>(index)]->name);
}

unsigned long NetworkCommand::GetPlayerNameInGame(char* buffer, const char* game, int index) {
    ClearText(buffer);
    net::Connection* c = Live(connectionId);
    const net::Game* g = c && game ? c->State().FindGame(Text(game, 35)) : nullptr;
    if (!g || index < 0 || static_cast<size_t>(index) >= g->players.size()) return 0;
    // The game lists its players by client id, so the name comes from the member list. An id with
    // no member answers 0 and leaves the buffer empty.
    const net::Member* m = c->State().FindMember(g->players[static_cast<size_t>(index)]);
    return m ? PutName(buffer, kPlayerBuffer, m->name) : 0;
}

int NetworkCommand::GetNumberOfGames() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<int>(RoomGames(*c).size()) : 0;
}

int NetworkCommand::GetNumberOfPlayersInGame(const char* game) {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c && game ? c->State().FindGame(Text(game, 35)) : nullptr;
    return g ? static_cast<int>(g->players.size()) : 0;
}

int NetworkCommand::GetGameHoleNumber(const char* game) {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c && game ? c->State().FindGame(Text(game, 35)) : nullptr;
    return g ? g->hole : 0;
}

bool NetworkCommand::IsGameInProgress() {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c ? c->MyGame() : nullptr;
    return g && g->inProgress;
}

bool NetworkCommand::IsGameInProgress(const char* game) {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c && game ? c->State().FindGame(Text(game, 35)) : nullptr;
    return g && g->inProgress;
}

bool NetworkCommand::IsJoinAllowed() {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c ? c->MyGame() : nullptr;
    // Looks only at free places: a game with one player fewer than kMaxGamePlayers is open, a full
    // one is not, and whether play has begun does not matter.
    return g && g->players.size() < net::kMaxGamePlayers;
}

bool NetworkCommand::IsPlayerInGame(const char* player, const char* game) {
    net::Connection* c = Live(connectionId);
    const net::Member* m = c && player ? c->State().FindMemberByName(Text(player, 27)) : nullptr;
    if (!m || m->game.empty()) return false;
    // A null game asks whether the player is in any game at all.
    return !game || Same(m->game, Text(game, 35));
}

bool NetworkCommand::IsPresenceRequired(int client) {
    net::Connection* c = Live(connectionId);
    const net::Game* g = c ? c->MyGame() : nullptr;
    // Only the host of this user's own game has to be present; without a game nobody has to.
    return g && g->host == client;
}

namespace {
// The game's value of one multiplayer option, else this machine's choice.
int Option(int connectionId, int index) {
    // Live is not used, so options can be read and chosen before signing in. The client id is
    // tested before the game is asked for.
    net::Connection* c = net::FindConnection(connectionId);
    if (!c) return 0;
    const net::Game* g = c->ClientId() > 0 ? c->MyGame() : nullptr;
    // Inside a game its value wins over the local one: with 2 chosen here and 1 in the game, the
    // answer is 1. The index must be 0 to 3, as the array is not checked.
    return g ? g->options[static_cast<size_t>(index)] : c->options[index];
}

unsigned long SetOption(int connectionId, int index, int value) {
    net::Connection* c = net::FindConnection(connectionId);
    if (!c) return 0;
    // Stored before posting, because the message below is filled from this array and would
    // otherwise carry the old value.
    c->options[index] = value;
    const net::Game* g = c->ClientId() > 0 ? c->MyGame() : nullptr;
    // Only the host's change is sent, with all four options together. For anyone else, or outside
    // a game, the value is just kept here and the answer is 1.
    if (g && g->host == c->ClientId())
        return static_cast<unsigned long>(
            c->Post(net::kOpSetOptions, "", "", c->options[0], c->options[1], c->options[2], c->options[3]));
    return 1;
}
}  // namespace

// The option slots are 0 ability, 1 control method, 2 tees and 3 observers. Getters, setters and
// the messages that send options rely on this order.
int NetworkCommand::GetMultiplayerAbility() { return Option(connectionId, 0); }
int NetworkCommand::GetMultiplayerControlMethod() { return Option(connectionId, 1); }
int NetworkCommand::GetMultiplayerTees() { return Option(connectionId, 2); }
unsigned long NetworkCommand::SetMultiplayerAbility(AbilityLevel v) { return SetOption(connectionId, 0, v); }
unsigned long NetworkCommand::SetMultiplayerControlMethod(unsigned long v) {
    return SetOption(connectionId, 1, static_cast<int>(v));
}
unsigned long NetworkCommand::SetMultiplayerObservers(unsigned long v) {
    return SetOption(connectionId, 3, static_cast<int>(v));
}
unsigned long NetworkCommand::SetMultiplayerTees(TeeType v) { return SetOption(connectionId, 2, v); }

// The settings image was copied in by the session; nothing more is needed here.
unsigned long NetworkCommand::SetGameSettings() { return Live(connectionId) ? 1 : 0; }

unsigned long NetworkCommand::Send(int client, unsigned long type, unsigned long size, void* data) {
    // Null data is allowed only with size 0. Both checks come before the packet is built from the
    // caller's pointer and size.
    if (size > kMaxPacketDataSize || (size && !data)) return 0;
    NetworkPacket packet(type, 0, size, static_cast<unsigned char*>(data));
    return Send(client, &packet);
}

unsigned long NetworkCommand::Send(int client, NetworkPacket* packet) {
    net::Connection* c = Live(connectionId);
    if (!c || !packet || !packet->GetHeader()) return 0;
    return c->Relay(client, *packet) ? 1 : 0;
}

unsigned long NetworkCommand::SendChat(int client, char* text) {
    net::Connection* c = Live(connectionId);
    if (!c || !text) return 0;
    // Chat is cut to 79 characters, so a longer line is shortened rather than refused.
    return c->SendChat(client, Text(text, 79)) ? 1 : 0;
}

unsigned long NetworkCommand::SendGameFinal() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpGameFinal)) : 0;
}

unsigned long NetworkCommand::SendGameJoin() {
    net::Connection* c = Live(connectionId);
    // The operation posted is "game ready"; entering a game is asked for by JoinGame.
    return c ? static_cast<unsigned long>(c->Post(net::kOpGameReady)) : 0;
}

unsigned long NetworkCommand::SendGameSettings(int client) {
    net::Connection* c = Live(connectionId);
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (!c || !s) return 0;
    // Copies only the CBaseGameSettings part of the settings. The packet carries those raw bytes,
    // so the receiver must have the same layout.
    CBaseGameSettings image = *s;
    NetworkPacket packet(2, 0, sizeof image, reinterpret_cast<unsigned char*>(&image));
    return c->Relay(client, packet) ? 1 : 0;
}

unsigned long NetworkCommand::SendGameUpdate() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpGameUpdate)) : 0;
}

unsigned long NetworkCommand::SendGameValidate() {
    net::Connection* c = Live(connectionId);
    return c ? static_cast<unsigned long>(c->Post(net::kOpGameValidate)) : 0;
}

// The selected golfers as the player list record: type, player data, current
// record, owner, suspended flag, alias and computer group of each.
unsigned long NetworkCommand::SendPlayerList(int client) {
    net::Connection* c = Live(connectionId);
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (!c || !s) return 0;
    auto* selected = s->GetSelectedPlayers();
    // The first two bytes are kept free for the count, which is known only after the loop because
    // empty references are skipped.
    std::vector<unsigned char> record(2);
    uint16_t count = 0;
    for (int i = 0; i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (!p) continue;
        // Starts as all zeros, so unused bytes are defined and the alias and group texts end in a
        // zero without one being written.
        std::vector<unsigned char> entry(kEntrySize, 0);
        entry[0] = p->GetPlayerType();
        // The image carries the golfer's pairing, so clients pair as the host does.
        BasePlayer image = *p->GetBase();
        image.engine16b = static_cast<int16_t>(p->Pairing(-1));
        // The image starts at byte 1 and must end before the current record at 25415, so it may
        // take at most 25414 bytes; a larger BasePlayer would be partly overwritten.
        std::memcpy(entry.data() + 1, static_cast<const void*>(&image), sizeof image);
        PlayerInformation info{};
        p->GetCurrentInformation(&info);
        // Has 702 bytes before the owner field at 26117; PlayerInformation must fit in them.
        std::memcpy(entry.data() + 25415, &info, sizeof info);
        // A remote golfer with a known id keeps its own client as owner; every other golfer is put
        // under this client. So a remote golfer with id 5 is sent as 5 even when this machine
        // sends the list.
        const int32_t owner = p->IsRemote() && p->GetBase()->remoteId > 0 ? p->GetBase()->remoteId : c->ClientId();
        std::memcpy(entry.data() + 26117, &owner, 4);
        entry[26121] = (p->GetBaseFlags() & 4) ? 1 : 0;
        const net::Member* m = c->State().FindMember(owner);
        // 17 characters at most, leaving the last of the field's 18 bytes as the closing zero. An
        // owner missing from the member list gives an empty alias.
        const std::string alias = m ? m->name.substr(0, 17) : std::string();
        std::memcpy(entry.data() + 26122, alias.data(), alias.size());
        if (p->IsAIGolfer()) {
            // The cast holds only because IsAIGolfer was tested first.
            const char* group = static_cast<AIGolfer*>(p)->GetGroup();
            if (group) std::memcpy(entry.data() + 26140, group, strnlen(group, 17));
        }
        record.insert(record.end(), entry.begin(), entry.end());
        ++count;
    }
    // Counts the golfers actually written. For two of them the record is 2 + 2 * 26158 = 52318
    // bytes, and the overload called next refuses it if that exceeds the packet limit.
    std::memcpy(record.data(), &count, 2);
    return SendPlayerList(client, record.data(), static_cast<unsigned long>(record.size()));
}

unsigned long NetworkCommand::SendPlayerList(int client, const unsigned char* record, unsigned long size) {
    net::Connection* c = Live(connectionId);
    // Two bytes are the least, being the count alone, so a list without golfers can still be sent.
    if (!c || !record || size < 2 || size > kMaxPacketDataSize) return 0;
    // The packet's constructor takes a non-const pointer, hence the cast.
    NetworkPacket packet(3, 0, size, const_cast<unsigned char*>(record));
    return c->Relay(client, packet) ? 1 : 0;
}

bool NetworkCommand::HasMsg() {
    net::PumpAll();
    // Asks Conn rather than Live, so waiting reports can still be read when the user is not signed
    // in or the link is down.
    net::Connection* c = Conn(connectionId);
    return c && c->HasReport();
}

unsigned long NetworkCommand::GetMsg(MessageInput* message) {
    if (!message) return 0;
    net::PumpAll();
    net::Connection* c = Conn(connectionId);
    // 1 only when a report was put into the message; on 0 the caller should not read it.
    return c && c->NextReport(message) ? 1 : 0;
}

int NetworkCommand::SenderOf(const MessageInput& message) { return static_cast<int>(message.wParam); }

void NetworkCommand::PumpWhileBusy() { net::PumpWhileBusy(); }

void NetworkCommand::SetGolferOwner(int game, int player, int client) {
    // Without a connection the call does nothing and, having no result, does not tell the caller.
    if (net::Connection* c = Conn(connectionId)) c->SetGolferOwner(game, player, client);
}
