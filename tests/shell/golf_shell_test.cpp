// CGolfShell and its child list: layer order, the frame walk, input dispatch,
// focus, removal, bringing a child to the front and nested coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/GolfShell.h"
#include "shell/ShellManager.h"
#include "tests/support/ShellQuery.h"

namespace {

// The largest 32-bit unsigned value, so a probe with it sorts behind the lower layers, at the tail
// of the list. Both probe classes default to it, which makes two probes built without a layer
// share one.
constexpr unsigned kTop = 0xFFFFFFFFu;

using Log = std::vector<std::string>;

// The record is packed: read its point without binding to the member.
POINT PointOf(const MouseInput* in) {
    POINT p;
    // The copy goes byte by byte because a packed field may sit at an address that is not aligned
    // for a POINT; reading it through a POINT pointer would be undefined.
    std::memcpy(&p, reinterpret_cast<const char*>(in) + offsetof(MouseInput, point), sizeof p);
    return p;
}

// Gives test shells a name for list checks.
struct Named {
    virtual ~Named() = default;
    std::string name;
};

// A leaf shell that records what reaches it.
class Probe : public CShell, public Named {
public:
    // The log is borrowed and must outlive the probe, since even the destructor writes to it. The
    // fixture's log is destroyed after a test's local shells, so parents that delete their
    // children at scope end can still log.
    Probe(Log* l, std::string n, unsigned lay = kTop, RECT r = RECT{0, 0, 0, 0}) : CShell(r), log(l), layer(lay) {
        name = std::move(n);
    }
    // This entry is how the tests see who owns a shell and when it goes: its place in the log
    // shows whether deletion came after the end and in which order siblings went.
    ~Probe() override { log->push_back("delete:" + name); }

    unsigned GetLayer() override { return layer; }
    void Start() override { log->push_back("start:" + name); }
    // Logged before the base call, so that "end:" stands ahead of the "onend:" entry which ending
    // the shell produces.
    int End() override {
        log->push_back("end:" + name);
        return CShell::End();
    }
    void OnEnd() override {
        log->push_back("onend:" + name);
        if (onEnd) onEnd();
    }
    bool Update() override {
        log->push_back("update:" + name);
        // Recorded before the hook runs, so a test reads the state this frame started with, not
        // one the hook posts.
        seenStates.push_back(GetState());
        if (update) {
            // The hook may delete this shell: touch nothing after it.
            std::optional<bool> r = update();
            // An engaged value is the verdict and returns at once, without touching a member. An
            // empty one falls through to the base, so a hook that deletes its shell must return an
            // engaged value.
            if (r) return *r;
        }
        return CShell::Update();
    }
    // The hook's answer is returned directly and no member is read after it, so a hook may remove
    // and delete its own probe. The point is stored first for the same reason.
    bool OnMouse(const MouseInput* in) override {
        log->push_back("mouse:" + name);
        lastPoint = PointOf(in);
        if (onMouse) return onMouse();
        return takesMouse;
    }
    bool OnSetCursor(const MouseInput* in) override {
        log->push_back("cursor:" + name);
        lastPoint = PointOf(in);
        return takesCursor;
    }
    bool OnKey(const KeyInput*) override {
        log->push_back("key:" + name);
        return takesKey;
    }
    bool OnMessage(const MessageInput*) override {
        log->push_back("msg:" + name);
        return takesMessage;
    }
    bool CanFocus() override { return canFocus; }
    void OnFocus(bool gained) override { log->push_back((gained ? "focus:" : "blur:") + name); }
    // Copies both values, because the test reads them after the call, when the caller's pointers
    // need no longer be valid.
    void OnParentMove(const POINT* tl, const SIZE* sz) override {
        log->push_back("parentmove:" + name);
        movedTo = *tl;
        movedSize = *sz;
    }
    // Zero stands for "no help of its own" and hands back the caller's default.
    int GetHelpId(const POINT* pt, int def) override { return helpId ? helpId : def; }
    bool GetToolTip(const POINT* pt, CString& text) override {
        // With an empty tip the probe reports no tooltip and leaves the caller's text as it was.
        if (tip.empty()) return false;
        text = tip.c_str();
        return true;
    }

    Log* log;
    unsigned layer;
    // A probe takes no input but accepts focus unless a test says otherwise, so by default a walk
    // goes past it to its siblings.
    bool takesMouse = false, takesCursor = false, takesKey = false, takesMessage = false, canFocus = true;
    int helpId = 0;
    std::string tip;
    // A marker for "no mouse or cursor input has arrived". It lies outside the points the tests
    // send, and the Routing test skips probes that still hold it.
    POINT lastPoint{-999, -999};
    POINT movedTo{0, 0};
    SIZE movedSize{0, 0};
    std::vector<int> seenStates;
    // An empty hook means the base class decides. The result is optional so that a hook can act
    // during the frame and still leave the verdict to the base.
    std::function<std::optional<bool>()> update;
    std::function<bool()> onMouse;
    std::function<void()> onEnd;
};

// A shell with children that counts its starts.
class GProbe : public CGolfShell, public Named {
public:
    GProbe(Log* l, std::string n, unsigned lay = kTop, RECT r = RECT{0, 0, 0, 0}) : CGolfShell(r), log(l), layer(lay) {
        name = std::move(n);
    }
    ~GProbe() override { log->push_back("delete:" + name); }
    unsigned GetLayer() override { return layer; }
    void Start() override {
        // The counter goes up before the test and keeps counting past five, so a repeated start
        // still shows as a wrong count while the recursion into the base stops.
        log->push_back("start:" + name);
        // Guard: a broken walk could start the same shells forever.
        if (++starts <= 5) CGolfShell::Start();
    }

    Log* log;
    unsigned layer;
    int starts = 0;
};

// A parent that puts a new child behind the siblings of its layer.
class AfterEqualShell : public CGolfShell {
public:
    using CGolfShell::CGolfShell;
    bool InsertAfterEqualLayer() override { return true; }
};

class PlainAppShell : public CAppShell {
public:
    PlainAppShell() : CAppShell(nullptr) {}
};

// Casts sideways from the shell base to the Named base of the same object. A shell without that
// base, such as a bare CGolfShell, and a null pointer both give "?".
std::string NameOf(CShell* s) {
    auto* n = dynamic_cast<Named*>(s);
    return n ? n->name : "?";
}

// Reads from index 0, the head, so the result lists the lowest layer first and, within a layer,
// the frontmost child first.
std::vector<std::string> Names(CGolfShell& parent) {
    std::vector<std::string> v;
    for (int i = 0; i < parent.GetChildCount(); ++i) v.push_back(NameOf(parent.GetChildAt(i)));
    return v;
}

std::vector<std::string> Filter(const Log& log, const std::string& prefix) {
    std::vector<std::string> v;
    // Searching backwards from position 0 can match only at the start of an entry, so this is a
    // prefix test. The kept entries stay in log order, and a prefix such as "delete:H" would also
    // match longer names that begin with H.
    for (const auto& e : log)
        if (e.rfind(prefix, 0) == 0) v.push_back(e);
    return v;
}

using Strings = std::vector<std::string>;

class Tree : public ::testing::Test {
protected:
    void SetUp() override { CShellManager::ResetAll(); }
    void TearDown() override {
        // Runs while the kernel member still exists, as gtest destroys the fixture after TearDown.
        // The flags raised by the replay cases are lowered here; without a kernel there would be
        // no settings, hence the check.
        if (CGameSettings* gs = CSystemCommand().GetGameSettings()) {
            gs->SetReplayRunning(false);
            gs->SetReplayStarted(false);
        }
        CShellManager::ResetAll();
    }
    // The caller gets a raw pointer. Adding the probe to a parent hands over ownership, as the
    // delete entries show; a probe that is never added, or is unlinked again, has to be deleted by
    // the test.
    Probe* P(const std::string& n, unsigned layer = kTop, RECT r = RECT{0, 0, 0, 0}) { return new Probe(&log, n, layer, r); }
    // A probe added to the parent.
    Probe* Child(CGolfShell& parent, const std::string& n, unsigned layer = kTop, RECT r = RECT{0, 0, 0, 0}) {
        Probe* p = P(n, layer, r);
        parent.AddChild(p);
        return p;
    }

    CGolfKernel kernel;  // the game settings exist only with a kernel
    Log log;
};

// ---- layer order ------------------------------------------------------------

TEST_F(Tree, LayersSortFromAnyInsertionOrder) {
    std::vector<unsigned> layers{5, 10, 100, kTop};
    // next_permutation stops after the last ordering in sequence, so the loop visits every
    // ordering only when it starts from the sorted one.
    std::sort(layers.begin(), layers.end());
    const Strings want{"5", "10", "100", "4294967295"};
    int perms = 0;
    do {
        // The four layers differ, so the rule for equal layers has nothing to decide and both
        // kinds of parent must end with the same list.
        for (bool afterEqual : {false, true}) {
            CGolfShell plain;
            AfterEqualShell dialog;
            // Binds a reference to one of the two parents without copying it. The unused one stays
            // empty and is destroyed with the iteration.
            CGolfShell& parent = afterEqual ? static_cast<CGolfShell&>(dialog) : plain;
            std::string order;
            for (unsigned l : layers) {
                parent.AddChild(P(std::to_string(l), l));
                order += std::to_string(l) + " ";
            }
            EXPECT_EQ(want, Names(parent)) << "insertion " << order << (afterEqual ? "after-equal" : "plain");
        }
        ++perms;
    } while (std::next_permutation(layers.begin(), layers.end()));
    // Four distinct layers have 4! = 24 orderings; a smaller count would mean the loop started
    // from an unsorted list.
    EXPECT_EQ(24, perms);
}

struct Add {
    const char* name;
    unsigned layer;
};

struct EqualLayerCase {
    const char* name;
    bool afterEqual;
    std::vector<Add> adds;
    Strings order;
};

class EqualLayers : public Tree, public ::testing::WithParamInterface<EqualLayerCase> {};

// Runs each case twice, through plain adding and through adding with a start. The expected order
// is the same because Probe::Start logs without calling the base, so starting a leaf must not
// change its place.
TEST_P(EqualLayers, InsertionRule) {
    const EqualLayerCase& c = GetParam();
    for (bool start : {false, true}) {
        CGolfShell plain;
        AfterEqualShell dialog;
        CGolfShell& parent = c.afterEqual ? static_cast<CGolfShell&>(dialog) : plain;
        for (const Add& a : c.adds) {
            // Plain leaves do not move themselves when started.
            if (start)
                parent.AddChildAndStart(P(a.name, a.layer));
            else
                parent.AddChild(P(a.name, a.layer));
        }
        EXPECT_EQ(c.order, Names(parent)) << (start ? "AddChildAndStart" : "AddChild");
    }
}

// In PlainMixed, A(10) gives [A], B(5) goes ahead of it, C(10) goes in front of its equal A for
// [B, C, A], and D(5) goes in front of B for [D, B, C, A]. With the after-equal rule the same adds
// give [B, D, A, C].
const EqualLayerCase kEqualLayerCases[] = {
    {"PlainNewestFirst", false, {{"A", 10}, {"B", 10}}, {"B", "A"}},
    {"AfterEqualNewestLast", true, {{"A", 10}, {"B", 10}}, {"A", "B"}},
    {"PlainMixed", false, {{"A", 10}, {"B", 5}, {"C", 10}, {"D", 5}}, {"D", "B", "C", "A"}},
    {"AfterEqualMixed", true, {{"A", 10}, {"B", 5}, {"C", 10}, {"D", 5}}, {"B", "D", "A", "C"}},
    {"PlainDefaultLayer", false, {{"A", kTop}, {"B", 1}, {"C", kTop}}, {"B", "C", "A"}},
};

INSTANTIATE_TEST_SUITE_P(Table, EqualLayers, ::testing::ValuesIn(kEqualLayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent's rule first puts Y behind X. GProbe::Start calls the CGolfShell start, unlike the
// leaf's, and that brings Y to the front of layer 10, so the start overrides the insertion rule.
TEST_F(Tree, GolfShellChildMovesToFrontOfItsLayerWhenStarted) {
    AfterEqualShell dialog;
    dialog.AddChildAndStart(new GProbe(&log, "X", 10));
    dialog.AddChildAndStart(new GProbe(&log, "Y", 10));
    EXPECT_EQ((Strings{"Y", "X"}), Names(dialog));
}

// Adding a child gives it both its parent and the parent's command pointer. A parent without a
// command passes on null instead of leaving some other value.
TEST_F(Tree, AddChildSetsParentAndPassesCommand) {
    CSystemCommand cmd;
    CGolfShell withCmd(&cmd);
    CGolfShell without;
    Probe* a = P("A");
    Probe* b = P("B");
    withCmd.AddChild(a);
    without.AddChild(b);
    EXPECT_EQ(&withCmd, a->GetParent());
    EXPECT_EQ(&cmd, a->GetCommand());
    EXPECT_EQ(&without, b->GetParent());
    EXPECT_EQ(nullptr, b->GetCommand());
    EXPECT_EQ(nullptr, without.GetCommand());
}

// ---- Start -------------------------------------------------------------------

TEST_F(Tree, StartStartsEveryChildOnceTailFirst) {
    // A and B are shells that move to the front of their layer when started, so the list can
    // change under the walk: after A starts, [leaf, B, A] can become [leaf, A, B]. Each child must
    // still be started once, which the counters check.
    CGolfShell parent;
    parent.AddChild(P("leaf", 5));
    parent.AddChild(new GProbe(&log, "A", 10));
    parent.AddChild(new GProbe(&log, "B", 10));  // [leaf, B, A]
    parent.Start();
    EXPECT_EQ((Strings{"start:A", "start:B", "start:leaf"}), Filter(log, "start:"));
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        if (auto* g = dynamic_cast<GProbe*>(parent.GetChildAt(i))) {
            EXPECT_EQ(1, g->starts) << g->name;
        }
    }
    EXPECT_EQ(3, parent.GetChildCount());
}

TEST_F(Tree, StartClearsFocus) {
    CGolfShell parent;
    Probe* a = P("A");
    parent.AddChild(a);
    parent.SetFocus(a);
    parent.Start();
    EXPECT_EQ(nullptr, parent.GetFocus());
}

// ---- frame walk ----------------------------------------------------------------

TEST_F(Tree, UpdateWalksTailFirstAndPopsEachChildFirst) {
    CGolfShell parent;
    Probe* a = Child(parent, "A", 5);
    Probe* b = Child(parent, "B", 10);
    a->PostState(3);
    a->PostState(4);
    for (int frame = 0; frame < 3; ++frame) {
        parent.PopState();
        EXPECT_TRUE(parent.Update());
    }
    EXPECT_EQ((Strings{"update:B", "update:A", "update:B", "update:A", "update:B", "update:A"}),
              Filter(log, "update:"));
    EXPECT_EQ((std::vector<int>{3, 4, 0}), a->seenStates);
}

TEST_F(Tree, FinishedChildIsDeletedThatFrameAndItsResultIsTheNextState) {
    CGolfShell parent;
    Probe* a = Child(parent, "A", 5);
    Probe* b = Child(parent, "B", 10);
    Probe* c = Child(parent, "C", 100);
    // Returning false is enough to finish the child. The hook does not call End itself; the walk
    // does so, deletes the shell and then carries on with A in the same frame.
    b->update = [b] {
        b->SetResult(156);
        return std::optional<bool>(false);
    };
    parent.PopState();
    EXPECT_TRUE(parent.Update());
    EXPECT_EQ((Strings{"update:C", "update:B", "end:B", "onend:B", "delete:B", "update:A"}), log);
    EXPECT_EQ((Strings{"A", "C"}), Names(parent));
    // Looking at the queue must leave it intact, because the next line still pops the same 156.
    // The parent sees that result as its state one frame after the child finished.
    EXPECT_EQ(std::vector<int>{156}, testing_support::Queue(parent));
    EXPECT_EQ(156, parent.PopState());
}

struct EndCase {
    const char* name;
    int result;
    bool viaPostMinusOne;  // else SetResult + End inside Update
    // Expected queue after the frame, front first. It holds the 9 posted beforehand, so the place
    // of the child's result is visible too.
    std::vector<int> parentQueue;
    bool parentGoesOn;
};

class ChildEnds : public Tree, public ::testing::WithParamInterface<EndCase> {};

// Checks that a child's result lands on the parent's queue whichever way the child ends. The
// parent's state is not popped here, so the earlier 9 stays and shows whether the result was put
// behind or ahead of it.
TEST_P(ChildEnds, ResultIsPostedOnTheParent) {
    const EndCase& c = GetParam();
    CGolfShell parent;
    parent.PostState(9);
    Probe* a = P("A");
    parent.AddChild(a);
    a->SetResult(c.result);
    bool post = c.viaPostMinusOne;
    a->update = [a, post] {
        if (post) {
            // Posting -1 asks the child to finish without going through End in the hook. The base
            // update then gives a false verdict, and the result set beforehand is what reaches the
            // parent.
            a->PostState(-1);
            return std::optional<bool>();
        }
        a->End();
        return std::optional<bool>();  // the base verdict is already false
    };
    EXPECT_EQ(c.parentGoesOn, parent.Update());
    EXPECT_EQ(0, parent.GetChildCount());
    EXPECT_EQ(c.parentQueue, testing_support::Queue(parent));
}

// Ordinary results, zero included, go behind the waiting 9. A result of -1 goes ahead of it,
// giving {-1, 9}, and makes the parent's own update return false, so one child can finish its
// parent.
const EndCase kEndCases[] = {
    {"EndWithResult", 156, false, {9, 156}, true},
    {"PostMinusOneKeepsResultZero", 0, true, {9, 0}, true},
    {"PostMinusOneKeepsResultSet", 42, true, {9, 42}, true},
    {"ResultMinusOneEndsTheParent", -1, false, {-1, 9}, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ChildEnds, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each probe has -1 queued before the frame, so all three finish in one walk. C sits at the tail
// and posts its 3 first, then B its 2 and A its 1, which gives {3, 2, 1}.
TEST_F(Tree, SeveralChildrenFinishingInOneFramePostTailFirst) {
    CGolfShell parent;
    for (auto [n, l, r] : {std::tuple{"A", 5u, 1}, std::tuple{"B", 10u, 2}, std::tuple{"C", 100u, 3}}) {
        Probe* p = P(n, l);
        p->SetResult(r);
        p->PostState(-1);
        parent.AddChild(p);
    }
    parent.Update();
    EXPECT_EQ((std::vector<int>{3, 2, 1}), testing_support::Queue(parent));
    EXPECT_EQ((Strings{"delete:C", "delete:B", "delete:A"}), Filter(log, "delete:"));
}

TEST_F(Tree, ChildEndedBetweenFramesIsRemovedInTheNextUpdate) {
    // Ending a child from outside its own Update (an input handler, a
    // sibling, the owner) must not leave it running in the tree.
    CGolfShell parent;
    // A gets a real rectangle because a button press is offered to children under the pointer. B
    // keeps its empty one and cannot be hit by the click at (5, 5).
    Probe* a = Child(parent, "A", 5, RECT{0, 0, 10, 10});
    Probe* b = Child(parent, "B", 10);
    a->SetResult(31);
    a->onMouse = [a] {
        a->End();
        return true;
    };
    // The queued 7 must not bring B back to life: ending it has to win over a state that the next
    // frame would otherwise pop.
    b->PostState(7);
    b->End();  // ended with a state still queued
    MouseInput click{WM_LBUTTONDOWN, 0, 0, {5, 5}};
    EXPECT_TRUE(parent.OnMouse(&click));
    parent.PopState();
    parent.Update();
    EXPECT_EQ(0, parent.GetChildCount());
    // B is nearer the tail and is removed first, posting its unset result 0; A follows with 31.
    EXPECT_EQ((std::vector<int>{0, 31}), testing_support::Queue(parent));
    // One update for each child: an ended child still gets its turn in the walk, and that turn is
    // where its end is noticed and it is removed.
    EXPECT_TRUE(Filter(log, "update:").size() == 2);
}

// The removal deletes the child inside its own update, so the walk may use neither the shell nor
// its list node afterwards. Both verdicts are tried because a false one must not lead to a second
// end or delete.
TEST_F(Tree, ChildRemovingItselfMidWalk) {
    for (bool verdict : {true, false}) {
        SCOPED_TRACE(verdict ? "returns true" : "returns false");
        log.clear();
        CGolfShell parent;
        Probe* h = Child(parent, "H", 5);
        Probe* m = Child(parent, "M", 10);
        Probe* t = Child(parent, "T", 100);
        m->SetResult(12);
        m->update = [m, verdict] {
            // Copy the captures: the hook is deleted with its shell.
            const bool v = verdict;
            Probe* self = m;
            // RemoveChild ends and deletes the shell before it returns, so the lines after it may
            // use just the local copies.
            self->GetParent()->RemoveChild(self);
            return std::optional<bool>(v);
        };
        EXPECT_TRUE(parent.Update());
        EXPECT_EQ((Strings{"update:T", "update:M", "end:M", "onend:M", "delete:M", "update:H"}), log);
        EXPECT_EQ((Strings{"H", "T"}), Names(parent));
        EXPECT_TRUE(testing_support::Queue(parent).empty());  // it left on its own: nothing posted
    }
}

TEST_F(Tree, ChildEndingASiblingMidWalk) {
    CGolfShell parent;
    Probe* h = Child(parent, "H", 5);
    Probe* t = Child(parent, "T", 100);
    h->SetResult(77);
    // H is still ahead in this walk when T ends it. Ending leaves it in the list, so its pointer
    // stays valid until its own turn comes.
    t->update = [h] {
        h->End();
        return std::optional<bool>();
    };
    parent.Update();
    // H's turn comes after T's in the same walk: it is found ended and removed.
    EXPECT_EQ((Strings{"T"}), Names(parent));
    EXPECT_EQ(std::vector<int>{77}, testing_support::Queue(parent));
    EXPECT_EQ(1u, Filter(log, "delete:H").size());
}

// H is the next node to visit when T deletes it, so a walk that held on to that node would read
// freed memory. The result 77 goes back to the caller of RemoveChild and is not posted on the
// parent as well.
TEST_F(Tree, ChildDeletingASiblingMidWalk) {
    CGolfShell parent;
    Probe* h = Child(parent, "H", 5);
    Probe* t = Child(parent, "T", 100);
    h->SetResult(77);
    int handedBack = 0;
    t->update = [&parent, h, &handedBack] {
        handedBack = parent.RemoveChild(h);
        return std::optional<bool>();
    };
    parent.Update();
    EXPECT_EQ(77, handedBack);
    EXPECT_EQ((Strings{"T"}), Names(parent));
    EXPECT_TRUE(testing_support::Queue(parent).empty());
    EXPECT_TRUE(Filter(log, "update:H").empty());
}

TEST_F(Tree, ChildEndingAnAlreadyWalkedSiblingTakesEffectNextFrame) {
    CGolfShell parent;
    Probe* h = Child(parent, "H", 5);
    Probe* t = Child(parent, "T", 100);
    t->SetResult(8);
    bool once = true;
    h->update = [t, &once] {
        // The flag keeps the second frame from calling End on a deleted shell: T is at the tail,
        // so it has been removed before H's hook runs again.
        if (once) t->End();
        once = false;
        return std::optional<bool>();
    };
    parent.Update();
    // T had already had its turn in this frame, so it stays in the list, ended, until the next
    // walk reaches it.
    EXPECT_EQ(2, parent.GetChildCount());
    parent.PopState();
    parent.Update();
    EXPECT_EQ((Strings{"H"}), Names(parent));
    EXPECT_EQ(std::vector<int>{8}, testing_support::Queue(parent));
}

// ---- mouse -------------------------------------------------------------------------

struct MouseCase {
    const char* name;
    UINT message;
    POINT pt;  // in the parent's parent's coordinates
    bool aTakes, bTakes, bCanFocus;
    // The complete expected log, so focus entries count as well as mouse entries, and their order
    // matters.
    Strings offered;
    bool result;
    const char* focus;  // "" for none
};

class MouseDispatch : public Tree, public ::testing::WithParamInterface<MouseCase> {};

// The parent's corner is at (100, 100), so a point sent to it must reach the children reduced by
// 100 on both axes. The children get it relative to the parent, not to their own corner: for B,
// (210, 110) arrives as (110, 10).
TEST_P(MouseDispatch, Routing) {
    const MouseCase& c = GetParam();
    CGolfShell parent(RECT{100, 100, 400, 400});
    Probe* a = Child(parent, "A", 5, RECT{0, 0, 50, 50});
    Probe* b = Child(parent, "B", 10, RECT{100, 0, 150, 50});
    a->takesMouse = c.aTakes;
    b->takesMouse = c.bTakes;
    b->canFocus = c.bCanFocus;
    MouseInput in{c.message, 0, 0, {c.pt.x, c.pt.y}};
    EXPECT_EQ(c.result, parent.OnMouse(&in));
    EXPECT_EQ(c.offered, log);
    EXPECT_EQ(std::string(c.focus), parent.GetFocus() ? NameOf(parent.GetFocus()) : "");
    EXPECT_EQ(c.pt.x, PointOf(&in).x);  // the caller's record is not converted
    for (Probe* p : {a, b}) {
        // A probe that was not offered the input still holds the marker and has no point to
        // compare.
        if (p->lastPoint.x != -999) {
            EXPECT_EQ(c.pt.x - 100, p->lastPoint.x);
            EXPECT_EQ(c.pt.y - 100, p->lastPoint.y);
        }
    }
}

// Relative to the parent these are (10, 10) inside A, (110, 10) inside B, and (200, 200), which
// lies in the parent but in neither child.
constexpr POINT kOnA{110, 110}, kOnB{210, 110}, kOnNothing{300, 300};

// Moves and wheel turns go from the head to the first taker, hit or not, so A can take a wheel
// turn made over B. Button messages go to a child under the pointer. A left press or double click
// gives that child focus before offering the input, and keeps it there even if the input is
// ignored; refusing focus does not stop the offer.
const MouseCase kMouseCases[] = {
    {"MoveReachesAll", WM_MOUSEMOVE, kOnA, false, false, true, {"mouse:A", "mouse:B"}, false, ""},
    {"MoveOverNothingReachesAll", WM_MOUSEMOVE, kOnNothing, false, false, true, {"mouse:A", "mouse:B"}, false, ""},
    {"MoveStopsAtTaker", WM_MOUSEMOVE, kOnB, true, false, true, {"mouse:A"}, true, ""},
    {"RightDownOnlyHit", WM_RBUTTONDOWN, kOnA, false, false, true, {"mouse:A"}, false, ""},
    {"RightDownOnNothing", WM_RBUTTONDOWN, kOnNothing, false, false, true, {}, false, ""},
    {"LeftUpNoFocus", WM_LBUTTONUP, kOnB, false, true, true, {"mouse:B"}, true, ""},
    {"LeftDownFocusesFirstEvenIfIgnored", WM_LBUTTONDOWN, kOnA, false, false, true, {"focus:A", "mouse:A"}, false,
     "A"},
    {"LeftDownTaken", WM_LBUTTONDOWN, kOnB, false, true, true, {"focus:B", "mouse:B"}, true, "B"},
    {"LeftDownRefusedFocusStillOffered", WM_LBUTTONDOWN, kOnB, false, false, false, {"mouse:B"}, false, ""},
    {"DoubleClickFocuses", WM_LBUTTONDBLCLK, kOnB, false, false, true, {"focus:B", "mouse:B"}, false, "B"},
    {"LeftDownOnNothing", WM_LBUTTONDOWN, kOnNothing, false, false, true, {}, false, ""},
    {"WheelReachesNonHit", WM_MOUSEWHEEL, kOnNothing, false, false, true, {"mouse:A", "mouse:B"}, false, ""},
    {"WheelTakenByNonHit", WM_MOUSEWHEEL, kOnB, true, true, true, {"mouse:A"}, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, MouseDispatch, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tree, ChildRemovingItselfDuringMouseDoesNotBreakTheWalk) {
    CGolfShell parent;
    Probe* a = Child(parent, "A", 5);
    Probe* b = Child(parent, "B", 10);
    a->onMouse = [a] {
        Probe* self = a;
        // The shell and its list node are gone after this call, yet the walk must still find B. A
        // move is used because it reaches children whose rectangles are empty.
        self->GetParent()->RemoveChild(self);
        return false;
    };
    MouseInput move{WM_MOUSEMOVE, 0, 0, {0, 0}};
    EXPECT_FALSE(parent.OnMouse(&move));
    EXPECT_EQ((Strings{"mouse:A", "end:A", "onend:A", "delete:A", "mouse:B"}), log);
}

// The parent's corner is at (10, 10), so the point (15, 15) becomes (5, 5). That lies inside A, B
// and C but not inside Far, which must be skipped although it comes before B in the list.
TEST_F(Tree, SetCursorGoesToHitChildrenUntilOneTakesIt) {
    CGolfShell parent(RECT{10, 10, 100, 100});
    Probe* a = Child(parent, "A", 5, RECT{0, 0, 20, 20});
    Probe* far = Child(parent, "Far", 6, RECT{50, 50, 60, 60});
    Probe* b = Child(parent, "B", 10, RECT{0, 0, 20, 20});
    Probe* c = Child(parent, "C", 100, RECT{0, 0, 20, 20});
    b->takesCursor = true;
    MouseInput in{WM_SETCURSOR, 0, 0, {15, 15}};
    EXPECT_TRUE(parent.OnSetCursor(&in));
    EXPECT_EQ((Strings{"cursor:A", "cursor:B"}), log);
    EXPECT_EQ(5, b->lastPoint.x);
    // With no taker left, the same point must also reach C, which shows that B's answer was what
    // ended the first walk.
    b->takesCursor = false;
    log.clear();
    EXPECT_FALSE(parent.OnSetCursor(&in));
    EXPECT_EQ((Strings{"cursor:A", "cursor:B", "cursor:C"}), log);
}

// ---- keys and messages ---------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::string takers;  // names of the children that take the input
    bool result;
    Strings offered;
};

class KeyDispatch : public Tree, public ::testing::WithParamInterface<KeyCase> {};

// Focus is put on C, the tail, so a dispatcher that favoured the focused child would offer the
// input to C first. The expected order starts at A in each case, for keys and messages alike.
TEST_P(KeyDispatch, FromTheHeadToTheFirstTakerWhateverTheFocus) {
    const KeyCase& c = GetParam();
    for (bool message : {false, true}) {
        // Drops the end and delete entries written when the parent of the previous pass was
        // destroyed.
        log.clear();
        CGolfShell parent(RECT{50, 50, 60, 60});
        std::vector<Probe*> kids{P("A", 5), P("B", 10), P("C", 100)};
        for (Probe* k : kids) {
            parent.AddChild(k);
            // The takers field holds one-letter names side by side, so "BC" selects B and C. An
            // empty string matches none of them.
            bool takes = c.takers.find(k->name) != std::string::npos;
            k->takesKey = takes;
            k->takesMessage = takes;
        }
        parent.SetFocus(kids[2]);
        // Setting the focus above logged a "focus:" entry, which does not belong to the dispatch
        // being checked.
        log.clear();
        Strings want;
        for (const auto& o : c.offered) want.push_back((message ? "msg:" : "key:") + o);
        if (message) {
            MessageInput in = MakeMessageInput(1099, 5);
            EXPECT_EQ(c.result, parent.OnMessage(&in));
        } else {
            KeyInput in{WM_KEYDOWN, 0, 'K'};
            EXPECT_EQ(c.result, parent.OnKey(&in));
        }
        EXPECT_EQ(want, log) << (message ? "OnMessage" : "OnKey");
    }
}

const KeyCase kKeyCases[] = {
    {"NobodyTakes", "", false, {"A", "B", "C"}},
    {"HeadTakes", "A", true, {"A"}},
    {"MiddleTakes", "BC", true, {"A", "B"}},
    {"FocusedTailTakes", "C", true, {"A", "B", "C"}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyDispatch, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- replay blocks input ---------------------------------------------------------------

enum class Input { Cursor, Mouse, Key, Message };

struct ReplayCase {
    const char* name;
    bool running, started;
    Input input;
    bool offered;
};

class ReplayBlocks : public Tree, public ::testing::WithParamInterface<ReplayCase> {};

// The probe would take any of the four inputs, so the return value alone tells whether the input
// got through. A blocked input must return false and leave the log empty.
TEST_P(ReplayBlocks, Input) {
    const ReplayCase& c = GetParam();
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    // Stops the test here if there are no settings, since the next lines use the pointer.
    ASSERT_NE(nullptr, gs);
    gs->SetReplayRunning(c.running);
    gs->SetReplayStarted(c.started);
    CGolfShell parent;
    Probe* a = P("A", 5, RECT{0, 0, 10, 10});
    a->takesMouse = a->takesCursor = a->takesKey = a->takesMessage = true;
    parent.AddChild(a);
    MouseInput mouse{WM_LBUTTONDOWN, 0, 0, {1, 1}};
    KeyInput key{WM_KEYDOWN, 0, 'K'};
    MessageInput msg = MakeMessageInput(1100);
    bool r = false;
    switch (c.input) {
    case Input::Cursor: r = parent.OnSetCursor(&mouse); break;
    case Input::Mouse: r = parent.OnMouse(&mouse); break;
    case Input::Key: r = parent.OnKey(&key); break;
    case Input::Message: r = parent.OnMessage(&msg); break;
    }
    EXPECT_EQ(c.offered, r);
    EXPECT_EQ(c.offered, !log.empty());
    // A left press on the probe would normally give it focus even before offering the input, so a
    // blocked press must stop ahead of the focus step too.
    if (c.input == Input::Mouse) {
        EXPECT_EQ(c.offered, parent.GetFocus() == a);  // no focus change either
    }
}

// The two flags block different inputs. A started replay stops mouse, keys and messages but lets
// the cursor through; a running one stops the cursor and lets the other three through.
const ReplayCase kReplayCases[] = {
    {"StartedBlocksMouse", false, true, Input::Mouse, false},
    {"StartedBlocksKey", false, true, Input::Key, false},
    {"StartedBlocksMessage", false, true, Input::Message, false},
    {"StartedLeavesCursor", false, true, Input::Cursor, true},
    {"RunningBlocksCursor", true, false, Input::Cursor, false},
    {"RunningLeavesMouse", true, false, Input::Mouse, true},
    {"RunningLeavesKey", true, false, Input::Key, true},
    {"RunningLeavesMessage", true, false, Input::Message, true},
    {"NoReplayMouse", false, false, Input::Mouse, true},
    {"NoReplayCursor", false, false, Input::Cursor, true},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplayBlocks, ::testing::ValuesIn(kReplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- focus ---------------------------------------------------------------------------

TEST_F(Tree, SetFocusRules) {
    CGolfShell parent;
    Probe* a = P("A", 10);
    Probe* b = P("B", 10);
    Probe* refuses = P("R", 10);
    refuses->canFocus = false;
    parent.AddChild(a);
    parent.AddChild(b);
    parent.AddChild(refuses);  // [R, B, A]
    // Lives on the stack and is not a child of the parent. SetFocus must refuse it without
    // adopting it, as the parent deletes the children it owns.
    Probe stranger(&log, "S");

    EXPECT_EQ(nullptr, parent.SetFocus(nullptr));  // nothing to clear
    EXPECT_TRUE(log.empty());

    POSITION pos = parent.SetFocus(a);
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(a, parent.GetChildren()->GetAt(pos));
    // Gaining focus also brings the child to the front of its layer: [R, B, A] becomes [A, R, B],
    // with the others keeping their order.
    EXPECT_EQ((Strings{"A", "R", "B"}), Names(parent));  // front of its layer group
    EXPECT_EQ((Strings{"focus:A"}), log);

    log.clear();
    EXPECT_EQ(nullptr, parent.SetFocus(a));  // already has it
    EXPECT_EQ(nullptr, parent.SetFocus(refuses));
    EXPECT_EQ(nullptr, parent.SetFocus(&stranger));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a, parent.GetFocus());

    EXPECT_NE(nullptr, parent.SetFocus(b));
    // The old holder is told of its loss before the new one is told of its gain.
    EXPECT_EQ((Strings{"blur:A", "focus:B"}), log);
    EXPECT_EQ(b, parent.GetFocus());

    log.clear();
    EXPECT_EQ(nullptr, parent.SetFocus(nullptr));
    EXPECT_EQ((Strings{"blur:B"}), log);
    EXPECT_EQ(nullptr, parent.GetFocus());
}

struct FocusStepCase {
    const char* name;
    int children;
    bool next;  // FocusNext, else FocusPrevious
    bool result;
    const char* focus;
    Strings order;
};

class FocusStep : public Tree, public ::testing::WithParamInterface<FocusStepCase> {};

TEST_P(FocusStep, NextAndPrevious) {
    const FocusStepCase& c = GetParam();
    CGolfShell parent;
    const char* names[] = {"C", "B", "A"};  // added newest-first: list reads A, B, C
    // Starts further along the array when fewer children are wanted: with two, it adds B and then
    // A, and since new equals go in front the list reads [A, B].
    for (int i = 3 - c.children; i < 3; ++i) parent.AddChild(P(names[i], 10));
    EXPECT_EQ(c.result, c.next ? parent.FocusNext() : parent.FocusPrevious());
    EXPECT_EQ(std::string(c.focus), parent.GetFocus() ? NameOf(parent.GetFocus()) : "");
    EXPECT_EQ(c.order, Names(parent));
}

// Next picks the second child and previous picks the last. The picked one then moves to the front
// because of the focus change: from [A, B, C], next gives [B, A, C] and previous gives [C, A, B].
// With no child or a single one, both fail.
const FocusStepCase kFocusStepCases[] = {
    {"NextNoChildren", 0, true, false, "", {}},
    {"PreviousNoChildren", 0, false, false, "", {}},
    {"NextOneChild", 1, true, false, "", {"A"}},
    {"PreviousOneChild", 1, false, false, "", {"A"}},
    {"NextTakesSecond", 3, true, true, "B", {"B", "A", "C"}},
    {"PreviousTakesLast", 3, false, true, "C", {"C", "A", "B"}},
    {"NextTwo", 2, true, true, "B", {"B", "A"}},
};

INSTANTIATE_TEST_SUITE_P(Table, FocusStep, ::testing::ValuesIn(kFocusStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A and B are in different layers, so focusing B cannot move it ahead of A. It stays second, the
// next step picks it again, and that fails because it already has the focus. After the focus is
// cleared, a refusal fails the same way and leaves the focus empty.
TEST_F(Tree, FocusNextFailsWhenSecondChildRefusesOrHasFocus) {
    CGolfShell parent;
    Probe* a = Child(parent, "A", 5);
    Probe* b = Child(parent, "B", 10);
    EXPECT_TRUE(parent.FocusNext());
    EXPECT_EQ(b, parent.GetFocus());
    EXPECT_FALSE(parent.FocusNext());  // B already has it and stays second
    parent.SetFocus(nullptr);
    b->canFocus = false;
    EXPECT_FALSE(parent.FocusNext());
    EXPECT_EQ(nullptr, parent.GetFocus());
}

// ---- removal -----------------------------------------------------------------------

TEST_F(Tree, RemoveAllChildrenEndsTailFirst) {
    CGolfShell parent;
    for (auto [n, l] : {std::pair{"A", 5u}, std::pair{"B", 10u}, std::pair{"C", 100u}, std::pair{"D", kTop}})
        parent.AddChild(P(n, l));
    // Focuses B so that the removal also has to drop a focus pointing at a child about to be
    // deleted.
    parent.SetFocus(parent.GetChildAt(1));
    log.clear();
    parent.RemoveAllChildren();
    EXPECT_EQ((Strings{"end:D", "end:C", "end:B", "end:A"}), Filter(log, "end:"));
    EXPECT_EQ((Strings{"delete:D", "delete:C", "delete:B", "delete:A"}), Filter(log, "delete:"));
    EXPECT_EQ(0, parent.GetChildCount());
    EXPECT_EQ(nullptr, parent.GetFocus());
}

TEST_F(Tree, EndAndDestructorEndChildrenTailFirst) {
    {
        auto* parent = new CGolfShell;
        parent->AddChild(P("A", 5));
        parent->AddChild(P("B", 10));
        parent->SetResult(4);
        // Ending a parent ends its children from the tail and returns the parent's own result, not
        // one of theirs.
        EXPECT_EQ(4, parent->End());
        EXPECT_EQ((Strings{"end:B", "end:A"}), Filter(log, "end:"));
        // After End the state is -1, the same value that finishes a shell when posted.
        EXPECT_EQ(-1, parent->GetState());
        delete parent;
    }
    log.clear();
    {
        // No End is called here: the destructor alone has to end the children before deleting
        // them, again from the tail.
        CGolfShell parent;
        parent.AddChild(P("A", 5));
        parent.AddChild(P("B", 10));
    }
    EXPECT_EQ((Strings{"end:B", "end:A"}), Filter(log, "end:"));
    EXPECT_EQ((Strings{"delete:B", "delete:A"}), Filter(log, "delete:"));
}

// Unlinking ends the child, returns its result and clears both its parent and the focus, but
// leaves the object alive. A shell that is not a child gives 0 and is not ended.
TEST_F(Tree, UnlinkChildEndsWithoutDeleting) {
    CGolfShell parent;
    Probe* a = P("A");
    Probe stranger(&log, "S");
    parent.AddChild(a);
    parent.SetFocus(a);
    a->SetResult(19);
    EXPECT_EQ(0, parent.UnlinkChild(&stranger));
    EXPECT_TRUE(Filter(log, "end:").empty());
    EXPECT_EQ(19, parent.UnlinkChild(a));
    EXPECT_EQ(nullptr, parent.GetFocus());
    EXPECT_EQ(0, parent.GetChildCount());
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_EQ((Strings{"end:A"}), Filter(log, "end:"));
    EXPECT_TRUE(Filter(log, "delete:").empty());
    // Ownership came back to the test with the unlink, so the parent's destructor will not free
    // this one.
    delete a;
}

struct KeepCase {
    const char* name;
    const char* focus;
    const char* focusAfter;
};

class KeepOnly : public Tree, public ::testing::WithParamInterface<KeepCase> {};

// The four layers differ, so giving a child the focus does not reorder the list and the tail-first
// order stays D, C, A around the kept B. A focus on the kept child survives; a focus on a deleted
// one becomes null.
TEST_P(KeepOnly, OthersEndedAndDeletedTailFirst) {
    const KeepCase& c = GetParam();
    CGolfShell parent;
    Probe* keep = nullptr;
    for (auto [n, l] : {std::pair{"A", 5u}, std::pair{"B", 10u}, std::pair{"C", 100u}, std::pair{"D", kTop}}) {
        Probe* p = P(n, l);
        parent.AddChild(p);
        if (std::string(n) == "B") keep = p;
        if (std::string(n) == c.focus) parent.SetFocus(p);
    }
    log.clear();
    parent.KeepOnlyChild(keep);
    EXPECT_EQ((Strings{"end:D", "end:C", "end:A"}), Filter(log, "end:"));
    EXPECT_EQ((Strings{"delete:D", "delete:C", "delete:A"}), Filter(log, "delete:"));
    EXPECT_EQ((Strings{"B"}), Names(parent));
    EXPECT_EQ(&parent, keep->GetParent());
    EXPECT_EQ(std::string(c.focusAfter), parent.GetFocus() ? NameOf(parent.GetFocus()) : "");
}

INSTANTIATE_TEST_SUITE_P(Table, KeepOnly,
                         ::testing::Values(KeepCase{"FocusDeleted", "C", ""}, KeepCase{"FocusKept", "B", "B"},
                                           KeepCase{"NoFocus", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tree, KeepOnlyChildNeverTouchesADeletedFocus) {
    // D has the focus and is deleted first; C, ended next, releases the focus
    // on its way out.
    CGolfShell parent;
    Probe* b = Child(parent, "B", 10);
    Probe* c = Child(parent, "C", 100);
    Probe* d = Child(parent, "D", kTop);
    parent.SetFocus(d);
    // Clearing the focus tells the current holder that it lost it. If the parent still pointed at
    // D here, that call would go into a deleted shell, so the focus must be dropped before C is
    // ended.
    c->onEnd = [&parent] { parent.SetFocus(nullptr); };
    log.clear();
    parent.KeepOnlyChild(b);
    EXPECT_TRUE(Filter(log, "blur:").empty());
    EXPECT_EQ(nullptr, parent.GetFocus());
    EXPECT_EQ((Strings{"B"}), Names(parent));
}

// ---- bring to front ------------------------------------------------------------------

struct FrontCase {
    const char* name;
    bool afterEqual;
    std::vector<Add> list;  // exact list order, head first
    const char* child;      // "?" for a shell not in the list
    bool found;
    Strings order;
};

class BringToFront : public Tree, public ::testing::WithParamInterface<FrontCase> {};

// Checks the returned position as well as the order: it must hold the target when found and be
// null otherwise. A target already in front counts as found although nothing moves.
TEST_P(BringToFront, Order) {
    const FrontCase& c = GetParam();
    CGolfShell plain;
    AfterEqualShell dialog;
    CGolfShell& parent = c.afterEqual ? static_cast<CGolfShell&>(dialog) : plain;
    CShell* target = nullptr;
    for (const Add& a : c.list) {
        Probe* p = P(a.name, a.layer);
        // Appends to the list directly, past the layer rule, so the case can set orders that
        // AddChild would not produce, such as layer 20 ahead of layer 10. The parent must then be
        // set by hand.
        parent.GetChildren()->AddTail(p);
        p->SetParent(&parent);
        if (std::string(a.name) == c.child) target = p;
    }
    // Takes the place of the target when the case names no child of the list. It shares layer 10
    // with listed children, so a match by layer alone would wrongly find it.
    Probe stranger(&log, "?", 10);
    if (!target) target = &stranger;
    POSITION pos = parent.BringChildToFront(target, parent.GetChildren());
    if (c.found) {
        ASSERT_NE(nullptr, pos);
        EXPECT_EQ(target, parent.GetChildren()->GetAt(pos));
    } else {
        EXPECT_EQ(nullptr, pos);
    }
    EXPECT_EQ(c.order, Names(parent));
}

// In a plain parent [A, B, C, D] with C brought forward gives [C, A, B, D]. With the after-equal
// rule the siblings that stood before C end up behind the rest of their layer, giving [C, D, A,
// B]. Children in other layers keep their places.
const FrontCase kFrontCases[] = {
    {"EmptyList", false, {}, "?", false, {}},
    {"NotInList", false, {{"A", 10}, {"B", 10}}, "?", false, {"A", "B"}},
    {"AlreadyFront", false, {{"A", 5}, {"B", 10}, {"C", 10}}, "B", true, {"A", "B", "C"}},
    {"LowestAtHead", true, {{"A", 5}, {"B", 10}}, "A", true, {"A", "B"}},
    {"Plain", false, {{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}}, "C", true, {"C", "A", "B", "D"}},
    {"AfterEqualResortsTheRest", true, {{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}}, "C", true,
     {"C", "D", "A", "B"}},
    {"AfterEqualResortsSeveral", true, {{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 10}}, "C", true,
     {"C", "D", "E", "A", "B"}},
    {"PlainMixedLayers", false, {{"A", 5}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 100}, {"F", 100}}, "C", true,
     {"A", "C", "B", "D", "E", "F"}},
    {"AfterEqualMixedLayers", true, {{"A", 5}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 100}, {"F", 100}}, "C", true,
     {"A", "C", "D", "B", "E", "F"}},
    {"AfterEqualLastOfList", true, {{"A", 10}, {"B", 10}, {"C", 10}}, "C", true, {"C", "A", "B"}},
    {"HigherLayerBeforeIsPassedOver", false, {{"A", 20}, {"B", 10}}, "B", true, {"B", "A"}},
};

INSTANTIATE_TEST_SUITE_P(Table, BringToFront, ::testing::ValuesIn(kFrontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- nested coordinates -------------------------------------------------------------------

class Nested : public Tree {
protected:
    // Builds app, G1, G2 and leaf as a chain, each rectangle relative to its parent. On screen the
    // corners add up: G1 at (100, 50), G2 at (110, 55), leaf at (112, 58). The base SetUp must be
    // called here because this override replaces it.
    void SetUp() override {
        Tree::SetUp();
        RECT screen{0, 0, 800, 600};
        app.SetRect(&screen);
        g1 = new GProbe(&log, "G1", 100, RECT{100, 50, 700, 550});
        g2 = new GProbe(&log, "G2", 10, RECT{10, 5, 210, 205});
        leaf = new Probe(&log, "leaf", 10, RECT{2, 3, 12, 13});
        app.AddChild(g1);
        g1->AddChild(g2);
        g2->AddChild(leaf);
    }
    // Owns the whole chain, so the three pointers below need no delete. Members of this class are
    // destroyed before those of the base fixture, so the log still exists when the probes write
    // their last entries.
    PlainAppShell app;
    GProbe* g1 = nullptr;
    GProbe* g2 = nullptr;
    Probe* leaf = nullptr;
};

TEST_F(Nested, PointsAndRectsThroughTheTree) {
    POINT p{1, 1};
    // Converts in place and returns the pointer it was given. The leaf's own corner counts too:
    // 100 + 10 + 2 + 1 = 113 across and 50 + 5 + 3 + 1 = 59 down.
    EXPECT_EQ(&p, leaf->PointToScreen(&p));
    EXPECT_EQ(113, p.x);
    EXPECT_EQ(59, p.y);
    EXPECT_EQ(&p, leaf->PointFromScreen(&p));
    EXPECT_EQ(1, p.x);
    EXPECT_EQ(1, p.y);

    RECT r{0, 0, 10, 10};
    EXPECT_EQ(&r, leaf->RectToScreen(&r));
    // Both corners shift by (112, 58), so the size stays 10 by 10.
    EXPECT_TRUE(r == (RECT{112, 58, 122, 68}));
    EXPECT_EQ(&r, leaf->RectFromScreen(&r));
    EXPECT_TRUE(r == (RECT{0, 0, 10, 10}));

    // G2's own coordinates on screen: only G2 and G1 add their corners.
    POINT q{0, 0};
    g2->PointToScreen(&q);
    EXPECT_EQ(110, q.x);
    EXPECT_EQ(55, q.y);
}

// With a root that is not the app shell, the climb must include the root's own corner: 1000 + 1 +
// 0 = 1001.
TEST_F(Nested, RootOtherThanTheAppShellAddsItsCorner) {
    GProbe root(&log, "root", kTop, RECT{1000, 1000, 2000, 2000});
    Probe* l = P("l", 10, RECT{1, 1, 5, 5});
    root.AddChild(l);
    POINT p{0, 0};
    l->PointToScreen(&p);
    EXPECT_EQ(1001, p.x);
}

TEST_F(Nested, MouseArrivesInTheParentsCoordinates) {
    MouseInput move{WM_MOUSEMOVE, 0, 0, {113, 59}};
    app.OnMouse(&move);
    // G1 and G2 take off their corners on the way down, 113 - 100 - 10 = 3, and the leaf's own
    // corner is left in. The leaf therefore sees (3, 4), not the (1, 1) of its own coordinates.
    EXPECT_EQ(3, leaf->lastPoint.x);  // in G2's coordinates
    EXPECT_EQ(4, leaf->lastPoint.y);
    MouseInput click{WM_LBUTTONDOWN, 0, 0, {113, 59}};
    app.OnMouse(&click);
    // One click sets the focus at each level, since each parent focuses the child under the
    // pointer before passing the input on.
    EXPECT_EQ(g1, app.GetFocus());
    EXPECT_EQ(g2, g1->GetFocus());
    EXPECT_EQ(leaf, g2->GetFocus());
}

TEST_F(Nested, HelpTooltipAndShellAtAskTheFirstHitChild) {
    leaf->helpId = 99;
    leaf->tip = "Leaf";
    // This point lies in G1, G2 and leaf. The next one is inside G1 but past G2's right edge, and
    // the last is inside the app alone. Where no child is hit, the default help id comes back.
    POINT onLeaf{113, 59};
    POINT onG1Only{600, 500};
    POINT outside{790, 590};
    EXPECT_EQ(99, app.GetHelpId(&onLeaf, 7));
    EXPECT_EQ(7, app.GetHelpId(&onG1Only, 7));
    EXPECT_EQ(7, app.GetHelpId(&outside, 7));
    CString text;
    EXPECT_TRUE(app.GetToolTip(&onLeaf, text));
    EXPECT_STREQ("Leaf", static_cast<const char*>(text));
    EXPECT_FALSE(app.GetToolTip(&onG1Only, text));
    // The answer is yes for a shell anywhere on the path of first hit children, including the
    // shell that was asked, and not just for the deepest one.
    EXPECT_TRUE(app.IsShellAt(&onLeaf, leaf));
    EXPECT_TRUE(app.IsShellAt(&onLeaf, g2));
    EXPECT_TRUE(app.IsShellAt(&onG1Only, g1));
    EXPECT_FALSE(app.IsShellAt(&onG1Only, leaf));
    EXPECT_TRUE(app.IsShellAt(&outside, &app));
    EXPECT_FALSE(app.IsShellAt(&outside, g1));

    // A hit sibling before the leaf's branch answers first.
    Probe* cover = P("cover", 1, RECT{100, 50, 700, 550});
    cover->helpId = 5;
    app.AddChild(cover);
    EXPECT_EQ(5, app.GetHelpId(&onLeaf, 7));
    EXPECT_FALSE(app.IsShellAt(&onLeaf, leaf));
}

// ---- move and end hooks ------------------------------------------------------------------

TEST_F(Tree, MoveTellsChildrenTailFirstAndOnEndReachesThemTailFirst) {
    CGolfShell parent;
    Probe* a = Child(parent, "A", 5);
    Probe* b = Child(parent, "B", 10);
    POINT tl{20, 30};
    SIZE sz{640, 480};
    parent.Move(&tl, &sz);
    // The new rectangle is the corner plus the size: 20 + 640 = 660 and 30 + 480 = 510. The
    // children are given the parent's new corner and size.
    EXPECT_TRUE(*parent.GetRect() == (RECT{20, 30, 660, 510}));
    EXPECT_EQ((Strings{"parentmove:B", "parentmove:A"}), log);
    EXPECT_EQ(20, a->movedTo.x);
    EXPECT_EQ(480, a->movedSize.cy);
    log.clear();
    // OnEnd is called directly, without End, so the children get just the notification: no "end:"
    // entry appears and they stay in the list.
    parent.OnEnd();
    EXPECT_EQ((Strings{"onend:B", "onend:A"}), log);
}

// ---- the locking list -----------------------------------------------------------------------

TEST_F(Tree, LockingListRemovalsAnswerTheRightNeighbour) {
    enum Kind { RemoveAt, RemoveAtBack, DeleteAt, DeleteAtBack };
    const struct {
        Kind kind;
        int at;         // index of the node removed in [A, B, C]
        int neighbour;  // index (in the old list) of the answer, -1 for none
        bool deleted;
    } cases[] = {{RemoveAt, 1, 2, false},   {RemoveAt, 2, -1, false},   {RemoveAtBack, 1, 0, false},
                 {RemoveAtBack, 0, -1, false}, {DeleteAt, 1, 2, true},   {DeleteAtBack, 1, 0, true},
                 {DeleteAt, 2, -1, true},   {DeleteAtBack, 0, -1, true}};
    for (const auto& c : cases) {
        log.clear();
        CLockingShellList list;
        std::vector<Probe*> kids{P("A"), P("B"), P("C")};
        for (Probe* k : kids) list.AddTail(k);
        // Copied before the removal, because a Delete case frees the probe that holds the name.
        const std::string gone = kids[c.at]->name;
        POSITION pos = list.FindIndex(c.at);
        POSITION next = nullptr;
        switch (c.kind) {
        case RemoveAt: next = list.RemoveAt(pos); break;
        case RemoveAtBack: next = list.RemoveAtBack(pos); break;
        case DeleteAt: next = list.DeleteAt(pos); break;
        case DeleteAtBack: next = list.DeleteAtBack(pos); break;
        }
        EXPECT_EQ(2, list.GetCount());
        if (c.neighbour < 0) {
            EXPECT_EQ(nullptr, next);
        } else {
            EXPECT_EQ(kids[c.neighbour], list.GetAt(next));
        }
        const Strings want = c.deleted ? Strings{"end:" + gone, "onend:" + gone, "delete:" + gone} : Strings{};
        EXPECT_EQ(want, log);
        // Empties the list without freeing the shells, which is why the loop after it deletes the
        // survivors by hand and passes over the one a Delete case has already freed.
        list.RemoveAll();
        for (int i = 0; i < 3; ++i)
            if (!(c.deleted && i == c.at)) delete kids[i];
    }
}

TEST_F(Tree, LockingListRemoveAndEndEndsWithoutDeleting) {
    CLockingShellList list;
    Probe* a = P("A");
    a->SetResult(23);
    POSITION pos = list.AddHead(a);
    // Takes the node out, ends the shell and returns its result. The shell itself stays with the
    // caller, who has to delete it.
    EXPECT_EQ(23, list.RemoveAndEnd(pos));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ((Strings{"end:A", "onend:A"}), log);
    delete a;
}

}  // namespace
