// A screen whose subsystem is not built yet: a plain full-screen page with
// the screen's name, a "not available yet" line and one Continue button.
// Continue, Enter, Escape or a click ends it with the code a player needs
// to get back (given by each screen).
// PLACEHOLDER: the base of the screens that come with later subsystems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "shell/DisplayableShell.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class TextInfo;

class PlaceholderScreen : public CAnimatedDisplayShell {
public:
    // The button's code (the screen's own state).
    static constexpr int kContinue = 1;

    // autoCloseMs: ends by itself that long after it started (-1: never).
    PlaceholderScreen(const char* name, int code, int autoCloseMs = -1);
    ~PlaceholderScreen() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;

    const std::string& GetName() const { return name; }
    int GetCode() const { return code; }
    void SetCode(int c) { code = c; }
    void SetAutoClose(int ms) { autoCloseMs = ms; }
    // Lines shown under the button (set before Start).
    void SetDetail(std::vector<std::string> lines) { detail = std::move(lines); }
    CButtonShell* GetButton() const { return button; }
    // Ends the screen with its code (once).
    void Finish();

private:
    std::string name;
    int code;
    int autoCloseMs;
    DWORD startTime = 0;
    bool finished = false;
    std::unique_ptr<TextInfo> titleInfo, noteInfo, labelInfo;
    std::unique_ptr<ButtonInfo> buttonInfo;
    std::vector<std::string> detail;
    std::vector<std::unique_ptr<TextInfo>> detailInfos;
    std::vector<AnimatedText*> detailTexts;
    AnimatedText* title = nullptr;
    AnimatedText* note = nullptr;
    CButtonShell* button = nullptr;
};
