// Text, edit and password fields: keys and characters, select-all, the
// clipboard, the caret, and the password's real text.
#include <cstring>
#include <string>
#include <vector>

#include "app/CrashReport.h"
#include "controls/TextControls.h"
#include "controls_fixture.h"
#include "engine/TextCursor.h"
#include "platform/clipboard.h"
#include "platform/win_api.h"

namespace {

using controls_test::ControlsFixture;
using controls_test::Mouse;

constexpr int kEndEdit = 7001;

KeyInput Down(int key) { return KeyInput{WM_KEYDOWN, 0, static_cast<uint32_t>(key)}; }
KeyInput Up(int key) { return KeyInput{WM_KEYUP, 0, static_cast<uint32_t>(key)}; }
KeyInput Char(int ch) { return KeyInput{WM_CHAR, 0, static_cast<uint32_t>(static_cast<unsigned char>(ch))}; }

std::vector<KeyInput> Chars(const char* text) {
    std::vector<KeyInput> keys;
    for (const char* p = text; *p; ++p) keys.push_back(Char(*p));
    return keys;
}

// The pointer's display count (the platform keeps one counter).
int PointerCount() {
    int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return count - 1;
}

class TextControlsTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        platform::ResetClipboard();
    }
    void TearDown() override {
        ControlsFixture::TearDown();
        platform::ResetClipboard();
    }
    TextInfo* Field(const char* text, int maxLength = 0) {
        TextInfo* info = Label(text, 100, 100, 300, 30);
        info->SetMaxLength(maxLength);
        return info;
    }
    template <class C>
    C* Attach(C* control) {
        screen->AttachControl(control, true);
        return control;
    }
    static std::string Text(AnimatedText* widget) {
        CString out;
        return widget->GetText(out);
    }
    static std::string Clipboard() {
        std::string text;
        return platform::GetClipboardText(&text) ? text : "<none>";
    }
    bool Click(CShell* c, uint32_t message = WM_LBUTTONDOWN) {
        MouseInput m = Mouse(message, 150, 110, MK_LBUTTON);
        return c->OnMouse(&m);
    }
    int EndEdits() const {
        int n = 0;
        for (int code : screen->codes) n += code == kEndEdit;
        return n;
    }
};

// ---- edit field: keys and characters ----------------------------------------------------

struct EditCase {
    const char* name;
    const char* text;
    bool selectAll;
    int maxLength;
    const char* clipboardBefore;  // null: empty clipboard
    std::vector<KeyInput> keys;
    bool lastAnswer;
    const char* textAfter;
    bool selectedAfter;
    const char* clipboardAfter;
    bool editingAfter;
};

TEST_F(TextControlsTest, EditFieldKeysAndCharacters) {
    const std::vector<EditCase> cases = {
        {"backspace removes the last character", "golf", false, 0, nullptr, {Down(VK_BACK)}, true, "gol", false,
         "<none>", true},
        {"delete removes the last character", "golf", false, 0, nullptr, {Down(VK_DELETE)}, true, "gol", false,
         "<none>", true},
        {"backspace on select-all empties", "golf", true, 0, nullptr, {Down(VK_BACK)}, true, "", false, "<none>",
         true},
        {"delete on select-all empties", "golf", true, 0, nullptr, {Down(VK_DELETE)}, true, "", false, "<none>",
         true},
        {"backspace on an empty field", "", false, 0, nullptr, {Down(VK_BACK)}, true, "", false, "<none>", true},
        {"enter ends editing and is not consumed", "golf", false, 0, nullptr, {Down(VK_RETURN)}, false, "golf",
         false, "<none>", false},
        {"esc ends editing and is not consumed", "golf", true, 0, nullptr, {Down(VK_ESCAPE)}, false, "golf", false,
         "<none>", false},
        {"other keys are consumed", "golf", false, 0, nullptr, {Down(VK_LEFT)}, true, "golf", false, "<none>", true},
        {"key up is consumed", "golf", false, 0, nullptr, {Up('A')}, true, "golf", false, "<none>", true},
        {"characters are appended", "golf", false, 0, nullptr, Chars("er"), true, "golfer", false, "<none>", true},
        {"a character replaces a selection", "golf", true, 0, nullptr, Chars("x"), true, "x", false, "<none>", true},
        {"the length limit holds", "golf", false, 5, nullptr, Chars("ers"), true, "golfe", false, "<none>", true},
        {"control characters are dropped", "golf", false, 0, nullptr, {Char(1), Char(9), Char(27)}, true, "golf",
         false, "<none>", true},
        {"^C copies a selection", "golf", true, 0, "before", {Char(3)}, true, "golf", true, "golf", true},
        {"^C without a selection copies nothing", "golf", false, 0, "before", {Char(3)}, true, "golf", false,
         "before", true},
        {"^X cuts a selection and stays selected", "golf", true, 0, "before", {Char(24)}, true, "", true, "golf",
         true},
        {"^X without a selection does nothing", "golf", false, 0, "before", {Char(24)}, true, "golf", false, "before",
         true},
        {"^V appends", "golf", false, 0, "er", {Char(22)}, true, "golfer", false, "er", true},
        {"^V replaces a selection", "golf", true, 0, "putt", {Char(22)}, true, "putt", false, "putt", true},
        {"^V keeps to the limit and the allowed characters", "go", false, 5, "l\tf\ner", {Char(22)}, true, "golfe",
         false, "l\tf\ner", true},
        {"^V with an empty clipboard", "golf", true, 0, nullptr, {Char(22)}, true, "", false, "<none>", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetClipboard();
        if (c.clipboardBefore) ASSERT_TRUE(platform::SetClipboardText(c.clipboardBefore));
        screen->codes.clear();
        auto* edit = Attach(new CEditTextShell(screen, Field(c.text, c.maxLength), kEndEdit));
        ASSERT_TRUE(edit->SetEditMode(true));
        edit->SetSelectAll(c.selectAll);
        ASSERT_EQ(edit->IsAllSelected(), c.selectAll);
        bool answer = false;
        for (const KeyInput& k : c.keys) answer = edit->OnKey(&k);
        EXPECT_EQ(answer, c.lastAnswer);
        EXPECT_EQ(Text(edit), c.textAfter);
        EXPECT_EQ(edit->IsAllSelected(), c.selectedAfter);
        EXPECT_EQ(Clipboard(), c.clipboardAfter);
        EXPECT_EQ(edit->IsEditing(), c.editingAfter);
        EXPECT_EQ(EndEdits(), c.editingAfter ? 0 : 1) << "editing ends with one notification";
        screen->DetachControl(edit, true);
    }
}

TEST_F(TextControlsTest, AFieldNotEditingOrDisabledTakesNoKeys) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    KeyInput x = Char('x'), back = Down(VK_BACK);
    EXPECT_FALSE(edit->OnKey(&x));
    EXPECT_FALSE(edit->OnKey(&back));
    EXPECT_EQ(Text(edit), "golf");

    ASSERT_TRUE(edit->SetEditMode(true));
    screen->HideControl(edit);  // the owner disables a hidden control
    EXPECT_FALSE(edit->OnKey(&x));
    EXPECT_FALSE(Click(edit));
    EXPECT_EQ(Text(edit), "golf");
}

// ---- edit field: mouse, focus and modes ------------------------------------------------------

TEST_F(TextControlsTest, ClicksToggleSelectAllAndDoubleClickSelects) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    EXPECT_TRUE(Click(edit));
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_TRUE(edit->IsAllSelected());
    EXPECT_TRUE(edit->GetTextInfo()->IsHighlighted());
    EXPECT_EQ(screen->GetFocus(), edit);
    EXPECT_TRUE(Click(edit));
    EXPECT_FALSE(edit->IsAllSelected());
    EXPECT_FALSE(edit->GetTextInfo()->IsHighlighted());
    EXPECT_TRUE(Click(edit, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(edit->IsAllSelected());
    EXPECT_TRUE(Click(edit, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(edit->IsAllSelected()) << "a double click only selects";
    EXPECT_EQ(EndEdits(), 0);

    // Select-all never turns on for an empty text.
    auto* empty = Attach(new CEditTextShell(screen, Field(""), kEndEdit + 1));
    EXPECT_TRUE(Click(empty));
    EXPECT_TRUE(empty->IsEditing());
    EXPECT_FALSE(empty->IsAllSelected());
    EXPECT_TRUE(Click(empty, WM_LBUTTONDBLCLK));
    EXPECT_FALSE(empty->IsAllSelected());
}

TEST_F(TextControlsTest, EditingEndsOnceForEachWayOut) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    auto* other = Attach(new CEditTextShell(screen, Field("other"), kEndEdit + 1));

    // Losing the focus to another field.
    ASSERT_TRUE(Click(edit));
    ASSERT_TRUE(Click(other));
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_FALSE(edit->IsAllSelected()) << "leaving drops the selection";
    EXPECT_EQ(screen->codes, (std::vector<int>{kEndEdit}));

    // SetEditMode from the screen; the same mode twice changes nothing.
    screen->codes.clear();
    EXPECT_FALSE(other->SetEditMode(true));
    EXPECT_TRUE(other->SetEditMode(false));
    EXPECT_FALSE(other->SetEditMode(false));
    EXPECT_EQ(screen->codes, (std::vector<int>{kEndEdit + 1}));

    // End closes an open field.
    screen->codes.clear();
    ASSERT_TRUE(edit->SetEditMode(true));
    screen->DetachControl(edit, true);
    EXPECT_EQ(screen->codes, (std::vector<int>{kEndEdit}));
}

TEST_F(TextControlsTest, ADisabledFieldDoesNotOpenAndSaysEditingEnded) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    edit->Disable();
    EXPECT_TRUE(edit->IsDisabled());
    EXPECT_TRUE(edit->AnimatedText::IsDisabled()) << "a shown text is dimmed at once";
    EXPECT_TRUE(edit->SetEditMode(true)) << "asked to open while disabled: the field leaves edit mode";
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_EQ(screen->codes, (std::vector<int>{kEndEdit})) << "and the screen hears the end-edit code";
    EXPECT_FALSE(edit->GetCaret()->IsOn());
    edit->Enable();
    EXPECT_TRUE(edit->SetEditMode(true));
}

TEST_F(TextControlsTest, TypingHidesThePointerAndMovingShowsIt) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    ASSERT_TRUE(Click(edit));
    KeyInput a = Char('a');
    edit->OnKey(&a);
    EXPECT_LT(PointerCount(), 0);
    edit->OnKey(&a);
    EXPECT_LT(PointerCount(), 0);
    MouseInput move = Mouse(WM_MOUSEMOVE, 10, 10);
    edit->OnMouse(&move);
    EXPECT_GE(PointerCount(), 0);
    KeyInput back = Down(VK_BACK);
    edit->OnKey(&back);
    EXPECT_LT(PointerCount(), 0);
    edit->SetEditMode(false);
    EXPECT_GE(PointerCount(), 0) << "leaving the field shows the pointer";
}

TEST_F(TextControlsTest, TheCaretFollowsTheTextAndBlinksWhileEditing) {
    platform::SetFixedStep(100);
    TextInfo* info = Field("golf");
    info->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
    auto* edit = Attach(new CEditTextShell(screen, info, kEndEdit));
    TextCursor* caret = edit->GetCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(animator->Contains(caret));
    EXPECT_FALSE(caret->IsOn());
    EXPECT_FALSE(info->IsOn()) << "edit fields show the normal colours";

    ASSERT_TRUE(edit->SetEditMode(true));
    EXPECT_TRUE(caret->IsOn());
    ASSERT_TRUE(screen->PlayAnimations());
    ASSERT_TRUE(animator->UpdateAnimations());
    CRect first = *caret->GetRect();
    EXPECT_EQ(first, info->GetCursorRect());
    EXPECT_TRUE(caret->IsVisible());

    KeyInput keys[] = {Char('e'), Char('r')};
    for (const KeyInput& k : keys) edit->OnKey(&k);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_GT(caret->GetRect()->left, first.left) << "the caret moved after the text";

    // Half a blink later it is hidden, then shown again.
    platform::AdvanceClock(TextCursor::kBlinkMs + 10);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_FALSE(caret->IsVisible());
    platform::AdvanceClock(TextCursor::kBlinkMs + 10);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_TRUE(caret->IsVisible());

    edit->SetEditMode(false);
    EXPECT_FALSE(caret->IsOn());
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_FALSE(caret->IsVisible());

    // Gone with its field.
    screen->DetachControl(edit, true);
    EXPECT_FALSE(animator->Contains(caret));
}

TEST_F(TextControlsTest, TheCaretIsDrawnAfterTheText) {
    TextInfo* info = Field("");
    info->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
    auto* edit = Attach(new CEditTextShell(screen, info, kEndEdit));
    ASSERT_TRUE(screen->PlayAnimations());
    ASSERT_TRUE(edit->SetEditMode(true));
    ASSERT_TRUE(animator->UpdateAnimations());
    platform::FrameBuffer& picture = display.GetFrameBuffer();
    CRect bar = *edit->GetCaret()->GetRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    uint32_t p = picture.GetPixel(bar.left, bar.top + bar.Height() / 2);
    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF00u) << "the caret in the text's colour";

    // Hidden with its field.
    screen->HideControl(edit);
    ASSERT_TRUE(animator->UpdateAnimations());
    p = picture.GetPixel(bar.left, bar.top + bar.Height() / 2);
    EXPECT_NE(p & 0x00FFFFFFu, 0x00FF00u);
}

TEST_F(TextControlsTest, TheTimerBlinksTheWidgetsMarkerWhileEditing) {
    auto* edit = Attach(new CEditTextShell(screen, Field("golf"), kEndEdit));
    EXPECT_FALSE(edit->OnTimer(1)) << "not editing: the timer goes";
    ASSERT_TRUE(edit->SetEditMode(true));
    EXPECT_TRUE(edit->OnTimer(1));
    EXPECT_TRUE(edit->DrawEditMarker());
    EXPECT_TRUE(edit->OnTimer(1));
    EXPECT_FALSE(edit->DrawEditMarker());
    edit->OnTimer(1);
    edit->SetSelectAll(true);
    EXPECT_TRUE(edit->OnTimer(1));
    EXPECT_FALSE(edit->DrawEditMarker()) << "no marker over a selection";
}

// ---- password field -------------------------------------------------------------------

struct PasswordCase {
    const char* name;
    int maxLength;
    const char* initial;  // SetPassword before typing
    bool selectAll;
    std::vector<KeyInput> keys;
    const char* real;
};

TEST_F(TextControlsTest, PasswordFieldKeysAndCharacters) {
    auto join = [](std::vector<KeyInput> a, const std::vector<KeyInput>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<PasswordCase> cases = {
        {"two characters", 0, "", false, Chars("ab"), "ab"},
        {"the full stop is typeable", 0, "", false, Chars("a.b"), "a.b"},
        {"delete and the full stop differ", 0, "", false, join(Chars("ab."), {Down(VK_DELETE)}), "ab"},
        {"backspace removes one character", 0, "", false, join(Chars("abc"), {Down(VK_BACK)}), "ab"},
        {"backspace on an empty field", 0, "", false, {Down(VK_BACK)}, ""},
        {"control characters are not stored", 0, "", false,
         {Char('a'), Char(3), Char(22), Char(24), Char(8), Char(9), Char(13), Char(27), Char(127), Char('b')}, "ab"},
        {"the limit holds the real text too", 3, "", false, Chars("abcdef"), "abc"},
        {"set is cut to the limit", 4, "secret", false, {}, "secr"},
        {"a character replaces a selection", 0, "old", true, Chars("x"), "x"},
        {"backspace on a selection empties", 0, "old", true, {Down(VK_BACK)}, ""},
        {"typing after a set password appends", 0, "old", false, Chars("er"), "older"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = Attach(new CEditPasswordShell(screen, Field("", c.maxLength), kEndEdit));
        field->SetPassword(c.initial);
        ASSERT_TRUE(field->SetEditMode(true));
        field->SetSelectAll(c.selectAll);
        for (const KeyInput& k : c.keys) EXPECT_TRUE(field->OnKey(&k));
        EXPECT_STREQ(field->GetPassword(), c.real);
        EXPECT_EQ(Text(field), std::string(std::strlen(c.real), '*')) << "one star per character";
        screen->DetachControl(field, true);
    }
}

TEST_F(TextControlsTest, APasswordNeverReachesTheClipboard) {
    ASSERT_TRUE(platform::SetClipboardText("before"));
    auto* field = Attach(new CEditPasswordShell(screen, Field(""), kEndEdit));
    field->SetPassword("hunter22");
    ASSERT_TRUE(field->SetEditMode(true));
    for (int ch : {3, 24}) {
        field->SetSelectAll(true);
        KeyInput k = Char(ch);
        field->OnKey(&k);
        EXPECT_EQ(Clipboard(), "before");
        field->SetPassword("hunter22");
    }
    // The widget itself only ever holds stars.
    EXPECT_EQ(Text(field), "********");
    // Pasting is not a way in either: ^V is not stored.
    KeyInput paste = Char(22);
    field->OnKey(&paste);
    EXPECT_STREQ(field->GetPassword(), "hunter22");
}

TEST_F(TextControlsTest, APasswordIsKeptOutOfCrashReports) {
    ClearReportSecrets();
    auto* field = Attach(new CEditPasswordShell(screen, Field(""), kEndEdit));
    ASSERT_TRUE(field->SetEditMode(true));
    for (const KeyInput& k : Chars("swordfish")) field->OnKey(&k);
    KeyInput enter = Down(VK_RETURN);
    EXPECT_FALSE(field->OnKey(&enter));
    EXPECT_EQ(screen->codes, (std::vector<int>{kEndEdit}));

    char memory[] = "..swordfish..";
    HideReportSecrets(reinterpret_cast<uint8_t*>(memory), sizeof memory - 1);
    EXPECT_EQ(std::string(memory, 2), "..");
    EXPECT_EQ(std::string(memory + 2, 9), std::string(9, '\0')) << "typed and closed: hidden";

    field->SetPassword("letmein9");
    char other[] = "letmein9";
    HideReportSecrets(reinterpret_cast<uint8_t*>(other), 8);
    EXPECT_EQ(std::string(other, 8), std::string(8, '\0')) << "set by the screen: hidden";
    ClearReportSecrets();
}

TEST_F(TextControlsTest, APasswordIsHiddenWhileTypedAndForgottenWithTheField) {
    ClearReportSecrets();
    auto* field = Attach(new CEditPasswordShell(screen, Field(""), kEndEdit));
    ASSERT_TRUE(field->SetEditMode(true));
    auto hidden = [](std::string text) {
        HideReportSecrets(reinterpret_cast<uint8_t*>(text.data()), text.size());
        return text == std::string(text.size(), '\0');
    };
    std::string typed;
    for (const KeyInput& k : Chars("opensesame")) {
        field->OnKey(&k);
        typed += static_cast<char>(k.key);
        EXPECT_TRUE(hidden(typed)) << "in the middle of typing: " << typed;
    }
    KeyInput back = Down(VK_BACK);
    field->OnKey(&back);
    EXPECT_TRUE(hidden("opensesam"));
    // Many edits hold one registration: the store (8 entries) is not filled.
    for (int i = 0; i < 20; ++i) {
        KeyInput x = Char('x'), b = Down(VK_BACK);
        field->OnKey(&x);
        field->OnKey(&b);
    }
    EXPECT_TRUE(AddReportSecret("other", 5)) << "the store still has room";
    RemoveReportSecret("other", 5);
    screen->DetachControl(field, true);
    EXPECT_FALSE(hidden("opensesam")) << "forgotten with the field";
    ClearReportSecrets();
}

TEST_F(TextControlsTest, APasswordFieldStartsEmpty) {
    auto* field = Attach(new CEditPasswordShell(screen, Field("not a password"), kEndEdit));
    EXPECT_STREQ(field->GetPassword(), "");
    EXPECT_EQ(Text(field), "");
}

// ---- static text ----------------------------------------------------------------------

TEST_F(TextControlsTest, AStaticTextTakesItsRecordsPlaceAndDisablesOnShow) {
    auto* text = new CTextShell(screen, Field("Course"));
    screen->AttachControl(text, false);
    EXPECT_EQ(*text->GetRect(), (RECT{100, 100, 400, 130}));
    EXPECT_EQ(text->GetLayer(), 5u);
    EXPECT_EQ(text->GetClickSound(), 0);
    EXPECT_FALSE(text->IsShown());

    // Disabled while hidden: remembered, applied on show.
    text->Disable();
    EXPECT_FALSE(text->AnimatedText::IsDisabled());
    screen->ShowControl(text);
    EXPECT_TRUE(text->IsShown());
    EXPECT_TRUE(text->IsDisabled());
    EXPECT_TRUE(text->AnimatedText::IsDisabled());
    EXPECT_TRUE(animator->Contains(text));
    EXPECT_FALSE(text->AutoDelete(true)) << "never deleted by the animator";
}

}  // namespace
