// CShell on its own: the state queue, the end of a shell, hit testing and the
// conversions between a shell and its parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win_messages.h"
#include "shell/GolfShell.h"
#include "shell/Shell.h"
#include "shell/ShellManager.h"

namespace {

std::vector<int> Queue(const CShell& s) {
    std::vector<int> q;
    for (int i = 0; i < s.GetQueueLength(); ++i) q.push_back(s.GetQueuedAt(i));
    return q;
}

enum class Op { Post, Push, Pop, Peek, Find, FindRemove, FindLast, FindLastRemove, Clear, Goto };

struct Step {
    Op op;
    int arg = 0;
};

// One call on a shell, after the set-up steps; the call's result, the queue
// and the current state afterwards.
struct QueueCase {
    const char* name;
    std::vector<Step> setup;
    Step call;
    int result;  // for void calls: ignored (use kNoResult)
    std::vector<int> queue;
    int state;
};

constexpr int kNoResult = 0x7fffffff;

int Apply(CShell& s, const Step& st) {
    switch (st.op) {
    case Op::Post: s.PostState(st.arg); return kNoResult;
    case Op::Push: s.PushState(st.arg); return kNoResult;
    case Op::Pop: return s.PopState();
    case Op::Peek: return s.PeekState();
    case Op::Find: return s.FindState(st.arg, false);
    case Op::FindRemove: return s.FindState(st.arg, true);
    case Op::FindLast: return s.FindLastState(st.arg, false);
    case Op::FindLastRemove: return s.FindLastState(st.arg, true);
    case Op::Clear: s.ClearStates(); return kNoResult;
    case Op::Goto: return s.GotoState(st.arg) ? 1 : 0;
    }
    return kNoResult;
}

class ShellQueue : public ::testing::TestWithParam<QueueCase> {
protected:
    void SetUp() override { CShellManager::ResetAll(); }
    void TearDown() override { CShellManager::ResetAll(); }
};

TEST_P(ShellQueue, CallGivesResultQueueAndState) {
    const QueueCase& c = GetParam();
    CShell s;
    for (const Step& st : c.setup) Apply(s, st);
    int r = Apply(s, c.call);
    if (c.result != kNoResult) {
        EXPECT_EQ(c.result, r);
    }
    EXPECT_EQ(c.queue, Queue(s));
    EXPECT_EQ(c.state, s.GetState());
}

const QueueCase kQueueCases[] = {
    {"PopEmptyGivesZero", {}, {Op::Pop}, 0, {}, 0},
    {"PopEmptyResetsRunningState", {{Op::Goto, 9}}, {Op::Pop}, 0, {}, 0},
    {"PeekEmptyGivesZero", {}, {Op::Peek}, 0, {}, 0},
    {"PopTakesHead", {{Op::Post, 7}, {Op::Post, 5}}, {Op::Pop}, 7, {5}, 7},
    {"PeekLeavesHead", {{Op::Post, 7}, {Op::Post, 5}}, {Op::Peek}, 7, {7, 5}, 0},
    {"PostAppends", {{Op::Post, 7}}, {Op::Post, 5}, kNoResult, {7, 5}, 0},
    {"PushPrepends", {{Op::Post, 7}}, {Op::Push, 5}, kNoResult, {5, 7}, 0},
    {"PushMinusOneOnlyQueues", {{Op::Post, 7}}, {Op::Push, -1}, kNoResult, {-1, 7}, 0},
    {"PostMinusOneGoesToHeadAndEnds", {{Op::Post, 7}, {Op::Post, 5}}, {Op::Post, -1}, kNoResult, {-1, 7, 5}, -1},
    {"PopAfterMinusOneYieldsMinusOne", {{Op::Post, 7}, {Op::Post, -1}}, {Op::Pop}, -1, {-1, 7}, -1},
    {"PopAfterEndYieldsMinusOne", {{Op::Post, 7}, {Op::Goto, -1}}, {Op::Pop}, -1, {7}, -1},
    {"FindFirstRemoves", {{Op::Post, 5}, {Op::Post, 3}, {Op::Post, 5}}, {Op::FindRemove, 5}, 0, {3, 5}, 0},
    {"FindSecondRemoves", {{Op::Post, 3}, {Op::Post, 5}}, {Op::FindRemove, 5}, 1, {3}, 0},
    {"FindNoneGivesMinusOne", {{Op::Post, 3}}, {Op::FindRemove, 5}, -1, {3}, 0},
    {"FindWithoutRemoveKeeps", {{Op::Post, 5}, {Op::Post, 3}, {Op::Post, 5}}, {Op::Find, 5}, 0, {5, 3, 5}, 0},
    {"FindOnEmpty", {}, {Op::Find, 0}, -1, {}, 0},
    {"FindMinusOneReadsBackSigned", {{Op::Post, 4}, {Op::Push, -1}}, {Op::Find, -1}, 0, {-1, 4}, 0},
    {"FindLastRemovesFromTail", {{Op::Post, 5}, {Op::Post, 3}, {Op::Post, 5}}, {Op::FindLastRemove, 5}, 2, {5, 3}, 0},
    {"FindLastWithoutRemoveKeeps", {{Op::Post, 5}, {Op::Post, 3}, {Op::Post, 5}}, {Op::FindLast, 5}, 2, {5, 3, 5}, 0},
    {"FindLastSingleAtHead", {{Op::Post, 5}, {Op::Post, 3}}, {Op::FindLastRemove, 5}, 0, {3}, 0},
    {"FindLastNone", {{Op::Post, 3}}, {Op::FindLast, 5}, -1, {3}, 0},
    {"ClearKeepsCurrentState", {{Op::Goto, 9}, {Op::Post, 1}, {Op::Post, 2}}, {Op::Clear}, kNoResult, {}, 9},
    {"GotoRunsUpdate", {}, {Op::Goto, 4}, 1, {}, 4},
    {"GotoMinusOneIsFalse", {}, {Op::Goto, -1}, 0, {}, -1},
    {"GotoWithMinusOneQueuedIsFalse", {{Op::Push, -1}}, {Op::Goto, 4}, 0, {-1}, 4},
};

INSTANTIATE_TEST_SUITE_P(Table, ShellQueue, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Update's verdict from the current state and the head of the queue.
struct UpdateCase {
    const char* name;
    int current;
    std::vector<int> queue;  // head first
    bool verdict;
};

class ShellUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(ShellUpdate, Verdict) {
    const UpdateCase& c = GetParam();
    CShell s;
    for (auto it = c.queue.rbegin(); it != c.queue.rend(); ++it) s.PushState(*it);
    s.GotoState(c.current);
    EXPECT_EQ(c.verdict, s.Update());
}

const UpdateCase kUpdateCases[] = {
    {"NothingToDo", 0, {}, true},
    {"Running", 12, {3}, true},
    {"CurrentFinished", -1, {}, false},
    {"HeadIsMinusOne", 12, {-1}, false},
    {"MinusOneBehindHeadDoesNotCount", 12, {3, -1}, true},
};

INSTANTIATE_TEST_SUITE_P(Table, ShellUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellState, PostMinusOneEndsWhateverIsQueuedAndWhetherOrNotPopped) {
    CShellManager::ResetAll();
    CShell s;
    s.PostState(3);
    s.PostState(-1);
    s.PostState(8);
    EXPECT_EQ(-1, s.GetState());
    EXPECT_FALSE(s.Update());
    EXPECT_EQ(-1, s.PopState());
    EXPECT_FALSE(s.Update());
}

TEST(ShellState, MinusOneIsFinal) {
    // Once finished, popping never brings the shell back to life, whether it
    // was ended by End (nothing queued) or by PostState(-1) (states behind).
    CShellManager::ResetAll();
    CShell ended;
    ended.PostState(6);
    ended.End();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(-1, ended.PopState());
        EXPECT_FALSE(ended.Update());
    }

    CShell posted;
    posted.PostState(6);
    posted.PostState(-1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(-1, posted.PopState());
        EXPECT_FALSE(posted.Update());
    }
}

class HookShell : public CShell {
public:
    void OnEnd() override { ++onEnds; }
    int onEnds = 0;
};

TEST(ShellEnd, RunsOnEndClearsParentAndReturnsResult) {
    CShellManager::ResetAll();
    CGolfShell owner;  // never adopts the shell: only its pointer is stored
    HookShell s;
    s.SetParent(&owner);
    s.PostState(4);
    s.SetResult(156);
    EXPECT_EQ(156, s.GetResult());
    EXPECT_EQ(156, s.End());
    EXPECT_EQ(1, s.onEnds);
    EXPECT_EQ(-1, s.GetState());
    EXPECT_EQ(nullptr, s.GetParent());
    EXPECT_EQ(156, s.GetResult());
    EXPECT_EQ(std::vector<int>{4}, Queue(s));
    EXPECT_FALSE(s.Update());
}

TEST(ShellEnd, LeavesOtherShellsModalEntriesAndTimersAlone) {
    CShellManager::ResetAll();
    CShellManager services;
    CShell other, s;
    services.PushModal(&other);
    services.AddTimer(&other, 1, 100);
    EXPECT_EQ(0, s.End());
    EXPECT_EQ(&other, services.GetTopModal());
    EXPECT_EQ(1, services.GetModalCount());
    EXPECT_EQ(1, services.GetTimerCount());
    CShellManager::ResetAll();
}

TEST(ShellDefaults, BaseAnswers) {
    CShell s;
    POINT pt{0, 0};
    CString text = "kept";
    MouseInput mouse{WM_MOUSEMOVE, 0, 0, {0, 0}};
    KeyInput key{WM_KEYDOWN, 0, 'A'};
    MessageInput msg = MakeMessageInput(1099);
    EXPECT_EQ(0xFFFFFFFFu, s.GetLayer());
    EXPECT_EQ(-1, static_cast<int>(s.GetLayer()));
    EXPECT_EQ(77, s.GetHelpId(&pt, 77));
    EXPECT_FALSE(s.GetToolTip(&pt, text));
    EXPECT_STREQ("kept", static_cast<const char*>(text));
    EXPECT_TRUE(s.CanFocus());
    EXPECT_FALSE(s.OnTimer(3));
    EXPECT_FALSE(s.OnMouse(&mouse));
    EXPECT_FALSE(s.OnSetCursor(&mouse));
    EXPECT_FALSE(s.OnKey(&key));
    EXPECT_FALSE(s.OnMessage(&msg));
    EXPECT_EQ(0, s.GetState());
    EXPECT_EQ(0, s.GetResult());
    RECT empty{0, 0, 0, 0};
    EXPECT_TRUE(*s.GetRect() == empty);
}

struct HitCase {
    POINT pt;
    bool hit;
};

class ShellHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ShellHitTest, LeftTopInclusiveRightBottomExclusive) {
    CShell s(RECT{10, 10, 20, 20});
    POINT pt = GetParam().pt;
    EXPECT_EQ(GetParam().hit, s.HitTest(&pt));
    // IsShellAt adds the identity test to the hit.
    CShell other;
    EXPECT_EQ(GetParam().hit, s.IsShellAt(&pt, &s));
    EXPECT_FALSE(s.IsShellAt(&pt, &other));
}

INSTANTIATE_TEST_SUITE_P(Table, ShellHitTest,
                         ::testing::Values(HitCase{{10, 10}, true}, HitCase{{19, 19}, true}, HitCase{{20, 10}, false},
                                           HitCase{{10, 20}, false}, HitCase{{9, 15}, false},
                                           HitCase{{15, 9}, false}, HitCase{{20, 20}, false}));

TEST(ShellHitTest, EmptyBoundsHitNothing) {
    CShell s;
    POINT origin{0, 0};
    EXPECT_FALSE(s.HitTest(&origin));
}

TEST(ShellGeometry, MoveSetsBoundsFromCornerAndSize) {
    CShell s(RECT{1, 2, 3, 4});
    POINT tl{-5, 7};
    SIZE sz{30, 40};
    s.Move(&tl, &sz);
    RECT want{-5, 7, 25, 47};
    EXPECT_TRUE(*s.GetRect() == want);
    RECT r{0, 0, 1, 1};
    s.SetRect(&r);
    EXPECT_TRUE(*s.GetRect() == r);
}

TEST(ShellGeometry, ParentConversionsOffsetByTopLeft) {
    CShell s(RECT{10, 20, 110, 220});
    POINT p{15, 25};
    EXPECT_EQ(&p, s.PointFromParent(&p));
    EXPECT_EQ(5, p.x);
    EXPECT_EQ(5, p.y);
    EXPECT_EQ(&p, s.PointToParent(&p));
    EXPECT_EQ(15, p.x);
    EXPECT_EQ(25, p.y);

    RECT r{10, 20, 30, 40};
    EXPECT_EQ(&r, s.RectFromParent(&r));
    EXPECT_TRUE(r == (RECT{0, 0, 20, 20}));
    EXPECT_EQ(&r, s.RectToParent(&r));
    EXPECT_TRUE(r == (RECT{10, 20, 30, 40}));

    // Without a parent the screen conversions are the parent conversions.
    POINT q{15, 25};
    s.PointFromScreen(&q);
    EXPECT_EQ(5, q.x);
    s.PointToScreen(&q);
    EXPECT_EQ(15, q.x);
}

}  // namespace
