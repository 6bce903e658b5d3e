// The create-room form of the lobby: a room name (remembered as
// "DEFAULTCLUB") and an optional password; OK creates the room, moves into
// it and hands the lobby 102 (room changed). The password is never stored
// and is wiped once used.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/NetworkCommand.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CEditPasswordShell;
class CEditTextShell;
class CPushButtonShell;
class ShowAnimate;
class TextInfo;

enum CreateRoomCode {
    CREATEROOM_PASSWORD = 2821,
    CREATEROOM_NAME = 2836,
};

class CCreateRoomShell : public CDialogScreen {
public:
    static constexpr int kHelpTopic = 15;
    static constexpr size_t kRoomBytes = 40;
    static constexpr size_t kNameChars = 25;
    static constexpr size_t kPasswordChars = 15;
    static constexpr int kRoomChangedResult = 102;

    explicit CCreateRoomShell(CGolfShell* owner);
    ~CCreateRoomShell() override;

    void Start() override;
    bool OnOK() override;
    bool OnCancel() override { return CDialogScreen::OnCancel(); }
    bool OnKey(const KeyInput* input) override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;

    void LoadDefaultRoom();
    void SaveDefaultRoom();

    CEditTextShell* GetNameField() const { return nameField; }
    CEditPasswordShell* GetPasswordField() const { return passwordField; }

private:
    TextInfo* Own(TextInfo* info);
    // The steps after the lobby's answer to the creation and to the join.
    bool Created(int answer);
    bool Joined(int answer);

    // The lobby's answer awaited (looked at each frame); the typed name and
    // password are held for the join until it is sent.
    enum class Asked { kNone, kCreate, kJoin };
    Asked asked = Asked::kNone;
    std::string askedName;
    std::string askedPassword;

    NetworkCommand network;
    char roomName[kRoomBytes] = {};
    ShowAnimate* panel = nullptr;
    AnimatedText* texts[4] = {};
    CEditTextShell* nameField = nullptr;
    CEditPasswordShell* passwordField = nullptr;
    CPushButtonShell* okButton = nullptr;
    CPushButtonShell* cancelButton = nullptr;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};
