// The main window's commands: the toolbar id map, the enable rules, the
// packets handed to the session byte by byte, quit, exit and leaderboard,
// and accelerator keys arriving through the real window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/FrameCommands.h"
#include "app/KeyTable.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "main_frame_fixture.h"
#include "shell/AppStates.h"
#include "shell/DisplayableShell.h"
#include "shell/GolfToolBar.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads four bytes in the machine's own byte order, through memcpy because the data block at
// offset 45 is not aligned for a 32-bit read. Nothing checks the range, so at + 4 must not exceed
// b.size().
uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A window with a HUD seam: the test decides whether a HUD exists and who
// plays, and sees the packets and quit questions.
class CommandFrame : public CMainFrame {
public:
    using CMainFrame::OnCommand;
    bool GetHud(HudView* out) override {
        if (!hasHud) return false;
        *out = hud;
        return true;
    }
    CPlayer* GetHudPlayer() override { return hasHud ? &player : nullptr; }
    // Stands in for the quit dialog: it keeps just the in-game argument, so questions.size() tells
    // how often the user was asked, and answer is the reply.
    bool AskReallyQuit(bool, bool inGame, bool) override {
        questions.push_back(inGame);
        return answer;
    }
    // Takes ownership of the packet, so the bytes are copied out before the delete. The base class
    // is not called, which stops the packet here.
    void SendPacket(NetworkPacket* packet) override {
        packets.push_back(packet->ToBytes());
        delete packet;
    }
    // The id is logged before the base class decides whether the command is enabled. A disabled
    // command therefore shows up in commands but leaves nothing in packets.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CMainFrame::OnCommand(wParam, lParam);
    }
    bool hasHud = false;
    HudView hud;
    HumanPlayer player;
    std::vector<bool> questions;
    bool answer = true;
    std::vector<Bytes> packets;
    std::vector<int> commands;
};

class HudShell : public CShell {
public:
    HudShell() : CShell(RECT{0, 0, 0, 0}) {}
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(10);
        CShellManager::ResetAll();
        ToolBarPinned = false;
        // CreateMainWindow fails while the frame has no application shell, so the shell is set
        // first.
        frame.SetAppShell(&shell);
        ASSERT_TRUE(frame.CreateMainWindow(nullptr, 129));
        CShellManager().SetAppShell(&shell);
        settings = CSystemCommand().GetGameSettings();
        ASSERT_NE(settings, nullptr);
        settings->GameFlags().SetFlag(kGameFlagNoQuitQuestion, false);
        // Game and player differ, so a packet that swapped the two fields would fail the byte
        // checks.
        frame.hud.game = 2;
        frame.hud.player = 3;
        frame.hud.commandEnable = true;
        frame.hud.shell = &hudShell;
        // With the pre-shot flag and club 10, both player input and a club change go through;
        // PlayerInputAndClubChange later takes each of them away.
        frame.player.SetBaseFlags(PF_PRESHOT);
        frame.player.hole = 4;
        frame.player.SetLastClub(10);
    }
    void TearDown() override {
        // The toolbar was built on owner, so it is destroyed before owner leaves the shell. The
        // global is cleared so that the next test does not find a dangling pointer.
        toolBar.reset();
        CurrentToolBar = nullptr;
        ToolBarPinned = false;
        if (owner) shell.RemoveChild(owner);
        settings->GameFlags().SetFlag(kGameFlagNoQuitQuestion, false);
        CShellManager::ResetAll();
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }
    // A menu toolbar holding the given ids.
    void ToolBarWith(std::initializer_list<int> ids) {
        RECT r{0, 0, 800, 600};
        owner = new CAnimatedDisplayShell(r, 0);
        shell.AddChildAndStart(owner);
        // A test may call this more than once. The new toolbar is finished before the assignment
        // destroys the old one, and CurrentToolBar is set after both, so it points to the live
        // one.
        toolBar = std::make_unique<GolfToolBar>(owner, owner);
        for (int id : ids) toolBar->AddButton(id, 0, -1);
        CurrentToolBar = toolBar.get();
    }
    // Builds the wParam of an accelerator's WM_COMMAND, with the id in the low word and 1 in the
    // high word: 585 becomes 0x00010249. The direct call bypasses the queue and
    // PreTranslateMessage.
    void Command(int id) { frame.OnCommand(static_cast<WPARAM>(id) | (WPARAM{1} << 16), 0); }
    // The value carried by a packet with a 4-byte data block.
    static uint32_t Value(const Bytes& b) { return b.size() == 49 ? U32(b, 45) : 0xFFFFFFFFu; }
    int Queued(int state) { return shell.FindState(state, false) >= 0; }
    // Takes each match out as it counts, or the loop would not end. A second call for the same
    // state counts just what was queued since.
    int CountQueued(int state) {
        int n = 0;
        while (shell.FindState(state, true) >= 0) ++n;
        return n;
    }
    // Pumps as the application does: pre-translation first.
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            // A key taken as an accelerator is not dispatched, so it is missing from the shell's
            // key log.
            if (frame.PreTranslateMessage(&msg)) continue;
            DispatchMessageA(&msg);
        }
    }
    int KeyDowns(uint32_t key) {
        int n = 0;
        for (const KeySeen& k : shell.log.keys) n += k.message == WM_KEYDOWN && k.key == key;
        return n;
    }
    void PressKeys(std::initializer_list<WPARAM> keys) {
        // The downs are posted before the ups, so in Ctrl+L the Ctrl key is still held when L
        // arrives. Alt has to come as a system key.
        for (WPARAM k : keys) platform::PostInput(k == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, k, 1);
        // 0xC0000001 is repeat count 1 with bits 30 and 31 set: the key was down and is now
        // released.
        for (WPARAM k : keys) platform::PostInput(WM_KEYUP, k, 0xC0000001);
        Pump();
    }

    // Members are destroyed in reverse order, so the frame goes before the shell it points to, and
    // the kernel goes last.
    CGolfKernel kernel;
    RecordingAppShell shell{nullptr};
    CommandFrame frame;
    HudShell hudShell;
    CGameSettings* settings = nullptr;
    CAnimatedDisplayShell* owner = nullptr;
    std::unique_ptr<GolfToolBar> toolBar;
};

// A packet is a 45-byte header followed by its data. The header fields checked are size at 0,
// flags at 8, type at 12, subtype at 16, data size at 20, player at 28 and game at 32. A 4-byte
// value makes 49 bytes in all.
TEST(FrameCommandTables, PacketBytes) {
    struct Case {
        NetworkPacket* packet;
        uint32_t type, flags, subtype, dataSize, player, game;
        int32_t value;
    } cases[] = {
        {MakeToolbarCommandPacket(28218, 2, 3), 6, 65, 0, 4, 3, 2, 28218},
        {MakeClubChangePacket(23, 2, 3), 8, 0, 28347, 4, 3, 2, 23},
        {MakePlayerInputPacket(432, 2, 3), 8, 0, 432, 0, 3, 2, 0},
        {MakeGotoHolePacket(18, 2), 7, 65, 7200, 4, 0, 2, 18},
    };
    for (const Case& c : cases) {
        Bytes b = c.packet->ToBytes();
        delete c.packet;
        ASSERT_EQ(b.size(), 45 + c.dataSize);
        EXPECT_EQ(U32(b, 0), 45 + c.dataSize) << "packet size";
        EXPECT_EQ(U32(b, 8), c.flags);
        EXPECT_EQ(U32(b, 12), c.type);
        EXPECT_EQ(U32(b, 16), c.subtype);
        EXPECT_EQ(U32(b, 20), c.dataSize);
        EXPECT_EQ(U32(b, 28), c.player);
        EXPECT_EQ(U32(b, 32), c.game);
        // Player input carries no data, so its 45 bytes end where the value would start and
        // reading one would run past the buffer.
        if (c.dataSize) {
            EXPECT_EQ(static_cast<int32_t>(U32(b, 45)), c.value);
        }
    }
}

TEST(FrameCommandTables, ToolbarMapClubsAndHoles) {
    // The result for 585 depends on the current toolbar; without one it is 28219, as the table
    // expects.
    CurrentToolBar = nullptr;
    struct Map {
        int id, toolbarId;
    } maps[] = {{78, 28217},  {141, 28216},  {210, 28205},  {311, 28207},  {412, 28208},  {585, 28219},
                {614, 28203}, {715, 28220},  {725, 28202},  {826, 28201},  {7160, 28235}, {7161, 28236},
                {7162, 28237}, {7163, 28238}, {7164, 28239}, {7165, 7165}, {7166, 28240}, {7167, 28241},
                {28210, 28210}};
    for (const Map& m : maps) EXPECT_EQ(MapCommandToToolbarId(m.id), m.toolbarId) << m.id;

    // Command 533 swaps clubs 13 apart, such as 8 and 21 or 19 and 32; 33 and 44 enter those pairs
    // at 21 and 32. Command 653 swaps 8 with 33 and 19 with 44. A club that comes back unchanged,
    // such as 20, has no partner.
    struct Club {
        int command, from, to;
    } clubs[] = {{533, 21, 8},  {533, 32, 19}, {533, 33, 21}, {533, 44, 32}, {533, 8, 21},  {533, 19, 32},
                 {533, 20, 20}, {533, 7, 7},   {653, 21, 33}, {653, 33, 8},  {653, 44, 19}, {653, 8, 33},
                 {653, 19, 44}, {653, 20, 20}, {653, 45, 45}};
    for (const Club& c : clubs) EXPECT_EQ(NextClub(c.command, c.from), c.to) << c.command << " from " << c.from;

    // Two runs of ids: 7079 gives 1 and 7096 gives 18 (id minus 7078), while 7076 to 7078 give 19
    // to 21 (id minus 7057). Ids just outside both runs give 0, meaning no hole.
    struct Hole {
        int id, hole;
    } holes[] = {{7076, 19}, {7077, 20}, {7078, 21}, {7079, 1}, {7096, 18}, {7097, 0}, {7075, 0}};
    for (const Hole& h : holes) EXPECT_EQ(GotoHoleNumber(h.id), h.hole) << h.id;
}

TEST_F(CommandTest, Command585FollowsTheToolbar) {
    frame.hasHud = true;
    ToolBarWith({28218, 28219});
    // With both buttons on the toolbar, 28218 takes precedence over 28219.
    Command(585);
    ToolBarWith({28219});
    Command(585);
    ASSERT_EQ(frame.packets.size(), 2u);
    EXPECT_EQ(Value(frame.packets[0]), 28218u);
    EXPECT_EQ(Value(frame.packets[1]), 28219u);
    EXPECT_EQ(U32(frame.packets[0], 12), PACKET_COMMAND);
    EXPECT_EQ(U32(frame.packets[0], 32), 2u) << "the HUD's game";
    EXPECT_EQ(U32(frame.packets[0], 28), 3u) << "the HUD's player";

    // Not on the toolbar: disabled.
    ToolBarWith({28201});
    Command(585);
    EXPECT_EQ(frame.packets.size(), 2u);
}

TEST_F(CommandTest, ShotTypesAndToolbarIds) {
    frame.hasHud = true;
    Command(7165);
    Command(7160);
    Command(28250);
    ASSERT_EQ(frame.packets.size(), 3u);
    EXPECT_EQ(Value(frame.packets[0]), 7165u) << "7165 stays";
    EXPECT_EQ(Value(frame.packets[1]), 28235u);
    EXPECT_EQ(Value(frame.packets[2]), 28250u);

    frame.hud.commandEnable = false;
    Command(7165);
    EXPECT_EQ(frame.packets.size(), 3u) << "the HUD's command-enable flag is clear";
}

// The round's commands without a toolbar button have keys of their own: each
// sends its toolbar command for the HUD's golfer.
TEST_F(CommandTest, RoundCommandsWithoutAButtonHaveKeys) {
    frame.hasHud = true;
    const struct {
        WPARAM key;
        uint32_t command;
    } cases[] = {{'U', 28207}, {'G', 28208}};
    for (const auto& c : cases) {
        frame.packets.clear();
        PressKeys({VK_CONTROL, c.key});
        ASSERT_EQ(frame.packets.size(), 1u) << static_cast<char>(c.key);
        EXPECT_EQ(Value(frame.packets[0]), c.command) << static_cast<char>(c.key);
        EXPECT_EQ(KeyDowns(static_cast<uint32_t>(c.key)), 0) << "the key became a command";
    }
}

TEST_F(CommandTest, WithoutAHudTheHudCommandsAreDisabled) {
    // The toolbar has buttons for 585 (28218) and 614 (28203), so a missing button is not what
    // disables them.
    ToolBarWith({28218, 28203});
    for (int id : {585, 614, 7165, 331, 432, 533, 653, 230, 78, 7079, 28210}) Command(id);
    EXPECT_TRUE(frame.packets.empty());
    EXPECT_FALSE(frame.IsCommandEnabled(585));
    EXPECT_FALSE(frame.IsCommandEnabled(432));
    EXPECT_TRUE(frame.IsCommandEnabled(7079)) << "enabled with an application shell, does nothing";
    EXPECT_FALSE(frame.IsCommandEnabled(7076));
    EXPECT_FALSE(frame.IsCommandEnabled(7143));
}

TEST_F(CommandTest, GoToHoleSendsTheHoleNumber) {
    frame.hasHud = true;
    ToolBarWith({});
    // The HUD's menu toolbar starts in mode 3 so that the last check can see a hole command put it
    // back to 0.
    frame.hud.menuToolBar = toolBar.get();
    toolBar->SetMenuMode(3);
    for (int id : {7078, 7079, 7096, 7076}) Command(id);
    ASSERT_EQ(frame.packets.size(), 3u) << "7076 is never enabled";
    EXPECT_EQ(Value(frame.packets[0]), 21u);
    EXPECT_EQ(Value(frame.packets[1]), 1u);
    EXPECT_EQ(Value(frame.packets[2]), 18u);
    EXPECT_EQ(U32(frame.packets[0], 12), PACKET_GAME_EVENT);
    EXPECT_EQ(U32(frame.packets[0], 16), PKTSUB_GOTO_HOLE);
    EXPECT_EQ(U32(frame.packets[0], 28), 0u) << "no player";
    EXPECT_EQ(toolBar->GetMenuMode(), 0);
}

TEST_F(CommandTest, PlayerInputAndClubChange) {
    frame.hasHud = true;
    Command(432);
    Command(533);
    ASSERT_EQ(frame.packets.size(), 2u);
    EXPECT_EQ(frame.packets[0].size(), 45u);
    EXPECT_EQ(U32(frame.packets[0], 16), 432u);
    EXPECT_EQ(Value(frame.packets[1]), 23u) << "club 10 -> 23";
    EXPECT_EQ(U32(frame.packets[1], 16), PKTSUB_CHANGE_CLUB);
    EXPECT_EQ(hudShell.FindState(HUDCODE_CLUB_CHANGED, false), 0);

    Command(653);
    EXPECT_EQ(frame.packets.size(), 2u) << "not in a bunker";
    // NextClub(533, 20) gives 20 again, so there is no change to send.
    frame.player.SetLastClub(20);
    Command(533);
    frame.player.SetBaseFlags(0);
    // Club 10 can change, as shown above, so the cleared flag alone is what stops these two
    // commands.
    frame.player.SetLastClub(10);
    Command(432);
    Command(533);
    EXPECT_EQ(frame.packets.size(), 2u) << "club 20, or not at the controls";
}

TEST_F(CommandTest, LeaderboardQuitAndExit) {
    Command(7108);
    Command(7108);
    // The second command adds no second state while the first still waits.
    EXPECT_EQ(CountQueued(APPSHELL_LEADERBOARD), 1);

    // Quit asks first; "no" changes nothing.
    frame.answer = false;
    Command(7105);
    EXPECT_EQ(frame.questions.size(), 1u);
    EXPECT_FALSE(Queued(APPSHELL_EXIT));
    // With 103 queued nothing is posted.
    frame.answer = true;
    shell.PostState(APPSHELL_AFTER_GAME);
    Command(7105);
    EXPECT_FALSE(Queued(APPSHELL_EXIT));
    shell.ClearStates();
    // Flag 512: no question.
    settings->GameFlags().SetFlag(kGameFlagNoQuitQuestion, true);
    Command(7105);
    // The first two quits asked, including the one that the queued state then blocked. The third
    // ran with the flag set and did not, so the count stays at 2.
    EXPECT_EQ(frame.questions.size(), 2u);
    // Counting also removes the exit state, so the count after command 7107 belongs to that
    // command alone.
    EXPECT_EQ(CountQueued(APPSHELL_EXIT), 1);

    // Exit: no game runs, so no question; the tree hears the leave message.
    settings->GameFlags().SetFlag(kGameFlagNoQuitQuestion, false);
    Command(7107);
    EXPECT_EQ(frame.questions.size(), 2u);
    EXPECT_EQ(shell.log.CountMessages(SHELLMSG_LEAVE_GAME), 1);
    EXPECT_EQ(CountQueued(APPSHELL_EXIT), 1);
}

TEST_F(CommandTest, WindowOptionsAndThePin) {
    EXPECT_FALSE(ToolBarPinned);
    ToolBarWith({28201});
    Command(7144);
    EXPECT_TRUE(ToolBarPinned);
    // The pin and auto-collapse are opposites: pinning the toolbar turns auto-collapse off.
    EXPECT_FALSE(frame.GetDeskPos().toolbarAutoCollapse);
    EXPECT_TRUE(toolBar->IsExpanded()) << "auto-collapse off opens the toolbar";
    Command(7144);
    EXPECT_FALSE(ToolBarPinned);
    bool tips = frame.GetDeskPos().tooltipsOn;
    Command(7142);
    EXPECT_NE(frame.GetDeskPos().tooltipsOn, tips);
    bool allow = frame.GetDeskPos().AllowSave();
    Command(7141);
    EXPECT_NE(frame.GetDeskPos().AllowSave(), allow);
}

TEST_F(CommandTest, AcceleratorKeysReachOnCommand) {
    PressKeys({VK_CONTROL, 'L'});
    EXPECT_EQ(frame.commands, (std::vector<int>{7108}));
    EXPECT_EQ(CountQueued(APPSHELL_LEADERBOARD), 1);
    EXPECT_EQ(KeyDowns('L'), 0) << "the key became a command";

    // Disabled (no HUD): reaches OnCommand and is dropped.
    PressKeys({VK_CONTROL, '6'});
    // The dropped command is listed because the override logs it before the enable check.
    EXPECT_EQ(frame.commands, (std::vector<int>{7108, 7165}));
    EXPECT_TRUE(frame.packets.empty());
    frame.hasHud = true;
    PressKeys({VK_CONTROL, '6'});
    ASSERT_EQ(frame.packets.size(), 1u);
    EXPECT_EQ(Value(frame.packets[0]), 7165u);

    // A plain letter is a key for the shells, never a command.
    PressKeys({'L'});
    EXPECT_EQ(frame.commands.size(), 3u);
    EXPECT_EQ(KeyDowns('L'), 1);

    // Ctrl+K is the round's scorecard key: it reaches the shells. The
    // toolbar pin is Ctrl+P.
    PressKeys({VK_CONTROL, 'K'});
    EXPECT_EQ(frame.commands.size(), 3u);
    EXPECT_EQ(KeyDowns('K'), 1);
    PressKeys({VK_CONTROL, 'P'});
    EXPECT_EQ(frame.commands, (std::vector<int>{7108, 7165, 7165, 7144}));
}

}  // namespace
