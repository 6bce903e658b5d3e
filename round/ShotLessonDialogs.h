// The coaching panels of the shot lessons: the lesson's text (one page or
// three with arrows), the choice of swing control method, and a caption and
// text given by the opener. All on one panel bitmap scaled to the display.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CHighlightBtnShell;
class CPushButtonShell;
class ShowAnimate;
class TextInfo;

// The shared panel: picture, title and body texts, push buttons.
class ShotLessonPanel : public CGameScreen {
public:
    static constexpr int kPanelBitmap = 12570;
    static constexpr int kOk = 24350;
    static constexpr int kOriginX = 300;
    static constexpr int kOriginY = 221;

    ShotLessonPanel();
    ~ShotLessonPanel() override;

    float GetScale() const { return scale; }
    AnimatedText* GetTitle() const { return title; }
    AnimatedText* GetBody() const { return body; }
    // A panel point (panel units) on the screen.
    POINT PanelPoint(int x, int y) const;

protected:
    int S(int v) const { return static_cast<int>(static_cast<float>(v) * scale); }
    CRect PanelRect(int left, int top, int right, int bottom) const;
    void ShowPanel(unsigned titleText, unsigned bodyText, int bodySize, unsigned bodyFlags);
    ShowAnimate* AddPicture(int bitmap, int x, int y);
    CPushButtonShell* AddPush(int code, int x, int y, int w, int h, unsigned short lit, unsigned short plain,
                              int labelSize);
    CHighlightBtnShell* AddArrow(int code, int left, int top, int right, int bottom, unsigned short lit,
                                 unsigned short plain, bool visible);

    float scale;
    AnimatedText* title = nullptr;
    AnimatedText* body = nullptr;

private:
    std::vector<ShowAnimate*> pictures;
    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
};

class ShotLessonDisplayShell : public ShotLessonPanel {
public:
    static constexpr int kNext = 101;
    static constexpr int kPrevious = 102;

    ShotLessonDisplayShell();
    void Start() override;
    bool Update() override;

    int GetPage() const { return page; }
    CHighlightBtnShell* GetPreviousArrow() const { return previousArrow; }
    CHighlightBtnShell* GetNextArrow() const { return nextArrow; }

private:
    void NextPage();
    void PreviousPage();

    int32_t page = 0;
    int32_t firstPage = 0;
    int32_t lastPage = 0;
    CHighlightBtnShell* previousArrow = nullptr;
    CHighlightBtnShell* nextArrow = nullptr;
};

class ShotLessonChooseControlShell : public ShotLessonPanel {
public:
    static constexpr int kChoices[4] = {24363, 24364, 24365, 24377};

    ShotLessonChooseControlShell() = default;
    void Start() override;
    bool Update() override;
};

class ShotLessonInformShell : public ShotLessonPanel {
public:
    ShotLessonInformShell() = default;
    void SetText(int caption, int text) {
        captionId = caption;
        textId = text;
    }
    void Start() override;
    bool Update() override;

    int GetCaptionId() const { return captionId; }
    int GetTextId() const { return textId; }

private:
    int32_t captionId = 0;
    int32_t textId = 0;
};
