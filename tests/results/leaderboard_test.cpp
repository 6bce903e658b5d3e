// The tournament leaderboard: positions and tie texts, the order of rows,
// the highlighted human golfers, the settled lead tie and the board's ends.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/ListBoxInfo.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "results/LeaderBoardShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// Builds the expected tie text from the same text resource the board uses, so the cases below hold
// whatever wording that resource has.
std::string Tie(int n) { return FormatString(24059, {n}).str(); }

// Totals go in as text, in listing order, and one prefix comes back per row. Tied rows share the
// position of the first of them, and the next row counts the rows above it: after "-5" and three
// times "-3", "E" is fifth.
TEST(LeaderboardPositions, PrefixesAndTieTexts) {
    struct Case {
        std::vector<const char*> totals;
        // Row 0 then takes a plain "1" even when its total is shared, and the rest of its tie
        // starts again at 2. With three equal totals the other two share position 2; with two, the
        // one left stands alone and gets a plain "2".
        bool winnerFirst;
        std::vector<std::string> prefixes;
    } cases[] = {
        {{"-5", "-3", "-3", "-3", "E"}, false, {"1", Tie(2), Tie(2), Tie(2), "5"}},
        {{"-5", "-5", "-5"}, true, {"1", Tie(2), Tie(2)}},
        {{"-5", "-5", "-4"}, true, {"1", "2", "3"}},
        {{"-2", "-1", "+1", "+1"}, false, {"1", "2", Tie(3), Tie(3)}},
        {{"E", "E"}, false, {Tie(1), Tie(1)}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<CString> totals;
        for (const char* t : c.totals) totals.emplace_back(t);
        std::vector<CString> got = leaderboard::PositionPrefixes(totals, c.winnerFirst);
        // Fatal on a mismatch, because the loop below indexes both vectors with the same counter.
        ASSERT_EQ(c.prefixes.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(c.prefixes[i], got[i].str()) << "row " << i;
    }
}

// "Bartholomew" is 11 characters, the space makes 12 and "Fairw" 17, so the cut falls inside the
// surname. The buffer needs index 17 for the terminator, which must still be zero after a shorter
// name is set.
TEST(LeaderboardRow, NameIsCutToSeventeenCharacters) {
    LeaderboardData row;
    row.SetName("Bartholomew Fairweather");
    EXPECT_EQ(std::string("Bartholomew Fairw"), row.name);
    row.SetName("Ann");
    EXPECT_EQ(std::string("Ann"), row.name);
    EXPECT_EQ('\0', row.name[17]);
}

// Stands in for the engine's message boxes: each overload notes its text and answers IDOK at once,
// so nothing waits for a user. Boxes given by id are resolved to their text first, which lets a
// test compare one list of strings.
class BoxLog : public CMessageManager {
public:
    int Show(const char* text, const char*, unsigned long) override { return Note(text); }
    int Show(const char* text, unsigned long, unsigned long) override { return Note(text); }
    int Show(unsigned long id, const char*, unsigned long) override { return Note(GetString(id)); }
    int Show(unsigned long id, unsigned long, unsigned long) override { return Note(GetString(id)); }
    int ShowBlocked(const char* text, unsigned long, unsigned long) override { return Note(text); }
    int ShowBlocked(unsigned long id, unsigned long, unsigned long) override { return Note(GetString(id)); }
    int ShowBlocked(const char* text, const char*, unsigned long) override { return Note(text); }
    int Note(const char* text) {
        texts.push_back(text ? text : "");
        return IDOK;
    }
    std::vector<std::string> texts;
};

// Each test gets a headless window, a started kernel and standard 18-hole settings with pairing 0
// watched. The usual order is golfers, then board, rows and modes, then Open; the list is read
// only after that.
class Leaderboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 10));
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        settings->FlushSelectedPlayers();
        settings->TypeOfPlay(TOP_DEFAULT);
        settings->GameType(PLAYGOLF_STANDARD);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(18);
        settings->WatchGroup(0);
        settings->TournamentRound(0);
    }
    // The window goes first, then the settings that tests change are put back. The watched group
    // is not among them, because SetUp sets it again.
    void TearDown() override {
        testing_support::CloseHeadlessWindow(app);
        settings->FlushSelectedPlayers();
        settings->SuddenDeath(false);
        settings->InSuddenDeath(false);
        settings->TypeOfPlay(TOP_DEFAULT);
        settings->TournamentRound(0);
    }
    // Adds a golfer to the selected players, which is where the board finds the humans and the
    // pairings by name. The new reference is handed to that list and not deleted here.
    CPlayer* Golfer(const char* name, unsigned char kind, int total, int pairing, CTeam* team = nullptr) {
        auto* ref = new PlayerReference(kind);
        CPlayer* p = ref->GetPlayer();
        p->SetName(name);
        p->AddToTotalScore(total);
        p->Pairing(pairing);
        // Without a given team each golfer gets a new one, numbered from 1. The golfer keeps a
        // pointer to it, so the container must not move its elements as it grows; a deque appended
        // at the end leaves them in place, a vector might not.
        p->SetTeam(team ? team : &teams.emplace_back(static_cast<uint32_t>(teams.size() + 1)));
        settings->GetSelectedPlayers()->Add(ref);
        return p;
    }
    static LeaderboardData* Row(const char* name, int total, int hole = 9, int round = 0) {
        auto* row = new LeaderboardData;
        row->SetName(name);
        row->totalScore = total;
        row->roundScore = round;
        row->holeOrMoney = hole;
        return row;
    }
    CLeaderBoardShell* Open(CLeaderBoardShell* board) {
        app.AddChildAndStart(board);
        return board;
    }
    static std::vector<std::string> Lines(CLeaderBoardShell* board) {
        std::vector<std::string> out;
        ListBoxInfo* info = board->GetList()->GetListInfo();
        for (int i = 0; i < info->LineCount(); ++i) out.push_back(info->Line(i).str());
        return out;
    }
    static std::vector<int> Selected(CLeaderBoardShell* board) {
        std::vector<int> out;
        ListBoxInfo* info = board->GetList()->GetListInfo();
        for (int i = 0; i < info->LineCount(); ++i)
            if (info->IsSelected(i)) out.push_back(i);
        return out;
    }
    // One frame: the clock moves on, a posted state is taken, then the shell updates. A test that
    // posts something or sends a key needs a call of this before it looks at the effect.
    static void Frame(CShell* s) {
        platform::AdvanceFrame();
        s->PopState();
        s->Update();
    }

    // Declared ahead of the kernel, which receives its address in BootStrap. Members are destroyed
    // in reverse order, so the log outlives the kernel.
    BoxLog boxes;
    CGolfKernel kernel;
    CMainFrame frame;
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
    std::deque<CTeam> teams;
};

// Rows go in unsorted, with Bob last, to show that the sort moves him ahead of the two computer
// golfers who share his -3.
TEST_F(Leaderboard, RowsAreListedWithPositionsAndHumansStandFirstInTheirTie) {
    Golfer("Ann", PLAYERTYPE_HUMAN, 0, 0);
    Golfer("Bob", PLAYERTYPE_HUMAN, 0, 0);
    auto* board = new CLeaderBoardShell(false);
    board->AddRow(Row("Cpu One", -3, 7, -1));
    board->AddRow(Row("Cpu Two", -3, 18, -3));
    board->AddRow(Row("Cpu Three", 0, 0, 2));
    board->AddRow(Row("ann", -5, 12, -5));  // names compare ignoring case
    board->AddRow(Row("Bob", -3, 7, 0));
    Open(board);
    // Columns are position, name, hole, round score and total. Hole 18 shows as "F" and hole 0 as
    // "-"; a score of 0 shows as "E" and one above it gets a plus sign. Three rows share position
    // 2, so the next is 2 + 3 = 5.
    const std::vector<std::string> expected = {
        "1\tann\t12\t-5\t-5",
        Tie(2) + "\tBob\t7\tE\t-3",
        Tie(2) + "\tCpu One\t7\t-1\t-3",
        Tie(2) + "\tCpu Two\tF\t-3\t-3",
        "5\tCpu Three\t-\t+2\tE",
    };
    EXPECT_EQ(expected, Lines(board));
    EXPECT_EQ((std::vector<int>{0, 1}), Selected(board)) << "the human golfers are highlighted";
}

TEST_F(Leaderboard, HighFirstFormatsListFromTheTail) {
    settings->TypeOfPlay(TOP_FORMAT_3);
    auto* board = new CLeaderBoardShell(false);
    for (auto [name, total] : {std::pair{"Low", 1}, {"High", 9}, {"Mid", 4}}) board->AddRow(Row(name, total));
    Open(board);
    std::vector<std::string> names;
    for (const std::string& line : Lines(board)) names.push_back(leaderboard::LineName(line.c_str()).str());
    EXPECT_EQ((std::vector<std::string>{"High", "Mid", "Low"}), names);
}

TEST_F(Leaderboard, OpensScrolledToTheFirstHuman) {
    // The top line is the human's line less five, but not below 0: with 12 ahead it is 7, with 6
    // ahead 1, with 5 or 3 ahead 0.
    struct Case {
        int better;  // computer golfers ahead of the human
        int top;
    } cases[] = {{12, 7}, {3, 0}, {5, 0}, {6, 1}};
    for (const Case& c : cases) {
        Golfer("Hugo", PLAYERTYPE_HUMAN, 0, 0);
        auto* board = new CLeaderBoardShell(false);
        // Computer golfers ahead of Hugo get -100 and up, the others 10 and more. No two totals
        // are equal, so Hugo's 0 puts him exactly on line c.better and the tie rule plays no part.
        for (int i = 0; i < 20; ++i) board->AddRow(Row(("Cpu " + std::to_string(i)).c_str(), i < c.better ? -100 + i : 10 + i));
        board->AddRow(Row("Hugo", 0));
        Open(board);
        EXPECT_EQ(c.top, board->GetList()->GetListInfo()->GetTopLine()) << c.better << " ahead";
        EXPECT_EQ((std::vector<int>{c.better}), Selected(board));
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
    }
}

TEST_F(Leaderboard, RoundLineAndOutOfTableRound) {
    // The line prints the round number even when it is out of range, but opening the board sets
    // such a round back to 0 in the settings: 9 and -2 are shown, yet 0 is kept.
    struct Case {
        int round;
        std::string line;
        int kept;
    } cases[] = {{0, "", 0}, {3, FormatText("%s %d", {GetString(24051), 3}).str(), 3},
                 {9, FormatText("%s %d", {GetString(24051), 9}).str(), 0},
                 {-2, FormatText("%s %d", {GetString(24051), -2}).str(), 0}};
    for (const Case& c : cases) {
        settings->TournamentRound(c.round);
        auto* board = Open(new CLeaderBoardShell(true));
        EXPECT_EQ(c.line, board->GetRoundLine().str()) << c.round;
        EXPECT_EQ(c.kept, settings->TournamentRound()) << c.round;
        app.RemoveAllChildren();
    }
}

// A lead tie outside the watched pairing is settled at random: with a fixed
// seed the draw repeats, the winner is listed first with "1" and announced.
TEST_F(Leaderboard, LeadTieOutsideTheWatchedPairingIsSettled) {
    // A draw needs a shared lead with nobody from pairing 0 in it. In the first case G0, G1 and G3
    // share -5 in pairings 1 and 2; G2 is in the watched pairing but at -2, so it does not prevent
    // the draw.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> golfers;  // total, pairing (golfer i is "G<i>")
        bool settled;
    } cases[] = {
        {"three tied in other pairings", {{-5, 1}, {-5, 2}, {-2, 0}, {-5, 1}}, true},
        {"the watched pairing shares the lead", {{-5, 1}, {-5, 0}, {-2, 0}}, false},
        {"a clear leader", {{-6, 1}, {-5, 2}, {-5, 1}}, false},
        {"tie behind the leader", {{-4, 1}, {-7, 2}, {-4, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first;
        for (int run = 0; run < 2; ++run) {
            settings->FlushSelectedPlayers();
            settings->SuddenDeath(true);
            boxes.texts.clear();
            for (size_t i = 0; i < c.golfers.size(); ++i)
                Golfer(("G" + std::to_string(i)).c_str(), PLAYERTYPE_COMPUTER, c.golfers[i].first, c.golfers[i].second);
            // Seeded again in each run, right before the board is made, so both runs draw from the
            // same point of the sequence.
            SeedRandom(77);
            auto* board = new CLeaderBoardShell(false);
            board->SetEndOfRound();
            for (size_t i = 0; i < c.golfers.size(); ++i)
                board->AddRow(Row(("G" + std::to_string(i)).c_str(), c.golfers[i].first));
            Open(board);
            EXPECT_EQ(c.settled, board->AnnouncesWinner());
            // An unsettled lead shows no box and draws no winner, so there is nothing to repeat
            // and one run is enough.
            if (!c.settled) {
                EXPECT_TRUE(boxes.texts.empty());
                app.RemoveAllChildren();
                break;
            }
            const std::string winner = board->GetPlayoffWinner().str();
            if (run == 0) first = winner;
            EXPECT_EQ(first, winner) << "the fixed seed draws the same winner";
            EXPECT_TRUE(settings->SuddenDeathWasSimulated());
            ASSERT_EQ(1u, boxes.texts.size());
            EXPECT_EQ(FormatString(24117, {winner.c_str()}).str(), boxes.texts[0]);
            // The winner may be any of the three, so its line is built from the drawn name. The
            // two losers are checked by prefix alone, and G2 follows three rows at position 4.
            std::vector<std::string> lines = Lines(board);
            ASSERT_EQ(4u, lines.size());
            EXPECT_EQ("1\t" + winner + "\t9\tE\t-5", lines[0]);
            EXPECT_EQ(Tie(2), lines[1].substr(0, Tie(2).size()));
            EXPECT_EQ(Tie(2), lines[2].substr(0, Tie(2).size()));
            EXPECT_EQ("4\tG2\t9\tE\t-2", lines[3]);
            app.RemoveAllChildren();
        }
    }
}

TEST_F(Leaderboard, BetweenHolesBoardClosesByItself) {
    auto* board = new CLeaderBoardShell(true);
    board->SetAutoCloseTime(1);
    board->SetBetweenHoles(true);
    Open(board);
    EXPECT_FALSE(board->GetContinue()->IsShown());
    EXPECT_FALSE(board->GetList()->IsScrollBarEnabled());
    // A frame is 10 ms here. After 90 frames the board must still be open; 30 more bring it to
    // 1200 ms, past its one second, and the state -1 marks it as closing.
    for (int i = 0; i < 90; ++i) Frame(board);  // 900 ms
    EXPECT_NE(-1, board->PeekState()) << "still open before its second";
    for (int i = 0; i < 30; ++i) Frame(board);
    EXPECT_EQ(-1, board->PeekState());
    EXPECT_EQ(0, board->GetResult());
}

TEST_F(Leaderboard, EndOfRoundBoardLeadsToTheScorecard) {
    for (int watch : {0, -1}) {
        settings->WatchGroup(watch);
        auto* board = new CLeaderBoardShell(true);
        board->SetEndOfRound();
        Open(board);
        // With watch group 0 the board waits for the Continue button or a key. With -1 it has
        // already posted its end when Open returns, so neither a key nor a frame is needed.
        if (watch == 0) {
            EXPECT_TRUE(board->GetContinue()->IsShown());
            KeyInput tab{WM_KEYDOWN, 0, VK_TAB};
            EXPECT_TRUE(board->OnKey(&tab));
            Frame(board);
        }
        EXPECT_EQ(-1, board->PeekState()) << "watch group " << watch;
        EXPECT_EQ(APPSHELL_END_OF_ROUND_SCORES, board->GetResult());
        app.RemoveAllChildren();
    }
}

TEST_F(Leaderboard, ArrowKeysMoveTheSelectionWithinTheList) {
    auto* board = new CLeaderBoardShell(false);
    for (int i = 0; i < 3; ++i) board->AddRow(Row(("P" + std::to_string(i)).c_str(), i));
    Open(board);
    KeyInput up{WM_KEYDOWN, 0, VK_UP}, down{WM_KEYDOWN, 0, VK_DOWN};
    EXPECT_TRUE(board->OnKey(&up));
    EXPECT_EQ((std::vector<int>{0}), Selected(board)) << "no selection: line 0";
    EXPECT_TRUE(board->OnKey(&up));
    EXPECT_EQ((std::vector<int>{0}), Selected(board)) << "stays on line 0";
    EXPECT_TRUE(board->OnKey(&down));
    EXPECT_TRUE(board->OnKey(&down));
    EXPECT_EQ((std::vector<int>{2}), Selected(board));
}

}  // namespace
