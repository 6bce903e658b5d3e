// The options screen: the pages' values reaching the engine settings, OK
// saving and Cancel restoring, the sound page's snapping, the video page's
// mode rules, out-of-table values, and the messages a game hears.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/ScrollBar.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"
#include "engine/TextRes.h"
#include "frontend/OptionPages.h"
#include "frontend/OptionShell.h"
#include "frontend/RenderSettingsShell.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"
#include "tests/frontend/screen_fixture.h"
#include "tests/support/ShellQuery.h"

namespace golfsim {
// The tests empty the log just before the step they measure, so that SoundLog() can be compared
// whole with the calls they expect.
void ClearSoundLog();
}

namespace {

using frontend_test::ScreenTest;
namespace ts = testing_support;

// Records the shell messages that walk the tree.
class Listener : public CGolfShell {
public:
    // The message is noted before the base class handles it and the base's result is returned, so
    // listening does not change how a message travels. A null input is passed on without being
    // recorded.
    bool OnMessage(const MessageInput* input) override {
        if (input) heard.push_back(input->message);
        return CGolfShell::OnMessage(input);
    }
    // Message codes in order of arrival, repeats kept, because tests both count them and check
    // their order.
    std::vector<int> heard;
};

// Gives each test a registered display and a stored, known set of options, then helpers that act
// on the pages as their controls would. The tests read results from the same settings objects the
// screen works on, or from a fresh load when they need to know what was stored.
class OptionsTest : public ScreenTest {
protected:
    // Music volume 60 is the starting value that the sound and cancel tests rely on. The log is
    // cleared last, so nothing logged during set-up shows up in a test.
    void SetUp() override {
        ScreenTest::SetUp();
        SetDisplay(&display);
        machine = CSystemCommand().GetMachineSettings();
        render = CSystemCommand().GetRenderSettings();
        ASSERT_TRUE(machine && render);
        // Both objects as stored, so the registry files hold them.
        machine->MusicVolume(60);
        ASSERT_TRUE(machine->SaveToRegistry());
        ASSERT_TRUE(render->SaveToRegistry());
        golfsim::ClearSoundLog();
    }
    // The screens are removed while the display is still registered. The pointer is cleared after
    // that because the display is a member and dies with the fixture.
    void TearDown() override {
        app->RemoveAllChildren();
        SetDisplay(nullptr);
        ScreenTest::TearDown();
    }
    // Returns null when the screen did not open, so callers assert on it first. The front end has
    // to be entered before the state runs, since that decides which form of the screen opens: the
    // front end closes with DLGCMD_OK, a round with kOkCode.
    OptionShell* OpenOptions(bool frontEnd) {
        if (frontEnd) app->EnterFrontEnd(false);
        Run(APPSHELL_OPTIONS);
        OptionShell* o = Open<OptionShell>();
        if (o) Frame(10);  // the course page reads back its golfer list
        return o;
    }
    // The index is the page's place in the shell, not its tab code: 0 is video, 1 course, 2 game
    // and 4 sound. A page of another class gives null.
    template <class P>
    P* Page(OptionShell* o, int index) {
        return dynamic_cast<P*>(o->GetPage(index));
    }
    // As a control does: the state set, then the page told.
    static void Tick(PropertyTab* page, CButtonShell* box, bool down, int code) {
        box->SetState(down ? BUTTONSTATE_DOWN : BUTTONSTATE_UP);
        page->GotoState(code);
    }
    // The entry is set before the code is sent because the code only says which control changed;
    // the page has to read the new value from the list itself.
    static void Choose(PropertyTab* page, ComboBoxShell* list, int entry, int code) {
        list->SetSelection(entry, false);
        page->GotoState(code);
    }
    // The position runs from 0 to 1. The default code stands for a drag still under way; a test
    // that needs the end of the drag sends CTRL_SCROLL_RELEASE itself.
    static void Drag(PropertyTab* page, CScrollBarShell* slider, float p, int code = CTRL_SCROLL_TRACK) {
        slider->PlaceThumb(p);
        page->GotoState(code);
    }
    // The whole text is returned, so a comparison before and after catches a change to any stored
    // setting, not just those a test names.
    std::string MachineFile() { return ts::ReadFile(dir.File("machine.txt")); }
    std::string UserFile() { return ts::ReadFile(dir.File("user.txt")); }

    // Registered by address in SetUp, so it has to outlive every screen a test opens.
    CDisplay display;
    // Both pointers come from CSystemCommand in SetUp and are not deleted here. A change made
    // through them is a change to the options in use.
    CMachineSettings* machine = nullptr;
    CRenderSettings* render = nullptr;
};

TEST(SoundVolumes, SliderPositionsSnapToSilenceAndFullVolume) {
    const struct {
        float position;
        int volume;
    } cases[] = {{0.0f, 0},   {0.05f, 0},   {0.054f, 0},  {0.06f, 6},   {0.5f, 50},
                 {0.495f, 50}, {0.98f, 98}, {0.984f, 98}, {0.985f, 100}, {1.0f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SoundOptions::Snap(SoundOptions::VolumeFromPosition(c.position)), c.volume);
    }
}

// The memory cases bracket the limits: mode 5 is refused at 24 MiB and allowed at 32, mode 3 is
// refused at 8 and allowed at 24. The software case passes with 0 bytes, so memory does not count
// there, yet without a record even software may not use depth 1.
TEST(VideoModes, HardwareInfoDecidesTheHighestMode) {
    HardwareInfo record;
    const struct {
        const char* what;
        bool hasRecord;
        uint32_t vram;
        int mode, depth;
        bool software;
        bool allowed;
    } cases[] = {
        {"no record: mode 3 at depth 0", false, 0, 3, 0, false, true},
        {"no record: mode 5 refused", false, 0, 5, 0, false, false},
        {"no record: depth 1 refused", false, 0, 1, 1, true, false},
        {"24 MiB: mode 5 refused", true, 24u << 20, 5, 0, false, false},
        {"24 MiB: mode 3 allowed", true, 24u << 20, 3, 1, false, true},
        {"32 MiB: mode 5 allowed", true, 32u << 20, 5, 0, false, true},
        {"8 MiB: only mode 1", true, 8u << 20, 3, 0, false, false},
        {"8 MiB: mode 1", true, 8u << 20, 1, 0, false, true},
        {"software: any listed mode", true, 0, 5, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled in for every case, but it has no effect where a null record is passed below.
        record.videoMemory = c.vram;
        EXPECT_EQ(VideoOptions::RecordAllows(c.hasRecord ? &record : nullptr, static_cast<ScreenModeE>(c.mode),
                                             static_cast<BitDepthE>(c.depth), c.software),
                  c.allowed);
    }
}

// Stored settings may hold values that no list entry stands for, and each lookup must still give a
// valid index. Chipping distances are in inches, 180 to an entry, so 2160 / 180 - 1 is 11, the
// last one.
TEST(GameOptionEntries, OutOfTableValuesSelectInsideTheLists) {
    EXPECT_EQ(GameOptions::ChippingEntry(180), 0);
    EXPECT_EQ(GameOptions::ChippingEntry(2160), 11);
    EXPECT_EQ(GameOptions::ChippingEntry(1000), 4) << "not a multiple of 180: quotient rounded down, minus 1";
    // 0 / 180 - 1 would be -1, so the result is held at the first entry.
    EXPECT_EQ(GameOptions::ChippingEntry(0), 0);
    // 255 * 36 is 9180, which would give 51 - 1 = 50; it is held at the last entry, 11.
    EXPECT_EQ(GameOptions::ChippingEntry(255 * 36), 11);
    EXPECT_EQ(GameOptions::GridEntry(200), 3);
    // The second argument says that rendering is static. The list is then shorter and entries no
    // longer equal types: type 3 sits at entry 1.
    EXPECT_EQ(GameOptions::CameraEntry(3, true), 1);
    EXPECT_EQ(GameOptions::CameraEntry(1, true), 0) << "a dynamic type under static rendering";
    EXPECT_EQ(GameOptions::CameraEntry(7, false), 3);
    // Entry n means (n + 1) * 180 inches: entry 0 is 180 inches or 15 feet, and entry 11 is 2160
    // inches or 60 yards.
    EXPECT_EQ(std::string(GameOptions::ChippingText(0)), "Chip inside 15 feet.");
    EXPECT_EQ(std::string(GameOptions::ChippingText(11)), "Chip inside 60 yards.");
}

// Two kinds of option live on this page: those written to the machine settings as soon as a
// control changes, and the camera script, which is held by the page until OK.
TEST_F(OptionsTest, GamePageWritesTheMachineAtOnceAndTheCameraAtAccept) {
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetPageIndex(), 1);
    o->GotoState(OptionShell::kGameTab);
    auto* game = Page<GameOptions>(o, 2);
    ASSERT_TRUE(game && game->IsActive());

    // List 29512 sets the grid, 29513 the chipping distance and 29514 the camera script; box 29516
    // sets the overhead view and 29527 the motion frequency. Entry 0 of the chipping list is 180
    // inches.
    Choose(game, game->GetList(29512), 3, 29512);
    Choose(game, game->GetList(29513), 0, 29513);
    Choose(game, game->GetList(29514), 3, 29514);
    Tick(game, game->GetBox(29516), true, 29516);
    Tick(game, game->GetBox(29527), true, 29527);
    EXPECT_EQ(machine->ShowGrid(), 3);
    EXPECT_EQ(machine->ChippingDistance(), 180u);
    EXPECT_TRUE(machine->ShowOverhead());
    EXPECT_EQ(machine->GetMotionFrequency(8, true), 3);
    EXPECT_EQ(static_cast<int>(render->CameraScriptType()), 0) << "the camera waits for accept";

    o->GotoState(DLGCMD_OK);
    EXPECT_EQ(static_cast<int>(render->CameraScriptType()), 3);
    // Kept: a fresh load of both objects finds them.
    CMachineSettings loaded;
    ASSERT_TRUE(loaded.LoadFromRegistry());
    EXPECT_EQ(loaded.ShowGrid(), 3);
    EXPECT_EQ(loaded.ChippingDistance(), 180u);
    CRenderSettings loadedRender;
    ASSERT_TRUE(loadedRender.LoadFromRegistry());
    EXPECT_EQ(static_cast<int>(loadedRender.CameraScriptType()), 3);
    // A frame is run before the screen is looked up, so that the close asked for by OK has been
    // carried out.
    Frame();
    EXPECT_EQ(Open<OptionShell>(), nullptr);
    EXPECT_EQ(std::vector<int>{APPSHELL_MAIN_MENU}, Queue(*app));
}

// A full disk at OK: the box says the options were not saved and the screen
// stays open over a registry that still holds the old options. OK again
// (room made) saves and closes; Cancel puts the old options back.
struct FailedSave {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from row to row.
    const char* what;
    bool frontEnd;
    // The code that accepts the options: DLGCMD_OK in the front end, OptionShell::kOkCode in a
    // round.
    int ok;
    // True sends the accept code a second time once there is room; false cancels instead.
    bool retry;
};

class OptionsFailedSave : public OptionsTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(OptionsFailedSave, KeepsTheScreenOpenOverTheStoredOptions) {
    const FailedSave& c = GetParam();
    // Grid 0 is stored first so that it differs from the 3 chosen below; the value found later
    // then tells which set of options survived.
    machine->ShowGrid(static_cast<GridShowE>(0));
    ASSERT_TRUE(machine->SaveToRegistry());
    const std::string before = MachineFile();
    OptionShell* o = OpenOptions(c.frontEnd);
    ASSERT_NE(o, nullptr);
    o->GotoState(OptionShell::kGameTab);
    auto* game = Page<GameOptions>(o, 2);
    // The grid goes into the machine settings at once, so from here the options in use hold 3
    // while the registry file still holds 0.
    Choose(game, game->GetList(29512), 3, 29512);
    {
        // The disk is full only inside this block, so the second OK further down has room to
        // write.
        ts::ScopedDiskFull full;
        o->GotoState(c.ok);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(GetString(32120)));
    Frame();
    // Compared by pointer: it has to be the same screen, not one closed and opened again.
    ASSERT_EQ(Open<OptionShell>(), o) << "still open";
    EXPECT_TRUE(Queue(*app).empty());
    // The failed save must leave the file exactly as it was, with no half-written options.
    EXPECT_EQ(MachineFile(), before);
    CMachineSettings stored;
    ASSERT_TRUE(stored.LoadFromRegistry());
    EXPECT_EQ(stored.ShowGrid(), 0);

    o->GotoState(c.retry ? c.ok : static_cast<int>(DLGCMD_CANCEL));
    Frame();
    EXPECT_EQ(Open<OptionShell>(), nullptr);
    // Still one box, the one from the failed save: neither the second OK nor Cancel adds another.
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(stored.LoadFromRegistry());
    EXPECT_EQ(stored.ShowGrid(), c.retry ? 3 : 0);
    EXPECT_EQ(machine->ShowGrid(), stored.ShowGrid()) << "the options in use are the stored ones";
}

// Each row pairs the place the screen is opened from with the accept code used there, once ending
// in Cancel and once in a second OK.
INSTANTIATE_TEST_SUITE_P(Modes, OptionsFailedSave,
                         ::testing::Values(FailedSave{"FrontEndThenCancel", true, DLGCMD_OK, false},
                                           FailedSave{"FrontEndThenOkAgain", true, DLGCMD_OK, true},
                                           FailedSave{"InGameThenCancel", false, OptionShell::kOkCode, false},
                                           FailedSave{"InGameThenOkAgain", false, OptionShell::kOkCode, true}),
                         [](const ::testing::TestParamInfo<FailedSave>& i) { return std::string(i.param.what); });

// Unlike the game page, this page holds its detail values itself. The render settings are checked
// both before and after OK to show when they change.
TEST_F(OptionsTest, CoursePageWritesItsDetailAtAccept) {
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    auto* course = Page<CourseOptions>(o, 1);
    ASSERT_TRUE(course && course->IsActive());
    EXPECT_TRUE(o->HasGolferChangeMark()) << "the golfer list is read back on the first updates";

    // Custom detail, confirmed.
    boxAnswer = IDYES;
    // Choosing custom detail opens a question, which the answer set above accepts; the box count
    // below confirms it was asked once.
    Tick(course, course->GetBox(29556), true, 29556);
    EXPECT_FALSE(course->automatic);
    EXPECT_EQ(boxes.size(), 1u);
    // Far left on every slider.
    for (int i = 0; i < 4; ++i) course->GetSlider(i)->PlaceThumb(0.0f);
    // The code does not say which slider moved, so one is enough after all four have been placed.
    course->GotoState(CTRL_SCROLL_TRACK);
    Tick(course, course->GetBox(29509), false, 29509);
    // 9000 is the size in use before the change; with the slider far left it becomes 1800 at OK.
    EXPECT_EQ(render->HoleLoadSize(), 9000u) << "nothing reaches the engine before accept";

    o->GotoState(DLGCMD_OK);
    EXPECT_EQ(render->HoleLoadSize(), 1800u);
    EXPECT_EQ(render->TreeLODTransition2(), 0u);
    EXPECT_EQ(render->NumberAnimatedTrees(), 0);
    EXPECT_FALSE(render->AllowFog());
    // Custom detail has to be recorded as well as the values, or the settings would still be
    // marked automatic.
    EXPECT_FALSE(render->UseAutoSettings());
    CRenderSettings loaded;
    ASSERT_TRUE(loaded.LoadFromRegistry());
    EXPECT_EQ(loaded.HoleLoadSize(), 1800u);
}

// The box is already down when the question is asked, so on a No the page has to restore both
// buttons itself: 29555 checked again and 29556 cleared.
TEST_F(OptionsTest, CustomDetailRefusedKeepsAutomatic) {
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    auto* course = Page<CourseOptions>(o, 1);
    boxAnswer = IDNO;
    Tick(course, course->GetBox(29556), true, 29556);
    EXPECT_TRUE(course->automatic);
    EXPECT_TRUE(course->GetBox(29555)->IsChecked());
    EXPECT_FALSE(course->GetBox(29556)->IsChecked());
    EXPECT_TRUE(course->GetSlider(1)->IsDisabled()) << "automatic detail leaves only the frame rate";
    EXPECT_FALSE(course->GetSlider(0)->IsDisabled());
}

// The page treats music apart from the other three volumes. With the music slider unmoved every
// volume is stored; with it moved only the music is, and the restart waits until the slider is let
// go.
TEST_F(OptionsTest, SoundSlidersStoreSnappedVolumesAndRestartTheMusic) {
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    o->GotoState(OptionShell::kSoundTab);
    auto* sound = Page<SoundOptions>(o, 4);
    ASSERT_TRUE(sound && sound->IsActive());
    // Index 1 is the music, here still at the 60 stored by SetUp.
    EXPECT_EQ(sound->volumes[1], 60);

    // Music unchanged: all four are read and snapped.
    sound->GetSlider(0)->PlaceThumb(0.04f);
    sound->GetSlider(2)->PlaceThumb(0.99f);
    sound->GetSlider(3)->PlaceThumb(0.5f);
    // 0.04 is 4 percent and snaps to 0, 0.99 snaps to 100 and 0.5 stays at 50.
    sound->GotoState(CTRL_SCROLL_TRACK);
    EXPECT_EQ(machine->AmbientVolume(), 0);
    EXPECT_EQ(machine->TVAnnounceVolume(), 100);
    EXPECT_EQ(machine->CrowdVolume(), 50);

    // A new music volume is stored alone and restarts the music on release.
    golfsim::ClearSoundLog();
    // The crowd slider is moved without telling the page. If the music change read it too, the
    // crowd volume would become 20 instead of staying at 50.
    sound->GetSlider(3)->PlaceThumb(0.2f);
    Drag(sound, sound->GetSlider(1), 0.8f);
    EXPECT_EQ(machine->MusicVolume(), 80);
    EXPECT_EQ(machine->CrowdVolume(), 50) << "only the music is read while it changes";
    EXPECT_TRUE(sound->IsMusicPending());
    sound->GotoState(CTRL_SCROLL_RELEASE);
    EXPECT_FALSE(sound->IsMusicPending());
    // The stop comes before the start, and the same music, state 9, is started again.
    EXPECT_EQ(golfsim::SoundLog(), (std::vector<std::string>{"music stop", "music 9"}));

    // Down to silence: the music stops when the page is left.
    golfsim::ClearSoundLog();
    // 0.03 is 3 percent, which snaps to 0. No release code follows, so leaving the page has to
    // finish the change, and with no volume it stops the music without starting it again.
    Drag(sound, sound->GetSlider(1), 0.03f);
    EXPECT_EQ(machine->MusicVolume(), 0);
    o->GotoState(OptionShell::kGameTab);
    EXPECT_EQ(golfsim::SoundLog(), (std::vector<std::string>{"music stop"}));
}

// The test changes something on several pages, including values that reach the settings at once,
// then checks that Cancel restores the options in use, both files and the music.
TEST_F(OptionsTest, CancelPutsEverythingBackAndWritesNothing) {
    // A hardware test has run (the course page's Defaults choose the display
    // mode again, and only a tested machine may use its colour depth).
    HardwareInfo record;
    record.videoMemory = 64u << 20;
    ASSERT_TRUE(record.WriteToRegistry());
    // Music has to be playing before the screen opens, since Cancel brings back what the screen
    // found.
    CSoundCommand().StartMusic(static_cast<MusicState>(9));
    render->HWSpeedTestSetStatic(false);
    render->SetVideoMode(static_cast<ScreenModeE>(1));
    render->SetBitDepth(static_cast<BitDepthE>(0));
    ASSERT_TRUE(render->SaveToRegistry());
    // Taken after the last save above, so any later difference in the files comes from the options
    // screen.
    const std::string machineBefore = MachineFile(), userBefore = UserFile();
    // Copies by value, because the screen changes the objects behind the two pointers.
    const CMachineSettings machineCopy = *machine;
    const CRenderSettings renderCopy = *render;

    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    auto* course = Page<CourseOptions>(o, 1);
    o->GotoState(OptionShell::kDefaultsCode);  // the course page's defaults reach the render settings at once
    course->GetSlider(2)->PlaceThumb(0.0f);
    course->GotoState(CTRL_SCROLL_TRACK);

    o->GotoState(OptionShell::kVideoTab);
    auto* video = Page<VideoOptions>(o, 0);
    ASSERT_TRUE(video && video->IsActive());
    Choose(video, video->GetList(0), 0, 29536);  // software
    EXPECT_TRUE(render->SoftwareMode());

    o->GotoState(OptionShell::kGameTab);
    auto* game = Page<GameOptions>(o, 2);
    Choose(game, game->GetList(29512), 0, 29512);
    o->GotoState(OptionShell::kSoundTab);
    auto* sound = Page<SoundOptions>(o, 4);
    // The drag to 0 makes the sound page stop the music when it is left, which gives Cancel
    // something to start again.
    Drag(sound, sound->GetSlider(1), 0.0f);
    o->GotoState(OptionShell::kCourseTab);  // leaving the sound page stops the music
    int state = -1;
    EXPECT_FALSE(CSoundCommand::GetMusic(&state, nullptr));

    o->GotoState(DLGCMD_CANCEL);
    Frame();
    EXPECT_EQ(Open<OptionShell>(), nullptr);
    EXPECT_EQ(std::vector<int>{APPSHELL_MAIN_MENU}, Queue(*app));
    // The files are compared as text, so even an option this test never touched would show if it
    // were written.
    EXPECT_EQ(MachineFile(), machineBefore);
    EXPECT_EQ(UserFile(), userBefore);
    EXPECT_EQ(machine->ShowGrid(), machineCopy.ShowGrid());
    EXPECT_EQ(machine->MusicVolume(), 60);
    EXPECT_EQ(render->SoftwareMode(), renderCopy.SoftwareMode());
    EXPECT_EQ(render->HoleLoadSize(), renderCopy.HoleLoadSize());
    EXPECT_EQ(render->DynamicCameras(), renderCopy.DynamicCameras());
    EXPECT_TRUE(CSoundCommand::GetMusic(&state, nullptr));
    EXPECT_EQ(state, 9) << "the music the screen found plays again";
}

// The record has to be written before the screen opens. With 24 MiB the page allows mode 3 but not
// mode 5, and a refusal must leave both the lists and the render settings at the last accepted
// mode.
TEST_F(OptionsTest, VideoPageRefusesWhatTheHardwareRecordForbids) {
    HardwareInfo record;
    record.videoMemory = 24u << 20;
    ASSERT_TRUE(record.WriteToRegistry());
    render->SetSoftware(false);
    render->UseStaticMode(false);
    render->DynamicCameras(true);
    render->SetVideoMode(static_cast<ScreenModeE>(1));
    render->SetBitDepth(static_cast<BitDepthE>(0));

    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    Listener* listener = new Listener;
    // Added once the screen is open, so it hears only what follows and not the messages of the
    // opening.
    app->AddChildAndStart(listener);
    o->GotoState(OptionShell::kVideoTab);
    auto* video = Page<VideoOptions>(o, 0);
    ASSERT_TRUE(video->AllModesListed());
    ASSERT_EQ(video->ModeCount(), 3);
    EXPECT_TRUE(video->IsDynamicRenderer());

    // With three modes listed, entry 2 is mode 5, the largest.
    Choose(video, video->GetList(1), 2, 29537);  // mode 5 with 24 MiB
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(video->GetList(1)->GetSelection(0), 0) << "the lists go back to the accepted entries";
    EXPECT_EQ(static_cast<int>(render->VideoMode()), 1);

    Choose(video, video->GetList(1), 1, 29537);  // mode 3 is fine
    EXPECT_EQ(static_cast<int>(render->VideoMode()), 3);

    // Static announces the change once; choosing it again is quiet.
    Choose(video, video->GetList(0), 2, 29536);
    Choose(video, video->GetList(0), 2, 29536);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), SHELLMSG_DETAIL_CHANGED), 1);
    EXPECT_TRUE(render->UseStaticMode());
    EXPECT_FALSE(render->DynamicCameras());
    auto* game = Page<GameOptions>(o, 2);
    // The game page is not the one on show, yet its camera type must already follow the change
    // made on the video page.
    EXPECT_EQ(game->cameraType, 2) << "static rendering has no dynamic camera scripts";
}

// When the mode in use is not one of the usual three, the page adds it to the list. The entries
// then shift, so an index has to be turned into a mode through ModeOf and not by a fixed table.
TEST_F(OptionsTest, VideoPageShowsAndOffersTheModeBeingPlayed) {
    // A fresh install plays 640 x 480, which is not one of the three sizes.
    render->SetSoftware(false);
    render->UseStaticMode(false);
    render->DynamicCameras(true);
    render->SetVideoMode(SCREENMODE_640x480);
    render->SetBitDepth(BITDEPTH_16);
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    o->GotoState(OptionShell::kVideoTab);
    auto* video = Page<VideoOptions>(o, 0);
    ASSERT_TRUE(video && video->IsActive());
    ASSERT_EQ(video->ModeCount(), 4);
    EXPECT_EQ(video->ModeOf(0), SCREENMODE_640x480) << "in size order";
    EXPECT_EQ(video->ModeOf(1), SCREENMODE_800x600);
    EXPECT_EQ(video->GetList(1)->GetSelection(0), 0) << "the box shows the mode being played";
    EXPECT_TRUE(boxes.empty());

    // Entry 2 is 1024 x 768 here; in the three-entry list it would be 1280 x 1024.
    Choose(video, video->GetList(1), 2, 29537);
    EXPECT_EQ(render->VideoMode(), SCREENMODE_1024x768);
    Choose(video, video->GetList(1), 0, 29537);
    EXPECT_EQ(render->VideoMode(), SCREENMODE_640x480) << "and the player can go back to it";

}

// Order matters here, not just the outcome: the list has to be closed before the warning opens.
// Checking afterwards could not tell the two orders apart, so the state is read from inside the
// message box.
TEST_F(OptionsTest, VideoPageWarningOpensOverAClosedList) {
    HardwareInfo record;
    record.videoMemory = 24u << 20;
    ASSERT_TRUE(record.WriteToRegistry());
    render->SetSoftware(false);
    render->UseStaticMode(false);
    render->DynamicCameras(true);
    render->SetVideoMode(SCREENMODE_800x600);
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    o->GotoState(OptionShell::kVideoTab);
    auto* video = Page<VideoOptions>(o, 0);
    ASSERT_NE(video, nullptr);
    ComboBoxShell* modes = video->GetList(1);
    std::vector<bool> openAtBox;
    // This handler takes the place of the fixture's, so the warning is counted in openAtBox and
    // not in boxes. It refers to locals of this test and must not be called after the body
    // returns.
    platform::SetMessageBoxHandler([&](const char*, const char*, UINT) {
        openAtBox.push_back(modes->IsExpanded());
        return IDOK;
    });
    // Opened by hand, because Choose sets the selection directly and never opens the list.
    modes->Expand(true);
    ASSERT_TRUE(modes->IsExpanded());
    Choose(video, modes, 2, 29537);  // 1280 x 1024 with 24 MiB
    // A vector with the single value false checks two things: one warning appeared, and the list
    // was closed at that moment.
    EXPECT_EQ(openAtBox, std::vector<bool>{false}) << "the list closes before its warning shows";
    EXPECT_EQ(modes->GetSelection(0), 0);
    EXPECT_EQ(render->VideoMode(), SCREENMODE_800x600);
}

// In a round the display mode cannot be changed, so the video tab is disabled, and accepting
// announces the new options to the running game by messages instead of queueing a state.
TEST_F(OptionsTest, InGameAcceptTellsTheGameAndHasNoVideoTab) {
    OptionShell* o = OpenOptions(false);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->IsFrontEnd());
    EXPECT_TRUE(o->GetTabButton(OptionShell::kVideoTab)->IsDisabled());
    Listener* listener = new Listener;
    app->AddChildAndStart(listener);
    o->GotoState(OptionShell::kOkCode);
    const std::vector<int> expected = {SHELLMSG_OVERHEAD_VIEW, SHELLMSG_MINI_SCORE, SHELLMSG_DYNAMIC_CAMERAS_CHANGED};
    std::vector<int> heard;
    // Other messages are left out but order and repeats are kept, so a missing, doubled or swapped
    // announcement still fails the comparison.
    for (int m : listener->heard)
        if (m == expected[0] || m == expected[1] || m == expected[2]) heard.push_back(m);
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(o->HasGolferChangeMark());
    EXPECT_TRUE(Queue(*app).empty()) << "in game the result stays 0";
}

// Every control the options screen shows lies on the window: in a round on
// a 640 x 480 window the 800 x 600 layout is centred on it; an 800 x 600
// window and the front end keep the layout where it is.
TEST_F(OptionsTest, EveryShownControlLiesOnTheWindow) {
    const struct {
        ScreenModeE mode;
        bool frontEnd;
        // On 640 x 480 the layout moves by (640 - 800) / 2 = -80, so 523 becomes 443. A value of
        // -1 skips the check, as the front end uses its standard OK button.
        int okLeft;  // where OK's left edge lands (523 in the layout)
    } cases[] = {{SCREENMODE_640x480, false, 443}, {SCREENMODE_800x600, false, 523}, {SCREENMODE_800x600, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.frontEnd ? " front end" : " in a round"));
        ASSERT_EQ(display.SetMode(c.mode, BITDEPTH_32, true, c.frontEnd), S_OK);
        // Read after SetMode, since the rectangle depends on the mode just set.
        const CRect window = display.FullScreenRect();
        OptionShell* o = OpenOptions(c.frontEnd);
        ASSERT_NE(o, nullptr);
        for (int tab : {OptionShell::kCourseTab, OptionShell::kGameTab, OptionShell::kSoundTab}) {
            // SwitchPage takes a page index, not a tab code, so the tabs are mapped to pages 1, 2
            // and 4.
            o->SwitchPage(tab == OptionShell::kCourseTab ? 1 : tab == OptionShell::kGameTab ? 2 : 4);
            int shown = 0;
            for (CAnimatedControlShell* control : ts::ChildrenOf<CAnimatedControlShell>(*o)) {
                if (!control->IsShown()) continue;
                // The front end's standard OK and Cancel keep their place, 3 below the edge.
                if (auto* b = dynamic_cast<CButtonShell*>(control); b && (b->GetId() == 29005 || b->GetId() == 29001))
                    continue;
                ++shown;
                const CRect r(*control->GetRect());
                CRect on;
                // The part of a control inside the window equals the whole control only if nothing
                // sticks out, so comparing the two tests all four edges at once.
                on.IntersectRect(&r, &window);
                EXPECT_EQ(on, r) << "control at " << r.left << "," << r.top << ".." << r.right << "," << r.bottom;
            }
            // Guards against an empty pass: with no controls shown, the loop above would check
            // nothing.
            EXPECT_GT(shown, 5) << tab;
        }
        if (c.okLeft >= 0) {
            CButtonShell* ok = nullptr;
            for (CButtonShell* b : ts::ChildrenOf<CButtonShell>(*o))
                if (static_cast<int>(b->GetId()) == OptionShell::kOkCode) ok = b;
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->GetRect()->left, c.okLeft);
        }
        // The screen is taken down before the next case changes the display mode, and the front
        // end is left again so that a later case starts outside it.
        app->RemoveAllChildren();
        if (c.frontEnd) app->LeaveFrontEnd();
    }
}

// With the music at 0, leaving the sound page would log a stop. An empty log therefore shows that
// choosing the current tab does not count as leaving.
TEST_F(OptionsTest, TheSamePageTabDoesNothing) {
    OptionShell* o = OpenOptions(true);
    ASSERT_NE(o, nullptr);
    o->GotoState(OptionShell::kSoundTab);
    auto* sound = Page<SoundOptions>(o, 4);
    golfsim::ClearSoundLog();
    Drag(sound, sound->GetSlider(1), 0.0f);
    o->GotoState(OptionShell::kSoundTab);
    EXPECT_TRUE(golfsim::SoundLog().empty()) << "no apply for the page already shown";
    EXPECT_TRUE(sound->IsActive());
}

// A viewed player's id must match a real game before the shell takes it over. One id is too high
// and one is negative, and both leave the viewed game at -1.
TEST_F(OptionsTest, ViewedPlayerIdsNameARealGame) {
    auto* shell = new RenderSettingsShell(false);
    app->AddChildAndStart(shell);
    int32_t ids[2] = {77, 0};
    // The message carries the address of the ids, not a copy, so the array has to stay alive while
    // it is handled. The second call sees the changed id through the same message.
    MessageInput m{0, SHELLMSG_VIEWED_PLAYER, 0, reinterpret_cast<intptr_t>(ids)};
    shell->OnMessage(&m);
    EXPECT_EQ(shell->GetViewedGame(), -1) << "no game 77";
    ids[0] = -3;
    shell->OnMessage(&m);
    EXPECT_EQ(shell->GetViewedGame(), -1);
}

}  // namespace
