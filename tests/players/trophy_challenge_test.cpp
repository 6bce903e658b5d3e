// The computer golfer's challenge (wager limits, the drawn and the typed
// wager, the game it writes) and the career trophies (queries, prizes, the
// player file, the trophy case and its popups).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameCommand.h"
#include "engine/GolfKernel.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/registry.h"
#include "players/AIChallengeDisplayShell.h"
#include "players/CareerPassedShell.h"
#include "players/TrophyCaseDetailShell.h"
#include "players/TrophyCaseShell.h"
#include "results/RecordBookShell.h"
#include "shell/AppStates.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/ShellQuery.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;
namespace fs = std::filesystem;

// ---- the challenge's rules ----

TEST(ChallengeRules, WagerLimitsByLevel) {
    // Each ability level has its own cap. The last two rows are levels outside the known ones, and
    // they fall to the Master limit of 1,000,000, not to zero or the Amateur limit.
    const struct {
        int level;
        unsigned limit;
    } rows[] = {{ABILITY_AMATEUR, 2000},  {ABILITY_PROFESSIONAL, 10000}, {ABILITY_TOUR, 50000},
                {ABILITY_CHAMPION, 500000}, {ABILITY_MASTER, 1000000},    {7, 1000000},
                {-1, 1000000}};
    for (const auto& r : rows) EXPECT_EQ(AIChallengeDisplayShell::GetWagerLimit(r.level), r.limit) << r.level;
}

// A draw of 0 to 7 picks 13 to 20 percent of the purse, cut down to a whole number. The maximum is
// the smaller of 80 percent of the purse and the level's limit. For a Tour golfer with 50,000 that
// is 40,000, under the limit of 50,000; for an Amateur it is 2,000. The drawn wager is not capped
// here: 6,499 stands beside a maximum of 2,000, so the caller has to apply the cap.
TEST(ChallengeRules, DrawnAndMaximumWager) {
    const struct {
        unsigned purse;
        int level, draw;
        unsigned drawn, maximum;
    } rows[] = {
        {100, ABILITY_AMATEUR, 0, 12, 80},  // 0.13 as a float times 100 is just under 13
        {100, ABILITY_AMATEUR, 7, 20, 80},
        {50000, ABILITY_AMATEUR, 0, 6499, 2000},
        {50000, ABILITY_AMATEUR, 7, 10000, 2000},
        {50000, ABILITY_TOUR, 3, 7999, 40000},  // 0.16 as a float is just under,
        {0, ABILITY_MASTER, 5, 0, 0},
        {4000000000u, ABILITY_MASTER, 0, 519999980u, 1000000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.purse) + " draw " + std::to_string(r.draw));
        // The product must be kept in more than float precision before it is cut. 0.13f times
        // 50,000 is about 6,499.9998, which a float would round up to 6,500, while the rows expect
        // 6,499. Changing the arithmetic type or adding rounding changes the wagers.
        EXPECT_EQ(AIChallengeDisplayShell::DrawnWager(r.purse, r.draw), r.drawn);
        EXPECT_EQ(AIChallengeDisplayShell::MaximumWager(r.purse, r.level), r.maximum);
    }
}

// Reading stops at the first character that is not a digit, so "12ab" gives 12, and "-5" gives 0
// because the sign already ends it. Values past 32 bits stick at UINT_MAX and do not wrap: a
// wrapped 4294967296 would come out as 0, and a later cap could not tell it from an empty box.
TEST(ChallengeRules, TypedWagerIsReadWithoutOverflow) {
    const struct {
        const char* text;
        unsigned wager;
    } rows[] = {{"", 0},
                {"0", 0},
                {"007", 7},
                {"1500", 1500},
                {"12ab", 12},
                {"-5", 0},
                {"4294967295", UINT_MAX},
                {"4294967296", UINT_MAX},
                {"9999999999", UINT_MAX},
                {"99999999999999999999999", UINT_MAX}};
    for (const auto& r : rows) EXPECT_EQ(AIChallengeDisplayShell::ParseWager(r.text), r.wager) << r.text;
    EXPECT_EQ(AIChallengeDisplayShell::ParseWager(nullptr), 0u);
}

// The offer's description gives the driving distance with its unit.
TEST(ChallengeRules, DescriptionGivesTheDrivingDistanceWithItsUnit) {
    // The distance goes in as inches, 36 to the yard. 280 yards are 10,080 inches, or 256.03
    // metres, shown as 256. Only the distance changes with the unit; the putts and the score read
    // the same in both rows.
    const struct {
        bool metric;
        const char* shown;
    } rows[] = {{false, "Okafor drives the ball 280 yards on average, takes 1.85 putts a hole and scores 72.5 a round."},
                {true, "Okafor drives the ball 256 metres on average, takes 1.85 putts a hole and scores 72.5 a round."}};
    for (const auto& r : rows) {
        textres::SetMetric(r.metric);
        EXPECT_STREQ(AIChallengeDisplayShell::DescriptionLine("Okafor", 280.0f * 36.0f, 1.85f, 72.5f), r.shown);
    }
    // The unit setting is shared by the whole process, so it is put back to yards for the tests
    // that run after this one.
    textres::SetMetric(false);
}

// Kinds past the table share the last answer: 9 gives the same settings and text as 4, and pin
// difficulty 4 gives the same text as 3.
TEST(ChallengeRules, GameKindsAndPins) {
    const struct {
        int kind, top, skill;
        unsigned text;
    } kinds[] = {{0, TOP_SKILLS, 0, 25929},   {1, TOP_SKILLS, 3, 25930},   {2, TOP_SKILLS, 8, 25931},
                 {3, TOP_FORMAT_2, -1, 25932}, {4, TOP_SKILLS, -2, 25933}, {9, TOP_SKILLS, -2, 25933}};
    for (const auto& k : kinds) {
        // Both outputs start at 0, so a kind that left one unwritten would be caught in the rows
        // that expect a value other than 0.
        int top = 0, skill = 0;
        AIChallengeDisplayShell::GetGameKindSettings(k.kind, &top, &skill);
        EXPECT_EQ(top, k.top) << k.kind;
        EXPECT_EQ(skill, k.skill) << k.kind;
        EXPECT_EQ(AIChallengeDisplayShell::GetGameKindText(k.kind), k.text) << k.kind;
    }
    const unsigned pins[] = {30076, 30077, 30078, 30079, 30079};
    for (int d = 0; d < 5; ++d) EXPECT_EQ(AIChallengeDisplayShell::GetPinDifficultyText(d), pins[d]) << d;
}

// The settings are first made different from what a challenge needs (practice play, three
// mulligans), so the checks show that SetUpChallengeGame overwrites them and does not lean on the
// defaults. The rows cover the flags that follow the type of play: regulation is on for
// TOP_DEFAULT alone, and pickup for TOP_FORMAT_2 alone.
TEST(ChallengeRules, AcceptedChallengeWritesItsGame) {
    const struct {
        int top, skill;
        bool regulation, pickup;
    } rows[] = {{TOP_SKILLS, 3, false, false}, {TOP_FORMAT_2, -1, false, true}, {TOP_DEFAULT, -1, true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.top);
        CGameSettings s;
        s.LoadDefaultSettings();
        s.GameType(PLAYGOLF_PRACTICE);
        s.MulligansAllowed(3);
        auto* golfer = new PlayerReference(PLAYERTYPE_CAREER);
        s.GetSelectedPlayers()->Add(golfer);
        auto* opponent = new PlayerReference(PLAYERTYPE_COMPUTER);
        const GUID course{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
        // The 2000 is one golfer's wager. The purse holds both stakes, so 2 x 2000 = 4000 is
        // expected below, and a skills game carries the same 4000 as its skills purse.
        AIChallengeDisplayShell::SetUpChallengeGame(&s, 2000, course, r.top, r.skill, 2, opponent);
        EXPECT_EQ(s.CareerChallengePurse(), 4000);
        EXPECT_EQ(s.UserMode(), USERMODE_AI_CHALLENGE);
        EXPECT_EQ(s.GameType(), PLAYGOLF_STANDARD);
        EXPECT_EQ(s.TypeOfPlay(), r.top);
        EXPECT_EQ(s.SingleSkillType(), r.skill);
        EXPECT_EQ(s.NumSkillAttempts(), 3);
        EXPECT_EQ(s.GetPinPlacementDifficulty(), 2);
        EXPECT_EQ(s.MulligansAllowed(), 0);
        EXPECT_EQ(s.Regulation(), r.regulation);
        EXPECT_EQ(s.AllowPickup(), r.pickup);
        if (r.top == TOP_SKILLS) EXPECT_EQ(s.GetTotalSkillsPurse(), 4000);
        // A byte comparison works here because a GUID has no padding: 4 + 2 + 2 + 8 bytes make up
        // its 16.
        EXPECT_EQ(0, std::memcmp(&s.CourseGuid(), &course, sizeof course));
        EXPECT_EQ(s.FirstHoleNumber(), 1);
        EXPECT_EQ(s.LastHoleNumber(), 18);
        ASSERT_EQ(s.GetSelectedPlayers()->GetSize(), 2) << "the golfer stays, the opponent joins";
        // The order matters: the career golfer keeps index 0 and the opponent is appended at 1,
        // which is where the acceptance test further down looks for it.
        EXPECT_EQ(s.GetSelectedPlayers()->GetAt(0), golfer);
        EXPECT_EQ(s.GetSelectedPlayers()->GetAt(1), opponent);
        s.FlushSelectedPlayers();
    }
}

// ---- trophies ----

TEST(CareerTrophies, EachQueryAnswersItsOwnTrophy) {
    // A new golfer is made for each trophy, so a query that reads another trophy's slot gives 0
    // where a prize is due, or a prize where 0 is due.
    for (int k = 0; k < CareerPlayer::kTrophies; ++k) {
        SCOPED_TRACE(k);
        CareerPlayer golfer;
        // The purse starts at 100 while the career winnings start at nothing. The two totals
        // therefore differ by 100 after the prize, and mixing them up would show.
        golfer.SetCurrentPurse(100);
        EXPECT_TRUE(golfer.SetTrophy(k, true));
        const int prize = golfsim::career::TrophyPrize(k);
        ASSERT_GT(prize, 0);
        int earned = 0;
        for (int q = 0; q < TrophyCaseShell::kTrophies; ++q) {
            const int answer = TrophyCaseShell::Query(&golfer, q);
            EXPECT_EQ(answer, q == k ? prize : 0) << "query " << q;
            earned += answer != 0;
        }
        EXPECT_EQ(earned, 1);
        EXPECT_EQ(golfer.GetCurrentPurse(), static_cast<unsigned>(100 + prize)) << "the prize is paid";
        EXPECT_EQ(golfer.GetTotalCareerWinnings(), static_cast<unsigned>(prize));
        // Setting a trophy that is already held answers false and leaves the purse alone, so
        // callers may repeat the call without paying twice.
        EXPECT_FALSE(golfer.SetTrophy(k, true)) << "paid once";
        EXPECT_EQ(golfer.GetCurrentPurse(), static_cast<unsigned>(100 + prize));
    }
    CareerPlayer golfer;
    // Valid trophies run from 0 to 18. Both -1 and 19 are refused, and reading past the end, or
    // asking about no golfer at all, gives a prize of 0.
    EXPECT_FALSE(golfer.SetTrophy(-1, true));
    EXPECT_FALSE(golfer.SetTrophy(19, true));
    EXPECT_EQ(golfer.GetTrophyPrize(19), 0);
    EXPECT_EQ(TrophyCaseShell::Query(&golfer, 19), 0);
    EXPECT_EQ(TrophyCaseShell::Query(nullptr, 0), 0);
    // The round awards' setters.
    golfer.EarnedSub60Round(true);
    golfer.EarnedSubPar(true);
    golfer.EarnedNoBogeyRound(true);
    EXPECT_EQ(golfer.EarnedSub60Round(), golfsim::career::TrophyPrize(17));
    EXPECT_EQ(golfer.EarnedSubPar(), golfsim::career::TrophyPrize(18));
    EXPECT_EQ(golfer.EarnedNoBogeyRound(), golfsim::career::TrophyPrize(12));
    // Clearing an award brings its prize query back to 0, so the query reports the present state
    // and not that the award was once earned.
    golfer.EarnedSubPar(false);
    EXPECT_EQ(golfer.EarnedSubPar(), 0);
}

// Both tables are indexed by trophy number, and the text ids follow no order, so a new trophy
// needs its own entry in each. The case and the career library hold separate copies of this
// mapping. They must agree, or the case would look for a replay under a name the engine did not
// write.
TEST(CareerTrophies, ReplayNamesAndPaths) {
    const unsigned names[19] = {31520, 31523, 31521, 31522, 31514, 31524, 31513, 31512, 31511, 31519,
                                31510, 31516, 31528, 31518, 31527, 31515, 31525, 31526, 31517};
    const bool replay[19] = {false, false, false, false, true, true, true, true, true, true,
                             true,  false, false, true,  true, true, true, false, false};
    for (int k = 0; k < 19; ++k) {
        EXPECT_EQ(TrophyCaseShell::GetTrophyReplayName(k), names[k]) << k;
        EXPECT_EQ(TrophyCaseDetailShell::HasReplay(k), replay[k]) << k;
        EXPECT_FALSE(GetString(names[k]).IsEmpty()) << k;
        // The engine writes the replays the case plays.
        EXPECT_EQ(golfsim::career::TrophyReplayNameId(k), names[k]) << k;
        EXPECT_EQ(golfsim::career::TrophyHasReplay(k), replay[k]) << k;
        EXPECT_EQ(golfsim::career::TrophyReplayPath("Cara", k), std::string(TrophyCaseShell::ReplayPath("Cara", k)))
            << k;
    }
    // Out of range numbers fall back to 31511, the same id as trophy 8, so the answer is still a
    // usable name and not an empty one.
    EXPECT_EQ(TrophyCaseShell::GetTrophyReplayName(-1), 31511u);
    EXPECT_EQ(TrophyCaseShell::GetTrophyReplayName(19), 31511u);
    EXPECT_STREQ(TrophyCaseShell::ReplayPath("Cara", 8), "Data\\Career\\Cara\\First Birdie.rpl");
    // The golfer's name becomes a folder in the path. A name that is empty, climbs up, or holds a
    // separator or a drive colon gives an empty path, so it cannot lead out of the career folder.
    for (const char* bad : {"", "..", "a\\b", "../x", "C:x", "a/b"})
        EXPECT_TRUE(TrophyCaseShell::ReplayPath(bad, 8).IsEmpty()) << bad;
    EXPECT_STREQ(TrophyCaseDetailShell::GetTrophyTitle(0), "#1 12 Birdies in a Round");
    EXPECT_STREQ(TrophyCaseDetailShell::GetTrophyTitle(18), "#19 Round Under Par");
    // The sixth entry is level 5, one past Master, which reads as "Amateur".
    const char* levels[] = {"Amateur", "Professional", "Tour", "Champion", "Master", "Amateur"};
    for (int l = 0; l < 6; ++l) EXPECT_STREQ(TrophyCaseShell::LevelName(l), levels[l]);
}

// Google Test builds a new fixture object for each test, so every test here gets its own temporary
// folder.
class TrophyFiles : public ::testing::Test {
protected:
    std::string Path(const char* name) { return dir.File(name); }
    TempDir dir;
};

// Writes a golfer and reads it back, then cuts the trophy block out of the same bytes to make a
// version 1 file. The cut relies on the layout: the version at byte 4, the record's length in the
// four bytes from 7, the record itself from 11, and the trophies as its last 19 x 4 = 76 bytes. A
// field added after the trophies would make this cut remove the wrong bytes.
TEST_F(TrophyFiles, TrophiesAreKeptInThePlayerFile) {
    CareerPlayer golfer;
    golfer.SetName("Cara");
    golfer.SetTrophy(4, true);
    golfer.SetTrophy(17, true);
    const std::string path = Path("Cara.plr");
    ASSERT_TRUE(golfsim::WritePlayerFile(path.c_str(), golfer));
    auto back = golfsim::ReadPlayerFile(path.c_str());
    // The reader hands back a general player, so the cast also checks that the file kept its kind.
    // The pointer is borrowed from back and is good only as long as back lives.
    auto* read = dynamic_cast<CareerPlayer*>(back.get());
    ASSERT_NE(read, nullptr);
    for (int k = 0; k < 19; ++k) EXPECT_EQ(read->GetTrophyPrize(k), golfer.GetTrophyPrize(k)) << k;

    // A golfer written before trophies were kept (version 1: no trophy
    // block) still reads, with none.
    std::string bytes = testing_support::ReadFile(path);
    const size_t trophyBytes = 4 * CareerPlayer::kTrophies;
    uint32_t length = 0;
    // Offset 7 is not aligned for a 32-bit value, so the length is copied out and not read through
    // a cast pointer.
    std::memcpy(&length, &bytes[7], 4);
    // The end has to be worked out from the old length, before that is reduced. With a length of
    // 200 the record ends at 211, bytes 135 to 210 are erased, and the length becomes 124.
    const size_t recordEnd = 11 + length;
    bytes.erase(recordEnd - trophyBytes, trophyBytes);
    length -= static_cast<uint32_t>(trophyBytes);
    std::memcpy(&bytes[7], &length, 4);
    // The version and the length have to change together with the cut: version 1 tells the reader
    // to expect no trophies, and the length tells it where the shorter record ends.
    bytes[4] = 1;
    const std::string old = Path("Old.plr");
    ASSERT_TRUE(testing_support::WriteFile(old, bytes));
    auto oldBack = golfsim::ReadPlayerFile(old.c_str());
    auto* oldGolfer = dynamic_cast<CareerPlayer*>(oldBack.get());
    ASSERT_NE(oldGolfer, nullptr);
    for (int k = 0; k < 19; ++k) EXPECT_EQ(oldGolfer->GetTrophyPrize(k), 0) << k;
    EXPECT_STREQ(oldGolfer->GetName(), "Cara");
}

// ---- the trophy case on the screen ----

namespace {

// Runs the trophy and challenge shells against a private install folder, with its own registry
// files and working directory, and gathers message boxes in a list so that no test waits for a
// click.
class TrophyScreens : public BoxFixture {
protected:
    TrophyScreens()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    // The order matters. The folders exist before the registry names them, the registry is
    // reloaded to take up the files set by the constructor's environment variables, and InstallDir
    // is written before SetInstallDir looks it up. The working directory moves last of these,
    // because the career files are opened by paths relative to it, such as Data\Career\Cara.plr.
    void SetUp() override {
        root = dir.path() + "/game";
        fs::create_directories(root + "/Data/Career/Cara");
        fs::copy(std::string(VO_INSTALL_ROOT) + "/Players", root + "/Players", fs::copy_options::recursive);
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir",
                                             root));
        ASSERT_TRUE(SetInstallDir());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        ASSERT_EQ(chdir(root.c_str()), 0);
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
        // Each box is answered with IDOK at once and its text kept. The handler holds this
        // fixture's address, so TearDown has to take it off before the fixture goes.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    // The shells go first, while the settings and players they were opened on are still there. The
    // working directory is restored at the end, so the temporary folder is no longer the current
    // one when dir is destroyed.
    void TearDown() override {
        app.RemoveAllChildren();
        platform::SetMessageBoxHandler(nullptr);
        settings->FlushSelectedPlayers();
        settings->FlushAvailablePlayers();
        BoxFixture::TearDown();
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
    }

    // The trophies are set before the save, so they are in the file too. Whatever a test changes
    // later through the returned pointer is only in memory until the code under test saves it,
    // which lets the tests below tell a saved change from an unsaved one.
    CareerPlayer* SelectCara(std::initializer_list<int> trophies) {
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        auto* cara = static_cast<CareerPlayer*>(ref->GetPlayer());
        cara->SetName("Cara");
        for (int k : trophies) cara->SetTrophy(k, true);
        EXPECT_TRUE(ref->SaveFile());
        settings->GetSelectedPlayers()->Add(ref);
        return cara;
    }
    // The case does its checks as it starts, so by the time this returns it may already have a
    // result, a message box or a popup child, and tests look for these straight away.
    TrophyCaseShell* OpenCase() {
        auto* s = new TrophyCaseShell(&app);
        app.AddChildAndStart(s);
        return s;
    }
    // Gives null when there is no such child, so a test can also check that a popup did not open.
    template <typename T>
    T* Child(CGolfShell& parent) {
        auto found = testing_support::ChildrenOf<T>(parent);
        return found.empty() ? nullptr : found.front();
    }
    // The animations are brought up to date first so that the picture shows the current state. A
    // failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
    void Shot(const char* name) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(Picture().SavePng(path));
    }
    // A missing control gives "(none)", so the test fails on a readable mismatch and does not
    // crash on a null pointer.
    static std::string Text(AnimatedText* t) {
        CString s;
        return t ? std::string(t->GetText(s)) : std::string("(none)");
    }

    // dir has to stay declared before machine and user: members are built in the order of
    // declaration, and both take their file paths from it.
    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
    std::string root, oldCwd;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
};

}  // namespace

// Trophy 8 has a replay and trophy 11 has none, so this pair covers both states of the detail's
// replay button.
TEST_F(TrophyScreens, CaseShowsEarnedTrophiesAndThePanel) {
    SelectCara({8, 11});
    settings->GetSelectedPlayers()->Add(new PlayerReference(PLAYERTYPE_COMPUTER));
    TrophyCaseShell* tc = OpenCase();
    EXPECT_EQ(settings->GetSelectedPlayers()->GetSize(), 1) << "the computer golfer is taken off";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(tc->GetTrophyCount(), 2);
    for (int k = 0; k < 19; ++k) {
        ASSERT_NE(tc->GetTrophyControl(k), nullptr) << k;
        const bool earned = k == 8 || k == 11;
        // An earned trophy's control id is 1686 plus twice its number: 1702 for trophy 8 and 1708
        // for trophy 11. Unearned places all have id 0, which is why sending state 0 below opens
        // nothing.
        EXPECT_EQ(tc->GetTrophyControl(k)->GetId(), earned ? 1686 + 2 * k : 0) << k;
    }
    // The two prizes added up; the detail of trophy 11 further down accounts for 2,500 of it.
    EXPECT_EQ(Text(tc->GetPanelValue(0)), "$2,750");
    EXPECT_EQ(Text(tc->GetPanelValue(1)), "Amateur");
    EXPECT_EQ(Text(tc->GetPanelValue(2)), "2");
    EXPECT_EQ(Text(tc->GetPanelValue(3)), "-") << "no rounds: no average";
    EXPECT_EQ(Text(tc->GetPanelValue(4)), "-");

    // A placeholder does nothing; an earned trophy opens its detail.
    tc->GotoState(0);
    EXPECT_EQ(Child<TrophyCaseDetailShell>(*tc), nullptr);
    tc->GotoState(1686 + 2 * 11);
    TrophyCaseDetailShell* detail = Child<TrophyCaseDetailShell>(*tc);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(tc->GetSelectedTrophy(), 11);
    EXPECT_EQ(Text(detail->GetTitle()), "#12 First Win");
    EXPECT_EQ(Text(detail->GetPrize()), "$2,500");
    EXPECT_EQ(detail->GetTrophyPrize(11), golfsim::career::TrophyPrize(11));
    ASSERT_NE(detail->GetReplayButton(), nullptr);
    EXPECT_TRUE(detail->GetReplayButton()->IsDisabled()) << "a win over a round has no replay";
    detail->OnOK();
    EXPECT_EQ(tc->GetResult(), 0) << "a greyed replay plays nothing";

    tc->GotoState(1686 + 2 * 8);
    // The detail is looked up again because the earlier pointer belongs to the shell opened for
    // trophy 11.
    detail = Child<TrophyCaseDetailShell>(*tc);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->GetReplayButton()->IsDisabled());
    EXPECT_EQ(tc->GetSelectedTrophy(), 8);
}

// The panel's average score is strokes per 18 holes from every hole played;
// the handicap waits for 18 holes.
TEST_F(TrophyScreens, PanelAverageIsPerEighteenHolesAndTheHandicapWaits) {
    // The average is strokes divided by holes, times 18. One hole of 6 gives 108, and 17 holes of
    // 5 give 85 / 17 x 18 = 90, the same as a full round. Without a hole there is nothing to
    // divide by, so a dash is shown. Eighteen holes of 5 on par 4 are 18 over par, and the
    // handicap shows as 17.
    struct Case {
        const char* what;
        int holes, strokes;  // holes played on par 4, strokes on each
        const char* average;
        const char* handicap;
    } cases[] = {
        {"no holes", 0, 0, "-", "-"},
        {"one hole of 6", 1, 6, "108", "-"},
        {"seventeen holes", 17, 5, "90", "-"},
        {"eighteen holes of 5", 18, 5, "90", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SelectCara adds a golfer each time. Without this flush the second pass would have two
        // career golfers, and the case would leave for the career menu.
        settings->FlushSelectedPlayers();
        CareerPlayer* cara = SelectCara({});
        for (int h = 0; h < c.holes; ++h) {
            HoleResult r;
            r.par = 4;
            r.strokes = c.strokes;
            cara->GetStats()->AddHole(r);
        }
        TrophyCaseShell* tc = OpenCase();
        EXPECT_EQ(Text(tc->GetPanelValue(3)), c.average);
        EXPECT_EQ(Text(tc->GetPanelValue(4)), c.handicap);
        app.RemoveChild(tc);
    }
}

TEST_F(TrophyScreens, MissingReplayIsReportedAndTheCaseStays) {
    SelectCara({8});
    TrophyCaseShell* tc = OpenCase();
    EXPECT_FALSE(tc->PlayTrophyReplay(8));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(GetString(31568)));
    EXPECT_EQ(tc->GetResult(), 0);

    // A replay in the golfer's folder loads: the engine is pointed at it.
    CGameSettings replay;
    replay.LoadDefaultSettings();
    // The file is written by its full path with forward slashes, yet the case finds it by the
    // relative path with backslashes, so this also checks that both spellings reach the same file.
    ASSERT_TRUE(replay.SaveToFile((root + "/Data/Career/Cara/First Birdie.rpl").c_str(), true));
    EXPECT_TRUE(tc->PlayTrophyReplay(8));
    EXPECT_EQ(tc->GetResult(), APPSHELL_LOAD_GAME_FILE);
    // Passing null only asks for the current file name and does not set one.
    EXPECT_STREQ(settings->SaveFile(nullptr), "Data\\Career\\Cara\\First Birdie.rpl");
    EXPECT_TRUE(settings->IsGameJustLoaded());
}

TEST_F(TrophyScreens, RecordBookAndBack) {
    SelectCara({});
    TrophyCaseShell* tc = OpenCase();
    EXPECT_EQ(tc->GetTrophyCount(), 0);
    tc->GotoState(TrophyCaseShell::kRecordBook);
    EXPECT_EQ(tc->GetResult(), APPSHELL_RECORD_BOOK_TAB2);
    EXPECT_STREQ(g_strRecordBookPlayer, "Cara");
    // This is a global that the case fills in for the record book, so it is emptied here to keep
    // "Cara" out of later tests.
    g_strRecordBookPlayer.Empty();
    app.RemoveAllChildren();

    TrophyCaseShell* again = OpenCase();
    again->OnBack();
    EXPECT_EQ(again->GetResult(), APPSHELL_CAREER_MAIN);
}

TEST_F(TrophyScreens, CompletedCareerShowsThePassedPopupOnce) {
    CareerPlayer* cara = SelectCara({});
    cara->SetAbilityLevel(ABILITY_MASTER);
    // Advancing from Master, the top level, is what completes the career; from a lower level it
    // would only move the golfer up.
    cara->AdvanceLevel();
    // The 17th is chosen so that the move to the 1st can be seen. The case sets the day back,
    // keeps the month and saves the golfer, which is why the date is checked in memory and again
    // from the file.
    cara->SetCurrentDate(2009, 6, 17);
    TrophyCaseShell* tc = OpenCase();
    EXPECT_NE(Child<PassedCareerShell>(*tc), nullptr);
    Shot("career_passed.png");
    int year = 0, month = 0, day = 0;
    cara->GetCurrentDate(year, month, day);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(month, 6);
    PlayerReference saved;
    ASSERT_TRUE(saved.LoadFile("Data\\Career\\Cara.plr"));
    static_cast<CareerPlayer*>(saved.GetPlayer())->GetCurrentDate(year, month, day);
    EXPECT_EQ(day, 1) << "saved";
    app.RemoveAllChildren();

    // Only just advanced (not completed): nothing.
    TrophyCaseShell* second = OpenCase();
    // This is the same golfer opening the case a second time: the first opening dealt with the
    // completed career, so the popup does not come back.
    EXPECT_EQ(Child<PassedCareerShell>(*second), nullptr);
}

// The completed career's new date that cannot be written names the file.
TEST_F(TrophyScreens, ACompletedCareerThatCannotBeSavedIsNamed) {
    CareerPlayer* cara = SelectCara({});
    cara->SetAbilityLevel(ABILITY_MASTER);
    cara->AdvanceLevel();
    cara->SetCurrentDate(2009, 6, 17);
    {
        // The disk is full only while the case opens. SelectCara has already saved the golfer, so
        // the one write that fails is that of the new date.
        testing_support::ScopedDiskFull full;
        OpenCase();
    }
    // Comparing the whole list also proves that the failure is reported once and that no other box
    // appears.
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(FormatString(24811, {"Data/Career/Cara.plr"}))});
}

TEST_F(TrophyScreens, NoCareerGolferLeavesForTheCareerMenu) {
    TrophyCaseShell* tc = OpenCase();
    EXPECT_EQ(tc->GetResult(), APPSHELL_CAREER_MAIN);
    app.RemoveAllChildren();
    SelectCara({});
    SelectCara({});
    TrophyCaseShell* two = OpenCase();
    // The list is not cleared between the two openings, so this count covers both: one message in
    // all.
    EXPECT_EQ(boxes.size(), 1u) << "two career golfers";
    EXPECT_EQ(two->GetResult(), APPSHELL_CAREER_MAIN);
}

// ---- the challenge on the screen ----

namespace {

// Stands in for the challenge's random source and ignores the range it is given, so every choice
// is the first one and the offer is the same on each run.
int DrawZero(int) { return 0; }

}  // namespace

// Every draw 0: "Amateur 1", its first golfer, the long-drive skill, easy
// pins and 13 % of 50,000 (6,499), shown as the Amateur's maximum of 2,000.
TEST_F(TrophyScreens, ChallengeShowsWhatItTakesAndWritesTheGame) {
    CCourseManager* courses = kernel.CourseManager();
    ASSERT_NE(courses, nullptr);
    ASSERT_EQ(courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()), 1);
    ASSERT_NE(courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), settings), nullptr);
    // Random is a static pointer shared by all challenge shells, so it has to be replaced before a
    // shell starts and makes its draws, and put back at the end of the test.
    AIChallengeDisplayShell::Random = &DrawZero;
    CareerPlayer* cara = SelectCara({});
    cara->SetCurrentPurse(50000);
    CGameCommand game;
    ASSERT_GE(game.Create(0), 0);
    ASSERT_EQ(AIChallengeDisplayShell::GetCareerPlayer(), cara);

    // Declined: nothing changes.
    auto* declined = new AIChallengeDisplayShell();
    app.AddChildAndStart(declined);
    ASSERT_NE(declined->GetOpponent(), nullptr);
    EXPECT_EQ(declined->GetWager(), 2000u);
    // Starting the offer has already drawn an opponent and a wager, but neither touches the golfer
    // or the settings until it is accepted, so cancelling has nothing to undo.
    declined->OnCancel();
    EXPECT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);
    EXPECT_EQ(cara->GetCurrentPurse(), 50000u);
    EXPECT_EQ(settings->UserMode(), USERMODE_NORMAL);
    app.RemoveAllChildren();

    auto* offer = new AIChallengeDisplayShell();
    app.AddChildAndStart(offer);
    EXPECT_TRUE(boxes.empty());
    Shot("challenge.png");
    EXPECT_EQ(offer->GetMaximumWager(), 2000u);
    EXPECT_EQ(offer->GetShownWager(), 2000u) << "the drawn 6,499 is shown as the most that can be taken";
    // Row 6 is the purse, twice the wager shown: 2 x 2,000. It follows the capped wager and not
    // the drawn 6,499.
    EXPECT_EQ(Text(offer->GetRowValue(6)), "$4,000");
    EXPECT_EQ(Text(offer->GetRowValue(4)), "$50,000");
    EXPECT_EQ(Text(offer->GetRowValue(3)), std::string(GetString(30076)));
    EXPECT_EQ(Text(offer->GetRowValue(2)), std::string(GetString(25929)));
    EXPECT_FALSE(offer->GetOpponentName().IsEmpty());

    // A typed amount past 32 bits is the maximum, in the box too.
    offer->GetWagerBox()->SetText("9999999999");
    // The new text counts only once Update has read the box. 9999999999 is read as UINT_MAX, cut
    // to the maximum of 2,000, and written back into the box.
    offer->Update();
    EXPECT_EQ(offer->GetWager(), 2000u);
    EXPECT_EQ(offer->GetShownWager(), 2000u);
    offer->GetWagerBox()->SetText("750");
    offer->Update();
    EXPECT_EQ(offer->GetWager(), 750u);
    EXPECT_EQ(Text(offer->GetRowValue(6)), "$1,500");

    // Accepting takes the 750 out of the purse, leaving 49,250, saves the golfer and writes the
    // game with a purse of 1,500.
    offer->GotoState(AIChallengeDisplayShell::kAccept);
    EXPECT_EQ(offer->GetResult(), 189);
    EXPECT_EQ(cara->GetCurrentPurse(), 50000u - 750u) << "the amount shown is the amount taken";
    EXPECT_EQ(settings->CareerChallengePurse(), 1500);
    EXPECT_EQ(settings->UserMode(), USERMODE_AI_CHALLENGE);
    EXPECT_EQ(settings->GetPinPlacementDifficulty(), 0);
    EXPECT_EQ(settings->SingleSkillType(), 0);
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 2);
    CPlayer* opponent = settings->GetSelectedPlayers()->GetAt(1)->GetPlayer();
    // Asserted and not only expected, because the cast to AIGolfer below is unchecked and relies
    // on it.
    ASSERT_TRUE(opponent->IsAIGolfer());
    EXPECT_STREQ(static_cast<AIGolfer*>(opponent)->GetGroup(), "Amateur 1");
    // The golfer is read back from the file, since a stake taken only in memory would be returned
    // by loading the career again.
    PlayerReference saved;
    ASSERT_TRUE(saved.LoadFile("Data\\Career\\Cara.plr"));
    EXPECT_EQ(static_cast<CareerPlayer*>(saved.GetPlayer())->GetCurrentPurse(), 50000u - 750u);
    AIChallengeDisplayShell::Random = &::random;
    app.RemoveAllChildren();
    kernel.CleanUpSession(nullptr);
}
