// The career lessons screen: the lessons offered by level and learned
// shots, prices and refusals, the settings of a bought lesson, the free
// walkthrough lesson, an empty list, and the drawn conditions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/ComboBox.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/GUIDUtils.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "frontend/NewbieShell.h"
#include "platform/registry.h"
#include "players/LessonsShell.h"
#include "shell/AppStates.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The cast is unchecked, so the reference must have been built with PLAYERTYPE_CAREER.
CareerPlayer* NewCareer(PlayerReference& ref) { return static_cast<CareerPlayer*>(ref.GetPlayer()); }

TEST(LessonOffers, ByLevelAndLearnedShots) {
    struct Case {
        const char* what;
        AbilityLevel level;
        unsigned long learned;
        std::vector<int> kinds;
    };
    // Lists are compared in order as well as content. An Amateur starts from 4, 5, 8; the higher
    // levels append 7, 6, 10. A learned shot drops its own lesson: the punch drops 5, and for the
    // Master sand drops 8 and flop drops 7, leaving 4, 5, 6, 10.
    const Case cases[] = {
        {"new Amateur", ABILITY_AMATEUR, 0, {4, 5, 8}},
        {"Amateur who knows the punch", ABILITY_AMATEUR, CS_PUNCH, {4, 8}},
        {"Amateur with all three", ABILITY_AMATEUR, CS_BUMP_AND_RUN | CS_PUNCH | CS_SAND, {}},
        {"Amateur with the higher shots only", ABILITY_AMATEUR, CS_FLOP | CS_HIGH_SPIN | CS_POWER_TEE, {4, 5, 8}},
        {"new Professional", static_cast<AbilityLevel>(1), 0, {4, 5, 8, 7, 6, 10}},
        {"Master with sand and flop", static_cast<AbilityLevel>(4), CS_SAND | CS_FLOP, {4, 5, 6, 10}},
        {"Master with every shot", static_cast<AbilityLevel>(4), 63, {}},
    };
    for (const Case& c : cases) {
        PlayerReference ref(PLAYERTYPE_CAREER);
        CareerPlayer* p = NewCareer(ref);
        p->SetAbilityLevel(c.level);
        p->HasBumpAndRunShot(c.learned & CS_BUMP_AND_RUN);
        p->HasPunchShot(c.learned & CS_PUNCH);
        p->HasHighSpinShot(c.learned & CS_HIGH_SPIN);
        p->HasFlopShot(c.learned & CS_FLOP);
        p->HasSandShot(c.learned & CS_SAND);
        p->HasPowerTeeShot(c.learned & CS_POWER_TEE);
        // Left uninitialised on purpose of the check below: a 0 after the last offer can then be
        // relied on only if OfferedKinds writes it.
        int kinds[LessonsShell::kMaxLessons];
        const int n = LessonsShell::OfferedKinds(p, kinds);
        EXPECT_EQ(std::vector<int>(kinds, kinds + n), c.kinds) << c.what;
        // Reads one entry past the offers, so kMaxLessons has to be larger than the longest list,
        // six kinds here.
        EXPECT_EQ(kinds[n], 0) << c.what << ": the rest stays 0";
    }
    int kinds[LessonsShell::kMaxLessons];
    EXPECT_EQ(LessonsShell::OfferedKinds(nullptr, kinds), 0);
    // Prices: the first three 50, the higher shots 75; unknown kinds none.
    for (int kind : {4, 5, 8}) EXPECT_EQ(LessonsShell::FindLesson(kind)->price, 50) << kind;
    for (int kind : {6, 7, 10}) EXPECT_EQ(LessonsShell::FindLesson(kind)->price, 75) << kind;
    // Kind 0 has to stay unknown because it also marks the unused entries of an offer list. Kind 1
    // is set by the walkthrough below but has no entry to look up a price in.
    for (int kind : {0, 1, 9, 11}) EXPECT_EQ(LessonsShell::FindLesson(kind), nullptr) << kind;
}

// Shared script of random results: a test fills it before the code under test draws, and
// ScriptedDraw takes from the front.
std::deque<int> draws;
// Ignores its argument, so a scripted value is not reduced to any range. An exhausted script
// yields 0, which lets a test that does not care about the conditions leave it empty.
int ScriptedDraw(int) {
    const int v = draws.empty() ? 0 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return v;
}

TEST(LessonOffers, ConditionsDrawnInOrder) {
    struct Case {
        std::deque<int> draws;
        int green, rough, wind, sky;
    };
    // Draws are read as green, rough, wind, sky. In the second row 1, 2, 1, 1 give green 4-1=3,
    // rough 1+2=3, wind 2-1=1 and sky 1; a sky draw of 0 gives 3 instead.
    const Case cases[] = {{{0, 0, 0, 0}, 4, 1, 2, 3}, {{1, 2, 1, 1}, 3, 3, 1, 1}, {{0, 1, 0, 1}, 4, 2, 2, 1}};
    for (const Case& c : cases) {
        draws = c.draws;
        CGameSettings s;
        LessonsShell::RandomizeConditions(&s, &ScriptedDraw);
        EXPECT_EQ(s.GreenCond(), c.green);
        EXPECT_EQ(s.RoughLength(), c.rough);
        EXPECT_EQ(s.WindSpeed(), c.wind);
        EXPECT_EQ(s.SkyType(), c.sky);
        // Values left in the queue would mean that fewer than four draws were made.
        EXPECT_TRUE(draws.empty()) << "four draws";
    }
}

TEST(GuidText, ReadsOnlyWholeGuids) {
    GUID g{};
    ASSERT_TRUE(CGUIDUtils::GUIDFromString(LessonsShell::kPracticeCourse, &g));
    EXPECT_EQ(g.Data1, 0x6A1D2E4Bu);
    EXPECT_EQ(g.Data2, 0x3C71);
    EXPECT_EQ(g.Data3, 0x4F0A);
    EXPECT_EQ(g.Data4[0], 0x9B);
    EXPECT_EQ(g.Data4[7], 0x2F);
    // The bare lower-case form is accepted too. The fourth group fills Data4[0] and Data4[1], so
    // the last group starts at Data4[2] with 1E.
    ASSERT_TRUE(CGUIDUtils::GUIDFromString("6a1d2e4b-3c71-4f0a-9b52-1e84c307d92f", &g));
    EXPECT_EQ(g.Data4[2], 0x1E);
    // In turn: empty, closing brace missing, a digit that is not hexadecimal, a plus where a dash
    // belongs, and one digit too many.
    for (const char* bad : {"", "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F", "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92G}",
                            "{6A1D2E4B-3C71-4F0A+9B52-1E84C307D92F}", "6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F0"}) {
        // Set to nonzero before each try, since otherwise the 0 left by the previous failure would
        // satisfy the check.
        g.Data1 = 1;
        EXPECT_FALSE(CGUIDUtils::GUIDFromString(bad, &g)) << bad;
        EXPECT_EQ(g.Data1, 0u) << "zeroed";
    }
    EXPECT_FALSE(CGUIDUtils::GUIDFromString(nullptr, &g));
}

// ---- the screen ----

class LessonsScreen : public BoxFixture {
protected:
    LessonsScreen()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    // The order matters: the registry is reloaded once the environment points at the temporary
    // files, the install folder is written and read back, and only then do the base fixture and
    // the kernel start. The settings pointer is valid only after BootStrap.
    void SetUp() override {
        root = dir.path() + "/game";
        // Also creates Data, the parent that the recursive copy on the next line needs.
        fs::create_directories(root + "/Data/Career");
        fs::copy(std::string(VO_INSTALL_ROOT) + "/Data/Courses", root + "/Data/Courses", fs::copy_options::recursive);
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
        // These four values differ from what a purchase writes, so ExpectNotSetUp can tell a
        // refused lesson from a bought one.
        settings->GameType(PLAYGOLF_PRACTICE);
        settings->UserMode(USERMODE_CAREER_PRACTICE);
        settings->GimmieDistance(3);
        settings->CareerLessonType(0);
        // Records the text and answers at once, so a refusal can be checked without a user. The
        // handler captures this fixture, which is why TearDown has to remove it.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        NewbieShell::SetNewbieMode(false);
        LessonsShell::Random = &ScriptedDraw;
        draws.clear();
    }
    void TearDown() override {
        app.RemoveAllChildren();
        // Random is static and outlives the fixture, so the real generator is put back; the cast
        // selects the overload that takes an int.
        LessonsShell::Random = static_cast<int (*)(int)>(&::random);
        NewbieShell::SetNewbieMode(false);
        platform::SetMessageBoxHandler(nullptr);
        settings->FlushSelectedPlayers();
        BoxFixture::TearDown();
    }

    // Puts a career golfer in the selected list and returns her for later checks. The purse may be
    // negative. The pointer is for use only until the selected players are flushed.
    CareerPlayer* SelectAnn(int purse, unsigned long learned = 0) {
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        CareerPlayer* ann = NewCareer(*ref);
        ann->SetName("Ann");
        ann->SetCurrentPurse(purse);
        ann->HasBumpAndRunShot(learned & CS_BUMP_AND_RUN);
        ann->HasPunchShot(learned & CS_PUNCH);
        ann->HasSandShot(learned & CS_SAND);
        settings->GetSelectedPlayers()->Add(ref);
        return ann;
    }
    // Starts the screen and then sends the list code by hand, as the tests do again after changing
    // the selection.
    LessonsShell* Open() {
        auto* s = new LessonsShell(&app);
        app.AddChildAndStart(s);
        s->GotoState(LessonsShell::kListCode);
        return s;
    }
    // Runs the pending animations before taking the picture. It goes to the temporary folder
    // unless VO_KEEP_SCREENSHOTS names another.
    void Shot(const char* name) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(Picture().SavePng(path));
    }
    // A null text reads as an empty string.
    static std::string TextOf(AnimatedText* t) {
        CString out;
        if (t) t->GetText(out);
        return std::string(out);
    }
    // The settings a bought lesson leaves untouched keep these marks.
    void ExpectNotSetUp() {
        EXPECT_EQ(settings->GameType(), PLAYGOLF_PRACTICE);
        EXPECT_EQ(settings->UserMode(), USERMODE_CAREER_PRACTICE);
        EXPECT_EQ(settings->GimmieDistance(), 3);
        EXPECT_EQ(settings->CareerLessonType(), 0);
    }

    // Must stay declared before machine and user: members are initialised in declaration order,
    // and both take their paths from it.
    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
    std::string root;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(LessonsScreen, ShowsTheChosenLessonAndBuysItWithAnExactPurse) {
    // Knowing the bump and run removes kind 4, so index 0 is kind 5 and index 1 is kind 8.
    CareerPlayer* ann = SelectAnn(50, CS_BUMP_AND_RUN);
    LessonsShell* s = Open();
    ASSERT_EQ(s->GetLessonCount(), 2);
    EXPECT_EQ(s->GetLessonKind(0), 5);
    EXPECT_EQ(s->GetLessonKind(1), 8);
    EXPECT_EQ(s->GetPrice(), 50);
    EXPECT_EQ(TextOf(s->GetDescriptionText()), std::string(GetString(31503)));
    EXPECT_EQ(TextOf(s->GetPriceText()), std::string(GetString(31487)) + "$50");
    EXPECT_NE(TextOf(s->GetPurseText()).find("$50"), std::string::npos);
    Shot("lessons.png");

    s->GetList()->SetSelection(1, false);
    s->GotoState(LessonsShell::kListCode);
    EXPECT_EQ(TextOf(s->GetDescriptionText()), std::string(GetString(31506)));

    // Gives green 3, rough 1, wind 1 and sky 3 in the checks below.
    draws = {1, 0, 1, 0};
    // True alone does not prove a purchase, since a refusal and an empty list return it too; the
    // result, purse and settings tell them apart.
    EXPECT_TRUE(s->OnOK());
    EXPECT_TRUE(boxes.empty()) << "a purse equal to the price is enough";
    EXPECT_EQ(s->GetResult(), APPSHELL_PAIRINGS);
    EXPECT_EQ(ann->GetCurrentPurse(), 0u);
    EXPECT_EQ(settings->GameType(), PLAYGOLF_LESSONS);
    EXPECT_EQ(settings->TypeOfPlay(), TOP_DEFAULT);
    EXPECT_EQ(settings->UserMode(), USERMODE_NORMAL);
    EXPECT_EQ(settings->GimmieDistance(), 0);
    EXPECT_EQ(settings->CareerLessonType(), 8);
    EXPECT_EQ(settings->GreenCond(), 3);
    EXPECT_EQ(settings->RoughLength(), 1);
    EXPECT_EQ(settings->WindSpeed(), 1);
    EXPECT_EQ(settings->SkyType(), 3);
    GUID practice{};
    ASSERT_TRUE(CGUIDUtils::GUIDFromString(LessonsShell::kPracticeCourse, &practice));
    EXPECT_TRUE(static_cast<GUID>(settings->CourseGuid()) == practice);
    EXPECT_NE(settings->GetCourseInfo(), nullptr) << "the practice course is installed";
    EXPECT_FALSE(s->OnOK()) << "bought once";
    EXPECT_EQ(ann->GetCurrentPurse(), 0u);
}

TEST_F(LessonsScreen, PurseTooSmallOrBankruptIsRefused) {
    // 49 is one short of the 50 asked for the first lesson; -20 checks that a debt is not taken
    // for a large unsigned amount.
    for (int purse : {49, -20}) {
        SCOPED_TRACE(purse);
        CareerPlayer* ann = SelectAnn(purse);
        LessonsShell* s = Open();
        boxes.clear();
        EXPECT_TRUE(s->OnOK());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::string(GetString(31540)));
        EXPECT_EQ(s->GetResult(), 0) << "stays";
        EXPECT_EQ(static_cast<int>(ann->GetCurrentPurse()), purse);
        ExpectNotSetUp();
        // The screen goes before its golfer, and the flush leaves the next pass with a single Ann.
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
    }
}

TEST_F(LessonsScreen, WalkthroughLessonIsFreeWhateverThePurse) {
    CareerPlayer* ann = SelectAnn(10);
    // Must be set before Open, because the hint appears while the screen is opening.
    NewbieShell::SetNewbieMode(true);
    LessonsShell* s = Open();
    EXPECT_EQ(NewbieShell::GetHintKind(), 4) << "the lesson hint opens";
    // Index 2 is kind 8, priced at 50 against a purse of 10. Returning from the hint still starts
    // lesson 1, so neither the selection nor the price counts.
    s->GetList()->SetSelection(2, false);
    s->GotoState(LessonsShell::kListCode);
    s->GotoState(LessonsShell::kFromHint);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(s->GetResult(), APPSHELL_PAIRINGS);
    EXPECT_EQ(settings->CareerLessonType(), 1);
    EXPECT_EQ(ann->GetCurrentPurse(), 10u) << "nothing withdrawn";
}

TEST_F(LessonsScreen, EmptyListAndMissingGolfer) {
    // With 500 in the purse, a missing purchase can only come from the empty list, not from lack
    // of money.
    CareerPlayer* ann = SelectAnn(500, CS_BUMP_AND_RUN | CS_PUNCH | CS_SAND);
    LessonsShell* s = Open();
    EXPECT_EQ(s->GetLessonCount(), 0);
    EXPECT_EQ(s->GetPrice(), 0);
    EXPECT_EQ(TextOf(s->GetDescriptionText()), "");
    EXPECT_TRUE(s->OnOK()) << "nothing to buy: the screen stays";
    EXPECT_EQ(s->GetResult(), 0);
    EXPECT_EQ(ann->GetCurrentPurse(), 500u);
    ExpectNotSetUp();
    EXPECT_TRUE(s->OnBack());
    EXPECT_EQ(s->GetResult(), APPSHELL_CAREER_MAIN);
    app.RemoveAllChildren();

    settings->FlushSelectedPlayers();
    settings->GetSelectedPlayers()->Add(new PlayerReference(PLAYERTYPE_HUMAN));
    // Opened without the helper, so no list code is sent: the screen has to leave during its own
    // start when the selected golfer is not a career player.
    auto* none = new LessonsShell(&app);
    app.AddChildAndStart(none);
    EXPECT_EQ(none->GetLessonGolfer(), nullptr);
    EXPECT_EQ(none->GetResult(), APPSHELL_CAREER_MAIN) << "leaves at once";
}

}  // namespace
