// The typed debug log: copies, category bounds and logged text.
#include "engine/DebugLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Drives the typed debug log through its public calls and judges it by which categories read as
// enabled and by the text in a temporary file. Start names that file and the categories in the
// environment, and Init picks them up; Log then writes and Written reads the file back. Most tests
// use a log object of their own, so they share no state, while the last one works on the
// process-wide instance.
class DebugLogTest : public ::testing::Test {
protected:
    // A log started with lines going to a temporary file and some categories on.
    void Start(TypedDebugStrings& log, const std::string& categories) {
        // Both variables last only until Start returns, so the log has to keep what Init read;
        // later calls find them restored.
        ScopedEnv target("VO_DEBUG_LOG", logFile);
        ScopedEnv on("VO_DEBUG_CATEGORIES", categories);
        ASSERT_TRUE(log.Init());
    }
    std::string Written() { return ReadFile(logFile); }

    // Declared before logFile, whose initialiser takes its path from it.
    TempDir dir;
    std::string logFile = dir.File("debug.txt");
};

TEST_F(DebugLogTest, CopyAndAssignmentCarryFlagsAndTarget) {
    TypedDebugStrings log;
    Start(log, "AI,Game,File");
    // Switched on by a call and not through the environment, so the copies must carry the present
    // flags and not read the variables again.
    log.Enable(DEBUG_NETWORK, true);

    TypedDebugStrings copied(log);
    TypedDebugStrings assigned;
    assigned = log;
    for (const TypedDebugStrings* other : {&copied, &assigned}) {
        for (int c = 0; c < DEBUG_CATEGORY_COUNT; ++c) {
            EXPECT_EQ(other->IsEnabled(c), log.IsEnabled(c)) << TypedDebugStrings::CategoryName(c);
        }
        EXPECT_EQ(std::string(other->GetTarget()), logFile);
    }
    EXPECT_TRUE(copied.IsEnabled(DEBUG_FILE));
    EXPECT_FALSE(copied.IsEnabled(DEBUG_AUDIO));

    // The copy is its own: switching a category off there leaves the source alone.
    copied.Enable(DEBUG_AI, false);
    EXPECT_TRUE(log.IsEnabled(DEBUG_AI));

    // The text arrives in the source's file, so the copy can write to the target by itself.
    copied.Log(DEBUG_GAME, "from the copy %d", 7);
    EXPECT_NE(Written().find("from the copy 7"), std::string::npos);
}

TEST_F(DebugLogTest, CategoriesOutsideTheTablesWriteNothingAndChangeNothing) {
    TypedDebugStrings log;
    Start(log, "");
    // Categories past the 21 flags and past the names are never written out of range.
    for (int c : std::initializer_list<int>{DEBUG_ALWAYS, DEBUG_CATEGORY_COUNT, 100, -1, INT_MIN, INT_MAX}) {
        log.Enable(c, true);
    }
    for (int c = 0; c < DEBUG_CATEGORY_COUNT; ++c) {
        // With no category named, Asserts and Always are still on, and Enable on numbers outside
        // the range has changed no flag.
        bool expected = c == DEBUG_ASSERTS || c == DEBUG_ALWAYS;
        EXPECT_EQ(log.IsEnabled(c), expected) << TypedDebugStrings::CategoryName(c);
    }
    for (int c : std::initializer_list<int>{DEBUG_CATEGORY_COUNT, 100, -1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(log.IsEnabled(c));
        EXPECT_EQ(TypedDebugStrings::CategoryName(c), nullptr);
        log.Log(c, "should not appear %d", c);
    }
    EXPECT_EQ(Written(), "");

    log.Log(DEBUG_ALWAYS, "always");
    log.Log(DEBUG_AUDIO, "audio is off");
    std::string text = Written();
    EXPECT_NE(text.find("Always] always"), std::string::npos);
    EXPECT_EQ(text.find("audio is off"), std::string::npos);
}

TEST_F(DebugLogTest, EveryCategoryButAlwaysCanBeSwitchedAlone) {
    TypedDebugStrings log;
    Start(log, "");
    for (int c = 0; c < DEBUG_CATEGORY_COUNT; ++c) {
        // Always is on in every pass, and All switches on the whole set, so neither can be tested
        // alone.
        if (c == DEBUG_ALWAYS || c == DEBUG_ALL) continue;
        log.Enable(c, true);
        for (int other = 0; other < DEBUG_CATEGORY_COUNT; ++other) {
            bool expected = other == c || other == DEBUG_ALWAYS || other == DEBUG_ASSERTS;
            EXPECT_EQ(log.IsEnabled(other), expected) << "on: " << c << " asked: " << other;
        }
        // Asserts stays on because the other passes expect it to be on.
        if (c != DEBUG_ASSERTS) log.Enable(c, false);
    }
    log.Enable(DEBUG_ALL, true);
    for (int c = 0; c < DEBUG_CATEGORY_COUNT; ++c) EXPECT_TRUE(log.IsEnabled(c));
}

TEST_F(DebugLogTest, LoggedNamesArePrintedAsTheyStand) {
    TypedDebugStrings log;
    Start(log, "AI");
    // The percent signs arrive as an argument, not as the format, so they must come out unchanged.
    // Formatting the finished line a second time would read "%s" and "%n" as directives.
    const char* name = "Pe%s%n%d%%ter 100%";
    log.Log(DEBUG_AI, "%s takes a turn", name);
    EXPECT_NE(Written().find("AI] Pe%s%n%d%%ter 100% takes a turn\n"), std::string::npos);
}

TEST_F(DebugLogTest, TheInstanceIsOneUntilDestroyed) {
    TypedDebugStrings* first = TypedDebugStrings::GetInstance();
    EXPECT_EQ(TypedDebugStrings::GetInstance(), first);
    TypedDebugStrings::DestroyInstance();
    TypedDebugStrings::DestroyInstance();  // a second destroy is harmless
    TypedDebugStrings* second = TypedDebugStrings::GetInstance();
    // Only checked for null: a new instance may get the address of the old one, so comparing
    // pointers would prove nothing.
    ASSERT_NE(second, nullptr);
    TypedDebugStrings::DestroyInstance();
}

}  // namespace
