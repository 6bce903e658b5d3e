#include "libs/golfsim/net/LobbyService.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <strings.h>
#include <sys/socket.h>

#include "engine/DebugLog.h"
#include "engine/NetworkCommand.h"
#include "engine/Utf8.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "engine/ShellInput.h"

namespace net {

namespace {

constexpr const char* kMainLobby = "Main Lobby";
constexpr const char* kNetworkKey = "Software\\Quorline\\Brakmoor Demo\\Network";
constexpr uint64_t kJoinAnswerMs = 30000;
constexpr uint64_t kRejoinGraceMs = 5000;
constexpr int kRequestWaitMs = 3000;
constexpr int kDiscoveryWaitMs = 300;
// Once the discovery port is found held, its holder is asked again (every
// kDiscoveryWaitMs) for this long: a busy hub answers only between its frames.
constexpr int kHolderWaitMs = 10000;
constexpr uint64_t kConnectWaitMs = 1000;  // for the hub's connection to open
constexpr size_t kDeliveredKept = 64;
constexpr uint64_t kBusyPumpMs = 50;

// Report codes the transport gives the shell tree.
constexpr int kMsgSettings = 2;
constexpr int kMsgPlayerList = 3;
constexpr int kMsgChat = 4;
constexpr int kMsgHostLost = 52;
constexpr int kMsgLobbyChat = 1065;
constexpr int kMsgRoomsChanged = 1066;
constexpr int kMsgGamesChanged = 1067;
constexpr int kMsgPlayersChanged = 1068;
constexpr int kMsgJoinRequest = 1069;
constexpr int kMsgJoined = 1070;
constexpr int kMsgJoinRefused = 1071;
constexpr int kMsgInvitation = 1074;
constexpr int kMsgInviteDeclined = 1076;
constexpr int kMsgLobbyError = 1080;
constexpr int kMsgSearchAnswer = 1082;
constexpr int kMsgLost = 1124;
constexpr int kMsgStart = 1029;
constexpr int kMsgPlayerLeft = 53;
constexpr int kMsgPlayerLeaving = 1039;

constexpr size_t kPlayerEntrySize = 26158;
constexpr size_t kPlayerEntryOwner = 26117;
constexpr size_t kSettingsImageSize = 253;

void Log(const std::string& text) {
    TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "net: %s\n", text.c_str());
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Equal length and bytes, in time that does not depend on where they differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    unsigned char diff = static_cast<unsigned char>(a.size() != b.size());
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff = static_cast<unsigned char>(diff | (x ^ y));
    }
    return diff == 0;
}

void Wipe(std::string& s) {
    if (!s.empty()) explicit_bzero(s.data(), s.size());
    s.clear();
}

// A name as the lobby keeps it: control characters dropped, bytes that are
// not UTF-8 replaced, cut to max bytes between two characters.
std::string CleanName(const std::string& raw, size_t max) {
    std::string out;
    for (unsigned char c : raw)
        if (c >= 32 && c != 127) out.push_back(static_cast<char>(c));
    out = CleanText(out);
    out.resize(utf8::CutPoint(out, max));
    return out;
}

// How a report takes a place in the queue (see the limits in LobbyService.h).
size_t RoomFor(int message) {
    switch (message) {
        case kMsgHostLost:
        case kMsgPlayerLeft:
        case kMsgPlayerLeaving:
        case kMsgLost:
        case kMsgJoinRequest:
        case kMsgJoined:
        case kMsgJoinRefused:
        case kMsgLobbyError:
            return kMaxReports;
        case kMsgChat:
        case kMsgLobbyChat:
        case kMsgRoomsChanged:
        case kMsgGamesChanged:
        case kMsgPlayersChanged:
        case kMsgInvitation:
        case kMsgInviteDeclined:
        case kMsgSearchAnswer:
            return kChatReportRoom;
        default:  // game packets, settings, player lists
            return kPacketReportRoom;
    }
}

// A member's chat lines: a burst, then a steady rate.
struct ChatRate {
    double tokens = kChatBurst;
    uint64_t last = 0;
    int dropped = 0;
    bool Take(uint64_t now) {
        if (last) tokens = std::min<double>(kChatBurst, tokens + static_cast<double>(now - last) * kChatPerSecond / 1000.0);
        last = now;
        if (tokens < 1.0) return false;
        tokens -= 1.0;
        return true;
    }
};

bool IsPerGolferPacket(const ComBuf& h) {
    switch (h.type) {
        case 7: return h.subType == 7227;
        case 8:
        case 10:
        case 44: return true;
        case 37: return h.dataSize > 0;
        default: return false;
    }
}

// Closes a socket the hub is done with, after reading what waited in it (so
// the close does not reset the link before the peer read the last frame).
void DrainAndClose(int& fd) {
    if (fd < 0) return;
    shutdown(fd, SHUT_WR);
    uint8_t buf[4096];
    for (int i = 0; i < 16 && recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++i) {
    }
    CloseSocket(fd);
}

}  // namespace

bool IsTakeOverAddress(uint32_t ipv4, uint16_t port, bool hubOnThisMachine, std::string* why) {
    auto fail = [why](const char* w) {
        if (why) *why = w;
        return false;
    };
    const uint32_t a = ntohl(ipv4);
    if (port < 1024) return fail("a port below 1024");
    if ((a >> 24) == 0) return fail("an unspecified address");
    if (a >= 0xE0000000u) return fail("a multicast or broadcast address");
    if ((a >> 24) == 127 && !hubOnThisMachine) return fail("this machine's loopback, named by a hub elsewhere");
    return true;
}

bool IsRelayableType(uint32_t type) {
    switch (type) {
        case kMsgSettings:
        case kMsgPlayerList:
        case kMsgStart:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 24:
        case 37:
        case 44:
            return true;
        default:
            return false;
    }
}

bool CheckRelay(const LobbyState& state, int sender, int target, NetworkPacket& packet, std::string* why) {
    auto fail = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    const ComBuf& h = *packet.GetHeader();
    const size_t size = packet.GetDataCapacity();
    const uint8_t* data = packet.GetData();
    const Member* from = state.FindMember(sender);
    if (!from || from->game.empty()) return fail("packet from a client in no game");
    const Game* game = state.FindGame(from->game);
    if (!game) return fail("packet for a game that is gone");
    auto inGame = [game](int id) { return std::find(game->players.begin(), game->players.end(), id) != game->players.end(); };
    if (target != -1 && !inGame(target)) return fail("packet for a client outside the sender's game");
    const bool fromHost = game->host == sender;
    if (!IsRelayableType(h.type)) return fail("packet type " + std::to_string(h.type) + " is not carried");
    auto sizeIs = [size](std::initializer_list<size_t> ok) { return std::find(ok.begin(), ok.end(), size) != ok.end(); };
    switch (h.type) {
        case kMsgSettings:
            if (!fromHost) return fail("game settings from a client that is not the host");
            if (size != kSettingsImageSize) return fail("game settings of " + std::to_string(size) + " bytes");
            return true;
        case kMsgStart:
            if (!fromHost) return fail("game start from a client that is not the host");
            if (size != 0) return fail("game start with data");
            return true;
        case kMsgPlayerList: {
            if (size < 2 || !data) return fail("player list shorter than its count");
            uint16_t count;
            std::memcpy(&count, data, 2);
            if (count > kMaxFrameBody / kPlayerEntrySize || size != 2 + count * kPlayerEntrySize)
                return fail("player list of " + std::to_string(size) + " bytes for " + std::to_string(count) +
                            " golfers");
            if (!fromHost && target != game->host) return fail("a client's player list sent past the host");
            for (size_t i = 0; i < count; ++i) {
                int32_t owner;
                std::memcpy(&owner, data + 2 + i * kPlayerEntrySize + kPlayerEntryOwner, 4);
                if (fromHost ? !inGame(owner) : owner != sender)
                    return fail("player list entry owned by client " + std::to_string(owner));
            }
            return true;
        }
        case 6: return sizeIs({4}) || fail("command packet of " + std::to_string(size) + " bytes");
        case 7:
            if (h.subType == 7200) return sizeIs({4}) || fail("go-to-hole packet of the wrong size");
            if (h.subType == 7227) return sizeIs({702}) || fail("turn-start packet of the wrong size");
            return fail("game event subtype " + std::to_string(h.subType));
        case 8: return sizeIs({0, 4, 171}) || fail("player input packet of " + std::to_string(size) + " bytes");
        case 10: return sizeIs({538}) || fail("swing packet of " + std::to_string(size) + " bytes");
        case 11: {
            if (!fromHost) return fail("wind from a client that is not the host");
            if (size != 8) return fail("wind packet of " + std::to_string(size) + " bytes");
            float w[2];
            std::memcpy(w, data, 8);
            if (!std::isfinite(w[0]) || !std::isfinite(w[1])) return fail("wind that is not finite");
            return true;
        }
        case 24: return sizeIs({0}) || fail("finish-turn packet with data");
        case 37: return sizeIs({702}) || fail("synchronise packet of " + std::to_string(size) + " bytes");
        case 44: return sizeIs({0, 171}) || fail("drop packet of " + std::to_string(size) + " bytes");
        default: return fail("packet type " + std::to_string(h.type));
    }
}

// ---- The hub ----

class Hub {
public:
    struct Peer {
        Link link;
        int id = 0;
        uint32_t ipv4 = 0;
        bool dead = false;
        uint64_t since = 0;  // accepted at
        uint32_t pingToken = 0;
        uint64_t pingSent = 0;  // the last ping went out (or the hello came)
        bool pingOpen = false;  // not answered yet
    };

    Hub(Connection& owner, int service) : owner(owner), service(service) {}
    ~Hub() {
        for (auto& p : peers) p->link.Close();
        CloseSocket(udpFd);
        for (auto& [k, pw] : passwords) Wipe(pw);
    }

    Connection& owner;
    const int service;
    LobbyState state;
    int udpFd = -1;
    std::vector<std::unique_ptr<Peer>> peers;
    std::map<std::string, std::string> passwords;  // by lower-case room name; only while the room lives
    std::set<std::string> entered;
    struct Pending {
        int joiner;
        std::string game;
        uint64_t deadline;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<int, std::string>> invitations;
    std::map<int, uint64_t> awaiting;              // members of the lobby taken over, not back yet
    std::map<int, std::vector<std::vector<uint8_t>>> held;  // frames for them
    std::map<int, ChatRate> chatRates;
    int nextId = 1;
    uint32_t pingTokens = 0;
    bool dirty = true;

    // A frame for a peer; one that lets its queue grow past kMaxQueuedOut reads nothing: dropped.
    void QueueOut(Peer& p, const std::vector<uint8_t>& frame) {
        if (p.dead || p.link.Queue(frame, kMaxQueuedOut)) return;
        Drop(p, "reads nothing, " + std::to_string(p.link.out.size()) + " bytes wait for it");
    }

    static std::string Who(const Peer& p) {
        return p.id > 0 ? "client " + std::to_string(p.id) : "connection from " + Ipv4Text(p.ipv4);
    }
    // A peer is done with: its socket closes at once (its buffers go at the end of the pump).
    static void Close(Peer& p) {
        p.dead = true;
        CloseSocket(p.link.fd);
    }
    // Drops a peer with one log line.
    void Drop(Peer& p, const std::string& why) {
        if (p.dead) return;
        owner.Refuse(Who(p) + ": " + why + "; dropped");
        Close(p);
    }
    // Tells a newcomer why it gets no seat, then closes its link.
    void TurnAway(Peer& p, int32_t reason, const std::string& why) {
        if (p.dead) return;
        owner.Refuse(Who(p) + ": " + why + "; turned away");
        p.link.out = MakeFrame(kRefused, state.hubId, reason);
        p.link.Flush();
        p.dead = true;
        DrainAndClose(p.link.fd);
    }
    // Seats held over live links from an address (the hub's own seat has no link).
    size_t SeatsAt(uint32_t ipv4) {
        size_t n = 0;
        for (const auto& p : peers)
            if (!p->dead && p->id > 0 && p->ipv4 == ipv4) ++n;
        return n;
    }

    Member* M(int id) {
        for (auto& m : state.members)
            if (m.id == id) return &m;
        return nullptr;
    }
    Game* G(const std::string& name) {
        for (auto& g : state.games)
            if (SameName(g.name, name)) return &g;
        return nullptr;
    }
    Room* R(const std::string& name) {
        for (auto& r : state.rooms)
            if (SameName(r.name, name)) return &r;
        return nullptr;
    }

    void Init(const LobbyState* from, int lostHub) {
        if (from) {
            state = *from;
            for (const auto& m : state.members) {
                nextId = std::max(nextId, m.id + 1);
                if (m.id != owner.ClientId() && m.id != lostHub) awaiting[m.id] = NowMs() + kRejoinGraceMs;
            }
            state.hubId = owner.ClientId();
            // Room passwords stayed with the old hub: such rooms take no one new.
            if (lostHub) RemoveMember(lostHub, true);
        } else {
            state.rooms.push_back(Room{kMainLobby, 0, false});
        }
        if (!R(kMainLobby)) state.rooms.insert(state.rooms.begin(), Room{kMainLobby, 0, false});
        if (service == kServiceLAN) udpFd = BindUdp(PortBase(), false);
        dirty = true;
    }

    std::string UniqueName(const std::string& wanted, int self) {
        std::string name = wanted.empty() ? std::string("Player") : wanted;
        for (int n = 2; n < 100; ++n) {
            const Member* other = state.FindMemberByName(name);
            if (!other || other->id == self) return name;
            std::string suffix = std::to_string(n);
            name = wanted.substr(0, kPlayerField - 1 - suffix.size()) + suffix;
        }
        return name;
    }

    // A seat for a member: its id, or 0 with the reason in *refusal. Only a
    // newcomer over the network (refusal given) is held to the seats of its address.
    int AddMember(const std::string& wanted, int previousId, uint32_t ipv4, uint16_t port, int32_t* refusal = nullptr) {
        int id = 0;
        if (previousId > 0 && awaiting.count(previousId) && M(previousId)) {
            id = previousId;
            awaiting.erase(previousId);
            Member* m = M(id);
            m->ipv4 = ipv4;
            m->port = port;
        } else {
            if (state.members.size() >= kMaxMembers) {
                if (refusal) *refusal = kRefusedLobbyFull;
                return 0;
            }
            if (refusal && SeatsAt(ipv4) >= kMaxSeatsPerAddress) {
                *refusal = kRefusedAddressFull;
                return 0;
            }
            id = nextId++;
            Member m;
            m.id = id;
            m.name = UniqueName(CleanName(wanted, kPlayerField - 1), id);
            m.ipv4 = ipv4;
            m.port = port;
            state.members.push_back(m);
        }
        dirty = true;
        return id;
    }

    void Send(int id, const std::vector<uint8_t>& frame) {
        if (id == owner.ClientId() && id != 0) {
            FrameHeader h;
            std::memcpy(&h, frame.data(), sizeof h);
            owner.OnHubFrame(h, frame.data() + kFrameHeaderSize, frame.size() - kFrameHeaderSize);
            return;
        }
        for (auto& p : peers)
            if (p->id == id && !p->dead) {
                QueueOut(*p, frame);
                return;
            }
        if (awaiting.count(id)) held[id].push_back(frame);
    }

    void Event(int to, int code, int word0, int word1, const std::string& text) {
        EventRecord e{};
        e.code = code;
        e.word0 = word0;
        e.word1 = word1;
        PutText(e.text, sizeof e.text, text);
        Send(to, MakeFrame(kEvent, state.hubId, e));
    }

    void Broadcast() {
        if (!dirty) return;
        dirty = false;
        state.hubId = owner.ClientId();
        std::vector<uint8_t> body = EncodeState(state);
        auto frame = MakeFrame(kState, state.hubId, body.data(), body.size());
        for (auto& p : peers)
            if (p->id > 0 && !p->dead) QueueOut(*p, frame);
        if (owner.ClientId() > 0) Send(owner.ClientId(), frame);
    }

    void CleanRooms() {
        for (size_t i = 0; i < state.rooms.size();) {
            Room& r = state.rooms[i];
            bool used = std::any_of(state.members.begin(), state.members.end(),
                                    [&](const Member& m) { return SameName(m.room, r.name); });
            const std::string key = Lower(r.name);
            if (!used && !SameName(r.name, kMainLobby) && entered.count(key)) {
                auto pw = passwords.find(key);
                if (pw != passwords.end()) {
                    Wipe(pw->second);
                    passwords.erase(pw);
                }
                entered.erase(key);
                state.rooms.erase(state.rooms.begin() + static_cast<long>(i));
                dirty = true;
                continue;
            }
            ++i;
        }
    }

    void RefusePending(const std::string& game, int host) {
        for (size_t i = 0; i < pending.size();) {
            if (SameName(pending[i].game, game)) {
                Event(pending[i].joiner, kMsgJoinRefused, 0, host, game);
                pending.erase(pending.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }

    void CancelPendingBy(int id) {
        pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const Pending& p) { return p.joiner == id; }),
                      pending.end());
    }

    void LeaveGame(int id, bool lost) {
        CancelPendingBy(id);
        Member* m = M(id);
        if (!m || m->game.empty()) return;
        Game* g = G(m->game);
        const std::string gameName = m->game;
        m->game.clear();
        dirty = true;
        if (!g) return;
        if (g->host == id) {
            std::vector<int> others = g->players;
            for (int p : others) {
                if (p == id) continue;
                if (Member* o = M(p)) o->game.clear();
                Event(p, kMsgHostLost, id, 0, gameName);
            }
            RefusePending(gameName, id);
            invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                             [&](const auto& inv) { return SameName(inv.second, gameName); }),
                              invitations.end());
            state.games.erase(std::remove_if(state.games.begin(), state.games.end(),
                                             [&](const Game& x) { return SameName(x.name, gameName); }),
                              state.games.end());
            return;
        }
        g->players.erase(std::remove(g->players.begin(), g->players.end(), id), g->players.end());
        for (int p : g->players) Event(p, lost ? kMsgPlayerLeaving : kMsgPlayerLeft, id, 0, m->name);
    }

    void RemoveMember(int id, bool lost) {
        if (!M(id)) return;
        Log("member " + std::to_string(id) + (lost ? " lost" : " left"));
        LeaveGame(id, lost);
        invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                         [id](const auto& inv) { return inv.first == id; }),
                          invitations.end());
        state.members.erase(std::remove_if(state.members.begin(), state.members.end(),
                                           [id](const Member& m) { return m.id == id; }),
                            state.members.end());
        awaiting.erase(id);
        held.erase(id);
        chatRates.erase(id);
        CleanRooms();
        dirty = true;
    }

    void SendSearchAnswer(int to, const std::string& name) {
        SearchAnswerRecord r{};
        const Member* m = state.FindMemberByName(name);
        PutText(r.user, sizeof r.user, m ? m->name : name);
        if (m) {
            r.status = m->room.empty() ? 1 : 2;
            PutText(r.room, sizeof r.room, m->room);
            PutText(r.game, sizeof r.game, m->game);
        }
        Send(to, MakeFrame(kSearchAnswer, state.hubId, r));
    }

    int Moderate(int from, const std::string& command, const std::string& argument) {
        Member* me = M(from);
        Room* room = me ? R(me->room) : nullptr;
        const bool kick = SameName(command, "kick");
        const bool hand = SameName(command, "moderator");
        if (!kick && !hand) {
            Event(from, kMsgLobbyError, kErrorNotFound, 0, command);
            return 0;
        }
        if (!room || room->moderator != from) {
            Event(from, kMsgLobbyError, kErrorNotAllowed, 0, command);
            return 0;
        }
        const Member* target = state.FindMemberByName(argument);
        if (!target || !SameName(target->room, room->name) || target->id == from) {
            Event(from, kMsgLobbyError, kErrorNotFound, 0, argument);
            return 0;
        }
        if (hand) {
            room->moderator = target->id;
        } else {
            const int id = target->id;
            M(id)->room.clear();
            Event(id, kMsgLobbyError, kErrorNotAllowed, 0, room->name);
            CleanRooms();
        }
        dirty = true;
        return 1;
    }

    int HandleRequest(int from, const RequestRecord& r) {
        Member* me = M(from);
        if (!me) return 0;
        std::string a = GetText(r.a, sizeof r.a).value_or("");
        std::string b = GetText(r.b, sizeof r.b).value_or("");
        int result = 0;
        switch (r.op) {
            case kOpCreateRoom: {
                if (a.empty() || !IsCleanName(a, kGameField - 1) || b.size() > kPasswordField - 1 || R(a) ||
                    state.rooms.size() >= kMaxRooms)
                    break;
                state.rooms.push_back(Room{a, from, !b.empty()});
                if (!b.empty()) passwords[Lower(a)] = b;
                dirty = true;
                result = 1;
                break;
            }
            case kOpJoinRoom: {
                Room* room = R(a);
                if (!room) break;
                if (SameName(me->room, room->name)) {
                    result = 1;
                    break;
                }
                if (room->hasPassword) {
                    auto pw = passwords.find(Lower(room->name));
                    if (pw == passwords.end() || !ConstantTimeEquals(pw->second, b)) {
                        Log("room join refused: wrong password");
                        break;
                    }
                }
                me->room = room->name;
                entered.insert(Lower(room->name));
                CleanRooms();
                dirty = true;
                result = 1;
                break;
            }
            case kOpLeaveRoom:
                me->room.clear();
                CleanRooms();
                dirty = true;
                result = 1;
                break;
            case kOpCreateGame: {
                if (a.empty() || !IsCleanName(a, kGameField - 1)) break;
                // The online host's port serves its own game only.
                if (service == kServiceInternet && from != owner.ClientId()) break;
                if (Game* g = G(a)) {
                    result = g->host == from ? 1 : 0;
                    break;
                }
                if (state.games.size() >= kMaxGames) break;
                LeaveGame(from, false);
                me = M(from);
                Game g;
                g.name = a;
                g.room = me->room;
                g.host = from;
                g.players = {from};
                for (int i = 0; i < 4; ++i) g.options[i] = r.args[i];
                state.games.push_back(g);
                me->game = a;
                dirty = true;
                result = 1;
                break;
            }
            case kOpJoinGame: {
                Game* g = G(a);
                if (!g) break;
                if (SameName(me->game, g->name)) {
                    result = 1;
                    break;
                }
                if (g->players.size() >= kMaxGamePlayers) break;
                const std::string gameName = g->name;
                const int host = g->host;
                // Asked already: the host is not asked again.
                if (std::any_of(pending.begin(), pending.end(),
                                [&](const Pending& p) { return p.joiner == from && SameName(p.game, gameName); })) {
                    result = 1;
                    break;
                }
                LeaveGame(from, false);
                me = M(from);
                g = G(gameName);
                if (!g) break;
                auto inv = std::find_if(invitations.begin(), invitations.end(), [&](const auto& i) {
                    return i.first == from && SameName(i.second, gameName);
                });
                // Only an invitation lets a player in unasked; an internet game's
                // host is asked too (anyone may reach its port).
                if (r.args[0] == 1 && inv != invitations.end()) {
                    if (inv != invitations.end()) invitations.erase(inv);
                    g->players.push_back(from);
                    me->game = gameName;
                    Event(from, kMsgJoined, 0, host, gameName);
                    dirty = true;
                } else {
                    pending.push_back(Pending{from, gameName, NowMs() + kJoinAnswerMs});
                    Event(host, kMsgJoinRequest, 0, from, me->name + " would like to join your game.");
                }
                result = 1;
                break;
            }
            case kOpLeaveGame:
                LeaveGame(from, false);
                result = 1;
                break;
            case kOpJoinAccept:
            case kOpJoinRefuse: {
                const int joiner = r.args[0];
                auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
                    const Game* g = G(p.game);
                    return p.joiner == joiner && g && g->host == from;
                });
                if (it == pending.end()) break;
                const std::string gameName = it->game;
                pending.erase(it);
                Game* g = G(gameName);
                Member* j = M(joiner);
                if (r.op == kOpJoinAccept && g && j && j->game.empty() && g->players.size() < kMaxGamePlayers) {
                    g->players.push_back(joiner);
                    j->game = gameName;
                    Event(joiner, kMsgJoined, 0, from, gameName);
                    dirty = true;
                } else {
                    Event(joiner, kMsgJoinRefused, 0, from, gameName);
                }
                result = 1;
                break;
            }
            case kOpInvite: {
                Game* g = G(me->game);
                if (!g || g->host != from) {
                    Event(from, kMsgLobbyError, kErrorNotAllowed, 0, a);
                    break;
                }
                const Member* t = state.FindMemberByName(a);
                if (!t) {
                    Event(from, kMsgLobbyError, kErrorNotFound, 0, a);
                    break;
                }
                if (!t->game.empty() || t->id == from) break;
                invitations.emplace_back(t->id, g->name);
                Event(t->id, kMsgInvitation, 0, from, g->name);
                result = 1;
                break;
            }
            case kOpInviteDecline: {
                Game* g = G(a);
                if (!g) break;
                invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                                 [&](const auto& i) { return i.first == from && SameName(i.second, a); }),
                                  invitations.end());
                Event(g->host, kMsgInviteDeclined, 0, from, g->name);
                result = 1;
                break;
            }
            case kOpSearch:
                SendSearchAnswer(from, CleanName(a, 25));
                result = 1;
                break;
            case kOpModerator:
                result = Moderate(from, a, b);
                break;
            case kOpGameReady:
                me->ready = true;
                dirty = true;
                result = 1;
                break;
            case kOpGameValidate:
            case kOpGameUpdate:
            case kOpGameFinal:
            case kOpSetOptions: {
                Game* g = G(me->game);
                if (!g) break;
                result = 1;
                if (g->host != from) break;  // only the host moves its game on
                if (r.op == kOpGameValidate) {
                    if (!g->inProgress) {
                        g->inProgress = true;
                        g->hole = 0;
                    } else {
                        g->hole = std::max(g->hole, 1);
                    }
                } else if (r.op == kOpGameUpdate) {
                    g->hole = std::max(g->hole, 0) + 1;
                } else if (r.op == kOpGameFinal) {
                    g->inProgress = false;
                    g->hole = 0;
                } else {
                    for (int i = 0; i < 4; ++i) g->options[i] = r.args[i];
                }
                dirty = true;
                break;
            }
            default:
                break;
        }
        Wipe(b);
        return result;
    }

    // False (the line dropped) when the member sends over its chat rate.
    bool ChatAllowed(int from) {
        ChatRate& rate = chatRates[from];
        if (rate.Take(NowMs())) {
            if (rate.dropped)
                Log("client " + std::to_string(from) + ": " + std::to_string(rate.dropped) +
                    " chat lines over its rate were dropped");
            rate.dropped = 0;
            return true;
        }
        if (rate.dropped++ == 0) Log("client " + std::to_string(from) + " chats over its rate: lines dropped");
        return false;
    }

    void Chat(int from, int target, const std::string& raw) {
        const Member* me = M(from);
        if (!me || !ChatAllowed(from)) return;
        std::string text = CleanText(raw);
        text.resize(utf8::CutPoint(text, kChatField - 1));
        ChatLineRecord line{};
        PutText(line.text, sizeof line.text, me->name + ":  " + text);
        if (target == -1) {
            line.isPrivate = 0;
            auto frame = MakeFrame(kChatLine, from, line);
            // During a running game "everyone" is the game's players, else the room.
            const Game* g = me->game.empty() ? nullptr : G(me->game);
            if (g && g->inProgress) {
                for (int p : std::vector<int>(g->players)) Send(p, frame);
                return;
            }
            const std::string room = me->room;
            for (const auto& m : state.members)
                if (SameName(m.room, room)) Send(m.id, frame);
            return;
        }
        if (!M(target)) return;
        line.isPrivate = 1;
        auto frame = MakeFrame(kChatLine, from, line);
        Send(target, frame);
        if (target != from) Send(from, frame);
    }

    void RelayFrom(int from, const uint8_t* body, size_t size) {
        int32_t target;
        std::memcpy(&target, body, 4);
        std::string why;
        auto packet = NetworkPacket::FromBytes(body + 4, size - 4, &why);
        if (!packet) {
            owner.Refuse("relay from client " + std::to_string(from) + ": " + why);
            return;
        }
        if (!CheckRelay(state, from, target, *packet, &why)) {
            owner.Refuse("relay from client " + std::to_string(from) + ": " + why);
            return;
        }
        packet->GetHeader()->SetSender(from);
        std::vector<uint8_t> bytes = packet->ToBytes();
        auto frame = MakeFrame(kDeliver, from, bytes.data(), bytes.size());
        const Game* g = G(M(from)->game);
        if (target != -1) {
            Send(target, frame);
            return;
        }
        for (int p : g->players)
            if (p != from) Send(p, frame);
    }

    // One checked frame from a member (id 0 before its hello).
    void HandleFrame(Peer* peer, int from, const FrameHeader& head, const uint8_t* body, size_t size) {
        if (from == 0 && head.type != kHello) {
            owner.Refuse("frame type " + std::to_string(head.type) + " before hello");
            if (peer) peer->dead = true;
            return;
        }
        switch (head.type) {
            case kHello: {
                if (from != 0) {
                    owner.Refuse("second hello from client " + std::to_string(from));
                    return;
                }
                HelloRecord h;
                std::memcpy(&h, body, sizeof h);
                const uint32_t address = peer ? peer->ipv4 : kLoopback;
                int32_t refusal = kRefusedLobbyFull;
                int id = AddMember(*GetText(h.name, sizeof h.name), h.previousId, address, h.listenPort, &refusal);
                if (!id) {
                    const std::string why = refusal == kRefusedAddressFull
                                                ? "the " + std::to_string(kMaxSeatsPerAddress) + " seats of " +
                                                      Ipv4Text(address) + " are taken"
                                                : "the lobby is full";
                    if (peer)
                        TurnAway(*peer, refusal, why);
                    else
                        owner.Refuse(why);
                    return;
                }
                if (peer) {
                    peer->id = id;
                    peer->pingSent = NowMs();
                }
                int32_t welcome = id;
                Broadcast();
                Send(id, MakeFrame(kWelcome, state.hubId, welcome));
                auto h2 = held.find(id);
                if (h2 != held.end()) {
                    for (auto& f : h2->second) Send(id, f);
                    held.erase(h2);
                }
                return;
            }
            case kRequest: {
                RequestRecord r;
                std::memcpy(&r, body, sizeof r);
                ReplyRecord reply{r.requestId, HandleRequest(from, r)};
                explicit_bzero(&r, sizeof r);
                Broadcast();
                Send(from, MakeFrame(kReply, state.hubId, reply));
                return;
            }
            case kChat: {
                ChatRecord c;
                std::memcpy(&c, body, sizeof c);
                Chat(from, c.target, *GetText(c.text, sizeof c.text));
                return;
            }
            case kRelay:
                RelayFrom(from, body, size);
                return;
            case kKeepAlive:
                return;
            case kPong: {
                uint32_t token;
                std::memcpy(&token, body, sizeof token);
                if (peer && peer->pingOpen && token == peer->pingToken) peer->pingOpen = false;
                return;
            }
            default:
                owner.Refuse("frame type " + std::to_string(head.type) + " is not for the hub");
                if (peer) peer->dead = true;
                return;
        }
    }

    // A new connection when kMaxLinks are open: it takes the place of the
    // oldest one still without its hello, else it is refused.
    bool MakeRoom(uint32_t address) {
        size_t open = 0;
        Peer* oldest = nullptr;
        for (auto& p : peers) {
            if (p->dead) continue;
            ++open;
            if (p->id == 0 && (!oldest || p->since < oldest->since)) oldest = p.get();
        }
        if (open < kMaxLinks) return true;
        if (oldest) {
            Drop(*oldest, "no hello yet, its place taken by a newcomer (" + std::to_string(kMaxLinks) + " links open)");
            return true;
        }
        owner.Refuse("connection from " + Ipv4Text(address) + " refused: " + std::to_string(kMaxLinks) +
                     " links open");
        return false;
    }

    // Takes new connections off the listen queue, at most kMaxLinks a pump;
    // above the cap only a few, each told the lobby is full and closed at once.
    void Accept() {
        int refused = 0;
        for (size_t taken = 0; taken < kMaxLinks && refused < kAcceptsAboveCap; ++taken) {
            uint32_t address = 0;
            int fd = AcceptTcp(ListenFd(), &address);
            if (fd < 0) break;
            if (!MakeRoom(address)) {
                auto frame = MakeFrame(kRefused, state.hubId, static_cast<int32_t>(kRefusedLobbyFull));
                send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                DrainAndClose(fd);
                ++refused;
                continue;
            }
            auto p = std::make_unique<Peer>();
            p->link.Open(fd);
            p->ipv4 = address;
            p->since = p->link.lastHeard;
            peers.push_back(std::move(p));
        }
    }

    // Reads and serves what a peer sent: whole frames, each checked at its
    // header before its body is read and in full before it is served.
    void Serve(Peer& p) {
        // Before its hello a peer may send a hello only; after it, one legal frame at most is held.
        const size_t limit = kFrameHeaderSize + (p.id > 0 ? kMaxFrameBody : sizeof(HelloRecord));
        const bool open = p.link.Read(limit);
        size_t used = 0;
        while (!p.dead) {
            std::string error;
            const uint8_t* at = p.link.in.data() + used;
            const size_t left = p.link.in.size() - used;
            auto head = PeekHeader(at, left, &error);
            if (!head) {
                if (!error.empty()) Drop(p, error);
                break;
            }
            if (!CheckHeader(*head, &error)) {
                Drop(p, error);
                break;
            }
            if (p.id == 0 && head->type != kHello) {
                Drop(p, "frame type " + std::to_string(head->type) + " before hello");
                break;
            }
            if (left < kFrameHeaderSize + head->size) break;
            const uint8_t* body = at + kFrameHeaderSize;
            used += kFrameHeaderSize + head->size;
            if (!CheckBody(head->type, body, head->size, &error)) {
                Drop(p, error);
                break;
            }
            HandleFrame(&p, p.id, *head, body, head->size);
        }
        if (!p.dead) p.link.Consume(used);
        if (!open) Close(p);
    }

    void Pump() {
        if (owner.ListenPort()) Accept();
        if (udpFd >= 0) {
            for (;;) {
                uint8_t buf[64];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                ssize_t n = recvfrom(udpFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n < 0) break;
                if (!IsDiscoveryQuery(buf, static_cast<size_t>(n))) continue;
                DiscoveryAnswer a{kAnswerMagic, 1, owner.ListenPort()};
                sendto(udpFd, &a, sizeof a, 0, reinterpret_cast<sockaddr*>(&from), len);
            }
        }
        for (size_t i = 0; i < peers.size(); ++i) {
            Peer* p = peers[i].get();
            if (p->dead) continue;
            Serve(*p);
            if (p->dead) continue;
            const uint64_t now = NowMs();
            if (p->id == 0 && now - p->since > kHelloDeadlineMs)
                Drop(*p, "no hello within " + std::to_string(kHelloDeadlineMs) + " ms");
            else if (p->id > 0 && now - p->link.lastHeard > kSilenceTimeoutMs)
                Drop(*p, "silent for " + std::to_string(now - p->link.lastHeard) + " ms");
            else if (p->id > 0 && p->pingOpen && now - p->pingSent > kSilenceTimeoutMs)
                Drop(*p, "did not answer the lobby's keep-alive for " + std::to_string(now - p->pingSent) + " ms");
        }
        for (size_t i = 0; i < peers.size();) {
            if (peers[i]->dead) {
                const int id = peers[i]->id;
                peers[i]->link.Close();
                peers.erase(peers.begin() + static_cast<long>(i));
                if (id > 0) RemoveMember(id, true);
                continue;
            }
            ++i;
        }
        const uint64_t now = NowMs();
        for (size_t i = 0; i < pending.size();) {
            if (pending[i].deadline <= now) {
                const Game* g = G(pending[i].game);
                Event(pending[i].joiner, kMsgJoinRefused, 0, g ? g->host : 0, pending[i].game);
                pending.erase(pending.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
        std::vector<int> gone;
        for (const auto& [id, deadline] : awaiting)
            if (deadline <= now) gone.push_back(id);
        for (int id : gone) RemoveMember(id, true);
        Broadcast();
        for (auto& p : peers) {
            if (p->dead) continue;
            if (p->id > 0 && !p->pingOpen && now - p->pingSent >= kKeepAliveMs) {
                p->pingToken = ++pingTokens;
                p->pingOpen = true;
                p->pingSent = now;
                QueueOut(*p, MakeFrame(kPing, state.hubId, p->pingToken));
                if (p->dead) continue;
            }
            if (!p->link.Flush()) Close(*p);
        }
    }

    int ListenFd();
};

// ---- Connection ----

Connection::Connection(int id, int service) : id(id), service(service) {}

Connection::~Connection() { Disconnect(); }

int Hub::ListenFd() { return owner.TakeListenSocket(); }

int Connection::TakeListenSocket() { return listenFd; }

const Game* Connection::MyGame() const {
    const Member* me = Me();
    return me && !me->game.empty() ? state.FindGame(me->game) : nullptr;
}

bool Connection::StartListening() {
    if (listenFd >= 0) return true;
    listenFd = ListenTcp(0, &listenPort);
    return listenFd >= 0;
}

bool Connection::BecomeHub(const LobbyState* from, int lostHub) {
    hub = std::make_unique<Hub>(*this, service);
    hub->Init(from, lostHub);
    const std::string who = "connection " + std::to_string(id);
    const std::string where = listenFd >= 0 ? "TCP " + std::to_string(listenPort) : "memory";
    if (service != kServiceLAN || hub->udpFd >= 0) {
        Log(who + " serves the lobby on " + where +
            (service == kServiceLAN ? ", answering LAN queries on UDP " + std::to_string(PortBase()) : ""));
        return true;
    }
    // Another program holds the discovery port: a new lobby could not be found there.
    const std::string held = "UDP " + std::to_string(PortBase()) + " is held by another program";
    if (!from) {
        Log(who + " could not serve the lobby: " + held);
        return false;
    }
    Log(who + " serves the lobby it took over on " + where + ", unseen by LAN queries: " + held);
    return true;
}

int Connection::ConnectFailed(int why, const std::string& at) {
    connectFailure = why;
    connectFailureAt = at;
    static const char* const kWhy[] = {"", "nobody answered at", "the lobby found took no connection at",
                                       "no port of its own could be opened:", "not an IPv4 address:",
                                       "no answer to its sign-in from"};
    Log("connection " + std::to_string(id) + " could not connect: " +
        (why > 0 && why < 6 ? kWhy[why] : "failed") + " " + at);
    return 0;
}

int Connection::Connect(const char* address, unsigned long port) {
    if (StartConnect(address, port) == kConnecting)
        PumpUntil([this] { return !Connecting(); },
                  static_cast<int>(kDiscoveryWaitMs + kHolderWaitMs + kConnectWaitMs + 1000));
    if (Connecting()) EndConnect(NETCONNECT_NO_ANSWER, Ipv4Text(opening.address) + ":" + std::to_string(opening.port));
    return connected ? 1 : 0;
}

int Connection::StartConnect(const char* address, unsigned long port) {
    if (connected) return 1;
    if (Connecting()) return kConnecting;
    connectFailure = NETCONNECT_OK;
    connectFailureAt.clear();
    refusal = 0;
    // An internet game runs between the players' programs as a direct-IP game does.
    if (service != kServiceLAN && service != kServiceDirectIP && service != kServiceInternet) return 0;
    if (service == kServiceLAN) {
        if (!StartListening()) return ConnectFailed(NETCONNECT_NO_PORT, "a TCP port");
        opening.attempt = 0;
        StartDiscovery();
        return ConnectProgress();
    }
    std::string host = address ? address : serverAddress;
    if (!address && !serverAddressSet) host = platform::RegReadString(HKEY_LOCAL_MACHINE, kNetworkKey, "HostIPAddress").value_or("");
    const uint16_t chosenPort =
        port ? static_cast<uint16_t>(port) : serverPort ? serverPort : static_cast<uint16_t>(PortBase() + 1);
    if (host.empty()) {
        listenFd = ListenTcp(chosenPort, &listenPort);
        if (listenFd < 0) return ConnectFailed(NETCONNECT_NO_PORT, "TCP " + std::to_string(chosenPort));
        BecomeHub(nullptr, 0);
        connected = true;
        return 1;
    }
    uint32_t ip = 0;
    if (!ParseIpv4(host, &ip)) return ConnectFailed(NETCONNECT_BAD_ADDRESS, CleanText(host.substr(0, 50)));
    if (!StartListening()) return ConnectFailed(NETCONNECT_NO_PORT, "a TCP port");
    StartJoin(ip, chosenPort, NETCONNECT_NO_ANSWER);
    return ConnectProgress();
}

int Connection::ConnectProgress() {
    if (Connecting()) StepConnect();
    return Connecting() ? kConnecting : connected ? 1 : 0;
}

// A discovery query to the discovery port on this machine (and the broadcast
// address when VO_NET_LAN_BROADCAST is set); its answer is looked for by
// StepConnect. The first wait is short; once the port was found held, the
// holder is asked again until kHolderWaitMs has passed.
void Connection::StartDiscovery() {
    CloseSocket(opening.udpFd);
    opening.step = Opening::kDiscovering;
    const uint64_t now = NowMs();
    opening.deadline = now + (opening.attempt == 0 ? kDiscoveryWaitMs : kHolderWaitMs);
    opening.udpFd = BindUdp(0, false);
    if (opening.udpFd < 0) return;  // no query: the wait runs out and this program serves
    SendDiscoveryQuery(now);
}

void Connection::SendDiscoveryQuery(uint64_t now) {
    opening.askAgain = now + kDiscoveryWaitMs;
    DiscoveryQuery q{kQueryMagic, 1};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(PortBase());
    to.sin_addr.s_addr = kLoopback;
    sendto(opening.udpFd, &q, sizeof q, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    const char* broadcast = std::getenv("VO_NET_LAN_BROADCAST");
    if (broadcast && *broadcast == '1') {
        int one = 1;
        setsockopt(opening.udpFd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        sendto(opening.udpFd, &q, sizeof q, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}

void Connection::StartJoin(uint32_t address, uint16_t port, int failure) {
    CloseSocket(opening.udpFd);
    hubLink.Close();
    opening.step = Opening::kJoining;
    opening.address = address;
    opening.port = port;
    opening.failure = failure;
    opening.deadline = NowMs() + kConnectWaitMs;
    opening.tcpFd = StartConnectTcp(address, port);
}

void Connection::EndConnect(int failure, const std::string& at) {
    CloseSocket(opening.udpFd);
    CloseSocket(opening.tcpFd);
    opening = Opening{};
    if (failure != NETCONNECT_OK) ConnectFailed(failure, at);
}

void Connection::StepConnect() {
    const uint64_t now = NowMs();
    if (opening.step == Opening::kDiscovering) {
        while (opening.udpFd >= 0) {
            uint8_t buf[64];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = recvfrom(opening.udpFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) break;
            auto p = ParseDiscoveryAnswer(buf, static_cast<size_t>(n));
            if (!p) {
                Refuse("discovery answer malformed");
                continue;
            }
            StartJoin(from.sin_addr.s_addr, *p, NETCONNECT_HUB_REFUSED);
            break;
        }
        if (opening.step == Opening::kDiscovering) {
            if (now < opening.deadline) {
                if (opening.attempt > 0 && opening.udpFd >= 0 && now >= opening.askAgain) SendDiscoveryQuery(now);
                return;
            }
            // Nobody answered: this program serves the lobby, unless another
            // holds the discovery port; then it asks that one again for a while.
            CloseSocket(opening.udpFd);
            if (BecomeHub(nullptr, 0)) {
                connected = true;
                EndConnect(NETCONNECT_OK, "");
                return;
            }
            hub.reset();
            if (++opening.attempt < 2) {
                StartDiscovery();
                return;
            }
            EndConnect(NETCONNECT_NO_PORT, "UDP " + std::to_string(PortBase()));
            return;
        }
    }
    // The hub's connection opening.
    const std::string at = Ipv4Text(opening.address) + ":" + std::to_string(opening.port);
    const int state = opening.tcpFd < 0 ? -1 : ConnectState(opening.tcpFd);
    if (state > 0) {
        hubLink.Open(opening.tcpFd);
        opening.tcpFd = -1;
        hubAddress = opening.address;
        hubPort = opening.port;
        connected = true;
        EndConnect(NETCONNECT_OK, "");
        return;
    }
    if (state < 0 || now >= opening.deadline) EndConnect(opening.failure, at);
}

void Connection::ServeInMemory() {
    if (connected) return;
    BecomeHub(nullptr, 0);
    connected = true;
}

int FeedHubFrames(Connection& hubOwner, const uint8_t* data, size_t size) {
    return hubOwner.FeedHub(data, size);
}

int Connection::FeedHub(const uint8_t* data, size_t size) {
    if (!hub) return 0;
    Hub::Peer peer;
    int served = 0;
    size_t used = 0;
    while (!peer.dead) {
        std::string error;
        auto head = PeekHeader(data + used, size - used, &error);
        if (!head) break;
        if (!CheckHeader(*head, &error) || (peer.id == 0 && head->type != kHello)) {
            Refuse(error.empty() ? "frame before hello" : error);
            break;
        }
        if (size - used < kFrameHeaderSize + head->size) break;
        const uint8_t* body = data + used + kFrameHeaderSize;
        used += kFrameHeaderSize + head->size;
        if (!CheckBody(head->type, body, head->size, &error)) {
            Refuse(error);
            break;
        }
        hub->HandleFrame(&peer, peer.id, *head, body, head->size);
        ++served;
    }
    if (peer.id > 0) hub->RemoveMember(peer.id, true);
    hub->Broadcast();
    return served;
}

void Connection::Disconnect() {
    EndConnect(NETCONNECT_OK, "");
    EndTakeOver();
    hub.reset();
    hubLink.Close();
    CloseSocket(listenFd);
    listenPort = 0;
    connected = false;
    welcomed = false;
    welcomeDue = 0;
    clientId = 0;
    state = LobbyState{};
    asked = Asked{};
    owners.clear();
}

int Connection::StartLogin(const char* loginName) {
    if (!connected) return 0;
    name = CleanName(loginName ? loginName : "", kPlayerField - 1);
    if (hub) {
        if (!welcomed) {
            clientId = hub->AddMember(name, 0, kLoopback, listenPort);
            welcomed = clientId > 0;
            hub->Broadcast();
        }
        return welcomed ? 1 : 0;
    }
    if (welcomed) return 1;
    if (!hubLink.IsOpen()) return 0;
    HelloRecord h{};
    PutText(h.name, sizeof h.name, name);
    h.listenPort = listenPort;
    SendToHub(MakeFrame(kHello, 0, h));
    welcomeDue = NowMs() + kRequestWaitMs;
    return kConnecting;
}

int Connection::Login(const char* loginName) {
    const int step = StartLogin(loginName);
    if (step != kConnecting) return step;
    PumpUntil([this] { return welcomed || !hubLink.IsOpen(); }, kRequestWaitMs);
    return welcomed ? 1 : 0;
}

bool Connection::ListOverdue() const {
    return welcomedAt != 0 && !listed && !hub && hubLink.IsOpen() && NowMs() - welcomedAt >= kSilenceTimeoutMs;
}

bool Connection::WelcomeOverdue() {
    if (welcomed || welcomeDue == 0 || NowMs() < welcomeDue) return false;
    if (connectFailure != NETCONNECT_NO_WELCOME)
        ConnectFailed(NETCONNECT_NO_WELCOME, Ipv4Text(hubAddress) + ":" + std::to_string(hubPort));
    return true;
}

void Connection::SendToHub(const std::vector<uint8_t>& frame) {
    if (!hubLink.IsOpen()) return;
    hubLink.out.insert(hubLink.out.end(), frame.begin(), frame.end());
    hubLink.Flush();
}

uint32_t Connection::SendRequest(uint32_t op, const std::string& a, const std::string& b, const int (&args)[4],
                                 bool* answered, int* result) {
    *answered = false;
    *result = 0;
    if (!welcomed) return 0;
    RequestRecord r{};
    r.requestId = nextRequest++;
    if (nextRequest == 0) nextRequest = 1;
    r.op = op;
    for (int i = 0; i < 4; ++i) r.args[i] = args[i];
    PutText(r.a, sizeof r.a, a);
    PutText(r.b, sizeof r.b, b);
    const uint32_t id = r.requestId;
    if (hub) {
        *result = hub->HandleRequest(clientId, r);
        *answered = true;
        hub->Broadcast();
    } else {
        SendToHub(MakeFrame(kRequest, clientId, r));
    }
    explicit_bzero(&r, sizeof r);
    return id;
}

int Connection::StartAsk(uint32_t op, const std::string& a, const std::string& b, int arg0, int arg1, int arg2,
                         int arg3) {
    asked = Asked{};
    bool answered = false;
    int result = 0;
    const uint32_t id = SendRequest(op, a, b, {arg0, arg1, arg2, arg3}, &answered, &result);
    if (id == 0) return 0;
    asked.id = id;
    asked.answered = answered;
    asked.result = result;
    asked.due = NowMs() + kAnswerWaitMs;
    return AnswerProgress();
}

int Connection::AnswerProgress() {
    if (asked.id == 0) return 0;
    if (asked.answered) return asked.result;
    if (!hubLink.IsOpen() || NowMs() >= asked.due) {
        if (!hubLink.IsOpen())
            Log("request " + std::to_string(asked.id) + " unanswered: the link to the hub closed");
        else
            Log("request " + std::to_string(asked.id) + " unanswered after " + std::to_string(kAnswerWaitMs) +
                " ms");
        asked.answered = true;
        asked.result = 0;
        return 0;
    }
    return kConnecting;
}

int Connection::Post(uint32_t op, const std::string& a, const std::string& b, int arg0, int arg1, int arg2,
                     int arg3) {
    bool answered = false;
    int result = 0;
    const uint32_t id = SendRequest(op, a, b, {arg0, arg1, arg2, arg3}, &answered, &result);
    if (id == 0) return 0;
    if (answered) return result;
    if (!hubLink.IsOpen()) return 0;
    if (op == kOpLeaveGame || op == kOpLeaveRoom) LeaveLocally(op == kOpLeaveRoom);
    return 1;
}

void Connection::LeaveLocally(bool room) {
    LobbyState next = state;
    auto me = std::find_if(next.members.begin(), next.members.end(), [&](const Member& m) { return m.id == clientId; });
    if (me == next.members.end()) return;
    if (room) {
        me->room.clear();
    } else if (!me->game.empty()) {
        const std::string game = me->game;
        me->game.clear();
        auto g = std::find_if(next.games.begin(), next.games.end(), [&](const Game& x) { return SameName(x.name, game); });
        if (g != next.games.end()) {
            if (g->host == clientId) {
                // The host's game ends with it.
                for (Member& m : next.members)
                    if (SameName(m.game, game)) m.game.clear();
                next.games.erase(g);
            } else {
                g->players.erase(std::remove(g->players.begin(), g->players.end(), clientId), g->players.end());
            }
        }
    }
    SetState(std::move(next));
}

int Connection::Request(uint32_t op, const std::string& a, const std::string& b, int arg0, int arg1, int arg2,
                        int arg3) {
    int step = StartAsk(op, a, b, arg0, arg1, arg2, arg3);
    if (step != kConnecting) return step;
    PumpUntil([&] { return (step = AnswerProgress()) != kConnecting; }, static_cast<int>(kAnswerWaitMs));
    return step == kConnecting ? 0 : step;
}

bool Connection::SendChat(int target, const std::string& text) {
    if (!welcomed) return false;
    ChatRecord c{};
    c.target = target;
    PutText(c.text, sizeof c.text, text);
    if (hub) {
        hub->Chat(clientId, target, *GetText(c.text, sizeof c.text));
        return true;
    }
    SendToHub(MakeFrame(kChat, clientId, c));
    return hubLink.IsOpen();
}

bool Connection::Relay(int target, NetworkPacket& packet) {
    if (!welcomed) return false;
    std::string why;
    if (!CheckRelay(state, clientId, target, packet, &why)) {
        Log("not sent: " + why);
        return false;
    }
    std::vector<uint8_t> bytes = packet.ToBytes();
    std::vector<uint8_t> body(4 + bytes.size());
    int32_t t = target;
    std::memcpy(body.data(), &t, 4);
    std::memcpy(body.data() + 4, bytes.data(), bytes.size());
    if (hub) {
        hub->RelayFrom(clientId, body.data(), body.size());
        return true;
    }
    SendToHub(MakeFrame(kRelay, clientId, body.data(), body.size()));
    return hubLink.IsOpen();
}

void Connection::KeepAlive() {
    if (!hub && welcomed) SendToHub(MakeFrame(kKeepAlive, clientId, nullptr, 0));
}

void Connection::Refuse(const std::string& why) {
    ++refusedCount;
    lastRefusal = why;
    Log("refused: " + why);
}

void Connection::SetGolferOwner(int game, int player, int client) { owners[{game, player}] = client; }

int Connection::GetGolferOwner(int game, int player) const {
    auto it = owners.find({game, player});
    return it == owners.end() ? 0 : it->second;
}

bool Connection::Queue(Report report) {
    if (reports.size() < RoomFor(report.message)) {
        if (dropping) Log("connection " + std::to_string(id) + ": " + std::to_string(droppedReports) +
                          " reports dropped in all, the queue has room again");
        dropping = false;
        reports.push_back(std::move(report));
        return true;
    }
    ++droppedReports;
    if (!dropping)
        Log("connection " + std::to_string(id) + ": " + std::to_string(reports.size()) +
            " reports wait; report " + std::to_string(report.message) + " and others of its kind are dropped");
    dropping = true;
    return false;
}

void Connection::Push(int message, int sender, int word0, int word1, const std::string& text) {
    if (reports.size() >= RoomFor(message)) {
        Queue(Report{message, sender, 0, nullptr});
        return;
    }
    Report r;
    r.message = message;
    r.sender = sender;
    std::vector<uint8_t> data(8 + text.size() + 1, 0);
    std::memcpy(data.data(), &word0, 4);
    std::memcpy(data.data() + 4, &word1, 4);
    std::memcpy(data.data() + 8, text.data(), text.size());
    r.packet = std::make_unique<NetworkPacket>(static_cast<unsigned long>(message), 0,
                                               static_cast<unsigned long>(data.size()), data.data());
    r.packet->GetHeader()->SetSender(sender);
    Queue(std::move(r));
}

void Connection::SetState(LobbyState next) {
    listed = true;
    auto sameMembers = [](const LobbyState& x, const LobbyState& y) {
        if (x.members.size() != y.members.size()) return false;
        for (size_t i = 0; i < x.members.size(); ++i) {
            const Member &a = x.members[i], &b = y.members[i];
            if (a.id != b.id || a.name != b.name || a.room != b.room || a.game != b.game) return false;
        }
        return true;
    };
    auto sameRooms = [](const LobbyState& x, const LobbyState& y) {
        if (x.rooms.size() != y.rooms.size()) return false;
        for (size_t i = 0; i < x.rooms.size(); ++i)
            if (x.rooms[i].name != y.rooms[i].name || x.rooms[i].moderator != y.rooms[i].moderator ||
                x.rooms[i].hasPassword != y.rooms[i].hasPassword)
                return false;
        return true;
    };
    auto sameGames = [](const LobbyState& x, const LobbyState& y) {
        if (x.games.size() != y.games.size()) return false;
        for (size_t i = 0; i < x.games.size(); ++i) {
            const Game &a = x.games[i], &b = y.games[i];
            if (a.name != b.name || a.room != b.room || a.host != b.host || a.inProgress != b.inProgress ||
                a.hole != b.hole || a.players != b.players || a.options != b.options)
                return false;
        }
        return true;
    };
    const bool rooms = !sameRooms(state, next), games = !sameGames(state, next), members = !sameMembers(state, next);
    state = std::move(next);
    if (rooms) Push(kMsgRoomsChanged, 0, 0, 0, "");
    if (games) Push(kMsgGamesChanged, 0, 0, 0, "");
    if (members) Push(kMsgPlayersChanged, 0, 0, 0, "");
}

void Connection::OnHubFrame(const FrameHeader& head, const uint8_t* body, size_t size) {
    std::string error;
    if (!CheckBody(head.type, body, size, &error)) {
        Refuse("from the hub: " + error);
        return;
    }
    switch (head.type) {
        case kWelcome: {
            int32_t id;
            std::memcpy(&id, body, 4);
            if (id <= 0) {
                Refuse("welcome with client id " + std::to_string(id));
                return;
            }
            // One welcome per sign-in: another would move this program to a seat not its own.
            if (welcomed) {
                Refuse("a second welcome, with client id " + std::to_string(id) + ", while client " +
                       std::to_string(clientId));
                return;
            }
            clientId = id;
            welcomed = true;
            welcomedAt = NowMs();
            welcomeDue = 0;
            return;
        }
        case kState: {
            auto next = DecodeState(body, size, &error);
            if (next) SetState(std::move(*next));
            return;
        }
        case kReply: {
            ReplyRecord r;
            std::memcpy(&r, body, sizeof r);
            // Only the awaited request's answer is kept; any other is dropped.
            if (asked.id != 0 && r.requestId == asked.id && !asked.answered) {
                asked.answered = true;
                asked.result = r.result;
            }
            return;
        }
        case kEvent: {
            EventRecord e;
            std::memcpy(&e, body, sizeof e);
            if (e.code == kMsgLobbyError) {
                Report r;
                r.message = kMsgLobbyError;
                r.code = e.word0;
                Queue(std::move(r));
                return;
            }
            Push(e.code, 0, e.word0, e.word1, CleanText(*GetText(e.text, sizeof e.text)));
            return;
        }
        case kChatLine: {
            ChatLineRecord c;
            std::memcpy(&c, body, sizeof c);
            const Game* g = MyGame();
            Push(g && g->inProgress ? kMsgChat : kMsgLobbyChat, head.sender, c.isPrivate ? 1 : 0, head.sender,
                 CleanText(*GetText(c.text, sizeof c.text)));
            return;
        }
        case kSearchAnswer: {
            Report r;
            r.message = kMsgSearchAnswer;
            r.packet = std::make_unique<NetworkPacket>(kMsgSearchAnswer, 0, static_cast<unsigned long>(size),
                                                       const_cast<uint8_t*>(body));
            Queue(std::move(r));
            return;
        }
        case kDeliver: {
            auto packet = NetworkPacket::FromBytes(body, size, &error);
            if (!packet) {
                Refuse("delivered packet: " + error);
                return;
            }
            const int sender = head.sender;
            if (sender == clientId || !CheckRelay(state, sender, clientId, *packet, &error)) {
                Refuse("delivered packet from client " + std::to_string(sender) + ": " + error);
                return;
            }
            const ComBuf& h = *packet->GetHeader();
            if (IsPerGolferPacket(h)) {
                const int owner = GetGolferOwner(static_cast<int>(h.gameId), static_cast<int>(h.playerId));
                if (owner != 0 && owner != sender) {
                    Refuse("packet for golfer " + std::to_string(h.gameId) + "/" + std::to_string(h.playerId) +
                           " from client " + std::to_string(sender) + ", its owner is " + std::to_string(owner));
                    return;
                }
            }
            packet->GetHeader()->SetSender(sender);
            Report r;
            r.message = static_cast<int32_t>(h.type);
            r.sender = sender;
            r.packet = std::move(packet);
            Queue(std::move(r));
            return;
        }
        case kKeepAlive:
            return;
        case kPing: {
            uint32_t token;
            std::memcpy(&token, body, sizeof token);
            SendToHub(MakeFrame(kPong, clientId, token));
            return;
        }
        case kRefused: {
            int32_t reason;
            std::memcpy(&reason, body, sizeof reason);
            Refuse(std::string("the hub turned this program away: ") +
                   (reason == kRefusedAddressFull ? "its address holds all the seats it may" : "the lobby is full"));
            // At the sign-in it is the answer; a take-over tries the next member.
            if (!welcomed && !takeOver.active) refusal = reason;
            hubLink.Close();
            return;
        }
        default:
            Refuse("frame type " + std::to_string(head.type) + " is not for a member");
            return;
    }
}

void Connection::Lost() {
    // The game of another host goes with the lobby: its host is lost here, as
    // when a new hub drops that host.
    if (const Game* g = MyGame(); g && g->host != clientId) Push(kMsgHostLost, 0, g->host, 0, g->name);
    hubLink.Close();
    EndTakeOver();
    hub.reset();
    connected = false;
    welcomed = false;
    state = LobbyState{};
    Report r;
    r.message = kMsgLost;
    Queue(std::move(r));
    Log("connection " + std::to_string(id) + " lost its lobby");
}

void Connection::OnHubLost() {
    hubLink.Close();
    if (takeOver.active) {  // the member taken as the new hub did not welcome this program
        if (takeOver.joining >= 0) takeOver.candidates[static_cast<size_t>(takeOver.joining)].step = Candidate::kFailed;
        takeOver.joining = -1;
        rejoinDeadline = 0;
        StepTakeOver();
        return;
    }
    if (!welcomed) {  // never signed in
        Lost();
        return;
    }
    StartTakeOver();
}

void Connection::StartTakeOver() {
    EndTakeOver();
    TakeOver& t = takeOver;
    t.active = true;
    t.deadline = NowMs() + kTakeOverMs;
    t.lostHub = state.hubId;
    t.last = state;
    std::vector<Member> order = state.members;
    std::sort(order.begin(), order.end(), [](const Member& x, const Member& y) { return x.id < y.id; });
    const bool hubOnThisMachine = (ntohl(hubAddress) >> 24) == 127;
    std::set<std::pair<uint32_t, uint16_t>> listed;
    for (const auto& m : order) {
        if (m.id == t.lostHub) continue;
        if (m.id == clientId) {
            // A direct-IP lobby is reached only at its host's address: alone, it is lost.
            t.mayServe = !(service == kServiceDirectIP && order.size() <= 2);
            break;
        }
        std::string why;
        if (!IsTakeOverAddress(m.ipv4, m.port, hubOnThisMachine, &why)) {
            Refuse("client " + std::to_string(m.id) + " is listed at " + why + ": not tried as the new hub");
            continue;
        }
        if (!listed.insert({m.ipv4, m.port}).second) {
            Refuse("client " + std::to_string(m.id) + " is listed at an address and port listed before: not tried");
            continue;
        }
        Candidate c;
        c.id = m.id;
        c.ipv4 = m.ipv4;
        c.port = m.port;
        t.candidates.push_back(c);
    }
    Log("connection " + std::to_string(id) + " lost its hub; " + std::to_string(t.candidates.size()) +
        " older members to try" + (t.mayServe ? ", then this program serves the lobby" : ""));
    StepTakeOver();
}

void Connection::StepTakeOver() {
    TakeOver& t = takeOver;
    const uint64_t now = NowMs();
    if (now >= t.deadline) {
        Log("connection " + std::to_string(id) + ": no new hub within " + std::to_string(kTakeOverMs) + " ms");
        Lost();
        return;
    }
    int opening = 0;
    for (auto& c : t.candidates) {
        if (c.step != Candidate::kOpening) continue;
        const int opened = ConnectState(c.fd);
        if (opened > 0) {
            c.step = Candidate::kOpen;
        } else if (opened < 0 || now - c.started >= kTakeOverConnectMs) {
            CloseSocket(c.fd);
            c.step = Candidate::kFailed;
        } else {
            ++opening;
        }
    }
    int started = 0;
    for (auto& c : t.candidates) {
        if (opening >= kTakeOverOpening || started >= kTakeOverStartsPerPump) break;
        if (c.step != Candidate::kWaiting) continue;
        ++started;
        c.started = now;
        c.fd = StartConnectTcp(c.ipv4, c.port);
        if (c.fd < 0) {
            c.step = Candidate::kFailed;
            continue;
        }
        c.step = Candidate::kOpening;
        ++opening;
    }
    // The oldest member that answers, once every older one has failed.
    for (size_t i = 0; i < t.candidates.size(); ++i) {
        Candidate& c = t.candidates[i];
        if (c.step == Candidate::kFailed) continue;
        if (c.step != Candidate::kOpen) return;
        hubLink.Open(c.fd);
        c.fd = -1;
        c.step = Candidate::kJoining;
        hubAddress = c.ipv4;
        hubPort = c.port;
        t.joining = static_cast<int>(i);
        // The younger ones are tried again should this one not welcome this program.
        for (size_t j = i + 1; j < t.candidates.size(); ++j) {
            Candidate& later = t.candidates[j];
            if (later.step == Candidate::kOpening || later.step == Candidate::kOpen) {
                CloseSocket(later.fd);
                later.step = Candidate::kWaiting;
            }
        }
        HelloRecord h{};
        PutText(h.name, sizeof h.name, name);
        h.previousId = clientId;
        h.listenPort = listenPort;
        welcomed = false;
        SendToHub(MakeFrame(kHello, clientId, h));
        rejoinDeadline = std::min(now + kRequestWaitMs, t.deadline);
        Log("connection " + std::to_string(id) + " rejoins the lobby at client " + std::to_string(c.id));
        return;
    }
    if (t.mayServe) {
        LobbyState last = std::move(t.last);
        const int lostHub = t.lostHub;
        EndTakeOver();
        welcomed = true;
        BecomeHub(&last, lostHub);
        hub->Broadcast();
        return;
    }
    Lost();
}

void Connection::EndTakeOver() {
    for (auto& c : takeOver.candidates) CloseSocket(c.fd);
    takeOver = TakeOver{};
    rejoinDeadline = 0;
}

void Connection::Pump() {
    if (Connecting()) {
        StepConnect();
        return;
    }
    if (hub) {
        hub->Pump();
        return;
    }
    if (takeOver.active && takeOver.joining < 0) {
        StepTakeOver();
        return;
    }
    if (!hubLink.IsOpen()) return;
    bool open = hubLink.Read(kFrameHeaderSize + kMaxFrameBody);
    size_t used = 0;
    while (true) {
        std::string error;
        auto head = PeekHeader(hubLink.in.data() + used, hubLink.in.size() - used, &error);
        if (head && !CheckHeader(*head, &error)) head.reset();
        if (!head) {
            if (!error.empty()) {
                Refuse("from the hub: " + error);
                open = false;
            }
            break;
        }
        if (hubLink.in.size() - used < kFrameHeaderSize + head->size) break;
        const uint8_t* body = hubLink.in.data() + used + kFrameHeaderSize;
        used += kFrameHeaderSize + head->size;
        OnHubFrame(*head, body, head->size);
        if (!hubLink.IsOpen()) break;
    }
    if (hubLink.IsOpen()) hubLink.Consume(used);
    const uint64_t now = NowMs();
    if (open && now - hubLink.lastHeard > kSilenceTimeoutMs) {
        Log("connection " + std::to_string(id) + ": the hub is silent for " + std::to_string(now - hubLink.lastHeard) +
            " ms");
        open = false;
    }
    if (open && welcomed && hubLink.out.empty() && now - hubLink.lastSent >= kKeepAliveMs)
        hubLink.out = MakeFrame(kKeepAlive, clientId, nullptr, 0);
    if (!hubLink.IsOpen()) open = false;  // the hub turned this program away
    if (open && !hubLink.Flush()) open = false;
    if (!welcomed && rejoinDeadline && NowMs() > rejoinDeadline) open = false;
    if (welcomed && takeOver.active) {
        Log("connection " + std::to_string(id) + " rejoined the lobby");
        EndTakeOver();
    }
    if (!open) {
        rejoinDeadline = 0;
        OnHubLost();
    }
}

bool Connection::NextReport(MessageInput* message) {
    if (reports.empty()) return false;
    Report r = std::move(reports.front());
    reports.pop_front();
    message->hwnd = 0;
    message->message = r.message;
    message->wParam = static_cast<uintptr_t>(r.sender > 0 ? r.sender : 0);
    if (r.packet) {
        message->lParam = reinterpret_cast<intptr_t>(r.packet.get());
        delivered.push_back(std::move(r.packet));
        while (delivered.size() > kDeliveredKept) delivered.pop_front();
    } else {
        message->lParam = r.code;
    }
    return true;
}

// ---- Connections of this process ----

namespace {
struct Registry {
    std::map<int, std::unique_ptr<Connection>> connections;
    std::vector<int> order;
    int nextId = 1;
    int pumping = 0;
    uint64_t lastPump = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Connection* CreateConnection(int service) {
    Registry& r = Reg();
    const int id = r.nextId++;
    r.connections[id] = std::make_unique<Connection>(id, service);
    r.order.push_back(id);
    return r.connections[id].get();
}

void DestroyConnection(int id) {
    Registry& r = Reg();
    r.connections.erase(id);
    r.order.erase(std::remove(r.order.begin(), r.order.end(), id), r.order.end());
}

Connection* FindConnection(int id) {
    Registry& r = Reg();
    if (id == 0) {
        if (r.order.empty()) return nullptr;
        id = r.order.back();
    }
    auto it = r.connections.find(id);
    return it == r.connections.end() ? nullptr : it->second.get();
}

void PumpAll() {
    Registry& r = Reg();
    if (r.pumping) return;
    ++r.pumping;
    const uint64_t now = NowMs();
    // A long step that did not pump shows in the log: its links were quiet that long.
    if (!r.order.empty() && r.lastPump && now - r.lastPump > kKeepAliveMs)
        Log("not pumped for " + std::to_string(now - r.lastPump) + " ms");
    r.lastPump = now;
    std::vector<int> ids = r.order;
    for (int id : ids)
        if (Connection* c = FindConnection(id)) c->Pump();
    --r.pumping;
}

void PumpWhileBusy() {
    if (NowMs() - Reg().lastPump >= kBusyPumpMs) PumpAll();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const uint64_t end = NowMs() + static_cast<uint64_t>(timeoutMs);
    for (;;) {
        PumpAll();
        if (done()) return true;
        if (NowMs() >= end) return false;
        poll(nullptr, 0, 1);
    }
}

void DestroyAllConnections() {
    Registry& r = Reg();
    r.connections.clear();
    r.order.clear();
}

}  // namespace net
