// The lobby service behind NetworkCommand.
//
// Topology. Every program that connects listens on a TCP port of its own.
// The lobby is served by one of them, the hub: for a LAN game the first
// program that found no hub by a discovery query (a UDP datagram to the
// discovery port on the loopback address, and to the broadcast address when
// VO_NET_LAN_BROADCAST is set; the hub holds that port and answers with its
// TCP port), for a direct-IP game the host, which listens on the direct-IP
// port. Every other program is a member with one TCP link to the hub. The hub
// holds the lobby (members, rooms, games) and sends every member the whole
// lobby after each change; the members answer the list queries from that
// copy. Requests (rooms, games, invitations, searches) go to the hub and are
// answered there; chat lines and in-game packets are relayed by the hub,
// which stamps each with its sender's client id and checks it first.
//
// The lobby a member holds lists every member's address and listen port and
// ids rise in joining order. When the link to the hub breaks, every member
// takes the oldest remaining member as the new hub: that one serves the lobby
// it last saw, the others reconnect to it and keep their ids; members that do
// not come back within a few seconds are dropped. The games of a departed hub
// or player are handled as any departure: the game's host leaving ends the
// game (host lost, 52, to its players), a player leaving tells the others
// (53 when it left the game, 1039 when its connection was lost).
//
// Each NetworkCommand selects one connection; connection 0 means the most
// recently created one, so every default-constructed command of the program
// sees the same connection. Several connections can live in one process (the
// tests run two or three on loopback); waiting for an answer pumps them all.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/NetworkPacket.h"
#include "libs/golfsim/net/Socket.h"
#include "libs/golfsim/net/Wire.h"

struct MessageInput;

namespace net {

// Connection services (the session kinds' values).
constexpr int kServiceLAN = 1;
constexpr int kServiceDirectIP = 3;
constexpr int kServiceInternet = 4;

// Codes of the lobby error report (1080).
constexpr int kErrorPassword = 200;   // a room's password did not match
constexpr int kErrorNotFound = 201;   // the named room, game, player or command is not there
constexpr int kErrorNotAllowed = 202; // not this user's to do (moderator, host), or full

// In-game packet kinds a peer may send, with their data sizes.
bool IsRelayableType(uint32_t type);
// Checks a relayed packet against the lobby: the sender is in a game, the
// target is in the same game, the record size fits the type, host-only kinds
// (settings 2, start 1029, wind 11) come from the game's host, a client's
// player list goes to the host and lists only the sender's golfers.
bool CheckRelay(const LobbyState& state, int sender, int target, NetworkPacket& packet, std::string* why);

class Hub;

struct Report {
    int32_t message = 0;
    int32_t sender = 0;
    intptr_t code = 0;
    std::unique_ptr<NetworkPacket> packet;
};

class Connection {
public:
    Connection(int id, int service);
    ~Connection();

    const int id;
    const int service;
    std::string serverAddress;
    uint16_t serverPort = 0;

    int Connect(const char* address, unsigned long port);
    // Serves a lobby in memory, without sockets (the fuzz harnesses).
    void ServeInMemory();
    void Disconnect();
    int Login(const char* name);
    bool IsConnected() const { return connected; }
    bool IsHub() const { return hub != nullptr; }

    int ClientId() const { return clientId; }
    const LobbyState& State() const { return state; }
    const Member* Me() const { return state.FindMember(clientId); }
    const Game* MyGame() const;

    // Sends one request to the hub and waits (bounded) for its answer; 0 when
    // there is no hub or no answer.
    int Request(uint32_t op, const std::string& a = "", const std::string& b = "", int arg0 = 0, int arg1 = 0,
                int arg2 = 0, int arg3 = 0);
    bool SendChat(int target, const std::string& text);
    bool Relay(int target, NetworkPacket& packet);
    void KeepAlive();

    bool HasReport() const { return !reports.empty(); }
    bool NextReport(MessageInput* message);

    // Golfer ownership as the session knows it: a per-golfer packet for a
    // registered golfer is taken only from its owner.
    void SetGolferOwner(int game, int player, int client);
    int GetGolferOwner(int game, int player) const;

    int options[4] = {0, 0, 0, 1};
    int refusedCount = 0;
    std::string lastRefusal;

    void Pump();
    void Refuse(const std::string& why);
    // A frame from the hub (from the socket, or straight from a local hub).
    void OnHubFrame(const FrameHeader& head, const uint8_t* body, size_t size);
    uint16_t ListenPort() const { return listenPort; }
    int TakeListenSocket();
    int FeedHub(const uint8_t* data, size_t size);

private:
    bool StartListening();
    bool BecomeHub(const LobbyState* from, int lostHub);
    bool JoinHub(uint32_t address, uint16_t port);
    bool Discover(uint32_t* address, uint16_t* port);
    void OnHubLost();
    void SendToHub(const std::vector<uint8_t>& frame);
    void Push(int message, int sender, int word0, int word1, const std::string& text);
    void SetState(LobbyState next);
    void Lost();

    bool connected = false;
    bool welcomed = false;
    int clientId = 0;
    std::string name;
    LobbyState state;
    int listenFd = -1;
    uint16_t listenPort = 0;
    Link hubLink;
    std::unique_ptr<Hub> hub;
    std::deque<Report> reports;
    std::deque<std::unique_ptr<NetworkPacket>> delivered;
    uint32_t nextRequest = 1;
    uint64_t rejoinDeadline = 0;
    std::map<uint32_t, int> replies;
    std::map<std::pair<int, int>, int> owners;
};

// Connections of this process.
Connection* CreateConnection(int service);
void DestroyConnection(int id);
// The connection a command selects (0: the most recent one), or null.
Connection* FindConnection(int id);
void PumpAll();
// Pumps every connection until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Closes every connection (tests).
void DestroyAllConnections();
// Hands a byte stream to a serving connection's hub as if one new member sent
// it: frames are split, checked and served until one is refused. Returns the
// frames served.
int FeedHubFrames(Connection& hubOwner, const uint8_t* data, size_t size);

}  // namespace net
