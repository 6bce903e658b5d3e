// The skills results card and the skill introduction: winner lines, rows of
// the current and the finished skills over every game, distance and
// condition texts, the picture choice, and the cards' timing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/MainFrame.h"
#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "controls/ListBox.h"
#include "controls/ScrollBar.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/ListBoxInfo.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "results/ResultsLayout.h"
#include "results/SkillsResults.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Skills games as a script: golfers per game, the skills played in order
// (finished ones first) and each skill's stats.
struct ScriptedSkills : skills::Source {
    // One scripted group of golfers. A skill counts as finished when it is in played and also has
    // an entry in stats, so a skill under way is listed in played alone.
    struct Game {
        std::vector<Golfer> golfers;
        int current = 0;
        bool endOfRound = false;
        std::vector<int> played;  // place 1.. : skill
        std::map<int, std::vector<std::pair<float, int>>> stats;  // skill: per golfer distance, money
        std::map<int, int> winners;                                 // skill: golfer
    };
    std::vector<Game> games;
    bool oneSkill = false;
    // The golfer, skill and stat queries answer for this game, so a caller that wants another game
    // must call SelectGame first.
    int selected = 0;

    // The index is not checked, so at least one game must have been added before a query is made.
    Game& G() { return games[static_cast<size_t>(selected)]; }
    int GameCount() override { return static_cast<int>(games.size()); }
    // An index out of range is refused and leaves the earlier selection in place.
    bool SelectGame(int g) override {
        if (g < 0 || g >= GameCount()) return false;
        selected = g;
        return true;
    }
    int GolferCount() override { return static_cast<int>(G().golfers.size()); }
    Golfer GetGolfer(int i) override { return G().golfers.at(static_cast<size_t>(i)); }
    int CurrentSkill() override { return G().current; }
    bool IsEndOfRound() override { return G().endOfRound; }
    bool OneSkillOnly() override { return oneSkill; }
    // Places count from 1, and -1 marks the end of the list. With played = {2, 0, 5, 7}, place 1
    // is skill 2 and place 5 is -1.
    int PlayedOrder(int place) override {
        return place >= 1 && place <= static_cast<int>(G().played.size()) ? G().played[static_cast<size_t>(place - 1)] : -1;
    }
    bool IsFinished(int skill) override {
        for (int s : G().played)
            if (s == skill) return G().stats.count(skill) > 0;
        return false;
    }
    CString StatName(int, int golfer) override { return G().golfers.at(static_cast<size_t>(golfer)).name; }
    float StatDistance(int skill, int golfer) override { return Stat(skill, golfer).first; }
    int StatMoney(int skill, int golfer) override { return Stat(skill, golfer).second; }
    // A finished skill without a winners entry reads as -1, the same value a script gives for a
    // tied skill.
    int SkillWinner(int skill) override {
        auto it = G().winners.find(skill);
        return it == G().winners.end() ? -1 : it->second;
    }
    // A skill without stats, or a golfer past the end of its list, reads as distance 0 and no
    // money, so scripts may leave entries out.
    std::pair<float, int> Stat(int skill, int golfer) {
        auto it = G().stats.find(skill);
        if (it == G().stats.end() || golfer >= static_cast<int>(it->second.size())) return {0.0f, 0};
        return it->second[static_cast<size_t>(golfer)];
    }
};

// Shorthand for a golfer. The defaults are a measured distance and a golfer still playing, so the
// winner tests need to give just a name and winnings.
skills::Source::Golfer G(const char* name, int winnings, float best = 100.0f, bool quitter = false) {
    skills::Source::Golfer g;
    g.name = name;
    g.winnings = winnings;
    g.bestDistance = best;
    g.quitter = quitter;
    return g;
}

// Expected money texts come from the same printer as the card's own, so these tests check which
// amount is shown and not how money is written.
std::string Money(unsigned amount) {
    CString m;
    PrintAmericanMoney(m, amount);
    return m.str();
}

// Does for distances what Money does for amounts.
std::string Long(float d) {
    CString t;
    PrintLongDistance(t, d, false);
    return t.str();
}

// The largest winnings are sought over all games together. Two golfers sharing that amount give
// the tie text even when they are in different games, and a largest amount of 0 gives "None", as
// these scripts have no skill winners either.
TEST(SkillsWinner, MostWinningsOverEveryGolferOfEveryGame) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> winnings;  // per game
        std::string name;
        std::string money;
    } cases[] = {
        {"a tie for the most", {{0, 500, 500}}, GetString(25141).str(), Money(500)},
        {"the first golfer", {{300, 0, 0}}, "P0", Money(300)},
        {"nobody won", {{0, 0, 0}}, "None", Money(0)},
        {"a fifth golfer counts too", {{100, 0, 0, 0, 900}}, "P4", Money(900)},
        {"a golfer of the second game", {{100, 50}, {0, 700}}, "P3", Money(700)},
        {"a tie across games", {{400}, {400}}, GetString(25141).str(), Money(400)},
    };
    for (const Case& c : cases) {
        ScriptedSkills s;
        // The counter runs on from game to game, so names are unique: with {100, 50} and {0, 700},
        // the 700 belongs to P3.
        int n = 0;
        for (const auto& game : c.winnings) {
            ScriptedSkills::Game g;
            for (int w : game) g.golfers.push_back(G(("P" + std::to_string(n++)).c_str(), w));
            s.games.push_back(g);
        }
        skills::Winner w = skills::FindWinner(s);
        EXPECT_EQ(c.name, w.name.str()) << c.what;
        EXPECT_EQ(c.money, w.winnings.str()) << c.what;
    }
}

// A competition without a purse pays nobody: the golfer who won the most
// skills is the winner, not "None".
TEST(SkillsWinner, WithoutMoneyTheMostSkillsWon) {
    // Both golfers have winnings of 0 in each case, which makes FindWinner fall back to counting
    // skills. In the first case P1 has two and P0 one, so P1 wins. Tied skills count for nobody.
    struct Case {
        const char* what;
        std::map<int, int> winners;  // finished skill: golfer (-1 tied)
        std::string name;
    } cases[] = {
        {"two skills of three", {{0, 1}, {1, 1}, {2, 0}}, "P1"},
        {"three of four", {{0, 0}, {1, 0}, {2, 1}, {3, 0}}, "P0"},
        {"one each", {{0, 0}, {1, 1}}, GetString(25141).str()},
        {"every skill tied", {{0, -1}, {1, -1}}, "None"},
        {"no skill finished", {}, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSkills s;
        ScriptedSkills::Game g;
        g.golfers = {G("P0", 0), G("P1", 0)};
        for (const auto& [skill, golfer] : c.winners) {
            g.played.push_back(skill);
            // The stats entry is what makes the skill finished. The distances are the same for
            // each skill, while the expected winner changes from case to case, so the result must
            // come from the winners map and not from the distances.
            g.stats[skill] = {{100.0f, 0}, {90.0f, 0}};
            g.winners[skill] = golfer;
        }
        s.games.push_back(g);
        skills::Winner w = skills::FindWinner(s);
        EXPECT_EQ(c.name, w.name.str());
        // The money line still shows the zero amount when the winner was chosen by skills.
        EXPECT_EQ(Money(0), w.winnings.str());
    }
}

TEST(SkillsTexts, DistancesNamesAndConditions) {
    // A negative distance and a distance of exactly 0 each have a fixed text of their own;
    // positive distances go through the printer.
    EXPECT_EQ(GetString(24037).str(), skills::DistanceText(-1.0f).str());
    EXPECT_EQ(GetString(24049).str(), skills::DistanceText(0.0f).str());
    EXPECT_EQ(Long(3.5f), skills::DistanceText(3.5f).str());
    EXPECT_EQ(Long(9000.0f), skills::DistanceText(9000.0f).str());
    CString upper = GetString(25134);
    upper.MakeUpper();
    EXPECT_EQ(upper.str(), skills::SkillName(4).str());
    // Skill numbers outside the known range give an empty name rather than a wrong resource text.
    EXPECT_EQ("", skills::SkillName(9).str());
    EXPECT_EQ("", skills::SkillName(-1).str());
    // A money cell is left empty for zero and for negative amounts, unlike the winnings line,
    // which prints zero as an amount.
    EXPECT_EQ("", skills::MoneyCell(0).str());
    EXPECT_EQ("", skills::MoneyCell(-20).str());
    EXPECT_EQ(Money(250), skills::MoneyCell(250).str());

    // Each lookup turns a condition value into a text number and has a fallback for values out of
    // range. GreenText runs from 29735 for 1 to 29739 for 5, and both 0 and 6 give 29737. SkyText
    // gives 29748 for 0 and for 8.
    struct Case {
        unsigned (*text)(int);
        int value;
        unsigned id;
    } cases[] = {
        {skills::GreenText, 1, 29735}, {skills::GreenText, 5, 29739}, {skills::GreenText, 0, 29737},
        {skills::GreenText, 6, 29737}, {skills::RoughText, 3, 29749}, {skills::RoughText, 4, 29748},
        {skills::WindText, 2, 29752},  {skills::WindText, 255, 29753}, {skills::SkyText, 1, 29724},
        {skills::SkyText, 7, 29760},   {skills::SkyText, 8, 29748},   {skills::SkyText, 0, 29748},
    };
    for (const Case& c : cases) EXPECT_EQ(c.id, c.text(c.value)) << c.value;
}

class SkillsRows : public ::testing::Test {
protected:
    // One game of three golfers (the third quit) after three skills of a
    // full competition: 2, then 0, then 5 were played; 7 is under way.
    void SetUp() override {
        ScriptedSkills::Game g;
        // The third value is the golfer's best distance in the skill under way, the source of the
        // current rows. Cy has quit and so gets no current row.
        g.golfers = {G("Ann", 0, 120.0f), G("Bob", 0, -1.0f), G("Cy", 0, 0.0f, true)};
        g.current = 7;
        g.played = {2, 0, 5, 7};
        g.stats[2] = {{40.0f, 300}, {50.0f, 0}, {0.0f, 0}};
        g.stats[0] = {{9000.0f, 0}, {9500.0f, 500}, {0.0f, 0}};
        g.stats[5] = {{0.0f, 200}, {-1.0f, 0}, {0.0f, 0}};
        g.stats[7] = {{12.0f, 100}, {24.0f, 0}, {0.0f, 0}};
        // Skill 7 stays in played, but without stats IsFinished(7) is false. Its rows must
        // therefore come from the best distances, 120 for Ann, and not from the 12 entered above.
        g.stats.erase(7);  // under way: not finished
        s.games.push_back(g);
    }
    // The flag is the caller's word that the competition is over. The result is turned into plain
    // strings so that whole lists can be compared.
    std::vector<std::string> Rows(bool over) {
        std::vector<std::string> out;
        for (const CString& r : skills::BuildRows(s, over)) out.push_back(r.str());
        return out;
    }
    // A golfer's row starts with a tab, which leaves the first column to the skill names. The
    // distance and money cells use the functions tested in SkillsTexts, so a failure here points
    // to the choice or order of rows.
    std::string Row(const char* name, float d, int money) {
        return "\t" + std::string(name) + "\t" + skills::DistanceText(d).str() + "\t" + skills::MoneyCell(money).str();
    }
    // The finished skills were played in the order 2, 0, 5, so they are listed as 5, 0, 2, each
    // name followed by all three golfers. Cy is included because quitting does not remove stats
    // from skills already finished.
    std::vector<std::string> Finished() {
        return {skills::SkillName(5).str(), Row("Ann", 0.0f, 200), Row("Bob", -1.0f, 0), Row("Cy", 0.0f, 0),
                skills::SkillName(0).str(), Row("Ann", 9000.0f, 0), Row("Bob", 9500.0f, 500), Row("Cy", 0.0f, 0),
                skills::SkillName(2).str(), Row("Ann", 40.0f, 300), Row("Bob", 50.0f, 0), Row("Cy", 0.0f, 0)};
    }
    ScriptedSkills s;
};

TEST_F(SkillsRows, CurrentSkillThenFinishedSkillsMostRecentFirst) {
    std::vector<std::string> expected = {skills::SkillName(7).str(), Row("Ann", 120.0f, 0), Row("Bob", -1.0f, 0)};
    for (const std::string& r : Finished()) expected.push_back(r);
    EXPECT_EQ(expected, Rows(false)) << "the golfer who quit has no current row but keeps his finished ones";
}

// Either sign is enough to drop the current rows: the flag passed in, or the game's own
// end-of-round state. The first check runs before the state is set, so each is tested alone.
TEST_F(SkillsRows, EndOfRoundOrCompetitionOverShowsOnlyFinishedSkills) {
    EXPECT_EQ(Finished(), Rows(true));
    s.games[0].endOfRound = true;
    EXPECT_EQ(Finished(), Rows(false));
}

// With one skill only, a golfer's total winnings appear in the current row, here 1000 for Ann, and
// no finished skills are listed even though the script still contains three.
TEST_F(SkillsRows, SingleSkillShowsWinningsAndNoFinishedSkills) {
    s.oneSkill = true;
    s.games[0].golfers[0].winnings = 1000;
    s.games[0].endOfRound = true;  // a single skill keeps its current rows
    std::vector<std::string> expected = {skills::SkillName(7).str(), Row("Ann", 120.0f, 1000), Row("Bob", -1.0f, 0)};
    EXPECT_EQ(expected, Rows(false));
}

TEST_F(SkillsRows, EveryGamesRowsRemain) {
    // This game has played no skills, so it adds just a heading and one golfer row.
    ScriptedSkills::Game second;
    second.golfers = {G("Dee", 0, 30.0f)};
    second.current = 7;
    s.games.push_back(second);
    std::vector<std::string> rows = Rows(false);
    // Stops the test before rows[0] and rows[1] are read from a list that is too short.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(skills::SkillName(7).str(), rows[0]);
    EXPECT_EQ(Row("Ann", 120.0f, 0), rows[1]);
    EXPECT_EQ(Row("Dee", 30.0f, 0), rows.back());
    // The first game gives a heading and two golfers, then 12 finished rows. The second adds 2,
    // which makes 17.
    EXPECT_EQ(3u + Finished().size() + 2u, rows.size());
}

// The picture names are relative, so the test moves into an empty temporary folder where it
// decides which files exist.
TEST(SkillsPicture, CourseFileElseAddCrsElseNone) {
    testing_support::TempDir dir;
    char old[4096];
    // The working directory belongs to the whole process, so it is kept here and restored at the
    // end for the tests that follow.
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    testing_support::WriteFile(dir.File("Course.png"), "x");
    EXPECT_EQ("", skills::ChoosePicture(nullptr).str());
    EXPECT_EQ("", skills::ChoosePicture("").str());
    EXPECT_EQ("Course.png", skills::ChoosePicture("Course.png").str());
    // This must run before AddCrs.bmp is written. With neither file present the answer is empty;
    // once AddCrs.bmp exists, the same missing name gives that picture instead.
    EXPECT_EQ("", skills::ChoosePicture("Missing.png").str());
    testing_support::WriteFile(dir.File("AddCrs.bmp"), "x");
    EXPECT_EQ("AddCrs.bmp", skills::ChoosePicture("Missing.png").str());
    EXPECT_EQ(0, chdir(old));
}

class SkillsCards : public ::testing::Test {
protected:
    // The window has to be open and the kernel started before the settings are reached. A pairing
    // must be watched too, since with WatchGroup(-1) a card closes as soon as it starts.
    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 10));
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
        settings->TypeOfPlay(TOP_SKILLS);
        settings->GameType(PLAYGOLF_STANDARD);
        settings->WatchGroup(0);
        // The competition flag and the title are static and shared by all cards, so each test
        // starts by resetting what an earlier one may have left.
        CSkillsDisplayShell::SetCompetitionOver(false);
        CSkillsDisplayShell::SetTitleText(GetString(30045));
    }
    void TearDown() override {
        testing_support::CloseHeadlessWindow(app);
        settings->TypeOfPlay(TOP_DEFAULT);
        CSkillsDisplayShell::SetCompetitionOver(false);
    }
    // Bob's 400 against Ann's 0 gives a clear winner for the winner line. Each card takes over a
    // source of its own, so a new script is built for each one.
    std::unique_ptr<skills::Source> Script() {
        auto s = std::make_unique<ScriptedSkills>();
        ScriptedSkills::Game g;
        g.golfers = {G("Ann", 0, 30.0f), G("Bob", 400, 60.0f)};
        s->games.push_back(g);
        return s;
    }
    // Runs one frame by hand: the clock moves on first, then the next queued state is handled,
    // then the card updates. A frame is 10 ms, so 100 frames make a second.
    static void Frame(CShell* s) {
        platform::AdvanceFrame();
        s->PopState();
        s->Update();
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CMainFrame frame;
    // The shell is built with the frame's address, so frame must stay declared before it; members
    // are constructed in that order and destroyed in reverse.
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
};

TEST_F(SkillsCards, AfterASkillTheCardShowsTheWinnerLineAndClosesItself) {
    // The flag and the title are read from the static state, so both are set before the card is
    // created and started.
    CSkillsDisplayShell::SetCompetitionOver(true);
    CSkillsDisplayShell::SetTitleText("Bob wins this skill.");
    // Kind 0 is the card between skills: it has no OK button and closes by its timer. Kind 1, used
    // in the tests below, waits for the player.
    auto* card = new CSkillsDisplayShell(0, Script());
    app.AddChildAndStart(card);
    EXPECT_EQ("Bob wins this skill.", card->GetShownTitle().str());
    EXPECT_EQ("Bob", card->GetWinnerText().str());
    EXPECT_EQ(Money(400), card->GetWinningsText().str());
    EXPECT_FALSE(card->GetOkButton()->IsShown());
    EXPECT_EQ(1000, card->GetAutoCloseMs());
    // 95 frames are 950 ms, just short of the 1000 ms limit, and 20 more bring it to 1150 ms. The
    // margin on both sides keeps the test from depending on the exact frame.
    for (int i = 0; i < 95; ++i) Frame(card);
    EXPECT_NE(-1, card->PeekState());
    for (int i = 0; i < 20; ++i) Frame(card);
    EXPECT_EQ(-1, card->PeekState());
    // Closing clears the competition flag and puts the standard title back, so the next card does
    // not inherit this one's winner line.
    EXPECT_FALSE(CSkillsDisplayShell::IsCompetitionOver());
    EXPECT_EQ(GetString(30045).str(), CSkillsDisplayShell::GetTitleText().str());
    EXPECT_EQ(0, card->GetResult());
}

TEST_F(SkillsCards, GameOverCardWaitsForOkAndLeadsOnByGameKind) {
    auto* card = new CSkillsDisplayShell(1, Script());
    app.AddChildAndStart(card);
    EXPECT_TRUE(card->GetOkButton()->IsShown());
    // The list's scroll bar stays on the 450-wide card.
    const float scale = results::ScreenScale();
    // The card's left edge is at 175 and its width is 450, so the bar must end by 625 times the
    // screen scale.
    EXPECT_LE(card->GetList()->GetScrollBar()->GetRect()->right, static_cast<LONG>((175 + 450) * scale));
    // Three seconds, well past the one second after which the other kind of card closes.
    for (int i = 0; i < 300; ++i) Frame(card);
    EXPECT_NE(-1, card->PeekState()) << "no auto-close";
    KeyInput up{WM_KEYDOWN, 0, VK_UP};
    EXPECT_TRUE(card->OnKey(&up));
    EXPECT_EQ(0, card->GetList()->GetSelection(0)) << "Up on no row selects row 0";
    // A second Up stays on row 0; the selection neither wraps round nor goes back to none.
    EXPECT_TRUE(card->OnKey(&up));
    EXPECT_EQ(0, card->GetList()->GetSelection(0));
    KeyInput tab{WM_KEYDOWN, 0, VK_TAB};
    // The key is taken at once, but the card ends at the next frame, when the queued state is
    // handled.
    EXPECT_TRUE(card->OnKey(&tab));
    Frame(card);
    EXPECT_EQ(-1, card->PeekState());
    EXPECT_EQ(APPSHELL_AFTER_GAME, card->GetResult());
}

// The card answers the keys of the scorecard it stands for: Escape and
// Ctrl+K close it as OK does, Enter is OK; other keys leave it up. The keys
// come as the player's do, through the main window's message loop.
TEST_F(SkillsCards, GameOverCardClosesWithEscapeCtrlKAndEnter) {
    struct KeyCase {
        const char* what;
        WPARAM key;
        bool ctrl;
        bool closes;
    } cases[] = {
        {"Escape", VK_ESCAPE, false, true},
        {"Ctrl+K", 'K', true, true},
        {"Enter", VK_RETURN, false, true},
        {"K without Ctrl", 'K', false, false},
        {"another Ctrl key", 'Z', true, false},
        {"Space", VK_SPACE, false, false},
    };
    // Posts one key message and then empties the queue, so it has been dispatched when the call
    // returns. The loop also picks up messages that TranslateMessage adds, such as the character
    // for a key press.
    auto post = [&](UINT message, WPARAM key) {
        PostMessageA(frame.m_hWnd, message, key, 1);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* card = new CSkillsDisplayShell(1, Script());
        app.AddChildAndStart(card);
        Frame(card);
        // Makes sure the card was open before the key, so that a later -1 can be put down to the
        // key.
        ASSERT_NE(-1, card->PeekState());
        // Ctrl goes down before the key, so it counts as held when the key arrives, and it is
        // released afterwards so that the next case does not start with it down.
        if (c.ctrl) post(WM_KEYDOWN, VK_CONTROL);
        post(WM_KEYDOWN, c.key);
        post(WM_KEYUP, c.key);
        if (c.ctrl) post(WM_KEYUP, VK_CONTROL);
        Frame(card);
        EXPECT_EQ(c.closes, card->PeekState() == -1);
        // A card left open still has the result 0; the application shell gets its next state only
        // from a card that closed.
        EXPECT_EQ(c.closes ? APPSHELL_AFTER_GAME : 0, card->GetResult());
        // The card is removed before the next case, so the next key cannot reach the old card.
        app.RemoveChild(card);
    }
}

// Without a watched pairing there is nothing to show: the card ends during its start, before a
// frame has run, and its list is not created. The result is still set, so the application goes on
// as it would after OK.
TEST_F(SkillsCards, NoWatchedPairingClosesAtOnce) {
    settings->WatchGroup(-1);
    auto* card = new CSkillsDisplayShell(1, Script());
    app.AddChildAndStart(card);
    EXPECT_EQ(-1, card->PeekState());
    EXPECT_EQ(APPSHELL_AFTER_GAME, card->GetResult());
    EXPECT_EQ(nullptr, card->GetList());
}

TEST_F(SkillsCards, DetailCardShowsFiveSecondsWithoutHoldingTheLoop) {
    auto* detail = new CSkillsDetailShell(GetString(25134), GetString(25154));
    app.AddChildAndStart(detail);
    KeyInput enter{WM_KEYDOWN, 0, VK_RETURN};
    // Enter is accepted but does not shorten the display, as the card is still open 499 frames
    // later.
    EXPECT_TRUE(detail->OnKey(&enter)) << "input is taken while it shows";
    // 499 frames are 4990 ms, just under five seconds, and the two after them reach 5010 ms. Had
    // the card waited inside its own update, the first checks would already find it closed.
    for (int i = 0; i < 499; ++i) Frame(detail);  // each frame returns
    EXPECT_FALSE(detail->IsClosed());
    EXPECT_NE(-1, detail->PeekState());
    for (int i = 0; i < 2; ++i) Frame(detail);
    EXPECT_TRUE(detail->IsClosed());
    EXPECT_EQ(-1, detail->PeekState());
}

}  // namespace
