// Clipboard: the controls' copy and paste, and the Win32-style calls under them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/AnimatedControlShell.h"
#include "platform/clipboard.h"
#include "platform/win_api.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetClipboard(); }
    void TearDown() override { platform::ResetClipboard(); }
};

TEST_F(ClipboardTest, CopyThenPasteRoundTrips) {
    CAnimatedControlShell::CopyToClipboard(CString("Player 1: 72 strokes"));
    CString out("unchanged");
    CAnimatedControlShell::PasteFromClipboard(out);
    EXPECT_STREQ(out, "Player 1: 72 strokes");

    // The empty text is a text too.
    CAnimatedControlShell::CopyToClipboard(CString(""));
    CAnimatedControlShell::PasteFromClipboard(out);
    EXPECT_STREQ(out, "");
}

TEST_F(ClipboardTest, PasteLeavesTheTextAloneWithoutClipboardText) {
    CString out("keep me");
    CAnimatedControlShell::PasteFromClipboard(out);
    EXPECT_STREQ(out, "keep me");

    // Another opener holds the clipboard: nothing is read.
    ASSERT_TRUE(platform::SetClipboardText("elsewhere"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    CAnimatedControlShell::PasteFromClipboard(out);
    EXPECT_STREQ(out, "keep me");
    EXPECT_TRUE(CloseClipboard());
    CAnimatedControlShell::PasteFromClipboard(out);
    EXPECT_STREQ(out, "elsewhere");
}

TEST_F(ClipboardTest, CopyWhileTheClipboardIsBusyChangesNothing) {
    ASSERT_TRUE(platform::SetClipboardText("before"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    CAnimatedControlShell::CopyToClipboard(CString("after"));
    EXPECT_TRUE(CloseClipboard());
    std::string text;
    ASSERT_TRUE(platform::GetClipboardText(&text));
    EXPECT_EQ(text, "before");
}

TEST_F(ClipboardTest, Win32CallsFollowTheOpenCloseRules) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
    ASSERT_NE(mem, nullptr);
    std::memcpy(GlobalLock(mem), "hello", 6);
    GlobalUnlock(mem);

    // Closed: no data goes in or out, and the memory stays the caller's.
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "one opener at a time";
    EXPECT_EQ(SetClipboardData(2, mem), nullptr) << "only text is kept";
    EXPECT_NE(SetClipboardData(CF_TEXT, mem), nullptr);  // the clipboard owns mem now
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(2));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "hello");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TextWithoutItsZeroIsReadOnlyToTheEndOfItsMemory) {
    // A caller that forgot the terminating zero: the copy stops at the
    // end of the allocation instead of running on (the sanitizer build
    // checks the bound).
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(mem, nullptr);
    std::memset(mem, 'x', 4);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_NE(SetClipboardData(CF_TEXT, mem), nullptr);
    ASSERT_TRUE(CloseClipboard());
    std::string text;
    ASSERT_TRUE(platform::GetClipboardText(&text));
    EXPECT_EQ(text.substr(0, 4), "xxxx");
}

}  // namespace
