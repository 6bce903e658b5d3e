// Command objects: binding to the kernel, selections, copy and assignment
// keeping the kind, "not available" answers, message boxes through the
// kernel's message service, sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/CameraCommand.h"
#include "engine/CareerCommand.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/NetworkCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/PlayerCommand.h"
#include "engine/RenderCommand.h"
#include "engine/Script.h"
#include "engine/ScriptCommand.h"
#include "engine/SeasonCommand.h"
#include "engine/SituationCommand.h"
#include "engine/TextRes.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the command objects, which are short-lived handles that reach the engine through the
// current kernel and carry a selection of ids. A command made while a kernel exists binds to it,
// and one made without a kernel answers with null or a failure value. Box tests boot the kernel
// with a recording message manager, so a call on the error command ends as a line of text in its
// list and returns the answer the test has set. Sound and script tests read logs that are shared
// by the process, so they are cleared before use.
struct KindCase {
    const char* name;
    // A function rather than a stored pointer, because the command has to be constructed at the
    // moment of the check. The same table is run before, during and after a kernel's life.
    std::function<CGolfKernel*()> boundKernel;
};

const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"System", [] { return CSystemCommand().GetKernel(); }},
        {"Animation", [] { return CAnimationCommand().GetKernel(); }},
        {"Error", [] { return CErrorCommand().GetKernel(); }},
        {"Camera", [] { return CCameraCommand().GetKernel(); }},
        {"Sound", [] { return CSoundCommand().GetKernel(); }},
        {"Game", [] { return CGameCommand().GetKernel(); }},
        {"GameWithId", [] { return CGameCommand(3).GetKernel(); }},
        {"Script", [] { return ScriptCommand().GetKernel(); }},
        {"Season", [] { return SeasonCommand(2).GetKernel(); }},
        {"Career", [] { return CareerCommand(1).GetKernel(); }},
        {"Player", [] { return PlayerCommand().GetKernel(); }},
        {"Situation", [] { return SituationCommand(0).GetKernel(); }},
    };
    return kinds;
}

TEST(CommandBinding, StackCommandsBindToTheCurrentKernel) {
    // The test needs a process without a kernel. One left behind by an earlier test would make the
    // null checks below fail for the wrong reason, so it stops here.
    ASSERT_EQ(CGolfKernel::GetKernel(), nullptr);
    for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), nullptr) << k.name;
    {
        // The inner block ends the kernel's life before the last check. Its destructor has to
        // clear the current-kernel pointer, or later commands would bind to a destroyed object.
        CGolfKernel kernel;
        for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), &kernel) << k.name;
    }
    for (const KindCase& k : Kinds()) EXPECT_EQ(k.boundKernel(), nullptr) << k.name;
}

TEST(CommandBinding, GameSettingsAreOneObjectAndNeedAKernel) {
    EXPECT_EQ(CSystemCommand().GetGameSettings(), nullptr);
    CGolfKernel kernel;
    CGameSettings* a = CSystemCommand().GetGameSettings();
    ASSERT_NE(a, nullptr);
    // A second, separate command returns the same address, so the settings belong to the kernel
    // and not to the command that asks for them.
    EXPECT_EQ(CSystemCommand().GetGameSettings(), a);
    CAnimationCommand anim;
    EXPECT_NE(anim.GetAnimator(), nullptr);
}

// Copying copies the kernel and the selection; assigning through the base
// leaves the target's kind alone.
TEST(CommandCopy, CopyAndAssignmentKeepTheKind) {
    // These addresses are made up and only ever compared. Copying and assigning a command must
    // therefore not call into its kernel, since following either pointer would crash the test.
    CGolfKernel* k1 = reinterpret_cast<CGolfKernel*>(0x1000);
    CGolfKernel* k2 = reinterpret_cast<CGolfKernel*>(0x2000);

    CGameCommand game(7);
    CErrorCommand error;
    CGolfCommand& errorAsBase = error;
    // The cast selects the base assignment, which replaces the kernel and leaves the derived part
    // alone: game keeps its id 7, as the checks further down confirm.
    static_cast<CGolfCommand&>(game) = CGolfCommand(k1);
    errorAsBase = game;
    EXPECT_EQ(typeid(errorAsBase), typeid(CErrorCommand));
    EXPECT_EQ(error.GetKernel(), k1);

    CGameCommand other(9);
    // other starts with a different kernel and id, k2 and 9, so finding k1 and 7 after the
    // assignment shows that both the base part and the derived part were copied.
    static_cast<CGolfCommand&>(other) = CGolfCommand(k2);
    other = game;
    EXPECT_EQ(other.GetGameID(), 7);
    EXPECT_EQ(other.GetKernel(), k1);

    CGameCommand copy(game);
    EXPECT_EQ(typeid(copy), typeid(CGameCommand));
    EXPECT_EQ(copy.GetGameID(), 7);
    EXPECT_EQ(copy.GetKernel(), k1);

    // A copy made as the base is only the base.
    CGolfCommand sliced(game);
    EXPECT_EQ(typeid(sliced), typeid(CGolfCommand));
    EXPECT_EQ(sliced.GetKernel(), k1);

    SeasonCommand season(4);
    // The three ids get different values, 4, 2 and 3, so a field that is left out or copied into
    // its neighbour shows up.
    season.tournamentId = 2;
    season.roundId = 3;
    SeasonCommand seasonCopy;
    seasonCopy = season;
    EXPECT_EQ(seasonCopy.GetSeasonId(), 4);
    EXPECT_EQ(seasonCopy.tournamentId, 2);
    EXPECT_EQ(seasonCopy.GetRoundId(), 3);

    CareerCommand career(5);
    CareerCommand careerCopy(career);
    EXPECT_EQ(careerCopy.GetCareerId(), 5);

    NetworkCommand net;
    // This command is viewed as a DCommand, not a CGolfCommand. Assigning a plain DCommand through
    // that reference must not change the type that typeid finds at run time.
    DCommand& netAsBase = net;
    netAsBase = DCommand();
    EXPECT_EQ(typeid(netAsBase), typeid(NetworkCommand));
    RenderCommand render;
    RenderCommand renderCopy(render);
    EXPECT_EQ(typeid(static_cast<DCommand&>(renderCopy)), typeid(RenderCommand));
}

// ---- Selections ----

// With no game, golfer or camera in the engine every bool selection fails,
// booted or not.
TEST(CommandSelection, SelectWithoutAGameIsFalse) {
    // Each entry builds a new command when called, so the same list can run first without a kernel
    // and then with a booted one that has no game.
    const std::vector<std::pair<const char*, std::function<bool()>>> selects = {
        {"Game", [] { return CGameCommand().Select(1); }},
        {"GameWithId", [] { return CGameCommand(1).Select(0); }},
        {"Player", [] { return PlayerCommand().Select(0, 0); }},
        {"RemotePlayer", [] { return PlayerCommand().SelectRemotePlayer(1); }},
        {"Camera", [] { return CCameraCommand().Select(0); }},
    };
    for (const auto& [name, select] : selects) EXPECT_FALSE(select()) << name << " without a kernel";
    CMessageManager messages;
    CGolfKernel kernel;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    for (const auto& [name, select] : selects) EXPECT_FALSE(select()) << name;

    CGameCommand game(4);
    // Select may store the new id only once it has succeeded. If it stored 9 first and failed
    // afterwards, the command would point at a game that does not exist.
    EXPECT_FALSE(game.Select(9));
    EXPECT_EQ(game.GetGameID(), 4) << "a failed selection keeps the old one";
}

// The header accessors read their own fields, and the finer selections land
// in the right one.
TEST(CommandSelection, AccessorsReadTheSelectedFields) {
    SeasonCommand season;
    // Every selection uses a number of its own, so an accessor reading the wrong field, or a
    // setter writing to one, gives a visibly wrong value.
    season.Select(4);
    season.SelectTournament(2);
    season.SelectRound(3);
    season.SelectPlayer(5);
    EXPECT_EQ(season.GetSeasonId(), 4);
    EXPECT_EQ(season.tournamentId, 2);
    EXPECT_EQ(season.GetRoundId(), 3);
    EXPECT_EQ(season.playerId, 5);
    EXPECT_EQ(SeasonCommand(8).GetSeasonId(), 8);

    CareerCommand career;
    career.Select(6);
    career.SelectEvent(11);
    career.SelectRound(2);
    EXPECT_EQ(career.GetCareerId(), 6);
    EXPECT_EQ(career.GetRoundId(), 2);
    // Constructing with a career id fills only that id. The round stays 0 until SelectRound is
    // called.
    EXPECT_EQ(CareerCommand(7).GetRoundId(), 0);

    // The constructor's 12 must reach neither the player nor the game, which both start at 0. The
    // later Select(1) must likewise leave the selected player 3 and game 8 as they are.
    ScriptCommand script(12);
    EXPECT_EQ(script.GetPlayer(), 0);
    EXPECT_EQ(script.GetGame(), 0);
    script.SelectPlayer(3);
    script.SelectGame(8);
    script.Select(1);
    EXPECT_EQ(script.GetPlayer(), 3);
    EXPECT_EQ(script.GetGame(), 8);

    SituationCommand situation(0);
    situation.SelectGame(6);
    // The action has a field of its own: after selecting 2 here the player still reads 0.
    situation.SelectAction(2);
    EXPECT_EQ(situation.GetGame(), 6);
    EXPECT_EQ(situation.GetPlayer(), 0);

    NetworkCommand net;
    net.Select(9);
    EXPECT_EQ(net.GetConnectionId(), 9);
}

// With no connection there is no host: this machine is not the game host
// (client and host ids answer distinct failure values).
TEST(CommandSelection, NoConnectionIsNotTheGameHost) {
    NetworkCommand net;
    EXPECT_EQ(net.GetClientId(-1), -1);
    EXPECT_EQ(net.GetHostId(), 0);
    EXPECT_FALSE(net.IsGameHost());
}

TEST(CommandCopy, CopiesKeepTheKindAndTheSelection) {
    ScriptCommand script;
    script.SelectPlayer(2);
    script.SelectGame(5);
    ScriptCommand scriptCopy(script);
    ScriptCommand scriptAssigned;
    scriptAssigned = script;
    // The copy constructor and the assignment operator are separate paths, so both results go
    // through the same checks.
    for (const ScriptCommand* c : {&scriptCopy, &scriptAssigned}) {
        EXPECT_EQ(typeid(*c), typeid(ScriptCommand));
        EXPECT_EQ(c->GetPlayer(), 2);
        EXPECT_EQ(c->GetGame(), 5);
    }

    CareerCommand career(3);
    career.SelectRound(4);
    CareerCommand careerAssigned;
    careerAssigned = career;
    EXPECT_EQ(careerAssigned.GetCareerId(), 3);
    EXPECT_EQ(careerAssigned.GetRoundId(), 4);

    SituationCommand situation(0);
    situation.SelectGame(7);
    SituationCommand situationCopy(situation);
    EXPECT_EQ(typeid(situationCopy), typeid(SituationCommand));
    EXPECT_EQ(situationCopy.GetGame(), 7);

    NetworkCommand net;
    net.Select(6);
    NetworkCommand netAssigned;
    netAssigned = net;
    EXPECT_EQ(netAssigned.GetConnectionId(), 6);
    NetworkCommand netCopy(net);
    // Looking at the copy through its base makes typeid report the type found at run time, here
    // and for the player command below.
    EXPECT_EQ(typeid(static_cast<DCommand&>(netCopy)), typeid(NetworkCommand));
    EXPECT_EQ(netCopy.GetConnectionId(), 6);

    PlayerCommand player;
    PlayerCommand playerCopy(player);
    EXPECT_EQ(typeid(static_cast<CGolfCommand&>(playerCopy)), typeid(PlayerCommand));
}

// ---- Not available ----

// Until the engine plays games, reads season and career files, runs scripts
// and connects, every operation answers failure: none of these may look like
// success to a caller.
TEST(CommandNotAvailable, OperationsAnswerFailure) {
    CMessageManager messages;
    CGolfKernel kernel;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    // Operations report failure in different ways: -1, 0, false, a null pointer or an empty text.
    // Each entry compares with its own failure value, so true in this table means that the
    // operation failed as agreed. A new operation has to be entered with the value its callers
    // test for.
    const std::vector<std::pair<const char*, std::function<bool()>>> answers = {
        {"Game.Create", [] { return CGameCommand().Create(0) == -1; }},  // no course loaded: no game
        {"Game.StartGame", [] { return CGameCommand().StartGame(nullptr) == 0; }},
        {"Game.GetPlayer", [] { return CGameCommand().GetPlayer(0) == nullptr; }},
        {"Game.GetHole", [] { return CGameCommand().GetHole(1) == nullptr; }},
        {"Game.GetSettings", [] { return CGameCommand().GetSettings() == nullptr; }},
        {"Game.GetNumPlayers", [] { return CGameCommand().GetNumPlayers() == 0; }},
        {"Game.GetPlayerId", [] { return CGameCommand().GetPlayerId() == -1; }},
        {"Game.GetMatchWinnerName", [] { return CGameCommand().GetMatchWinnerName().empty(); }},
        {"Game.GetSkillStatPlayerName",
         [] { return CGameCommand().GetSkillStatPlayerName(SKILLTYPE(0), 0).IsEmpty(); }},
        {"Player.GetPlayer", [] { return PlayerCommand().GetPlayer() == nullptr; }},
        {"Player.Swing", [] { return !PlayerCommand().Swing(nullptr); }},
        {"Player.SetInformation", [] { return PlayerCommand().SetInformation(nullptr, 0) == 0; }},
        {"Player.GetName", [] { return std::strcmp(PlayerCommand().GetName(), "") == 0; }},
        {"Network.CreateConnection", [] { return NetworkCommand().CreateConnection(NETSERVICE(0)) == 0; }},
        {"Network.Connect", [] { return NetworkCommand().Connect(nullptr, 0) == 0; }},
        {"Network.Login", [] { return NetworkCommand().Login("a", "b", 0) == 0; }},
        {"Network.Send", [] { return NetworkCommand().Send(-1, nullptr) == 0; }},
        {"Network.SendData", [] { return NetworkCommand().Send(-1, 1, 0, nullptr) == 0; }},
        {"Network.CreateGame", [] { return NetworkCommand().CreateGame("g", "", 0) == 0; }},
        {"Network.JoinRoom", [] { return NetworkCommand().JoinRoom("r", "", false) == 0; }},
        {"Network.HasMsg", [] { return !NetworkCommand().HasMsg(); }},
        {"Network.GetGameName",
         [] {
             // The buffer starts with old text to show that a failed call empties it. A caller
             // that ignores the result then shows nothing instead of a stale name.
             char name[8] = "stale";
             return NetworkCommand().GetGameName(name, 0) == 0 && name[0] == '\0';
         }},
        {"Season.LoadFromFile", [] { return SeasonCommand(1).LoadFromFile("season") == 0; }},
        {"Season.SaveToFile", [] { return SeasonCommand(1).SaveToFile() == 0; }},
        {"Season.IsValidSeason", [] { return !SeasonCommand(1).IsValidSeason(); }},
        {"Season.RoundCourseGUID", [] { return SeasonCommand(1).RoundCourseGUID() == nullptr; }},
        {"Career.LoadFromFile", [] { return CareerCommand(1).LoadFromFile("career") == 0; }},
        {"Career.IsSavedMidRound", [] { return !CareerCommand(1).IsSavedMidRound(); }},
        {"Career.SaveToFile", [] { return CareerCommand(1).SaveToFile("career") == 0; }},
        {"Script.LoadFromFile", [] { return !ScriptCommand().LoadFromFile("music"); }},
        {"Script.LoadFromFile2", [] { return ScriptCommand().LoadFromFile("music", "folder") == 0; }},
        {"Camera.GetCamera", [] { return CCameraCommand().GetCamera() == nullptr; }},
        {"Camera.DefaultView", [] { return CCameraCommand().DefaultView(1) == 0; }},
        {"Render.GetTexture", [] { return RenderCommand().GetTexture() == nullptr; }},
        {"Error.IsCourseInfoValid", [] { return !CErrorCommand().IsCourseInfoValid(nullptr, "k", "v"); }},
    };
    for (const auto& [name, failed] : answers) EXPECT_TRUE(failed()) << name;
}

// ---- Message boxes ----

class RecordingMessages : public CMessageManager {
public:
    // The two letters in the log give the form of the text and then of the caption, s for a string
    // and i for a number. An entry thus tells which overload was reached: "Show si" means a string
    // text with a numbered caption.
    int Show(const char* text, const char* caption, unsigned long type) override {
        return Log("Show ss " + std::string(text) + "|" + caption, type);
    }
    int Show(const char* text, unsigned long caption, unsigned long type) override {
        return Log("Show si " + std::string(text) + "|" + std::to_string(caption), type);
    }
    int Show(unsigned long text, const char* caption, unsigned long type) override {
        return Log("Show is " + std::to_string(text) + "|" + caption, type);
    }
    int Show(unsigned long text, unsigned long caption, unsigned long type) override {
        return Log("Show ii " + std::to_string(text) + "|" + std::to_string(caption), type);
    }
    // The blocked variants log under a word of their own, so a box sent through Show by mistake
    // cannot pass for a blocked one.
    int ShowBlocked(const char* text, unsigned long caption, unsigned long type) override {
        return Log("Blocked si " + std::string(text) + "|" + std::to_string(caption), type);
    }
    int ShowBlocked(unsigned long text, unsigned long caption, unsigned long type) override {
        return Log("Blocked ii " + std::to_string(text) + "|" + std::to_string(caption), type);
    }
    int ShowBlocked(const char* text, const char* caption, unsigned long type) override {
        return Log("Blocked ss " + std::string(text) + "|" + caption, type);
    }

    std::vector<std::string> calls;
    // Stands for the button the player presses. Each box returns it until the test sets another
    // value.
    int answer = IDOK;
    std::function<void()> onShow;  // runs as each box is shown

private:
    // The entry is stored first, then onShow runs, and only then does the caller get its answer.
    // Whatever onShow changes, such as creating a file, is therefore in place before the caller
    // acts on the answer.
    int Log(const std::string& call, unsigned long type) {
        calls.push_back(call + "|" + std::to_string(type));
        if (onShow) onShow();
        return answer;
    }
};

class ErrorCommandTest : public ::testing::Test {
protected:
    // The kernel is given the recorder's address, so boxes raised by any command bound to this
    // kernel end up in messages.calls.
    void SetUp() override { ASSERT_TRUE(kernel.BootStrap(&messages)); }
    CGolfKernel kernel;
    RecordingMessages messages;
};

TEST_F(ErrorCommandTest, EachVariantReachesItsSlot) {
    CErrorCommand error;
    // This differs from the recorder's default of IDOK, so the checks prove that the answer comes
    // back through the command and is not a constant.
    messages.answer = IDRETRY;
    EXPECT_EQ(error.Show(24127ul, 24000ul, 4ul), IDRETRY);
    EXPECT_EQ(error.Show("text", 24000ul, 0ul), IDRETRY);
    EXPECT_EQ(error.Show(25000ul, "cap", 1ul), IDRETRY);
    EXPECT_EQ(error.Show("text", "cap", 3ul), IDRETRY);
    EXPECT_EQ(error.ShowBlocked(26000ul, 24000ul, 0ul), IDRETRY);
    EXPECT_EQ(error.ShowBlocked("wait", 24000ul, 0ul), IDRETRY);
    // The last part of each entry is the type, which has to arrive unchanged: the first call
    // passes 4 and is logged as "24127|24000|4".
    const std::vector<std::string> expected = {
        "Show ii 24127|24000|4", "Show si text|24000|0",     "Show is 25000|cap|1",
        "Show ss text|cap|3",    "Blocked ii 26000|24000|0", "Blocked si wait|24000|0",
    };
    EXPECT_EQ(messages.calls, expected);
}

TEST_F(ErrorCommandTest, ReallyDoIsTrueOnlyOnYes) {
    CErrorCommand error;
    messages.answer = IDYES;
    EXPECT_TRUE(error.ReallyDo(24127ul, 24000ul));
    messages.answer = IDNO;
    EXPECT_FALSE(error.ReallyDo(24127ul, "caption"));
    ASSERT_EQ(messages.calls.size(), 2u);
    // The caller of ReallyDo gives no type; the command adds 4 itself, whether the caption is a
    // number or a string. ShowError adds 0 in the same way.
    EXPECT_EQ(messages.calls[0], "Show ii 24127|24000|4");
    EXPECT_EQ(messages.calls[1], "Show is 24127|caption|4");
    error.ShowError(1ul, 2ul);
    EXPECT_EQ(messages.calls.back(), "Show ii 1|2|0");
}

// The engine's own boxes: their texts, the engine caption and an OK button.
TEST_F(ErrorCommandTest, EngineBoxesShowTheirTexts) {
    // Gives text 24700 a known wording for the case that passes this id to ReInstall. The override
    // is shared by the process, so it is taken back at the end.
    textres::OverrideString(24700, "Course data is missing.");
    struct Case {
        const char* name;
        std::function<void(CErrorCommand&)> call;
        std::string expected;
    };
    // Paths are shown with forward slashes, so "Save\\game1.sav" appears as Save/game1.sav, and a
    // percent sign in a name is plain text, not a conversion. ReInstall adds a file line only when
    // it is given a file, puts the text of a known id in front of the named sentence, and falls
    // back to the general sentence when the id has no text and no name is given.
    const std::vector<Case> cases = {
        {"LoadError", [](CErrorCommand& e) { e.LoadError("Save\\game1.sav"); },
         "Show si The file \"Save/game1.sav\" could not be loaded. It may be damaged or missing.|24000|0"},
        {"SaveError", [](CErrorCommand& e) { e.SaveError("100%.sav"); },
         "Show si The file \"100%.sav\" could not be saved. Please check that the disk has room and is not "
         "write-protected.|24000|0"},
        {"GolferSaveError", [](CErrorCommand& e) {
             // The golfer's name becomes the file name in the box: a career golfer called "Sam
             // 100%" gives Data/Career/Sam 100%.plr, with the percent sign left as it is.
             PlayerReference sam(PLAYERTYPE_CAREER);
             sam->SetName("Sam 100%");
             e.GolferSaveError(sam.GetPlayer());
         },
         "Show si The file \"Data/Career/Sam 100%.plr\" could not be saved. Please check that the disk has room "
         "and is not write-protected.|24000|0"},
        {"GolferSaveErrorNoFileName", [](CErrorCommand& e) {
             // A name containing a backslash cannot be made into a file name, so the box shows the
             // name itself, with the slash turned: a\b appears as a/b.
             PlayerReference odd(PLAYERTYPE_HUMAN);
             odd->SetName("a\\b");
             e.GolferSaveError(odd.GetPlayer());
         },
         "Show si The file \"a/b\" could not be saved. Please check that the disk has room and is not "
         "write-protected.|24000|0"},
        {"ReInstallNamed", [](CErrorCommand& e) { e.ReInstall("Ridge Course", nullptr); },
         "Show si \"Ridge Course\" is missing or damaged. Please reinstall the game.|24000|0"},
        {"ReInstallUnnamed", [](CErrorCommand& e) { e.ReInstall("", nullptr); },
         "Show si Some of the game's files are missing or damaged. Please reinstall the game.|24000|0"},
        {"ReInstallWithFile", [](CErrorCommand& e) { e.ReInstall("Ridge Course", "Data\\ridge.crs"); },
         "Show si \"Ridge Course\" is missing or damaged. Please reinstall the game.\n\nData/ridge.crs|24000|0"},
        {"ReInstallTextId", [](CErrorCommand& e) { e.ReInstall(24700, "Ridge Course"); },
         "Show si Course data is missing.\n\n\"Ridge Course\" is missing or damaged. Please reinstall the "
         "game.|24000|0"},
        {"ReInstallUnknownId", [](CErrorCommand& e) { e.ReInstall(1, nullptr); },
         "Show si Some of the game's files are missing or damaged. Please reinstall the game.|24000|0"},
        {"SelectAnotherCourse", [](CErrorCommand& e) { e.SelectAnotherCourse("Ridge Course"); },
         "Show si The course \"Ridge Course\" cannot be played. Please select another course.|24000|0"},
        {"SelectAnotherCourseUnnamed", [](CErrorCommand& e) { e.SelectAnotherCourse(nullptr); },
         "Show si The selected course cannot be played. Please select another course.|24000|0"},
    };
    for (const Case& c : cases) {
        // Emptying the list for every case lets the size check below prove that each call raises
        // exactly one box.
        messages.calls.clear();
        CErrorCommand error;
        c.call(error);
        ASSERT_EQ(messages.calls.size(), 1u) << c.name;
        EXPECT_EQ(messages.calls[0], c.expected) << c.name;
    }
    textres::RestoreStrings();
}

class CheckFileTest : public ErrorCommandTest {
protected:
    // The order matters. The kernel is booted first, then the registry is reloaded so that it
    // works from this test's own files, then the folder is filled and entered as InstallDir.
    // SetInstallDir comes last because it depends on that entry.
    void SetUp() override {
        ErrorCommandTest::SetUp();
        platform::ReloadRegistry();
        std::filesystem::create_directories(dir.File("install/Movies"));
        ASSERT_TRUE(testing_support::WriteFile(dir.File("install/Movies/intro.avi"), "x"));
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.File("install")));
        ASSERT_TRUE(SetInstallDir());
    }
    void TearDown() override {
        platform::ReloadRegistry();
        SetInstallDir();
    }
    // Has to stay above the two environment members, whose initializers use its path. Members are
    // destroyed in reverse order, so the variables are also restored before the folder goes away.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    testing_support::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
};

TEST_F(CheckFileTest, FindsFilesUnderTheInstallFolderAndAbsolutePaths) {
    CErrorCommand error;
    CString relative("Movies\\intro.avi");
    EXPECT_TRUE(error.CheckFile(relative, "MEDIA DISC"));
    EXPECT_STREQ(static_cast<const char*>(relative), "Movies\\intro.avi") << "the path is left as given";
    CString absolute(dir.File("install/Movies/intro.avi").c_str());
    EXPECT_TRUE(error.CheckFile(absolute, "MEDIA DISC"));
    CString folder("Movies");
    // Cancel makes CheckFile give up after one box. The single entry counted below also shows that
    // the two successful lookups before it raised none.
    messages.answer = IDCANCEL;
    EXPECT_FALSE(error.CheckFile(folder, "MEDIA DISC")) << "a folder is not a file";
    EXPECT_EQ(messages.calls.size(), 1u);
}

// A missing file asks for the media: Retry looks again, Cancel gives up.
TEST_F(CheckFileTest, MissingFileAsksForTheMediaUntilCancel) {
    CErrorCommand error;
    CString path("Movies\\outro.avi");
    messages.answer = IDCANCEL;
    EXPECT_FALSE(error.CheckFile(path, "MEDIA DISC"));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0],
              "Show si The file \"Movies/outro.avi\" could not be found. Please make the MEDIA DISC available, "
              "then select Retry.|24000|5");

    messages.calls.clear();
    // Without a name for the media the box uses a different sentence, "make it available", instead
    // of leaving a gap in the text.
    EXPECT_FALSE(error.CheckFile(path, nullptr));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0],
              "Show si The file \"Movies/outro.avi\" could not be found. Please make it available, then select "
              "Retry.|24000|5");

    // Retry after the file appeared: found on the second look.
    messages.calls.clear();
    messages.answer = IDRETRY;
    // The file appears while the box is open, before Retry is returned. The second look then finds
    // it, so exactly one box is logged.
    messages.onShow = [&] { testing_support::WriteFile(dir.File("install/Movies/outro.avi"), "x"); };
    EXPECT_TRUE(error.CheckFile(path, "MEDIA DISC"));
    EXPECT_EQ(messages.calls.size(), 1u);

    // A box that answers Retry every time (a headless one) is asked a bounded
    // number of times, then the file counts as missing.
    messages.calls.clear();
    messages.onShow = nullptr;
    CString never("Movies\never.avi");
    EXPECT_FALSE(error.CheckFile(never, "MEDIA DISC"));
    EXPECT_EQ(messages.calls.size(), static_cast<size_t>(CErrorCommand::kCheckFileAsks));
}

// Paths that could leave the install folder or name a drive are refused
// with their own box, before any file is looked at.
TEST_F(CheckFileTest, RefusesPathsThatLeaveTheFolder) {
    // This file really exists, one level above the install folder. Looking up "..\\secret.txt"
    // would find it, so the false result has to come from refusing the path.
    testing_support::WriteFile(dir.File("secret.txt"), "x");
    const std::vector<const char*> refused = {
        "..\\secret.txt", "Movies\\..\\..\\secret.txt", "Movies/../../secret.txt", "C:\\secret.txt", "", ".."};
    for (const char* p : refused) {
        messages.calls.clear();
        messages.answer = IDRETRY;  // would loop forever if the path were looked up
        CString path(p);
        EXPECT_FALSE(CErrorCommand().CheckFile(path, "MEDIA DISC")) << p;
        ASSERT_EQ(messages.calls.size(), 1u) << p;
        // The refusal shows the path exactly as given, backslashes included, unlike the box for a
        // missing file. Its type is 0 instead of 5, and the IDRETRY answer does not bring up a
        // second box.
        EXPECT_EQ(messages.calls[0], "Show si \"" + std::string(p) + "\" is not a valid file name.|24000|0") << p;
    }
}

// ---- Sounds ----

class SoundCommandTest : public ::testing::Test {
protected:
    // The sound switch and the log outlive a command object, so every test starts with the sound
    // on and an empty log, whatever ran before it.
    void SetUp() override {
        CSoundCommand().TurnOn();
        golfsim::ClearSoundLog();
    }
    // Latency is shared state too. Without this reset, the steps added by one test would carry
    // over into the next.
    void TearDown() override {
        CSoundCommand sound;
        sound.TurnOn();
        sound.SetDefaultLatency();
        golfsim::ClearSoundLog();
    }
};

// A long session: the log keeps its latest entries, in order, and does not
// grow with the session.
TEST_F(SoundCommandTest, TheLogKeepsTheLatestEntriesOnly) {
    CSoundCommand sound;
    // 300 entries more than the log may keep, so the oldest have to be dropped. The music number i
    // % 10 marks each entry with the last digit of its position.
    const size_t n = golfsim::kSoundLogKept + 300;
    for (size_t i = 0; i < n; ++i) sound.StartMusic(MusicState(static_cast<int>(i % 10)));
    const std::vector<std::string>& log = golfsim::SoundLog();
    ASSERT_LE(log.size(), golfsim::kSoundLogKept);
    // The lower bound leaves room for dropping old entries in blocks of up to an eighth of the
    // limit, instead of one at each call.
    ASSERT_GE(log.size(), golfsim::kSoundLogKept * 7 / 8) << "the latest are kept";
    // The position of the oldest entry kept. If the limit were 800, n would be 1100; a log of 755
    // entries would then start at call 345, and log[0] would have to be "music 5".
    const size_t first = n - log.size();
    for (size_t k = 0; k < log.size(); ++k)
        ASSERT_EQ(log[k], "music " + std::to_string((first + k) % 10)) << k;
}

// A long session's script calls: the latest are kept, in order, in the room
// taken with the first one (the record neither grows nor swings by half).
TEST(ScriptCallRecord, KeepsTheLatestCallsInTheRoomOfTheFirst) {
    golfsim::ClearScriptCalls();
    // Gives the text expected for call i: odd calls pass true and even calls false, matching the
    // argument in the loop below.
    auto call = [](size_t i) { return i % 2 ? std::string("ResetSituationIds(true)") : "ResetSituationIds(false)"; };
    // More than twice the limit, so the record has to go on dropping old calls long after it has
    // first filled up.
    const size_t n = golfsim::kScriptCallsKept * 2 + 301;
    size_t room = 0;
    for (size_t i = 0; i < n; ++i) {
        Script::ResetSituationIds(i % 2 != 0);
        // The capacity is noted straight after the first call. Finding the same value at the end
        // shows that the vector was not left with larger or smaller storage by the calls in
        // between.
        if (i == 0) room = golfsim::ScriptCalls().capacity();
    }
    const std::vector<std::string>& calls = golfsim::ScriptCalls();
    EXPECT_EQ(calls.capacity(), room) << "its room is taken with the first call";
    ASSERT_LE(calls.size(), golfsim::kScriptCallsKept);
    ASSERT_GE(calls.size(), golfsim::kScriptCallsKept * 7 / 8) << "the latest are kept";
    const size_t first = n - calls.size();
    // Neighbouring calls alternate between true and false, so a single lost or repeated entry puts
    // all later ones out of step.
    for (size_t k = 0; k < calls.size(); ++k) ASSERT_EQ(calls[k], call(first + k)) << k;
    golfsim::ClearScriptCalls();
}

TEST_F(SoundCommandTest, PlayedSoundsAreRecordedWhileTheSoundIsOn) {
    CSoundCommand sound;
    EXPECT_TRUE(sound.Play(ISOUND_BUTTON_CLICK));
    EXPECT_TRUE(sound.Play("crowd", true));
    sound.StartMusic(MusicState(9));
    sound.StopMusic();
    sound.TurnOff();
    EXPECT_FALSE(CSoundCommand::IsOn());
    EXPECT_FALSE(sound.Play(ISOUND_LIST_CLICK));
    EXPECT_FALSE(sound.Play("applause", false));
    sound.TurnOn();
    EXPECT_FALSE(sound.Play(nullptr, false));
    // Only four entries are expected. Calls made while the sound is off return false and leave no
    // trace, a null name is refused even with the sound on, and switching the sound is not logged.
    // The true passed with "crowd" appears as the word loop.
    const std::vector<std::string> expected = {"interface 5", "loop crowd", "music 9", "music stop"};
    EXPECT_EQ(golfsim::SoundLog(), expected);

    // Latency counts steps: two increases read 2, and the default is 0.
    sound.IncreaseLatency();
    sound.IncreaseLatency();
    EXPECT_EQ(golfsim::SoundLatency(), 2);
    sound.SetDefaultLatency();
    EXPECT_EQ(golfsim::SoundLatency(), 0);
}

// A text whose conversions do not match what the box fills in is shown as
// it stands, never used as a format with missing or wrong arguments.
TEST_F(ErrorCommandTest, MismatchedTextsAreShownUnfilled) {
    struct Case {
        const char* name;
        // The number under which the box looks up its text. The override has to use the same one;
        // otherwise the box would show its usual wording and the comparison would fail.
        UINT id;
        const char* text;
        std::function<void(CErrorCommand&)> call;
    };
    // Used directly as a printf format, these texts would read arguments that were not passed,
    // write through a pointer for %n, or pad to an enormous width. A text is filled in only if its
    // conversions fit the names the box supplies; otherwise it appears literally, percent signs
    // included.
    const std::vector<Case> cases = {
        {"more conversions than names", 24810, "%s and %s and %s", [](CErrorCommand& e) { e.LoadError("a.sav"); }},
        {"a number for a name", 24811, "%d bytes %n", [](CErrorCommand& e) { e.SaveError("a.sav"); }},
        {"a conversion where none is filled", 24813, "%s%s%s%s", [](CErrorCommand& e) { e.ReInstall("", nullptr); }},
        {"one name for two", 24816, "%s", [](CErrorCommand& e) {
             // With a media name given, this box fills in two names, the file and the media, so a
             // text with a single %s does not fit. The path leads nowhere, which makes the box
             // appear.
             CString path("/no/such/folder/none.avi");
             e.CheckFile(path, "MEDIA DISC");
         }},
        {"a huge width", 24814, "%99999999s", [](CErrorCommand& e) { e.SelectAnotherCourse("Ridge"); }},
    };
    // Needed for the CheckFile case: with Retry it would ask again and log more than one box.
    messages.answer = IDCANCEL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textres::OverrideString(c.id, c.text);
        messages.calls.clear();
        CErrorCommand error;
        c.call(error);
        ASSERT_EQ(messages.calls.size(), 1u);
        // Compares only the part before the first bar, which leaves out the caption and type. This
        // works because none of the override texts contains a bar.
        EXPECT_EQ(messages.calls[0].substr(0, messages.calls[0].find('|')), std::string("Show si ") + c.text);
    }
    textres::RestoreStrings();
    // The real texts still fill in.
    messages.calls.clear();
    // With the overrides gone the name is filled in again. This guards against a check so strict
    // that it would reject the engine's own texts as well.
    CErrorCommand().LoadError("a.sav");
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.calls[0].find("\"a.sav\""), std::string::npos);
}

}  // namespace
