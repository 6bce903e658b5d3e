// The saved-game file panel: base of the save-game and save-replay dialogs
// and helper of the record book's saved-games and replays pages. Also the
// four-line description of a saved game and the "Save" folder's listing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc_string.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CEditTextShell;
class CGameSettings;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ShowAnimate;
class TextInfo;

namespace savedgames {

enum class FileKind { Game, Replay };

// "kvs" or "rpl".
const char* Extension(FileKind kind);

// The text id of a type of play; out of table: the no-type text.
unsigned TypeOfPlayTextId(int typeOfPlay);

// How the description's hole line is found.
enum class HoleSource {
    Viewer,  // dialog form: the golfer the game shows; stored as the settings' hole
    Stored,  // record-book form: the settings' stored hole number
};

// The four values of a description (course, hole, type of play, golfers);
// null settings give the failure form's values.
std::vector<CString> DescriptionValues(CGameSettings* settings, HoleSource hole);
// The four lines with their line texts as formats.
std::vector<CString> DescriptionLines(const unsigned lineTextIds[4], CGameSettings* settings, HoleSource hole);

// Golfers a settings object chooses: the selected ones, or, for a file just
// read, the names the file stored.
int ChosenGolferCount(CGameSettings* settings);

// The hole of the golfer the game shows (1..), or -1 without one.
int ViewedHole();

// Names of "Save\*.<ext>" without their extension, in search order; a file
// whose name could leave the folder is not listed.
std::vector<CString> ListSaveFolder(FileKind kind);

// True when the name is one of the automatic best replays (texts 26544,
// 26545), with or without its extension, compared as the file layer
// compares names (case ignored).
bool IsBestReplayName(const CString& name);

// A name that stays one file name inside "Save" (platform::StaysInFolder).
bool IsSafeNamePart(const CString& name);
// A typed name: a safe name part of at most 32 characters.
bool IsSafeSaveName(const CString& name);

// "Save\<name>.<ext>" unless the name already ends in ".<ext>" (any case).
CString SavePath(const CString& name, FileKind kind);

// "Save\<name>.<ext>" for a listed name (no extension added twice).
CString ListedPath(const CString& name, FileKind kind);

}  // namespace savedgames

class SaveRestoreShell : public CGameScreen {
public:
    static constexpr int kPanelBitmap = 2001;
    static constexpr int kTrackBitmap = 2004;
    static constexpr int kButtonUp = 2724;
    static constexpr int kButtonDown = 2725;
    static constexpr int kTitleSaveGame = 29451;
    static constexpr int kTitleSaveReplay = 29453;
    static constexpr int kCodeSelect = 29452;  // list header and selection
    static constexpr int kCodeOK = 29455;      // name label and OK
    static constexpr int kCodeCancel = 29468;
    static constexpr int kLabelOK = 29469;
    static constexpr int kMaxNameLength = 32;
    static constexpr unsigned kDialogLines[4] = {29458, 29459, 29460, 29461};

    explicit SaveRestoreShell(CGolfShell* owner);
    ~SaveRestoreShell() override;

    bool Update() override;
    int GetHelpId(const POINT*, int) override { return 39; }
    bool OnOK() override;
    bool OnCancel() override;
    // Enter is OK and Escape cancels, also when they end the name's editing.
    bool OnKey(const KeyInput* input) override;

    virtual void BuildDialog(int titleTextId);
    virtual void FillFileList();
    virtual void ShowFileInfo(CGameSettings* settings);
    virtual void OnSelectFile() {}

    CGameSettings* GetOwnSettings() { return ownSettings.get(); }
    CGameSettings* GetEngineSettings() const { return engineSettings; }
    CListBoxShell* GetFileList() const { return fileList; }
    CEditTextShell* GetNameField() const { return nameField; }
    bool CommandsLive() const { return commandsLive; }
    // The text a description line shows now.
    CString GetDescriptionLine(int i) const;
    CString GetName() const;
    void SetName(const char* name);
    // The chosen list line, trimmed ("" without a choice).
    CString SelectedName() const;

protected:
    // Loads "Save\<chosen>.<ext>" into the own settings and describes it.
    void LoadAndDescribe(savedgames::FileKind kind);
    void FillFrom(savedgames::FileKind kind, bool hideBestReplays);
    void CreateButtons();
    // The name field takes the keys from the start.
    void FocusName();

    std::unique_ptr<CGameSettings> ownSettings;
    CGameSettings* engineSettings = nullptr;
    AnimatedText* labels[4] = {};
    AnimatedText* lines[4] = {};
    CPushButtonShell* cancelButton = nullptr;
    CPushButtonShell* okButton = nullptr;
    ShowAnimate* panel = nullptr;
    CEditTextShell* nameField = nullptr;
    CListBoxShell* fileList = nullptr;
    float scale = 1.0f;
    int panelX = 150;
    int panelY = 150;
    bool commandsLive = true;

private:
    int S(double v) const { return static_cast<int>(v * scale); }
    std::vector<std::unique_ptr<TextInfo>> records;
    std::unique_ptr<ListBoxInfo> listInfo;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    bool softwareOverlay = false;
};
