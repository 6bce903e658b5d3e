// The swing feedback help screen: a modal page over the game with a title, a
// list of the help lines and a button that closes it (Tab does too).
#pragma once

#include <memory>

#include "shell/DialogScreen.h"

class CAppShell;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ButtonInfo;

class MZSDetailShell : public CGameScreen {
public:
    static constexpr int kClose = 25218;
    static constexpr int kSelectCode = 24052;
    static constexpr unsigned kFirstLine = 25400;
    static constexpr int kLineCount = 34;

    explicit MZSDetailShell(CAppShell* app);
    ~MZSDetailShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnOK() override { return false; }
    bool OnBack() override;

    CListBoxShell* GetList() const { return list; }
    ListBoxInfo* GetListInfo() const { return listInfo.get(); }
    CPushButtonShell* GetCloseButton() const { return button; }
    // The selected line, -1 for none.
    int GetSelectedLine() const;
    AnimatedText* GetTitle() const { return title; }

private:
    float scale;
    Animate* background = nullptr;
    AnimatedText* title = nullptr;
    std::unique_ptr<TextInfo> titleInfo;
    std::unique_ptr<TextInfo> buttonLabel;
    std::unique_ptr<ButtonInfo> buttonInfo;
    std::unique_ptr<ListBoxInfo> listInfo;
    CListBoxShell* list = nullptr;
    CPushButtonShell* button = nullptr;
};
