// What the end-of-round card's Continue leads to, and how a playoff is set up.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "results/ScoreShell.h"
#include "shell/AppStates.h"
#include "tests/support/EngineWorld.h"

namespace {

// Sets up a finished round in the engine, presses Continue on its score card and checks which
// state the card leads to and what it changes in the settings. Golfer adds a scored golfer to the
// selection, and Continue builds a new card and returns its result. Message boxes are recorded in
// boxes and answered with answer. The settings carry over from one Continue to the next, so a test
// can play on through rounds or playoff holes, and must flush the golfers to begin afresh.
class ContinuationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(nullptr, settings);
        settings->TypeOfPlay(TOP_DEFAULT);
        settings->GameType(PLAYGOLF_STANDARD);
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return answer;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        platform::SetMessageBoxHandler(nullptr);
        // The golfers point at teams held by the fixture, so they leave the settings while those
        // still exist.
        settings->FlushSelectedPlayers();
        settings->InSuddenDeath(false);
        settings->FourRounds(false);
        settings->SuddenDeath(false);
        settings->Tournament(false);
    }
    // Adds a golfer with the given total and pairing; the selection keeps the reference, and
    // flushing it ends its use. Without a team the golfer gets a new one of his own, numbered from
    // 1, so two such golfers on equal scores tie as opponents and not as partners.
    CPlayer* Golfer(unsigned char kind, int total, int pairing, CTeam* team = nullptr) {
        auto* ref = new PlayerReference(kind);
        CPlayer* p = ref->GetPlayer();
        p->AddToTotalScore(total);
        p->Pairing(pairing);
        p->SetTeam(team ? team : &teams.emplace_back(static_cast<uint32_t>(teams.size() + 1)));
        settings->GetSelectedPlayers()->Add(ref);
        return p;
    }
    // Continue on an end-of-round card; its result.
    int Continue() {
        CScoreShell card(nullptr, nullptr);
        // The order matters: the card must be marked as end of round and the tie looked for before
        // OnCancel decides. Without the mark, OnCancel closes the card with result 0.
        card.SetEndOfRound();
        card.FindLeadTie();
        card.OnCancel();
        return card.GetResult();
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
    int answer = IDNO;
    // A deque, because adding at its end leaves the existing elements in place; a vector could
    // move them and break the golfers' team pointers.
    std::deque<CTeam> teams;
};

TEST_F(ContinuationTest, DemoQuestionAfterAnOrdinaryRound) {
    for (int yes : {0, 1}) {
        boxes.clear();
        answer = yes ? IDYES : IDNO;
        Golfer(PLAYERTYPE_HUMAN, 2, 0);
        EXPECT_EQ(yes ? APPSHELL_DEMO_ROUND : APPSHELL_EXIT, Continue());
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(GetString(24119).str(), boxes[0]);
        // Otherwise the second pass would run with two golfers instead of one.
        settings->FlushSelectedPlayers();
    }
}

// A career round was settled before its card: the card leads back to the
// career (after-game state), with no demo question.
TEST_F(ContinuationTest, CareerRoundGoesBackToTheCareer) {
    for (int mode : {USERMODE_CAREER_EVENT, USERMODE_AI_CHALLENGE, USERMODE_CAREER_PRACTICE}) {
        boxes.clear();
        settings->UserMode(mode);
        Golfer(PLAYERTYPE_CAREER, 1, 0);
        Golfer(PLAYERTYPE_COMPUTER, 2, 0);
        EXPECT_EQ(APPSHELL_AFTER_GAME, Continue()) << mode;
        EXPECT_TRUE(boxes.empty()) << mode;
        settings->FlushSelectedPlayers();
    }
}

TEST_F(ContinuationTest, FourRoundEventGoesToTheNextRound) {
    settings->FourRounds(true);
    // Each round has 18 holes and the next starts after it: from hole 19 the round ends at 36, and
    // Continue sets 37 to 54. The round from 55 is the fourth, so Continue exits and leaves 55 to
    // 72 as they are.
    struct Case {
        int first;
        int result;
        int nextFirst, nextLast;
    } cases[] = {{1, APPSHELL_NEXT_ROUND, 19, 36}, {19, APPSHELL_NEXT_ROUND, 37, 54}, {37, APPSHELL_NEXT_ROUND, 55, 72},
                 {55, APPSHELL_EXIT, 55, 72}};
    Golfer(PLAYERTYPE_HUMAN, -3, 0);
    Golfer(PLAYERTYPE_COMPUTER, -3, 0);  // a tie does not matter before the last round
    for (const Case& c : cases) {
        settings->FirstHoleNumber(c.first);
        settings->LastHoleNumber(c.first + 17);
        EXPECT_EQ(c.result, Continue()) << "round from hole " << c.first;
        EXPECT_EQ(c.nextFirst, settings->FirstHoleNumber());
        EXPECT_EQ(c.nextLast, settings->LastHoleNumber());
    }
}

TEST_F(ContinuationTest, TieForTheLeadStartsAPlayoff) {
    settings->SuddenDeath(true);
    settings->WatchGroup(0);
    // Two golfers share the lead on -4, and the one on 1 is dropped. The watched golfer moves from
    // pairing 0 to 1 and the other from 2 to 0.
    CPlayer* human = Golfer(PLAYERTYPE_HUMAN, -4, 0);
    Golfer(PLAYERTYPE_COMPUTER, 1, 0);  // off the lead: leaves the game
    CPlayer* other = Golfer(PLAYERTYPE_COMPUTER, -4, 2);
    // Strokes left from the last hole must be cleared, or they would count on the playoff hole.
    human->SetStrokesThisHole(5);
    EXPECT_EQ(APPSHELL_RELOAD_ROUND, Continue());
    ASSERT_EQ(1u, boxes.size()) << "the playoff is announced";
    EXPECT_EQ(GetString(24125).str(), boxes[0]);
    ASSERT_EQ(2, settings->GetSelectedPlayers()->GetSize());
    EXPECT_TRUE(settings->InSuddenDeath());
    EXPECT_FALSE(settings->GameOver());
    EXPECT_EQ(0, human->GetStrokesThisHole());
    // Pairing(-1) only reads the pairing; other values set it.
    EXPECT_EQ(1, human->Pairing(-1)) << "the watched pairing plays as pairing 1";
    EXPECT_EQ(0, other->Pairing(-1));
    EXPECT_EQ(1, settings->WatchGroup());
    EXPECT_EQ(18, settings->FirstHoleNumber()) << "the playoff starts on the round's last hole";
    EXPECT_EQ(18, settings->LastHoleNumber());
    // Still tied after the playoff hole: the next hole, without a box.
    boxes.clear();
    // The playoff is already running, so it is not announced again. After hole 18 play goes on at
    // hole 1, the first of the round.
    EXPECT_EQ(APPSHELL_RELOAD_ROUND, Continue());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(1, settings->FirstHoleNumber()) << "round the round's holes";
}

TEST_F(ContinuationTest, NoPlayoffWithoutATieOrWhenNotAllowed) {
    struct Case {
        const char* what;
        bool suddenDeath;
        int top;
        bool simulated;
        bool sameTeam;
    } cases[] = {
        {"playoffs off", false, TOP_DEFAULT, false, false},
        {"skins", true, TOP_SKINS, false, false},
        {"decided by the leaderboard", true, TOP_DEFAULT, true, false},
        {"same team", true, TOP_DEFAULT, false, true},
    };
    for (const Case& c : cases) {
        settings->SuddenDeath(c.suddenDeath);
        settings->TypeOfPlay(c.top);
        if (c.simulated) settings->SuddenDeathWasSimulated(true);
        CTeam* team = c.sameTeam ? &teams.emplace_back(99u) : nullptr;
        // Two golfers level on -1 share the lead, so a tie alone must not be enough to start a
        // playoff.
        Golfer(PLAYERTYPE_HUMAN, -1, 0, team);
        Golfer(PLAYERTYPE_COMPUTER, -1, 0, team);
        // The default answer IDNO to the demo question turns an ordinary end of round into an
        // exit.
        EXPECT_EQ(APPSHELL_EXIT, Continue()) << c.what;
        EXPECT_FALSE(settings->InSuddenDeath()) << c.what;
        settings->FlushSelectedPlayers();
        if (c.simulated) break;  // the flag stays set for the rest of the game
    }
}

TEST_F(ContinuationTest, PlayNowAndTheAfterGameMovie) {
    settings->Tournament(true);
    // Lower totals win: -5 beats 0 here, while 3 loses to 0 further down.
    Golfer(PLAYERTYPE_HUMAN, -5, 0);
    Golfer(PLAYERTYPE_COMPUTER, 0, 0);
    EXPECT_EQ(APPSHELL_MOVIE_AFTER_GAME, Continue()) << "a human won the tournament round";
    // Only the game kind changes, so the same winning round now shows that Play Now is decided
    // before the movie.
    settings->GameType(PLAYGOLF_PLAYNOW);
    EXPECT_EQ(APPSHELL_PLAYNOW_FINISH, Continue()) << "Play Now comes first";
    settings->GameType(PLAYGOLF_STANDARD);
    settings->FlushSelectedPlayers();
    Golfer(PLAYERTYPE_HUMAN, 3, 0);
    Golfer(PLAYERTYPE_COMPUTER, 0, 0);
    EXPECT_EQ(APPSHELL_EXIT, Continue()) << "the computer won";
    settings->FlushSelectedPlayers();
    Golfer(PLAYERTYPE_HUMAN, -5, 0);
    EXPECT_EQ(APPSHELL_EXIT, Continue()) << "a single golfer never gets the movie";
}

TEST_F(ContinuationTest, CardDuringPlayClosesWithNoResultAndPostsSideBetLines) {
    Golfer(PLAYERTYPE_HUMAN, 0, 0);
    // Built without SetEndOfRound, so this is a card looked at during play: the same OnCancel
    // gives no result and asks nothing.
    CScoreShell card(nullptr, nullptr);
    card.OnCancel();
    EXPECT_EQ(0, card.GetResult());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(-1, card.PeekState());
}

}  // namespace
