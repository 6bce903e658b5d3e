// The network lobby: the players of the room, a tree of the open games with
// their players, a chat with a recipient list and a row of command buttons.
// The LAN and direct-IP screens (LobbyScreens.h) fill in the title, the tabs,
// the buttons and the tree. Everything shown is asked from the transport
// again at each refresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ListBoxInfo.h"
#include "engine/NetworkCommand.h"
#include "engine/StampClock.h"
#include "controls/ListBox.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class CEditTextShell;
class CExpandListBoxShell;
class CPushButtonShell;
class CRadioButtonShell;
class ComboBoxInfo;
class ComboBoxShell;
class PacketCore;
class ShowAnimate;
class TabShell;

// The transport operations the lobby calls. The lobby's own NetworkCommand
// answers them (NetworkLobbyTransport); tests put a scripted one in its place.
// Name buffers are 28 bytes for players and 36 for games and rooms.
class LobbyTransport {
public:
    virtual ~LobbyTransport() = default;

    virtual int GetNumberOfPlayers() = 0;
    virtual int GetNumberOfPlayersInRoom(const char* room) = 0;
    virtual unsigned long GetRoomPlayerName(char* buffer, int index) = 0;
    virtual int GetRoomClientId(const char* name) = 0;
    virtual bool IsPlayerInGame(const char* player, const char* game) = 0;
    virtual bool IsPlayerModerator(const char* name) = 0;
    virtual int GetNumberOfGames() = 0;
    virtual unsigned long GetGameName(char* buffer, int index) = 0;
    virtual int GetNumberOfPlayersInGame(const char* game) = 0;
    virtual unsigned long GetPlayerNameInGame(char* buffer, const char* game, int index) = 0;
    virtual bool IsGameInProgress() = 0;
    virtual bool IsGameInProgress(const char* game) = 0;
    // The lobby's list has not come within the silence time-out.
    virtual bool ListOverdue() { return false; }
    virtual int GetGameHoleNumber(const char* game) = 0;
    virtual int GetClientId(int client) = 0;
    virtual int GetClientId(const char* name) = 0;
    virtual int GetHostId() = 0;
    virtual int GetHostId(const char* game) = 0;
    virtual unsigned long GetCurrentGameName(std::string& name) = 0;
    virtual unsigned long GetCurrentRoomName(std::string& name) = 0;
    virtual bool IsJoinAllowed() = 0;
    virtual unsigned long JoinGame(const char* game, const char* password, bool invited) = 0;
    virtual unsigned long LeaveGame() = 0;
    virtual unsigned long JoinRoom(const char* room, const char* password, bool observe) = 0;
    virtual unsigned long LeaveRoom() = 0;
    virtual unsigned long SendGameSettings(int client) = 0;
    virtual unsigned long SendGameValidate() = 0;
    virtual unsigned long JoinAccept(int client) = 0;
    virtual unsigned long JoinRefuse(int client) = 0;
    virtual unsigned long InviteDecline(const char* game) = 0;
    virtual unsigned long GetPlayerAlias(char* buffer, int client) = 0;
    virtual unsigned long SendChat(int client, const char* text) = 0;
    virtual unsigned long ModeratorCommand(const char* command, const char* argument) = 0;
    virtual unsigned long InvitePlayer(const char* name) = 0;
    virtual bool IsPasswordRequired(const char* room) = 0;
    virtual int GetNumberOfRooms() = 0;
    virtual unsigned long GetRoomName(char* buffer, int index) = 0;
    // A join whose answer the lobby awaits (JoinGame or JoinRoom answered
    // NetworkCommand::kConnecting): the same until the answer, then 1 or 0.
    virtual int AnswerProgress() { return 0; }
};

// The lobby's own NetworkCommand behind the interface above.
class NetworkLobbyTransport : public LobbyTransport {
public:
    // Connection 0: the session's current connection.
    explicit NetworkLobbyTransport(int connection = 0) { net.Select(connection); }
    int GetNumberOfPlayers() override { return net.GetNumberOfPlayers(); }
    int GetNumberOfPlayersInRoom(const char* room) override { return net.GetNumberOfPlayersInRoom(room); }
    unsigned long GetRoomPlayerName(char* b, int i) override { return net.GetRoomPlayerName(b, i); }
    int GetRoomClientId(const char* name) override { return net.GetRoomClientId(name); }
    bool IsPlayerInGame(const char* p, const char* g) override { return net.IsPlayerInGame(p, g); }
    bool IsPlayerModerator(const char* name) override { return net.IsPlayerModerator(name); }
    int GetNumberOfGames() override { return net.GetNumberOfGames(); }
    unsigned long GetGameName(char* b, int i) override { return net.GetGameName(b, i); }
    int GetNumberOfPlayersInGame(const char* g) override { return net.GetNumberOfPlayersInGame(g); }
    unsigned long GetPlayerNameInGame(char* b, const char* g, int i) override {
        return net.GetPlayerNameInGame(b, g, i);
    }
    bool IsGameInProgress() override { return net.IsGameInProgress(); }
    bool ListOverdue() override { return net.ListOverdue(); }
    bool IsGameInProgress(const char* g) override { return net.IsGameInProgress(g); }
    int GetGameHoleNumber(const char* g) override { return net.GetGameHoleNumber(g); }
    int GetClientId(int c) override { return net.GetClientId(c); }
    int GetClientId(const char* name) override { return net.GetClientId(name); }
    int GetHostId() override { return net.GetHostId(); }
    int GetHostId(const char* g) override { return net.GetHostId(g); }
    unsigned long GetCurrentGameName(std::string& n) override { return net.GetCurrentGameName(n); }
    unsigned long GetCurrentRoomName(std::string& n) override { return net.GetCurrentRoomName(n); }
    bool IsJoinAllowed() override { return net.IsJoinAllowed(); }
    unsigned long JoinGame(const char* g, const char* p, bool f) override { return net.JoinGame(g, p, f); }
    unsigned long LeaveGame() override { return net.LeaveGame(); }
    unsigned long JoinRoom(const char* r, const char* p, bool f) override { return net.JoinRoom(r, p, f); }
    unsigned long LeaveRoom() override { return net.LeaveRoom(); }
    unsigned long SendGameSettings(int c) override { return net.SendGameSettings(c); }
    unsigned long SendGameValidate() override { return net.SendGameValidate(); }
    unsigned long JoinAccept(int c) override { return net.JoinAccept(c); }
    unsigned long JoinRefuse(int c) override { return net.JoinRefuse(c); }
    unsigned long InviteDecline(const char* g) override { return net.InviteDecline(g); }
    unsigned long GetPlayerAlias(char* b, int c) override { return net.GetPlayerAlias(b, c); }
    unsigned long SendChat(int c, const char* text) override;
    unsigned long ModeratorCommand(const char* c, const char* a) override { return net.ModeratorCommand(c, a); }
    unsigned long InvitePlayer(const char* name) override { return net.InvitePlayer(name); }
    bool IsPasswordRequired(const char* room) override { return net.IsPasswordRequired(room); }
    int GetNumberOfRooms() override { return net.GetNumberOfRooms(); }
    unsigned long GetRoomName(char* b, int i) override { return net.GetRoomName(b, i); }
    int AnswerProgress() override { return net.AnswerProgress(); }

    NetworkCommand& Command() { return net; }

private:
    NetworkCommand net;
};

// Two bytes per player line: in a game, moderator of the room.
struct LobbyPlayerData {
    uint8_t inGame;
    uint8_t moderator;
};
static_assert(sizeof(LobbyPlayerData) == 2);

// The player list's record: one LobbyPlayerData per line, in line order.
class LobbyPlayerListTextInfo : public ListBoxInfo {
public:
    LobbyPlayerListTextInfo(CRect rect, LobbyTransport** transport);

    void AddString(const char* line) override;
    // Clearing the list clears the records.
    void SetText(const char* text) override;

    const std::vector<LobbyPlayerData>& GetPlayerData() const { return data; }

private:
    LobbyTransport** transport;
    std::vector<LobbyPlayerData> data;
};

// The chat list's record: a private flag per line; private lines are red.
class ChatTextInfo : public ListBoxInfo {
public:
    static constexpr DWORD kPrivateColor = 255;

    explicit ChatTextInfo(CRect rect);

    void DrawLine(char* line, CRect where) override;
    // The message after the sender's ":  ", leading blanks removed.
    const char* GetSelectedText(CString& out, unsigned index) override;

    std::vector<uint8_t> privateFlags;
};

class CChatListShell : public CListBoxShell {
public:
    static constexpr int kMaxLines = 300;
    static constexpr int kLinesInView = 10;

    CChatListShell(CAnimatedDisplayShell* owner, ChatTextInfo* info, unsigned short trackBitmap);

    void AddLine(const char* text, bool isPrivate);
    void RemoveOldest(int count);
    void Clear();

    ChatTextInfo* GetChatInfo() const { return chat; }

private:
    ChatTextInfo* chat;
};

// Pure rules of the lobby, kept apart so they can be checked on plain data.
namespace lobby {

constexpr int kPlayerNameBytes = 28;  // 27 characters and the NUL
constexpr int kGameNameBytes = 36;    // 35 characters and the NUL
constexpr int kChatMaxChars = 79;
constexpr int kModeratorArgMax = 26;
constexpr int kRecipientShownMax = 12;
constexpr int kBuddyNameBytes = 26;

// Whether the selected game may be joined: busy (the game runs, or this user
// hosts one) and not yet past its first hole refuses.
bool CanJoinGame(bool joinPending, bool rowSelected, bool isPlayerRow, bool gameInProgress, bool userIsHost,
                 int holeNumber);
// The first 79 characters of a typed line.
std::string CutChatLine(const std::string& text);
// Ctrl+Enter: command up to the first blank, argument after it (cut to 26);
// a line without a blank takes the selected player as its argument.
void SplitModeratorLine(const std::string& line, const std::string& selectedPlayer, std::string* command,
                        std::string* argument);
// The recipient entry for a player: the name up to its first tab, shown
// whole up to 12 characters, else its first 12 and "...".
std::string RecipientEntry(const std::string& name, std::string* fullName);
// A text received from the network, read up to the bytes held and up to max
// characters; line breaks and other control characters become blanks.
std::string CleanNetworkText(const char* text, size_t available, size_t max);
// Data words 0 and 1 and the text from byte 8 of a received packet; false
// when there is no packet or it is shorter than the two words.
bool ReadLobbyPacket(const PacketCore* packet, int32_t* word0, int32_t* word1, std::string* text, size_t maxText);
// A buddy name may become a registry key name: not empty, at most 25
// characters, no separators or control characters.
bool IsSafeBuddyName(const std::string& name);
// The room field of a search request record (offset 30, 40 bytes).
std::string SearchRequestRoom(const void* record);

// One row of the room leaderboard: what the transport knows.
struct RoomLeaderboardRow {
    std::string name;  // cut to 17 characters
    int golferIndex;
};

}  // namespace lobby

class CLobbyShell : public CGameScreen {
public:
    enum State {
        LOBBY_REFRESH = 101,
        LOBBY_ROOM_CHANGED = 102,
        LOBBY_REQUEST_REFRESH = 103,
        LOBBY_GAME_JOINED = 104,
        LOBBY_QUIT_GAME = 105,
        LOBBY_JOIN_PENDING = 106,
        LOBBY_CONFIRM_JOIN = 107,
        LOBBY_CANCEL_JOIN = 108,
        LOBBY_ENTER_MAIN = 109,
    };
    enum Command {
        LOBBYCMD_INVITE = 2860,
        LOBBYCMD_2861 = 2861,
        LOBBYCMD_ADD_BUDDY = 2862,
        LOBBYCMD_2863 = 2863,
        LOBBYCMD_2864 = 2864,
        LOBBYCMD_JOIN = 2865,
        LOBBYCMD_NEW_GAME = 2866,
        LOBBYCMD_NEW_ROOM = 2867,
        LOBBYCMD_ROOM_SCORES = 2868,
        LOBBYCMD_FIND_USER = 2869,
        LOBBYCMD_BUDDIES = 2870,
        LOBBYCMD_EXIT = 2871,
        LOBBYCMD_START = 2872,
    };
    static constexpr int kFirstCommand = LOBBYCMD_INVITE;
    static constexpr int kCommandCount = 13;
    // List codes.
    static constexpr int kPlayerListCode = 2852;
    static constexpr int kTreeCode = 2856;
    static constexpr int kRecipientCode = 2858;
    static constexpr int kChatListCode = 2746;
    static constexpr int kChatEditCode = 2745;
    // Results handed to the session.
    static constexpr int NETSESSION_DISCONNECT = 402;
    static constexpr int NETSESSION_GAME_SETUP = 406;
    // Reports pumped from the transport.
    static constexpr int NETMSG_CHAT = 4;
    static constexpr int MSG_JOIN_CONFIRMED = 1070;
    static constexpr int MSG_DECLINED_A = 1071;
    static constexpr int MSG_INVITATION = 1074;
    static constexpr int MSG_DECLINED_B = 1076;
    static constexpr int MSG_LOBBY_ERROR = 1080;
    static constexpr int MSG_LOBBY_LOST = 1124;
    // Row kinds.
    static constexpr const char* kPlayerRow = "<[P_L_A_Y_E_R]>";
    static constexpr const char* kEmptyRow = "<[E_M_P_T_Y]>";
    static constexpr const char* kRoomRow = "<[R_O_O_M]>";
    static constexpr const char* kGameRow = "<[G_A_M_E]>";
    static constexpr const char* kMainLobby = "Main Lobby";
    static constexpr const char* kContactsKey = "Software\\Quorline\\Brakmoor Demo\\Contacts";
    static constexpr int kRefreshMs = 1000;
    static constexpr int kTabs = 5;

    // The transport is the lobby's own NetworkCommand unless one is given (tests).
    explicit CLobbyShell(CGolfShell* owner = nullptr, std::unique_ptr<LobbyTransport> transport = nullptr);
    ~CLobbyShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CDialogScreen::OnMouse(input); }

    virtual void RefreshTick();
    virtual void OnRoomChanged();
    virtual void OnGameJoined();
    virtual void RequestRefresh();
    virtual void LeaveCurrentGame();
    virtual void ConfirmJoin();
    virtual void CancelPendingJoin();
    virtual void KeepPendingJoin();
    virtual void CreateRoom();
    virtual void CreateOrLeaveGame();
    virtual void LeaveGameOnly();
    virtual void StartGame();
    virtual void InvitePlayer();
    virtual void ShowRoomLeaderboard();
    virtual void LeaveLobby();
    virtual void JoinSelected();
    virtual void OpenSearch();
    virtual void OpenBuddies();
    virtual void AddBuddy();
    virtual void UpdateRecipients();
    virtual void EnterMainLobby();
    virtual void OnTreeSelect();
    virtual void OnPlayerSelect();
    virtual bool OnChatLine(const MessageInput* input);
    virtual void OnRoomsChanged();
    virtual void OnGamesChanged();
    virtual void OnPlayersChanged();
    virtual bool OnJoinConfirmed();
    virtual bool OnGameStarting();
    virtual bool OnInvitation(const MessageInput* input);
    virtual bool OnDeclined(const MessageInput* input);
    virtual bool OnLobbyError(const MessageInput* input);
    virtual bool OnJoinRequest(const MessageInput* input);
    virtual bool OnPlayerLeaving();
    virtual bool OnSearchRequest(const MessageInput* input);
    virtual bool OnLobbyLost();
    virtual bool JoinRoom();
    virtual bool JoinSelectedGame();
    // The selected game was joined (at once or when the answer came).
    virtual void SelectedGameJoined() {}
    virtual bool ConfirmLeaveGame();
    virtual void RebuildGameTree() {}
    virtual void RebuildPlayerList();
    virtual void CreateTabs() {}
    virtual void SelectTab(int) {}
    virtual void CreateButtons() {}
    virtual void ShowLists();
    virtual void HideLists();
    virtual void ResetRecipients();
    virtual void SetPrivateRecipient(const char* name);

    bool HasCurrentGame();
    bool WasSelected(const char* name);
    bool CanJoinSelectedGame();
    // Fills the password; the prompt's accepted flag (0: cancelled).
    virtual int AskRoomPassword(std::string& password);
    static int ComparePlayerNames(const std::string& a, const std::string& b);

    // The tree rows the transport gives now: each game, then its players.
    // Builds the tree (styled: a marker on the nodes whose game is not in
    // progress) and the row kinds.
    void BuildGameTree(bool markWaitingGames);
    // Kind of the selected tree row: the game's name, a row-kind token, or "".
    std::string SelectedRowKind();
    std::string SelectedRowName();
    std::vector<lobby::RoomLeaderboardRow> BuildRoomLeaderboardRows();

    // Accessors (screens and tests).
    LobbyTransport* GetTransport() const { return transport; }
    CExpandListBoxShell* GetGameTree() const { return gameTree; }
    CGraphicListBoxShell* GetPlayerList() const { return playerList; }
    LobbyPlayerListTextInfo* GetPlayerInfo() const { return playerInfo; }
    CChatListShell* GetChatList() const { return chatList; }
    CEditTextShell* GetChatEdit() const { return chatEdit; }
    ComboBoxShell* GetRecipientList() const { return recipientList; }
    CPushButtonShell* GetCommandButton(int code) const;
    // Shown: not disabled; off the screen: the state it will show with.
    bool IsButtonEnabled(int code) const;
    const std::vector<int>& GetRecipients() const { return recipients; }
    const std::vector<std::string>& GetRowKinds() const { return rowKinds; }
    const std::vector<int>& GetSelectedPlayers() const { return selectedPlayers; }
    const std::string& GetCurrentGame() const { return currentGameName; }
    const std::string& GetRoomToJoin() const { return roomToJoin; }
    const std::string& GetPrivateRecipientName() const { return privateRecipientName; }
    void SetRoomToJoin(const std::string& room) { roomToJoin = room; }
    int GetCurrentTab() const { return currentTab; }
    TabShell* GetTabPage(int i) const { return i >= 0 && i < kTabs ? tabPages[i] : nullptr; }
    const std::vector<lobby::RoomLeaderboardRow>& GetLeaderboardRows() const { return leaderboardRows; }
    int GetModalDepth() const { return modalDepth; }
    bool IsEnded() { return CShell::GetState() == -1; }

protected:
    // A message box through the engine; keeps the lobby alive while it is open.
    int Box(unsigned long textId, unsigned long captionId, unsigned long type);
    int Box(const char* text, unsigned long captionId, unsigned long type);
    // Run around every nested modal loop: the lobby is not deleted while one
    // is open, and the caller learns whether it still lives afterwards.
    class ModalScope {
    public:
        explicit ModalScope(CLobbyShell* lobby);
        ~ModalScope();
        // False when the lobby was destroyed or ended while the loop ran.
        bool LobbyGoesOn() const;

    private:
        CLobbyShell* lobby;
        std::shared_ptr<bool> alive;
    };

    // Names read from the transport, bounded to their buffers.
    bool ReadRoomPlayerName(int index, std::string* out);
    bool ReadGameName(int index, std::string* out);
    bool ReadPlayerNameInGame(const std::string& game, int index, std::string* out);
    bool ReadRoomName(int index, std::string* out);
    bool ReadPlayerAlias(int client, std::string* out);
    std::string CurrentGameName();
    std::string CurrentRoomName();
    bool UserIsHost() { return transport->GetClientId(-1) == transport->GetHostId(); }
    bool UserHosts(const std::string& game) { return transport->GetClientId(-1) == transport->GetHostId(game.c_str()); }

    void EnableButton(int code, bool on);
    void SetButtonLabel(int code, UINT textId);
    bool SendTypedLine();
    std::string FirstSelectedPlayer();
    // The refresh stamps are cleared and a refresh posted.
    void ForceRefresh();
    void RemoveQueued(int state);
    std::vector<CShell*> ChildSnapshot();
    // Ctrl held at this moment (a moderator command).
    virtual bool IsControlDown();

    // Controls and their records.
    CExpandListBoxShell* gameTree = nullptr;
    ListBoxInfo* treeInfo = nullptr;
    CGraphicListBoxShell* playerList = nullptr;
    LobbyPlayerListTextInfo* playerInfo = nullptr;
    CEditTextShell* chatEdit = nullptr;
    TextInfo* chatEditInfo = nullptr;
    CChatListShell* chatList = nullptr;
    ChatTextInfo* chatInfo = nullptr;
    CPushButtonShell* commandButtons[kCommandCount] = {};
    ShowAnimate* headerFrame = nullptr;
    ShowAnimate* listFrames[2] = {nullptr, nullptr};
    ShowAnimate* chatFrame = nullptr;
    ShowAnimate* chatEditFrame = nullptr;
    ShowAnimate* tabStrip = nullptr;
    ShowAnimate* tabPanel = nullptr;
    AnimatedText* title = nullptr;
    AnimatedText* labels[9] = {};
    // The headings of the two lists and the recipients are shown with the lists.
    bool labelShown[9] = {};
    int currentTab = -1;
    TabShell* currentPage = nullptr;
    TabShell* tabPages[kTabs] = {};
    CButtonShell* tabGroup = nullptr;
    CRadioButtonShell* tabButtons[kTabs] = {};
    ComboBoxShell* recipientList = nullptr;
    ComboBoxInfo* recipientInfo = nullptr;
    CListBoxShell* listGroup = nullptr;
    std::string privateRecipientName;

    std::unique_ptr<LobbyTransport> ownTransport;
    LobbyTransport* transport;
    std::string currentGameName;
    std::string roomToJoin;
    std::vector<std::string> rowKinds;
    // Row kind of each tree node by its path, so collapsed games do not shift them.
    std::map<std::vector<std::string>, std::string> kindByNode;
    std::vector<int> selectedPlayers;
    std::vector<int> recipients;
    StampClock refreshClock;
    std::vector<lobby::RoomLeaderboardRow> leaderboardRows;

    // Records the controls draw (not owned by them).
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;

    // A join the lobby awaits the answer to, looked at each frame; then the
    // step after it (AnswerCame).
    enum class Asked { kNone, kJoinGame, kJoinInvited, kEnterMain, kJoinRoom };
    Asked asked = Asked::kNone;
    bool listOverdueTold = false;
    std::string askedGame;
    void PollAnswer();
    void TellListOverdue();
    void AnswerCame(Asked what, int answer);
    bool Asking(Asked what, unsigned long step);

    int modalDepth = 0;
    bool ending = false;
    std::shared_ptr<bool> alive;
};
