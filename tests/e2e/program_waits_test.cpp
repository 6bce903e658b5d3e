// A test's waits for what its programs write end when the programs are gone:
// a mark that an ended program never wrote fails at once, saying that the
// program ended, instead of waiting out the bound kept for a hung run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/NetPorts.h"
#include "tests/support/NetProgram.h"
#include "tests/support/Process.h"

namespace ts = testing_support;

namespace {

// Far below kHungRunMs and far above the moment a wait sees an ended
// program: a wait that ignores the program's end fails by its message.
constexpr int kBoundMs = 120000;

}  // namespace

TEST(TestProcesses, AWaitForAMarkEndsWhenItsProgramHasEnded) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram program;
    program.Start(base, "0 wait state 102\n500 quit\n");
    const auto end = program.Finish(ts::kHungRunMs);
    ASSERT_TRUE(end && end->exited) << program.Output();
    const struct {
        const char* wait;
        std::function<::testing::AssertionResult()> run;
        const char* said;
    } cases[] = {
        {"a picture", [&] { return program.WaitForFile("never.png", kBoundMs); }, "never.png was not written"},
        {"a file", [&] { return program.WaitForFile("never.txt", kBoundMs); }, "never.txt was not written"},
        {"a log line", [&] { return program.WaitForLog("never said", kBoundMs); }, "no log line \"never said\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        const ::testing::AssertionResult r = c.run();
        ASSERT_FALSE(r);
        const std::string message = r.message();
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_NE(message.find("the program ended first (exit 0)"), std::string::npos) << message;
    }
}

// The bare poll the program groups wait with stops when the program it is
// given has ended, the program left for its owner to reap.
TEST(TestProcesses, APollEndsWhenItsProgramHasEnded) {
    const pid_t pid = ts::StartProcess("/bin/true", {}, {}, "");
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(ts::PollUntil([] { return false; }, pid)) << "nothing holds, the program is gone";
    const auto r = ts::WaitProcess(pid, 0);
    ASSERT_TRUE(r) << "the poll left the ended program to be reaped";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code);
}
