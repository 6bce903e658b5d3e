// The formats played through the game command by computer golfers, unseen:
// the shootout to its last golfer, skills by their type, skins' money and
// carry, the scramble's shared ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/CourseData.h"
#include "engine/CourseManager.h"
#include "engine/GameCommand.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/Formats.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/Stats.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "results/StatsPages.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace {

class FormatGame : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 9);
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
        settings->WatchGroup(-1);  // nobody watches: turns are played at once
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    void Start(int typeOfPlay, std::vector<const char*> names, int first, int last) {
        settings->TypeOfPlay(typeOfPlay);
        settings->FirstHoleNumber(first);
        settings->LastHoleNumber(last);
        for (const char* n : names) golfers.push_back(testsupport::SelectDemoGolfer(settings, n, 0));
        testsupport::LoadDemoCourse(kernel, settings);
        id = game.Create(0);
        ASSERT_GE(id, 0);
        ASSERT_EQ(game.StartGame(nullptr), 1);
    }
    golfsim::play::EngineGame* Game() { return CGameManager::GameById(id); }
    // Every turn still to play on the hole, unseen.
    void PlayOut() {
        for (int n = 0; n < 200; ++n) {
            const int next = Game()->GetRound()->NextToPlay();
            if (next < 0) return;
            ASSERT_TRUE(Game()->PlayUnseenTurn(next));
        }
        FAIL() << "the hole does not end";
    }
    int Score(int i) { return Game()->GetRound()->GetGolfer(i)->current.Score(10); }
    // A hole with fixed scores: the golfers listed hole out in one (a gimme
    // beside the pin, the gimme distance set), the others pick up.
    void PlayFixedHole(const std::vector<int>& holers) {
        ASSERT_EQ(game.StartHole(), 1);
        FixScores(holers);
        ASSERT_EQ(game.FinishHole(), 1);
    }
    void FixScores(const std::vector<int>& holers) {
        auto* round = Game()->GetRound();
        for (int i = 0; i < round->NumGolfers(); ++i) {
            if (std::count(holers.begin(), holers.end(), i)) {
                const auto pin = round->Pin();
                ASSERT_TRUE(round->PlaceBall(i, {pin.x + 6, pin.y, pin.z}));
                ASSERT_TRUE(round->TakeGimme(i));
            } else {
                ASSERT_TRUE(round->PickUp(i));
            }
        }
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    CGameCommand game;
    std::vector<CPlayer*> golfers;
    int id = -1;
};

TEST_F(FormatGame, ShootoutKnocksOneOutEachHoleUntilOneIsLeft) {
    Start(13, {"Moreau", "Hartley", "Lindqvist", "Okafor"}, 1, 9);
    std::set<std::string> out;
    int chipOffs = 0;
    for (int hole = 0; hole < 9 && !game.IsEndOfRound(); ++hole) {
        ASSERT_EQ(game.StartHole(), 1);
        PlayOut();
        if (game.IsChipOffRequired()) {
            // The worst score is shared.
            int worst = -1, count = 0;
            for (int i = 0; i < 4; ++i) {
                if (Game()->GetRound()->GetGolfer(i)->eliminated) continue;
                if (Score(i) > worst) worst = Score(i), count = 1;
                else if (Score(i) == worst) ++count;
            }
            EXPECT_GE(count, 2);
            EXPECT_STREQ(game.GetEliminatedPlayerName(), "");
            ASSERT_EQ(game.SetupChipOff(), 1);
            EXPECT_FALSE(game.IsChipOffRequired());
            EXPECT_EQ(game.SetupChipOff(), 0);
            PlayOut();
            ++chipOffs;
        }
        EXPECT_FALSE(game.IsChipOffRequired());
        const std::string name = game.GetEliminatedPlayerName();
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(out.insert(name).second) << name << " is knocked out twice";
        ASSERT_EQ(game.FinishHole(), 1);
        EXPECT_EQ(game.GetShootoutWinner() != nullptr, out.size() == 3);
    }
    EXPECT_TRUE(game.IsEndOfRound());
    ASSERT_EQ(out.size(), 3u);
    CPlayer* winner = game.GetShootoutWinner();
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(out.count(winner->GetName()), 0u);
    RecordProperty("chip_offs", chipOffs);
}

TEST_F(FormatGame, SkillsPlayTheirOwnSkillOneShotEach) {
    struct Case {
        int single;
        std::vector<int> skills;  // per hole
    } cases[] = {{3, {3, 3}}, {-2, {0, 1, 2}}, {8, {8}}};
    for (const Case& c : cases) {
        settings->FlushSelectedPlayers();
        golfers.clear();
        CGameManager::OfKernel()->Clear();
        settings->SingleSkillType(c.single);
        settings->SetTotalSkillsPurse(900);
        Start(14, {"Moreau", "Hartley"}, 1, static_cast<int>(c.skills.size()));
        EXPECT_EQ(game.PlayOneSkillOnly(), c.single >= 0);
        for (size_t h = 0; h < c.skills.size(); ++h) {
            ASSERT_EQ(game.StartHole(), 1);
            const int skill = c.skills[h];
            EXPECT_EQ(game.GetSkillType(), skill);
            EXPECT_EQ(game.GetSkillPlayedOrder(static_cast<int>(h) + 1), skill);
            if (skill >= 2) {
                // The shot starts nearer the pin than the tee.
                const auto* r = Game()->GetRound();
                const auto& tee = r->Hole().tees[r->Settings().tee];
                const double fromTee = std::hypot(r->GetGolfer(0)->ball.x - tee.x, r->GetGolfer(0)->ball.z - tee.z);
                const double length = std::hypot(r->Pin().x - tee.x, r->Pin().z - tee.z);
                // A hole shorter than the skill's distance is played from the tee.
                if (length > 200 * 36.0) {
                    EXPECT_GT(fromTee, 10 * 36.0) << "skill " << skill;
                }
            }
            PlayOut();
            for (int i = 0; i < 2; ++i) EXPECT_EQ(Game()->GetRound()->GetGolfer(i)->current.strokes, 1);
            ASSERT_EQ(game.FinishHole(), 1);
            EXPECT_TRUE(game.IsSkillFinished(SKILLTYPE(skill)));
            const float d0 = game.GetSkillStatPlayerDist(SKILLTYPE(skill), 0);
            const float d1 = game.GetSkillStatPlayerDist(SKILLTYPE(skill), 1);
            std::string expected;
            if (d0 >= 0 && (d1 < 0 || (skill == 0 ? d0 > d1 : d0 < d1))) expected = golfers[0]->GetName();
            if (d1 >= 0 && (d0 < 0 || (skill == 0 ? d1 > d0 : d1 < d0))) expected = golfers[1]->GetName();
            EXPECT_EQ(game.GetSingleSkillWinnerName(), expected) << "skill " << skill;
            // The winner's share of the purse: one part per skill of the competition.
            const int share = 900 / (c.single >= 0 ? 1 : static_cast<int>(c.skills.size()));
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(game.GetskillStatPlayerMoney(SKILLTYPE(skill), i),
                          expected == golfers[static_cast<size_t>(i)]->GetName() ? share : 0)
                    << "skill " << skill << " golfer " << i;
        }
        EXPECT_TRUE(game.IsEndOfRound());
    }
}

TEST_F(FormatGame, SkinsPayTheWinnerOfEachHoleAndCarryTies) {
    settings->SetTotalSkinPurse(900);
    Start(7, {"Moreau", "Hartley", "Lindqvist"}, 1, 3);
    int carried = 0, paid = 0;
    for (int hole = 1; hole <= 3; ++hole) {
        ASSERT_EQ(game.StartHole(), 1);
        PlayOut();
        std::vector<int> s{Score(0), Score(1), Score(2)};
        ASSERT_EQ(game.FinishHole(), 1);
        const int best = std::min({s[0], s[1], s[2]});
        const int winners = static_cast<int>(std::count(s.begin(), s.end(), best));
        if (winners == 1) paid += 300 * (carried + 1), carried = 0;
        else ++carried;
    }
    int total = 0;
    for (CPlayer* p : golfers) total += p->GetWinnings();
    EXPECT_EQ(total, paid);
    EXPECT_EQ(game.IsLastHoleSkinsCarry(), carried > 0);
    if (carried > 0) {
        // The tie goes on to hole 4.
        ASSERT_EQ(game.SetGameExtended(true), 1);
        EXPECT_TRUE(game.IsGameExtended());
        EXPECT_FALSE(game.IsEndOfRound());
        EXPECT_EQ(game.GetHoleNumber(), 4);
    } else {
        EXPECT_EQ(game.SetGameExtended(true), 0);
    }
}

// Skins with fixed scores: on each hole the golfers listed hole out in one
// (a gimme beside the pin) and the others pick up, so a hole lists its
// winner, or two golfers sharing it, or nobody (all pick up: a tie). A tie
// carries its skin on; the next outright winner is paid every carried skin.
TEST_F(FormatGame, SkinsCarriedPastTiesGoToTheNextOutrightWinner) {
    struct Case {
        std::vector<std::vector<int>> holes;  // who holes out, per hole
        std::vector<int> skins;               // skins won per golfer
        bool lastCarry;
    } cases[] = {
        {{{0}, {1}, {2}}, {1, 1, 1}, false},
        {{{}, {}, {0}}, {3, 0, 0}, false},       // tie, tie, win: three skins
        {{{0, 1}, {2}, {1}}, {0, 1, 2}, false},  // a shared best score is a tie
        {{{1}, {}, {1}}, {0, 3, 0}, false},      // a winner again takes the carried skin too
        {{{2}, {0, 2}, {}}, {0, 0, 1}, true},    // ties at the last hole carry past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.holes));
        settings->FlushSelectedPlayers();
        golfers.clear();
        CGameManager::OfKernel()->Clear();
        settings->SetTotalSkinPurse(900);
        settings->GimmieDistance(36);
        Start(7, {"Moreau", "Hartley", "Lindqvist"}, 1, 3);
        for (const std::vector<int>& winners : c.holes) PlayFixedHole(winners);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Game()->SkinsWon(i), c.skins[static_cast<size_t>(i)]) << "golfer " << i;
            // The purse is shared by the three holes: 300 a skin.
            EXPECT_EQ(golfers[static_cast<size_t>(i)]->GetWinnings(), 300 * c.skins[static_cast<size_t>(i)])
                << "golfer " << i;
        }
        EXPECT_EQ(game.IsLastHoleSkinsCarry(), c.lastCarry);
        if (!c.lastCarry) continue;
        // The round goes on to hole 4, played for the two skins carried: its winner takes them.
        ASSERT_EQ(game.SetGameExtended(true), 1);
        ASSERT_EQ(game.GetHoleNumber(), 4);
        PlayFixedHole({1});
        EXPECT_EQ(Game()->SkinsWon(1), c.skins[1] + 2);
        // Still 300 a skin: the whole purse is paid, no more.
        int paid = 0;
        for (int i = 0; i < 3; ++i) paid += golfers[static_cast<size_t>(i)]->GetWinnings();
        EXPECT_EQ(paid, 900);
        EXPECT_EQ(golfers[1]->GetWinnings(), 300 * (c.skins[1] + 2));
        EXPECT_FALSE(game.IsLastHoleSkinsCarry());
        EXPECT_TRUE(game.IsEndOfRound());
    }
}

// Match play over three holes: the winner and margin follow the holes won
// as the game goes.
// Bingo bango bongo: each hole gives three points, one for the first ball
// on the green, one for the nearest ball once all are on, one for the
// first in the hole; other formats give none.
TEST_F(FormatGame, BingoBangoBongoAwardsThreePointsAHole) {
    Start(TOP_FORMAT_8, {"Moreau", "Okafor", "Hartley"}, 1, 2);
    for (int hole = 1; hole <= 2; ++hole) {
        SCOPED_TRACE(hole);
        ASSERT_EQ(game.StartHole(), 1);
        PlayOut();
        ASSERT_EQ(game.FinishHole(), 1);
        int total = 0;
        for (int i = 0; i < 3; ++i) total += game.GetBingoBangoBongoPoints(i);
        EXPECT_EQ(total, 3 * hole);
    }
    settings->FlushSelectedPlayers();
    golfers.clear();
    Start(TOP_DEFAULT, {"Moreau", "Okafor"}, 1, 1);
    ASSERT_EQ(game.StartHole(), 1);
    PlayOut();
    EXPECT_EQ(game.GetBingoBangoBongoPoints(0) + game.GetBingoBangoBongoPoints(1), 0);
}

// Wolf: the golfers are the wolf in turn, hole by hole from the round's
// first hole; after the tee shots the wolf takes a partner (or goes alone)
// and the hole's points go to the winning side: 2 each to the wolf and its
// partner, 3 each to the other two, 4 to a lone wolf, 1 each to the three
// against it; none for a halved hole.
TEST_F(FormatGame, WolfTakesAPartnerAndTheWinningSideScores) {
    Start(TOP_FORMAT_5, {"Moreau", "Okafor", "Hartley", "Lindqvist"}, 1, 3);
    int before = 0;
    for (int hole = 1; hole <= 3; ++hole) {
        SCOPED_TRACE(hole);
        ASSERT_EQ(game.StartHole(), 1);
        EXPECT_EQ(game.GetWolfOfHole(), hole - 1);
        EXPECT_EQ(game.GetWolfPartner(), -1) << "chosen after the tee shots";
        PlayOut();
        const int partner = game.GetWolfPartner();
        ASSERT_GE(partner, 0);
        ASSERT_EQ(game.FinishHole(), 1);
        int total = 0;
        for (int i = 0; i < 4; ++i) total += game.GetWolfPoints(i);
        const int added = total - before;
        const bool alone = partner == hole - 1;
        EXPECT_TRUE(added == 0 || added == (alone ? 4 : 4) || added == (alone ? 3 : 6)) << added;
        before = total;
    }
}

// The same with fixed holes, in a round from hole 10: the golfers listed
// hole out, the others pick up; the nearest (the first golfer listed) is the
// wolf's partner. Each golfer's points after each hole.
TEST_F(FormatGame, WolfPointsGoToEachSideFromTheRoundsFirstHole) {
    settings->GimmieDistance(36);
    Start(TOP_FORMAT_5, {"Moreau", "Okafor", "Hartley", "Lindqvist"}, 10, 13);
    struct Hole {
        std::vector<int> holers;
        int wolf, partner;
        std::vector<int> points;  // each golfer's, after the hole
    } holes[] = {
        {{1}, 0, 1, {2, 2, 0, 0}},     // the wolf's side wins
        {{1}, 1, 1, {2, 6, 0, 0}},     // a lone wolf wins
        {{0, 2}, 2, 0, {4, 6, 2, 0}},  // the wolf takes an earlier golfer
        {{0, 1}, 3, 0, {4, 6, 2, 0}},  // halved: one of each side holes out
    };
    for (const Hole& h : holes) {
        ASSERT_EQ(game.StartHole(), 1);
        SCOPED_TRACE(Game()->GetRound()->HoleNumber());
        EXPECT_EQ(game.GetWolfOfHole(), h.wolf);
        FixScores(h.holers);
        Game()->ChooseWolfPartner();  // as the end of the last tee shot does
        EXPECT_EQ(game.GetWolfPartner(), h.partner);
        ASSERT_EQ(game.FinishHole(), 1);
        std::vector<int> points;
        for (int i = 0; i < 4; ++i) points.push_back(game.GetWolfPoints(i));
        EXPECT_EQ(points, h.points);
    }
}

TEST_F(FormatGame, MatchPlayKeepsTheHolesWon) {
    Start(2, {"Moreau", "Okafor"}, 1, 3);
    int up = 0;  // Moreau's holes up
    for (int hole = 1; hole <= 3; ++hole) {
        ASSERT_EQ(game.StartHole(), 1);
        PlayOut();
        const int a = Score(0), b = Score(1);
        ASSERT_EQ(game.FinishHole(), 1);
        up += a < b ? 1 : a > b ? -1 : 0;
        SCOPED_TRACE(hole);
        EXPECT_EQ(game.GetMatchWinnerScore(), std::abs(up));
        EXPECT_EQ(game.GetMatchWinnerName(), up > 0 ? "Moreau" : up < 0 ? "Okafor" : "");
        EXPECT_FALSE(game.IsMatchWinnerTeamHuman()) << "two computer golfers";
    }
    EXPECT_TRUE(game.IsEndOfRound());
}

// A match all square after its last hole plays extra holes, one at a time,
// until a side wins one; never past the course's last hole (then it is
// halved). A match already decided is not extended.
TEST_F(FormatGame, AllSquareMatchPlaysExtraHolesUntilASideWinsOne) {
    struct Case {
        int first, last;
        std::vector<std::vector<int>> holes;  // who holes out, per planned hole
        std::vector<std::vector<int>> extra;  // per extra hole
        bool extends;
        int endHole;        // the hole the match ends on
        const char* winner;
    } cases[] = {
        {1, 2, {{0}, {1}}, {{}, {0, 1}, {1}}, true, 5, "Okafor"},
        {1, 2, {{0}, {1}}, {{0}}, true, 3, "Moreau"},
        {1, 2, {{0}, {0}}, {}, false, 2, "Moreau"},
        {17, 18, {{0}, {1}}, {}, false, 18, ""},  // no 19th hole: halved
        {5, 5, {{}}, {{1}}, true, 6, "Okafor"},    // a one-hole match halved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.holes) + " then " + ::testing::PrintToString(c.extra));
        settings->FlushSelectedPlayers();
        golfers.clear();
        CGameManager::OfKernel()->Clear();
        settings->GimmieDistance(36);
        Start(2, {"Moreau", "Okafor"}, c.first, c.last);
        for (const std::vector<int>& holers : c.holes) PlayFixedHole(holers);
        ASSERT_TRUE(game.IsEndOfRound());
        ASSERT_EQ(game.SetGameExtended(true), c.extends ? 1 : 0);
        for (const std::vector<int>& holers : c.extra) {
            ASSERT_FALSE(game.IsEndOfRound()) << "one more hole";
            ASSERT_EQ(game.GetHoleNumber(), Game()->GetRound()->HoleNumber());
            PlayFixedHole(holers);
        }
        EXPECT_TRUE(game.IsEndOfRound());
        EXPECT_EQ(Game()->GetRound()->HoleNumber(), c.endHole);
        EXPECT_EQ(game.GetMatchWinnerName(), c.winner);
        EXPECT_EQ(game.GetMatchWinnerScore(), std::string(c.winner).empty() ? 0 : c.extends ? 1 : 2);
        // An event placed by the golfers' totals agrees with the match.
        if (c.extends) {
            const bool first = std::string(c.winner) == golfers[0]->GetName();
            EXPECT_LT(golfers[first ? 0 : 1]->TotalScore(), golfers[first ? 1 : 0]->TotalScore());
        }
    }
}

TEST_F(FormatGame, ScrambleTeamsShareTheirBallAndScore) {
    CTeam blue(1), red(2);
    Start(11, {"Moreau", "Hartley", "Lindqvist", "Okafor"}, 1, 2);
    // Teams are set before the game reads them: make a second game.
    CGameManager::OfKernel()->Clear();
    golfers[0]->SetTeam(&blue);
    golfers[1]->SetTeam(&blue);
    golfers[2]->SetTeam(&red);
    golfers[3]->SetTeam(&red);
    id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    EXPECT_EQ(game.GetTeamSize(), 2);
    for (int hole = 1; hole <= 2; ++hole) {
        ASSERT_EQ(game.StartHole(), 1);
        PlayOut();
        // Computer teams chose at once: nobody waits.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(game.IsShotSelection(i));
            EXPECT_FALSE(game.IsWaitShotSelection(i));
        }
        EXPECT_EQ(Score(0), Score(1));
        EXPECT_EQ(Score(2), Score(3));
        ASSERT_EQ(game.FinishHole(), 1);
    }
    for (CPlayer* p : golfers) p->SetTeam(nullptr);
}

// Statistics of rounds that play on past their last hole: the golfers'
// lifetime figures and the course's file count the round once, and every
// hole (the extra ones too) once. The course file goes to an install folder
// of the test's own.
class RoundStats : public FormatGame {
protected:
    RoundStats()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}
    void SetUp() override {
        FormatGame::SetUp();
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.path()));
        ASSERT_TRUE(SetInstallDir());
    }
    void TearDown() override {
        FormatGame::TearDown();
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", "");
        SetInstallDir();
    }
    // The course's statistics file as it stands (empty when there is none),
    // once the round's end has kept the waiting figures.
    StatsCounts CourseCounts() {
        EXPECT_TRUE(CourseStats::KeepPendingRounds());
        CourseStatsData data{};
        CourseStats stats(&data);
        CourseInfoC* info = kernel.CourseManager()->FindCourse(settings->CourseGuid());
        char name[64] = {};
        const char* file = info ? info->GetGUIDFile(name, "sta") : nullptr;
        EXPECT_TRUE(file && *file);
        if (file) stats.Load(file);
        return data.counts;
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
};

TEST_F(RoundStats, AnExtendedRoundCountsOnceWithEveryHoleOnce) {
    struct Case {
        const char* what;
        int typeOfPlay;
        std::vector<std::vector<int>> holes;  // who holes out, per planned hole (1, 2)
        std::vector<std::vector<int>> extra;  // per extra hole
    } cases[] = {
        {"stroke play", 1, {{0}, {1}}, {}},
        // All square: a halved 3rd hole extends it again, the 4th is won.
        {"match all square", 2, {{0}, {1}}, {{}, {0}}},
        {"skins carried past the last hole", 7, {{0}, {}}, {{1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->FlushSelectedPlayers();
        golfers.clear();
        CGameManager::OfKernel()->Clear();
        settings->GimmieDistance(36);
        settings->SetTotalSkinPurse(600);
        Start(c.typeOfPlay, {"Moreau", "Okafor"}, 1, 2);
        settings->CourseGuid(kernel.CourseManager()->GetCourseInfo(0)->GetGuid());
        std::vector<StatsCounts> before;
        for (CPlayer* p : golfers) before.push_back(p->GetStats()->Counts());
        const StatsCounts courseBefore = CourseCounts();
        for (const std::vector<int>& holers : c.holes) PlayFixedHole(holers);
        ASSERT_TRUE(game.IsEndOfRound());
        if (!c.extra.empty()) ASSERT_EQ(game.SetGameExtended(true), 1);
        for (const std::vector<int>& holers : c.extra) {
            ASSERT_FALSE(game.IsEndOfRound()) << "one more hole";
            PlayFixedHole(holers);
        }
        ASSERT_TRUE(game.IsEndOfRound());
        const int holes = static_cast<int>(c.holes.size() + c.extra.size());
        int strokes = 0;
        for (size_t i = 0; i < golfers.size(); ++i) {
            SCOPED_TRACE(golfers[i]->GetName());
            const golfsim::play::Golfer* rg = Game()->GetRound()->GetGolfer(static_cast<int>(i));
            ASSERT_EQ(static_cast<int>(rg->holes.size()), holes);
            const StatsCounts& after = golfers[i]->GetStats()->Counts();
            EXPECT_EQ(after.rounds - before[i].rounds, 1);
            EXPECT_EQ(after.holes - before[i].holes, holes);
            EXPECT_EQ(after.strokes - before[i].strokes, rg->TotalStrokes(10));
            strokes += rg->TotalStrokes(10);
        }
        // The course's record takes the round's own holes: its figures are per
        // round, and the extra holes are no round of the course.
        int planned = 0;
        for (int i = 0; i < static_cast<int>(golfers.size()); ++i) {
            const golfsim::play::Golfer* rg = Game()->GetRound()->GetGolfer(i);
            for (size_t h = 0; h < c.holes.size(); ++h) planned += rg->holes[h].Score(10);
        }
        const StatsCounts course = CourseCounts();
        EXPECT_EQ(course.rounds - courseBefore.rounds, 2) << "one round of each golfer";
        EXPECT_EQ(course.holes - courseBefore.holes, 2 * static_cast<int>(c.holes.size()));
        EXPECT_EQ(course.strokes - courseBefore.strokes, planned);
        EXPECT_LE(planned, strokes);
        ASSERT_EQ(game.EndGame(), 1);
    }
}

// Two pairings on one course, as a round's level makes them (both games
// before either plays): each game's finished round waits for the same
// course file, and the round's one save counts both.
TEST_F(RoundStats, TwoPairingsOnOneCourseAreBothCounted) {
    settings->GimmieDistance(36);
    settings->TypeOfPlay(1);
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    golfers.push_back(testsupport::SelectDemoGolfer(settings, "Moreau", 0));
    golfers.push_back(testsupport::SelectDemoGolfer(settings, "Okafor", 1));
    testsupport::LoadDemoCourse(kernel, settings);
    settings->CourseGuid(kernel.CourseManager()->GetCourseInfo(0)->GetGuid());
    const StatsCounts before = CourseCounts();
    CGameCommand pairings[2];
    for (int p = 0; p < 2; ++p) {
        ASSERT_GE(pairings[p].Create(static_cast<unsigned long>(p)), 0);
        ASSERT_EQ(pairings[p].StartGame(nullptr), 1);
    }
    // The first pairing's golfer holes out in one, the second's picks up.
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        id = pairings[p].GetGameID();
        ASSERT_EQ(pairings[p].StartHole(), 1);
        auto* round = Game()->GetRound();
        ASSERT_EQ(round->NumGolfers(), 1);
        if (p == 0) {
            const auto pin = round->Pin();
            ASSERT_TRUE(round->PlaceBall(0, {pin.x + 6, pin.y, pin.z}));
            ASSERT_TRUE(round->TakeGimme(0));
        } else {
            ASSERT_TRUE(round->PickUp(0));
        }
        ASSERT_EQ(pairings[p].FinishHole(), 1);
        ASSERT_TRUE(pairings[p].IsEndOfRound());
    }
    const StatsCounts after = CourseCounts();
    EXPECT_EQ(after.rounds - before.rounds, 2) << "a round of each pairing";
    EXPECT_EQ(after.holes - before.holes, 2);
    EXPECT_EQ(after.strokes - before.strokes, 1 + 10);
    for (CGameCommand& g : pairings) EXPECT_EQ(g.EndGame(), 1);
}

// The score every screen shows (name panel, mini score, card, leaderboard)
// is one function of the round: a hole counts from the moment the ball is
// holed, once, and stays counted after the game finishes it. In Stableford
// the score is points.
class RunningScore : public FormatGame {
protected:
    // Golfer 0 holes in one on holes 1 and 2 (the last); the other picks up.
    void PlayTwoHoles(int typeOfPlay) {
        settings->GimmieDistance(36);
        Start(typeOfPlay, {"Moreau", "Hartley"}, 1, 2);
        CPlayer* p = golfers[0];
        auto* round = Game()->GetRound();
        int expected = 0;
        for (int hole = 1; hole <= 2; ++hole) {
            SCOPED_TRACE(hole);
            ASSERT_EQ(game.StartHole(), 1);
            const int par = round->GetGolfer(0)->current.par;
            EXPECT_EQ(expected, p->RunningScore()) << "mid-hole: the finished holes only";
            const auto pin = round->Pin();
            ASSERT_TRUE(round->PlaceBall(0, {pin.x + 6, pin.y, pin.z}));
            ASSERT_TRUE(round->TakeGimme(0));  // holed in one
            Game()->SyncPlayer(0);
            expected += typeOfPlay == TOP_FORMAT_3 ? 2 + par - 1 : typeOfPlay == TOP_FORMAT_6 ? 1 : 1 - par;
            EXPECT_EQ(expected, p->RunningScore()) << "holed, the hole not yet finished";
            ASSERT_TRUE(round->PickUp(1));
            ASSERT_EQ(game.FinishHole(), 1);
            EXPECT_EQ(expected, p->RunningScore()) << "finished: counted once";
            EXPECT_EQ(expected, p->TotalScore());
        }
        EXPECT_TRUE(game.IsEndOfRound());
        EXPECT_EQ(expected, p->RunningScore()) << "after the last hole";
    }
};

TEST_F(RunningScore, StrokePlayCountsAHoleOnceFromItsHoling) { PlayTwoHoles(TOP_DEFAULT); }
TEST_F(RunningScore, StablefordCountsPoints) { PlayTwoHoles(TOP_FORMAT_3); }
TEST_F(RunningScore, ParCompetitionCountsHolesWonAgainstPar) { PlayTwoHoles(TOP_FORMAT_6); }

// A penalty stroke given to a golfer in play (the shot clock's) is counted
// on the hole's card and in the running score, not lost when the hole ends.
TEST_F(FormatGame, APenaltyStrokeCountsOnTheCard) {
    settings->GimmieDistance(36);
    Start(TOP_DEFAULT, {"Moreau", "Okafor"}, 1, 1);
    ASSERT_EQ(game.StartHole(), 1);
    auto* round = Game()->GetRound();
    const int par = round->GetGolfer(0)->current.par;
    const auto pin = round->Pin();
    ASSERT_TRUE(round->PlaceBall(0, {pin.x + 6, pin.y, pin.z}));
    golfers[0]->AddStroke();
    EXPECT_EQ(golfers[0]->GetStrokesThisHole(), 1);
    ASSERT_TRUE(round->TakeGimme(0));
    ASSERT_TRUE(round->PickUp(1));
    ASSERT_EQ(game.FinishHole(), 1);
    EXPECT_EQ(golfers[0]->GetStrokesEntry(0), 2u) << "the holed stroke and the penalty";
    EXPECT_EQ(golfers[0]->TotalScore(), 2 - par);
    golfers[0]->AddStroke();  // between holes: nothing to add it to
    EXPECT_EQ(golfers[0]->TotalScore(), 2 - par);
}

// What one hole adds to the running score, by format: in Stableford and a
// par competition the higher score leads, so a worse hole never adds more.
TEST(HoleScoreValue, EachFormatScoresAHoleItsOwnWay) {
    struct Case {
        int typeOfPlay, strokes, par, value;
    } cases[] = {
        {TOP_DEFAULT, 3, 4, -1}, {TOP_DEFAULT, 4, 4, 0},  {TOP_DEFAULT, 7, 4, 3},
        {TOP_FORMAT_3, 3, 4, 3}, {TOP_FORMAT_3, 4, 4, 2}, {TOP_FORMAT_3, 5, 4, 1}, {TOP_FORMAT_3, 7, 4, 0},
        {TOP_FORMAT_6, 3, 4, 1}, {TOP_FORMAT_6, 4, 4, 0}, {TOP_FORMAT_6, 5, 4, -1}, {TOP_FORMAT_6, 9, 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(golfsim::play::HoleScoreValue(c.typeOfPlay, c.strokes, c.par), c.value)
            << c.typeOfPlay << ": " << c.strokes << " on a par " << c.par;
}

// The course statistics page over rounds as the game records them: figures
// per finished round, nothing from a round left unfinished, nothing at all
// before the first round. A golfer holing out in one scores 1 (a birdie or
// better), one who picks up scores 10 (an "other").
// A statistics file left empty (a kill during its save) is named and set
// aside before the round's figures start a new one.
TEST_F(RoundStats, ADamagedFileIsSetAsideBeforeTheRoundIsWritten) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    CErrorCommand::ResetDamagedFiles();
    testsupport::LoadDemoCourse(kernel, settings);
    CourseInfoC* info = kernel.CourseManager()->GetCourseInfo(0);
    ASSERT_NE(info, nullptr);
    const GUID guid = info->GetGuid();
    char name[64] = {};
    const std::string sta = dir.path() + "/" + info->GetGUIDFile(name, "sta");
    ASSERT_TRUE(testing_support::WriteFile(sta, ""));
    settings->GimmieDistance(36);
    Start(1, {"Moreau", "Okafor"}, 1, 1);
    settings->CourseGuid(guid);
    PlayFixedHole({0});
    ASSERT_EQ(game.EndGame(), 1);
    EXPECT_TRUE(CourseStats::KeepPendingRounds());
    platform::SetMessageBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(".sta\" is damaged (it is empty)"), std::string::npos) << boxes[0];
    EXPECT_EQ(testing_support::ReadFile(sta + ".bad"), "");
    EXPECT_TRUE(std::filesystem::exists(sta + ".bad"));
    EXPECT_EQ(CourseCounts().rounds, 2) << "the round's figures start a new file";
}

TEST_F(RoundStats, CoursePageCountsFinishedRoundsOnly) {
    struct Round {
        int last;                             // the round plays holes 1..last
        std::vector<std::vector<int>> holes;  // who holes out, per hole played
    };
    struct Case {
        const char* what;
        std::vector<Round> rounds;
        // Greens, average, birdies per round, others per round, rounds, best.
        std::vector<std::string> expect;
    } cases[] = {
        {"no rounds", {}, {"0.0%", "0.0", "0.0", "0.0", "0", "0"}},
        // Two golfers left it after one hole: no round, no figure.
        {"an unfinished round", {{2, {{0}}}}, {"0.0%", "0.0", "0.0", "0.0", "0", "0"}},
        {"a one-hole round", {{1, {{0}}}}, {"50.0%", "5.5", "0.5", "0.5", "2", "1"}},
        {"one full round", {{2, {{0}, {}}}}, {"25.0%", "15.5", "0.5", "1.5", "2", "11"}},
        {"a full round and an unfinished one", {{2, {{0}, {}}}, {2, {{0, 1}}}},
         {"25.0%", "15.5", "0.5", "1.5", "2", "11"}},
        // Rounds of 11 and 20 (and 2 and 11): the average is 11.0, whatever the
        // third round played before it was left.
        {"two full rounds and an unfinished one", {{2, {{0}, {}}}, {2, {{0, 1}, {0}}}, {2, {{}}}},
         {"50.0%", "11.0", "1.0", "1.0", "4", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LoadDemoCourse(kernel, settings);
        CourseInfoC* info = kernel.CourseManager()->GetCourseInfo(0);
        ASSERT_NE(info, nullptr);
        // Each game loads the course list again: keep the course's id, not its entry.
        const GUID guid = info->GetGuid();
        char name[64] = {};
        const std::string staFile = info->GetGUIDFile(name, "sta");
        std::remove((dir.path() + "/" + staFile).c_str());
        for (const Round& r : c.rounds) {
            settings->FlushSelectedPlayers();
            golfers.clear();
            CGameManager::OfKernel()->Clear();
            settings->GimmieDistance(36);
            Start(1, {"Moreau", "Okafor"}, 1, r.last);
            settings->CourseGuid(guid);
            for (const std::vector<int>& holers : r.holes) PlayFixedHole(holers);
            EXPECT_EQ(game.IsEndOfRound(), static_cast<int>(r.holes.size()) == r.last);
            ASSERT_EQ(game.EndGame(), 1);
            EXPECT_TRUE(CourseStats::KeepPendingRounds());  // as the session's round end does
        }
        CourseStatsData data{};
        CourseStats stats(&data);
        if (!stats.Load(staFile.c_str())) stats.Clear();
        const std::vector<CString> v = statspages::CourseValues(stats);
        ASSERT_EQ(v.size(), 13u);
        const std::vector<std::string> shown = {v[5].str(), v[6].str(), v[7].str(), v[12].str(), v[10].str(),
                                                v[11].str()};
        EXPECT_EQ(shown, c.expect);
    }
}

}  // namespace
