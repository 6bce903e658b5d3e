// The tips page of the caddie book: twenty spoken golf tips, a back arrow to
// the course notes at their last hole and the book's close button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class ButtonInfo;
class CaddieBookShell;
class CHighlightBtnShell;
class CPushButtonShell;
class LeftIconBtnShell;
class TextInfo;

class TipsShell : public TabShell {
public:
    static constexpr int kTips = 20;
    static constexpr int kFirstTip = 25195;  // button code and title text of tip 0

    TipsShell(CaddieBookShell* book, const RECT& bounds);
    ~TipsShell() override;

    void Start() override {}
    bool Update() override;
    bool Activate() override;
    bool Deactivate() override;

    // Plays the recording of a tip's code; other codes play nothing.
    void PlayTip(int code);
    // The recording's file name of a tip code (empty for another code).
    static const char* TipFile(int code);
    // The full path played for a tip code (empty for another code).
    static std::string TipPath(int code);

    LeftIconBtnShell* GetTip(int i) const { return i >= 0 && i < kTips ? tips[i] : nullptr; }
    CHighlightBtnShell* GetBackArrow() const { return back; }
    CPushButtonShell* GetCloseButton() const { return close; }

private:
    CaddieBookShell* book;
    CPushButtonShell* close = nullptr;
    CHighlightBtnShell* back = nullptr;
    CPoint origin;
    float scale;
    LeftIconBtnShell* tips[kTips] = {};
    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
};
