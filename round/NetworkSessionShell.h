// The session shells of a network game: on top of the round states they run
// one engine connection (connect, log in, wait for authentication, open the
// lobby, join and report the game, disconnect), pump the connection's
// reports into the shell tree every frame, keep the connection alive, and
// send the local packets the peers must see.
//
// What arrives from peers is checked here before the tree sees it: shell
// message ids are refused, settings, wind, player lists and options only
// from the host, golfer packets only from the client that owns the golfer,
// and every record against its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/NetworkCommand.h"
#include "engine/NetworkPacket.h"
#include "round/SessionShell.h"
#include "shell/AppStates.h"

struct MessageInput;

enum NetSessionState : int {
    NETSESSION_CONNECT = 401,
    NETSESSION_DISCONNECT = 402,
    NETSESSION_LOGIN = 403,
    NETSESSION_WAIT_AUTH = 404,
    // NETSESSION_OPEN_LOBBY (405) is declared with the application states.
    NETSESSION_GAME_SETUP = 406,
    NETSESSION_SEND_JOIN = 407,
    NETSESSION_SEND_VALIDATE = 408,
    NETSESSION_SEND_UPDATE = 409,
    NETSESSION_SEND_FINAL = 410,
    NETSESSION_FAILED = 411,
};

// Reports of the connection.
enum NetMessage : int {
    NETMSG_GAME_SETTINGS = 2,
    NETMSG_PLAYER_LIST = 3,
    NETMSG_CHAT = 4,
    NETMSG_HOST_LOST = 52,
    NETMSG_PLAYER_LEFT = 53,
    NETMSG_MULTIPLAYER_OPTIONS = 55,
    NETMSG_LOBBY_ERROR = 1080,
    NETMSG_CONNECTION_LOST = 1124,
};

namespace netsession {

// Connection services.
constexpr int kServiceLAN = 1;
constexpr int kServiceDirectIP = 3;
constexpr int kServiceInternet = 4;

constexpr unsigned long kAuthTimeout = 30000;
constexpr unsigned long kKeepAliveInterval = 60000;
constexpr size_t kChatLineLength = 55;
// Bound of one frame's pumping, so a flood of reports cannot hold the frame.
constexpr int kMaxMessagesPerFrame = 256;

// The base settings record a host sends: its size and the fields checked.
constexpr size_t kSettingsImageSize = 253;
constexpr size_t kSettingsGameTypeOffset = 8;
constexpr size_t kSettingsUserModeOffset = 19;
constexpr size_t kSettingsTourNameOffset = 162;
constexpr size_t kSettingsTourNameSize = 32;

// What the session does with a packet made on this machine.
struct Route {
    bool send;     // goes to every peer
    bool handled;  // the routing answer
};
Route RouteOf(unsigned long type, int32_t command, bool isHost);

// The chat text cut into consecutive pieces of at most kChatLineLength
// characters; the text is read only up to size bytes (or its NUL).
std::vector<std::string> SplitChat(const char* text, size_t size);

// The client that sent a report, as the transport tags it (0: the transport).
int SenderOf(const MessageInput& message);

// The packet a report carries, or null (a report whose parameter is a code,
// not a packet, gives null).
NetworkPacket* PacketOf(const MessageInput& message);

// A settings image a peer sent: exactly the base record, a network game
// type, a user mode a network game can have, and a tour name that is
// terminated and names no path.
bool AcceptSettingsImage(const uint8_t* data, size_t size, std::string* why);

// What the receiving machine knows when it checks a report.
struct PeerView {
    bool isHost = false;
    int hostId = 0;
    // The client that owns a golfer (game id, player index): its client id,
    // 0 for a golfer of this machine, -1 when there is no such golfer.
    int (*ownerOf)(void* context, int game, int player) = nullptr;
    void* context = nullptr;
};

// A peer's finish-turn marker for a golfer of the round: every machine's
// control sends its own, and a peer's has no taker here (dropped, not refused).
bool IsPeerFinishTurn(const MessageInput& message, const PeerView& view);

// True when a report from the connection may go down the shell tree.
bool AcceptReport(const MessageInput& message, const PeerView& view, std::string* why);

// A peer's packet of the round (turn records, input, swings, wind, markers,
// synchronisation, drops): one that needs this machine's round to be checked.
bool IsRoundPacket(const MessageInput& message);

// A peer's round packets that arrive before this machine has loaded its
// round (the peer loaded first): no golfer's owner is known here yet, so they
// are kept, in order and copied out of the transport, until the round is
// there to check them. Bounded: the oldest goes first when it is full.
class HeldRoundPackets {
public:
    static constexpr size_t kMaxHeld = 1024;

    // Keeps a copy of the report's packet; false when the oldest had to go.
    bool Hold(const MessageInput& message);
    // The oldest held report; its packet stays valid until the next call or Clear.
    bool Next(MessageInput* message);
    size_t Size() const { return held.size(); }
    // Packets dropped since the hold was last empty.
    int Dropped() const { return dropped; }
    void Clear();

private:
    struct Held {
        int32_t message = 0;
        uintptr_t sender = 0;
        std::unique_ptr<NetworkPacket> packet;
    };
    std::deque<Held> held;
    std::unique_ptr<NetworkPacket> current;
    int dropped = 0;
};

// Numbered stop-watches on the transport's clock (NetworkCommand::TransportMs):
// the session's network waits count the time the peers count, not the
// program's frame clock (which a fixed step moves as fast as frames come).
class NetClock : public StampClock {
public:
    NetClock();
};

// The game name the create-game form stored ("DEFAULTGAME" under Users, a
// 33-byte record): at most 32 characters, up to its first NUL; "" when missing.
std::string DefaultGameName();

}  // namespace netsession

class NetworkSessionShell : public SessionShell {
public:
    NetworkSessionShell();
    ~NetworkSessionShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    void ContinueRound() override;

    virtual void Connect();
    virtual void Disconnect();
    virtual void Login();
    virtual void WaitAuthentication();
    virtual void OpenLobby();
    virtual void StartGameSetup();
    virtual void SendGameJoin();
    virtual void SendGameValidate();
    virtual void SendGameUpdate();
    virtual void SendGameFinal();
    virtual void ConnectionFailed();
    virtual void CheckAllJoined() {}
    // The address this machine calls as a joiner (empty: it hosts or finds its hub).
    virtual std::string CalledAddress() const;
    virtual void PumpMessages();
    virtual bool OnHostBroadcast(const MessageInput* input);
    virtual bool OnJoinRequest(const MessageInput* input);
    virtual bool SendPlayerListToHost(const MessageInput* input);
    virtual bool OnValidateRequest(const MessageInput* input);
    virtual bool OnGameUpdate(const MessageInput* input);
    virtual bool OnGameFinal(const MessageInput* input);
    virtual bool OnGameSettings(const MessageInput* input);
    virtual bool OnMultiplayerOptions(const MessageInput* input);
    virtual bool OnHostLost(const MessageInput* input);
    virtual bool OnConnectError(const MessageInput* input);
    virtual bool OnCreateGame(const MessageInput* input);
    // The lobby's answer to OnCreateGame, once a frame.
    void PollCreateGame();
    // The panel shown while the answer is awaited (a child; null when none).
    CShell* CreateWaitPanel() const { return createWait; }
    virtual bool InputHandlePlayerList(const MessageInput* input);
    virtual bool RoutePacket(const MessageInput* input);
    virtual bool InputHandlePlayerLeaving(const MessageInput* input);
    virtual bool Reconnect(const MessageInput* input);
    virtual bool LeaveGame(const MessageInput* input);
    virtual bool OnDisconnectRequest(const MessageInput* input);
    virtual bool OnChat(const MessageInput* input);
    virtual bool OnJoinRefused(const MessageInput* input);
    virtual bool InputHandleLeaveGame(const MessageInput* input);

    int GetServiceId() const { return serviceId; }
    int GetJoinedCount() const { return joinedCount; }
    NetworkCommand& Network() { return networkCommand; }
    bool IsHost() { return networkCommand.GetClientId(-1) == networkCommand.GetHostId(); }
    // Reports the checks refused since the session started.
    int RefusedReports() const { return refusedReports; }

    // Tells the transport which client owns each golfer of the loaded round,
    // so it takes a golfer's packets only from that client.
    void RegisterGolferOwners();

    // A peer's round packets waiting for this machine's round to load.
    size_t HeldReports() const { return heldRoundPackets.Size(); }

protected:
    // Tells the player that no connection came about, and why (logged too).
    void TellNoConnection();
    // Tells the player the name the lobby gave when it is not the one signed in with.
    void TellNameInLobby();
    // Runs the connection state's operation; false for any other state.
    bool RunConnectionState(int state);
    netsession::PeerView MakePeerView();
    void PostAppStateOnce(int state);
    static int OwnerOf(void* session, int game, int player);
    // True once this machine's round is loaded: its golfers' owners are known.
    virtual bool HasLoadedRound() const { return levelShell != nullptr; }
    // The client that owns a golfer of the loaded round (PeerView::ownerOf).
    virtual int GolferOwner(int game, int player);
    // One report of the connection: held, dropped, refused or handed on.
    void TakeReport(const MessageInput& message);
    // Checks a report against the loaded round's owners and hands it to the tree.
    void CheckAndDeliver(const MessageInput& message);
    virtual void Deliver(const MessageInput& message);

    int32_t serviceId = 0;
    NetworkCommand networkCommand;
    int32_t joinedCount = 0;
    bool connecting = false;  // a connect is under way (NETSESSION_CONNECT comes back each frame)
    int refusedReports = 0;
    // The name this machine signed in with (Login).
    std::string signedInAs;
    // The golfer setup screen is open: it asks about players who leave.
    bool golferSetupOpen = false;
    netsession::HeldRoundPackets heldRoundPackets;
    // Requests to join this machine's game that came while its lobby was
    // being opened again after the game's creation.
    netsession::HeldRoundPackets heldJoinRequests;
    // The game's creation awaits the lobby's answer, or the lobby is queued to open.
    bool LobbyReopening();
    // Stamp 0: the sign-in wait; stamp 2: the keep-alive.
    netsession::NetClock netClock;
    // The connection whose host-lost notice was shown: its loss is not told again.
    int hostLostConnection = 0;
    bool creatingGame = false;  // the lobby's answer to the game's creation is awaited (looked at each frame)
    CShell* createWait = nullptr;  // the waiting panel meanwhile
    void EndCreateWait();
    void GiveUpCreateWait();
    // A lost connection while signing in; false when it is not this one's to tell.
    bool OnSignInLost();
};

// No lobby: the host opens the online game and decides on every request to
// join it; a joiner asks to join it and waits for the answer one frame at a
// time (online/InternetGameJoin.cpp).
class InternetSessionShell : public NetworkSessionShell {
public:
    // The joiner's frames while it enters the host's game.
    static constexpr int kStateJoining = 412;
    // kOpening: the game's creation awaits the lobby's answer; kAsking: the
    // join request does; kAwaitAnswer: the host's.
    enum class JoinStep { kNone, kOpening, kFindGame, kAsking, kAwaitAnswer };

    InternetSessionShell();
    ~InternetSessionShell() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    void OpenLobby() override;
    void CheckAllJoined() override;
    std::string CalledAddress() const override;
    bool SendPlayerListToHost(const MessageInput* input) override;

    JoinStep GetJoinStep() const { return joinStep; }

protected:
    void PollJoin();
    void FailJoin(UINT text, UINT caption);
    // Host: a request to join (1069) is put to the player while the game
    // waits for its players, else refused at once.
    bool OnJoinAsked(const MessageInput* input);

    JoinStep joinStep = JoinStep::kNone;
    netsession::NetClock joinClock;
    bool allJoined = false;
    bool asking = false;
    std::set<int> refusedClients;
    // False once the session is gone (a box's loop may outlive it).
    std::shared_ptr<bool> alive;
};

class LANSessionShell : public NetworkSessionShell {
public:
    LANSessionShell();
    void OpenLobby() override;
};

class DirectIPSessionShell : public NetworkSessionShell {
public:
    DirectIPSessionShell();
    void OpenLobby() override;
};
