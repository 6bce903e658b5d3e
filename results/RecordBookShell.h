// The record book: saved games, replays and the statistics pages, with a
// row of tab buttons. Also the process-wide golfer name it shows first.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_string.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class ButtonInfo;
class CAppShell;
class CButtonShell;
class CRadioButtonShell;
class ShowAnimate;
class TabShell;
class TextInfo;

// The golfer whose records the record book shows first; set by the golfer
// selection and the trophy case before they open the record book, emptied
// when a record book is destroyed.
extern CString g_strRecordBookPlayer;

class CRecordBookShell : public CFwdBkScreenAnim {
public:
    static constexpr int kPages = 5;
    static constexpr int kFirstTabCode = 26522;
    static constexpr int kForwardBitmap = 12159;

    CRecordBookShell(CAppShell* app, int firstTab);
    ~CRecordBookShell() override;

    void Start() override;
    bool Update() override;
    int End() override;
    bool OnBack() override { return CFwdBkScreenAnim::OnBack(); }
    // Escape closes the book as its Done does.
    int EscapeCommand() override { return DLGCMD_OK; }
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    CHighlightBtnShell* CreateBackButton(unsigned short) override { return nullptr; }

    void SelectTab(int index);

    int GetFirstTab() const { return firstTab; }
    int GetCurrentIndex() const { return currentIndex; }
    TabShell* GetPage(int i) const { return i >= 0 && i < kPages ? pages[i] : nullptr; }
    TabShell* GetCurrentPage() const { return currentPage; }
    CRadioButtonShell* GetTabButton(int i) const { return i >= 0 && i < kPages ? tabButtons[i] : nullptr; }
    bool FilePagesEnabled() const { return filePagesEnabled; }
    int GetTabPictureBitmap() const { return tabPictureBitmap; }

    static int TabPictureBitmap(int index);

private:
    void ReleasePages();
    ShowAnimate* MakePicture(int bitmap, int x, int y);

    ShowAnimate* headers[2] = {};
    ShowAnimate* tabPicture = nullptr;
    AnimatedText* title = nullptr;
    CRadioButtonShell* tabButtons[kPages] = {};
    TabShell* pages[kPages] = {};
    TabShell* currentPage = nullptr;
    CButtonShell* tabGroup = nullptr;
    int currentIndex = 0;
    int firstTab = 0;
    int tabPictureBitmap = 0;
    bool filePagesEnabled = true;
    std::unique_ptr<TextInfo> titleInfo;
    std::vector<std::unique_ptr<TextInfo>> tabLabels;
    std::vector<std::unique_ptr<ButtonInfo>> tabInfos;
};
