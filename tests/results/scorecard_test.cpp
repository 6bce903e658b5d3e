// The scorecard on the demo course: the header rows of each round and page,
// the page turn, the card that closes itself between holes, the shot screen
// closing over it, and the side-bet result lines of the card and the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/GameManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/ListBoxInfo.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/ShellInput.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_messages.h"
#include "results/ScoreShell.h"
#include "results/ScoreText.h"
#include "results/SideBetDisplay.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '\t') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

std::vector<std::string> Lines(CListBoxShell* list) {
    std::vector<std::string> out;
    if (!list) return out;
    ListBoxInfo* info = list->GetListInfo();
    for (int i = 0; i < info->LineCount(); ++i) out.push_back(info->Line(i).str());
    return out;
}

class Scorecard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 10));
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        settings->FlushSelectedPlayers();
        settings->TypeOfPlay(TOP_DEFAULT);
        settings->GameType(PLAYGOLF_STANDARD);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(18);
        settings->WatchGroup(0);
        ASSERT_NO_FATAL_FAILURE(testsupport::LoadDemoCourse(kernel, settings));
        course = kernel.CourseManager()->GetCourse();
        ASSERT_NE(course, nullptr);
        ASSERT_EQ(18, course->GetNumHoles());
    }
    void TearDown() override {
        testing_support::CloseHeadlessWindow(app);
        settings->FlushSelectedPlayers();
        settings->FourRounds(false);
        settings->AllowSideBets(false);
        settings->SideGameFlags().SetFlag(0x1, false);
        if (CGameManager* games = CGameManager::OfKernel()) games->Clear();
    }
    CPlayer* Golfer(const char* name, int pairing = 0) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        CPlayer* p = ref->GetPlayer();
        p->SetName(name);
        p->Pairing(pairing);
        settings->GetSelectedPlayers()->Add(ref);
        return p;
    }
    CScoreShell* Open(CScoreShell* card) {
        app.AddChildAndStart(card);
        return card;
    }
    static void Frame(CShell* s) {
        platform::AdvanceFrame();
        s->PopState();
        s->Update();
    }
    // The tee (4..0), par and stroke-index rows of holes first..first+8 as
    // the card should show them, from the course's own 18 holes.
    std::vector<std::string> Expected(int first) {
        std::vector<std::string> rows;
        for (int r = 0; r < 7; ++r) {
            std::string line = GetString(r < 5 ? 24070 + r : (r == 5 ? 24076 : 24077)).str();
            int shown = 0, both = 0;
            for (int n = 1; n <= 18; ++n) {
                CHole* h = course->Hole(n);
                const int v = r < 5 ? static_cast<int>(h->TotalYards(static_cast<TeeType>(4 - r)))
                                    : static_cast<int>(r == 5 ? h->Par() : h->Handicaps());
                both += v;
                if (n < first || n > first + 8) continue;
                shown += v;
                line += "\t" + std::to_string(v);
            }
            if (r < 6) line += "\t" + std::to_string(shown) + "\t" + std::to_string(both);
            rows.push_back(line);
        }
        return rows;
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CMainFrame frame;
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
    CCourse* course = nullptr;
};

// Each round of a four-round event plays the course's 18 holes again (never
// its practice areas, numbered 19 to 21) under the header 1 to 18; the viewer's hole picks the first page, code 102 turns it
// and the buttons swap.
TEST_F(Scorecard, HeaderRowsOfEachRoundAndThePageTurn) {
    const struct {
        int round;  // 0: not a four-round event
        int hole;   // the viewer's hole
    } cases[] = {{0, 3}, {0, 12}, {1, 9}, {2, 4}, {2, 14}, {3, 1}, {4, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.round << ", hole " << c.hole);
        settings->FourRounds(c.round != 0);
        const int base = c.round ? (c.round - 1) * 18 : 0;
        settings->FirstHoleNumber(base + 1);
        settings->LastHoleNumber(base + 18);
        CPlayer* viewer = Golfer("Vera");
        viewer->RunningHoleNumber(c.hole);
        for (int h = 1; h <= 18; ++h) viewer->SetStrokesEntry(base + h - 1, h <= 9 ? 3 : 5);
        CScoreShell* card = Open(new CScoreShell(course, viewer));
        EXPECT_EQ(std::max(c.round, 1), card->GetRoundCount());

        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(testing::Message() << "turn " << turn);
            const int page = (c.hole > 9) != (turn % 2 == 1) ? 1 : 0;
            EXPECT_EQ(page, card->GetPage());
            const std::vector<std::string> header = Cells(card->GetHeaderLine().str());
            ASSERT_EQ(14u, header.size()) << card->GetHeaderLine().str();
            EXPECT_EQ(GetString(24061).str(), header[0]);
            for (int i = 0; i < 9; ++i) EXPECT_EQ(std::to_string(page * 9 + 1 + i), header[1 + i]);
            EXPECT_EQ(GetString(page ? 24064 : 24063).str(), header[10]);
            EXPECT_EQ(GetString(24067).str(), header[11]);

            const std::vector<std::string> expected = Expected(page * 9 + 1);
            EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.begin() + 5), Lines(card->GetList(0)));
            EXPECT_EQ(std::vector<std::string>(expected.begin() + 5, expected.end()), Lines(card->GetList(2)));

            // The other page's button is the one shown.
            EXPECT_EQ(page == 1, card->GetButton(0)->IsShown());
            EXPECT_EQ(page == 0, card->GetButton(1)->IsShown());
            EXPECT_TRUE(card->GetButton(2)->IsShown());
            const std::vector<std::string> row = Cells(Lines(card->GetList(1)).at(0));
            ASSERT_GT(row.size(), 10u);
            for (int i = 2; i <= 10; ++i) EXPECT_EQ(page ? "5" : "3", row[static_cast<size_t>(i)]) << "cell " << i;

            card->PostState(CScoreShell::kTurnPage);
            Frame(card);
        }
        EXPECT_NE(-1, card->PeekState()) << "the page turn leaves the card open";
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
    }
}

// Between holes the card shows no button and closes by itself after a
// second, with no result for the application shell.
TEST_F(Scorecard, BetweenHolesCardClosesByItself) {
    Golfer("Vera");
    CScoreShell* card = new CScoreShell(course, nullptr);
    card->SetAutoCloseTime(1);
    Open(card);
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(card->GetButton(b)->IsShown()) << "button " << b;
    card->PostState(CScoreShell::kTurnPage);
    Frame(card);
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(card->GetButton(b)->IsShown()) << "button " << b << " after a page turn";
    for (int i = 0; i < 89; ++i) Frame(card);  // 900 ms
    EXPECT_NE(-1, card->PeekState()) << "still open before its second";
    for (int i = 0; i < 30; ++i) Frame(card);
    EXPECT_EQ(-1, card->PeekState());
    EXPECT_EQ(0, card->GetResult());
}

// A shot screen closing continues the card at its next update, ahead of
// what was queued, and the message goes on through the tree.
TEST_F(Scorecard, ShotScreenClosingContinuesTheCard) {
    Golfer("Vera");
    CScoreShell* card = Open(new CScoreShell(course, nullptr));
    card->PostState(CScoreShell::kTurnPage);
    MessageInput closed{0, SHELLMSG_SHOT_SCREEN_CLOSED, 0, 0};
    EXPECT_FALSE(card->OnMessage(&closed));
    EXPECT_EQ(CScoreShell::kContinue, card->PeekState()) << "pushed to the front";
    Frame(card);
    EXPECT_EQ(0, card->GetPage()) << "the page turn queued behind it did not run first";
    EXPECT_EQ(-1, card->PeekState()) << "the card ended";
    EXPECT_EQ(0, card->GetResult());
}

// The result lines: a heading, a balance line per golfer, a blank line (an
// empty one on the card, one space in the dialog), then the bets won under
// their heading, given once, golfer by golfer and kind by kind.
TEST_F(Scorecard, SideBetLines) {
    using Bets = std::vector<std::pair<int, int>>;  // kind, amount
    const struct {
        const char* what;
        bool sideBets;
        std::vector<Bets> golfers;  // each golfer's bets won
        bool lines;
    } cases[] = {
        {"side bets off", false, {{{3, 50}}, {}}, false},
        {"one golfer", true, {{{3, 50}}}, false},
        {"no bet won", true, {{}, {}}, true},
        {"two golfers each win kinds 3 and 12", true, {{{12, 20}, {3, 50}}, {{3, 10}, {12, 40}}}, true},
        {"only the second golfer wins", true, {{}, {{0, 5}, {7, -15}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings->AllowSideBets(c.sideBets);
        settings->SideGameFlags().SetFlag(0x1, c.sideBets);
        std::vector<CPlayer*> golfers;
        for (size_t i = 0; i < c.golfers.size(); ++i) {
            CPlayer* p = Golfer(("Golfer " + std::to_string(i + 1)).c_str());
            p->SetWinnings(100 * static_cast<int>(i + 1));
            for (auto [kind, amount] : c.golfers[i]) p->AddBetWinnings(kind, amount);
            golfers.push_back(p);
        }
        std::string error;
        ASSERT_EQ(0, CGameManager::OfKernel()->Create(0, &error)) << error;

        std::vector<std::string> expected;
        if (c.lines) {
            expected.push_back(GetString(30022).str());
            for (CPlayer* p : golfers)
                expected.push_back(
                    FormatString(30024, {p->GetName(), results::PrintSideBetAmount(p->GetWinnings())}).str());
            expected.push_back("");
            bool heading = false;
            for (size_t i = 0; i < golfers.size(); ++i)
                for (int k = 0; k < 13; ++k)
                    for (auto [kind, amount] : c.golfers[i]) {
                        if (kind != k) continue;
                        if (!heading) expected.push_back(GetString(30023).str());
                        heading = true;
                        expected.push_back(
                            results::PrintSideBet(golfers[i]->GetName(), GetString(30001 + k), amount).str());
                    }
        }
        std::vector<std::string> card;
        for (const CString& line : SideBetDisplayShell::BuildLines(false)) card.push_back(line.str());
        EXPECT_EQ(expected, card);

        // The dialog over an end-of-round card lists the same lines.
        auto* dialog = new SideBetDisplayShell(&app);
        app.AddChildAndStart(dialog);
        if (c.lines) expected[golfers.size() + 1] = " ";
        EXPECT_EQ(expected, Lines(dialog->GetList()));
        app.RemoveAllChildren();

        // The card keeps its copy and hands it on as in-game messages when it
        // closes during play.
        CScoreShell* open = Open(new CScoreShell(course, nullptr));
        EXPECT_EQ(c.lines ? card.size() : 0u, open->SideBetLines().size());
        open->OnCancel();
        EXPECT_TRUE(open->SideBetLines().empty());
        app.RemoveAllChildren();

        CGameManager::OfKernel()->Clear();
        settings->FlushSelectedPlayers();
    }
}

}  // namespace

namespace {

// The card's rows are coloured against the pars of the page shown: turning
// the page, or the colouring, tells the animator the rows changed (it draws
// them again), while a card at rest keeps one key.
TEST(ScoreRowsKey, ThePageShownAndTheColouringChangeTheKey) {
    unsigned char page = 0;
    ScoreTextInfo rows(CRect(0, 0, 400, 100), 12, nullptr, &page);
    rows.AddString("Vera\t3\t4\t5");
    uint64_t first = 0, again = 0, turned = 0, plain = 0;
    ASSERT_TRUE(rows.KnownDrawKey(&first));
    ASSERT_TRUE(rows.KnownDrawKey(&again));
    EXPECT_EQ(first, again);
    page = 1;
    ASSERT_TRUE(rows.KnownDrawKey(&turned));
    EXPECT_NE(first, turned);
    rows.ColourByPar(false);
    ASSERT_TRUE(rows.KnownDrawKey(&plain));
    EXPECT_NE(turned, plain);
}

}  // namespace
