// Commands that are not bound to the kernel: the network connection and the
// overhead render view share this base.
#pragma once

#include <cstdint>
#include <string>

#include "engine/GameSettings.h"

class NetworkPacket;
struct MessageInput;

class DCommand {
public:
    DCommand();
    DCommand(const DCommand&) = default;
    DCommand& operator=(const DCommand&) = default;
    virtual ~DCommand();

private:
    int32_t value = 0;
};

// Network services a connection is made over (the engine's value set).
enum NETSERVICE : int {};

// Why the last Connect failed (NetworkCommand::GetConnectFailure).
enum NETCONNECTFAILURE : int {
    NETCONNECT_OK = 0,           // no failure (or no connection)
    NETCONNECT_NO_ANSWER = 1,    // the address called took no connection
    NETCONNECT_HUB_REFUSED = 2,  // a lobby answered the LAN search but took no connection
    NETCONNECT_NO_PORT = 3,      // this machine could not open a port of its own (in use, or not allowed)
    NETCONNECT_BAD_ADDRESS = 4,  // the address to call is not an IPv4 address
    NETCONNECT_NO_WELCOME = 5,   // the host took the connection and never answered the sign-in
};

// The engine's network connection, selected by its connection id.
// Results: int and unsigned long operations answer non-zero on success and 0
// on failure; GetClientId answers -1 for an unknown client and GetHostId 0
// when there is no host (ids start at 1); counts answer 0.
class NetworkCommand : public DCommand {
public:
    NetworkCommand();
    NetworkCommand(const NetworkCommand&) = default;
    NetworkCommand& operator=(const NetworkCommand&) = default;
    ~NetworkCommand() override;

    int GetConnectionId() const { return connectionId; }
    void Select(int connection);
    // This machine acts as the game's host.
    bool IsGameHost() { return GetClientId(-1) == GetHostId(); }

    // Connection and log-in.
    int CreateConnection(NETSERVICE service);
    int DestroyConnection();
    int Connect(const char* address, unsigned long port);
    // Connect without waiting: 1 connected, 0 failed, kConnecting while it
    // goes on; ConnectProgress moves it on (once a frame) and answers the same.
    static constexpr int kConnecting = 2;
    int StartConnect(const char* address, unsigned long port);
    int ConnectProgress();
    // Why the last Connect failed; where names the address and port, or the
    // port, it concerned (may be null).
    int GetConnectFailure(std::string* where);
    int Disconnect();
    // Says hello to the lobby and waits (bounded) for its welcome: 1 welcomed, 0 not.
    int Login(const char* name, const char* password, unsigned long flags);
    // The same without waiting: kConnecting while the welcome is awaited
    // (IsAuthenticated tells when it came).
    int StartLogin(const char* name);
    // The lobby's welcome is later than a sign-in waits for.
    bool WelcomeOverdue();
    // Signed in, and the lobby's list of players and games has not come
    // within the silence time-out.
    bool ListOverdue();
    bool IsAuthenticated();
    // The text id that tells why the lobby turned this machine away at its
    // sign-in (full, or its address holds all its seats); 0 when it did not.
    int GetRefusalText();
    int SetServerAddress(const char* address);
    int SetServerPort(unsigned long port);
    unsigned long KeepAlive();
    // Milliseconds of the transport's clock: real time, whatever the
    // program's frame clock does (the peers wait in real time).
    static uint64_t TransportMs();

    // Clients and hosts: -1 asks about this machine.
    int GetClientId(int client);
    int GetClientId(const char* name);
    int GetHostId();
    int GetHostId(const char* game);
    int GetRoomClientId(const char* name);
    int GetLocalGameId();

    // Creating and joining a room or a game never wait for the lobby: they
    // answer 1 or 0 at once where this machine holds the lobby, else
    // kConnecting, and AnswerProgress (once a frame) then answers the same
    // until the lobby's answer came (1 or 0), or 0 when it is 3 s late on the
    // transport's clock or the connection went. The other requests go without
    // waiting for their answer (1 when sent).
    int AnswerProgress();

    // Lobby rooms.
    unsigned long CreateRoom(const char* name, const char* password, int flags);
    unsigned long JoinRoom(const char* name, const char* password, bool observe);
    unsigned long LeaveRoom();
    unsigned long GetCurrentRoomName(std::string& name);
    unsigned long GetRoomName(char* buffer, int index);
    unsigned long GetRoomPlayerName(char* buffer, int index);
    int GetNumberOfRooms();
    int GetNumberOfPlayersInRoom(const char* room);
    bool IsPasswordRequired(const char* name);
    bool IsPlayerModerator(const char* name);
    unsigned long ModeratorCommand(const char* command, const char* argument);
    unsigned long SearchUser(const char* name);
    unsigned long InvitePlayer(const char* name);
    unsigned long InviteDecline(const char* name);
    unsigned long GetPlayerAlias(char* buffer, int index);
    int GetNumberOfPlayers();

    // Lobby games.
    unsigned long CreateGame(const char* name, const char* password, int flags);
    unsigned long JoinGame(const char* name, const char* password, bool observe);
    unsigned long LeaveGame();
    unsigned long JoinAccept(int client);
    unsigned long JoinRefuse(int client);
    unsigned long UpdateGameList();
    unsigned long GetCurrentGameName(std::string& name);
    unsigned long GetGameName(char* buffer, int index);
    unsigned long GetPlayerNameInGame(char* buffer, const char* game, int index);
    int GetNumberOfGames();
    int GetNumberOfPlayersInGame(const char* game);
    int GetGameHoleNumber(const char* game);
    bool IsGameInProgress();
    bool IsGameInProgress(const char* game);
    bool IsJoinAllowed();
    bool IsPlayerInGame(const char* player, const char* game);
    bool IsPresenceRequired(int client);

    // Multiplayer settings of the game.
    int GetMultiplayerAbility();
    int GetMultiplayerControlMethod();
    int GetMultiplayerTees();
    unsigned long SetMultiplayerAbility(AbilityLevel ability);
    unsigned long SetMultiplayerControlMethod(unsigned long method);
    unsigned long SetMultiplayerObservers(unsigned long observers);
    unsigned long SetMultiplayerTees(TeeType tees);
    unsigned long SetGameSettings();

    // Sending to the peers (client -1: all) and receiving.
    unsigned long Send(int client, unsigned long type, unsigned long size, void* data);
    unsigned long Send(int client, NetworkPacket* packet);
    unsigned long SendChat(int client, char* text);
    unsigned long SendGameFinal();
    unsigned long SendGameJoin();
    unsigned long SendGameSettings(int client);
    unsigned long SendGameUpdate();
    unsigned long SendGameValidate();
    unsigned long SendPlayerList(int client);
    bool HasMsg();
    // Fills the record with the next message; 0 when there is none.
    // wParam is the client id of the peer that sent the message (a chat line,
    // an in-game packet, game settings, a player list, the game start 1029),
    // 0 for the transport's own reports. lParam is the packet (data words 0
    // and 1, then a NUL-terminated text from byte 8, or the record the type
    // names), except for 1080 (the error code) and 1124 (0). The transport
    // owns the packet: it stays valid while the next 64 messages of the
    // connection are fetched; receivers never delete it and copy what they keep.
    unsigned long GetMsg(MessageInput* message);

    // The client id that sent a message fetched with GetMsg (0: the transport).
    static int SenderOf(const MessageInput& message);
    // Keeps the connections alive from inside a long step of the program (a
    // load, a modal box) while the frame loop does not run; cheap to call often.
    static void PumpWhileBusy();
    // Golfer ownership as the session learned it from the player list: a
    // per-golfer packet (turn start, input, swing, synchronise, drop) for that
    // game and golfer is then taken only from the owning client.
    void SetGolferOwner(int game, int player, int client);
    // Sends a player list record the caller built (u16 count, 26158-byte
    // entries); refused when the size does not match the count.
    unsigned long SendPlayerList(int client, const unsigned char* record, unsigned long size);

private:
    int32_t connectionId = 0;
    int32_t value = 0;
};
