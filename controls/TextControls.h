// Text controls: a static text, a one-line edit field and a password field,
// each showing one text record through its text widget.
#pragma once

#include "controls/AnimatedControlShell.h"
#include "engine/AnimatedText.h"

class TextCursor;

// A static text; the base of the edit fields and of the cycling text.
class CTextShell : public CAnimatedControlShell, public AnimatedText {
public:
    // The record is not owned; the control takes its rectangle.
    CTextShell(CAnimatedDisplayShell* owner, TextInfo* info);
    ~CTextShell() override;

    void OnAttach() override { Show(); }
    void ShowControl(int) override { Show(); }
    void HideControl(int) override { Hide(); }
    // Shown: dims the text now; hidden: only remembered for the next show.
    void Disable() override;
    void Enable() override;

    // The widget as a control's widget: shown through the owner's
    // animations, never deleted by the animator.
    void Show() override;
    void Hide() override;
    bool AutoDelete(bool) override { return false; }

    bool IsDisabled() const { return CAnimatedControlShell::IsDisabled(); }
};

class CEditTextShell : public CTextShell {
public:
    // endEditCode is notified each time editing ends.
    CEditTextShell(CAnimatedDisplayShell* owner, TextInfo* info, int endEditCode);
    ~CEditTextShell() override;

    int End() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnTimer(int timerId) override;
    void OnFocus(bool gained) override;
    // Ctrl+C (3), Ctrl+X (24) and Ctrl+V (22) work on the selected text;
    // anything else replaces a selection and goes to the widget's AddChar.
    virtual void OnChar(char ch);

    void Show() override;
    void Hide() override;

    // True when the mode changed; entering is refused while disabled.
    bool SetEditMode(bool on);
    bool IsEditing() const { return editing; }
    bool IsAllSelected() const { return allSelected; }
    void SetSelectAll(bool on);
    TextCursor* GetCaret() const { return caret; }
    int GetEndEditCode() const { return endEditCode; }

protected:
    // Runs when editing ends, before the end-edit code is notified.
    virtual void OnEditEnded() {}
    // The mouse pointer while typing: hidden, and shown again when it moves.
    static void ShowPointer();
    static void HidePointer();

    TextCursor* caret;
    int32_t endEditCode;
    bool editing = false;
    bool allSelected = false;
};

// Where a password field keeps its text out of crash reports: the crash
// report sets these when the program starts (unset: nothing is kept).
struct ReportSecretHooks {
    bool (*keep)(const void* data, size_t size) = nullptr;
    void (*forget)(const void* data, size_t size) = nullptr;
};
void SetReportSecretHooks(const ReportSecretHooks& hooks);

// Shows one '*' per character; the real text stays in the control, never on
// the clipboard, and is kept out of crash reports.
class CEditPasswordShell : public CEditTextShell {
public:
    CEditPasswordShell(CAnimatedDisplayShell* owner, TextInfo* info, int endEditCode);
    ~CEditPasswordShell() override;

    bool OnKey(const KeyInput* input) override;

    const char* GetPassword() const { return password; }
    // Cut to the widget's length limit.
    void SetPassword(const char* text);

protected:
    void OnEditEnded() override { KeepOutOfReports(); }

private:
    void KeepOutOfReports();
    void ForgetInReports();
    // Overwrites the real text before it is dropped.
    void Wipe();

    CString password;
};
