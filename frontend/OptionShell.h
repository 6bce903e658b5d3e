// The options screen: the video, course detail, game and sound pages in one
// frame with a row of tab buttons. OK applies the pages and saves the machine
// and render settings; Cancel reloads the machine settings and lets the video
// page put back what it found.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/FwdBkScreen.h"
#include "shell/TabShell.h"

class AnimatedText;
class ButtonInfo;
class CAnimatedControlShell;
class CButtonShell;
class CheckBoxShell;
class CMachineSettings;
class CRenderSettings;
class CPushButtonShell;
class CRadioButtonShell;
class OptionShell;
class ShowAnimate;
class TextInfo;
class VideoOptions;

// The base of the options pages.
class PropertyTab : public TabShell {
public:
    PropertyTab(OptionShell* owner, CMachineSettings* machine, const RECT& bounds);
    ~PropertyTab() override;

    // TabShell::Activate; true when the page was not active yet.
    virtual bool ShowPage(ShowAnimate* header);
    virtual void ApplyPage() {}
    virtual void AfterApply() {}
    virtual void LoadDefaults() { defaultsMark = true; }
    virtual void CancelPage() {}
    bool Deactivate() override;

    // The page's check box of that code, or null.
    CheckBoxShell* GetBox(int code) const;
    bool HasDefaultsMark() const { return defaultsMark; }
    void ClearDefaultsMark() { defaultsMark = false; }
    OptionShell* GetOwner() const { return owner; }

protected:
    // Builders: the page owns what they make; controls notify the page.
    AnimatedText* AddLabel(unsigned textId, const CRect& rect, int size, unsigned format);
    AnimatedText* AddLabel(const char* text, const CRect& rect, int size, unsigned format);
    ShowAnimate* AddPicture(unsigned short bitmap, int x, int y);
    template <class C>
    C* Keep(C* control) {
        controls.push_back(control);
        return control;
    }
    // Keeps a check box, found again by its code.
    CheckBoxShell* KeepBox(int code, CheckBoxShell* box);
    // Shows every label and adds every control to the screen.
    void ShowAll();
    // Takes the controls back from the screen and deletes them; pages call it
    // first in their destructors, while the records the controls read live.
    void ReleaseControls();
    bool InFrontEnd() const;
    void SetHeader(ShowAnimate* header, unsigned short bitmap);

    OptionShell* owner;
    CMachineSettings* machine;
    bool defaultsMark = false;
    std::vector<CAnimatedControlShell*> controls;
    std::vector<AnimatedText*> labels;
    std::vector<ShowAnimate*> pictures;
    std::vector<std::unique_ptr<TextInfo>> records;
    struct Box {
        int code;
        CheckBoxShell* box;
    };
    std::vector<Box> boxes;
};

class OptionShell : public CFwdBkScreenAnim {
public:
    static constexpr int kDefaultsCode = 2108;
    static constexpr int kOkCode = 29495;
    static constexpr int kCancelCode = 29496;
    static constexpr int kVideoTab = 29540;
    static constexpr int kCourseTab = 29500;
    static constexpr int kGameTab = 29511;
    static constexpr int kSoundTab = 29530;

    explicit OptionShell(bool frontEnd);
    ~OptionShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    bool OnCancel() override;
    // Return accepts and Escape cancels, as the OK and Cancel buttons.
    bool OnKey(const KeyInput* input) override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    CHighlightBtnShell* CreateBackButton(unsigned short bitmapId) override;
    void AnimateBackground() override;

    void SwitchPage(int index);
    void SetGolferChangeMark() { golferChange = true; }
    bool HasGolferChangeMark() const { return golferChange; }
    bool IsFrontEnd() const { return frontEnd; }
    // The application shell's front-end flag (what the Defaults and the
    // course page ask, as opposed to the mode fixed at construction).
    static bool AppInFrontEnd();
    // The pages' labels: white on the front end's dark page, black on the
    // light panel over a round (greyed, half of either still reads).
    static DWORD LabelColour();

    int GetPageIndex() const { return pageIndex; }
    PropertyTab* GetPage(int index) const;
    CRadioButtonShell* GetTabButton(int code) const;
    CMachineSettings* GetMachineSettings() const { return machine; }

    // The video page of the open options screen (null when none is open).
    static VideoOptions* CurrentVideoPage();

    // The screen is laid out on 800 x 600. In a round on a larger screen the
    // layout is scaled by one factor to fill it, centred; on a smaller window
    // it is centred unscaled. Place moves a layout rectangle there, Scale is
    // the factor and FontSize a text size at it.
    static CRect Place(const CRect& r);
    static POINT LayoutOrigin() { return layoutOrigin; }
    static float Scale() { return layoutScale; }
    static int FontSize(int size);

private:
    static POINT layoutOrigin;
    static float layoutScale;
    bool overlayTold = false;
    void BuildTabButtons();
    CRadioButtonShell* MakeTab(int code, int x, int statusText);
    CPushButtonShell* MakePush(unsigned textId, int code, int x, int y, unsigned short down, unsigned short up);
    void ReleasePages();

    bool frontEnd;
    CMachineSettings* machine = nullptr;
    PropertyTab* pages[5] = {};  // by index: 0 video, 1 course, 2 game, 4 sound
    PropertyTab* current = nullptr;
    int pageIndex = 1;
    bool golferChange = false;
    CButtonShell* tabGroup = nullptr;
    CRadioButtonShell* tabs[4] = {};  // course, video, game, sound
    CButtonShell* defaultsButton = nullptr;
    ShowAnimate* header = nullptr;
    ShowAnimate* frameLeft = nullptr;
    ShowAnimate* frameRight = nullptr;
    AnimatedText* frameTitle = nullptr;
    // Over a round: the dark band the title stands on (the course view
    // behind it may be sky).
    ShowAnimate* titleBand = nullptr;
    std::vector<std::unique_ptr<TextInfo>> texts;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    // What Cancel puts back: both settings objects and the music as found.
    std::unique_ptr<CMachineSettings> machineBefore;
    std::unique_ptr<CRenderSettings> renderBefore;
    bool musicBefore = false;
    int musicStateBefore = -1;
    std::string musicFileBefore;
};
