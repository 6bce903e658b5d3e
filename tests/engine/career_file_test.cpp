// Career files: round trip, refusal of damaged bytes, and the career
// command's events, rounds, results and levels on a loaded career.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "engine/BaseUtil.h"
#include "engine/CareerCommand.h"
#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/career/CareerFile.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

namespace career = golfsim::career;

namespace {

// Builds three events that differ in a predictable way: event i has i + 1 rounds and a purse of
// 2000 * (i + 1). Event 1 is current and the career is saved mid-round. Tests rely on these
// numbers, such as the 4000 purse and two rounds of event 1, and overwrite what they need to
// differ.
career::Career Sample() {
    career::Career c;
    c.level = 1;
    c.currentEvent = 1;
    c.midRound = true;
    for (int i = 0; i < 3; ++i) {
        career::Event e;
        e.id = c.nextId++;
        e.name = "Event " + std::to_string(i);
        e.description = "About event " + std::to_string(i);
        e.opponents = i == 0 ? "" : "Pro 2";
        e.format = i == 2 ? career::kFormatFinalTemplate : career::kFormatNormal;
        e.year = 2004;
        e.month = 3 + i;
        e.day = 10 + i;
        e.fee = 100 * (i + 1);
        e.purse = 2000 * (i + 1);
        e.rounds.resize(static_cast<size_t>(i + 1));
        e.rounds[0].playType = 7;
        e.rounds[0].green = 3;
        e.rounds[0].greenSpeedFactor = 1.25f;
        e.rounds[0].course.Data1 = 0x1234;
        e.rounds[0].courseName = "Heathfield";
        // Event 1 alone starts with a result, so tests that play it from the beginning must clear
        // the list first.
        if (i == 1) e.results.push_back({"Ann", 70, 2, 500});
        c.events.push_back(e);
    }
    return c;
}

class CareerFileTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so dir must stay above machine and user,
    // whose values are file names inside it. They also come before kernel, which is therefore
    // created with the registry already pointing at the temporary files.
    CareerFileTest()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}
    void SetUp() override {
        root = dir.path() + "/game";
        // Parents come before children because CreateDirectoryA makes one level at a time.
        for (const char* sub : {"", "/Players", "/Data", "/Data/Career", "/Data/Career/Ann"})
            ASSERT_TRUE(CreateDirectoryA((root + sub).c_str(), nullptr));
        // The order matters: the registry is reread after the environment names the new files,
        // then the install folder is written to it, and SetInstallDir comes after that value
        // exists. The relative Data\Career names used by the tests then end up below root.
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        // The loaded career is shared by the command objects, so one left by another test would be
        // seen here. TearDown clears it again for the same reason.
        CareerCommand().RemoveAll();
    }
    void TearDown() override { CareerCommand().RemoveAll(); }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    std::string root;
    CGolfKernel kernel;
};

}  // namespace

TEST(CareerFormat, RoundTripKeepsEveryField) {
    const career::Career c = Sample();
    const std::vector<uint8_t> bytes = c.Serialise();
    career::Career back;
    ASSERT_TRUE(back.Parse(bytes.data(), bytes.size()));
    // Comparing the bytes covers each field that is written, but a field left out of both
    // directions would still match. The checks below compare single fields with the values Sample
    // gave them.
    EXPECT_EQ(back.Serialise(), bytes);
    EXPECT_EQ(back.level, 1);
    EXPECT_TRUE(back.midRound);
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[1].results[0].name, "Ann");
    EXPECT_EQ(back.events[2].rounds.size(), 3u);
    EXPECT_FLOAT_EQ(back.events[0].rounds[0].greenSpeedFactor, 1.25f);
    EXPECT_EQ(back.events[0].rounds[0].course.Data1, 0x1234u);
    // Three events each took an id and left the counter at 4, so ids start at 1. The counter must
    // be stored too, or an event added after loading could repeat an id.
    EXPECT_EQ(back.nextId, 4);
}

// Every cut of a good file, and each damaged field, is refused and leaves
// the target as it was.
TEST(CareerFormat, RefusesDamagedBytes) {
    const std::vector<uint8_t> good = Sample().Serialise();
    career::Career target = Sample();
    // Sample writes level 1, so a Parse that filled in the header before failing would turn this 3
    // into 1.
    target.level = 3;
    for (size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(target.Parse(good.data(), n)) << "cut at " << n;
    }
    EXPECT_EQ(target.level, 3);

    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each row spoils one byte of a good file. The offsets show that the mid-round flag takes a
    // single byte with the event count right behind it, so a change to the layout must move them.
    // A level of 7 is outside the five known levels, and a flag must be 0 or 1.
    const Damage cases[] = {
        {"magic", 0, 0x00}, {"version", 4, 9}, {"level", 8, 7}, {"mid-round flag", 20, 2},
        {"event count", 21, 0xFF},  // more events than the file can hold
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad = good;
        bad[d.offset] = d.value;
        EXPECT_FALSE(target.Parse(bad.data(), bad.size())) << d.what;
    }
    // The file must end exactly where the last field does; even one spare byte is refused.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(target.Parse(longer.data(), longer.size())) << "trailing bytes";

    // Serialise writes values as they are and Parse checks them, so bad values can be put into a
    // file this way. The three cases are a month past 12, a current round beyond the number of
    // rounds, and two events with the same id.
    career::Career badDate = Sample();
    badDate.events[0].month = 13;
    auto bytes = badDate.Serialise();
    EXPECT_FALSE(target.Parse(bytes.data(), bytes.size()));
    career::Career badRound = Sample();
    badRound.events[0].currentRound = 2;  // one round only
    bytes = badRound.Serialise();
    EXPECT_FALSE(target.Parse(bytes.data(), bytes.size()));
    career::Career duplicate = Sample();
    duplicate.events[1].id = duplicate.events[0].id;
    bytes = duplicate.Serialise();
    EXPECT_FALSE(target.Parse(bytes.data(), bytes.size()));
}

TEST(CareerFormat, LevelTable) {
    const char* names[] = {"Amateur", "Professional", "Tour", "Champion", "Master", "Amateur", "Amateur"};
    const char* forms[] = {"Amateur ", "Pro ", "Tour ", "Champ ", "Master ", "Amateur ", "Amateur "};
    // Levels 0 to 4 have names; 5 and -1, just outside on either side, fall back to the lowest
    // level. The short forms end in a space, which is part of the expected text and must not be
    // trimmed.
    const int levels[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(career::LevelEventsName(levels[i]), names[i]);
        EXPECT_STREQ(career::LevelGroupShortForm(levels[i]), forms[i]);
    }
}

TEST_F(CareerFileTest, LoadSaveAndRefuseThroughTheCommand) {
    ASSERT_TRUE(Sample().Write("Data\\Career\\Ann\\Professional.gcf"));
    CareerCommand c;
    // Nothing is loaded yet, so there is no career to select from.
    EXPECT_FALSE(c.IsValidCareer());
    ASSERT_EQ(c.LoadFromFile("Data\\Career\\Ann\\Professional.gcf"), 1);
    // The loaded career's current event and its current round are selected.
    CareerCommand current(0);
    EXPECT_TRUE(current.IsValidCareer());
    // The id given here is the position in the event list. The id stored in that event is 2, since
    // stored ids start at 1.
    EXPECT_EQ(current.GetEventId(), 1);
    EXPECT_STREQ(current.EventName(), "Event 1");
    EXPECT_TRUE(current.IsSavedMidRound());
    EXPECT_EQ(current.NumEvents(), 3);
    EXPECT_EQ(current.GetYearOfLastEvent(), 2004);

    current.SelectEvent(0);
    // With an argument EventOpponents sets the text, without one it reads it. Event 0 had none in
    // the file, so finding Pro 3 after the reload shows that the change was saved.
    current.EventOpponents("Pro 3");
    EXPECT_EQ(current.SaveToOpenedFile(), 1);
    CareerCommand again;
    // Emptying the shared career first means that what follows can come only from the file.
    again.RemoveAll();
    ASSERT_EQ(again.LoadFromFile("Data\\Career\\Ann\\Professional.gcf"), 1);
    again.SelectEvent(0);
    EXPECT_STREQ(again.EventOpponents(), "Pro 3");
    EXPECT_FALSE(std::ifstream(platform::ScratchFileName(root + "/Data/Career/Ann/Professional.gcf")).good())
        << "scratch file left";

    // A damaged file is refused and the loaded career stays.
    std::ofstream(root + "/Data/Career/Ann/Tour.gcf") << "GCF1 but not really";
    EXPECT_EQ(again.LoadFromFile("Data\\Career\\Ann\\Tour.gcf"), 0);
    EXPECT_EQ(CareerCommand(0).NumEvents(), 3);
    // Both names lead upwards out of their folder and are answered with 0.
    EXPECT_EQ(again.LoadFromFile("..\\outside.gcf"), 0);
    EXPECT_EQ(again.AddEventsFromFile("..\\Tour"), 0);
}

TEST_F(CareerFileTest, EventsCopyDatesAndRollOver) {
    career::Career level = Sample();
    level.midRound = false;
    ASSERT_TRUE(level.Write("Data\\Career\\Professional.gcf"));
    ASSERT_TRUE(level.Write("Data\\Career\\Ann\\Professional.gcf"));
    CareerCommand c;
    ASSERT_EQ(c.LoadFromFile("Data\\Career\\Ann\\Professional.gcf"), 1);

    c.SelectEvent(2);
    // The copy goes to the end of the list, so with three events it gets position 3. EventCopy
    // returns that position, and the test selects it before changing the date.
    const int copy = c.EventCopy();
    EXPECT_EQ(copy, 3);
    c.SelectEvent(copy);
    EXPECT_TRUE(c.IsValidEvent());
    EXPECT_EQ(c.EventNumRounds(), 3);
    c.EventDateDay(31);
    EXPECT_EQ(c.EventDateDay(), 31);
    c.EventDateDay(32);  // refused
    EXPECT_EQ(c.EventDateDay(), 31);
    // Round numbers count from 1 and references from 0: round 3 is reference 2. Round 4 does not
    // exist in a three-round event and round 0 is below the first, so both give -1.
    EXPECT_EQ(c.EventRoundReference(3), 2);
    EXPECT_EQ(c.EventRoundReference(4), -1);
    EXPECT_EQ(c.EventRoundReference(0), -1);

    // The level's events again, a year after the last one.
    EXPECT_EQ(c.AddEventsFromFile("Professional"), 3);
    // Three loaded events, one copy and three added ones make 7, and the added ones start at
    // position 4. The last event was in 2004, so they are dated 2005.
    EXPECT_EQ(c.NumEvents(), 7);
    EXPECT_EQ(c.GetYearOfLastEvent(), 2005);
    c.SelectEvent(4);
    EXPECT_EQ(c.EventDateYear(), 2005);
    EXPECT_FALSE(c.IsEventCompleted());
    EXPECT_EQ(c.ConvertCareerPlayType(CARTYPEOFPLAY(7)), TOP_SKINS);
    EXPECT_EQ(c.ConvertCareerPlayType(CARTYPEOFPLAY(16)), TOP_SKILLS);
    // 18 has no matching play type, so the conversion falls back to TOP_NONE.
    EXPECT_EQ(c.ConvertCareerPlayType(CARTYPEOFPLAY(18)), TOP_NONE);
}

// A round's scores become the event's results; the last round completes the
// event, whose purse is shared by place and paid to the career golfer once.
TEST_F(CareerFileTest, RoundsAndResultsPayTheGolferOnce) {
    career::Career c = Sample();
    c.currentEvent = 1;
    // Sample gives this event a result for Ann, which would otherwise be there before a round is
    // played.
    c.events[1].results.clear();
    ASSERT_TRUE(c.Write("Data\\Career\\Ann\\Professional.gcf"));
    CareerCommand command;
    ASSERT_EQ(command.LoadFromFile("Data\\Career\\Ann\\Professional.gcf"), 1);

    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    gs->FlushSelectedPlayers();
    auto* ann = new PlayerReference(PLAYERTYPE_CAREER);
    ann->GetPlayer()->SetName("Ann");
    auto* bot = new PlayerReference(PLAYERTYPE_COMPUTER);
    bot->GetPlayer()->SetName("Bot");
    gs->GetSelectedPlayers()->Add(ann);
    gs->GetSelectedPlayers()->Add(bot);
    // This cast relies on PLAYERTYPE_CAREER making a CareerPlayer.
    auto* golfer = static_cast<CareerPlayer*>(ann->GetPlayer());
    // Taken before play so that the payment can be checked as a difference, whatever a new golfer
    // starts with.
    const unsigned purse = golfer->GetCurrentPurse();

    CareerCommand run(0);
    ASSERT_EQ(run.EventNumRounds(), 2);
    ann->GetPlayer()->AddToTotalScore(70);
    bot->GetPlayer()->AddToTotalScore(72);
    EXPECT_EQ(run.EventBegin(), 1);
    EXPECT_TRUE(run.IsEventInProgress());
    EXPECT_EQ(run.RoundFinish(), 1);
    // run still has round 1 selected, and that round is already recorded, so the second call
    // answers 0 and changes nothing.
    EXPECT_EQ(run.RoundFinish(), 0) << "a round is recorded once";
    EXPECT_FALSE(run.IsEventCompleted());
    EXPECT_EQ(run.EventFinish(), 0) << "not completed yet";

    // A new command selects the career's current round, now 2. The older one stays on the finished
    // round, so a fresh command is needed for each round.
    CareerCommand second(0);
    EXPECT_EQ(second.EventCurrentRound(), 2);
    EXPECT_EQ(second.RoundFinish(), 1);
    EXPECT_TRUE(second.IsEventCompleted());
    EXPECT_EQ(second.EventFinish(), 1);
    // Finishing a settled event again still answers 1 but pays nothing, as the purse check below
    // shows.
    EXPECT_EQ(second.EventFinish(), 1);
    // The lower-case name finds Ann, so the lookup ignores case.
    second.SelectPlayer("ann");
    EXPECT_EQ(second.PlayerResultsPosition(), 1);
    // First place gets 40 percent of the 4000 purse, 1600, and second place 24 percent, 960.
    EXPECT_EQ(second.PlayerResultsMoney(), 4000 * 40 / 100);
    second.SelectPlayer("Bot");
    EXPECT_EQ(second.PlayerResultsPosition(), 2);
    EXPECT_EQ(second.PlayerResultsMoney(), 4000 * 24 / 100);
    // The place's money and the first-win trophy's prize, once.
    EXPECT_EQ(golfer->GetCurrentPurse(), purse + 1600 + 2500) << "paid once";
    // The prize counts towards career winnings as well as the purse: 1600 + 2500 = 4100.
    EXPECT_EQ(golfer->GetTotalCareerWinnings(), 1600u + 2500u);
    EXPECT_EQ(golfer->EarnedFirstWin(), 2500);
    gs->FlushSelectedPlayers();
}

TEST_F(CareerFileTest, WonFinalMovesTheGolferUpAndBankruptcyDown) {
    CareerPlayer golfer;
    golfer.SetName("Ann");
    golfer.SetAbilityLevel(ABILITY_AMATEUR);
    CString path;
    golfer.GetCareerFilePath(path);
    EXPECT_STREQ(static_cast<const char*>(path), "Data\\Career\\Ann\\Amateur.gcf");
    // The career file path is made from the golfer's name and level, so moving up also changes
    // which file belongs to the golfer.
    golfer.AdvanceLevel();
    EXPECT_EQ(golfer.GetAbilityLevel(true), ABILITY_PROFESSIONAL);
    golfer.GetCareerFilePath(path);
    EXPECT_STREQ(static_cast<const char*>(path), "Data\\Career\\Ann\\Professional.gcf");
    EXPECT_TRUE(golfer.JustAdvancedLevel());
    // Reading the flag clears it, so the advance is reported a single time.
    EXPECT_FALSE(golfer.JustAdvancedLevel());

    // The purse can be set below zero, which is what bankruptcy means here. Declaring it costs one
    // level and resets the purse to 100.
    golfer.SetCurrentPurse(-20);
    ASSERT_TRUE(golfer.IsBankrupt());
    golfer.DeclareBankruptcy();
    EXPECT_EQ(golfer.GetAbilityLevel(true), ABILITY_AMATEUR);
    EXPECT_EQ(golfer.GetCurrentPurse(), 100u);

    golfer.SetAbilityLevel(ABILITY_MASTER);
    // Master is the highest level, so advancing from it marks the career as completed and leaves
    // the level alone.
    golfer.AdvanceLevel();
    EXPECT_TRUE(golfer.CompletedCareer());
    EXPECT_EQ(golfer.GetAbilityLevel(true), ABILITY_MASTER);

    // This name would make a path that climbs out of the career folder, so the path comes back
    // empty.
    golfer.SetName("..");
    golfer.GetCareerFilePath(path);
    EXPECT_TRUE(path.IsEmpty());
}

// A later round starts every golfer from its event score so far (a stale
// total is dropped, a golfer new to the event starts at 0), the round adds
// to it and RoundFinish keeps the event's total; the first round starts
// everyone at 0 and asks for no pairing by standing.
TEST_F(CareerFileTest, EventScoresCarryFromRoundToRound) {
    // answer is what EventSetPlayerScores returns: 0 for the first round and 1 for a later one. Cy
    // has no result in the event and so starts from 0 even in rounds 2 and 3.
    struct Case {
        int currentRound;
        int answer;
        int ann, bot, cy;  // totals after EventSetPlayerScores
    } cases[] = {{1, 0, 0, 0, 0}, {2, 1, 70, 72, 0}, {3, 1, 70, 72, 0}};
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentRound);
        career::Career file = Sample();
        file.currentEvent = 2;
        // Event 2 is used because it has three rounds; a current round of 3 would be refused in
        // the shorter ones.
        career::Event& e = file.events[2];
        e.currentRound = c.currentRound;
        if (c.currentRound > 1) e.results = {{"Ann", 70, 0, 0}, {"Bot", 72, 0, 0}};
        ASSERT_TRUE(file.Write("Data\\Career\\Ann\\Champion.gcf"));
        CareerCommand command;
        ASSERT_EQ(command.LoadFromFile("Data\\Career\\Ann\\Champion.gcf"), 1);

        gs->FlushSelectedPlayers();
        std::vector<CPlayer*> golfers;
        for (const char* name : {"Ann", "Bot", "Cy"}) {
            auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
            ref->GetPlayer()->SetName(name);
            ref->GetPlayer()->AddToTotalScore(5);  // left from another game
            gs->GetSelectedPlayers()->Add(ref);
            golfers.push_back(ref->GetPlayer());
        }
        CareerCommand run(0);
        EXPECT_EQ(run.EventSetPlayerScores(), c.answer);
        EXPECT_EQ(golfers[0]->TotalScore(), c.ann);
        EXPECT_EQ(golfers[1]->TotalScore(), c.bot);
        EXPECT_EQ(golfers[2]->TotalScore(), c.cy);
        // A round resumed after its first hole: the hole on the card stays
        // counted (no course here, so strokes count against a par of 0).
        golfers[0]->SetStrokesEntry(0, 3);
        EXPECT_EQ(run.EventSetPlayerScores(), c.answer);
        // Ann in round 2 gets 70 from the event plus 3 from the card, 73. The total is rebuilt at
        // each call, so repeating the call does not add the 70 twice.
        EXPECT_EQ(golfers[0]->TotalScore(), c.ann + 3);
        // Zero strokes marks the hole as not played, which brings the totals back to the event
        // scores before the round is added.
        golfers[0]->SetStrokesEntry(0, 0);
        EXPECT_EQ(run.EventSetPlayerScores(), c.answer);
        for (CPlayer* p : golfers) p->AddToTotalScore(2);  // the round: two over each
        ASSERT_EQ(run.RoundFinish(), 1);
        // The total already holds the earlier rounds, so RoundFinish must replace the stored score
        // and not add to it: Ann goes from 70 to 72, not to 142.
        const std::pair<const char*, int> expected[] = {{"Ann", c.ann + 2}, {"Bot", c.bot + 2}, {"Cy", c.cy + 2}};
        for (const auto& [name, total] : expected) {
            // Results are looked up by name, so the test does not depend on their order.
            const auto& results = career::Loaded().events[2].results;
            bool found = false;
            for (const auto& r : results)
                if (r.name == name) {
                    found = true;
                    EXPECT_EQ(r.score, total) << name;
                }
            EXPECT_TRUE(found) << name;
        }
    }
    CareerCommand().RemoveAll();
    EXPECT_EQ(CareerCommand().EventSetPlayerScores(), 0) << "nothing loaded";
    gs->FlushSelectedPlayers();
}

// A simulated playoff: the team's golfer leads a tie for first alone, the
// others of the tie share second; before or after the event is settled.
TEST_F(CareerFileTest, SimulatedPlayoffDecidesATieForFirst) {
    struct Case {
        const char* name;
        bool settleFirst;
        int winnerTeam;  // index of the golfer whose team wins; -1 none
        int places[3];   // Ann, Bot, Cy
        int money[3];
    } cases[] = {
        {"tie shared", true, -1, {1, 1, 3}, {3200 * 64 / 200, 3200 * 64 / 200, 3200 * 15 / 100}},
        {"Bot wins, settled after", false, 1, {2, 1, 3}, {3200 * 24 / 100, 3200 * 40 / 100, 3200 * 15 / 100}},
        {"Bot wins, settled before", true, 1, {2, 1, 3}, {3200 * 24 / 100, 3200 * 40 / 100, 3200 * 15 / 100}},
        {"Cy out of the tie", true, 2, {1, 1, 3}, {3200 * 64 / 200, 3200 * 64 / 200, 3200 * 15 / 100}},
    };
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        career::Career file = Sample();
        file.currentEvent = 0;
        career::Event& e = file.events[0];
        e.purse = 3200;
        // Marking the event completed by hand lets EventFinish settle it without playing a round.
        e.completed = true;
        e.results = {{"Ann", 70, 0, 0}, {"Bot", 70, 0, 0}, {"Cy", 73, 0, 0}};
        ASSERT_TRUE(file.Write("Data\\Career\\Ann\\Tour.gcf"));
        CareerCommand command;
        ASSERT_EQ(command.LoadFromFile("Data\\Career\\Ann\\Tour.gcf"), 1);
        gs->FlushSelectedPlayers();
        // A deque keeps its elements in place when more are added at the end, so the pointers
        // given to SetTeam stay good. A vector could move the teams and leave those pointers
        // dangling.
        std::deque<CTeam> teams;
        for (const char* name : {"Ann", "Bot", "Cy"}) {
            auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
            ref->GetPlayer()->SetName(name);
            ref->GetPlayer()->SetTeam(&teams.emplace_back(static_cast<uint32_t>(teams.size() + 1)));
            gs->GetSelectedPlayers()->Add(ref);
        }
        CareerCommand run(0);
        // The playoff may come before or after the money is shared out, and both orders must end
        // with the same places and amounts.
        if (c.settleFirst) ASSERT_EQ(run.EventFinish(), 1);
        if (c.winnerTeam >= 0) run.EventSimulateSuddenDeath(&teams[static_cast<size_t>(c.winnerTeam)]);
        if (!c.settleFirst) ASSERT_EQ(run.EventFinish(), 1);
        const char* names[] = {"Ann", "Bot", "Cy"};
        for (int i = 0; i < 3; ++i) {
            run.SelectPlayer(names[i]);
            EXPECT_EQ(run.PlayerResultsPosition(), c.places[i]) << names[i];
            EXPECT_EQ(run.PlayerResultsMoney(), c.money[i]) << names[i];
        }
        // The players were given pointers into teams, which ends with this pass of the loop, so
        // the selection is emptied first.
        gs->FlushSelectedPlayers();
    }
}

// An event won outright earns the first-win trophy; a tie for first leaves
// the event in sudden death until a simulated playoff settles it, and the
// playoff's places are kept in the career file.
TEST_F(CareerFileTest, FirstWinAndSuddenDeath) {
    // A tie without a playoff leaves Ann in first place, shared with Bot, but earns no trophy. If
    // Bot then wins the playoff, Ann drops to 2 although the scores are still level.
    struct Case {
        const char* name;
        int ann, bot;     // event scores
        int winnerTeam;   // 0 Ann, 1 Bot, -1 no playoff
        bool suddenDeath; // after the event is settled
        bool annTrophy;
        int annPlace;     // after any playoff, read back from the file
    } cases[] = {
        {"Ann wins outright", 68, 70, -1, false, true, 1},
        {"Bot wins outright", 71, 70, -1, false, false, 2},
        {"tied, no playoff", 70, 70, -1, true, false, 1},
        {"tied, Ann wins the playoff", 70, 70, 0, true, true, 1},
        {"tied, Bot wins the playoff", 70, 70, 1, true, false, 2},
    };
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        career::Career file = Sample();
        file.currentEvent = 0;
        file.events[0].completed = true;
        file.events[0].results = {{"Ann", c.ann, 0, 0}, {"Bot", c.bot, 0, 0}};
        ASSERT_TRUE(file.Write("Data\\Career\\Ann\\Tour.gcf"));
        CareerCommand command;
        ASSERT_EQ(command.LoadFromFile("Data\\Career\\Ann\\Tour.gcf"), 1);
        gs->FlushSelectedPlayers();
        std::deque<CTeam> teams;
        auto* ann = new PlayerReference(PLAYERTYPE_CAREER);
        auto* bot = new PlayerReference(PLAYERTYPE_COMPUTER);
        ann->GetPlayer()->SetName("Ann");
        bot->GetPlayer()->SetName("Bot");
        for (PlayerReference* ref : {ann, bot}) {
            ref->GetPlayer()->SetTeam(&teams.emplace_back(static_cast<uint32_t>(teams.size() + 1)));
            gs->GetSelectedPlayers()->Add(ref);
        }
        auto* golfer = static_cast<CareerPlayer*>(ann->GetPlayer());

        CareerCommand run(0);
        // Equal scores are not enough for sudden death; EventFinish has to settle the event first.
        EXPECT_FALSE(run.IsTournamentInSuddenDeath()) << "not settled yet";
        ASSERT_EQ(run.EventFinish(), 1);
        ASSERT_EQ(run.SaveToOpenedFile(), 1);  // as the settled round is saved
        EXPECT_EQ(run.IsTournamentInSuddenDeath(), c.suddenDeath);
        if (c.winnerTeam >= 0) {
            run.EventSimulateSuddenDeath(&teams[static_cast<size_t>(c.winnerTeam)]);
            EXPECT_FALSE(run.IsTournamentInSuddenDeath()) << "settled by the playoff";
        }
        EXPECT_EQ(golfer->EarnedFirstWin() != 0, c.annTrophy);

        // The test has not saved since before the playoff, so the places read here show that
        // EventSimulateSuddenDeath writes the career file itself.
        CareerCommand reread;
        ASSERT_EQ(reread.LoadFromFile("Data\\Career\\Ann\\Tour.gcf"), 1);
        CareerCommand again(0);
        again.SelectPlayer("Ann");
        EXPECT_EQ(again.PlayerResultsPosition(), c.annPlace);
        EXPECT_EQ(again.IsTournamentInSuddenDeath(), c.suddenDeath && c.winnerTeam < 0);
        gs->FlushSelectedPlayers();
    }
}

// Who wins a tie for first is known only once it is played off: the golfer
// tied for first is paid its share of the tied places, and the playoff,
// simulated or played hole by hole (EventFinish after each hole), then
// squares the purse with the settled place; only the event's lone winner
// earns the first-win trophy and, in a final event, the next level, once.
TEST_F(CareerFileTest, OnlyTheSettledWinnerMovesUp) {
    // kFinish settles the event and saves both files, kSimulate names the winner directly, and
    // kPlayoffHole plays one hole with the scores given in a and b.
    enum Kind { kFinish, kSimulate, kPlayoffHole };
    struct Step {
        Kind kind;
        int a = 0, b = 0;  // kSimulate: the winner (0 Ann, 1 Bot); kPlayoffHole: the hole's scores
    };
    struct Case {
        const char* name;
        int format;
        int ann, bot;  // event scores
        std::vector<Step> steps;
        bool movesUp, trophy;
        // Of 10000, first place is worth 4000, second 2400, and a tie for first (4000 + 2400) / 2
        // = 3200. A tied golfer is paid 3200 at once, so winning the playoff adds 800 and losing
        // it takes 800 back. The 4-4 hole leaves the tie open, and in the row with a settled final
        // the later steps must change nothing.
        int money;  // of a 10000 purse
        int place;  // read back from the file
    } cases[] = {
        {"final won outright", career::kFormatFinal, 68, 70, {{kFinish}}, true, true, 4000, 1},
        {"final lost outright", career::kFormatFinal, 71, 70, {{kFinish}}, false, false, 2400, 2},
        {"final tied, not played off", career::kFormatFinal, 70, 70, {{kFinish}}, false, false, 3200, 1},
        {"final tied, simulated playoff won", career::kFormatFinal, 70, 70, {{kFinish}, {kSimulate, 0}}, true, true,
         4000, 1},
        {"final tied, simulated playoff lost", career::kFormatFinal, 70, 70, {{kFinish}, {kSimulate, 1}}, false,
         false, 2400, 2},
        {"final tied, playoff played and won", career::kFormatFinal, 70, 70,
         {{kFinish}, {kPlayoffHole, 4, 4}, {kPlayoffHole, 3, 4}}, true, true, 4000, 1},
        {"final tied, playoff played and lost", career::kFormatFinal, 70, 70,
         {{kFinish}, {kPlayoffHole, 5, 4}}, false, false, 2400, 2},
        {"a settled final is not won again", career::kFormatFinal, 70, 70,
         {{kFinish}, {kPlayoffHole, 3, 4}, {kFinish}, {kSimulate, 1}, {kSimulate, 0}}, true, true, 4000, 1},
        {"tied, playoff played and won", career::kFormatNormal, 70, 70, {{kFinish}, {kPlayoffHole, 3, 4}}, false,
         true, 4000, 1},
        {"tied, playoff played and lost", career::kFormatNormal, 70, 70, {{kFinish}, {kPlayoffHole, 4, 3}}, false,
         false, 2400, 2},
    };
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        career::Career file = Sample();
        file.currentEvent = 0;
        career::Event& e = file.events[0];
        e.format = c.format;
        e.purse = 10000;
        e.completed = true;
        e.results = {{"Ann", c.ann, 0, 0}, {"Bot", c.bot, 0, 0}};
        ASSERT_TRUE(file.Write("Data\\Career\\Ann\\Amateur.gcf"));
        CareerCommand command;
        ASSERT_EQ(command.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
        gs->FlushSelectedPlayers();
        // The settings outlive each case, so the flag is cleared before the event is set up.
        gs->InSuddenDeath(false);
        std::deque<CTeam> teams;
        auto* ann = new PlayerReference(PLAYERTYPE_CAREER);
        auto* bot = new PlayerReference(PLAYERTYPE_COMPUTER);
        ann->GetPlayer()->SetName("Ann");
        bot->GetPlayer()->SetName("Bot");
        // The golfers leave the last round with its holes on their cards.
        ann->GetPlayer()->SetStrokesEntry(0, 2);
        bot->GetPlayer()->SetStrokesEntry(0, 6);
        ann->GetPlayer()->AddToTotalScore(c.ann);
        bot->GetPlayer()->AddToTotalScore(c.bot);
        for (PlayerReference* ref : {ann, bot}) {
            ref->GetPlayer()->SetTeam(&teams.emplace_back(static_cast<uint32_t>(teams.size() + 1)));
            gs->GetSelectedPlayers()->Add(ref);
        }
        auto* golfer = static_cast<CareerPlayer*>(ann->GetPlayer());
        // Starting from the lowest level makes one advance show as Professional, and a second one
        // would show as well.
        golfer->SetAbilityLevel(ABILITY_AMATEUR);
        const unsigned purse = golfer->GetCurrentPurse();

        CareerCommand run(0);
        for (const Step& s : c.steps) {
            if (s.kind == kFinish) {
                ASSERT_EQ(run.EventFinish(), 1);
                // As the settled round is saved, with its golfer.
                ASSERT_EQ(run.SaveToOpenedFile(), 1);
                ASSERT_TRUE(ann->SaveFile());
            } else if (s.kind == kSimulate) {
                run.EventSimulateSuddenDeath(&teams[static_cast<size_t>(s.a)]);
            } else {
                // A playoff hole is the round reloaded: it begins as a career
                // round does, the hole adds to the totals, and the round's end
                // finishes the event again.
                gs->InSuddenDeath(true);
                CareerCommand begin(0);
                // This resets the totals, so it has to come before the hole's scores are added or
                // they would be lost.
                begin.EventSetPlayerScores();
                begin.EventBegin();
                ann->GetPlayer()->AddToTotalScore(s.a);
                bot->GetPlayer()->AddToTotalScore(s.b);
                CareerCommand hole(0);
                // A playoff hole ends with EventFinish and not RoundFinish, since the event's
                // rounds are already recorded.
                ASSERT_EQ(hole.EventFinish(), 1);
                ASSERT_EQ(hole.SaveToOpenedFile(), 1);
                ASSERT_TRUE(ann->SaveFile());
            }
        }
        // The golfer's file holds what the career file holds.
        PlayerReference kept;
        // No step saves the golfer after a simulated playoff, so in those cases a match here shows
        // that the playoff itself wrote the golfer's file.
        ASSERT_TRUE(kept.LoadFile("Data\\Career\\Ann.plr"));
        auto* keptGolfer = dynamic_cast<CareerPlayer*>(kept.GetPlayer());
        ASSERT_NE(keptGolfer, nullptr);
        EXPECT_EQ(keptGolfer->GetCurrentPurse(), golfer->GetCurrentPurse());
        EXPECT_EQ(keptGolfer->GetAbilityLevel(true), golfer->GetAbilityLevel(true));
        // The level changes only for the lone winner of a final; a won normal event brings money
        // and the trophy but no advance.
        EXPECT_EQ(golfer->GetAbilityLevel(true), c.movesUp ? ABILITY_PROFESSIONAL : ABILITY_AMATEUR);
        EXPECT_EQ(golfer->JustAdvancedLevel(), c.movesUp);
        EXPECT_EQ(golfer->EarnedFirstWin() != 0, c.trophy);
        // The purse shows the net result: Ann winning after a tie gets 3200 + 800 + 2500 = 6500
        // more than before, and losing leaves 2400 more.
        EXPECT_EQ(golfer->GetCurrentPurse(), purse + c.money + (c.trophy ? 2500u : 0u));
        // Career winnings are corrected downwards too, so a lost playoff leaves 2400 here and not
        // the 3200 first paid.
        EXPECT_EQ(golfer->GetTotalCareerWinnings(), c.money + (c.trophy ? 2500u : 0u));

        CareerCommand reread;
        ASSERT_EQ(reread.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
        CareerCommand again(0);
        again.SelectPlayer("Ann");
        EXPECT_EQ(again.PlayerResultsPosition(), c.place);
        EXPECT_EQ(again.PlayerResultsMoney(), c.money);
        EXPECT_FALSE(again.IsEventInProgress()) << "a playoff starts no round of a completed event";
        // Cleared again because the flag belongs to the shared settings and would otherwise carry
        // over into the next case.
        gs->InSuddenDeath(false);
        gs->FlushSelectedPlayers();
    }
}
