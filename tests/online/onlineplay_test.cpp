// The online-play screen (browser check, registration, start page, module
// start and the failure roads), the module's front end against a scripted
// dispatch client, and the connection status screen's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/OnlineModule.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextInfo.h"
#include "libs/golfsim/course/Wind.h"
#include "online/Automation.h"
#include "online/ConnectionStatusShell.h"
#include "online/OnlineParts.h"
#include "online/OnlinePlayShell.h"
#include "platform/child_window.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"
#include "tests/online/dialogs_fixture.h"
#include "tests/support/TestSupport.h"
#include <algorithm>

namespace {

using onlineui::kNetworkKey;

// A module in the built-in one's place: it answers the browser version
// text it is given (none: no such property), may refuse its main interface,
// and its operations fail the way the test asks.
struct TestModule : IOnlineModule {
    // These are static because the module is created later by the registered factory, out of the
    // test's reach. A test sets them before it opens the screen, and the instance reads them at
    // each call. A null version means the property does not exist.
    static const char* version;
    static bool mainInterface;
    static HRESULT attach, open;
    static void Reset() {
        version = "6.0";
        mainInterface = true;
        attach = open = S_OK;
    }
    static void Register() {
        // Registering under the built-in module's class id makes later creations yield a
        // TestModule. The object starts with one reference, which belongs to whoever asked for it.
        platform::RegisterInProcClass(CLSID_OnlineModule, [] { return static_cast<IUnknown*>(new TestModule()); });
    }
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID iid, void** o) override {
        // With mainInterface off, IUnknown and IDispatch still answer. The version check, which
        // goes through IDispatch, can then pass while creating the module for play fails.
        if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == IID_IOnlineModule && mainInterface)) {
            *o = static_cast<IOnlineModule*>(this);
            AddRef();
            return S_OK;
        }
        *o = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
        // The count is copied first because `refs` no longer exists once the object has deleted
        // itself.
        ULONG left = --refs;
        if (!left) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, IUnknown**) override { return E_NOTIMPL; }
    // The id 7 means something only between this method and Invoke, which accepts no other.
    HRESULT GetIDsOfNames(const char* const* names, UINT, DISPID* ids) override {
        if (!version || std::string(names[0]) != "Version") return DISP_E_UNKNOWNNAME;
        *ids = 7;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, WORD, DISPPARAMS*, VARIANT* result) override {
        if (id != 7 || !version) return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        result->vt = VT_BSTR;
        // The string is newly allocated and belongs to the caller, who frees it by clearing the
        // VARIANT.
        result->bstrVal = platform::BstrFromAnsi(version);
        return S_OK;
    }
    HRESULT AttachGame(IDispatch*) override { return attach; }
    // Shutdown and ClosePage fail on purpose, in every test with this module: the screen has to
    // end all the same, and without a second message box.
    HRESULT Shutdown() override { return E_FAIL; }
    HRESULT OpenPage(BSTR, BSTR, HWND, LONG, LONG, LONG, LONG) override { return open; }
    HRESULT ClosePage(BSTR) override { return E_FAIL; }
};
const char* TestModule::version = "6.0";
bool TestModule::mainInterface = true;
HRESULT TestModule::attach = S_OK;
HRESULT TestModule::open = S_OK;

class OnlineFixture : public online_test::DialogFixture {
protected:
    // The base fixture has to be set up first, since the registry, the settings and the app used
    // here come with it. Everything a previous case may have changed for the whole process is put
    // back: the module registration, TestModule's answers and the saved browser state, which would
    // otherwise fill the form with old choices.
    void SetUp() override {
        online_test::DialogFixture::SetUp();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", VO_INSTALL_ROOT));
        ASSERT_TRUE(SetInstallDir());
        onlinemodule::RegisterServer();
        TestModule::Reset();
        automation::ResetSavedBrowserState();
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
        ASSERT_GE(settings->GetAvailablePlayers()->GetSize(), 1);
        // The form accepts only the name of an existing golfer, so the tests use the first
        // available player instead of a fixed name.
        golfer = settings->GetAvailablePlayers()->GetAt(0)->GetPlayer()->GetName();
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        settings->FlushAvailablePlayers();
        // Cases replace or remove the module's registration, so the built-in one is restored for
        // whatever runs next in this process.
        onlinemodule::RegisterServer();
        online_test::DialogFixture::TearDown();
    }
    OnlinePlayShell* Open() {
        auto* s = new OnlinePlayShell();
        app.AddChildAndStart(s);
        return s;
    }
    // Tells whether a screen is still among the app's children. It compares pointers and never
    // follows `s`, so it can be asked about a screen that has already ended.
    bool Open(CShell* s) {
        for (POSITION p = app.GetChildren()->GetHeadPosition(); p;)
            if (app.GetChildren()->GetNext(p) == s) return true;
        return false;
    }
    bool AppQueued(int state) { return app.FindState(state, false) != -1; }
    // Handles messages until the queue is empty, so posted clicks and keys have reached the form
    // before the next check.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // A click on the module's form (form coordinates; the form is centred in 800x600).
    void FormClick(int x, int y) {
        RECT r{0, 0, 0, 0};
        GetWindowRect(frame.GetSafeHwnd(), &r);
        // The form measures 440 by 400. In an 800x600 window its corner is at (180, 100), so
        // FormClick(200, 66) lands on (380, 166).
        PostClick((r.right - r.left - 440) / 2 + x, (r.bottom - r.top - 400) / 2 + y);
        Pump();
    }
    static void FormType(const std::string& text) {
        // The cast keeps bytes above 127 from being sign-extended into a different character code.
        for (char c : text) platform::PostInput(WM_CHAR, static_cast<unsigned char>(c), 0);
        Pump();
    }
    // Callers pass more than the field can hold in order to empty it, such as 30 for the 19
    // letters and spaces of "Nobody Of This Name".
    static void FormErase(int n) {
        for (int i = 0; i < n; ++i) PostKey(VK_BACK);
        Pump();
    }

    std::string golfer;
};

// ---- start page and browser version ------------------------------------------------------------

TEST_F(OnlineFixture, StartPageStaysInsideTheInstallFolder) {
    // A stored page is resolved segment by segment: slashes become backslashes, "." is dropped and
    // ".." goes up one level. "quorso\JX\..\page.html" climbs from depth 2 to 1 and stays inside,
    // but "a\..\..\b.html" climbs from 1 past 0. Such a path, an absolute one, one with a drive
    // letter, or one that names no page gives the default page.
    const struct {
        const char* stored;  // nullptr: no value
        const char* page;
    } cases[] = {
        {nullptr, "quorso\\JX\\main\\main.html"},
        {"quorso\\JX\\other\\start.html", "quorso\\JX\\other\\start.html"},
        {"quorso/JX/./main/x.html", "quorso\\JX\\main\\x.html"},
        {"quorso\\JX\\..\\page.html", "quorso\\page.html"},
        {"..\\..\\etc\\passwd", "quorso\\JX\\main\\main.html"},
        {"a\\..\\..\\b.html", "quorso\\JX\\main\\main.html"},
        {"\\etc\\passwd", "quorso\\JX\\main\\main.html"},
        {"/etc/passwd", "quorso\\JX\\main\\main.html"},
        {"C:\\Windows\\x.html", "quorso\\JX\\main\\main.html"},
        {".", "quorso\\JX\\main\\main.html"},
    };
    for (const auto& c : cases) {
        HKEY key = nullptr;
        // The value from the round before is deleted, so that the row without one really has none.
        // The key itself may not exist yet, which is why a failed open is accepted.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNetworkKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, "quorsoURL");
            RegCloseKey(key);
        }
        if (c.stored) ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kNetworkKey, "quorsoURL", c.stored));
        EXPECT_EQ(std::string("/install\\") + c.page, onlineplay::StartPage("/install")) << (c.stored ? c.stored : "none");
    }
}

// The module brings its browser: the check asks it (the built-in one
// answers 6.0 or later) and reads the answer as the registry value was read.
TEST_F(OnlineFixture, BrowserVersionIsTheModulesAnswer) {
    EXPECT_GE(onlineplay::BrowserVersion(), 6.0f) << "the built-in module";
    TestModule::Register();
    // Only the leading number counts, so "6.0.2800.1106" reads as 6.0, and text without one reads
    // as 0. The long row would give 7 if it were read whole, so the expected 0 shows that the
    // length limit holds.
    const struct {
        const char* answer;  // nullptr: no such property
        float version;
    } cases[] = {{"6.0.2800.1106", 6.0f}, {"5.5", 5.5f}, {"11", 11.0f}, {"junk", 0.0f}, {"", 0.0f},
                 {"0000000000000000000000000000000000007", 0.0f},  // past the 35-byte buffer
                 {nullptr, 0.0f}};
    for (const auto& c : cases) {
        TestModule::version = c.answer;
        EXPECT_FLOAT_EQ(c.version, onlineplay::BrowserVersion()) << (c.answer ? c.answer : "none");
    }
    platform::UnregisterInProcClass(CLSID_OnlineModule);
    // Zero is below the required version, so an absent module takes the same road as an old
    // browser.
    EXPECT_EQ(0.0f, onlineplay::BrowserVersion()) << "no module to ask";
}

// ---- the host screen ------------------------------------------------------------------------------

TEST_F(OnlineFixture, OldOrMissingBrowserGoesBackToTheMainMenu) {
    TestModule::Register();
    // "gone" is a marker for this loop, not a version: it removes the module. It has to come last,
    // because nothing in the loop registers the module again.
    for (const char* version : {"5.5", static_cast<const char*>(nullptr), "gone"}) {
        if (std::string(version ? version : "") == "gone") platform::UnregisterInProcClass(CLSID_OnlineModule);
        else TestModule::version = version;
        boxes.texts.clear();
        app.ClearStates();
        OnlinePlayShell* s = Open();
        // The box is already there before any frame has run, so the version check belongs to the
        // start of the screen.
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(std::string(GetString(27532)), boxes.texts[0]);
        EXPECT_EQ(std::string(GetString(27533)), boxes.captions[0]);
        EXPECT_EQ(APPSHELL_MAIN_MENU, s->GetResult());
        EXPECT_TRUE(AppQueued(APPSHELL_START_ANIMATIONS));
        // This asks whether the value exists, not what it holds: a flag written as 0 would count
        // as present and fail the check. A refused browser must stop the screen before the
        // registration step.
        EXPECT_FALSE(platform::RegReadDword(HKEY_LOCAL_MACHINE, kNetworkKey, "QUORSOReg")) << "not registered";
        Frames(2);
        EXPECT_FALSE(Open(s)) << "the screen ended";
    }
}

TEST_F(OnlineFixture, RegistrationStepAndModuleStart) {
    // A fresh install: no registry value of any browser.
    OnlinePlayShell* s = Open();
    EXPECT_TRUE(boxes.texts.empty());
    // The fallback 99 separates a flag that was never written from the 0 expected here.
    EXPECT_EQ(0u, platform::RegReadDword(HKEY_LOCAL_MACHINE, kNetworkKey, "QUORSOReg").value_or(99)) << "flag written";
    Frames(2);
    ASSERT_NE(nullptr, s->Module()) << "the module runs";
    EXPECT_TRUE(AppQueued(APPSHELL_STOP_ANIMATIONS));
    EXPECT_EQ(APPSHELL_MAIN_MENU, s->GetResult());

    // Quit from the module: ClosePage and Shutdown, the animations again, the main menu.
    app.ClearStates();
    EXPECT_EQ(S_OK, s->GameObject()->Quit());
    Frames(2);
    EXPECT_FALSE(Open(s));
    EXPECT_TRUE(AppQueued(APPSHELL_START_ANIMATIONS));

    // Next visit: the flag is 0, nothing is registered; a module without its
    // main interface then fails at creation.
    TestModule::Register();
    // TestModule still answers version 6.0, so the browser check passes and the failure comes from
    // the refused main interface. That gives box 27538 instead of the browser box 27532.
    TestModule::mainInterface = false;
    app.ClearStates();
    s = Open();
    Frames(3);
    ASSERT_EQ(1u, boxes.texts.size()) << "221 closes with a box";
    EXPECT_EQ(std::string(GetString(27538)), boxes.texts[0]);
    EXPECT_TRUE(AppQueued(APPSHELL_MAIN_MENU));
    EXPECT_FALSE(Open(s));
}

// The flag starts at 1, as if registration were still to be done. The browser check fails first,
// so the flag must still be 1 afterwards and registration can be tried on a later visit.
TEST_F(OnlineFixture, UnregisteredModuleLeavesTheFlagAlone) {
    ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, kNetworkKey, "QUORSOReg", 1));
    platform::UnregisterInProcClass(CLSID_OnlineModule);
    OnlinePlayShell* s = Open();
    ASSERT_EQ(1u, boxes.texts.size()) << "a module that is not there has no browser either";
    EXPECT_EQ(std::string(GetString(27532)), boxes.texts[0]);
    EXPECT_EQ(1u, platform::RegReadDword(HKEY_LOCAL_MACHINE, kNetworkKey, "QUORSOReg").value_or(99));
    EXPECT_EQ(APPSHELL_MAIN_MENU, s->GetResult());
}

TEST_F(OnlineFixture, PlayStartsAnInternetGame) {
    // Starting from another game type proves that PLAYGOLF_INTERNET was set by Play. The message
    // is counted at once, while the type, the queued session and the closing are checked after two
    // more frames.
    settings->GameType(PLAYGOLF_STANDARD);
    OnlinePlayShell* s = Open();
    Frames(2);
    ASSERT_NE(nullptr, s->Module());
    s->GameObject()->Play();
    EXPECT_EQ(1, app.Count(SHELLMSG_ONLINE_PLAY));
    Frames(2);
    EXPECT_EQ(PLAYGOLF_INTERNET, settings->GameType());
    EXPECT_TRUE(AppQueued(APPSHELL_OPEN_SESSION));
    EXPECT_FALSE(Open(s));
}


// S_FALSE is a success code to the SUCCEEDED macro, yet it has to close the screen too: only S_OK
// from OpenPage counts as opened. Exactly one box may appear per case, although the module's
// closing calls fail as well.
TEST_F(OnlineFixture, ModuleErrorsCloseToTheMainMenuWithABox) {
    TestModule::Register();
    const struct {
        HRESULT attach, open;
    } cases[] = {{E_FAIL, S_OK}, {S_OK, E_OUTOFMEMORY}, {S_OK, S_FALSE}};
    for (const auto& c : cases) {
        TestModule::attach = c.attach;
        TestModule::open = c.open;
        boxes.texts.clear();
        app.ClearStates();
        OnlinePlayShell* s = Open();
        Frames(4);
        EXPECT_EQ(1u, boxes.texts.size()) << c.attach << "/" << c.open;
        EXPECT_FALSE(Open(s));
        EXPECT_TRUE(AppQueued(APPSHELL_START_ANIMATIONS));
    }
}

// ---- the module's front end and a scripted dispatch client -----------------------------------------

struct Outcome {
    int typeOfPlay, first, last, greens, wind;
    GUID course;
    bool allowSide;
    unsigned long sideFlags;
    unsigned front, back, round;
    std::string login;
    std::string selected;
};

Outcome Read(CGameSettings* gs) {
    // The initialisers follow the order of the fields in Outcome, so a field added there needs its
    // value at the same place here. sideFlags starts at 0 and `selected` empty; both are filled in
    // below. The bet amounts 0, 1 and 2 become front, back and round.
    Outcome o{gs->TypeOfPlay(), gs->FirstHoleNumber(), gs->LastHoleNumber(), gs->GreenCond(), gs->WindSpeed(),
              GUID(gs->CourseGuid()), gs->AllowSideBets(), 0, gs->ActualBetAmount(static_cast<BET_TYPES>(0)),
              gs->ActualBetAmount(static_cast<BET_TYPES>(1)), gs->ActualBetAmount(static_cast<BET_TYPES>(2)),
              gs->Login(), ""};
    for (unsigned long bit : {1024ul, 2048ul, 4096ul})
        if (gs->SideGameFlags().GetFlag(bit)) o.sideFlags |= bit;
    if (gs->GetSelectedPlayers()->GetSize() > 0) o.selected = gs->GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName();
    return o;
}

// Clears each setting that Read reports, so a value left by the form cannot make the script's half
// of the comparison pass.
void Reset(CGameSettings* gs) {
    gs->TypeOfPlay(0);
    gs->FirstHoleNumber(1);
    gs->LastHoleNumber(18);
    gs->GreenCond(0);
    gs->WindSpeed(0);
    gs->CourseGuid(GUID{});
    gs->AllowSideBets(false);
    for (unsigned long bit : {1024ul, 2048ul, 4096ul}) gs->SideGameFlags().SetFlag(bit, false);
    for (int t = 0; t < 3; ++t) gs->BetAmount(static_cast<BET_TYPES>(t), 0);
    gs->Login("");
    gs->FlushSelectedPlayers();
    gs->LoadAvailablePlayers();
}

// Calls a member through IDispatch::Invoke, arguments in declaration order.
HRESULT Call(IDispatch* d, DISPID id, WORD kind, std::vector<VARIANT> args, VARIANT* result = nullptr) {
    // IDispatch expects the last argument first, so {I(t), I(1), I(10)} is handed over as 10, 1,
    // t.
    std::reverse(args.begin(), args.end());
    DISPPARAMS p{args.data(), static_cast<UINT>(args.size())};
    HRESULT hr = d->Invoke(id, kind, &p, result);
    // Call clears its arguments, including the strings made by S. A VARIANT passed in must not be
    // used or cleared again by the caller.
    for (VARIANT& v : args) VariantClear(&v);
    return hr;
}
VARIANT I(int v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4;
    a.lVal = v;
    return a;
}
VARIANT S(const std::string& s) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = platform::BstrFromAnsi(s);
    return a;
}
// The returned pointer carries a reference that the caller has to release.
IDispatch* Child(IDispatch* game, DISPID id) {
    VARIANT r;
    VariantInit(&r);
    EXPECT_EQ(S_OK, Call(game, id, DISPATCH_PROPERTYGET, {}, &r));
    EXPECT_EQ(VT_DISPATCH, r.vt);
    return r.pdispVal;
}

TEST_F(OnlineFixture, FrontEndAndScriptedClientMakeTheSameSettings) {
    Reset(settings);
    OnlinePlayShell* s = Open();
    Frames(2);
    ASSERT_NE(nullptr, s->Module());

    // As a player would: the name, the next type of play (match), the front nine,
    // greens and wind one step on, side games on, Play. The host port stays.
    FormClick(200, 66);
    // Two letters are typed and taken back, so the name that follows also proves that Backspace
    // works in the form.
    FormType("xx");
    FormErase(2);
    FormType(golfer);
    FormClick(200, 202);  // type of play
    FormClick(200, 232);  // holes: 18 -> front nine
    FormClick(200, 262);  // greens
    FormClick(200, 292);  // wind
    FormClick(200, 322);  // side games
    FormClick(100, 360);  // Play
    EXPECT_EQ(1, app.Count(SHELLMSG_ONLINE_PLAY));
    const Outcome fromForm = Read(settings);
    EXPECT_EQ(2, fromForm.typeOfPlay);
    EXPECT_EQ(1, fromForm.first);
    EXPECT_EQ(9, fromForm.last);
    EXPECT_EQ(golfer, fromForm.selected);
    EXPECT_EQ(golfer, fromForm.login);
    // One click on side games switches on all three flags together, 1024 + 2048 + 4096 = 7168; the
    // script has to set them one at a time.
    EXPECT_EQ(1024ul | 2048ul | 4096ul, fromForm.sideFlags);
    EXPECT_TRUE(fromForm.course == kernel.CourseManager()->GetCourseInfo(0)->GetGuid());
    Frames(2);
    EXPECT_FALSE(Open(s));

    // The same session from a page script: ids only.
    Reset(settings);
    JXGameInterface* game = JXGameInterface::Create();
    VARIANT guid;
    VariantInit(&guid);
    // Asks for the first course, the one the form used without being told. The returned string is
    // needed until the course has been set, so it is cleared only after Play.
    ASSERT_EQ(S_OK, Call(game, 0x60020009, DISPATCH_PROPERTYGET, {I(0)}, &guid));
    IDispatch* player = Child(game, 0x60020007);
    IDispatch* gameSettings = Child(game, 0x60020006);
    EXPECT_EQ(S_OK, Call(player, 0x60020000, DISPATCH_METHOD, {S(golfer)}));
    EXPECT_EQ(S_OK, Call(game, 0x60020000, DISPATCH_METHOD, {S("")}));
    EXPECT_EQ(S_OK, Call(game, 0x60020001, DISPATCH_METHOD, {I(47601)}));
    EXPECT_EQ(S_OK, Call(gameSettings, 0x60020001, DISPATCH_METHOD, {S(platform::AnsiFromBstr(guid.bstrVal))}));
    EXPECT_EQ(S_OK, Call(gameSettings, 0x60020006, DISPATCH_METHOD, {I(2)}));
    EXPECT_EQ(S_OK, Call(gameSettings, 0x60020008, DISPATCH_METHOD, {I(1)}));
    // A page showing "Speed 4 of 5" and "Strength 3 of 5" sends 4 and 3.
    EXPECT_EQ(S_OK, Call(gameSettings, 0x60020002, DISPATCH_METHOD, {I(4)}));
    EXPECT_EQ(S_OK, Call(gameSettings, 0x60020005, DISPATCH_METHOD, {I(3)}));
    // For each of the three bets the script sends its index, 1 for on and an amount of 10.
    // Together they must produce the flags and amounts of the form's single click.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(S_OK, Call(gameSettings, 0x6002000F, DISPATCH_METHOD, {I(t), I(1), I(10)}));
    EXPECT_EQ(S_OK, Call(game, 0x60020002, DISPATCH_METHOD, {}));
    VariantClear(&guid);
    player->Release();
    gameSettings->Release();
    game->Release();
    // The script's objects are already released here: the choices live in the game settings and
    // not in the interfaces that set them.
    const Outcome fromScript = Read(settings);
    EXPECT_EQ(fromForm.typeOfPlay, fromScript.typeOfPlay);
    EXPECT_EQ(fromForm.first, fromScript.first);
    EXPECT_EQ(fromForm.last, fromScript.last);
    EXPECT_EQ(fromForm.greens, fromScript.greens);
    EXPECT_EQ(fromForm.wind, fromScript.wind);
    EXPECT_TRUE(fromForm.course == fromScript.course);
    EXPECT_EQ(fromForm.allowSide, fromScript.allowSide);
    EXPECT_EQ(fromForm.sideFlags, fromScript.sideFlags);
    EXPECT_EQ(fromForm.front, fromScript.front);
    EXPECT_EQ(fromForm.round, fromScript.round);
    EXPECT_EQ(fromForm.login, fromScript.login);
    EXPECT_EQ(fromForm.selected, fromScript.selected);
}

// What the form offers is what the game plays: every wind the form sends is
// one of the engine's five strengths (never 0, the course's own wind), all
// five come round in order, and the step after the strongest is calm
// ("Strength 1 of 5"); the greens likewise run through the engine's five.
TEST_F(OnlineFixture, FormConditionsAreTheEnginesScales) {
    Reset(settings);
    std::vector<float> winds;
    std::vector<int> greens;
    // Each visit moves both choices one step, so five visits make one full round of a five-step
    // scale wherever it starts.
    for (int visit = 0; visit < 5; ++visit) {
        // The message count keeps growing over the visits, so each Play is checked against the
        // count taken just before it.
        const int played = app.Count(SHELLMSG_ONLINE_PLAY);
        OnlinePlayShell* s = Open();
        Frames(2);
        ASSERT_NE(nullptr, s->Module());
        if (visit == 0) {
            FormClick(200, 66);
            FormType(golfer);
        }
        FormClick(200, 262);  // greens, one step on
        FormClick(200, 292);  // wind, one step on
        FormClick(100, 360);  // Play (the choices come back on the next visit)
        ASSERT_EQ(played + 1, app.Count(SHELLMSG_ONLINE_PLAY));
        winds.push_back(golfsim::course::WindSpeedMph(settings->WindSpeed()));
        greens.push_back(settings->GreenCond());
        Frames(2);
    }
    const std::vector<float> strengths{0.0f, 5.0f, 10.0f, 15.0f, 20.0f};
    // The sorted copy shows that each strength came up once; the unsorted list is kept for the
    // check of the order below.
    std::vector<float> sorted = winds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(strengths, sorted) << "each of the engine's strengths once, never the course's own wind";
    std::vector<int> sortedGreens = greens;
    std::sort(sortedGreens.begin(), sortedGreens.end());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), sortedGreens) << "the greens from very soft to very firm";
    for (size_t i = 1; i < winds.size(); ++i) {
        // Either 5 mph more or the wrap from 20 to 0 is accepted, as in 10, 15, 20, 0, 5. Exact
        // comparison works because floats hold these small whole numbers exactly.
        const bool next = winds[i] == winds[i - 1] + 5.0f || (winds[i - 1] == 20.0f && winds[i] == 0.0f);
        EXPECT_TRUE(next) << winds[i - 1] << " then " << winds[i];
        EXPECT_TRUE(greens[i] == greens[i - 1] + 1 || (greens[i - 1] == 5 && greens[i] == 1));
    }
}

// A refused Play leaves the form open with its entries, so one screen serves all the attempts and
// each corrects one field. 300 is above the 255 allowed in an address group, and 70000 is above
// the highest port, 65535. Only the last attempt may raise the message count.
TEST_F(OnlineFixture, FrontEndRefusesWhatTheGameRefuses) {
    Reset(settings);
    OnlinePlayShell* s = Open();
    Frames(2);
    ASSERT_NE(nullptr, s->Module());
    FormClick(200, 66);
    FormType("Nobody Of This Name");
    FormClick(100, 360);
    EXPECT_EQ(0, app.Count(SHELLMSG_ONLINE_PLAY)) << "no golfer of that name";
    FormErase(30);
    FormType(golfer);
    FormClick(300, 100);  // join
    FormErase(15);
    FormType("300.1.1.1");
    FormClick(100, 360);
    EXPECT_EQ(0, app.Count(SHELLMSG_ONLINE_PLAY)) << "a bad host address";
    FormErase(15);
    FormType("127.0.0.1");
    FormClick(380, 136);  // port
    FormErase(5);
    FormType("70000");
    FormClick(100, 360);
    EXPECT_EQ(0, app.Count(SHELLMSG_ONLINE_PLAY)) << "a bad port";
    FormErase(5);
    FormType("47611");
    FormClick(100, 360);
    EXPECT_EQ(1, app.Count(SHELLMSG_ONLINE_PLAY));
    Frames(2);
    // The choices come back on the next visit through the browser state.
    s = Open();
    Frames(2);
    ASSERT_NE(nullptr, s->Module());
    BSTR state = nullptr;
    // The returned string belongs to the caller, so it is copied into `text` before it is freed.
    // "host=0" is the choice to join made on the first visit.
    ASSERT_EQ(S_OK, s->GameObject()->get_BrowserState(&state));
    const std::string text = platform::AnsiFromBstr(state);
    SysFreeString(state);
    EXPECT_NE(std::string::npos, text.find("address=127.0.0.1"));
    EXPECT_NE(std::string::npos, text.find("port=47611"));
    EXPECT_NE(std::string::npos, text.find("host=0"));
    s->GameObject()->Quit();
    Frames(2);
}

// ---- connection status -------------------------------------------------------------------------------

class StatusTest : public OnlineFixture {
protected:
    // The wait clock reads the program clock: hold it still so that a slow
    // build does not age the stamps between setting and checking them.
    void SetUp() override {
        OnlineFixture::SetUp();
        platform::SetFixedStep(10);
    }
    void TearDown() override {
        // The fixed step is process-wide, so it is set back to 0 for the tests that follow.
        platform::SetFixedStep(0);
        OnlineFixture::TearDown();
    }
    ConnectionStatusShell* OpenStatus() {
        auto* s = new ConnectionStatusShell();
        app.AddChildAndStart(s);
        return s;
    }
    bool Running(CShell* s) {
        for (POSITION p = app.GetChildren()->GetHeadPosition(); p;)
            if (app.GetChildren()->GetNext(p) == s) return true;
        return false;
    }
    // Hands the message straight to the screen instead of queueing it, so its effect on the wait
    // clock can be checked on the next line without a frame.
    void Send(ConnectionStatusShell* s, int message) {
        MessageInput in{0, message, 0, 0};
        s->OnMessage(&in);
    }
};

TEST_F(StatusTest, TimeOutIsStrictlyAfterFortySecondsAndFiresOnce) {
    app.ClearStates();
    ConnectionStatusShell* s = OpenStatus();
    EXPECT_EQ(1u, s->WaitClock().NumStamps(0));
    // Sets the waiting time directly instead of waiting: 40000 must pass and 40001 must fire,
    // which pins the comparison to "greater than".
    s->WaitClock().SetTime(0, 40000);
    Frames(2);
    EXPECT_TRUE(boxes.texts.empty()) << "40000 ms is not yet too long";
    ASSERT_TRUE(Running(s));
    s->WaitClock().SetTime(0, 40001);
    app.Update();
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(std::string(GetString(2800)), boxes.texts[0]);
    EXPECT_EQ(std::string(GetString(27458)), boxes.captions[0]);
    EXPECT_TRUE(AppQueued(APPSHELL_AFTER_GAME));
    EXPECT_FALSE(Running(s));
    Frames(3);
    EXPECT_EQ(1u, boxes.texts.size()) << "once only";
}

// "Connecting..." stands beside its bar, not over it, and its words fit.
TEST_F(StatusTest, StatusTextStandsClearOfTheBar) {
    ConnectionStatusShell* s = OpenStatus();
    ASSERT_NE(s->GetPanel(), nullptr);
    ASSERT_NE(s->GetPanel()->GetFrame(), nullptr);
    const CRect bar = s->GetPanel()->GetFrame()->GetRect();
    const CRect text = s->GetStatusInfo()->GetRect();
    // An empty rectangle intersects nothing, so without this a bar of no height would pass the
    // overlap check.
    EXPECT_GT(bar.Height(), 0);
    CRect both;
    EXPECT_FALSE(both.IntersectRect(&bar, &text)) << "text " << text.top << ".." << text.bottom << ", bar "
                                                  << bar.top << ".." << bar.bottom;
    EXPECT_TRUE(text.top >= 0 && text.bottom <= 600 && text.left >= 0 && text.right <= 800);
}

// Opening the screen makes the first stamp and this test adds a second. Even 50000 ms, well past
// the limit, then does nothing, because the time-out demands a count of exactly one.
TEST_F(StatusTest, TimeOutOnlyWithExactlyOneStamp) {
    ConnectionStatusShell* s = OpenStatus();
    s->WaitClock().Stamp(0);
    s->WaitClock().SetTime(0, 50000);
    Frames(2);
    EXPECT_TRUE(boxes.texts.empty()) << "two stamps";
    EXPECT_TRUE(Running(s));
}

TEST_F(StatusTest, LoginTimeOutClosesAtOnceWithoutABox) {
    ConnectionStatusShell* s = OpenStatus();
    Send(s, SHELLMSG_LOGIN_TIMEOUT);
    // With no stamps left the forty-second rule cannot fire either, so the screen closes without
    // the time-out's box.
    EXPECT_EQ(0u, s->WaitClock().NumStamps(0));
    Frames(1);
    EXPECT_FALSE(Running(s));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(StatusTest, ClientTakesTheSettingsAndChecksTheCourse) {
    // Without a connection this machine is no host: 1116 is not its message.
    app.ClearStates();
    ConnectionStatusShell* s = OpenStatus();
    Send(s, SHELLMSG_ALL_JOINED);
    Frames(1);
    EXPECT_TRUE(Running(s));

    // The settings arrive, but the course is not installed here.
    settings->CourseGuid(GUID{1, 2, 3, {4}});
    // Just below the limit, so the box that appears has to come from the course check. The caption
    // differs too: 27459 here, 27458 for the time-out.
    s->WaitClock().SetTime(0, 39990);
    Send(s, 2);
    Frames(1);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(std::string(GetString(27475)), boxes.texts[0]);
    EXPECT_EQ(std::string(GetString(27459)), boxes.captions[0]);
    EXPECT_TRUE(AppQueued(APPSHELL_AFTER_GAME));
    EXPECT_FALSE(Running(s));

    // An installed course: on to the pairings; the time-out can no longer fire.
    CCourseManager* courses = CGolfKernel::GetKernel()->CourseManager();
    ASSERT_TRUE(courses && courses->GetNumCourses() > 0);
    settings->CourseGuid(courses->GetCourseInfo(0)->GetGuid());
    boxes.texts.clear();
    app.ClearStates();
    s = OpenStatus();
    Send(s, 2);
    // The order matters: the settings arrive first, and only then is the clock set past the limit.
    // The one update must lead to the pairings, with no box and no APPSHELL_AFTER_GAME queued.
    s->WaitClock().SetTime(0, 45000);
    app.Update();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(AppQueued(APPSHELL_PAIRINGS));
    EXPECT_FALSE(AppQueued(APPSHELL_AFTER_GAME));
    EXPECT_FALSE(Running(s));
}

}  // namespace
