// The LAN game finder: the games found on the local network (refreshed each
// second), joined by the forward button or a double click, or a new game
// created under a typed name. The last name is kept as "PreviousLANGame".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/NetworkCommand.h"
#include "engine/StampClock.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class ButtonInfo;
class CAppShell;
class CEditTextShell;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ShowAnimate;
class TextInfo;

enum FindLANGameCode {
    FINDLAN_JOIN_LINE = 102,
    FINDLAN_CREATE = 27357,
};

class CFindLANGameShell : public CFwdBkScreenAnim {
public:
    static constexpr int kHelpTopic = 13;
    static constexpr size_t kNameChars = 17;
    static constexpr size_t kRecordBytes = 18;
    static constexpr unsigned long kRefreshMs = 1000;

    explicit CFindLANGameShell(CAppShell* owner);
    ~CFindLANGameShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnOK() override;
    bool OnBack() override;
    bool OnCancel() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;

    void RefreshList();
    // Creates a game under the trimmed name; fromButton: an empty name is told.
    bool CreateGame(bool fromButton);

    CListBoxShell* GetGamesList() const { return gamesList; }
    CEditTextShell* GetNameField() const { return nameField; }
    bool GamesFound() const { return gamesFound; }

private:
    // The name field's text trimmed and written back.
    std::string TrimmedName();
    void Joined(const std::string& name);
    void Leave();
    // The lobby's answer to a create or a join, looked at once a frame.
    void PollAnswer();
    TextInfo* Own(TextInfo* info);

    enum class Asked { kNone, kCreate, kJoin };
    Asked asked = Asked::kNone;
    std::string askedName;

    CEditTextShell* nameField = nullptr;
    CListBoxShell* gamesList = nullptr;
    bool gamesFound = false;
    ShowAnimate* header = nullptr;
    CPushButtonShell* createButton = nullptr;
    AnimatedText* texts[4] = {};
    StampClock refreshClock;
    NetworkCommand* network;
    CAppShell* app;
    std::unique_ptr<ListBoxInfo> listRecord;
    std::unique_ptr<ButtonInfo> createRecord;
    std::vector<std::unique_ptr<TextInfo>> records;
};
