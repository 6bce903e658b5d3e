// Animation shell: idle and animating states, its per-frame step of the
// engine's animations, and the start/stop messages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "shell/AnimationShell.h"
#include "shell/GolfShell.h"
#include "shell/ShellMessages.h"
#include "tests/support/ShellQuery.h"

namespace {

// Counts the steps the engine's animator gives it.
class CountingAnimate : public Animate {
public:
    CountingAnimate() : Animate(nullptr, 11, 1) {}
    int steps = 0;

protected:
    bool NextFrame(float) override {
        ++steps;
        return false;
    }
};

class AnimationShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        while (animator->IsPaused()) animator->Play();
        animator->AddAnimation(&counter);
        // As the application shell starts it: its own Start, then 102 in front.
        root.AddChildAndStart(shell);
        shell->PushState(ANIMSHELL_ANIMATING);
    }
    void TearDown() override {
        animator->RemoveAnimation(&counter);
        root.RemoveAllChildren();
    }

    // One frame of the parent: pop the child's next state, then its Update.
    int Frame() {
        int before = counter.steps;
        root.Update();
        return counter.steps - before;
    }

    CGolfKernel kernel;
    Animator* animator = nullptr;
    CountingAnimate counter;
    CGolfShell root;
    AnimationShell* shell = new AnimationShell();
};

TEST_F(AnimationShellTest, AnimatesFromTheFirstFrameWithIdleQueuedBehind) {
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING, ANIMSHELL_IDLE}));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Frame(), 1) << "frame " << frame;
        EXPECT_EQ(shell->GetState(), ANIMSHELL_ANIMATING);
        EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING, ANIMSHELL_IDLE}))
            << "the state goes back at the head; the queued idle never runs";
    }
    EXPECT_EQ(root.GetChildCount(), 1);

    // What the application shell does when the round starts: drop every queued 101.
    while (shell->FindState(ANIMSHELL_IDLE, true) != -1) {
    }
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING}));
    EXPECT_EQ(Frame(), 1);
}

TEST_F(AnimationShellTest, StopAndStartReplaceTheQueue) {
    shell->PushState(ANIMSHELL_IDLE);
    shell->PushState(ANIMSHELL_ANIMATING);
    shell->StopAnimations();
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_IDLE}));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Frame(), 0) << "idle: no animation step";
        EXPECT_EQ(shell->GetState(), ANIMSHELL_IDLE);
        EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_IDLE}));
    }

    shell->StartAnimations();
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING}));
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1);
}

TEST_F(AnimationShellTest, StartAndStopMessagesSwitchButAreNotConsumed) {
    MessageInput stop = MakeMessageInput(SHELLMSG_STOP_ANIMATIONS);
    EXPECT_FALSE(root.OnMessage(&stop));
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_IDLE}));
    EXPECT_EQ(Frame(), 0);

    MessageInput start = MakeMessageInput(SHELLMSG_START_ANIMATIONS);
    EXPECT_FALSE(root.OnMessage(&start));
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING}));
    EXPECT_EQ(Frame(), 1);

    MessageInput other = MakeMessageInput(SHELLMSG_ROUND_STARTED);
    EXPECT_FALSE(root.OnMessage(&other));
    EXPECT_EQ(testing_support::Queue(*shell), (std::vector<int>{ANIMSHELL_ANIMATING})) << "other messages change nothing";
}

TEST_F(AnimationShellTest, EmptyQueueDoesNothingAndStaysAChild) {
    shell->ClearStates();
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(shell->GetState(), 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(root.GetChildCount(), 1);
}

TEST_F(AnimationShellTest, EndClearsTheQueueAndEndsTheShell) {
    root.UnlinkChild(shell);  // ends the child
    EXPECT_EQ(shell->GetQueueLength(), 0);
    EXPECT_EQ(shell->GetState(), -1);
    EXPECT_FALSE(shell->Update());
    delete shell;
}

TEST(AnimationShellStartTest, OwnStartQueuesIdleOnly) {
    AnimationShell shell;
    shell.Start();
    EXPECT_EQ(testing_support::Queue(shell), (std::vector<int>{ANIMSHELL_IDLE}));
}

}  // namespace
