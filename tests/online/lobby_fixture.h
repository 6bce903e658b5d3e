// A lobby under a plain session shell, over a scripted transport that keeps
// the room's population as plain data and logs every action the lobby takes.
// Message boxes are answered by the test and recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/MessageManager.h"
#include "engine/NetworkPacket.h"
#include "engine/TextRes.h"
#include "online/LobbyShell.h"
#include "platform/registry.h"
#include "shell/ShellMessages.h"
#include "controls/Buttons.h"
#include "tests/online/net_settings.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

namespace lobby_test {

// Runs a lobby against a network made of plain data, so a test decides what the lobby finds and
// then reads back what it asked for. Open builds the transport, applies the test's setup, gives
// ownership to the lobby and keeps a raw pointer in net. Refresh then delivers a change event and
// runs a frame, after which the lists can be checked. Message boxes take their replies from
// answers in order and are logged in boxes. The raw pointer is good only while its lobby lives;
// finalCalls receives the log when the transport is destroyed.
struct FakeGame {
    std::string name;
    std::vector<std::string> players;
    bool inProgress = false;
    int hole = 0;
    int host = 0;
};

// Queries read the public fields, while actions append a line to calls. Joining and leaving change
// just the current game or room name: the user is not added to games or roomPlayers, so a test
// that needs that edits the data itself.
class FakeTransport : public LobbyTransport {
public:
    // Room population.
    std::vector<std::string> roomPlayers;
    // playersInGame answers IsPlayerInGame and is not derived from the players listed in games. A
    // test that wants a consistent room fills both.
    std::set<std::string> playersInGame, moderators;
    std::vector<FakeGame> games;
    std::vector<std::string> rooms;
    std::map<int, std::string> aliases;
    // This user.
    int self = 1;
    // Answers GetHostId without an argument. The host of a named game comes from that game's own
    // record, so both must be set for the user to appear as host everywhere.
    int host = 0;
    bool gameRunning = false;
    std::string currentGame, currentRoom;
    bool joinAllowed = true;
    // Zero makes the join fail: the call is still logged, but the current name stays as it was.
    unsigned long joinGameResult = 1, joinRoomResult = 1;
    std::set<std::string> passwordRooms;
    // Raw bytes for a name index (written as they stand, no NUL added).
    std::map<int, std::string> rawRoomPlayerBytes;

    std::vector<std::string> calls;
    int playerCountQueries = 0;
    // The log outlives the lobby that owns this transport.
    std::vector<std::string>* keepCallsIn = nullptr;
    ~FakeTransport() override {
        if (keepCallsIn) *keepCallsIn = calls;
    }

    // Asking for an unknown name assigns it an id, so the order of first requests matters: the
    // first name gets 100, the second 101. Room and game lookups by name share these ids.
    int Id(const std::string& name) {
        // Stable per name: 100 + position in first-seen order.
        auto it = ids.find(name);
        if (it != ids.end()) return it->second;
        int id = 100 + static_cast<int>(ids.size());
        ids[name] = id;
        return id;
    }
    // The whole log line must match, arguments included, as in "JoinRoom Locked|secret".
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    // rfind with position 0 tests just the start of the line. A short prefix counts several
    // actions: "Join" would match JoinGame, JoinRoom, JoinAccept and JoinRefuse.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    int GetNumberOfPlayers() override {
        ++playerCountQueries;
        return static_cast<int>(roomPlayers.size());
    }
    int GetNumberOfPlayersInRoom(const char*) override {
        ++playerCountQueries;
        return static_cast<int>(roomPlayers.size());
    }
    unsigned long GetRoomPlayerName(char* b, int i) override {
        // Raw bytes win over roomPlayers and skip the range check, so an index beyond the list can
        // also return a name. At most kPlayerNameBytes are copied, and a terminator is present
        // only if the test put one in.
        auto raw = rawRoomPlayerBytes.find(i);
        if (raw != rawRoomPlayerBytes.end()) {
            std::memcpy(b, raw->second.data(), std::min<size_t>(raw->second.size(), lobby::kPlayerNameBytes));
            return 1;
        }
        if (i < 0 || i >= static_cast<int>(roomPlayers.size())) return 0;
        // The last byte of the buffer is left untouched, so for a name that fills the rest the
        // caller must have cleared the buffer beforehand. The other name getters copy in the same
        // way.
        std::strncpy(b, roomPlayers[static_cast<size_t>(i)].c_str(), lobby::kPlayerNameBytes - 1);
        return 1;
    }
    int GetRoomClientId(const char* name) override { return Id(name); }
    bool IsPlayerInGame(const char* p, const char*) override { return playersInGame.count(p) != 0; }
    bool IsPlayerModerator(const char* name) override { return moderators.count(name) != 0; }
    int GetNumberOfGames() override { return static_cast<int>(games.size()); }
    unsigned long GetGameName(char* b, int i) override {
        if (i < 0 || i >= static_cast<int>(games.size())) return 0;
        std::strncpy(b, games[static_cast<size_t>(i)].name.c_str(), lobby::kGameNameBytes - 1);
        return 1;
    }
    const FakeGame* Game(const char* name) const {
        // Names are compared after cutting them to the length GetGameName hands out, so a lobby
        // that asks with a shortened name still finds its game. With duplicate names the first
        // match wins, and null finds nothing.
        for (const FakeGame& g : games)
            if (name && g.name.substr(0, lobby::kGameNameBytes - 1) == name) return &g;
        return nullptr;
    }
    int GetNumberOfPlayersInGame(const char* g) override {
        const FakeGame* game = Game(g);
        return game ? static_cast<int>(game->players.size()) : 0;
    }
    unsigned long GetPlayerNameInGame(char* b, const char* g, int i) override {
        const FakeGame* game = Game(g);
        if (!game || i < 0 || i >= static_cast<int>(game->players.size())) return 0;
        std::strncpy(b, game->players[static_cast<size_t>(i)].c_str(), lobby::kPlayerNameBytes - 1);
        return 1;
    }
    bool IsGameInProgress() override { return gameRunning; }
    bool IsGameInProgress(const char* g) override {
        const FakeGame* game = Game(g);
        return game && game->inProgress;
    }
    int GetGameHoleNumber(const char* g) override {
        const FakeGame* game = Game(g);
        return game ? game->hole : 0;
    }
    // -1 asks for this user's own id; another number is returned as it is, so 7 gives 7.
    int GetClientId(int c) override { return c == -1 ? self : c; }
    int GetClientId(const char* name) override { return Id(name); }
    int GetHostId() override { return host; }
    int GetHostId(const char* g) override {
        const FakeGame* game = Game(g);
        return game ? game->host : 0;
    }
    unsigned long GetCurrentGameName(std::string& n) override {
        n = currentGame;
        return 1;
    }
    unsigned long GetCurrentRoomName(std::string& n) override {
        n = currentRoom;
        return 1;
    }
    bool IsJoinAllowed() override { return joinAllowed; }
    unsigned long JoinGame(const char* g, const char* p, bool invited) override {
        // The last part of the line tells an invited join from one made without an invitation,
        // which is logged as "tree".
        calls.push_back(std::string("JoinGame ") + g + "|" + p + "|" + (invited ? "invited" : "tree"));
        if (joinGameResult) currentGame = g;
        return joinGameResult;
    }
    unsigned long LeaveGame() override {
        calls.push_back("LeaveGame");
        currentGame.clear();
        return 1;
    }
    unsigned long JoinRoom(const char* r, const char* p, bool) override {
        calls.push_back(std::string("JoinRoom ") + r + "|" + p);
        if (joinRoomResult) currentRoom = r;
        return joinRoomResult;
    }
    unsigned long LeaveRoom() override {
        calls.push_back("LeaveRoom");
        currentRoom.clear();
        return 1;
    }
    unsigned long SendGameSettings(int c) override {
        calls.push_back("SendGameSettings " + std::to_string(c));
        return 1;
    }
    unsigned long SendGameValidate() override {
        calls.push_back("SendGameValidate");
        return 1;
    }
    unsigned long JoinAccept(int c) override {
        calls.push_back("JoinAccept " + std::to_string(c));
        return 1;
    }
    unsigned long JoinRefuse(int c) override {
        calls.push_back("JoinRefuse " + std::to_string(c));
        return 1;
    }
    unsigned long InviteDecline(const char* g) override {
        calls.push_back(std::string("InviteDecline ") + g);
        return 1;
    }
    unsigned long GetPlayerAlias(char* b, int c) override {
        auto it = aliases.find(c);
        if (it == aliases.end()) return 0;
        std::strncpy(b, it->second.c_str(), lobby::kPlayerNameBytes - 1);
        return 1;
    }
    unsigned long SendChat(int c, const char* text) override {
        calls.push_back("SendChat " + std::to_string(c) + " " + text);
        return 1;
    }
    unsigned long ModeratorCommand(const char* c, const char* a) override {
        calls.push_back(std::string("ModeratorCommand ") + c + "|" + a);
        return 1;
    }
    unsigned long InvitePlayer(const char* name) override {
        calls.push_back(std::string("InvitePlayer ") + name);
        return 1;
    }
    bool IsPasswordRequired(const char* room) override { return passwordRooms.count(room) != 0; }
    int GetNumberOfRooms() override { return static_cast<int>(rooms.size()); }
    unsigned long GetRoomName(char* b, int i) override {
        if (i < 0 || i >= static_cast<int>(rooms.size())) return 0;
        std::strncpy(b, rooms[static_cast<size_t>(i)].c_str(), lobby::kGameNameBytes - 1);
        return 1;
    }

private:
    std::map<std::string, int> ids;
};

// A received lobby packet: data words 0 and 1, then the text (with its NUL
// unless told otherwise).
inline std::unique_ptr<NetworkPacket> LobbyPacket(int32_t w0, int32_t w1, const std::string& text, bool nul = true) {
    // The buffer starts zeroed and is one byte longer when a terminator is wanted, so "hi" takes 8
    // + 2 + 1 = 11 bytes. Without that byte the text runs to the very end of the packet.
    std::vector<unsigned char> data(8 + text.size() + (nul ? 1 : 0), 0);
    std::memcpy(data.data(), &w0, 4);
    std::memcpy(data.data() + 4, &w1, 4);
    std::memcpy(data.data() + 8, text.data(), text.size());
    return std::make_unique<NetworkPacket>(1, 0, static_cast<unsigned long>(data.size()), data.data());
}

// The message carries just the packet's address, so the packet must stay alive until the message
// has been handled.
inline MessageInput Msg(int id, const void* packet = nullptr) {
    return MakeMessageInput(id, reinterpret_cast<intptr_t>(packet));
}

struct Box {
    std::string text;
    std::string caption;
    UINT type;
};

class LobbyFixture : public BoxFixture {
protected:
    LobbyFixture()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    void SetUp() override {
        // The constructor has already pointed the two store variables at the temporary folder, so
        // this reload makes the registry start from the test's own files.
        platform::ReloadRegistry();
        BoxFixture::SetUp();
        online_test::ForgetNextConnectionSettings();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        platform::SetMessageBoxHandler([this](const char* text, const char* caption, UINT type) {
            boxes.push_back({text ? text : "", caption ? caption : "", type});
            // onBox runs after the box is logged but before its answer is taken, so it can inspect
            // the box and still choose the reply.
            if (onBox) onBox();
            // Each box uses up one answer, and an empty list means OK: with {IDYES} the first box
            // gets Yes and the second OK.
            int a = answers.empty() ? IDOK : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        });
        session = new CGolfShell(RECT{0, 0, 800, 600});
        app.AddChildAndStart(session);
    }
    void TearDown() override {
        // The children go first: a lobby destroyed here still writes its log into finalCalls, and
        // a box raised on the way out still needs the handler that captures this fixture.
        app.RemoveAllChildren();
        platform::SetMessageBoxHandler(nullptr);
        BoxFixture::TearDown();
        platform::ReloadRegistry();
    }

    // The lobby over a fresh scripted transport, started under the session.
    template <class T = CLobbyShell>
    T* Open(std::function<void(FakeTransport&)> setup = nullptr) {
        auto fake = std::make_unique<FakeTransport>();
        net = fake.get();
        net->keepCallsIn = &finalCalls;
        // The setup runs before the lobby is constructed, so the lobby sees the prepared room from
        // its first query.
        if (setup) setup(*net);
        auto* lobby = new T(session, std::move(fake));
        session->AddChildAndStart(lobby);
        return lobby;
    }
    // One frame of the session: one queued state per lobby.
    void Frame() { session->Update(); }
    // A change event and the frame that rebuilds the lists.
    void Refresh(CLobbyShell* lobby) {
        MessageInput m = Msg(SHELLMSG_LOBBY_EVENT_D);
        lobby->OnMessage(&m);
        Frame();
    }
    // Compares addresses without dereferencing shell, so it can tell whether a screen has left the
    // session.
    bool IsChild(CShell* shell) {
        for (int i = 0; i < session->GetChildCount(); ++i)
            if (session->GetChildAt(i) == shell) return true;
        return false;
    }
    static std::string Text(UINT id) { return GetString(id).c_str(); }
    static std::vector<std::string> Lines(ListBoxInfo* info) {
        std::vector<std::string> out;
        for (int i = 0; i < info->LineCount(); ++i) out.emplace_back(info->Line(i).c_str());
        return out;
    }
    void Shot(const char* name) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        std::string path = dir.File(name);
        // With the variable set the picture goes to that folder and outlives the test; otherwise
        // it goes into the temporary one.
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(Picture().SavePng(path));
    }

    // Must stay declared before the two environment members, because members are initialised in
    // declaration order and both take their paths from it.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    CMessageManager messages;
    CGolfShell* session = nullptr;
    FakeTransport* net = nullptr;
    std::vector<Box> boxes;
    std::vector<std::string> finalCalls;  // the last deleted transport's log
    std::vector<int> answers;
    std::function<void()> onBox;
};

}  // namespace lobby_test
