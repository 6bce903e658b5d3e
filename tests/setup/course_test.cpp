// The course settings screen over the demo install folder's course: the
// weather presets and their draws, the conditions the controls give on OK,
// the course found by its id (and refused when missing), "Save\Custom"
// written and read back, and where Back leads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/CycleText.h"
#include "controls/ListBox.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "platform/files.h"
#include "setup/CourseSettingsShell.h"
#include "setup_fixture.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"
#include "tests/support/BoxLog.h"
#include "tests/support/TestSupport.h"

namespace {

using setup_test::SetupFixture;
namespace ts = testing_support;

using testing_support::BoxLog;

BoxLog boxes;

// Scripted draws: each call notes its range and takes the next answer.
std::vector<int> drawRanges;
std::vector<int> drawAnswers;
int ScriptedDraw(int n) {
    drawRanges.push_back(n);
    if (drawAnswers.empty()) return 0;
    int v = drawAnswers.front();
    drawAnswers.erase(drawAnswers.begin());
    return v;
}

struct CourseConditions {
    int green, rough, wind, sky;
    bool operator==(const CourseConditions&) const = default;
};
CourseConditions Of(const CGameSettings& s) { return {s.GreenCond(), s.RoughLength(), s.WindSpeed(), s.SkyType()}; }

TEST(WeatherPresets, DrawOrderAndValues) {
    struct Case {
        int preset;
        std::vector<int> answers;
        std::vector<int> ranges;  // green, rough, wind, sky draws in order
        CourseConditions expected;
    };
    const Case cases[] = {
        {1, {0, 2, 0, 0}, {2, 3, 2, 2}, {4, 3, 2, 3}},
        {1, {1, 0, 1, 1}, {2, 3, 2, 2}, {3, 1, 1, 1}},
        {2, {1, 2, 0}, {3, 3, 2}, {3, 2, 3, 1}},
        {2, {0, 0, 1}, {3, 3, 2}, {3, 1, 1, 3}},
        {3, {2, 0, 0}, {3, 2, 2}, {2, 3, 4, 4}},
        {3, {0, 1, 1}, {3, 2, 2}, {2, 1, 5, 3}},
        {4, {1, 1, 0}, {3, 2, 2}, {1, 2, 2, 6}},
        {4, {0, 0, 1}, {3, 2, 2}, {1, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(c.preset));
        CGameSettings s;
        drawRanges.clear();
        drawAnswers = c.answers;
        CourseSettingsShell::DrawWeatherPreset(&s, c.preset, ScriptedDraw);
        EXPECT_EQ(drawRanges, c.ranges);
        EXPECT_EQ(Of(s), c.expected);
    }
    CGameSettings s;
    CourseConditions before = Of(s);
    drawRanges.clear();
    CourseSettingsShell::DrawWeatherPreset(&s, 5, ScriptedDraw);
    EXPECT_TRUE(drawRanges.empty());
    EXPECT_EQ(Of(s), before) << "only presets 1 to 4 draw";
}

TEST(Readme, LinesJoinedAndBounded) {
    const char text[] = "Line one\r\nLine\0 two\n";
    EXPECT_EQ(CourseSettingsShell::JoinReadme(text, sizeof text - 1), "Line one\nLine two\n");
    std::string big(CourseSettingsShell::kMaxReadme * 2, 'a');
    EXPECT_EQ(CourseSettingsShell::JoinReadme(big.data(), big.size()).size(), CourseSettingsShell::kMaxReadme);
}

class CourseTest : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        boxes.texts.clear();
        boxes.captions.clear();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_TRUE(CreateDirectoryA("Save", nullptr));
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        courses = kernel.CourseManager();
        ASSERT_EQ(courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()), 1);
        demo = courses->GetCourseInfo(0)->GetGuid();
        settings->GameType(PLAYGOLF_STANDARD);
        settings->UserMode(USERMODE_NORMAL);
        settings->CourseGuid(demo);
        golfsim::ClearSoundLog();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        SetupFixture::TearDown();
    }
    CourseSettingsShell* Open() {
        screen = new CourseSettingsShell(&app);
        screen->SetRandomSource(ScriptedDraw);
        app.AddChildAndStart(screen);
        Frames(3);
        return screen;
    }
    CourseInfoC* Demo() { return courses->GetCourseInfo(0); }
    CourseConditions Defaults() {
        CourseInfoC* c = Demo();
        return {c->GetDefaultGreenCond(), c->GetDefaultRoughLength(), c->GetDefaultWindSpeed(),
                c->GetDefaultSkydome()};
    }
    CourseConditions Shown() {
        return {screen->GetCondition(0)->GetIndex() + 1, screen->GetCondition(1)->GetIndex() + 1,
                screen->GetCondition(2)->GetIndex() + 1, screen->GetCondition(3)->GetIndex() + 1};
    }
    static bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

    ts::TempDir dir;
    std::string oldDir;
    CGameSettings* settings = nullptr;
    CCourseManager* courses = nullptr;
    GUID demo{};
    CourseSettingsShell* screen = nullptr;
};

TEST_F(CourseTest, StartSelectsTheSettingsCourseAndItsDefaultsStand) {
    settings->WeatherSelection(2);
    Open();
    ASSERT_NE(screen->GetCurrentCourse(), nullptr);
    EXPECT_TRUE(screen->GetCurrentCourse()->GetGuid() == demo);
    EXPECT_EQ(screen->GetCourseList()->GetSelection(0), 0);
    EXPECT_TRUE(screen->GetWeatherButton(1)->IsChecked()) << "the saved weather choice";
    // The preset drew first, then the course's defaults replaced it.
    EXPECT_FALSE(drawRanges.empty());
    EXPECT_EQ(Of(*settings), Defaults());
    // A default with no entry (the demo course's sky is 0) leaves its control as it was.
    CourseConditions shown = Shown(), defaults = Defaults();
    EXPECT_EQ(shown.green, defaults.green);
    EXPECT_EQ(shown.rough, defaults.rough);
    EXPECT_EQ(shown.wind, defaults.wind);
    if (defaults.sky >= 1 && defaults.sky <= 7) EXPECT_EQ(shown.sky, defaults.sky);
    EXPECT_GE(shown.sky, 1);
    EXPECT_NE(std::find(golfsim::SoundLog().begin(), golfsim::SoundLog().end(), "music 9"), golfsim::SoundLog().end())
        << "no course music ships: the front-end music plays";
    const std::string picture = screen->GetShownPicture();
    EXPECT_EQ(picture.substr(picture.find_last_of("\\/") + 1), "Heathfield.png") << "the course's own picture";
    Shot(screen, "course_settings");
}

TEST_F(CourseTest, ConditionClickChoosesCustomAndOkStoresEntryPlusOne) {
    Open();
    // A click on the green control (mouse): the next entry, and Custom goes down.
    CycleTextShell* green = screen->GetCondition(0);
    int before = green->GetIndex();
    Click(screen, 600, 444);
    EXPECT_EQ(green->GetIndex(), (before + 1) % green->GetCount());
    EXPECT_TRUE(screen->GetWeatherButton(5)->IsChecked());
    EXPECT_FALSE(Exists("Save\\Custom")) << "choosing Custom reads, never writes";
    screen->GetCondition(2)->SetIndex(4);
    screen->GetCondition(3)->SetIndex(6);
    CourseConditions expected = Shown();
    EXPECT_EQ(expected.wind, 5);
    EXPECT_EQ(expected.sky, 7);

    ASSERT_TRUE(screen->OnOK());
    EXPECT_EQ(Of(*settings), expected);
    EXPECT_EQ(settings->WeatherSelection(), 6);
    EXPECT_EQ(app.Count(SHELLMSG_COURSE_CHOSEN), 1);
    EXPECT_TRUE(Exists("Save\\Settings.def"));
    CGameSettings custom;
    ASSERT_TRUE(custom.LoadFromFile("Save\\Custom", true)) << "the custom set is a whole settings file";
    EXPECT_EQ(Of(custom), expected);
    EXPECT_TRUE(custom.CourseGuid() == static_cast<PackedGUID>(demo));
}

// By mouse only, as a person does it: the pointer passes over the lit OK
// button on its way; the weather choice must survive that.
TEST_F(CourseTest, CustomStaysDownWhileThePointerCrossesTheOkButton) {
    Open();
    Click(screen, 600, 444);
    ASSERT_TRUE(screen->GetWeatherButton(5)->IsChecked());
    for (int x = 600; x <= 730; x += 10) {
        MouseInput move = Mouse(WM_MOUSEMOVE, x, 444 + (582 - 444) * (x - 600) / 130);
        screen->OnMouse(&move);
    }
    EXPECT_TRUE(screen->GetWeatherButton(5)->IsChecked()) << "lighting OK is not a weather choice";
    Click(screen, 730, 582);
    Frames(2);
    EXPECT_EQ(settings->WeatherSelection(), 6);
    EXPECT_TRUE(Exists("Save\\Custom"));
    EXPECT_EQ(app.Count(SHELLMSG_COURSE_CHOSEN), 1);
}

TEST_F(CourseTest, WeatherButtonsByMouseAndNoneDownStoresOne) {
    Open();
    // Button 5 draws one of presets 1-4 (answer 2 -> preset 3), then that preset's draws.
    drawRanges.clear();
    drawAnswers = {2, 0, 0, 0};
    RECT* five = screen->GetWeatherButton(4)->GetRect();
    Click(screen, five->left + 5, (five->top + five->bottom) / 2);
    EXPECT_EQ(drawRanges, (std::vector<int>{4, 3, 2, 2}));
    EXPECT_EQ(Of(*settings), (CourseConditions{2, 1, 4, 4}));
    EXPECT_EQ(Shown(), (CourseConditions{2, 1, 4, 4}));
    // A click on the button that is down raises it: no button is down.
    Click(screen, five->left + 5, (five->top + five->bottom) / 2);
    for (int i = 0; i < CourseSettingsShell::kWeatherButtons; ++i) EXPECT_FALSE(screen->GetWeatherButton(i)->IsChecked());
    ASSERT_TRUE(screen->OnOK());
    EXPECT_EQ(settings->WeatherSelection(), 1);
    EXPECT_FALSE(Exists("Save\\Custom"));
}

TEST_F(CourseTest, CustomReadsTheSavedSetWithoutChangingTheSettings) {
    CGameSettings saved;
    saved.GreenCond(5);
    saved.RoughLength(3);
    saved.WindSpeed(1);
    saved.SkyType(7);
    ASSERT_TRUE(saved.SaveToFile("Save\\Custom", false));
    Open();
    CourseConditions inSettings = Of(*settings);
    RECT* custom = screen->GetWeatherButton(5)->GetRect();
    Click(screen, custom->left + 5, (custom->top + custom->bottom) / 2);
    EXPECT_EQ(Shown(), (CourseConditions{5, 3, 1, 7}));
    EXPECT_EQ(Of(*settings), inSettings);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CourseTest, DamagedCustomFileIsReportedAndChangesNothing) {
    const std::string damaged[] = {"", "VOGS", std::string("VOGS\x01\x00\x05\x00", 8) + "BASE\xff\xff\xff\x7f"};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(ts::WriteFile(dir.File("Save/Custom"), bytes));
        boxes.texts.clear();
        if (!screen) Open();
        CourseConditions before = Shown();
        screen->GotoState(COURSESET_CUSTOM);
        EXPECT_EQ(Shown(), before);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("Save/Custom"), std::string::npos) << boxes.texts[0];
    }
}

TEST_F(CourseTest, MissingCourseIsRefusedWithTheEnginesMessage) {
    GUID other = demo;
    other.Data1 ^= 0x5A5A5A5A;
    settings->CourseGuid(other);
    Open();
    EXPECT_EQ(screen->GetCurrentCourse(), nullptr);
    EXPECT_EQ(screen->GetCourseList()->GetSelection(0), -1);
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], static_cast<const char*>(GetString(24815)));
    EXPECT_EQ(app.Count(SHELLMSG_COURSE_CHOSEN), 0);
    EXPECT_FALSE(Exists("Save\\Settings.def")) << "nothing saved";
    // Picking the course in the list (mouse) makes OK go through.
    Click(screen, 150, 228);
    Frames(1);
    ASSERT_NE(screen->GetCurrentCourse(), nullptr);
    EXPECT_TRUE(settings->CourseGuid() == static_cast<PackedGUID>(demo));
    EXPECT_TRUE(screen->OnOK());
    EXPECT_EQ(app.Count(SHELLMSG_COURSE_CHOSEN), 1);
}

TEST_F(CourseTest, CourseWhoseFileIsGoneIsRefusedByName) {
    Open();
    // The list still names it, but its file no longer reads as that course.
    Demo()->fileName = "Data\\Courses\\Missing.crs";
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(Demo()->GetName()), std::string::npos);
}

TEST_F(CourseTest, BackResultsAndMusic) {
    struct Case {
        int gameType;
        int userMode;
        int result;
    };
    for (Case c : {Case{PLAYGOLF_STANDARD, USERMODE_NORMAL, APPSHELL_WHOS_PLAYING},
                   Case{PLAYGOLF_LAN, USERMODE_NORMAL, APPSHELL_GAME_SETUP},
                   Case{PLAYGOLF_PRACTICE, USERMODE_CAREER_PRACTICE, APPSHELL_CAREER_MAIN}}) {
        SCOPED_TRACE(c.result);
        settings->GameType(c.gameType);
        settings->UserMode(c.userMode);
        Open();
        golfsim::ClearSoundLog();
        screen->GotoState(DLGCMD_BACK);
        EXPECT_EQ(screen->GetResult(), c.result);
        ASSERT_FALSE(golfsim::SoundLog().empty());
        EXPECT_EQ(golfsim::SoundLog().back(), "music 9") << "no career music ships either";
        app.RemoveChild(screen);
        screen = nullptr;
    }
}

TEST_F(CourseTest, PracticeTitle) {
    settings->GameType(PLAYGOLF_PRACTICE);
    Open();
    CString title;
    screen->GetTitleText()->GetText(title);
    EXPECT_STREQ(title, GetString(29133));
}

}  // namespace
