// The engine's scripts at work: loading into shared slots, the choice of a
// situation and a response, event groups, the commentary voices reaching the
// commentary shell and the debug log, golfers' motions, replays kept, and
// the number of men in a game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GameCommand.h"
#include "engine/GolferBody.h"
#include "engine/KernelManagers.h"
#include "engine/NetworkPacket.h"
#include "engine/ShellInput.h"
#include "engine/Script.h"
#include "engine/ScriptCommand.h"
#include "engine/ScriptManager.h"
#include "engine/SituationCommand.h"
#include "libs/golfsim/script/ScriptTable.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/CommentaryShell.h"
#include "round/LevelShells.h"
#include "round/GameShell.h"
#include "round/PeerPackets.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace golfsim::script;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Puts scripts through the running engine on the demo course. A test gets a script by loading a
// file or by giving text to the table, raises a moment through ScriptCommand or asks the table
// directly, then reads what came of it: the situation or response chosen, the golfer's last
// motion, or the lines in the debug log. The log, the script table, the settings and the kernel
// are shared by all steps of a test, and the fixture's setup must have run before any of them is
// used.
ScriptDef Parsed(const std::string& text) {
    ScriptDef def;
    std::string error;
    // An EXPECT, because gtest's ASSERT needs a function that returns nothing. A script that does
    // not parse fails the test here, but the test goes on with whatever def holds.
    EXPECT_TRUE(ParseScript(text.data(), text.size(), &def, &error)) << error;
    return def;
}

class ScriptWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The members machine and user are built before SetUp runs, so the registry variables
        // already name files in dir when the registry is read again. The install folder is written
        // next, since SetInstallDir comes after it and must succeed.
        platform::ReloadRegistry();
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", VO_INSTALL_ROOT);
        ASSERT_TRUE(SetInstallDir());
        {
            // Both variables last only to the end of this block, so Init has to run inside it.
            // TearDown's Init runs when they are gone.
            ScopedEnv target("VO_DEBUG_LOG", logFile);
            ScopedEnv on("VO_DEBUG_CATEGORIES", "VQX,Animator");
            TypedDebugStrings::GetInstance()->Init();
        }
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(settings, nullptr);
        settings->GameType(1);
        settings->TypeOfPlay(1);
        settings->SetIsLoadedReplay(false);
        testsupport::LoadDemoCourse(kernel, settings);
        // Speech and situation switches are reached through free functions, not through this
        // fixture's objects, so what an earlier test left is cleared before the body starts.
        golfsim::ReleaseVoices();
        golfsim::ResetSituations();
        // This is the table behind the kernel's script manager, so a script adopted into it gets a
        // slot that a ScriptCommand can use as well.
        table = &kernel.ScriptManager()->Table();
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, false);
        golfsim::ResetSituations();
        TypedDebugStrings::GetInstance()->Init();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        platform::ReloadRegistry();
        SetInstallDir();
    }
    // Reads the whole file anew at each call. Lines from earlier steps of the same test are still
    // in it, so a check that something was not said needs text which no earlier step could have
    // logged.
    std::string Log() { return ReadFile(logFile); }

    // Pairing 0's game with these demo golfers, started on hole 1.
    int StartGame(const std::vector<const char*>& names, const std::vector<bool>& women = {}) {
        for (size_t i = 0; i < names.size(); ++i) {
            CPlayer* p = testsupport::SelectDemoGolfer(settings, names[i], 0);
            // The bound is tested before women[i] is read, so the list may be shorter than names
            // or left out; golfers beyond its end keep the body they came with.
            if (p && i < women.size() && women[i]) {
                // A woman's build under a model that has no script of its own.
                p->GetBodyTable()->flags = (p->GetBodyTable()->flags & ~GOLFERBODY_MALE) | GOLFERBODY_FEMALE;
                // With no script under this model name, the motion script is picked by the body's
                // flags: the motions test expects GenericFemale for such a golfer.
                p->SetModelName("Golfer");
            }
        }
        CGameCommand game;
        const int id = game.Create(0);
        EXPECT_GE(id, 0);
        EXPECT_EQ(game.StartGame(nullptr), 1);
        EXPECT_EQ(game.StartHole(), 1);
        return id;
    }

    // Members are built in the order declared and destroyed in reverse. dir stands first because
    // the registry variables and the log path below are made from it, and it must outlast them.
    TempDir dir;
    ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string logFile = dir.File("debug.log");
    CMessageManager messages;
    CGolfKernel kernel;
    // Both pointers are filled in by SetUp and point at objects that the engine holds; the fixture
    // does not delete them.
    CGameSettings* settings = nullptr;
    ScriptTable* table = nullptr;
};

TEST_F(ScriptWorld, LoadsShareASlotAndTheLastUnloadLeavesItUnusedForTheNext) {
    CScriptManager* manager = kernel.ScriptManager();
    ScriptCommand a, b, c;
    const int slot = a.LoadFromFile("announcer", nullptr);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(b.LoadFromFile("ANNOUNCER", nullptr), slot) << "names are told apart without regard to case";
    // A load returns the slot's index plus one, which keeps 0 free for failure. GetScript wants
    // the index itself, hence the subtraction: number 1 is record 0.
    Script* record = manager->GetScript(slot - 1);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->GetScriptName(), "announcer");
    EXPECT_GT(record->TotalNumSituations(), 5);
    EXPECT_EQ(a.Unload(), 1);
    EXPECT_FALSE(record->IsUnused()) << "b still holds it";
    // Two loads made two holds on the slot. The first Unload leaves one, this one leaves none, and
    // a third finds nothing and returns 0.
    EXPECT_EQ(b.Unload(), 1);
    EXPECT_TRUE(record->IsUnused());
    EXPECT_EQ(b.Unload(), 0) << "nothing left to unload";
    EXPECT_EQ(c.LoadFromFile("analyst", nullptr), slot) << "the unused slot is taken again";
    // The number of slots still equals the slot's own number, so the analyst reused the record; a
    // new slot would have made the count one higher.
    EXPECT_EQ(manager->GetNumScripts(), slot);

    struct Case {
        const char* name;
        const char* folder;
    } refused[] = {{"nothing", nullptr}, {"..\\Players\\Alex", nullptr}, {"announcer", ".."}, {"", nullptr}};
    // A name or folder that climbs out with two dots is refused just as a missing file is, and the
    // command is left as if it had never tried: no script in progress and no response.
    for (const Case& r : refused) {
        SCOPED_TRACE(r.name);
        ScriptCommand s;
        EXPECT_EQ(s.LoadFromFile(r.name, r.folder), 0);
        EXPECT_FALSE(s.InProgress());
        EXPECT_EQ(s.GetLastResponse(), -1);
    }
    EXPECT_TRUE(ScriptCommand().LoadFromFile("Replay"));
    EXPECT_GT(ScriptCommand().LoadGolferScript("Golfer\\Brask"), 0);
    EXPECT_EQ(ScriptCommand().LoadGolferScript("Golfer\\Nobody"), 0);
    char brask[] = "Brask";
    // The command that loaded Brask was a temporary and is already gone, yet Unload returns 1
    // here. A load therefore lasts until it is unloaded, not until its command is destroyed.
    ScriptCommand byName;
    byName.Select(brask);
    EXPECT_EQ(byName.Unload(), 1) << "Select by model name finds the golfer's script";
}

TEST_F(ScriptWorld, TheMostParticularSituationWhoseGroupIsOnAnswers) {
    const int slot = table->Adopt("test", Parsed("VOSCRIPT 1\nscript test commentary\n"
                                                 "situation EndShot 0\n say 1 \"plain\"\n"
                                                 "situation EndShot 0\n when lie = water\n say 1 \"wet\"\n"
                                                 "situation EndShot 0\n when lie = water\n when yards < 50\n say 1 \"close\"\n"
                                                 "situation EndShot 5\n when lie = green\n say 1 \"green\"\n"));
    // The expected number is the situation's place in the text above, counted from 0: plain,
    // water, water under 50 yards, green.
    struct Case {
        const char* name;
        int lie;  // -1: unknown
        int yards;
        bool groupOffInScript;
        bool groupOffEngineWide;
        int expected;
    };
    // In water at 20 yards situations 0, 1 and 2 all hold, and 2 wins with two conditions. At 120
    // yards its distance test fails, so 1 wins over the unconditional 0. With group 5 off, the
    // green's situation drops out and 0 answers.
    const Case cases[] = {
        {"nothing known", -1, -1, false, false, 0},
        {"in the water far out", LIEV_WATER, 120, false, false, 1},
        {"in the water close in", LIEV_WATER, 20, false, false, 2},
        {"water, distance unknown", LIEV_WATER, -1, false, false, 1},
        {"on the green", LIEV_GREEN, 10, false, false, 3},
        {"on the green, its group off in the script", LIEV_GREEN, 10, true, false, 0},
        {"on the green, its group off engine-wide", LIEV_GREEN, 10, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SituationEvent e;
        e.trigger = Trigger::EndShot;
        e.script = slot;
        if (c.lie >= 0) e.facts.Set(Fact::Lie, c.lie);
        // An unknown distance is left unset rather than stored as -1. Stored, it would satisfy
        // yards < 50 and pick situation 2 where 1 is expected.
        if (c.yards >= 0) e.facts.Set(Fact::Yards, c.yards);
        // Set in each case, on or off, so that a case which turned the group off does not carry
        // over to the next.
        table->EnableGroup(slot, 5, !c.groupOffInScript);
        if (c.groupOffEngineWide) SituationCommand(0).DisableEvents(5);
        EXPECT_EQ(table->SelectSituation(slot, e), c.expected);
        // The engine-wide switch is not tied to this slot, so it is put back as soon as the choice
        // has been checked.
        if (c.groupOffEngineWide) SituationCommand(0).EnableEvents(5);
    }
    SituationEvent other;
    other.trigger = Trigger::BeginHole;
    EXPECT_EQ(table->SelectSituation(slot, other), -1) << "no situation for the trigger";
    EXPECT_EQ(table->SelectSituation(slot + 5, other), -1);
}

TEST_F(ScriptWorld, ResponsesFollowTheirWeightsAndNeverRepeatAtOnce) {
    const int slot = table->Adopt("voices", Parsed("VOSCRIPT 1\nscript voices commentary\n"
                                                   "situation Swing 0\n say 8 \"a\"\n say 1 \"b\"\n say 1 \"c\"\n"
                                                   "situation EndShot 0\n say 1 \"only\"\n"));
    // If the last line is left out and the others are drawn by weight, b and c are each followed
    // by a 8 times in 9. That gives a 8/17 of the turns, about 282 of 600, against 318 for b and c
    // together. The check below then compares 282 with 318 - 60 = 258, which leaves room for
    // chance.
    int counts[3] = {};
    // No response has the number -1, so the first draw cannot count as a repeat.
    int last = -1;
    for (int i = 0; i < 600; ++i) {
        const int r = table->SelectResponse(slot, 0);
        // These two stop the test at once, because r is used below as an index into counts.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        EXPECT_NE(r, last) << "draw " << i;
        last = r;
        ++counts[r];
    }
    EXPECT_GT(counts[0], counts[1] + counts[2] - 60) << "the heavy line takes about every other turn";
    EXPECT_GT(counts[1], 60);
    EXPECT_GT(counts[2], 60);
    // With one response, leaving out the last one would leave nothing to say, so the rule against
    // repeats gives way.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table->SelectResponse(slot, 1), 0) << "a lone line may repeat";
    EXPECT_EQ(table->SelectResponse(slot, 2), -1);
}

// The shell as its owner steps it.
class Commentary : public CommentaryShell {
public:
    // PopState comes first so that Update acts on the state the test posted. When a voice has to
    // wait, the shell queues the state again for a later frame.
    void Frame() {
        PopState();
        Update();
    }
    // Shows what the next Frame would take up without removing it; 0 means that nothing is
    // waiting.
    int Next() { return PeekState(); }
};

TEST_F(ScriptWorld, TheVoicesSpeakInTurnIntoTheCommentaryLog) {
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    const int id = StartGame({"Alex"});
    Commentary shell;
    shell.Start();
    shell.SetGameAndPlayer(id, 0);
    shell.PostState(COMMENT_BEGIN_HOLE);
    shell.Frame();
    std::string log = Log();
    // The position is kept so that the hole and the par are looked for only from the announcer's
    // line onward; an earlier log entry cannot satisfy the checks.
    const size_t announcer = log.find("VQX] [announcer] ");
    ASSERT_NE(announcer, std::string::npos) << log;
    EXPECT_NE(log.find("hole 1", announcer), std::string::npos) << "the line names the hole: " << log;
    EXPECT_NE(log.find("par 4", announcer), std::string::npos) << log;

    // The analyst waits while the announcer speaks.
    shell.Frame();
    EXPECT_EQ(Log().find("[analyst]"), std::string::npos);
    EXPECT_EQ(shell.Next(), COMMENT_BEGIN_HOLE) << "the second step waits its turn";
    // A say statement holds at most 240 characters, so this is enough time for the longest one,
    // whichever line the announcer drew. Without the step the next frame would still find the
    // voice busy.
    platform::AdvanceClock(kSpeechBaseMs + kSpeechMsPerChar * 240);
    shell.Frame();
    log = Log();
    EXPECT_NE(log.find("VQX] [analyst] "), std::string::npos) << log;
    EXPECT_EQ(shell.Next(), 0);
}

TEST_F(ScriptWorld, GolfersMotionsAndTheCrowdsThatWatchThem) {
    const int id = StartGame({"Alex", "Morgan"}, {false, true});
    CGameCommand game(id);
    EXPECT_EQ(game.GetNumPlayers(), 2);
    EXPECT_EQ(game.GetNumMalePlayers(), 1) << "Morgan's body is a woman's";

    ScriptCommand alex, morgan;
    ASSERT_GT(alex.LoadMotionScript(id, 0), 0);
    ASSERT_GT(morgan.LoadMotionScript(id, 1), 0);
    CScriptManager* manager = kernel.ScriptManager();
    // The golfer's script is loaded once more only to get its number again; one less is the
    // manager's index.
    EXPECT_STREQ(manager->GetScript(alex.LoadMotionScript(id, 0) - 1)->GetScriptName(), "GenericMale")
        << "the installed man's model";
    EXPECT_STREQ(manager->GetScript(morgan.LoadMotionScript(id, 1) - 1)->GetScriptName(), "GenericFemale");

    struct Step {
        const char* name;
        // Lambdas that capture nothing convert to a plain function pointer, so each step can work
        // only on the command handed to it.
        void (*act)(ScriptCommand&);
        std::vector<std::string> motions;  // any of these
    };
    const Step steps[] = {
        {"address", [](ScriptCommand& s) { s.GolferAddressBall(); }, {"AddressFull"}},
        {"waggle at address", [](ScriptCommand& s) { s.GolferAmbientMotion(true); }, {"AddressWaggle", "AddressLookTarget"}},
        {"step back", [](ScriptCommand& s) { s.GolferUnaddressBall(); }, {"StepBack"}},
        {"idle", [](ScriptCommand& s) { s.GolferAmbientMotion(false); }, {"IdleLookAround", "IdleGloveTug"}},
        {"wait", [](ScriptCommand& s) { s.GolferWaitTurnMotion(); }, {"WaitLean", "WaitArmsFolded"}},
        {"stance", [](ScriptCommand& s) { s.GolferStanceChange(); }, {"StanceShuffle"}},
        {"watch", [](ScriptCommand& s) { s.BallInFlight(); }, {"WatchFlight"}},
    };
    // Goes up by one for each step, since gtest evaluates the argument once. The seven steps leave
    // it at 7, which the disabled stance change further down must not raise.
    int count = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(alex);
        const std::string motion = golfsim::LastGolferMotion("Alex");
        // Several steps have more than one motion that may be drawn, so the test accepts any name
        // on the list.
        EXPECT_NE(std::find(s.motions.begin(), s.motions.end(), motion), s.motions.end()) << motion;
        EXPECT_EQ(golfsim::GolferMotionCount("Alex"), ++count);
        EXPECT_GE(alex.GetLastResponse(), 0);
    }
    EXPECT_EQ(golfsim::GolferMotionCount("Morgan"), 0) << "each golfer's script moves its own golfer";
    EXPECT_NE(Log().find("Motion AddressFull for Alex"), std::string::npos);

    // A drop switches the motions off on every script; the control's
    // re-enabling walks every slot.
    alex.DisableAll(2);
    alex.GolferStanceChange();
    morgan.GolferStanceChange();
    EXPECT_EQ(golfsim::GolferMotionCount("Alex"), count);
    EXPECT_EQ(golfsim::GolferMotionCount("Morgan"), 0);
    // A moment whose group is off clears the last response; the one left by the ball in flight
    // does not remain.
    EXPECT_EQ(alex.GetLastResponse(), -1);
    ScriptCommand every;
    // Indexes run from the number of slots less one down to 0. The switch belongs to each script,
    // so every one has to be selected and enabled in turn.
    for (int i = manager->GetNumScripts() - 1; i >= 0; --i) {
        every.Select(i);
        every.EnableEvents(2);
    }
    morgan.GolferStanceChange();
    EXPECT_EQ(golfsim::LastGolferMotion("Morgan"), "StanceShuffle");

    // A crowd hears the golfer's moments; a modal screen (group 14 off
    // engine-wide) silences it.
    table->Adopt("crowd", Parsed("VOSCRIPT 1\nscript crowd crowd\nsituation BallAtRest 14\n say 1 \"Well played, {name}!\"\n"));
    // The moment is raised through Alex's motion command, yet the crowd script answers it as well
    // and fills in {name} from that golfer.
    alex.BallAtRest();
    EXPECT_NE(Log().find("[crowd] Well played, Alex!"), std::string::npos);
    SituationCommand(0).DisableEvents(14);
    morgan.BallAtRest();
    SituationCommand(0).EnableEvents(14);
    // The line would carry Morgan's name, so Alex's line, still in the log, cannot be mistaken for
    // it.
    EXPECT_EQ(Log().find("Well played, Morgan!"), std::string::npos);

    // The menus' figures: an intro motion by the golfer's hand.
    ScriptCommand menu;
    ASSERT_GT(menu.LoadGolferScript("GenericMale"), 0);
    CPlayer* golfer = game.GetPlayer(0);
    ASSERT_NE(golfer, nullptr);
    // The hand is set before the intro is asked for, because it decides the motion: a left-handed
    // golfer gets IntroWaveLeft. The menu's command has no game selected and takes the golfer as
    // an argument.
    golfer->SetLefty(true);
    menu.GolferIntroMotion(golfer);
    EXPECT_EQ(golfsim::LastGolferMotion("Alex"), "IntroWaveLeft");
    EXPECT_GE(menu.GetLastResponse(), 0);
    menu.EndHole();
    EXPECT_EQ(menu.GetLastResponse(), -1) << "a trigger the script does not answer leaves no response";
}

TEST_F(ScriptWorld, GolfersOfEitherGenderAreCounted) {
    struct Case {
        const char* name;
        std::vector<bool> women;
        int men;
    };
    const Case cases[] = {{"two men", {false, false}, 2}, {"a man and a woman", {false, true}, 1},
                          {"two women", {true, true}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StartGame adds to the golfers already selected, so the last case's golfers are dropped
        // and its game cleaned up first; otherwise the men counted would include them.
        settings->FlushSelectedPlayers();
        kernel.CleanUpSession(nullptr);
        const int id = StartGame({"Alex", "Sam"}, c.women);
        EXPECT_EQ(CGameCommand(id).GetNumMalePlayers(), c.men);
    }
    EXPECT_EQ(CGameCommand(99).GetNumMalePlayers(), 0) << "no such game";
}

TEST_F(ScriptWorld, OnlyShotsWorthItAreKeptForReplay) {
    const int id = StartGame({"Alex"});
    ScriptCommand replay;
    ASSERT_TRUE(replay.LoadFromFile("Replay"));
    replay.SelectGame(id);
    replay.SelectPlayer(0);
    EXPECT_EQ(replay.ReplayShot(), -1) << "nothing struck yet";

    // The statement gives weight 1 and number 5. ReplayShot returns the number, not the response's
    // place in the list, which would be 0. With no condition, the situation answers although
    // nothing has been struck.
    ScriptCommand always(table->Adopt("always", Parsed("VOSCRIPT 1\nscript always replay\nsituation ReplayShot 2\n replay 1 5\n")));
    always.SelectGame(id);
    EXPECT_EQ(always.ReplayShot(), 5);
    always.DisableEvents(2);
    EXPECT_EQ(always.ReplayShot(), -1);
}

// A recreational round loads the crowd of its golfers' gender: the men's
// when a man plays, the women's when a woman does.
TEST_F(ScriptWorld, ARecreationalRoundLoadsTheCrowdOfItsGolfers) {
    struct Case {
        const char* name;
        std::vector<bool> women;
        std::vector<const char*> loaded, notLoaded;
    };
    // A lone golfer brings only the first crowd of that golfer's gender, while the mixed pair
    // brings both crowds of each.
    const Case cases[] = {
        {"one man", {false}, {"cm1"}, {"cf1", "cm2", "cf2"}},
        {"one woman", {true}, {"cf1"}, {"cm1", "cm2", "cf2"}},
        {"a man and a woman", {false, true}, {"cm1", "cf1", "cm2", "cf2"}, {}},
    };
    const char* names[] = {"Alex", "Sam"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->FlushSelectedPlayers();
        for (size_t i = 0; i < c.women.size(); ++i) {
            CPlayer* p = testsupport::SelectDemoGolfer(settings, names[i], 0);
            ASSERT_NE(p, nullptr);
            // Unlike StartGame, this leaves the male flag as it was, so the female flag has to
            // decide the crowd by itself.
            if (c.women[i]) p->GetBodyTable()->flags |= GOLFERBODY_FEMALE;
        }
        // A fresh script manager for each round.
        for (int i = 0; i < table->Count(); ++i)
            while (table->Unload(i)) {
            }
        CAppShell app{nullptr};
        LocalSessionShell* session = testsupport::StartLocalSession(app);
        // The level joins the shell tree and is named as the session's level before Load runs, and
        // the crowds are looked for only after Load has returned 0.
        auto* level = new RecreationalLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        ASSERT_EQ(level->Load(nullptr, false), 0);
        CScriptManager* scripts = kernel.ScriptManager();
        // A record stays in the table after its last unload, so the name alone proves nothing;
        // unused records are skipped.
        auto isLoaded = [&](const char* name) {
            for (int i = 0; i < scripts->GetNumScripts(); ++i)
                if (Script* s = scripts->GetScript(i); s && !s->IsUnused() && std::string(s->GetScriptName()) == name)
                    return true;
            return false;
        };
        for (const char* name : c.loaded) EXPECT_TRUE(isLoaded(name)) << name;
        for (const char* name : c.notLoaded) EXPECT_FALSE(isLoaded(name)) << name;
        testsupport::EndLocalSession(app, session);
        kernel.CleanUpSession(nullptr);
    }
}

// The players' voices answer user situations by number.
TEST_F(ScriptWorld, AVoiceAnswersTheUserSituationAskedForByNumber) {
    const int id = StartGame({"Alex"});
    ScriptCommand voice;
    ASSERT_TRUE(voice.LoadFromFile("muser"));
    voice.SelectGame(id);
    voice.SelectPlayer(0);
    struct Case {
        int situation;
        int response;
        const char* line;
    };
    // In this script the response's number equals the situation's, so 12 gives 12. Situation 30
    // has no answer: it gives -1 and has no line to look for.
    const Case cases[] = {{2, 2, "Your shot."}, {12, 12, "Nice shot!"}, {0, 0, "Hello, everyone."}, {30, -1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Selecting comes first, because UserSituationOccurs raises whichever situation was
        // selected last.
        voice.SelectSituation(c.situation);
        voice.UserSituationOccurs();
        EXPECT_EQ(voice.GetLastResponse(), c.response);
        if (c.line) EXPECT_NE(Log().find(std::string("[muser] ") + c.line), std::string::npos);
    }
    char name[] = "muser";
    ScriptCommand byName;
    byName.Select(name);
    byName.SelectSituation(5);
    byName.UserSituationOccurs();
    EXPECT_EQ(byName.GetLastResponse(), 5) << "Select finds a loaded script by its name";
}

// A session that keeps the data of every packet handed to it.
class PacketSession : public LocalSessionShell {
public:
    bool OnMessage(const MessageInput* input) override {
        // Anything that is not a packet, or carries none, is reported as not handled.
        if (input->message != SHELLMSG_PACKET || !input->lParam) return false;
        auto* p = reinterpret_cast<NetworkPacket*>(input->lParam);
        // Only voice answers are copied. Other packets are also taken, by the return below, but
        // leave no trace.
        if (p->GetHeader()->GetSubType() == peer::kSubVoiceAnswer)
            answers.emplace_back(p->GetData(), p->GetData() + p->GetDataCapacity());
        return true;  // the application shell deletes it
    }
    // These are copies of the bytes, because each packet is deleted after OnMessage returns and a
    // kept pointer would dangle.
    std::vector<std::vector<unsigned char>> answers;
};

// A peer's voice request: the golfer's voice answers both situations asked
// for and the answers go back in the payload.
TEST_F(ScriptWorld, AVoiceRequestIsAnsweredByTheGolfersVoice) {
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Alex", 0), nullptr);
    CAppShell app{nullptr};
    // app lives on this function's stack, so the shell manager is set back to null at the end of
    // the test, before app goes.
    CShellManager().SetAppShell(&app);
    auto* session = new PacketSession;
    app.AddChildAndStart(session);
    app.SetSession(session);
    auto* level = new GameLevelShell(session);
    session->AddChildAndStart(level);
    session->SetLevelShell(level);
    ASSERT_EQ(level->Load(nullptr, false), 0);
    const int game = level->GetGameShell(0)->GetGameId();

    unsigned char payload[peer::kVoiceSize] = {};
    const int16_t first = 3, second = 1;  // situations 2 and 13
    // The fields lie at odd offsets in a byte array, where an int16_t may not be aligned; copying
    // the bytes avoids reading through a misaligned pointer.
    std::memcpy(payload + 117, &first, sizeof first);
    std::memcpy(payload + 115, &second, sizeof second);
    NetworkPacket* request = peer::Make(peer::kVoiceExchange, peer::kFlagsNone, peer::kVoiceSize, payload,
                                        peer::kSubVoiceRequest, game, 0);
    level->OnVoicePacket(request);
    // The level answers with a packet of its own and does not take over the request, so the test
    // deletes it.
    delete request;
    ASSERT_EQ(session->answers.size(), 1u);
    const std::vector<unsigned char>& answer = session->answers[0];
    ASSERT_EQ(answer.size(), peer::kVoiceSize);
    int16_t a = 0, b = 0, shifted = 0;
    std::memcpy(&a, answer.data() + 121, 2);
    std::memcpy(&b, answer.data() + 119, 2);
    // The answer has the first response at 121 and the second at 119. The request's field at 115
    // is rewritten in place: it went out as 1 and comes back as situation 13.
    std::memcpy(&shifted, answer.data() + 115, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(shifted, 13);
    EXPECT_EQ(b, 13);
    EXPECT_NE(Log().find("[muser] Your shot."), std::string::npos);
    EXPECT_NE(Log().find("[muser] Great putt!"), std::string::npos);
    testsupport::EndLocalSession(app, session);
    CShellManager().SetAppShell(nullptr);
}

}  // namespace
