// The in-game chat popup: one input line in the top-left corner over a
// running network game. Enter sends the line to every player and closes;
// Escape closes without sending. Its input refuses characters once the text
// cursor stands past a horizontal limit (the lobby's chat uses it too).
#pragma once

#include <memory>
#include <string>

#include "controls/TextControls.h"
#include "shell/DialogScreen.h"

class CAppShell;
class ShowAnimate;

class ChatEditTextShell : public CEditTextShell {
public:
    ChatEditTextShell(CAnimatedDisplayShell* owner, TextInfo* info, int horizontalLimit, int endEditCode);

    // Editing characters always pass; others only while the cursor is not
    // past the limit.
    void OnChar(char ch) override;
    void SetHorizontalLimit(int limit) { horizontalLimit = limit; }
    int GetHorizontalLimit() const { return horizontalLimit; }

private:
    int32_t horizontalLimit;
};

class ChatShell : public CGameScreen {
public:
    // A chat line carries at most this many characters.
    static constexpr size_t kMaxChatChars = 79;
    static constexpr int kDesignWidth = 1024;

    explicit ChatShell(CAppShell* owner);
    ~ChatShell() override;

    void Start() override;
    bool Update() override { return CDialogScreen::Update(); }
    bool OnKey(const KeyInput* input) override;
    bool OnOK() override;
    bool OnCancel() override { return CDialogScreen::OnCancel(); }

    // The line as it goes out: cut to kMaxChatChars.
    static std::string OutgoingText(const std::string& typed);

    ChatEditTextShell* GetInput() const { return input; }
    float GetScale() const { return scale; }
    int GetLeft() const { return left; }
    int GetTop() const { return top; }
    // The text last handed to the transport (empty when nothing was sent).
    const std::string& GetSentText() const { return sent; }

private:
    ShowAnimate* backdrop = nullptr;
    ChatEditTextShell* input = nullptr;
    float scale;
    int32_t left;
    int32_t top;
    std::unique_ptr<TextInfo> inputRecord;
    std::string sent;
};
