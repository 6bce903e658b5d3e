// The hint panel of the career walkthrough, and the walkthrough's state for
// the whole process (whether it runs, the golfer made in it, the last hint).
#pragma once

#include <memory>

#include "platform/mfc_string.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class ShowAnimate;
class TextInfo;

class NewbieShell : public CDialogScreen {
public:
    static constexpr int kFollow = 31595;
    static constexpr int kLeave = 31596;
    static constexpr int kTitleText = 31597;
    static constexpr int kPanelBitmap = 1764;
    static constexpr int kLeaveQuestion = 31606;
    static constexpr int kCaption = 24000;

    struct Hint {
        int text;        // 0: empty
        int result;      // handed back by the first button (0: none)
        bool asks;       // the second button asks first
    };
    // The hint of a kind; other kinds: empty, nothing handed back, no question.
    static Hint HintFor(int kind);

    NewbieShell(CGolfShell* owner, int kind);
    ~NewbieShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnCancel() override;

    static int GetHintKind();
    static void SetNewbieMode(bool on);
    static bool IsNewbieMode();
    static void SetNewbiePlayerName(const CString& name);
    static CString GetNewbiePlayerName();

    int GetKind() const { return kind; }
    AnimatedText* GetHintText() const { return hintText; }

private:
    int kind;
    ShowAnimate* panel = nullptr;
    AnimatedText* titleText = nullptr;
    AnimatedText* hintText = nullptr;
    std::unique_ptr<TextInfo> titleInfo, hintInfo, followLabel, leaveLabel;
    std::unique_ptr<ButtonInfo> followInfo, leaveInfo;
};
