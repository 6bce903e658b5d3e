// Multiplayer sign-in: the player's name and the connection kind (LAN, or
// direct IP as host or joining a typed IPv4 address). OK stores the name and
// the address, writes the login and game type into the game settings and
// opens the network session; Back returns to the main menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/FwdBkScreen.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class CEditTextShell;
class CheckBoxShell;
class ShowAnimate;
class TextInfo;

// Codes of the form's controls (their label texts).
enum LoginCode {
    LOGIN_JOIN = 2808,
    LOGIN_HOST = 2809,
    LOGIN_ADDRESS = 2810,
    LOGIN_DIRECT_IP = 2811,
    LOGIN_LAN = 2819,
    LOGIN_NAME = 2820,
};

class CLoginShell : public CFwdBkScreenAnim {
public:
    static constexpr int kHelpTopic = 15;
    static constexpr size_t kNameChars = 25;
    static constexpr size_t kAddressChars = 22;
    static constexpr size_t kUserRecordBytes = 26;
    static constexpr size_t kLastAddressBytes = 50;

    explicit CLoginShell(CGolfShell* owner);
    ~CLoginShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;

    // Applies a connection kind (LOGIN_LAN or LOGIN_DIRECT_IP).
    void SelectKind(int kind);

    // A dotted IPv4 address: at least 7 characters, digits and exactly three
    // dots, at most 3 digits a group; no group empty or above 255.
    static bool IsValidAddress(const std::string& address);

    CheckBoxShell* GetKindBox(int kind) const { return kind == LOGIN_LAN ? lanBox : directBox; }
    CheckBoxShell* GetJoinBox() const { return joinBox; }
    CheckBoxShell* GetHostBox() const { return hostBox; }
    CEditTextShell* GetNameField() const { return nameField; }
    CEditTextShell* GetAddressField() const { return addressField; }
    AnimatedText* GetAddressLabel() const { return addressLabel; }
    int GetCurrentKind() const { return currentKind; }

private:
    void SaveUser();
    void ApplyHostChoice();
    TextInfo* Own(TextInfo* info);

    ShowAnimate* pictures[3] = {};
    AnimatedText* titleLabel = nullptr;
    AnimatedText* nameLabel = nullptr;
    AnimatedText* addressLabel = nullptr;
    CheckBoxShell* lanBox = nullptr;
    CheckBoxShell* directBox = nullptr;
    CheckBoxShell* joinBox = nullptr;
    CheckBoxShell* hostBox = nullptr;
    CEditTextShell* nameField = nullptr;
    CEditTextShell* addressField = nullptr;
    CButtonShell* kindGroup = nullptr;
    CButtonShell* hostGroup = nullptr;
    int currentKind = 0;
    std::string name;
    std::string address;
    std::vector<std::unique_ptr<TextInfo>> records;
};
