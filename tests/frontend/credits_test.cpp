// The credits roll: page timing, closing states, early end, page contents.
#include <gtest/gtest.h>

#include <set>

#include "engine/AnimatedText.h"
#include "engine/TextRes.h"
#include "frontend/CreditShell.h"
#include "shell/AppStates.h"
#include "tests/frontend/screen_fixture.h"

namespace frontend_test {
namespace {

// Drives the credits screen with frames of chosen length and checks which state comes next, what
// is drawn and when the promo hub is queued. OpenCredits starts the roll and Next looks at the
// queue before the current state, so a page change is seen in the frame that asks for it. The page
// table is also checked on its own, without a screen.
class CreditsTest : public ScreenTest {
protected:
    // Gives null when no credits screen is up, so callers assert the result before using it.
    CCreditShell* OpenCredits() {
        Run(APPSHELL_CREDITS);
        return Open<CCreditShell>();
    }
    // The state the roll works on next frame.
    static int Next(CCreditShell* c) { return c->GetQueueLength() ? c->GetQueuedAt(0) : c->GetState(); }
};

TEST_F(CreditsTest, PagesLastMoreThanFiveSecondsEachAndTheRollEndsAtTheHub) {
    CCreditShell* credits = OpenCredits();
    ASSERT_NE(nullptr, credits);
    struct Step {
        DWORD advance;
        int next;
    };
    // Page 101 from the start, then each page measured from the last change.
    const Step steps[] = {{5000, 101}, {1, 102}, {4999, 102}, {2, 103}};
    // 5000 ms leaves page 101 up and 1 ms more turns it, so the limit has to be passed, not just
    // met. Page 102 goes the same way: 4999 ms keeps it, and 4999 + 2 = 5001 ms turns it.
    for (const Step& s : steps) {
        Frame(s.advance);
        EXPECT_EQ(s.next, Next(credits)) << s.advance;
    }
    // The rest: pages to 119, the closing states, 10 s for the picture.
    const int later[] = {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                         CCreditShell::kClosingFirst, CCreditShell::kClosingSecond, CCreditShell::kClosingThird,
                         CCreditShell::kClosingPicture};
    // Each frame is 1 ms past the limit, so it makes exactly one change.
    for (int state : later) {
        Frame(5001);
        EXPECT_EQ(state, Next(credits));
    }
    Frame(5001);
    EXPECT_EQ(CCreditShell::kClosingPicture, Next(credits)) << "the picture shows 10 s";
    ASSERT_NE(nullptr, credits->GetClosingPicture());
    EXPECT_EQ(nullptr, credits->GetClosingText());
    EXPECT_EQ(nullptr, credits->GetStrips().GetForwardStrip(0));
    // With the 5001 ms above this makes 10001 ms, just past the picture's 10 s.
    Frame(5000);
    EXPECT_EQ(CCreditShell::kClosingEnd, Next(credits));
    // Next may report a state that is still queued, so more frames are run before the screen is
    // expected to be gone.
    Frame();
    Frame();
    EXPECT_EQ(nullptr, Open<CCreditShell>());
    EXPECT_EQ(std::vector<int>{APPSHELL_PROMO_HUB}, Queue(*app));
}

TEST_F(CreditsTest, KeyDownOrLeftClickEndsAnyPage) {
    struct Input {
        bool key;
        UINT message;
        bool ends;
    };
    const Input inputs[] = {{true, WM_KEYDOWN, true},       {true, WM_KEYUP, false},
                            {false, WM_LBUTTONDOWN, true},  {false, WM_LBUTTONDBLCLK, true},
                            {false, WM_RBUTTONDOWN, false}, {false, WM_MOUSEMOVE, false}};
    for (const Input& in : inputs) {
        // Drops the hub request that an earlier case may have left in the queue.
        app->ClearStates();
        CCreditShell* credits = OpenCredits();
        ASSERT_NE(nullptr, credits);
        Frame(6000);  // on page 102
        KeyInput key{in.message, 0, VK_SPACE};
        MouseInput mouse{in.message, 0, 0, {300, 300}};
        // The handlers return true for exactly the inputs that end the roll, so one flag serves
        // both this check and the closing below.
        EXPECT_EQ(in.ends, in.key ? credits->OnKey(&key) : credits->OnMouse(&mouse)) << in.message;
        // Emptied after the input and before the two frames, so a hub found below was queued by
        // those frames.
        app->ClearStates();
        Frame();
        Frame();
        if (in.ends) {
            EXPECT_EQ(nullptr, Open<CCreditShell>()) << in.message;
            EXPECT_EQ(std::vector<int>{APPSHELL_PROMO_HUB}, Queue(*app)) << in.message;
        } else {
            EXPECT_EQ(credits, Open<CCreditShell>()) << in.message;
            // An input that ends nothing leaves the screen up; it is removed by hand so that the
            // next case opens its own.
            app->RemoveChild(credits);
        }
    }
}

TEST_F(CreditsTest, EveryPageFitsItsColumnsAndEveryLineHasAText) {
    const auto& pages = CCreditShell::Pages();
    ASSERT_EQ(19u, pages.size());
    std::set<int> titled;
    for (size_t i = 0; i < pages.size(); ++i) {
        const CCreditShell::Page& p = pages[i];
        // States run without gaps from 101 to 119, so a page's index is its state less 101; the
        // next test relies on this when it takes index 6 for page 107.
        EXPECT_EQ(static_cast<int>(101 + i), p.state);
        EXPECT_LE(p.left.size(), 19u) << p.state;
        EXPECT_LE(p.right.size(), 19u) << p.state;
        if (p.title) titled.insert(p.state);
        for (const auto* column : {&p.left, &p.right}) {
            for (const CCreditShell::Row& r : *column) {
                // A row with its own text needs no string resource; any other row must have an id
                // that gives a non-empty string.
                if (r.text) continue;
                EXPECT_FALSE(GetString(static_cast<UINT>(r.id)).IsEmpty()) << p.state << " id " << r.id;
            }
        }
    }
    // Comparing whole sets catches a title on a wrong page as well as a missing one.
    EXPECT_EQ((std::set<int>{101, 103, 108, 112, 115}), titled);
}

TEST_F(CreditsTest, APageFillsUnusedRowsWithWhiteBlanksAndColoursHeadings) {
    CCreditShell* credits = OpenCredits();
    ASSERT_NE(nullptr, credits);
    Frame();
    Frame();
    // Page 107: a heading, a blank, a heading and two names on the left; nothing on the right.
    const auto& page = CCreditShell::Pages()[6];
    ASSERT_EQ(107, page.state);
    // Six page turns lead from 101 to 107. The plain frame after them lets the last queued state
    // become the current one, which GetState needs.
    for (int s = 101; s < 107; ++s) Frame(5001);
    Frame();
    ASSERT_EQ(107, credits->GetState());
    AnimatedText* heading = credits->GetLine(0, 1);
    ASSERT_NE(nullptr, heading);
    EXPECT_EQ(CCreditShell::kHeadingColour, heading->GetTextInfo()->color);
    // Row 3 holds the first name, since heading, blank and heading take rows 0 to 2. The second
    // argument is the column, 1 for left and 2 for right.
    EXPECT_EQ(CCreditShell::kNameColour, credits->GetLine(3, 1)->GetTextInfo()->color);
    // The names end at row 4, yet rows 5 to 18 still have line objects, coloured as blanks.
    for (int row = 5; row < 19; ++row) EXPECT_EQ(CCreditShell::kBlankColour, credits->GetLine(row, 1)->GetTextInfo()->color);
    for (int row = 0; row < 19; ++row) {
        ASSERT_NE(nullptr, credits->GetLine(row, 2));
        EXPECT_EQ(CCreditShell::kBlankColour, credits->GetLine(row, 2)->GetTextInfo()->color);
    }
}

}  // namespace
}  // namespace frontend_test
