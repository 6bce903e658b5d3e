// The side-bet summary: each golfer's side-bet balance and the bets won,
// shown in a dialog over the end-of-round card or on request.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ShowAnimate;
class TextInfo;

class SideBetDisplayShell : public CGameScreen {
public:
    static constexpr int kClose = 25218;
    static constexpr int kListSelect = 24052;

    explicit SideBetDisplayShell(CGolfShell* owner);
    ~SideBetDisplayShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CDialogScreen::OnMouse(input); }
    bool OnOK() override { return CDialogScreen::OnBack(); }
    bool OnBack() override { return CDialogScreen::OnCancel(); }

    // The result lines of the current game: none unless side bets are on
    // and more than one golfer plays. dialogForm: the blank line is " ".
    static std::vector<CString> BuildLines(bool dialogForm);
    // Adds the lines to the dialog's list.
    void FillList();

    CListBoxShell* GetList() const { return list; }
    ShowAnimate* GetBackground() const { return background; }
    CPushButtonShell* GetCloseButton() const { return closeButton; }
    TextInfo* GetTitleInfo() const { return titleInfo.get(); }

private:
    CRect Scaled(int l, int t, int r, int b) const;

    float scale = 1.0f;
    ShowAnimate* background = nullptr;
    AnimatedText* title = nullptr;
    std::unique_ptr<TextInfo> titleInfo, labelInfo;
    std::unique_ptr<ButtonInfo> buttonInfo;
    std::unique_ptr<ListBoxInfo> listInfo;
    CPushButtonShell* closeButton = nullptr;
    CListBoxShell* list = nullptr;
};
