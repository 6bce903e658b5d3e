// Widget records: button and text records, colour pairs, input limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/framebuffer.h"

namespace {

// Checks the records behind on-screen widgets through their public fields and calls: a button's
// bitmaps and placement, and a text's format, colours, position, typing limits and cursor.
// TextInfo holds the text and its rules, while AnimatedText edits a TextInfo it is given by
// pointer, so a change made through one is read back through the other. Each test builds its own
// records, and the pixel checks compare measured widths instead of relying on fixed glyph sizes.
TEST(WidgetRecords, ButtonStatesAndRecordFields) {
    EXPECT_EQ(BUTTONSTATE_DOWN, 0);
    EXPECT_EQ(BUTTONSTATE_UP, 1);
    EXPECT_EQ(BUTTONSTATE_DISABLED_UP, 2);
    EXPECT_EQ(BUTTONSTATE_DISABLED_DOWN, 3);
    EXPECT_EQ(sizeof(ButtonState), 4u);

    ButtonInfo ok(GetBmpInstance(), 29005, CPoint(300, 400), CRect(0, 0, 75, 19), 29006, 29005, 0, BUTTONSTATE_UP);
    EXPECT_EQ(ok.id, 29005u);
    EXPECT_EQ(ok.instance, GetBmpInstance());
    EXPECT_EQ(ok.position, CPoint(300, 400));
    EXPECT_EQ(ok.rect, CRect(0, 0, 75, 19));
    EXPECT_EQ(ok.downBitmap, 29006);
    EXPECT_EQ(ok.upBitmap, 29005);
    EXPECT_EQ(ok.disabledBitmap, 0);
    EXPECT_EQ(ok.state, BUTTONSTATE_UP);
    // The button's rect is relative to its position: 300 + 75 gives right 375, 400 + 19 gives
    // bottom 419.
    EXPECT_EQ(ok.ScreenRect(), CRect(300, 400, 375, 419));

    ButtonInfo copy(ok);
    // Starts with values unlike those of ok, so an assignment that skips a field shows up;
    // disabledBitmap, for one, has to go from 3 back to 0.
    ButtonInfo other(nullptr, 1, CPoint(1, 1), CRect(0, 0, 1, 1), 1, 2, 3, BUTTONSTATE_DOWN);
    other = ok;
    for (const ButtonInfo* b : {&copy, &other}) {
        EXPECT_EQ(b->id, ok.id);
        EXPECT_EQ(b->instance, ok.instance);
        EXPECT_EQ(b->position, ok.position);
        EXPECT_EQ(b->rect, ok.rect);
        EXPECT_EQ(b->downBitmap, ok.downBitmap);
        EXPECT_EQ(b->upBitmap, ok.upBitmap);
        EXPECT_EQ(b->disabledBitmap, ok.disabledBitmap);
        EXPECT_EQ(b->state, ok.state);
    }
}

TEST(WidgetRecords, TextHeaderMembers) {
    TextInfo info("Par 4", CRect(10, 20, 110, 40), 14, DT_RIGHT | DT_END_ELLIPSIS, 0xFFFFFF, TextInfo::kNoColor);
    EXPECT_EQ(info.GetRect(), CRect(10, 20, 110, 40));
    EXPECT_EQ(info.format, DT_RIGHT | DT_END_ELLIPSIS);
    EXPECT_EQ(info.color, 0xFFFFFFu);
    // "No colour" differs from white only in the top byte, so the two must be compared at full
    // 32-bit width.
    EXPECT_EQ(info.shadowColor, 0xFFFFFFFFu);
    EXPECT_EQ(info.GetTextColor(), 0xFFFFFFu);

    // Earlier format bits are replaced: centre | vertical centre | single line.
    info.CenterText(1, 4);
    // 1 and 4 come from the arguments and 32, single line, from CenterText itself; the right-align
    // and ellipsis bits are gone.
    EXPECT_EQ(info.format, 37u);
    // Replaces the bits as well: OR-ing into 37 would give 0x8025.
    info.SetFormat(0x8000);
    EXPECT_EQ(info.format, 0x8000u);

    info.SetTextColor(0x973300);
    EXPECT_EQ(info.GetTextColor(), 0x973300u);
    info.AddTabStop(12);
    info.AddTabStop(40);
    ASSERT_EQ(info.tabStops.GetSize(), 2);
    EXPECT_EQ(info.tabStops[0], 12u);
    EXPECT_EQ(info.tabStops[1], 40u);

    // Moving keeps the 100 by 20 size and shifts only the corner; the result tells whether the
    // corner changed.
    EXPECT_TRUE(info.Move(30, 50));
    EXPECT_EQ(info.GetRect(), CRect(30, 50, 130, 70));
    EXPECT_FALSE(info.Move(30, 50)) << "the same corner again does not move";
    EXPECT_FALSE(info.flags.GetFlag(TextInfo::kDrawn));
}

TEST(WidgetRecords, TextFromStringIdAndAppending) {
    // The override must be in place before the record is built and is undone before the text is
    // read, so the record has to take its string in the constructor.
    textres::OverrideString(41001, "Driving range");
    TextInfo info(41001u, CRect(0, 0, 200, 20), 12, 0, 0, TextInfo::kNoColor);
    textres::RestoreStrings();
    CString out;
    EXPECT_STREQ(info.GetText(out), "Driving range");
    info.AddString(" open");
    EXPECT_STREQ(info.GetText(out), "Driving range open");
    // A null text empties the record, including the part that was appended.
    info.SetText(nullptr);
    EXPECT_STREQ(info.GetText(out), "");
}

TEST(WidgetRecords, LitAndNormalColourPairs) {
    // Screens make white texts and then set the lit colour: that is what shows.
    TextInfo info("Title", CRect(0, 0, 100, 20), 10, 2, 0xFFFFFF, TextInfo::kNoColor);
    EXPECT_TRUE(info.IsOn());
    // The text is on, so setting the lit pair changes the shown colour at once. 0 is a real colour
    // here, not the "no colour" value.
    info.SetTextColorOn(0, TextInfo::kNoColor);
    EXPECT_EQ(info.color, 0u);
    EXPECT_EQ(info.textColor, 0u);

    // The normal pair takes over only when the text is turned off.
    info.SetTextColorOff(0x973300, 0x112233);
    EXPECT_EQ(info.color, 0u);
    EXPECT_TRUE(info.TurnOn(false)) << "returns the earlier state";
    EXPECT_EQ(info.color, 0x973300u);
    EXPECT_EQ(info.shadowColor, 0x112233u);
    EXPECT_FALSE(info.TurnOn(true));
    EXPECT_EQ(info.color, 0u);
    // Both halves of the pair switch back, so the 0x112233 shadow does not linger.
    EXPECT_EQ(info.shadowColor, TextInfo::kNoColor);

    // Highlight and Disable follow TurnOn: they return the state before the call, so the first
    // call gives false.
    EXPECT_FALSE(info.Highlight(true));
    EXPECT_TRUE(info.Highlight(false));
    EXPECT_FALSE(info.Disable(true));
    EXPECT_TRUE(info.IsDisabled());
}

// One typed character against one field: the text already there, the limits in force, and whether
// the character is taken.
struct CharCase {
    const char* name;
    // 0 means no limit. With 3, "ab" still takes a character and "abc" refuses one.
    int maxLength;
    bool numbers;
    bool alnum;
    bool fileNames;
    const char* start;
    char c;
    bool accepted;
};

TEST(WidgetRecords, AddCharHonoursTheInputLimits) {
    const CharCase cases[] = {
        {"plain letter", 0, false, false, false, "", 'a', true},
        {"space", 0, false, false, false, "ab", ' ', true},
        {"control character", 0, false, false, false, "", '\x03', false},
        {"delete character", 0, false, false, false, "", '\x7f', false},
        {"below the limit", 3, false, false, false, "ab", 'c', true},
        {"at the limit", 3, false, false, false, "abc", 'd', false},
        {"digit in number field", 0, true, false, false, "1", '7', true},
        {"letter in number field", 0, true, false, false, "1", 'x', false},
        {"minus in number field", 0, true, false, false, "", '-', false},
        {"letter in name field", 0, false, true, false, "", 'Q', true},
        {"space in name field", 0, false, true, false, "", ' ', false},
        {"slash in file name", 0, false, false, true, "save", '/', false},
        {"colon in file name", 0, false, false, true, "save", ':', false},
        {"star in file name", 0, false, false, true, "save", '*', false},
        {"dot in file name", 0, false, false, true, "save", '.', true},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextInfo info(c.start, CRect(0, 0, 200, 20), 12, 36, 0xFFFFFF, TextInfo::kNoColor);
        info.SetMaxLength(c.maxLength);
        info.NumbersOnly(c.numbers);
        info.AlphaNumericOnly(c.alnum);
        info.FileNamesOnly(c.fileNames);
        // The limits sit on the TextInfo, yet they must govern typing through the editor. The
        // record is declared first because the editor keeps using it.
        AnimatedText edit(&info);
        EXPECT_EQ(edit.AddChar(c.c), c.accepted);
        CString out;
        // A refused character must leave the text exactly as it was, so both the result and the
        // content are checked.
        std::string expected = std::string(c.start) + (c.accepted ? std::string(1, c.c) : std::string());
        EXPECT_EQ(std::string(edit.GetText(out)), expected);
    }
}

TEST(WidgetRecords, RemoveCharAndTextSetters) {
    TextInfo info("ab", CRect(0, 0, 200, 20), 12, 36, 0xFFFFFF, TextInfo::kNoColor);
    AnimatedText edit(&info);
    EXPECT_EQ(edit.GetTextInfo(), &info);
    // RemoveChar reports whether it took something away: "ab" gives true twice, then false.
    EXPECT_TRUE(edit.RemoveChar());
    EXPECT_TRUE(edit.RemoveChar());
    EXPECT_FALSE(edit.RemoveChar()) << "nothing left to remove";
    edit.SetText("Hello");
    edit.AddString(", world");
    CString out;
    EXPECT_STREQ(edit.GetText(out), "Hello, world");
    // The editor passes the format on to the record, where it is read back.
    edit.SetFormat(37);
    EXPECT_EQ(info.format, 37u);
}

TEST(WidgetRecords, ClampToPixWidthCutsToTheWidth) {
    TextInfo info("", CRect(0, 0, 200, 20), 14, 0, 0xFFFFFF, TextInfo::kNoColor);
    // The clamp cuts the text in place, so it needs a writable buffer, not a literal.
    char text[64];
    std::strcpy(text, "A long line of chat that will not fit");
    int full = 0;
    ASSERT_TRUE(platform::MeasureText(text, -1, info.GetFont(), &full, nullptr));
    // Half the measured width forces a cut whatever the font. The return value is the new length,
    // which strlen must confirm, and the remainder is measured again to prove it fits.
    int n = info.ClampToPixWidth(text, full / 2);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 38);
    EXPECT_EQ(static_cast<int>(std::strlen(text)), n);
    int cut = 0;
    platform::MeasureText(text, -1, info.GetFont(), &cut, nullptr);
    EXPECT_LE(cut, full / 2);

    std::strcpy(text, "Short");
    EXPECT_EQ(info.ClampToPixWidth(text, 1000), 5);
    EXPECT_STREQ(text, "Short");
    // No width leaves no characters, and a null text counts as length 0 instead of being read.
    EXPECT_EQ(info.ClampToPixWidth(text, 0), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(info.ClampToPixWidth(nullptr, 50), 0);
}

TEST(WidgetRecords, CursorRectFollowsTheTextEnd) {
    TextInfo info("", CRect(100, 100, 400, 120), 14, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF,
                  TextInfo::kNoColor);
    AnimatedText edit(&info);
    // With left-aligned empty text the cursor stands on the left edge of the rect, 100.
    CRect empty = info.GetCursorRect();
    EXPECT_EQ(empty.left, 100);
    edit.AddChar('W');
    edit.AddChar('W');
    CRect two = info.GetCursorRect();
    EXPECT_GT(two.left, empty.left);
    EXPECT_GT(two.Height(), 0);
    EXPECT_GE(two.top, 100);
    // The cursor may reach one pixel past the rect's bottom of 120.
    EXPECT_LE(two.bottom, 121);
    edit.RemoveChar();
    EXPECT_LT(info.GetCursorRect().left, two.left);
}

}  // namespace
