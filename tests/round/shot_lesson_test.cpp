// Career shot lessons in the round: the goals and steps of every lesson
// type, the lesson panels' pages and choices, and the lesson level over a
// real game (booted kernel, the demo course): the retake after a ball at
// rest, a passed lesson's step, the control question.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/CareerCommand.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "engine/Stats.h"
#include "engine/TextRes.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "hud/MiniScoreShell.h"
#include "libs/golfsim/career/CareerFile.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "round/GameShell.h"
#include "round/LevelShells.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "round/ShotLessonDialogs.h"
#include "round/ShotLessonRules.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace shotlesson;

namespace {

// Lengths in the goal cases are in inches, 36 to the yard and 12 to the foot, so a 201-yard drive
// is passed as 7236.
constexpr float kYd = 36.0f;
constexpr float kFt = 12.0f;

// ---- tables ----

TEST(ShotLessonRules, GoalsByLessonType) {
    // One call of GoalMet and its expected answer. `hit` and `toPin` are in inches and `attrs`
    // holds the lie bits. `coin` changes from row to row only for the two types without a goal of
    // their own, 13 and 0, where 1 passes and 0 fails.
    struct Case {
        const char* what;
        int type;
        float hit;
        unsigned long attrs;
        float toPin;
        int coin;
        bool met;
    };
    // The limits are strict, and the rows sit on and beside them: 200 yards (7200 inches) fails
    // and 201 passes, 59 feet passes and 60 feet (720 inches) fails. For types 4 and 2 the
    // distance to the pin does not matter, so 900 feet away on the green still passes.
    const Case cases[] = {
        {"210-yard drive in the fairway", 1, 210 * kYd, kAttrFairway, 0, 0, true},
        {"210-yard drive in the rough", 1, 210 * kYd, 0x2, 0, 0, false},
        {"exactly 200 yards is not over", 1, 200 * kYd, kAttrFairway, 0, 0, false},
        {"type 11 drives as type 1", 11, 201 * kYd, kAttrFairway, 0, 0, true},
        {"type 12 drives as type 1", 12, 190 * kYd, kAttrFairway, 0, 0, false},
        {"power tee needs over 275", 10, 260 * kYd, kAttrFairway, 0, 0, false},
        {"power tee at 276", 10, 276 * kYd, kAttrFairway, 0, 0, true},
        {"bump and run: anywhere on the green", 4, 0, kAttrGreen, 900 * kFt, 0, true},
        {"bump and run: the fringe is not the green", 4, 0, 0x10, 5 * kFt, 0, false},
        {"punch 59 feet", 5, 0, kAttrGreen, 59 * kFt, 0, true},
        {"punch 61 feet", 5, 0, kAttrGreen, 61 * kFt, 0, false},
        {"punch exactly 60 feet is not within", 5, 0, kAttrGreen, 60 * kFt, 0, false},
        {"sand in the greenside bunker, 10 feet off the green", 9, 0, 0x8, 10 * kFt, 0, false},
        {"approach on the green", 2, 0, kAttrGreen, 80 * kFt, 0, true},
        {"putting: holed", 3, 0, kAttrInTheHole | kAttrGreen, 0, 0, true},
        {"putting: on the lip", 3, 0, kAttrGreen, 1, 0, false},
        {"unknown type, heads", 13, 0, 0, 0, 1, true},
        {"unknown type, tails", 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GoalMet(c.type, c.hit, c.attrs, c.toPin, c.coin), c.met) << c.what;
}

TEST(ShotLessonRules, StepsAfterAMetGoal) {
    // What LessonFor should give for a type. `flag` is the career bit that a CareerFlag step sets.
    // `box`, `nextType` and `nextHole` matter to BoxAndHole steps and are zero elsewhere, except
    // that type 1 also names a next type.
    struct Case {
        int type;
        Step step;
        unsigned long flag;
        unsigned box;
        int nextType, nextHole;
        bool intro;
    };
    // Two rows lead on to another lesson and hole: 2 shows box 24369 and goes to type 3 on hole 3,
    // 8 shows 24380 and goes to type 9 on hole 9. The career flags are separate bits, 1 to 32, for
    // types 4, 5, 6, 7, 9 and 10, so a repeated value here would make two lessons share one
    // learned shot.
    const Case cases[] = {
        {1, Step::ToControlQuestion, 0, 0, 11, 0, true}, {2, Step::BoxAndHole, 0, 24369, 3, 3, true},
        {3, Step::Complete, 0, 0, 0, 0, true},           {4, Step::CareerFlag, 1, 0, 0, 0, true},
        {5, Step::CareerFlag, 2, 0, 0, 0, true},         {6, Step::CareerFlag, 4, 0, 0, 0, true},
        {7, Step::CareerFlag, 8, 0, 0, 0, true},         {8, Step::BoxAndHole, 0, 24380, 9, 9, true},
        {9, Step::CareerFlag, 16, 0, 0, 0, false},       {10, Step::CareerFlag, 32, 0, 0, 0, true},
        {11, Step::None, 0, 0, 0, 0, false},             {12, Step::ChooseControl, 0, 0, 0, 0, false},
        {14, Step::None, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Lesson l = LessonFor(c.type);
        EXPECT_EQ(l.step, c.step);
        EXPECT_EQ(l.careerFlag, c.flag);
        EXPECT_EQ(l.box, c.box);
        EXPECT_EQ(l.nextType, c.nextType);
        EXPECT_EQ(l.nextHole, c.nextHole);
        // The intro is checked only for being there. Types 9, 11, 12 and 14 have none, so code
        // that plays it has to allow for null.
        EXPECT_EQ(l.intro != nullptr, c.intro);
    }
    EXPECT_STREQ(LessonFor(1).stepLine, "\\Sounds\\Career\\RW01_10.mp3");
}

TEST(ShotLessonRules, CoachLinesAndControlMethods) {
    EXPECT_EQ(PraiseLine(1, 0), nullptr) << "no praise for the first lesson";
    // PraiseRange is the number of lines to draw from, and the draw counts from 0. Type 2 has
    // three lines, so draws 0 to 2 are valid and draw 3 gives null below.
    EXPECT_EQ(PraiseRange(2), 3);
    EXPECT_EQ(PraiseRange(12), 3);
    EXPECT_EQ(PraiseRange(4), 4);
    EXPECT_STREQ(PraiseLine(12, 2), "\\Sounds\\Career\\RW08_03.mp3");
    EXPECT_STREQ(PraiseLine(5, 3), "\\Sounds\\Career\\RW13_06.mp3");
    EXPECT_EQ(PraiseLine(2, 3), nullptr) << "outside the draw";
    // Miss lines run from 0 to 6; an index on either side of that gives null instead of reading
    // past the table.
    EXPECT_STREQ(MissLine(0), "\\Sounds\\Career\\RW01_08.mp3");
    EXPECT_STREQ(MissLine(6), "\\Sounds\\Career\\RW13_05.mp3");
    EXPECT_EQ(MissLine(7), nullptr);
    EXPECT_EQ(MissLine(-1), nullptr);
    // The choices are text ids and the results are control method values, and the two do not rise
    // together: 24363 gives 512, 24364 gives 256. An id that is no choice, such as 24377, gives 0.
    EXPECT_EQ(ControlMethodFor(24363), 512u);
    EXPECT_EQ(ControlMethodFor(24364), 256u);
    EXPECT_EQ(ControlMethodFor(24365), 1024u);
    EXPECT_EQ(ControlMethodFor(24377), 0u);
}

// ---- the level over a real game ----

// Boxes answered from a queue (OK when it runs dry), their texts noted.
class ScriptedBoxes : public CMessageManager {
public:
    // A box opened by text id is noted as the id in decimal, so both kinds of box share one list
    // and a test can compare their order. Box 24381 is noted as "24381".
    int Show(unsigned long textId, unsigned long, unsigned long) override { return Answer(std::to_string(textId)); }
    // Null text is noted as an empty string, since building a std::string from a null pointer is
    // undefined.
    int Show(const char* text, unsigned long, unsigned long) override { return Answer(text ? text : ""); }
    int Answer(const std::string& what) {
        shown.push_back(what);
        // A dry queue answers OK, so a test that queues too few answers runs on with OK and does
        // not stop here. Tests that care also check how many boxes were shown.
        if (answers.empty()) return IDOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    std::vector<std::string> shown;
};

// The level takes its random source as a plain function pointer, which can carry no state, so the
// scripted values have to live outside the fixture. SetUp empties them so that no draw leaks into
// the next test.
std::deque<int> draws;
// The requested range is ignored: a test that queues a value must keep it inside the range itself.
// With nothing queued the draw is 0.
int ScriptedRandom(int) {
    const int v = draws.empty() ? 0 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return v;
}

// Fixture that boots the engine with its registry and game folder in a temporary directory, so
// saved golfers and careers can be checked on disk. LoadLesson starts a lesson, PlaceBall sets the
// lie, and Follow makes the level react to a control state. Tests call them in that order.
class LessonWorld : public ::testing::Test {
protected:
    LessonWorld()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    void SetUp() override {
        root = dir.path() + "/game";
        fs::create_directories(root + "/Data/Career");
        // The registry variables now point at this test's own files, so the registry is read again
        // before anything is written to it. SetInstallDir comes last because it depends on the
        // InstallDir value written in between.
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        settings = testsupport::BootEngine(kernel, boxes, 50, 1, 18);
        ASSERT_NE(settings, nullptr);
        settings->UserMode(USERMODE_NORMAL);
        settings->GameType(PLAYGOLF_LESSONS);
        settings->SetIsLoadedReplay(false);
        settings->SetGameJustLoaded(false);
        testsupport::LoadDemoCourse(kernel, settings);
        session = testsupport::StartLocalSession(app);
        // Random is a static member, so the replacement would outlive this test; TearDown puts the
        // real source back.
        ShotLessonLevelShell::Random = &ScriptedRandom;
        draws.clear();
    }
    void TearDown() override {
        // The cast picks the overload of random that takes an int and returns an int; the bare
        // name could be ambiguous where the platform has a random of its own.
        ShotLessonLevelShell::Random = static_cast<int (*)(int)>(&::random);
        // The session ends before the selected golfers are flushed, so its levels are gone before
        // the players they use.
        testsupport::EndLocalSession(app, session);
        settings->FlushSelectedPlayers();
        settings->GameType(PLAYGOLF_STANDARD);
        settings->CareerLessonType(0);
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    // Ann, a career golfer, alone in pairing 0; the lesson loaded.
    ShotLessonLevelShell* LoadLesson(int type, bool career = true) {
        // The lesson type goes into the settings before the level is created and loaded, and so
        // does the golfer, because Load is given neither of them.
        settings->CareerLessonType(type);
        auto* ref = new PlayerReference(career ? PLAYERTYPE_CAREER : PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Ann");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        auto* level = new ShotLessonLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        // Load returns 0 on success. This is an EXPECT because a fatal ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(level->Load(nullptr, false), 0);
        return level;
    }
    CPlayer* Golfer(ShotLessonLevelShell* level) {
        PlayerCommand pc;
        GameShell* shell = level->GetGameShell(0);
        // Null when the level has no game shell for pairing 0 or the golfer cannot be selected, so
        // callers check the result before using it.
        return shell && pc.Select(shell->GetGameId(), 0) ? pc.GetPlayer() : nullptr;
    }
    // The ball rests with these lie bits where it is.
    void PlaceBall(ShotLessonLevelShell* level, uint32_t bits) {
        CPlayer* p = Golfer(level);
        ASSERT_NE(p, nullptr);
        // The position is copied, changed and handed back through UpdateBallPosition, so the
        // player is told of the new lie; the coordinates stay as they were.
        Position ball = *p->GetBallPosition();
        ball.SetAttribute(bits);
        p->UpdateBallPosition(&ball);
    }
    PlayerControlShell* Control(ShotLessonLevelShell* level) {
        GameShell* shell = level->GetGameShell(0);
        return shell ? shell->FindPlayerControl(0) : nullptr;
    }
    // The control's current state is `state`, then the level follows it.
    void Follow(ShotLessonLevelShell* level, int state) {
        PlayerControlShell* ctl = Control(level);
        ASSERT_NE(ctl, nullptr);
        // Anything still queued on the control is dropped first, then the push and pop make
        // `state` the current one. A state found on the control after Follow was therefore posted
        // by the level during this call and is not left from an earlier step.
        ctl->ClearStates();
        ctl->PushState(state);
        ctl->PopState();
        level->UpdateControlState();
    }
    int HoleOfPairing0(ShotLessonLevelShell* level) {
        CGameCommand game;
        // -1 stands for a game that could not be selected, which no expected hole number can
        // match.
        return game.Select(level->GetGameShell(0)->GetGameId()) ? game.GetHoleNumber() : -1;
    }
    bool Shown(const std::string& what) const {
        for (const std::string& s : boxes.shown)
            if (s == what) return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse. The directory comes first because
    // the two registry variables take file names inside it, and the boxes come before the kernel
    // that is booted with them.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    std::string root;
    ScriptedBoxes boxes;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    LocalSessionShell* session = nullptr;
};

TEST_F(LessonWorld, RetakeComesAfterFiveSecondsAndNotAfterAMoveToAnotherHole) {
    ShotLessonLevelShell* level = LoadLesson(5);
    ASSERT_NE(level->GetInterface(), nullptr);
    // A punch from the rough misses the goal, which needs the green, so a ball at rest here starts
    // the wait for a retake.
    PlaceBall(level, LIE_ROUGH);
    Follow(level, PLAYERCTRL_BALL_AT_REST);
    EXPECT_EQ(level->RetakeDelay(), ShotLessonLevelShell::kRetakeDelay);
    PlayerControlShell* ctl = Control(level);
    // The control has moved on (state 0) while the level keeps the time.
    level->Clock().SetTime(ShotLessonLevelShell::kRetakeClock, 5000);
    // The comparison is strict: at 5000 ms nothing is posted, at 5001 the retake is. FindState
    // gives a negative value when the state is not queued.
    Follow(level, 0);
    EXPECT_LT(ctl->FindState(PLAYERCTRL_TAKE_MULLIGAN, false), 0) << "not at 5000 ms";
    level->Clock().SetTime(ShotLessonLevelShell::kRetakeClock, 5001);
    Follow(level, 0);
    EXPECT_GE(ctl->FindState(PLAYERCTRL_TAKE_MULLIGAN, false), 0);
    EXPECT_EQ(level->RetakeDelay(), 0u);

    // At rest again, then sent to another hole: the retake is cancelled.
    Follow(level, PLAYERCTRL_BALL_AT_REST);
    // The retake is posted by hand to cover the case where it is already queued when the hole
    // changes; GoToHole has to remove it as well as stop the timer.
    ctl->PostState(PLAYERCTRL_TAKE_MULLIGAN);
    level->GoToHole(3, nullptr);
    EXPECT_EQ(level->RetakeDelay(), 0u);
    EXPECT_LT(ctl->FindState(PLAYERCTRL_TAKE_MULLIGAN, false), 0);
    // The clock is set well past five seconds. Since Follow clears the control's queue first, a
    // retake found afterwards could only come from a timer that was not cancelled.
    level->Clock().SetTime(ShotLessonLevelShell::kRetakeClock, 9000);
    Follow(level, 0);
    EXPECT_LT(ctl->FindState(PLAYERCTRL_TAKE_MULLIGAN, false), 0);
}

// A lesson asks for the mini score as a round does: once loaded and at each
// turn, so it never keeps its placeholder title.
TEST_F(LessonWorld, MiniScoreIsFilledAtLoadAndEachTurn) {
    ShotLessonLevelShell* level = LoadLesson(5);
    InterfaceControlShell* hud = level->GetInterface();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetMiniScore(), nullptr);
    EXPECT_EQ(hud->GetMiniScore()->GetTitleText(), "TITLE") << "not filled before the HUD runs";
    EXPECT_GE(hud->FindState(HUDCODE_REFRESH_MINI_SCORE, false), 0) << "asked for at load";
    // The request made at load is cleared, so the next check can be met only by a new one from the
    // start of the turn.
    hud->ClearStates();
    Follow(level, PLAYERCTRL_START_TURN);
    EXPECT_GE(hud->FindState(HUDCODE_REFRESH_MINI_SCORE, true), 0) << "asked for at the turn";
    // The request is made the HUD's current state by hand, and Update then acts on it; until that
    // runs the title is still the placeholder.
    hud->PushState(HUDCODE_REFRESH_MINI_SCORE);
    hud->PopState();
    hud->Update();
    EXPECT_EQ(hud->GetMiniScore()->GetTitleText(), static_cast<const char*>(GetString(25302)));
    EXPECT_EQ(hud->GetMiniScore()->GetValueText(0), "0\tE");
}

TEST_F(LessonWorld, PassedShotLessonIsLearnedSavedAndLeftOnOk) {
    struct Case {
        int type;
        uint32_t lie;
        bool cancel;
        // A pointer to the question that belongs to the lesson, so one loop can ask it both of the
        // golfer in play and of the golfer read back from disk.
        bool (CareerPlayer::*learned)() const;
    };
    const Case cases[] = {{4, LIE_GREEN, false, &CareerPlayer::HasBumpAndRunShot},
                          {7, LIE_GREEN, true, &CareerPlayer::HasFlopShot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ShotLessonLevelShell* level = LoadLesson(c.type);
        PlaceBall(level, c.lie);
        boxes.shown.clear();
        // The first answer is for the completion box. IDYES is a spare for a further question, and
        // the box count of one below shows that it is not used.
        boxes.answers = {c.cancel ? IDCANCEL : IDOK, IDYES};
        Follow(level, PLAYERCTRL_BALL_AT_REST);
        auto* ann = dynamic_cast<CareerPlayer*>(Golfer(level));
        ASSERT_NE(ann, nullptr);
        EXPECT_TRUE((ann->*c.learned)());
        EXPECT_TRUE(Shown("24381"));
        EXPECT_EQ(boxes.shown.size(), 1u) << "OK asks nothing more";
        // The shot is learned with either answer; only the way on differs. OK posts the return to
        // the career, and Cancel must leave it unposted.
        EXPECT_EQ(app.FindState(APPSHELL_AFTER_GAME, true) >= 0, !c.cancel) << "OK goes back to the career";
        EXPECT_LT(app.FindState(APPSHELL_EXIT, true), 0) << "never to the program's exit";
        // The golfer is read from disk into a new reference, so the flag seen here cannot come
        // from the player still in memory.
        PlayerReference saved;
        ASSERT_TRUE(saved.LoadFile((root + "/Data/Career/Ann.plr").c_str()));
        auto* file = dynamic_cast<CareerPlayer*>(saved.GetPlayer());
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE((file->*c.learned)()) << "kept in the golfer's file";
        EXPECT_TRUE(file->InformAboutLesson()) << "told how to use it at a later finished turn";
        // The lesson's end opens no information panel of its own.
        InterfaceControlShell* hud = level->GetInterface();
        ASSERT_NE(hud, nullptr);
        for (int i = 0; i < hud->GetChildCount(); ++i)
            EXPECT_EQ(dynamic_cast<ShotLessonInformShell*>(hud->GetChildAt(i)), nullptr);
        // The session lets go of the level before its children are removed, so it does not keep a
        // pointer to a removed shell. The file is deleted as well, or the second row could find
        // the one saved by the first.
        session->SetLevelShell(nullptr);
        session->RemoveAllChildren();
        settings->FlushSelectedPlayers();
        fs::remove(root + "/Data/Career/Ann.plr");
    }
}

// A learned shot that cannot be written names the golfer's file before the
// lesson's question.
TEST_F(LessonWorld, ALessonThatCannotBeSavedIsNamed) {
    ShotLessonLevelShell* level = LoadLesson(4);
    PlaceBall(level, LIE_GREEN);
    boxes.shown.clear();
    // Two answers because two boxes come: OK for the message about the failed save, then Cancel
    // for the lesson's question.
    boxes.answers = {IDOK, IDCANCEL};
    {
        testing_support::ScopedDiskFull full;
        Follow(level, PLAYERCTRL_BALL_AT_REST);
    }
    // The first box is shown as text and so is noted in full with the file name, the second by its
    // id. Comparing whole lists fixes the order as well as the content.
    const std::vector<std::string> expected = {
        static_cast<const char*>(FormatString(24811, {"Data/Career/Ann.plr"})), "24381"};
    EXPECT_EQ(boxes.shown, expected);
    EXPECT_FALSE(fs::exists(root + "/Data/Career/Ann.plr"));
}

// The session's settling of a career round writes the career and the
// golfer; on a full disk both files are named.
struct SessionAccess : SessionShell {
    using SessionShell::SettleCareerRound;
};

// SessionAccess repeats the method with a using declaration to make it reachable. The pointer
// taken through it still has the type of a SessionShell member, so it can be called on the
// fixture's session.
TEST_F(LessonWorld, ACareerRoundThatCannotBeSavedIsNamed) {
    LoadLesson(4);
    golfsim::career::Career c;
    golfsim::career::Event e;
    // The id is taken from the career's own counter, which moves on, so a later event cannot get
    // the same id.
    e.id = c.nextId++;
    e.name = "Event";
    e.year = 2004;
    e.month = 1;
    e.day = 12;
    golfsim::career::Round round;
    round.courseName = "Heathfield";
    round.numHoles = 3;
    round.greenSpeedFactor = 1.0f;
    e.rounds = {round, round};
    c.events.push_back(e);
    fs::create_directories(root + "/Data/Career/Ann");
    ASSERT_TRUE(c.Write((root + "/Data/Career/Ann/Amateur.gcf").c_str()));
    CareerCommand career;
    career.RemoveAll();
    // The career is written through the library and read back through the engine's command, so the
    // round is settled from a real file. The path is relative to the install folder and uses
    // backslashes.
    ASSERT_EQ(career.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
    career.SetNewCurrentEvent(0);
    // The session finds the round to settle through these settings: a career event, the career
    // file's name and the group being watched.
    settings->UserMode(USERMODE_CAREER_EVENT);
    settings->TourName("Data\\Career\\Ann\\Amateur.gcf");
    settings->WatchGroup(0);
    boxes.shown.clear();
    {
        testing_support::ScopedDiskFull full;
        (session->*(&SessionAccess::SettleCareerRound))();
    }
    // Both failures are reported, the career first and the golfer second; the first must not keep
    // the second from being named.
    const std::vector<std::string> expected = {
        static_cast<const char*>(FormatString(24811, {"Data/Career/Ann/Amateur.gcf"})),
        static_cast<const char*>(FormatString(24811, {"Data/Career/Ann.plr"}))};
    EXPECT_EQ(boxes.shown, expected);

    // Killed before the golfer's file is whole: the career does not count the
    // round either, after the next start; killed after the journal, both do.
    const std::string careerFile = root + "/Data/Career/Ann/Amateur.gcf";
    // The file's bytes are kept, so the check after the interrupted save catches any change, not
    // just a different round count.
    const std::string before = testing_support::ReadFile(careerFile);
    testing_support::KilledDuringSave(root + "/Data/Career/Ann.plr", [&] {
        (session->*(&SessionAccess::SettleCareerRound))();
        return true;
    });
    // Stands for the program starting again: a group with a journal is completed first, and then
    // leftover scratch files are removed. The other order could delete files that the journal
    // still needs.
    auto nextStart = [&] {
        platform::CompleteFileGroup(CourseStats::RoundJournal(), root);
        platform::RemoveStaleSaveScratchFiles(GetInstallDir());
    };
    nextStart();
    EXPECT_EQ(testing_support::ReadFile(careerFile), before);
    EXPECT_FALSE(fs::exists(root + "/Data/Career/Ann.plr"));
    // This time the stop comes during the commit, when the journal is already written, so the next
    // start must finish the save. The golfer's file appears, the journal is gone and the career
    // still loads.
    testing_support::KilledDuringGroupCommit(1, [&] {
        (session->*(&SessionAccess::SettleCareerRound))();
        return true;
    });
    nextStart();
    EXPECT_TRUE(fs::exists(root + "/Data/Career/Ann.plr"));
    EXPECT_FALSE(fs::exists(CourseStats::RoundJournal()));
    EXPECT_EQ(career.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
    // TearDown resets neither the user mode nor the loaded career, so both are put back here.
    settings->UserMode(USERMODE_NORMAL);
    career.RemoveAll();
}

TEST_F(LessonWorld, MissedGoalOrNonCareerGolferChangesNothing) {
    // Off the green: the goal is missed, no box, nothing learned.
    ShotLessonLevelShell* level = LoadLesson(4);
    // Lesson 4 asks for the green, so a ball on the fairway is a miss and nothing may be shown or
    // saved.
    PlaceBall(level, LIE_FAIRWAY);
    Follow(level, PLAYERCTRL_BALL_AT_REST);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(dynamic_cast<CareerPlayer*>(Golfer(level))->HasBumpAndRunShot());
    session->SetLevelShell(nullptr);
    session->RemoveAllChildren();
    settings->FlushSelectedPlayers();

    // A golfer who is no career golfer hears the praise only.
    level = LoadLesson(4, false);
    // The goal is met this time, but there is no career to record it in, so no box opens and no
    // golfer file is written.
    PlaceBall(level, LIE_GREEN);
    Follow(level, PLAYERCTRL_BALL_AT_REST);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(root + "/Data/Career/Ann.plr"));
}

TEST_F(LessonWorld, ApproachLessonMovesToPuttingOnHoleThree) {
    ShotLessonLevelShell* level = LoadLesson(2);
    // A replay player is set first so that the later -1 shows a reset and not just a value that
    // was never set.
    settings->SetReplayPlayerID(0);
    PlaceBall(level, LIE_GREEN);
    Follow(level, PLAYERCTRL_BALL_AT_REST);
    EXPECT_TRUE(Shown("24369"));
    EXPECT_FALSE(Shown("24381")) << "not complete yet";
    EXPECT_EQ(settings->CareerLessonType(), 3);
    EXPECT_EQ(settings->GetReplayPlayerID(), -1);
    EXPECT_EQ(level->RetakeDelay(), 0u) << "the move cancels the retake";
    GameShell* shell = level->GetGameShell(0);
    // The move is in two parts: the new hole is selected at once, while the start of the hole is
    // only queued on the game shell.
    EXPECT_GE(shell->FindState(GAMESHELL_START_HOLE, false), 0);
    EXPECT_EQ(HoleOfPairing0(level), 3);
}

TEST_F(LessonWorld, ControlQuestionAsksAgainAfterNoAndCancel) {
    ShotLessonLevelShell* level = LoadLesson(11);
    // No, Cancel: asked again; No, OK: on to the approach lesson on hole 2.
    boxes.answers = {IDNO, IDCANCEL, IDNO, IDOK, IDOK};
    level->AskControlMethod();
    // Traced: 24367 gets No, 24371 gets Cancel and leads back to 24367; No again, then OK on 24371
    // moves on to 24368. Five answers are queued and five boxes shown.
    const std::vector<std::string> expected{"24367", "24371", "24367", "24371", "24368"};
    EXPECT_EQ(boxes.shown, expected);
    EXPECT_EQ(settings->CareerLessonType(), 2);

    // Yes: the click swing, the swing toggle and the swing methods lesson.
    boxes.shown.clear();
    // The first half left the lesson at type 2, so the type is set back before the question is
    // asked again.
    settings->CareerLessonType(11);
    boxes.answers = {IDYES, IDOK};
    level->AskControlMethod();
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"24367", "24370"}));
    EXPECT_EQ(settings->CareerLessonType(), 12);
    // 1024 is the method that choice 24365 maps to in the rules above.
    EXPECT_EQ(Golfer(level)->GetControlMethod(), 1024u);
    EXPECT_NE(level->GetInterface()->GetSwingToggle(), nullptr);
    EXPECT_NE(level->GetDisplayShell(), nullptr) << "the lesson text opens";

    // A box that answers neither ends the asking.
    boxes.shown.clear();
    // 0 is neither Yes nor No. The asking has to stop on such an answer, or a box that cannot be
    // shown would be asked for without end.
    boxes.answers = {0};
    level->AskControlMethod();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(LessonWorld, ControlChoiceKeptOnOkOrChosenAgainOnCancel) {
    ShotLessonLevelShell* level = LoadLesson(12);
    boxes.answers = {IDCANCEL};
    level->ApplyControlChoice(24364);
    // The method is applied before the box is answered, so it is 256 even though the answer is
    // Cancel; choosing again replaces it.
    EXPECT_EQ(Golfer(level)->GetControlMethod(), 256u);
    EXPECT_NE(level->GetChooseShell(), nullptr) << "Cancel chooses again";
    ASSERT_EQ(boxes.shown.size(), 1u);
    // This box is shown as text built around the method's name, so the test looks for the name
    // inside it and does not compare an id.
    EXPECT_NE(boxes.shown[0].find(static_cast<const char*>(GetString(24364))), std::string::npos);

    boxes.shown.clear();
    // One OK keeps the choice, the other answers box 24368, which leads on to lesson 2 just as the
    // control question does.
    boxes.answers = {IDOK, IDOK};
    level->ApplyControlChoice(24363);
    EXPECT_EQ(Golfer(level)->GetControlMethod(), 512u);
    EXPECT_EQ(boxes.shown.back(), "24368");
    EXPECT_EQ(settings->CareerLessonType(), 2);
    EXPECT_TRUE(fs::exists(root + "/Data/Career/Ann.plr")) << "the choice is saved";
}

// ---- panels ----

TEST_F(LessonWorld, LessonTextPagesAndArrows) {
    settings->CareerLessonType(1);
    auto* text = new ShotLessonDisplayShell;
    session->AddChildAndStart(text);
    EXPECT_EQ(text->GetPage(), 24351);
    ASSERT_NE(text->GetNextArrow(), nullptr);
    EXPECT_FALSE(text->GetPreviousArrow()->IsShown());
    EXPECT_TRUE(text->GetNextArrow()->IsShown());
    // Traced from page 24351: Next gives 24352 and 24353, a third Next stays on 24353, and two
    // Previous steps return to 24351. The arrow for a direction is hidden at that end.
    const int steps[] = {ShotLessonDisplayShell::kNext, ShotLessonDisplayShell::kNext, ShotLessonDisplayShell::kNext,
                         ShotLessonDisplayShell::kPrevious, ShotLessonDisplayShell::kPrevious};
    const int pages[] = {24352, 24353, 24353, 24352, 24351};
    const bool previousShown[] = {true, true, true, true, false};
    const bool nextShown[] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        text->GotoState(steps[i]);
        EXPECT_EQ(text->GetPage(), pages[i]);
        EXPECT_EQ(text->GetPreviousArrow()->IsShown(), previousShown[i]);
        EXPECT_EQ(text->GetNextArrow()->IsShown(), nextShown[i]);
    }
    CString body;
    text->GetBody()->GetText(body);
    EXPECT_EQ(std::string(body), std::string(GetString(24351)));
    // GotoState returns false when the panel is to close; the page steps above keep it open.
    EXPECT_FALSE(text->GotoState(ShotLessonPanel::kOk)) << "OK closes it";
    session->RemoveAllChildren();

    // One page: no arrows; the scale follows the display's width.
    settings->CareerLessonType(4);
    auto* single = new ShotLessonDisplayShell;
    session->AddChildAndStart(single);
    EXPECT_EQ(single->GetPage(), 24356);
    // With a single page the arrows are not created at all, so callers must check for null; at the
    // ends of a longer text they exist but are hidden.
    EXPECT_EQ(single->GetNextArrow(), nullptr);
    EXPECT_EQ(single->GetPreviousArrow(), nullptr);
    // The panel's origin (300, 221) is added before scaling and the result is cut to whole pixels.
    // At scale 1 the point (284, 265) lands on (584, 486).
    const POINT at = single->PanelPoint(284, 265);
    EXPECT_EQ(at.x, static_cast<int>((300 + 284) * single->GetScale()));
    EXPECT_EQ(at.y, static_cast<int>((221 + 265) * single->GetScale()));
}

TEST_F(LessonWorld, ChooseControlGivesItsChoiceOrNone) {
    struct Case {
        int command;
        int result;
    };
    // The three control methods come back as their own text ids; 24377 closes the panel too but
    // gives 0, meaning no choice.
    const Case cases[] = {{24363, 24363}, {24364, 24364}, {24365, 24365}, {24377, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto* choose = new ShotLessonChooseControlShell;
        session->AddChildAndStart(choose);
        EXPECT_FALSE(choose->GotoState(c.command)) << "closed";
        // The result is read before the children are removed, because the panel belongs to the
        // session and may not be used after that. A new panel is made for each row since the
        // command closes it.
        EXPECT_EQ(choose->GetResult(), c.result);
        session->RemoveAllChildren();
    }
}

}  // namespace
