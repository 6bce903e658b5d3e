// The season schedule editor: the season's name and its tournaments; Add and
// Edit hand over to the event editor, OK saves the season file, Cancel drops
// the changes.
#pragma once

#include <vector>

#include "engine/ListBoxInfo.h"
#include "engine/SeasonCommand.h"
#include "setup/SeasonSelectionMemory.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class Animate;
class ButtonInfo;
class CAppShell;
class CEditTextShell;
class CListBoxShell;
class CPushButtonShell;
class TextInfo;
class CSeasonScheduleShell;

// The tournament list's row record.
class SeasonScheduleTextInfo : public ListBoxInfo {
public:
    SeasonScheduleTextInfo(CSeasonScheduleShell* screen, const CRect& rect);
    ~SeasonScheduleTextInfo() override;
    CSeasonScheduleShell* GetScreen() const { return screen; }

private:
    CSeasonScheduleShell* screen;
};

class CSeasonScheduleShell : public CFwdBkScreenAnim {
public:
    enum Code { kAdd = 101, kSelect = 102, kEdit = 103, kRemove = 104, kNameCode = 29981 };

    explicit CSeasonScheduleShell(CAppShell* owner);
    ~CSeasonScheduleShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    bool OnOK() override;
    bool OnBack() override { return false; }
    bool OnCancel() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    CHighlightBtnShell* CreateBackButton(unsigned short bitmapId) override;

    // The schedule mode the screen was opened with.
    int GetScheduleMode() const { return openedMode; }
    void FillList();
    bool IsEditable(int row);
    CListBoxShell* GetList() const { return list; }
    CEditTextShell* GetNameField() const { return nameField; }
    CPushButtonShell* GetEditButton() const { return editButton; }
    CPushButtonShell* GetRemoveButton() const { return removeButton; }
    bool EditButtonsShown() const { return editShown; }

private:
    void ShowEditButtons(bool on);
    CString TypedName() const;
    void Add();
    void Edit();
    void Remove();
    CPushButtonShell* MakeButton(int code, int x, UINT label, UINT status);
    AnimatedText* MakeText(UINT textId, const char* text, const CRect& rect, int size);

    SeasonSelectionMemory selection;
    int openedMode = 0;
    CListBoxShell* list = nullptr;
    SeasonScheduleTextInfo* listInfo = nullptr;
    CPushButtonShell* editButton = nullptr;
    CPushButtonShell* removeButton = nullptr;
    CPushButtonShell* addButton = nullptr;
    bool editShown = false;
    SeasonCommand season;
    CEditTextShell* nameField = nullptr;
    std::vector<TextInfo*> infos;
    std::vector<ButtonInfo*> buttonInfos;
    std::vector<Animate*> pictures;
};
