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
// The take-over never holds up a frame: each pump starts at most a few
// non-blocking connections to the older members (oldest first, at most
// kTakeOverOpening at once, each given kTakeOverConnectMs), and the oldest one
// that opens is taken as soon as every older one has failed. The whole
// take-over has one deadline, kTakeOverMs. A member tries only addresses a hub
// could have learned from a member's own connection (the hub records the
// address its socket came from and the listen port the member's hello gave):
// no unspecified, multicast or broadcast address, no port below 1024, the
// loopback address only when the lost hub was on this machine, each address
// and port once. So a lying hub cannot freeze a member, nor make it connect
// anywhere it likes.
//
// The lobby is lost for good (report 1124) when no member can take it over:
// a member that was a player of another's game is then told first that its
// host is lost (52), as when a new hub drops the host, so the game ends the
// same way on every kind of connection.
//
// Liveness. Every link carries a frame at least every kKeepAliveMs: the hub
// sends each member a ping every kKeepAliveMs, which the member answers at
// once; a member sends a keep-alive when nothing else went. A link silent for
// kSilenceTimeoutMs is broken, as a closed one is: the hub drops a silent
// member as lost, and one that left its ping unanswered that long (bytes now
// and then do not answer it); a member takes a silent hub as gone. The times are
// the transport's real monotonic time, never the program's frame clock; the
// program pumps the transport every frame and through its long steps (a
// course loading, a blocking box: PumpWhileBusy), so a busy or slow program
// keeps its links alive, and the time-out is five keep-alives long.
//
// Limits against hostile peers. The hub holds at most kMaxLinks connections:
// a newcomer takes the place of the oldest one that has not said hello yet,
// else it is told the lobby is full and closed at once. A pump takes at most
// kMaxLinks connections off the listen queue, and above the cap at most
// kAcceptsAboveCap.
// Every link dropped is closed at once, so the open sockets stay within the
// cap and a few. One address holds at most kMaxSeatsPerAddress seats (a LAN
// game has few players on one machine; the hub's own seat is not counted). A
// newcomer the lobby has no seat for is told why (kRefused) before its link
// closes: its sign-in fails at once with the reason (RefusalReason). A connection must say hello within
// kHelloDeadlineMs, and nothing else before it. Each frame is checked at its
// header: a size its type cannot have (above the largest legal frame) is
// refused before the body is read, so a link holds at most one legal frame
// being read; at most kMaxQueuedOut bytes wait to go out to a member. Each
// member may send kChatBurst chat lines at once, then kChatPerSecond a
// second; lines over that rate are dropped. Reports wait in a queue of
// kMaxReports: chat and lobby notices take a place only while fewer than
// kChatReportRoom wait, game packets, settings and player lists while fewer
// than kPacketReportRoom wait; the rest is kept for the reports that end or
// change a game (join requests and answers, players left or lost, host
// lost, connection lost, lobby errors). Each offender (a link dropped, a
// flood of chat or reports cut) gets one log line.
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

// Liveness and limits (see above).
constexpr uint64_t kKeepAliveMs = 2000;
constexpr uint64_t kSilenceTimeoutMs = 10000;
constexpr uint64_t kHelloDeadlineMs = 5000;
constexpr size_t kMaxLinks = 64;
constexpr size_t kMaxSeatsPerAddress = 4;
constexpr int kAcceptsAboveCap = 8;
constexpr uint64_t kTakeOverMs = 8000;
constexpr uint64_t kTakeOverConnectMs = 1000;
constexpr int kTakeOverOpening = 8;
constexpr int kTakeOverStartsPerPump = 4;
constexpr size_t kMaxQueuedOut = kMaxFrameBody + (64u << 10);  // the largest frame and the lobby's own
constexpr int kChatBurst = 10;
constexpr int kChatPerSecond = 3;
constexpr size_t kMaxReports = 4096;
constexpr size_t kPacketReportRoom = 3584;
constexpr size_t kChatReportRoom = 1024;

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

// Whether a member may connect to a listed member's address and port when it
// takes the lobby over (see above); why not, when it may not.
bool IsTakeOverAddress(uint32_t ipv4, uint16_t port, bool hubOnThisMachine, std::string* why);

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
    bool serverAddressSet = false;  // an empty address set on purpose: host
    uint16_t serverPort = 0;

    // Connects, waiting (pumping) until it is done: 1 connected, 0 not.
    int Connect(const char* address, unsigned long port);
    // The same without waiting: 1 connected, 0 failed, kConnecting while a
    // discovery or a connection is under way; Pump (or ConnectProgress)
    // moves it on, never waiting.
    static constexpr int kConnecting = 2;
    int StartConnect(const char* address, unsigned long port);
    int ConnectProgress();
    bool Connecting() const { return opening.step != Opening::kNone; }
    // Why the last Connect failed (NETCONNECTFAILURE) and the address or port concerned.
    int connectFailure = 0;
    std::string connectFailureAt;
    // Serves a lobby in memory, without sockets (the fuzz harnesses).
    void ServeInMemory();
    void Disconnect();
    // Says hello and waits (pumping, bounded) for the hub's welcome: 1 welcomed, 0 not.
    int Login(const char* name);
    // The same without waiting: kConnecting while the welcome is awaited
    // (Pump takes it); WelcomeOverdue once it is later than Login would wait
    // (the failure, NETCONNECT_NO_WELCOME, then names the host's address).
    int StartLogin(const char* name);
    bool WelcomeOverdue();
    // Welcomed by a hub on another machine that sent no lobby list within
    // kSilenceTimeoutMs of the welcome (the transport's clock).
    bool ListOverdue() const;
    bool IsConnected() const { return connected; }
    bool IsHub() const { return hub != nullptr; }

    int ClientId() const { return clientId; }
    const LobbyState& State() const { return state; }
    const Member* Me() const { return state.FindMember(clientId); }
    const Game* MyGame() const;

    // Requests to the hub never wait. A request whose answer is wanted
    // (StartAsk) is the one answer this connection awaits; AnswerProgress
    // tells it (once a frame): kConnecting while awaited, else its result, 0
    // when the link closed or the answer is later than kAnswerWaitMs on the
    // transport's clock (real time, as every deadline of another machine:
    // the program's own clock may step faster than the hub can answer). Answers to any other request (Post, or one asked
    // before) are dropped when they come, matched by the request's id.
    // On the hub itself the answer is there at once.
    static constexpr uint32_t kAnswerWaitMs = 3000;
    int StartAsk(uint32_t op, const std::string& a = "", const std::string& b = "", int arg0 = 0, int arg1 = 0,
                 int arg2 = 0, int arg3 = 0);
    int AnswerProgress();
    // Sends a request whose answer nobody waits for: on the hub its result,
    // else 1 when it went to the hub, 0 when there is no hub. Leaving a game
    // or a room shows in this member's copy of the lobby at once.
    int Post(uint32_t op, const std::string& a = "", const std::string& b = "", int arg0 = 0, int arg1 = 0,
             int arg2 = 0, int arg3 = 0);
    // StartAsk, then waiting (pumping, bounded) for the answer: tools and tests.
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

    // Why the hub turned this program away at its sign-in (RefusalReason), 0 when it did not.
    int Refusal() const { return refusal; }
    // A take-over of a lost hub is under way.
    bool TakingOver() const { return takeOver.active; }

    int options[4] = {0, 0, 0, 1};
    int refusedCount = 0;
    std::string lastRefusal;
    int droppedReports = 0;  // reports the full queue had no place for

    void Pump();
    void Refuse(const std::string& why);
    // A frame from the hub (from the socket, or straight from a local hub).
    void OnHubFrame(const FrameHeader& head, const uint8_t* body, size_t size);
    uint16_t ListenPort() const { return listenPort; }
    int TakeListenSocket();
    int FeedHub(const uint8_t* data, size_t size);

private:
    bool StartListening();
    // Notes (and logs) why Connect fails; answers 0.
    int ConnectFailed(int why, const std::string& at);
    bool BecomeHub(const LobbyState* from, int lostHub);
    // The steps of a connect under way (see StartConnect).
    void StartDiscovery();
    void SendDiscoveryQuery(uint64_t now);
    void StartJoin(uint32_t address, uint16_t port, int failure);
    void StepConnect();
    void EndConnect(int failure, const std::string& at);
    void OnHubLost();
    void StartTakeOver();
    // One pump of the take-over: connections started and looked at, never waited for.
    void StepTakeOver();
    void EndTakeOver();
    void SendToHub(const std::vector<uint8_t>& frame);
    // Queues a report when its kind has a place left (see the limits above).
    bool Queue(Report report);
    void Push(int message, int sender, int word0, int word1, const std::string& text);
    void SetState(LobbyState next);
    void Lost();
    // This member's copy of the lobby follows its own leaving of its game or
    // room at once, as the hub's next lobby will.
    void LeaveLocally(bool room);
    // Builds and sends one request: its id, 0 when not signed in; *result is
    // set when this program is the hub (answered at once).
    uint32_t SendRequest(uint32_t op, const std::string& a, const std::string& b, const int (&args)[4],
                         bool* answered, int* result);

    bool connected = false;
    bool welcomed = false;
    uint64_t welcomedAt = 0;  // when a hub on another machine welcomed this program
    bool listed = false;      // a lobby list came
    uint64_t welcomeDue = 0;  // a hello is unanswered; its welcome is due by then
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
    uint64_t rejoinDeadline = 0;  // the new hub's welcome is due
    uint32_t hubAddress = 0;      // where the hub link goes
    uint16_t hubPort = 0;
    int refusal = 0;
    struct Candidate {
        enum Step { kWaiting, kOpening, kOpen, kJoining, kFailed };
        int id = 0;
        uint32_t ipv4 = 0;
        uint16_t port = 0;
        int fd = -1;
        uint64_t started = 0;
        Step step = kWaiting;
    };
    struct TakeOver {
        bool active = false;
        uint64_t deadline = 0;
        int lostHub = 0;
        bool mayServe = false;  // this program serves the lobby when every older member failed
        LobbyState last;
        std::vector<Candidate> candidates;  // the older members, oldest first
        int joining = -1;                   // the candidate whose welcome is awaited
    };
    TakeOver takeOver;
    // A connect under way: a LAN discovery query waiting for its answer, then
    // (or for a direct-IP join at once) the hub's connection opening.
    struct Opening {
        enum Step { kNone, kDiscovering, kJoining };
        Step step = kNone;
        int udpFd = -1, tcpFd = -1;
        int attempt = 0;
        uint64_t deadline = 0;
        uint64_t askAgain = 0;  // discovering: when the query is sent again
        uint32_t address = 0;
        uint16_t port = 0;
        int failure = 0;  // why it fails should the connection not open
    };
    Opening opening;
    // The one request whose answer is awaited (see StartAsk).
    struct Asked {
        uint32_t id = 0;
        bool answered = false;
        int result = 0;
        uint64_t due = 0;  // transport clock (NowMs)
    };
    Asked asked;
    std::map<std::pair<int, int>, int> owners;
    bool dropping = false;  // reports are being dropped: logged once
};

// Connections of this process.
Connection* CreateConnection(int service);
void DestroyConnection(int id);
// The connection a command selects (0: the most recent one), or null.
Connection* FindConnection(int id);
void PumpAll();
// PumpAll from inside a long step of the program (a load, a modal box),
// at most every 50 ms: keeps the links alive while the frame loop waits.
void PumpWhileBusy();
// Pumps every connection until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Closes every connection (tests).
void DestroyAllConnections();
// Hands a byte stream to a serving connection's hub as if one new member sent
// it: frames are split, checked and served until one is refused. Returns the
// frames served.
int FeedHubFrames(Connection& hubOwner, const uint8_t* data, size_t size);

}  // namespace net
