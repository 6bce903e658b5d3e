// The main menu.
// PLACEHOLDER: a screen with the menu's title and buttons; only Quit works
// until the game setup and options screens exist (their buttons are shown
// disabled).
#pragma once

#include <memory>
#include <vector>

#include "shell/DisplayableShell.h"

class CAppShell;
class AnimatedText;
class ButtonInfo;
class CButtonShell;
class TextInfo;

class CMainMenuShell : public CAnimatedDisplayShell {
public:
    // Button codes (the screen's own states).
    static constexpr int kPlayGolf = 1;
    static constexpr int kOptions = 2;
    static constexpr int kQuit = 3;

    explicit CMainMenuShell(CAppShell* owner);
    ~CMainMenuShell() override;

    void Start() override;
    bool Update() override;
    CButtonShell* GetButton(int code) const;

private:
    void AddButton(int code, const char* label, int y, bool enabled);

    CAppShell* owner;
    TextInfo* titleInfo = nullptr;
    AnimatedText* title = nullptr;
    std::vector<std::unique_ptr<TextInfo>> labels;
    std::vector<std::unique_ptr<ButtonInfo>> infos;
    std::vector<CButtonShell*> buttons;
};
