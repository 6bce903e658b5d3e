// The lobby's search dialogs: the user-search prompt, the results list that
// collects the answers arriving from the network (one row each) and goes to
// a found user's room, and the room password prompt with its own frame loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class CEditPasswordShell;
class CEditTextShell;
class CListBoxShell;
class ListBoxInfo;
class ShowAnimate;
class TextInfo;

enum SearchCode {
    SEARCH_NAME = 2869,
    SEARCH_GO = 2874,
    SEARCH_CANCEL = 2875,
    SEARCH_CLOSE = 2878,
    SEARCH_LIST = 2879,
    SEARCH_GOTO = 3000,
};

// Records and widgets these dialogs build alike.
class SearchDialogBase : public CDialogScreen {
public:
    SearchDialogBase(CGolfShell* owner)
        : CDialogScreen(owner, RECT{0, 0, 800, 600}), alive(std::make_shared<bool>(true)) {}
    ~SearchDialogBase() override;

protected:
    // Cleared by the destructor: code that hands control away (a message
    // walking the tree, a frame loop) checks it before touching the dialog again.
    std::shared_ptr<bool> alive;
    TextInfo* Own(TextInfo* info);
    AnimatedText* AddLabel(TextInfo* info);
    void AddPanel(unsigned short bitmapId, int x, int y, float scale);
    ButtonInfo* ButtonRecord(int code, const CRect& r, unsigned short down, unsigned short up);

    ShowAnimate* panel = nullptr;
    std::vector<AnimatedText*> labels;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};

class CSearchShell : public SearchDialogBase {
public:
    static constexpr size_t kNameChars = 25;

    explicit CSearchShell(CGolfShell* owner) : SearchDialogBase(owner) {}

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;

    void StartSearch();
    CEditTextShell* GetNameField() const { return nameField; }

private:
    CEditTextShell* nameField = nullptr;
};

class SearchResultsShell : public SearchDialogBase {
public:
    explicit SearchResultsShell(CGolfShell* owner) : SearchDialogBase(owner) {}

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;

    // One answer (message 1082): a refused record adds no row.
    virtual bool OnSearchResult(const MessageInput* input);
    // False when the dialog was deleted while the lobby took the request.
    bool GoToSelectedRoom();

    // user, tab, status text, tab, room, tab, game.
    static std::string MakeRow(const std::string& user, int status, const std::string& room, const std::string& game);

    const std::vector<std::string>& GetRows() const { return rows; }
    CListBoxShell* GetList() const { return list; }
    CButtonShell* GetGoToButton() const { return goToButton; }

protected:
    // The header's first column title.
    void BuildControls(unsigned firstColumn, unsigned goToLabel, int goToCode, bool ellipsis);
    void ShowRows();

    AnimatedText* header = nullptr;
    CButtonShell* goToButton = nullptr;
    CButtonShell* closeButton = nullptr;
    CListBoxShell* list = nullptr;
    std::unique_ptr<ListBoxInfo> listRecord;
    std::vector<std::string> rows;
};

class RoomPasswordShell : public SearchDialogBase {
public:
    static constexpr size_t kPasswordChars = 32;

    explicit RoomPasswordShell(CGolfShell* owner);
    ~RoomPasswordShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;

    // Runs frames until the user decides; 1 accepted, 0 cancelled (also when
    // the program is quitting or the dialog went away meanwhile).
    int RunModal();
    const char* GetPassword() const;
    // Wipes the typed password.
    void ClearPassword();
    int GetAccepted() const { return accepted; }
    CEditPasswordShell* GetPasswordField() const { return passwordField; }

private:
    CEditPasswordShell* passwordField = nullptr;
    int32_t accepted = 0;
    bool running = false;
};
