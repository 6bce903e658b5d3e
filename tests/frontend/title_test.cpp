// Title and legal screens: the version text, and their timings into the demo round.
#include <gtest/gtest.h>

#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "frontend/LegalShell.h"
#include "frontend/TitleShell.h"
#include "shell/AppStates.h"
#include "tests/frontend/screen_fixture.h"

namespace frontend_test {
namespace {

class TitleTest : public ScreenTest {};

bool Listed(const Animate* anim) {
    Animator* animator = CAnimationCommand().GetAnimator();
    return anim && animator && animator->Contains(anim);
}

struct VersionCase {
    const char* file;  // contents of Bin/VO2003.ini, null: no file
    const char* shown;
};

TEST_F(TitleTest, VersionComesFromTheIniOrDefaults) {
    const VersionCase cases[] = {
        {nullptr, "Oct 28 2002"},
        {"[VO2003]\nVersion=1.2.3 demo\n", "1.2.3 demo"},
        {"[VO2003]\nBuild=7\n", "Oct 28 2002"},
        {"[Other]\nVersion=9\n", "Oct 28 2002"},
        {"[VO2003]\nVersion=0123456789012345678901234567890123456789\n", "0123456789012345678901234567890"},
        {"\x01\x02garbage[[[", "Oct 28 2002"},
    };
    for (const VersionCase& c : cases) {
        std::string path = installDir + "/Bin/VO2003.ini";
        unlink(path.c_str());
        if (c.file) ts::WriteFile(path, c.file);
        EXPECT_EQ(c.shown, TitleShell::ReadVersion()) << (c.file ? c.file : "(no file)");
    }
}

TEST_F(TitleTest, TitleShowsTheVersionAndEndsAfterMoreThanFourAndAHalfSeconds) {
    ts::WriteFile(installDir + "/Bin/VO2003.ini", "[VO2003]\nVersion=Build 42\n");
    Run(APPSHELL_TITLE);
    TitleShell* title = Open<TitleShell>();
    ASSERT_NE(nullptr, title);
    CString text;
    title->GetVersionText()->GetText(text);
    EXPECT_STREQ("Build 42", text);
    Frame(4500);
    EXPECT_NE(nullptr, Open<TitleShell>()) << "exactly 4500 ms: still up";
    EXPECT_TRUE(Queue(*app).empty());
    Frame(1);
    EXPECT_EQ(nullptr, Open<TitleShell>());
    EXPECT_EQ(std::vector<int>{APPSHELL_DEMO_ROUND}, Queue(*app));
}

// Each phase is measured from the end of the one before: 500 + 5000 + 500,
// each needing more than its length.
TEST_F(TitleTest, LegalNoticePhasesAndEnd) {
    struct Step {
        DWORD advance;
        int state;     // the screen's state after the frame (-1: closed)
        bool noticeShown;
    };
    const Step steps[] = {
        {500, LegalShell::kFirstPause, false}, {1, LegalShell::kShown, true},
        {5000, LegalShell::kShown, true},      {1, LegalShell::kSecondPause, false},
        {500, LegalShell::kSecondPause, false}, {1, -1, false},
    };
    Run(APPSHELL_LEGAL);
    LegalShell* legal = Open<LegalShell>();
    ASSERT_NE(nullptr, legal);
    Frame();  // first pause begins
    EXPECT_EQ(LegalShell::kFirstPause, legal->GetState());
    DWORD total = 0;
    for (const Step& s : steps) {
        total += s.advance;
        Frame(s.advance);
        // The state a frame posts is queued for the next frame.
        if (s.state == -1) {
            EXPECT_EQ(nullptr, Open<LegalShell>()) << total;
            EXPECT_EQ(std::vector<int>{APPSHELL_DEMO_ROUND}, Queue(*app));
            break;
        }
        ASSERT_EQ(legal, Open<LegalShell>()) << total;
        ASSERT_EQ(1, legal->GetQueueLength()) << total;
        EXPECT_EQ(s.state, legal->GetQueuedAt(0)) << total;
        EXPECT_EQ(s.noticeShown, Listed(legal->GetNotice())) << total;
    }
}

TEST_F(TitleTest, KeysAndClicksDoNotShortenTheTitle) {
    Run(APPSHELL_TITLE);
    TitleShell* title = Open<TitleShell>();
    ASSERT_NE(nullptr, title);
    KeyInput key{WM_KEYDOWN, 0, VK_ESCAPE};
    title->OnKey(&key);
    MouseInput click{WM_LBUTTONDOWN, 0, 0, {10, 10}};
    title->OnMouse(&click);
    Frame(1000);
    Frame();
    EXPECT_EQ(title, Open<TitleShell>());
    EXPECT_TRUE(Queue(*app).empty());
}

}  // namespace
}  // namespace frontend_test
