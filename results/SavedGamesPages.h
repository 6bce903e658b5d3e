// The record book's saved-games and replays pages: the "Save" folder's files,
// the chosen file's description, delete, and resume or play.
#pragma once

#include <memory>
#include <vector>

#include "controls/ListBox.h"
#include "results/SaveRestoreShell.h"
#include "shell/TabShell.h"

class CRecordBookShell;

// The replays list: records the line after which the automatic best replays
// end. No separator bar is drawn.
class CLineListBoxShell : public CListBoxShell {
public:
    CLineListBoxShell(CAnimatedDisplayShell* owner, ListBoxInfo* info, int selectCode, int separatorBitmap,
                      unsigned short trackBitmap, CListBoxShell** group);

    void SetSeparatorLine(int line) { separatorLine = line; }
    int GetSeparatorLine() const { return separatorLine; }
    // Empties the list (or sets its text) and forgets the separator.
    void SetText(const char* text);

private:
    int separatorBitmap;
    int separatorLine = -1;
};

// The file side shared by both pages.
class SavedFilesTab : public TabShell {
public:
    static constexpr int kCodeSelect = 26522;
    static constexpr int kCodeResume = 26536;
    static constexpr int kDeleteQuestion = 29241;
    static constexpr int kCaption = 24000;
    static constexpr unsigned kLines[4] = {26531, 26532, 26533, 26534};

    SavedFilesTab(CRecordBookShell* book, const RECT& bounds, savedgames::FileKind kind);
    ~SavedFilesTab() override;

    bool Update() override;
    bool Activate() override;
    bool Deactivate() override;

    virtual void FillFileList();
    // Writes the record-book description (null: the failure form).
    void ShowFileInfo(CGameSettings* settings);
    void OnSelectFile();
    // Asks, deletes the chosen file and lists the folder again; false when
    // nothing was deleted.
    bool DeleteSelected();
    // Resumes the saved game or plays the replay; true when the record book ends.
    bool OnOK();

    CListBoxShell* GetFileList() const { return fileList; }
    ListBoxInfo* GetListInfo() const { return listInfo.get(); }
    CGameSettings* GetOwnSettings() const { return ownSettings.get(); }
    CString GetDescriptionLine(int i) const;
    CPushButtonShell* GetDeleteButton() const { return deleteButton; }
    CPushButtonShell* GetResumeButton() const { return resumeButton; }
    std::vector<CString> ListedNames() const;

protected:
    void Build(int listHeader, int descriptionHeader, int deleteCode, int resumeLabel, int listStatus,
               int deleteStatus, int resumeStatus, CListBoxShell* list);
    CString SelectedLine() const;
    void ResetDescription();
    void SetButtons(bool enabled);

    CRecordBookShell* book;
    savedgames::FileKind kind;
    int deleteCode = 0;
    std::unique_ptr<CGameSettings> ownSettings;
    CGameSettings* engineSettings = nullptr;
    AnimatedText* texts[6] = {};  // list header, description header, four lines
    ShowAnimate* pictures[2] = {};
    CListBoxShell* fileList = nullptr;
    CPushButtonShell* deleteButton = nullptr;
    CPushButtonShell* resumeButton = nullptr;
    std::unique_ptr<ListBoxInfo> listInfo;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    bool softwareOverlay = false;
};

class SavedTab : public SavedFilesTab {
public:
    SavedTab(CRecordBookShell* book, const RECT& bounds);
    void FillFileList() override;
};

class ReplaysTab : public SavedFilesTab {
public:
    ReplaysTab(CRecordBookShell* book, const RECT& bounds);
    void FillFileList() override;
    CLineListBoxShell* GetLineList() const { return static_cast<CLineListBoxShell*>(fileList); }
};
