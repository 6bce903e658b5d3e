// The automation objects the online module drives: dispatch ids, what every
// member does to the engine's settings and which HRESULT it answers,
// including the values refused at the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "online/Automation.h"
#include "platform/registry.h"
#include "shell/ShellMessages.h"
#include "tests/online/dialogs_fixture.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Owns a BSTR made from text.
struct Bstr {
    // The text is converted once, here, and freed with the object. A temporary written as a call
    // argument lives until the whole call expression is over, so the callee can read the BSTR
    // during the call but needs its own copy of anything it keeps.
    explicit Bstr(const std::string& s) : b(platform::BstrFromAnsi(s)) {}
    ~Bstr() { SysFreeString(b); }
    operator BSTR() const { return b; }
    BSTR b;
};

// For BSTRs that a getter hands to the caller: the text is copied out first and the BSTR freed
// after, so the argument is dead once this returns. A BSTR inside a VARIANT is read with
// AnsiFromBstr instead, because VariantClear frees it and a second free would follow.
std::string Take(BSTR s) {
    std::string t = platform::AnsiFromBstr(s);
    SysFreeString(s);
    return t;
}

// Gives each test a started kernel, a registry of its own in a temporary folder, the golfers'
// names and one reference to each of the three automation objects. Tests begin with nobody
// selected and every loaded golfer on offer; those that need a selection make it themselves.
class AutomationTest : public BoxFixture {
protected:
    // Both variables must be set before SetUp() runs, since its first step reloads the registry
    // and that has to find this test's files.
    AutomationTest()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    // The order matters: registry, install folder, base fixture, kernel, and only then the golfers
    // and the automation objects, which are read from or act on the kernel's settings. An ASSERT
    // that fails ends SetUp early and leaves the later pointers null.
    void SetUp() override {
        platform::ReloadRegistry();
        // Written before SetInstallDir(), which is given no path of its own.
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", VO_INSTALL_ROOT));
        ASSERT_TRUE(SetInstallDir());
        BoxFixture::SetUp();
        online_test::ForgetNextConnectionSettings();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        gs = kernel.GameSettings();
        ASSERT_NE(gs, nullptr);
        // The selection is emptied before the list is loaded because a selected golfer is not
        // among the available ones; this way names holds all of them.
        gs->FlushSelectedPlayers();
        gs->LoadAvailablePlayers();
        for (int i = 0; i < gs->GetAvailablePlayers()->GetSize(); ++i)
            names.push_back(gs->GetAvailablePlayers()->GetAt(i)->GetPlayer()->GetName());
        ASSERT_GE(names.size(), 2u) << "the demo golfers";
        // The saved browser state outlives the game object, so text left by an earlier test in the
        // same process would still be there.
        automation::ResetSavedBrowserState();
        game = JXGameInterface::Create();
        IDispatch* d = nullptr;
        // The getter hands out a counted IDispatch reference. The cast only changes the pointer's
        // type, so that same reference is now held by settingsObject and released in TearDown.
        ASSERT_EQ(S_OK, game->get_GameSettings(&d));
        settingsObject = static_cast<IGameSettings*>(d);
        // Reusing d loses nothing: its first reference has already moved to settingsObject.
        ASSERT_EQ(S_OK, game->get_PlayerSettings(&d));
        playerObject = static_cast<IPlayerSettings*>(d);
    }
    // GoogleTest runs this even when an ASSERT in SetUp failed, hence the null checks. The objects
    // and golfer lists go first, while what the base fixture set up is still there.
    void TearDown() override {
        if (settingsObject) settingsObject->Release();
        if (playerObject) playerObject->Release();
        if (game) game->Release();
        if (gs) {
            gs->FlushSelectedPlayers();
            gs->FlushAvailablePlayers();
        }
        BoxFixture::TearDown();
    }
    // Needs at least one selected golfer; the result belongs to the game settings and is good only
    // as long as that selection stays.
    CPlayer* First() { return gs->GetSelectedPlayers()->GetAt(0)->GetPlayer(); }
    // Leaves exactly names[0] selected, whatever was selected before. The list is reloaded between
    // the two steps so that the golfer is on offer when he is picked.
    void SelectOne() {
        gs->FlushSelectedPlayers();
        gs->LoadAvailablePlayers();
        ASSERT_TRUE(gs->SetSelectedPlayer(names[0].c_str()));
    }

    // Stays ahead of machine and user: members are built in declaration order, and the
    // initialisers of those two call dir.File().
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    online_test::BoxLog boxes;
    // Borrowed from the kernel, never released here.
    CGameSettings* gs = nullptr;
    // In the order of the available list at start; tests pick golfers by index and rely on at
    // least two.
    std::vector<std::string> names;
    // One counted reference. A test may release it and put a new object here, and TearDown then
    // releases the new one.
    JXGameInterface* game = nullptr;
    IGameSettings* settingsObject = nullptr;
    IPlayerSettings* playerObject = nullptr;
};

// ---- dispatch ---------------------------------------------------------------------------------

TEST_F(AutomationTest, DispatchIdsFollowDeclarationOrderAndPutsKeepTheirGetsId) {
    struct Case {
        IDispatch* object;
        const char* name;
        DISPID id;
    };
    // Ids count up from 0x60020000 in each interface separately. A property with a get and a put
    // uses two places but answers to the get's id: UserName is 0x60020018 and TeamName, the next
    // one, is 0x6002001A. Adding or moving a member in an interface shifts the ids after it, which
    // callers may have stored.
    const Case cases[] = {
        {game, "SetHostIP", 0x60020000},          {game, "SetHostPort", 0x60020001},
        {game, "Play", 0x60020002},               {game, "Quit", 0x60020003},
        {game, "PlaySound", 0x60020005},          {game, "GameSettings", 0x60020006},
        {game, "PlayerSettings", 0x60020007},     {game, "GetCourseName", 0x60020008},
        {game, "IsStockCourse", 0x6002000E},      {game, "MusicVolume", 0x60020010},
        {game, "JoinGame", 0x60020011},           {game, "RestoreGameState", 0x60020013},
        {game, "BrowserState", 0x60020014},       {game, "DebugPrint", 0x60020016},
        {game, "Stop", 0x60020017},               {game, "UserName", 0x60020018},
        {game, "TeamName", 0x6002001A},           {game, "Score", 0x6002001C},
        {game, "RemoteScore", 0x6002001D},        {game, "GetLocalizedText", 0x6002001E},
        {game, "goWander", 0x6002001F},           {game, "Ready", 0x60020020},
        {game, "Utils", 0x60020021},              {settingsObject, "SetUserName", 0x60020000},
        {settingsObject, "SetCourse", 0x60020001}, {settingsObject, "SetTypeOfPlay", 0x60020006},
        {settingsObject, "SetPinPlacement", 0x6002000B}, {settingsObject, "SetUseSideGame", 0x6002000F},
        {settingsObject, "SetSkinsDistribution", 0x60020010}, {playerObject, "SetPlayerName", 0x60020000},
        {playerObject, "SetAbility", 0x60020003}, {playerObject, "GetSwing", 0x60020004},
        {playerObject, "GetAbility", 0x60020005},
    };
    for (const Case& c : cases) {
        DISPID id = 0;
        EXPECT_EQ(S_OK, c.object->GetIDsOfNames(&c.name, 1, &id)) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
    }
    // Close to SetHostIP but not a member, so a lookup that guessed would show.
    const char* unknown = "SetHostAddress";
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, game->GetIDsOfNames(&unknown, 1, &id));
    UINT count = 0;
    EXPECT_EQ(S_OK, game->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
}

TEST_F(AutomationTest, InvokeChecksIdsArgumentsAndTypes) {
    // VariantInit marks them empty, so the first real value is not taken for something that needs
    // freeing.
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    DISPPARAMS none{nullptr, 0};
    VARIANT result;
    VariantInit(&result);
    // One past Utils, the highest id in the table of the test above.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, game->Invoke(0x60020022, DISPATCH_METHOD, &none, &result));
    // No argument is given either, yet the answer is about the member: the kind of call is checked
    // before the number of arguments.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, game->Invoke(0x60020000, DISPATCH_PROPERTYGET, &none, &result))
        << "SetHostIP is a method";
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, game->Invoke(0x60020000, DISPATCH_METHOD, &none, &result));
    args[0].vt = VT_I4;
    args[0].lVal = 5;
    // This holds a pointer to args, not a copy, so the property put further down reuses it after
    // args[0] has been changed to a text.
    DISPPARAMS one{args, 1};
    EXPECT_EQ(DISP_E_TYPEMISMATCH, game->Invoke(0x60020000, DISPATCH_METHOD, &one, &result)) << "an int for a text";

    // GetLocalizedText(bank, msg): the arguments arrive last first.
    args[1].vt = VT_I4;
    // args[1] is therefore the first parameter, the bank 3, and args[0] the second, the message
    // ABC. Swapped, the types would not match.
    args[1].lVal = 3;
    args[0].vt = VT_BSTR;
    args[0].bstrVal = platform::BstrFromAnsi("ABC");
    DISPPARAMS two{args, 2};
    ASSERT_EQ(S_OK, game->Invoke(0x6002001E, DISPATCH_METHOD, &two, &result));
    ASSERT_EQ(VT_BSTR, result.vt);
    EXPECT_EQ("ABC_DA_3", platform::AnsiFromBstr(result.bstrVal));
    // Frees the returned BSTR and empties the variant, so that the next Invoke can write into it
    // without leaking the old text.
    VariantClear(&result);
    // The arguments stay the caller's property after Invoke, so the test frees its own BSTR.
    VariantClear(&args[0]);

    // A put and a get of the same id.
    args[0].vt = VT_BSTR;
    args[0].bstrVal = platform::BstrFromAnsi("page=2");
    // A put has nothing to return, so no result variant is passed.
    ASSERT_EQ(S_OK, game->Invoke(0x60020014, DISPATCH_PROPERTYPUT, &one, nullptr));
    VariantClear(&args[0]);
    ASSERT_EQ(S_OK, game->Invoke(0x60020014, DISPATCH_PROPERTYGET, &none, &result));
    EXPECT_EQ("page=2", platform::AnsiFromBstr(result.bstrVal));
    VariantClear(&result);

    // An object property comes back as a new IDispatch reference.
    ASSERT_EQ(S_OK, game->Invoke(0x60020006, DISPATCH_PROPERTYGET, &none, &result));
    ASSERT_EQ(VT_DISPATCH, result.vt);
    void* same = nullptr;
    // Asking for the concrete interface gives a pointer that can be compared with the fixture's:
    // the property returns the one settings object again, not a new one each time.
    ASSERT_EQ(S_OK, result.pdispVal->QueryInterface(IID_IGameSettings, &same));
    EXPECT_EQ(static_cast<void*>(static_cast<IGameSettings*>(settingsObject)), same);
    // QueryInterface added a reference of its own; the one inside the variant is released by the
    // VariantClear that follows.
    static_cast<IUnknown*>(same)->Release();
    VariantClear(&result);
}

// ---- game object ---------------------------------------------------------------------------------

TEST_F(AutomationTest, LocalizedTextKeys) {
    // The key is the message, then _DA_, then the bank in decimal. Bank -12 with an empty message
    // gives _DA_-12, so neither a negative bank nor an empty message is refused.
    const struct {
        int bank;
        const char* msg;
        const char* key;
    } cases[] = {{3, "ABC", "ABC_DA_3"}, {-12, "", "_DA_-12"}, {0, "LOBBY_TITLE", "LOBBY_TITLE_DA_0"}};
    for (const auto& c : cases) {
        BSTR out = nullptr;
        EXPECT_EQ(S_OK, game->GetLocalizedText(c.bank, Bstr(c.msg), &out));
        EXPECT_EQ(c.key, Take(out));
    }
}

TEST_F(AutomationTest, CourseLookups) {
    CCourseManager* courses = kernel.CourseManager();
    ASSERT_NE(courses, nullptr);
    const int n = courses->GetNumCourses();
    ASSERT_GE(n, 1) << "the demo course";
    // Each course goes from index to GUID text and back to its name, and the flag and picture are
    // then held against the course manager's own record.
    for (int i = 0; i < n; ++i) {
        BSTR name = nullptr, guid = nullptr, again = nullptr;
        ASSERT_EQ(S_OK, game->get_GetCourseName(i, &name));
        ASSERT_EQ(S_OK, game->get_GetCourseGuid(i, &guid));
        // Copied out while the BSTR is still needed: the next call takes guid itself, and the
        // later ones build fresh BSTRs from this text.
        const std::string guidText = platform::AnsiFromBstr(guid);
        ASSERT_EQ(S_OK, game->get_GetCourseNameFromGuid(guid, &again));
        SysFreeString(guid);
        const std::string courseName = Take(name);
        EXPECT_FALSE(courseName.empty());
        EXPECT_EQ(courseName, Take(again)) << "the GUID text reads back to the same course";
        // Starts at a value the call never gives for a course, so an out value left unwritten
        // fails the comparison.
        int stock = -1;
        EXPECT_EQ(S_OK, game->get_IsStockCourse(Bstr(guidText), &stock));
        EXPECT_EQ(courses->GetCourseInfo(i)->InHouseCourse() ? 1 : 0, stock);
        BSTR picture = nullptr, description = nullptr;
        EXPECT_EQ(S_OK, game->get_GetCourseImagePath(Bstr(guidText), &picture));
        EXPECT_EQ(courses->GetCourseInfo(i)->GetPictureFile(), Take(picture));
        EXPECT_EQ(S_OK, game->get_GetCourseDescriptionFromGuid(Bstr(guidText), &description));
        // Taken only to free it; the contents are checked in the next test.
        Take(description);
    }
    // Past the end, no such course, a text that is no GUID: empty and S_OK.
    const struct {
        // A well-formed GUID that no course has, a plain text, an empty text and a GUID cut short.
        // A page cannot tell these apart from the answers.
        const char* guid;
    } strangers[] = {{"{00000000-0000-0000-0000-000000000001}"}, {"not a guid"}, {""}, {"{0000"}};
    BSTR out = nullptr;
    // Valid indexes run from 0 to n - 1, so n and -1 are the nearest ones outside on either side.
    EXPECT_EQ(S_OK, game->get_GetCourseName(n, &out));
    EXPECT_EQ("", Take(out));
    EXPECT_EQ(S_OK, game->get_GetCourseName(-1, &out));
    EXPECT_EQ("", Take(out));
    for (const auto& s : strangers) {
        int stock = -1;
        EXPECT_EQ(S_OK, game->get_IsStockCourse(Bstr(s.guid), &stock));
        EXPECT_EQ(0, stock) << s.guid;
        EXPECT_EQ(S_OK, game->get_GetCourseNameFromGuid(Bstr(s.guid), &out));
        EXPECT_EQ("", Take(out)) << s.guid;
        EXPECT_EQ(S_OK, game->get_GetCourseDescriptionFromGuid(Bstr(s.guid), &out));
        EXPECT_EQ("", Take(out)) << s.guid;
    }
}

TEST_F(AutomationTest, CourseDescriptionIsTheWholeTextFile) {
    // This is the kernel's own record, not a copy, so the test has to put back what it changes.
    CourseInfoC* info = kernel.CourseManager()->GetCourseInfo(0);
    ASSERT_NE(info, nullptr);
    // A description longer than one 256-byte read, with line ends.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + " of the course notes, long enough.\n";
    const std::string path = dir.File("notes.txt");
    ASSERT_TRUE(testing_support::WriteFile(path, text));
    // The last ASSERT comes before the first change to textFile. The checks after it are EXPECTs,
    // which do not leave the function, so the restoring line at the end is reached even when one
    // fails.
    const CString saved = info->textFile;
    info->textFile = path.c_str();
    BSTR out = nullptr;
    EXPECT_EQ(S_OK, game->get_GetCourseDescriptionFromGuid(Bstr(platform::GuidToString(info->GetGuid())), &out));
    EXPECT_EQ(text, Take(out));
    // A course whose text file cannot be found still answers S_OK, with an empty description.
    info->textFile = dir.File("missing.txt").c_str();
    EXPECT_EQ(S_OK, game->get_GetCourseDescriptionFromGuid(Bstr(platform::GuidToString(info->GetGuid())), &out));
    EXPECT_EQ("", Take(out));
    info->textFile = saved;
}

TEST_F(AutomationTest, SoundAndMusicFromTheMachineSettings) {
    CMachineSettings* m = kernel.MachineSettings();
    ASSERT_NE(m, nullptr);
    const struct {
        bool sound;
        int volume;
        int on;
    } cases[] = {{true, 80, 1}, {true, 0, 0}, {false, 80, 0}};
    // Sound counts as on only when it is enabled and the volume is above zero: enabled at volume 0
    // gives 0. The volume is reported as stored even with the sound disabled, so the last case
    // gives 0 for on and still 80 for the volume.
    for (const auto& c : cases) {
        m->SoundIsEnabled(c.sound);
        m->MusicVolume(c.volume);
        int on = -1, volume = -1;
        EXPECT_EQ(S_OK, game->IsSoundOn(&on));
        EXPECT_EQ(c.on, on);
        EXPECT_EQ(S_OK, game->MusicVolume(&volume));
        EXPECT_EQ(c.volume, volume);
    }
}

TEST_F(AutomationTest, PlaySoundTakesOnlyInterfaceSounds) {
    // The accepted ids are not one run: 1, 4 and 5 pass while 2, between them, is refused, so a
    // plain range check would not do.
    const struct {
        int id;
        HRESULT hr;
    } cases[] = {{1, S_OK}, {4, S_OK}, {5, S_OK}, {0, E_INVALIDARG}, {2, E_INVALIDARG}, {-5, E_INVALIDARG}, {99999, E_INVALIDARG}};
    for (const auto& c : cases) {
        // Cleared for each case, or a sound played by an earlier one could pass for this one's.
        golfsim::ClearSoundLog();
        EXPECT_EQ(c.hr, game->PlaySound(c.id)) << c.id;
        const auto& log = golfsim::SoundLog();
        // Whole log entries are compared, so a refused id is also shown to have played nothing
        // under its own number.
        const bool played = std::find(log.begin(), log.end(), "interface " + std::to_string(c.id)) != log.end();
        EXPECT_EQ(c.hr == S_OK, played) << c.id;
    }
}

TEST_F(AutomationTest, PlayQuitAndJoinReachTheApplicationShell) {
    // The counts below add up over the test: Play gives the first play message, JoinGame sends the
    // same message and makes it two, and the refused joins leave it at two.
    EXPECT_EQ(S_OK, game->Play());
    EXPECT_EQ(S_OK, game->Quit());
    EXPECT_EQ(1, app.Count(SHELLMSG_ONLINE_PLAY));
    EXPECT_EQ(1, app.Count(SHELLMSG_ONLINE_QUIT));
    EXPECT_EQ(S_OK, game->JoinGame(Bstr("127.0.0.1"), 47611, nullptr)) << "no callback is needed";
    EXPECT_EQ(2, app.Count(SHELLMSG_ONLINE_PLAY));
    // A join to a bad address or port plays nothing.
    EXPECT_EQ(E_INVALIDARG, game->JoinGame(Bstr("host.example"), 47611, nullptr));
    EXPECT_EQ(E_INVALIDARG, game->JoinGame(Bstr("127.0.0.1"), 0, nullptr));
    EXPECT_EQ(2, app.Count(SHELLMSG_ONLINE_PLAY));
}

TEST_F(AutomationTest, HostAddressAndPortBounds) {
    // Four decimal parts of at most 255 with nothing after them, so even one trailing space is
    // refused. The empty text is accepted as well.
    const struct {
        const char* address;
        HRESULT hr;
    } addresses[] = {{"127.0.0.1", S_OK}, {"", S_OK}, {"10.1.2.255", S_OK}, {"256.1.1.1", E_INVALIDARG},
                     {"1.2.3", E_INVALIDARG}, {"1.2.3.4.5", E_INVALIDARG}, {"a.b.c.d", E_INVALIDARG},
                     {"1.2.3.4 ", E_INVALIDARG}, {"..\\..\\x", E_INVALIDARG}};
    for (const auto& c : addresses) EXPECT_EQ(c.hr, game->SetHostIP(Bstr(c.address))) << c.address;
    // Both ends of the range and the first value outside each: 65536 would become 0 if it were cut
    // to 16 bits before the check.
    const struct {
        int port;
        HRESULT hr;
    } ports[] = {{1, S_OK}, {47601, S_OK}, {65535, S_OK}, {0, E_INVALIDARG}, {-1, E_INVALIDARG}, {65536, E_INVALIDARG}};
    for (const auto& c : ports) EXPECT_EQ(c.hr, game->SetHostPort(c.port)) << c.port;
}

TEST_F(AutomationTest, WebAddressesOnly) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {{"http://example.com", true}, {"https://example.com/a?b=c", true}, {"HTTP://EXAMPLE.COM", true},
                 {"ftp://example.com", false},  {"file:///etc/passwd", false},     {"http://", false},
                 {"http:///x", false},          {"javascript:alert(1)", false},     {"http://a b", false},
                 {"/bin/sh", false},            {"", false}};
    for (const auto& c : cases) {
        // The helper and the interface member are checked side by side so that they cannot come to
        // disagree.
        EXPECT_EQ(c.web, automation::IsWebAddress(c.url)) << c.url;
        EXPECT_EQ(c.web ? S_OK : E_INVALIDARG, game->goWander(Bstr(c.url))) << c.url;
    }
}

TEST_F(AutomationTest, StringPropertiesAndTheSavedBrowserState) {
    EXPECT_EQ(S_OK, game->put_UserName(Bstr("Robin")));
    EXPECT_EQ(S_OK, game->put_TeamName(Bstr("Greens")));
    EXPECT_EQ(S_OK, game->put_BrowserState(Bstr("tab=3")));
    BSTR out = nullptr;
    EXPECT_EQ(S_OK, game->get_UserName(&out));
    EXPECT_EQ("Robin", Take(out));
    EXPECT_EQ(S_OK, game->get_TeamName(&out));
    EXPECT_EQ("Greens", Take(out));
    // put_UserName only keeps the text for get_UserName. It is SetUserName on the settings object
    // that selects a golfer and writes the login.
    EXPECT_STREQ("", static_cast<const char*>(gs->Login())) << "the user name is not the login";

    // The browser state outlives the object; the names do not.
    game->Release();
    game = JXGameInterface::Create();
    EXPECT_EQ(S_OK, game->get_BrowserState(&out));
    EXPECT_EQ("tab=3", Take(out));
    EXPECT_EQ(S_OK, game->get_UserName(&out));
    EXPECT_EQ("", Take(out));
}

TEST_F(AutomationTest, InterfacesScoresAndNoOps) {
    void* p = nullptr;
    // Each object answers only for its own interface; the settings and player objects are reached
    // through the game object's properties, not by QueryInterface.
    EXPECT_EQ(E_NOINTERFACE, game->QueryInterface(IID_IGameSettings, &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(E_NOINTERFACE, settingsObject->QueryInterface(IID_IGameInterface, &p));
    EXPECT_EQ(E_NOINTERFACE, playerObject->QueryInterface(IID_IGameSettings, &p));
    IDispatch* utils = nullptr;
    // Utils is the game object itself under another name, handed out with one more reference,
    // which is released below.
    ASSERT_EQ(S_OK, game->get_Utils(&utils));
    EXPECT_EQ(static_cast<IDispatch*>(game), utils);
    utils->Release();
    // Two different nonzero values, so that a score of 0 can only come from the call.
    int score = 77, remote = 78;
    EXPECT_EQ(S_OK, game->get_Score(&score));
    EXPECT_EQ(S_OK, game->get_RemoteScore(&remote));
    EXPECT_EQ(0, score) << "the out value is written";
    EXPECT_EQ(0, remote);
    // The braces make all the calls first, from left to right, and the loop then looks at their
    // results; a failing one does not stop the others.
    for (HRESULT hr : {game->Disconnect(), game->SetGameHost(1), game->RestoreGameState(), game->Stop(), game->Ready(),
                       game->DebugPrint(3, Bstr("hello from the page"))})
        EXPECT_EQ(S_OK, hr);
}

TEST_F(AutomationTest, GameDescriptionsAreTheTypeOfPlayTexts) {
    // Type 15 is the last one accepted and 16 the first refused, the same upper bound
    // SetTypeOfPlay keeps.
    const struct {
        int type;
        HRESULT hr;
    } cases[] = {{1, S_OK}, {7, S_OK}, {14, S_OK}, {15, S_OK}, {16, E_INVALIDARG}, {-1, E_INVALIDARG}};
    for (const auto& c : cases) {
        BSTR out = nullptr;
        EXPECT_EQ(c.hr, game->get_GetGameDescriptionFromId(c.type, &out)) << c.type;
        // The expected text is found through the engine's own string id, so rewording a text does
        // not break the test. Taking it also frees the BSTR, which is why only successful calls
        // come here.
        if (c.hr == S_OK) EXPECT_EQ(std::string(GetString(gs->TypeOfPlayToQUORSODescriptionStringId(static_cast<TYPEOFPLAY>(c.type)))), Take(out)) << c.type;
    }
    // One text is spelled out, because the comparison above would still hold if the string id
    // itself were wrong.
    BSTR skins = nullptr;
    ASSERT_EQ(S_OK, game->get_GetGameDescriptionFromId(TOP_SKINS, &skins));
    EXPECT_EQ("Skins", Take(skins));
}

// ---- game settings object -----------------------------------------------------------------------

TEST_F(AutomationTest, ByteFieldsTakeTheLowEightBits) {
    // The getters share their names with setters; the member pointer type, const and without
    // arguments, picks the reading one.
    const struct {
        HRESULT (IGameSettings::*set)(int);
        int (CGameSettings::*get)() const;
        const char* what;
    } cases[] = {
        {&IGameSettings::SetGreensCondition, &CGameSettings::GreenCond, "greens"},
        {&IGameSettings::SetRoughLength, &CGameSettings::RoughLength, "rough"},
        {&IGameSettings::SetSkyType, &CGameSettings::SkyType, "sky"},
        {&IGameSettings::SetWindSpeed, &CGameSettings::WindSpeed, "wind"},
        {&IGameSettings::SetMulligansAllowed, &CGameSettings::MulligansAllowed, "mulligans"},
        {&IGameSettings::SetGimmieDistance, &CGameSettings::GimmieDistance, "gimme"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S_OK, (settingsObject->*c.set)(3)) << c.what;
        EXPECT_EQ(3, (gs->*c.get)()) << c.what;
        // 0x1FE is 510, and its low eight bits are 0xFE, or 254. The call still answers S_OK, and
        // the value reads back as 254 and not as -2, so the byte is unsigned.
        EXPECT_EQ(S_OK, (settingsObject->*c.set)(0x1FE)) << c.what;
        EXPECT_EQ(0xFE, (gs->*c.get)()) << c.what;
    }
}

TEST_F(AutomationTest, BoundedSettings) {
    // Starts from another type, so that the change to skins can be seen.
    gs->TypeOfPlay(TOP_DEFAULT);
    EXPECT_EQ(S_OK, settingsObject->SetTypeOfPlay(TOP_SKINS));
    EXPECT_EQ(TOP_SKINS, gs->TypeOfPlay());
    // 0x107 has the low byte 7, a valid type: it is refused only if the range is checked before
    // the value is narrowed to a byte.
    for (int bad : {-1, 16, 0x107}) {
        EXPECT_EQ(E_INVALIDARG, settingsObject->SetTypeOfPlay(bad)) << bad;
        EXPECT_EQ(TOP_SKINS, gs->TypeOfPlay()) << bad;
    }

    // The order of the rows matters. The two refused types expect holes 1 to 18 because the row
    // before them set those, which shows that a refusal leaves the holes alone.
    const struct {
        int type;
        HRESULT hr;
        int first, last;
    } holes[] = {{1, S_OK, 1, 9}, {2, S_OK, 10, 18}, {3, S_OK, 1, 18}, {0, E_INVALIDARG, 1, 18}, {4, E_INVALIDARG, 1, 18}};
    for (const auto& c : holes) {
        EXPECT_EQ(c.hr, settingsObject->SetNumberOfHoles(c.type)) << c.type;
        EXPECT_EQ(c.first, gs->FirstHoleNumber()) << c.type;
        EXPECT_EQ(c.last, gs->LastHoleNumber()) << c.type;
    }

    for (int pin = 0; pin <= 3; ++pin) {
        EXPECT_EQ(S_OK, settingsObject->SetPinPlacement(pin));
        EXPECT_EQ(pin, gs->GetPinPlacementDifficulty());
    }
    EXPECT_EQ(E_INVALIDARG, settingsObject->SetPinPlacement(4));
    EXPECT_EQ(E_INVALIDARG, settingsObject->SetPinPlacement(-1));
    // Still the last value the loop stored, after both refusals.
    EXPECT_EQ(3, gs->GetPinPlacementDifficulty());
}

TEST_F(AutomationTest, RuleFlags) {
    // Switched on first, because SetTournamentSetting(1) turns this flag off and sets the ambience
    // instead; from false the first half would not be seen.
    gs->Tournament(true);
    EXPECT_EQ(S_OK, settingsObject->SetTournamentSetting(1));
    EXPECT_FALSE(gs->Tournament());
    EXPECT_TRUE(gs->TournamentAmbience());
    EXPECT_EQ(S_OK, settingsObject->SetTournamentSetting(0));
    EXPECT_FALSE(gs->TournamentAmbience());
    // Any nonzero number means yes, not just 1.
    EXPECT_EQ(S_OK, settingsObject->SetUseHandicaps(7));
    EXPECT_TRUE(gs->UseHandicap());
    EXPECT_EQ(S_OK, settingsObject->SetUseHandicaps(0));
    EXPECT_FALSE(gs->UseHandicap());
    EXPECT_EQ(S_OK, settingsObject->SetAllowReadyPlay(1));
    EXPECT_TRUE(gs->GameFlags().GetFlag(CGameSettings::kReadyPlay));
    EXPECT_EQ(S_OK, settingsObject->SetAllowReadyPlay(0));
    EXPECT_FALSE(gs->GameFlags().GetFlag(CGameSettings::kReadyPlay));
}

TEST_F(AutomationTest, SideGameAmountsAndFlags) {
    // Indexed by the side game's type; the value is its bit in the flags. The two orders differ:
    // type 0 has bit 1024, type 3 has bit 4 and type 4 has bit 1, so a flag cannot be worked out
    // by shifting.
    const unsigned long bits[13] = {1024, 2048, 4096, 4, 1, 8, 64, 16, 2, 32, 128, 256, 512};
    for (int type = 0; type < 13; ++type) {
        gs->AllowSideBets(false);
        // All thirteen bits are cleared for each type, so the inner check below can demand that
        // exactly one is set.
        for (unsigned long bit : bits) gs->SideGameFlags().SetFlag(bit, false);
        EXPECT_EQ(S_OK, settingsObject->SetUseSideGame(type, 1, 5));
        EXPECT_TRUE(gs->AllowSideBets());
        EXPECT_EQ(5u, gs->ActualBetAmount(static_cast<BET_TYPES>(type))) << type;
        EXPECT_EQ(bits[type], automation::SideGameFlag(type));
        for (unsigned long bit : bits) EXPECT_EQ(bit == bits[type], gs->SideGameFlags().GetFlag(bit)) << type << " " << bit;
    }

    struct Case {
        int type, enable, points;
        HRESULT hr;
        bool allow;
        unsigned amount;  // of type 7 (birdies) or type 0 (front nine)
        bool flag;
    };
    // A refused call must be told from one that stores something, so each case starts from amount
    // 9, the flag set and side bets off. With 65536 all three are still there afterwards; with 0
    // points the call succeeds and leaves amount 0, no flag and side bets allowed.
    const Case cases[] = {
        {7, 1, 0, S_OK, true, 0, false},             // enabled with no points: switched off
        {0, 0, 50, S_OK, false, 0, false},           // disabled: amount 0, flag cleared
        {7, 1, 65535, S_OK, true, 65535, true},      // the largest amount
        {7, 1, 65536, E_INVALIDARG, false, 9, true}, // does not fit 16 bits: nothing changes
        {7, 1, -3, E_INVALIDARG, false, 9, true},
    };
    for (const Case& c : cases) {
        gs->AllowSideBets(false);
        gs->BetAmount(static_cast<BET_TYPES>(c.type), 9);
        gs->SideGameFlags().SetFlag(bits[c.type], true);
        EXPECT_EQ(c.hr, settingsObject->SetUseSideGame(c.type, c.enable, c.points)) << c.type << "," << c.points;
        EXPECT_EQ(c.allow, gs->AllowSideBets()) << c.type << "," << c.points;
        EXPECT_EQ(c.amount, gs->ActualBetAmount(static_cast<BET_TYPES>(c.type))) << c.type << "," << c.points;
        EXPECT_EQ(c.flag, gs->SideGameFlags().GetFlag(bits[c.type])) << c.type << "," << c.points;
    }

    // A type outside the table only allows side bets.
    gs->AllowSideBets(false);
    for (unsigned long bit : bits) gs->SideGameFlags().SetFlag(bit, false);
    // 13 is the first type past the table, and unlike a bad amount it is answered with S_OK.
    EXPECT_EQ(S_OK, settingsObject->SetUseSideGame(13, 1, 5));
    EXPECT_TRUE(gs->AllowSideBets());
    for (unsigned long bit : bits) EXPECT_FALSE(gs->SideGameFlags().GetFlag(bit)) << bit;
}

TEST_F(AutomationTest, PursesFollowTheTypeOfPlay) {
    struct Case {
        int typeOfPlay, type, purse;
        HRESULT hr;
        int skins, skills, hole1, hole18;
    };
    // Split evenly, 18000 over 18 holes is 1000 a hole. The rising split of 20000 starts at 500
    // and ends at 4000. Under skills the purse is one total and no hole gets a value, and under
    // any other type here the call succeeds without storing anything.
    const Case cases[] = {
        {TOP_SKINS, 0, 18000, S_OK, 18000, 0, 1000, 1000},   // even
        {TOP_SKINS, 1, 20000, S_OK, 20000, 0, 500, 4000},    // rising
        {TOP_SKINS, 3, 20000, E_INVALIDARG, 0, 0, 0, 0},      // no such split
        {TOP_SKINS, 0, -1, E_INVALIDARG, 0, 0, 0, 0},
        {TOP_SKILLS, 9, 5000, S_OK, 0, 5000, 0, 0},          // the type is not used
        {TOP_SKILLS, 0, -5000, E_INVALIDARG, 0, 0, 0, 0},
        {TOP_DEFAULT, 0, 7000, S_OK, 0, 0, 0, 0},            // nothing
    };
    for (const Case& c : cases) {
        // Set before the call, since SetSkinsDistribution reads it to decide which purse the
        // number is for.
        gs->TypeOfPlay(c.typeOfPlay);
        // Both purses and all the holes go back to zero, so nothing from the case before remains
        // and a refused call has to leave zeros.
        gs->SetTotalSkinPurse(0);
        gs->SetTotalSkillsPurse(0);
        for (int h = 1; h <= 18; ++h) gs->SkinValue(h, 0);
        EXPECT_EQ(c.hr, settingsObject->SetSkinsDistribution(c.type, c.purse)) << c.typeOfPlay << "/" << c.type;
        EXPECT_EQ(c.skins, gs->GetTotalSkinPurse()) << c.typeOfPlay << "/" << c.type;
        EXPECT_EQ(c.skills, gs->GetTotalSkillsPurse()) << c.typeOfPlay << "/" << c.type;
        EXPECT_EQ(c.hole1, gs->SkinValue(1)) << c.typeOfPlay << "/" << c.type;
        EXPECT_EQ(c.hole18, gs->SkinValue(18)) << c.typeOfPlay << "/" << c.type;
    }
}

TEST_F(AutomationTest, CourseChoice) {
    CourseInfoC* info = kernel.CourseManager()->GetCourseInfo(0);
    ASSERT_NE(info, nullptr);
    const std::string guid = platform::GuidToString(info->GetGuid());
    // The text is made from the course's own GUID, so the test does not depend on which course
    // comes first.
    EXPECT_EQ(S_OK, settingsObject->SetCourse(Bstr(guid)));
    EXPECT_TRUE(GUID(gs->CourseGuid()) == info->GetGuid());
    for (const char* bad : {"{00000000-0000-0000-0000-000000000001}", "nonsense", ""}) {
        // An unknown course and a text that is no GUID get the same E_FAIL here, while the lookups
        // on the game object answer S_OK with an empty text.
        EXPECT_EQ(E_FAIL, settingsObject->SetCourse(Bstr(bad))) << bad;
        EXPECT_TRUE(GUID(gs->CourseGuid()) == info->GetGuid()) << "the course stays: " << bad;
    }
}

TEST_F(AutomationTest, UserNameSelectsTheGolferAndLogsIn) {
    // An unknown name changes nothing.
    gs->Login("before");
    EXPECT_EQ(E_FAIL, settingsObject->SetUserName(Bstr("Nobody Here")));
    EXPECT_STREQ("before", gs->Login());
    // Nobody was selected by SetUp, so an empty list means the failed call added no one.
    EXPECT_EQ(0, gs->GetSelectedPlayers()->GetSize());

    EXPECT_EQ(S_OK, settingsObject->SetUserName(Bstr(names[0])));
    EXPECT_STREQ(names[0].c_str(), gs->Login());
    ASSERT_EQ(1, gs->GetSelectedPlayers()->GetSize());
    // The single selected golfer's own name: only the login is renewed.
    gs->Login("other");
    EXPECT_EQ(S_OK, settingsObject->SetUserName(Bstr(names[0])));
    EXPECT_STREQ(names[0].c_str(), gs->Login());
    EXPECT_EQ(1, gs->GetSelectedPlayers()->GetSize());
}

// The module's golfer is the one golfer of the game: the saved selection (a
// person and a computer golfer on a fresh install) does not come along on top
// of it, and the golfers let go are offered again. An unknown name changes nothing.
TEST_F(AutomationTest, TheNamedGolferBecomesTheOnlySelectedOne) {
    ASSERT_GE(names.size(), 3u);
    // Reads the names afresh on each call, in the order of selection, so one comparison checks
    // both who is selected and how many.
    auto selected = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < gs->GetSelectedPlayers()->GetSize(); ++i)
            out.push_back(gs->GetSelectedPlayers()->GetAt(i)->GetPlayer()->GetName());
        return out;
    };
    auto offered = [&](const std::string& name) {
        for (int i = 0; i < gs->GetAvailablePlayers()->GetSize(); ++i)
            if (name == gs->GetAvailablePlayers()->GetAt(i)->GetPlayer()->GetName()) return true;
        return false;
    };
    // For each member, one golfer from outside the selection (names[2]) and one already in it, in
    // the second place for SetPlayerName and in the first for SetUserName.
    const struct {
        const char* member;
        std::string name;
    } cases[] = {{"SetPlayerName", names[2]}, {"SetPlayerName", names[1]}, {"SetUserName", names[2]},
                 {"SetUserName", names[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.name);
        // Back to names[0] and names[1] selected for every case. The reload has to come before the
        // picks, or the golfers let go by the flush might not be on offer.
        gs->FlushSelectedPlayers();
        gs->LoadAvailablePlayers();
        ASSERT_TRUE(gs->SetSelectedPlayer(names[0].c_str()));
        ASSERT_TRUE(gs->SetSelectedPlayer(names[1].c_str()));
        const HRESULT hr = std::string(c.member) == "SetPlayerName" ? playerObject->SetPlayerName(Bstr(c.name))
                                                                    : settingsObject->SetUserName(Bstr(c.name));
        EXPECT_EQ(S_OK, hr);
        EXPECT_EQ(std::vector<std::string>{c.name}, selected());
        EXPECT_STREQ(c.name.c_str(), gs->Login());
        for (const std::string& other : {names[0], names[1], names[2]})
            if (other != c.name) EXPECT_TRUE(offered(other)) << other << " is offered again";
        // A golfer is either selected or on offer, never both.
        EXPECT_FALSE(offered(c.name));
        // Tried through SetPlayerName whichever member the case is about; the selection and its
        // one golfer must survive the failure.
        EXPECT_EQ(E_FAIL, playerObject->SetPlayerName(Bstr("Nobody Here")));
        EXPECT_EQ(std::vector<std::string>{c.name}, selected()) << "an unknown name changes nothing";
    }
}

TEST_F(AutomationTest, TeeTypeOnlyForASingleGolfer) {
    SelectOne();
    EXPECT_EQ(S_OK, settingsObject->SetTeeType(2));
    EXPECT_EQ(2, First()->GetTee(false));
    // Refused with the golfer present, so the error is about the tee number and the earlier tee
    // stays.
    EXPECT_EQ(E_INVALIDARG, settingsObject->SetTeeType(5));
    EXPECT_EQ(2, First()->GetTee(false));
    // The second golfer is added behind the first, so First() still names the same player and his
    // tee can be compared.
    ASSERT_TRUE(gs->SetSelectedPlayer(names[1].c_str()));
    EXPECT_EQ(S_OK, settingsObject->SetTeeType(1)) << "two golfers: nothing changes";
    EXPECT_EQ(2, First()->GetTee(false));
}

// ---- player settings object ----------------------------------------------------------------------

TEST_F(AutomationTest, PlayerMembersNeedASelectedGolfer) {
    gs->FlushSelectedPlayers();
    int v = 0;
    // The arguments here are ones these members accept when a golfer is selected, so E_FAIL comes
    // from the empty selection alone. A bad value would give E_INVALIDARG instead.
    EXPECT_EQ(E_FAIL, playerObject->SetGroupOrder(1));
    EXPECT_EQ(E_FAIL, playerObject->SetSwing(256));
    EXPECT_EQ(E_FAIL, playerObject->SetAbility(1));
    EXPECT_EQ(E_FAIL, playerObject->get_GetSwing(&v));
    EXPECT_EQ(E_FAIL, playerObject->get_GetAbility(&v));
    EXPECT_EQ(E_FAIL, playerObject->SetPlayerName(Bstr("Nobody Here")));
    // This one works without a selection because it makes one, and it writes the login as
    // SetUserName does.
    EXPECT_EQ(S_OK, playerObject->SetPlayerName(Bstr(names[1])));
    EXPECT_STREQ(names[1].c_str(), gs->Login());
    EXPECT_STREQ(names[1].c_str(), First()->GetName());
}

TEST_F(AutomationTest, PlayerMembersActOnTheFirstSelectedGolfer) {
    SelectOne();
    CPlayer* p = First();

    EXPECT_EQ(S_OK, playerObject->SetGroupOrder(3));
    EXPECT_EQ(3, p->Pairing(-1));
    // 8 is just past the end, -1 just before the start; the pairing of 3 set above must outlast
    // all three.
    for (int bad : {-1, 8, 1000}) EXPECT_EQ(E_INVALIDARG, playerObject->SetGroupOrder(bad)) << bad;
    EXPECT_EQ(3, p->Pairing(-1));

    EXPECT_EQ(S_OK, playerObject->SetAbility(ABILITY_TOUR));
    int ability = -1;
    EXPECT_EQ(S_OK, playerObject->get_GetAbility(&ability));
    EXPECT_EQ(ABILITY_TOUR, ability);
    // The ability levels end at 4, so 5 is the first one refused.
    for (int bad : {-1, 5}) EXPECT_EQ(E_INVALIDARG, playerObject->SetAbility(bad)) << bad;
    EXPECT_EQ(ABILITY_TOUR, p->GetAbilityLevel(true));

    // The overlap rule as written: a method sharing a bit with the current one changes nothing.
    struct Case {
        unsigned long current;
        int type;
        HRESULT hr;
        unsigned long after;
    };
    // Two checks in turn: the argument must be exactly one method, then it is taken only if it
    // shares no bit with the current value. With 768 current, 768 & 256 is 256, so the call
    // answers S_OK and 768 stays. As an argument, 768 is 512 and 256 together and fails the first
    // check.
    const Case cases[] = {
        {512, 256, S_OK, 256},            // no shared bit: taken
        {512, 512, S_OK, 512},            // the same: nothing
        {512 | 256, 256, S_OK, 512 | 256}, // overlaps: nothing, though the other bit differs
        {512, 768, E_INVALIDARG, 512},    // two methods at once
        {512, 1, E_INVALIDARG, 512},      // no method
        {512, 0, E_INVALIDARG, 512},
    };
    for (const Case& c : cases) {
        // Set straight on the player, past the interface, since SetSwing would refuse a combined
        // value such as 768 as a starting point.
        p->SetControlMethod(c.current);
        EXPECT_EQ(c.hr, playerObject->SetSwing(c.type)) << c.current << "/" << c.type;
        int swing = 0;
        EXPECT_EQ(S_OK, playerObject->get_GetSwing(&swing));
        EXPECT_EQ(c.after, static_cast<unsigned long>(swing)) << c.current << "/" << c.type;
    }
}

}  // namespace
