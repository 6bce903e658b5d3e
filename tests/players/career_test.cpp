// Career screens: the rule tables, starting an event's settings, the
// calendar's months, the event popup's fee, opponents by play type, the
// career golfer list and its delete, and the career menu's practice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/BaseUtil.h"
#include "engine/CareerCommand.h"
#include "engine/Display.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "frontend/NewbieShell.h"
#include "libs/golfsim/career/CareerFile.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/framebuffer.h"
#include "platform/registry.h"
#include "players/CareerCalendarShell.h"
#include "players/CareerMainShell.h"
#include "players/CareerModeShell.h"
#include "players/CareerRules.h"
#include "players/CareerWidgets.h"
#include "players/PlayerEditSlot.h"
#include "shell/AppStates.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;
namespace career = golfsim::career;
namespace fs = std::filesystem;

// ---- tables ----

TEST(CareerRules, LevelsAndGroups) {
    struct Row {
        int level, text;
        const char *events, *form;
    };
    const Row rows[] = {{0, 29275, "Amateur", "Amateur "},  {1, 29276, "Professional", "Pro "},
                        {2, 29277, "Tour", "Tour "},        {3, 29278, "Champion", "Champ "},
                        {4, 29279, "Master", "Master "},    {5, 0, "Amateur", "Amateur "},
                        {-1, 0, "Amateur", "Amateur "}};
    for (const Row& r : rows) {
        EXPECT_EQ(careerrules::LevelTextId(r.level), r.text) << r.level;
        EXPECT_STREQ(careerrules::LevelEventsName(r.level), r.events);
        EXPECT_STREQ(careerrules::GroupShortForm(r.level), r.form);
    }
    int valid = 0;
    for (const char* form : {"Amateur ", "Pro ", "Tour ", "Champ ", "Master "})
        for (int g = 1; g <= 4; ++g) valid += careerrules::IsValidGroup((std::string(form) + std::to_string(g)).c_str());
    EXPECT_EQ(valid, careerrules::kNumGroups);
    for (const char* name : {"tour 4", "MASTER 1", "pro 2"}) EXPECT_TRUE(careerrules::IsValidGroup(name)) << name;
    for (const char* name : {"Pro 5", "Pro 0", "Amateur1", "Professional 1", "", "Tour 4 ", "..\\Pro 1"})
        EXPECT_FALSE(careerrules::IsValidGroup(name)) << name;
    EXPECT_TRUE(careerrules::IsTopGroup4("tour 4"));
    EXPECT_FALSE(careerrules::IsTopGroup4("Amateur 4"));
    EXPECT_FALSE(careerrules::IsTopGroup4("Pro 4"));
}

TEST(CareerRules, OpponentsByPlayType) {
    const int randoms[18] = {0, 0, 1, 0, 1, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    const bool lists[18] = {false, true, false, true, true, false, true, false, true, true};
    for (int type = 1; type <= 17; ++type) {
        careerrules::OpponentRule rule{};
        ASSERT_TRUE(careerrules::OpponentRuleFor(type, rule)) << type;
        EXPECT_EQ(rule.randomOpponents, randoms[type]) << type;
        EXPECT_EQ(rule.giveList, lists[type]) << type;
    }
    careerrules::OpponentRule rule{};
    EXPECT_FALSE(careerrules::OpponentRuleFor(0, rule));
    EXPECT_FALSE(careerrules::OpponentRuleFor(18, rule));
}

TEST(CareerRules, PlayTypeIconsTextsAndHoles) {
    struct Row {
        int type, icon, status, text;
    };
    const Row rows[] = {{1, 1826, 20396, 30042},  {2, 1818, 20388, 30043},  {7, 1824, 20394, 30044},
                        {13, 1822, 20392, 30047}, {14, 1823, 20393, 31660}, {16, 1823, 20393, 31663},
                        {17, 1823, 20393, 31662}, {0, -1, 0, 0},            {18, -1, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(careerrules::PlayTypeIcon(r.type), r.icon) << r.type;
        EXPECT_EQ(careerrules::PlayTypeStatusText(r.type), r.status) << r.type;
        EXPECT_EQ(careerrules::PlayTypeText(r.type), r.text) << r.type;
    }
    const int holesTexts[8] = {0, 29178, 29179, 29180, 0, 29183, 29182, 29184};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(careerrules::HolesText(1, n), holesTexts[n]) << n;
    EXPECT_EQ(careerrules::HolesText(13, 4), 29183);

    // Holes with a random that always answers the top of its range.
    auto top = [](int n) { return n - 1; };
    struct HoleRow {
        int type, holes, first, last;
    };
    const HoleRow holeRows[] = {{1, 1, 1, 9},   {1, 2, 10, 18},  {1, 3, 1, 18},  {1, 4, 1, 72},
                                {1, 5, 15, 17}, {1, 6, 7, 7},   {1, 7, 7, 12}, {13, 3, 10, 18}};
    for (const HoleRow& h : holeRows) {
        int first = 0, last = 0;
        ASSERT_TRUE(careerrules::HoleRange(h.type, h.holes, top, first, last)) << h.holes;
        EXPECT_EQ(first, h.first) << h.type << "/" << h.holes;
        EXPECT_EQ(last, h.last) << h.type << "/" << h.holes;
    }
    int first = 5, last = 6;
    EXPECT_FALSE(careerrules::HoleRange(1, 0, top, first, last));
    EXPECT_EQ(first, 5);
    const int skills[5] = {0, 1, 8, 3, -2};
    for (int t = 14; t <= 18; ++t) EXPECT_EQ(careerrules::SkillTypeFor(t), skills[t - 14]);
    for (int v = 6; v <= 9; ++v) EXPECT_EQ(careerrules::PinDifficulty(v, top), v - 6);
    EXPECT_EQ(careerrules::PinDifficulty(0, top), 3);
}

TEST(CareerRules, LevelAmountsMonthsAndDays) {
    const int amounts[6][3] = {{100, 50, 100}, {1000, 100, 200}, {5000, 200, 500},
                               {50000, 500, 750}, {500000, 750, 1000}, {0, 0, 0}};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(careerrules::LevelAmount(level), amounts[level][0]);
        EXPECT_EQ(careerrules::LevelLowerAmount(level), amounts[level][1]);
        EXPECT_EQ(careerrules::LevelUpperAmount(level), amounts[level][2]);
    }
    const int second[5] = {0, 31696, 31697, 31798, 31799};
    for (int level = 0; level <= 4; ++level) {
        EXPECT_EQ(careerrules::FirstLevelTextId(level), level ? 31691 + level : 0);
        EXPECT_EQ(careerrules::SecondLevelTextId(level), second[level]);
    }
    EXPECT_EQ(careerrules::MonthNameId(1), 31460);
    EXPECT_EQ(careerrules::MonthNameId(12), 31471);
    EXPECT_EQ(careerrules::MonthNameId(13), 31460);
    EXPECT_EQ(careerrules::DaysInMonth(10, 2004), 31);
    EXPECT_EQ(careerrules::DaysInMonth(2, 2004), 29);
    EXPECT_EQ(careerrules::DaysInMonth(2, 2005), 28);
    EXPECT_EQ(careerrules::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(careerrules::DaysInMonth(4, 2004), 30);
}

// ---- screens over a career golfer "Ann" ----

namespace {

career::Event MakeEvent(int month, int day, int rounds, int playType, int numHoles = 3, int format = 1) {
    career::Event e;
    e.name = "Event";
    e.description = "About it";
    e.format = format;
    e.year = 2004;
    e.month = month;
    e.day = day;
    e.fee = 80;
    e.purse = 100000;
    for (int r = 0; r < rounds; ++r) {
        career::Round round;
        round.course = {};
        round.courseName = "Heathfield";
        round.playType = playType;
        round.numHoles = numHoles;
        round.rules = 0x2000 | 0x80 | 0x8;
        round.greenSpeedFactor = 1.0f;
        e.rounds.push_back(round);
    }
    return e;
}

class CareerScreens : public BoxFixture {
protected:
    CareerScreens()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    void SetUp() override {
        root = dir.path() + "/game";
        fs::create_directories(root);
        for (const char* sub : {"Players", "Data"})
            fs::copy(std::string(VO_INSTALL_ROOT) + "/" + sub, root + "/" + sub, fs::copy_options::recursive);
        fs::create_directories(root + "/Data/Career/Ann");
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return answer;
        });
        NewbieShell::SetNewbieMode(false);
        CareerCommand().RemoveAll();
    }
    void TearDown() override {
        app.RemoveAllChildren();
        platform::SetMessageBoxHandler(nullptr);
        PlayerEditSlot::ResetAll();
        settings->FlushSelectedPlayers();
        CareerCommand().RemoveAll();
        BoxFixture::TearDown();
    }

    GUID CourseGuid() {
        CGolfKernel* k = CGolfKernel::GetKernel();
        const auto& list = k->CourseManager()->GetCourseInfoList();
        return list.empty() ? GUID{} : list.front().GetGuid();
    }

    // Writes Ann's player file and her Amateur career, then selects her.
    CareerPlayer* SelectAnn(career::Career c, int month = 1, int day = 1, int purse = 500) {
        for (career::Event& e : c.events) {
            if (!e.id) e.id = c.nextId++;
            for (career::Round& r : e.rounds)
                if (r.course == GUID{}) r.course = CourseGuid();
        }
        EXPECT_TRUE(c.Write((root + "/Data/Career/Ann/Amateur.gcf").c_str()));
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        auto* ann = static_cast<CareerPlayer*>(ref->GetPlayer());
        ann->SetName("Ann");
        ann->SetCurrentDate(2004, month, day);
        ann->SetCurrentPurse(purse);
        EXPECT_TRUE(ref->SaveFile());
        settings->GetSelectedPlayers()->Add(ref);
        return ann;
    }

    CareerCalendarShell* OpenCalendar() {
        auto* s = new CareerCalendarShell(&app);
        app.AddChildAndStart(s);
        return s;
    }
    static bool Completed(CareerCalendarShell* s, int cell) { return s->GetDay(cell)->GetCompletedIcon() != nullptr; }
    static bool Unavailable(CareerCalendarShell* s, int cell) {
        return s->GetDay(cell)->GetUnavailableIcon() != nullptr;
    }
    int Opponents() { return settings->GetSelectedPlayers()->GetSize() - 1; }
    // Where the body's pixels differ from the screen drawn without it.
    CRect FigureRect(BodyC* body) {
        Animator* animator = CAnimationCommand().GetAnimator();
        animator->UpdateAnimations();
        const std::vector<uint32_t> with(Picture().Pixels(), Picture().Pixels() + Picture().Width() * Picture().Height());
        body->Hide();
        animator->UpdateAnimations();
        CRect r(Picture().Width(), Picture().Height(), -1, -1);
        for (int y = 0; y < Picture().Height(); ++y)
            for (int x = 0; x < Picture().Width(); ++x)
                if (Picture().GetPixel(x, y) != with[static_cast<size_t>(y) * Picture().Width() + x]) {
                    r.left = std::min<LONG>(r.left, x), r.right = std::max<LONG>(r.right, x + 1);
                    r.top = std::min<LONG>(r.top, y), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        body->Show();
        animator->UpdateAnimations();
        return r.right < 0 ? CRect(0, 0, 0, 0) : r;
    }
    void Shot(const char* name) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(Picture().SavePng(path));
    }

    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
    std::string root;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
    int answer = IDOK;
};

}  // namespace

// A 4-round event from day 10 in its second round, the golfer on day 10:
// round 1 completed, round 2 open, rounds 3 and 4 unavailable.
TEST_F(CareerScreens, MonthMarksRoundsAndDays) {
    career::Career c;
    career::Event four = MakeEvent(1, 10, 4, 1);
    four.currentRound = 2;
    c.events.push_back(four);
    c.events.push_back(MakeEvent(1, 5, 1, 2));           // before the current day: missed
    c.events.push_back(MakeEvent(1, 12, 1, 7));          // covered by the 4-round event: not shown
    c.events.push_back(MakeEvent(1, 20, 1, 7));          // two on one day: the later stands
    c.events.push_back(MakeEvent(1, 20, 1, 13));
    c.events.push_back(MakeEvent(1, 31, 1, 1));          // day 31 shows
    c.events.push_back(MakeEvent(1, 25, 4, 1, 3, 2));    // final template: never shown
    SelectAnn(c, 1, 10);
    CareerCalendarShell* s = OpenCalendar();
    ASSERT_TRUE(s->IsLoaded());
    Shot("career_calendar.png");
    EXPECT_EQ(s->GetEventsShown(), 5);
    for (int cell = 10; cell <= 13; ++cell) EXPECT_EQ(s->GetDay(cell)->GetEventIndex(), 0) << cell;
    EXPECT_TRUE(Completed(s, 10));
    EXPECT_FALSE(Completed(s, 11));
    EXPECT_FALSE(Unavailable(s, 11));
    EXPECT_TRUE(Unavailable(s, 12));
    EXPECT_TRUE(Unavailable(s, 13));
    EXPECT_EQ(s->GetDay(5)->GetEventIndex(), 1);
    EXPECT_TRUE(Unavailable(s, 5)) << "missed";
    EXPECT_EQ(s->GetDay(20)->GetEventIndex(), 4);
    EXPECT_EQ(s->GetDayStatus(20), GetString(20392));
    EXPECT_EQ(s->GetDay(31)->GetEventIndex(), 5);
    EXPECT_EQ(s->GetDay(25)->GetEventIndex(), -1);
    EXPECT_EQ(s->GetDay(0)->GetEventIndex(), -1);
    EXPECT_EQ(s->GetDayStatus(1), GetString(20320));

    // A later month: nothing is missed there (first playable day 1).
    s->GotoState(CareerCalendarShell::kNext);
    EXPECT_EQ(s->GetFirstPlayableDay(), 1);
    EXPECT_EQ(s->GetShownMonth(), 2);
}

// The month's picture from the calendar folder, else January's of the
// fallback folder, else the picture stays; it is drawn at (583, 178).
TEST_F(CareerScreens, TheMonthPictureFallsBackToJanuaryThenStays) {
    const std::string own = root + "/Data/Images/Intro/Career/Calendar/", fallback = root + "/Data/Images/Career/Calendar/";
    for (const std::string& folder : {own, fallback}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ASSERT_TRUE(platform::FrameBuffer(20, 30, 0xFF2040C0u).SavePng(fallback + "cal_pic_jan.dds"));
    ASSERT_TRUE(platform::FrameBuffer(20, 30, 0xFFC04020u).SavePng(own + "cal_pic_mar.dds"));
    career::Career c;
    for (int month : {2, 3, 4}) c.events.push_back(MakeEvent(month, 10, 1, 1));
    SelectAnn(c, 2, 1);
    CareerCalendarShell* s = OpenCalendar();
    ASSERT_EQ(s->GetShownMonth(), 2);
    auto drawn = [&] {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        return Picture().GetPixel(590, 190) & 0xFFFFFFu;
    };
    EXPECT_EQ(std::string(s->GetMonthPicturePath()), "data\\images\\career\\calendar\\cal_pic_jan.dds");
    EXPECT_EQ(drawn(), 0x2040C0u);
    s->GotoState(CareerCalendarShell::kNext);
    EXPECT_EQ(std::string(s->GetMonthPicturePath()), "data\\images\\intro\\career\\calendar\\cal_pic_mar.dds");
    EXPECT_EQ(drawn(), 0xC04020u);
    std::filesystem::remove(fallback + "cal_pic_jan.dds");
    s->GotoState(CareerCalendarShell::kNext);
    EXPECT_EQ(s->GetShownMonth(), 4);
    EXPECT_EQ(std::string(s->GetMonthPicturePath()), "data\\images\\intro\\career\\calendar\\cal_pic_mar.dds");
    EXPECT_EQ(drawn(), 0xC04020u);
}

TEST_F(CareerScreens, PagingStopsElevenMonthsAheadAndRollsTheYearOver) {
    career::Career c;
    c.events.push_back(MakeEvent(3, 10, 1, 1));
    SelectAnn(c, 3, 1);
    CareerCalendarShell* s = OpenCalendar();
    EXPECT_TRUE(s->GetPreviousButton()->IsDisabled());
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(s->GetNextButton()->IsDisabled()) << i;
        s->GotoState(CareerCalendarShell::kNext);
    }
    EXPECT_TRUE(s->GetNextButton()->IsDisabled());
    EXPECT_EQ(s->GetShownMonth(), 2);
    EXPECT_EQ(s->GetShownYear(), 2005);
    // Past December the level's events (the generated Amateur file) came in for 2005, and were saved.
    CareerCommand check;
    check.RemoveAll();
    ASSERT_EQ(check.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
    EXPECT_GT(check.NumEvents(), 1);
    EXPECT_EQ(check.GetYearOfLastEvent(), 2005);
    s->GotoState(CareerCalendarShell::kPrevious);
    EXPECT_FALSE(s->GetNextButton()->IsDisabled());
    EXPECT_FALSE(s->GetPreviousButton()->IsDisabled());
}

// With all attributes full, the last final template is copied once onto the
// days before the 29th and saved; visiting the next month places no second copy.
TEST_F(CareerScreens, FinalEventIsPlacedOnce) {
    career::Career c;
    c.events.push_back(MakeEvent(1, 3, 1, 1));
    c.events.push_back(MakeEvent(6, 1, 4, 1, 3, 2));
    CareerPlayer* ann = SelectAnn(c, 1, 1);
    for (int i = 0; i < 5; ++i) ann->GetCareerDataPtr()->attributes[i] = 100;
    CareerCalendarShell* s = OpenCalendar();
    for (int cell = 25; cell <= 28; ++cell) {
        EXPECT_EQ(s->GetDay(cell)->GetEventIndex(), 2) << cell;
        EXPECT_EQ(s->GetDayStatus(cell), GetString(20389));
    }
    EXPECT_TRUE(Unavailable(s, 26)) << "later rounds";
    EXPECT_EQ(s->GetEventsShown(), 1);
    s->GotoState(CareerCalendarShell::kNext);
    s->GotoState(CareerCalendarShell::kPrevious);
    CareerCommand check;
    check.RemoveAll();
    ASSERT_EQ(check.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
    EXPECT_EQ(check.NumEvents(), 3) << "one copy, saved";
    check.SelectEvent(2);
    EXPECT_EQ(check.EventFormat(), 3);
    EXPECT_EQ(check.EventDateDay(), 25);
}

// The popup's date shows the current round's day; the fee is taken once
// (a purse equal to it is enough); an event in progress is free.
TEST_F(CareerScreens, EventDetailTakesTheFeeOnce) {
    career::Career c;
    career::Event e = MakeEvent(1, 12, 4, 1, 4);
    e.currentRound = 3;
    c.events.push_back(e);
    c.events.push_back(MakeEvent(1, 20, 1, 1));
    CareerPlayer* ann = SelectAnn(c, 1, 12, 80);
    CareerCalendarShell* s = OpenCalendar();
    auto* popup = new CarEventDetailShell(s, &s->GetCareer(), 0);
    s->GetCareer().SelectEvent(0);
    s->AddChildAndStart(popup);
    EXPECT_EQ(popup->GetShownText(0), CString("January 14"));
    EXPECT_EQ(popup->GetShownText(4), FormatString(31664, {""})) << "72 holes: no holes text";
    EXPECT_TRUE(popup->PayEntranceFee()) << "in progress";
    EXPECT_EQ(ann->GetCurrentPurse(), 80u);

    auto* fresh = new CarEventDetailShell(s, &s->GetCareer(), 1);
    s->AddChildAndStart(fresh);
    EXPECT_EQ(fresh->GetEntranceFee(), 80);
    EXPECT_TRUE(fresh->PayEntranceFee()) << "a purse equal to the fee";
    EXPECT_EQ(ann->GetCurrentPurse(), 0u);
    EXPECT_FALSE(fresh->PayEntranceFee());
    EXPECT_EQ(ann->GetCurrentPurse(), 0u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), std::string(GetString(31482)));
}

// The popup's conditions name the sky the round is played under: the
// round's own, or one drawn when the popup opens and kept for the start.
TEST_F(CareerScreens, EventDetailNamesTheWeatherTheRoundIsPlayedIn) {
    static const char* const kSkies[8] = {"", "sunny", "hazy", "scattered clouds", "overcast",
                                          "light rain", "heavy rain", "evening"};
    for (int sky : {6, 4, 0}) {
        SCOPED_TRACE(sky);
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
        career::Career c;
        career::Event e = MakeEvent(1, 12, 1, 2);
        e.rounds[0].green = 3;
        e.rounds[0].rough = 2;
        e.rounds[0].wind = 2;
        e.rounds[0].sky = static_cast<uint8_t>(sky);
        c.events.push_back(e);
        SelectAnn(c, 1, 3, 500);
        CareerCalendarShell* s = OpenCalendar();
        auto* popup = new CarEventDetailShell(s, &s->GetCareer(), 0);
        s->GetCareer().SelectEvent(0);
        s->AddChildAndStart(popup);
        const std::string shown = static_cast<const char*>(popup->GetShownText(7));
        s->GetCareer().SelectEvent(0);
        ASSERT_TRUE(s->StartEvent());
        const int played = settings->SkyType();
        ASSERT_GE(played, 1);
        ASSERT_LE(played, 7);
        if (sky) {
            EXPECT_EQ(played, sky);
        }
        EXPECT_EQ(shown, "Greens normal, rough medium, wind light; " + std::string(kSkies[played]));
    }
}

// The popup takes from the game's draws only the three conditions it names
// by their rule (green, rough, wind, in that order); the sky it adds comes
// from a stream of its own, so the event's holes, opponents and pins draw
// what they would have drawn without it.
TEST_F(CareerScreens, EventDetailLeavesTheGamesDrawsToTheEvent) {
    static const char* const kGreens[5] = {"very soft", "soft", "normal", "firm", "very firm"};
    static const char* const kRoughs[3] = {"short", "medium", "long"};
    static const char* const kWinds[4] = {"calm", "light", "moderate", "strong"};
    for (unsigned seed : {1u, 77u, 2024u}) {
        SCOPED_TRACE(seed);
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
        career::Career c;
        c.events.push_back(MakeEvent(1, 12, 1, 2));
        for (career::Round& r : c.events[0].rounds) r.green = r.rough = r.wind = r.sky = 0;
        SelectAnn(c, 1, 3, 500);
        CareerCalendarShell* s = OpenCalendar();
        SeedRandom(seed);
        const int green = random(5), rough = random(3), wind = random(4), next = random(1 << 30);
        SeedRandom(seed);
        auto* popup = new CarEventDetailShell(s, &s->GetCareer(), 0);
        s->GetCareer().SelectEvent(0);
        s->AddChildAndStart(popup);
        EXPECT_EQ(random(1 << 30), next) << "the draw after the popup's";
        const std::string shown = static_cast<const char*>(popup->GetShownText(7));
        const std::string conditions = std::string("Greens ") + kGreens[green] + ", rough " + kRoughs[rough] +
                                       ", wind " + kWinds[wind] + "; ";
        EXPECT_EQ(shown.compare(0, conditions.size(), conditions), 0) << shown;
    }
}

// Starting an event: round 1 dates the golfer to its first day, the last
// round to the day after; the settings take the round's rules and purse.
TEST_F(CareerScreens, StartEventWritesTheSettings) {
    career::Career c;
    career::Event skins = MakeEvent(1, 12, 2, 7, 3);
    skins.opponents = "Amateur 2";
    c.events.push_back(skins);
    CareerPlayer* ann = SelectAnn(c, 1, 1);
    CareerCalendarShell* s = OpenCalendar();
    CareerCommand& command = s->GetCareer();
    command.SelectEvent(0);
    ASSERT_TRUE(s->StartEvent());
    int y, m, d;
    ann->GetCurrentDate(y, m, d);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(settings->UserMode(), USERMODE_CAREER_EVENT);
    EXPECT_EQ(settings->GameType(), PLAYGOLF_STANDARD);
    EXPECT_EQ(settings->TypeOfPlay(), TOP_SKINS);
    EXPECT_EQ(settings->FirstHoleNumber(), 1);
    EXPECT_EQ(settings->LastHoleNumber(), 18);
    EXPECT_EQ(settings->SkinValue(1), 5555);
    EXPECT_EQ(settings->SkinValue(18), 5555);
    EXPECT_TRUE(settings->Tournament());
    EXPECT_TRUE(settings->CountMiss());
    EXPECT_FALSE(settings->Regulation());
    EXPECT_FALSE(settings->SuddenDeath()) << "not the last round";
    EXPECT_TRUE(settings->TournamentAmbience());
    EXPECT_EQ(Opponents(), 3) << "skins: three from the group";
    for (int v : {static_cast<int>(settings->GreenCond()), static_cast<int>(settings->RoughLength()),
                  static_cast<int>(settings->WindSpeed()), static_cast<int>(settings->SkyType())})
        EXPECT_GE(v, 1);
    // The career file keeps the current event; TourName holds what fits.
    CareerCommand saved;
    saved.RemoveAll();
    ASSERT_EQ(saved.LoadFromFile("Data\\Career\\Ann\\Amateur.gcf"), 1);
    EXPECT_EQ(CareerCommand(0).GetEventId(), 0);
    EXPECT_EQ(std::string(settings->TourName()), std::string("Data\\Career\\Ann\\Amateur.gcf").substr(0, 31));
}

TEST_F(CareerScreens, StartEventChecksTheCourseBeforeWritingAnything) {
    career::Career c;
    career::Event e = MakeEvent(1, 12, 1, 2);
    e.rounds[0].course.Data1 = 0xDEAD;  // no such course
    c.events.push_back(e);
    CareerPlayer* ann = SelectAnn(c, 1, 3);
    CareerCalendarShell* s = OpenCalendar();
    s->GetCareer().SelectEvent(0);
    EXPECT_FALSE(s->StartEvent());
    int y, m, d;
    ann->GetCurrentDate(y, m, d);
    EXPECT_EQ(d, 3) << "date not written";
    EXPECT_EQ(Opponents(), 0) << "no opponents added";
    EXPECT_EQ(CareerCommand(0).GetEventId(), -1) << "current event unchanged";
}

// On a full disk each career save of the calendar says which file it could
// not write, and the calendar shows what the files hold: an event whose
// start cannot be written is not started (the fee paid back, the date and
// the current event as they were), and it starts once there is room.
TEST_F(CareerScreens, FailedSavesAreReportedAndTheCalendarShowsTheFiles) {
    const std::string careerFile = "Data\\Career\\Ann\\Amateur.gcf";
    career::Career c;
    c.events.push_back(MakeEvent(1, 12, 1, 2));
    c.events.push_back(MakeEvent(6, 1, 4, 1, 3, 2));  // the level's final template
    CareerPlayer* ann = SelectAnn(c, 1, 3, 500);
    CString golferFile;
    ann->MakeFileName(golferFile);
    const std::string onDisk = testing_support::ReadFile(root + "/Data/Career/Ann/Amateur.gcf");

    CareerCalendarShell* s = OpenCalendar();
    auto* popup = new CarEventDetailShell(s, &s->GetCareer(), 0);
    s->GetCareer().SelectEvent(0);
    s->AddChildAndStart(popup);
    ASSERT_TRUE(popup->PayEntranceFee());
    EXPECT_EQ(ann->GetCurrentPurse(), 420u);
    s->GetCareer().SelectEvent(0);
    boxes.clear();
    {
        testing_support::ScopedDiskFull full;
        EXPECT_FALSE(s->StartEvent());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(FormatString(24811, {static_cast<const char*>(CErrorCommand::ShownFileName(golferFile))})));
    auto* now = dynamic_cast<CareerPlayer*>(settings->GetSelectedPlayers()->GetAt(0)->GetPlayer());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetCurrentPurse(), 500u) << "the fee is paid back";
    int y, m, d;
    now->GetCurrentDate(y, m, d);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(CareerCommand(0).GetEventId(), -1) << "current event as the file holds it";
    EXPECT_EQ(s->GetPurseText(), FormatString(31485, {static_cast<const char*>(CareerMoney(500))}));
    EXPECT_EQ(s->GetDay(12)->GetEventIndex(), 0) << "the month is shown again";
    EXPECT_EQ(testing_support::ReadFile(root + "/Data/Career/Ann/Amateur.gcf"), onDisk);
    EXPECT_EQ(Opponents(), 0);

    // The final placed on a full disk: named, and the file keeps its two events.
    for (int i = 0; i < 5; ++i) now->GetCareerDataPtr()->attributes[i] = 100;
    boxes.clear();
    {
        testing_support::ScopedDiskFull full;
        s->RefreshMonth();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(FormatString(24811, {static_cast<const char*>(CErrorCommand::ShownFileName(careerFile.c_str()))})));
    EXPECT_EQ(testing_support::ReadFile(root + "/Data/Career/Ann/Amateur.gcf"), onDisk);

    s->GetCareer().SelectEvent(0);
    EXPECT_TRUE(s->StartEvent()) << "with room the event starts";
}

// Random opponents come from the event's group; a group with fewer golfers
// than wanted gives what it has with a player-facing note.
TEST_F(CareerScreens, OpponentsByPlayTypeAndShortfall) {
    struct Case {
        int playType, opponents;
    };
    const Case cases[] = {{1, 3}, {2, 1}, {5, 3}, {9, 6}, {13, 3}};
    for (const Case& k : cases) {
        settings->FlushSelectedPlayers();
        career::Career c;
        career::Event e = MakeEvent(1, 12, 1, k.playType);
        e.opponents = "Amateur 3";
        c.events.push_back(e);
        SelectAnn(c, 1, 1);
        CareerCalendarShell* s = OpenCalendar();
        s->GetCareer().SelectEvent(0);
        s->SetUpOpponents();
        EXPECT_EQ(Opponents(), k.opponents) << "play type " << k.playType;
        for (int i = 1; i < settings->GetSelectedPlayers()->GetSize(); ++i)
            EXPECT_TRUE(settings->GetSelectedPlayers()->GetAt(i)->GetPlayer()->IsAIGolfer());
        app.RemoveAllChildren();
    }
    // Two golfers left in the group, three wanted.
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(root + "/Players/Amateur 3")) files.push_back(f.path());
    for (size_t i = 2; i < files.size(); ++i) fs::remove(files[i]);
    settings->FlushSelectedPlayers();
    career::Career c;
    career::Event e = MakeEvent(1, 12, 1, 5);
    e.opponents = "Amateur 3";
    c.events.push_back(e);
    SelectAnn(c, 1, 1);
    CareerCalendarShell* s = OpenCalendar();
    s->GetCareer().SelectEvent(0);
    boxes.clear();
    s->PickOpponents(3);
    EXPECT_EQ(Opponents(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Only 2 of the 3 opponents this event needs could be found.");
}

// ---- career golfer list ----

TEST_F(CareerScreens, ListShowsOnlyGolfersWhoseFilesCarryTheirName) {
    SelectAnn(career::Career{});
    settings->FlushSelectedPlayers();
    auto write = [&](const char* file, const char* name) {
        CareerPlayer p;
        p.SetName(name);
        ASSERT_TRUE(golfsim::WritePlayerFile((root + "/Data/Career/" + file).c_str(), p));
    };
    write("Seventeen_Chars_A.plr", "Seventeen_Chars_A");
    write("Eighteen_Chars_AB.plr", "Eighteen_Chars_AB");
    write("Eighteen__Chars_AB.plr", "Eighteen__Chars_AB");
    write("Impostor.plr", "..");  // a crafted name: never listed, never deleted (set aside as damaged)
    write("Bob.PLR", "Bob");
    auto* s = new CareerModeShell(&app);
    app.AddChildAndStart(s);
    Shot("career_mode.png");
    std::vector<std::string> rows;
    for (int i = 0; i < s->GetRowCount(); ++i) rows.emplace_back(s->GetRowName(i));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Ann", "Eighteen_Chars_AB", "Seventeen_Chars_A"}));
    ASSERT_NE(s->GetSelectedGolfer(), nullptr);
    EXPECT_FALSE(s->GetShownText(1).IsEmpty());

    // Deleting Ann removes her file and her career folder, nothing else.
    int annRow = -1;
    for (int i = 0; i < s->GetRowCount(); ++i)
        if (s->GetRowName(i) == CString("Ann")) annRow = i;
    ASSERT_GE(annRow, 0);
    s->GetList()->SetSelection(annRow, true);
    s->GotoState(CareerModeShell::kList);
    answer = IDYES;
    s->GotoState(CareerModeShell::kDelete);
    EXPECT_FALSE(fs::exists(root + "/Data/Career/Ann.plr"));
    EXPECT_FALSE(fs::exists(root + "/Data/Career/Ann"));
    EXPECT_TRUE(fs::exists(root + "/Data/Career/Amateur.gcf"));
    EXPECT_TRUE(fs::exists(root + "/Data/Career/Impostor.plr.bad"));
    EXPECT_EQ(s->GetRowCount(), 2);

    // Load twice: the golfer joins the selected players once.
    s->OnOK();
    s->OnOK();
    EXPECT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);
    EXPECT_EQ(s->GetResult(), APPSHELL_CAREER_MAIN);
}

TEST_F(CareerScreens, EmptyListOpensTheFirstHint) {
    auto* s = new CareerModeShell(&app);
    app.AddChildAndStart(s);
    EXPECT_EQ(s->GetRowCount(), 0);
    EXPECT_TRUE(NewbieShell::IsNewbieMode());
    EXPECT_TRUE(s->GetShownText(0).IsEmpty());
    EXPECT_EQ(s->OnOK(), true);
    EXPECT_EQ(s->GetResult(), 0) << "nothing to load";
    NewbieShell::SetNewbieMode(false);
}

// ---- career menu ----

TEST_F(CareerScreens, MenuPracticeAndRefusals) {
    CGameSettings s;
    CCareerMainShell::SetUpCareerPractice(&s);
    EXPECT_EQ(s.GameType(), PLAYGOLF_PRACTICE);
    EXPECT_EQ(s.PracticeHole(), 19);
    EXPECT_EQ(s.UserMode(), USERMODE_CAREER_PRACTICE);
    EXPECT_FALSE(s.Tournament());
    EXPECT_FALSE(s.AllowSideBets());

    CMachineSettings* machine = CSystemCommand().GetMachineSettings();
    machine->SetMotionFrequency(8, 0);
    // No career golfer: the menu leaves for the main menu at once.
    auto* empty = new CCareerMainShell(&app);
    EXPECT_TRUE(boxes.empty());
    app.AddChildAndStart(empty);
    EXPECT_EQ(empty->GetResult(), APPSHELL_MAIN_MENU);
    EXPECT_EQ(machine->GetMotionFrequency(8, true), 0);
    app.RemoveAllChildren();

    CareerPlayer* ann = SelectAnn(career::Career{});
    settings->GetSelectedPlayers()->Add(new PlayerReference(PLAYERTYPE_COMPUTER));
    auto* menu = new CCareerMainShell(&app);
    EXPECT_EQ(settings->GetSelectedPlayers()->GetSize(), 1) << "computer golfer removed";
    app.AddChildAndStart(menu);
    Shot("career_menu.png");
    EXPECT_EQ(machine->GetMotionFrequency(8, true), 3);
    ann->HasBumpAndRunShot(true);
    ann->HasPunchShot(true);
    ann->HasSandShot(true);
    menu->GotoState(CCareerMainShell::kLessons);
    EXPECT_EQ(menu->GetResult(), 0) << "an Amateur with the first three shots";
    EXPECT_EQ(machine->GetMotionFrequency(8, true), 0) << "restored before the check";
    menu->OnCancel();
    EXPECT_EQ(menu->GetResult(), APPSHELL_MAIN_MENU);
    EXPECT_FALSE(menu->OnCancel()) << "once";
}

// The strips drift on a hardware display only, at most once per 10 ms:
// forward ones right by a quarter pixel (the last one, at 1024, comes round
// to -256), back ones left by half a pixel.
TEST_F(CareerScreens, MenuStripsDriftOnlyOnAHardwareDisplay) {
    struct Case {
        const char* name;
        bool software;
        unsigned long elapsed;
        double forward0, forward4, back0, back1;
    } cases[] = {
        {"hardware, 10 ms", false, 10, 0.25, -256, -0.5, 255.5},
        {"hardware, 9 ms", false, 9, 0, 1024, 0, 256},
        {"software", true, 50, 0, 1024, 0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectAnn(career::Career{});
        auto* menu = new CCareerMainShell(&app);
        app.AddChildAndStart(menu);
        CDisplay* display = GetDisplay();
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display->SetMode(SCREENMODE_800x600, BITDEPTH_16, c.software, true), S_OK);
        menu->GetAnimationClock().SetTime(0, c.elapsed);
        menu->Update();
        EXPECT_DOUBLE_EQ(menu->GetForwardStripX(0), c.forward0);
        EXPECT_DOUBLE_EQ(menu->GetForwardStripX(4), c.forward4);
        EXPECT_DOUBLE_EQ(menu->GetBackStripX(0), c.back0);
        EXPECT_DOUBLE_EQ(menu->GetBackStripX(1), c.back1);
        display->SetMode(SCREENMODE_800x600, BITDEPTH_16, false, true);
        menu->OnCancel();
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
    }
}

// The career golfer's figure stands right of the buttons, clear of them,
// half turned to the viewer, dressed from its body table; the menu frees it
// when it ends. A model name the golfer data does not know (the older demo
// golfers' "Golfer") shows the standard figure of the golfer's build.
TEST_F(CareerScreens, MenuStandsTheCareerGolfersFigure) {
    CModelManager* models = kernel.ModelManager();
    CGolferData* data = kernel.GolferData();
    CGolferTextureManager* textures = kernel.GolferTextureManager();
    ASSERT_NE(models, nullptr);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(textures, nullptr);
    struct Case {
        const char* model;
        bool female;
        int id;
    } cases[] = {{"Brask", false, 2}, {"Golfer\\GenericFemale", false, 1}, {"Golfer", false, 0},
                 {"Nobody", true, 1}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CareerPlayer* ann = SelectAnn(career::Career{});
        ann->SetModelName(c.model);
        ann->SetModelScale(1.06f);
        tagGolferBody* table = ann->GetBodyTable();
        table->golferId = 0;
        table->shirt = 5;
        table->pants = 3;
        table->cap = 7;
        table->shoes = 2;
        table->glove = 1;
        table->flags = c.female ? GOLFERBODY_FEMALE : GOLFERBODY_MALE;
        auto* menu = new CCareerMainShell(&app);
        app.AddChildAndStart(menu);
        CAnimationCommand().UpdateAnimations();
        BodyC* body = menu->GetGolferBody();
        ASSERT_NE(body, nullptr);
        // A standing person right of every button (the widest, Trophy Case,
        // ends at x 437), within the screen.
        const CRect figure = FigureRect(body);
        EXPECT_GT(figure.Height(), 150) << "a standing person";
        EXPECT_GT(figure.left, 437) << "clear of the buttons";
        EXPECT_LT(figure.right, 800);
        EXPECT_LT(figure.bottom, 512) << "above the menu's bottom band";
        {
            EXPECT_EQ(models->LiveBodies(), 1);
            EXPECT_EQ(table->golferId, c.id) << "the model's id goes into the golfer's body table";
            EXPECT_TRUE(body->GetMesh()->IsLoaded());
            EXPECT_EQ(body->GetMesh()->GetGolferId(), c.id);
            EXPECT_EQ(body->GetSortOrder(), 11);
            EXPECT_EQ(body->GetDetailLevel(), 2);
            EXPECT_NE(body->GetAnimator(), nullptr) << "one of the screen's animations";
            const D3DXVECTOR3& at = body->GetSkeleton()->GetOffset();
            EXPECT_FLOAT_EQ(at.x, 24.0f);
            EXPECT_FLOAT_EQ(at.y, -57.5f);
            EXPECT_FLOAT_EQ(at.z, 270.0f);
            EXPECT_NEAR(std::fabs(body->GetRotation()), 3.14159265f, 1e-5);
            EXPECT_FLOAT_EQ(body->GetSkeleton()->GetScale(), 1.06f);
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_ARM), data->GetArmTexture(c.id));
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_LEG), data->GetLegTexture(c.id));
            EXPECT_EQ(textures->GetGlove(), 1u);
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_SHIRT), 5);
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_PANTS), 3);
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_CAP), 7);
            EXPECT_EQ(textures->GetTexture(GOLFER_TEXTURE_SHOES), 2);
            if (c.id == 2) Shot("career_menu_golfer.png");
        }
        app.RemoveAllChildren();
        EXPECT_EQ(models->LiveBodies(), 0) << "deleted with the menu";
        EXPECT_EQ(data->NumLoaded(), 0) << "golfer data released with the menu";
        settings->FlushSelectedPlayers();
    }
}
