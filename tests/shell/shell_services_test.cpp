// The shared shell services: the modal stack, the shell timers, detaching a
// shell that ends, and the screen-point test through the application shell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/AppShell.h"
#include "shell/GolfShell.h"
#include "shell/Shell.h"
#include "shell/ShellManager.h"

namespace {

// An application shell whose front-end flag the test controls.
class TestAppShell : public CAppShell {
public:
    // The tests build this shell with no argument, and constructing it is enough for the manager
    // to find it through GetAppShell().
    TestAppShell() : CAppShell(nullptr) {}
    void SetFrontEnd(bool on) { frontEndActive = on; }
    // Records the manager's call, so a test can read back through IsModalState() what PushModal
    // and RemoveModal last asked for.
    void SetModalState(bool modal) override { modalState = modal; }
    bool IsModalState() const { return modalState; }
    bool modalState = false;
};

// ResetAll is called on the class, not on the services object, because the stack, the timers and
// the application shell outlive any one manager object. Resetting before and after each test keeps
// entries from one test out of the counts of the next.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { CShellManager::ResetAll(); }
    void TearDown() override { CShellManager::ResetAll(); }
    CShellManager services;
};

// ---- modal stack ------------------------------------------------------------

TEST_F(ServicesTest, EmptyStackHasNoTop) {
    EXPECT_EQ(nullptr, services.GetTopModal());
    EXPECT_EQ(0, services.GetModalCount());
}

TEST_F(ServicesTest, PushWithoutAppShellStillStacks) {
    // A precondition of the test: with an application shell left registered, the push below would
    // take the other path.
    ASSERT_EQ(nullptr, services.GetAppShell());
    CShell a;
    EXPECT_NE(nullptr, services.PushModal(&a));
    EXPECT_EQ(&a, services.GetTopModal());
    EXPECT_TRUE(services.RemoveModal(&a));
}

// The inner scope matters: the shell registers when it is built and must be unregistered when it
// is destroyed, so the last check runs after its closing brace.
TEST_F(ServicesTest, AppShellRegistersItselfAndPushSetsModalState) {
    {
        TestAppShell app;
        EXPECT_EQ(&app, services.GetAppShell());
        EXPECT_FALSE(app.IsModalState());
        CShell a;
        services.PushModal(&a);
        EXPECT_TRUE(app.IsModalState());
        services.RemoveModal(&a);
    }
    EXPECT_EQ(nullptr, services.GetAppShell());
}

// Shells are named 'A', 'B', 'C'; every case starts with the application
// shell in modal state.
struct ModalCase {
    const char* name;
    // Pushed from left to right, so the last letter is the top of the stack before the removal.
    std::string pushes;
    char remove;
    bool frontEnd;
    // The expected return value of RemoveModal: true if the shell had at least one entry.
    bool removed;
    char top;  // 0: empty
    // Counts entries, not different shells, after the removal.
    int count;
    bool modalState;
};

class ModalStack : public ServicesTest, public ::testing::WithParamInterface<ModalCase> {};

// Pushes the letters of one case, removes one shell and checks the answer, the new top, the entry
// count and the modal flag together.
TEST_P(ModalStack, RemoveModal) {
    const ModalCase& c = GetParam();
    TestAppShell app;
    app.SetFrontEnd(c.frontEnd);
    // Set by hand so that clearing the flag can be seen even in the cases that push nothing.
    app.SetModalState(true);
    CShell a, b, x;
    // Any letter outside A to C gives nullptr, so a top of 0 in the table compares equal to the
    // nullptr of an empty stack.
    auto byName = [&](char n) -> CShell* { return n == 'A' ? &a : n == 'B' ? &b : n == 'C' ? &x : nullptr; };
    for (char n : c.pushes) services.PushModal(byName(n));
    EXPECT_EQ(c.removed, services.RemoveModal(byName(c.remove)));
    EXPECT_EQ(byName(c.top), services.GetTopModal());
    EXPECT_EQ(c.count, services.GetModalCount());
    EXPECT_EQ(c.modalState, app.IsModalState());
}

// The rule behind the last column: the modal state is cleared when the stack is empty after the
// call and the front end is not active, even if nothing was removed. Removal takes out all entries
// of the shell: "ABA" without A leaves one entry, B.
const ModalCase kModalCases[] = {
    {"RemoveTopGivesPreviousBack", "AB", 'B', false, true, 'A', 1, true},
    {"RemoveUnderTopKeepsTop", "AB", 'A', false, true, 'B', 1, true},
    {"PushedTwiceRemovedByOneCall", "ABA", 'A', false, true, 'B', 1, true},
    {"AllEntriesOfLastShell", "AA", 'A', false, true, 0, 0, false},
    {"LastRemovedFrontEndActiveKeepsModalState", "A", 'A', true, true, 0, 0, true},
    {"AbsentShellWithOthersStacked", "A", 'B', false, false, 'A', 1, true},
    {"AbsentShellEmptyStackClearsModalState", "", 'A', false, false, 0, 0, false},
    {"AbsentShellEmptyStackFrontEndActive", "", 'A', true, false, 0, 0, true},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ModalStack, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- timers -----------------------------------------------------------------

class TimerShell : public CShell {
public:
    // The id is recorded before the hook runs, so a firing counts even if the hook ends the shell.
    // The return value tells the manager whether to keep the timer.
    bool OnTimer(int id) override {
        fired.push_back(id);
        if (hook) hook(id);
        return keep;
    }
    std::vector<int> fired;
    bool keep = true;
    // Optional: OnTimer tests it first, since calling an empty std::function throws.
    std::function<void(int)> hook;
};

struct CheckCase {
    const char* name;
    unsigned interval;
    unsigned lastFired;
    unsigned now;
    bool fires;
};

class TimerCheck : public ::testing::TestWithParam<CheckCase> {};

// A check fires when now - lastFired, in unsigned arithmetic, is greater than the interval. Both
// answers of the shell are tried, to show that keep matters only when the timer fires.
TEST_P(TimerCheck, DueOnlyWhenUnsignedDifferenceExceedsInterval) {
    const CheckCase& c = GetParam();
    for (bool keep : {true, false}) {
        TimerShell s;
        s.keep = keep;
        CShellTimer t(&s, 42, c.interval);
        // A new timer counts from clock value 0, not from the time it was added, so its first
        // check on a late clock fires at once.
        EXPECT_EQ(0u, t.lastFired);
        t.lastFired = c.lastFired;
        bool result = t.Check(c.now);
        if (c.fires) {
            EXPECT_EQ(std::vector<int>{42}, s.fired);
            EXPECT_EQ(c.now, t.lastFired);
            EXPECT_EQ(keep, result);  // the shell's answer
        } else {
            EXPECT_TRUE(s.fired.empty());
            EXPECT_EQ(c.lastFired, t.lastFired);
            EXPECT_TRUE(result);  // not due: kept
        }
    }
}

// Equal is not enough: 1000 - 0 does not exceed 1000, but 1001 does. Across the 32-bit wrap the
// difference still holds: 0xF0 - 0xFFFFFF00 is 0x1F0, or 496, not yet due, while 0x400 -
// 0xFFFFFF00 is 0x500, or 1280, and fires.
const CheckCase kCheckCases[] = {
    {"BeforeInterval", 1000, 0, 500, false},
    {"ExactlyInterval", 1000, 0, 1000, false},
    {"PastInterval", 1000, 0, 1001, true},
    {"FirstCallLateFiresAtOnce", 1000, 0, 50000, true},
    {"WrapNotYetDue", 1000, 0xFFFFFF00u, 0x000000F0u, false},
    {"WrapDue", 1000, 0xFFFFFF00u, 0x00000400u, true},
    {"ClockAtLastFired", 1000, 5000, 5000, false},
    {"ZeroIntervalSameTick", 0, 5000, 5000, false},
    {"ZeroIntervalNextTick", 0, 5000, 5001, true},
};

INSTANTIATE_TEST_SUITE_P(Table, TimerCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each step gives the clock and the total fired so far. After firing at 1001 the timer is not due
// at 2001, a difference of 1000, but is at 2002. The jump to 9000 spans several intervals and
// still fires once: missed intervals are not made up.
TEST_F(ServicesTest, TimerFiresOncePastIntervalThenEveryInterval) {
    TimerShell s;
    services.AddTimer(&s, 7, 1000);
    EXPECT_EQ(1, services.GetTimerCount());
    const struct {
        unsigned now;
        size_t firedSoFar;
    } steps[] = {{400, 0}, {1000, 0}, {1001, 1}, {1001, 1}, {1500, 1}, {2001, 1}, {2002, 2}, {9000, 3}};
    for (const auto& st : steps) {
        services.ProcessTimers(st.now);
        EXPECT_EQ(st.firedSoFar, s.fired.size()) << "now " << st.now;
    }
    EXPECT_EQ(1, services.GetTimerCount());
}

TEST_F(ServicesTest, TimerGoneOnceOnTimerSaysFalse) {
    TimerShell stop, go;
    stop.keep = false;
    services.AddTimer(&stop, 1, 100);
    services.AddTimer(&go, 2, 100);
    services.ProcessTimers(5000);
    EXPECT_EQ(std::vector<int>{1}, stop.fired);
    EXPECT_EQ(std::vector<int>{2}, go.fired);  // the walk went past the removed one
    EXPECT_EQ(1, services.GetTimerCount());
    // The remaining timer last fired at 5000, so it is due again, while the removed one must stay
    // silent.
    services.ProcessTimers(10000);
    EXPECT_EQ(1u, stop.fired.size());
    EXPECT_EQ(2u, go.fired.size());
}

TEST_F(ServicesTest, SeveralTimersOfOneShellKeepTheirIds) {
    TimerShell s;
    services.AddTimer(&s, 1, 100);
    services.AddTimer(&s, 2, 300);
    services.ProcessTimers(1000);
    services.ProcessTimers(1200);
    // At 1000 both are due and fire in the order they were added. At 1200 only 200 has passed,
    // which exceeds the interval 100 of timer 1 but not the 300 of timer 2.
    EXPECT_EQ((std::vector<int>{1, 2, 1}), s.fired);
    services.RemoveTimers(&s);
    EXPECT_EQ(0, services.GetTimerCount());
}

TEST_F(ServicesTest, ShellEndingInItsOwnTimerDropsAllItsTimersSafely) {
    // The shell's first timer ends it, which deletes its second timer too,
    // the node the walk would go to next.
    TimerShell s, other;
    s.hook = [&](int) { s.End(); };
    services.AddTimer(&s, 1, 100);
    services.AddTimer(&s, 2, 100);
    services.AddTimer(&other, 3, 100);
    services.ProcessTimers(5000);
    // Timer 2 was due in the same walk, yet must not fire once its shell has ended.
    EXPECT_EQ(std::vector<int>{1}, s.fired);
    EXPECT_EQ(std::vector<int>{3}, other.fired);
    EXPECT_EQ(1, services.GetTimerCount());
}

// Two reasons to delete the same timer meet here: PostState(-1) drops it from inside OnTimer, then
// the false answer asks for its removal. The walk must notice that it is already gone and go on to
// the next one.
TEST_F(ServicesTest, TimerThatEndsItsShellAndSaysFalseIsDeletedOnce) {
    TimerShell s, other;
    s.keep = false;
    s.hook = [&](int) { s.PostState(-1); };
    services.AddTimer(&s, 1, 100);
    services.AddTimer(&other, 2, 100);
    services.ProcessTimers(5000);
    EXPECT_EQ(1, services.GetTimerCount());
    EXPECT_EQ(std::vector<int>{2}, other.fired);
}

// Both timers are due at 5000, but the first one ends the second one's shell, so the walk must not
// use a next node it picked before the call.
TEST_F(ServicesTest, TimerEndingAnotherShellSkipsItsTimers) {
    TimerShell a, b;
    a.hook = [&](int) { b.End(); };
    services.AddTimer(&a, 1, 100);
    services.AddTimer(&b, 2, 100);
    services.ProcessTimers(5000);
    EXPECT_TRUE(b.fired.empty());
    EXPECT_EQ(1, services.GetTimerCount());
}

// ---- detaching on End and PostState(-1) --------------------------------------

TEST_F(ServicesTest, EndingAShellRemovesItsModalEntriesAndTimersEvenWhenNotTop) {
    // Both ways of ending a shell must detach it alike, so the same checks run for each.
    for (bool viaPost : {false, true}) {
        SCOPED_TRACE(viaPost ? "PostState(-1)" : "End");
        // The first pass leaves entries of its own top shell behind, which would spoil the counts
        // of the second.
        CShellManager::ResetAll();
        TimerShell s, top;
        services.PushModal(&s);
        services.PushModal(&top);
        services.PushModal(&s);
        services.PushModal(&top);
        services.AddTimer(&s, 1, 100);
        services.AddTimer(&top, 2, 100);
        services.AddTimer(&s, 3, 100);
        if (viaPost)
            s.PostState(-1);
        else
            s.End();
        EXPECT_EQ(&top, services.GetTopModal());
        // The entries of s lie under and between those of top, so taking them out must join up the
        // rest: two of four entries stay, and one of three timers.
        EXPECT_EQ(2, services.GetModalCount());
        EXPECT_EQ(1, services.GetTimerCount());
        services.ProcessTimers(5000);
        EXPECT_TRUE(s.fired.empty());
        EXPECT_EQ(std::vector<int>{2}, top.fired);
    }
}

// Only the parent is ended and deleted by the test. The child was pushed and given a timer in its
// own right, and must lose both through its parent's end.
TEST_F(ServicesTest, ChildEndedWithItsParentLeavesTheModalStack) {
    auto* parent = new CGolfShell;
    auto* child = new TimerShell;
    parent->AddChild(child);
    services.PushModal(child);
    services.AddTimer(child, 1, 100);
    parent->End();
    delete parent;
    EXPECT_EQ(nullptr, services.GetTopModal());
    EXPECT_EQ(0, services.GetTimerCount());
}

// ---- screen point ----------------------------------------------------------------

TEST_F(ServicesTest, ShellAtScreenPointWithoutAppShellIsFalse) {
    // The point lies inside this rectangle, so false can only come from having no application
    // shell to start from.
    CShell s(RECT{0, 0, 10, 10});
    POINT pt{1, 1};
    EXPECT_FALSE(services.IsShellAtScreenPoint(&pt, &s));
}

TEST_F(ServicesTest, ShellAtScreenPointWalksTheTreeFromTheAppShell) {
    TestAppShell app;
    RECT screen{0, 0, 800, 600};
    app.SetRect(&screen);
    auto* panel = new CGolfShell(RECT{100, 100, 300, 300});
    // A child's rectangle is relative to its parent: 100 + 10 gives 110 and 100 + 50 gives 150.
    // The right edge is outside, so 149 hits and 150 misses.
    auto* leaf = new CShell(RECT{10, 10, 50, 50});  // screen 110..150
    app.AddChild(panel);
    panel->AddChild(leaf);
    const struct {
        POINT pt;
        CShell* shell;
        bool at;
    } cases[] = {
        {{120, 120}, leaf, true},   {{149, 149}, leaf, true},  {{150, 120}, leaf, false},
        {{105, 105}, leaf, false},  {{105, 105}, panel, true}, {{120, 120}, panel, true},
        {{120, 120}, &app, true},   {{900, 10}, &app, false},  {{50, 50}, panel, false},
    };
    // One point can be at several shells: (120, 120) is at the leaf, the panel and the application
    // shell, so a parent is not hidden by its child.
    for (const auto& c : cases) {
        POINT pt = c.pt;
        EXPECT_EQ(c.at, services.IsShellAtScreenPoint(&pt, c.shell)) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(c.pt.x, pt.x);  // the caller's point is not touched
    }
}

}  // namespace
