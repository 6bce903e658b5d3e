// The main menu: seven menu buttons and Quit over the drifting background,
// with the star golfer standing behind them when the machine has the memory.
#pragma once

#include "engine/StampClock.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class BodyC;
class ButtonInfo;
class CAppShell;
class ShowAnimate;
class TextInfo;

class CMainMenuShell : public CDialogScreen {
public:
    // Button codes (the bitmap ids of the buttons' normal pictures).
    static constexpr int kCareer = 1415;
    static constexpr int kGameSetup = 1417;
    static constexpr int kOnlinePlay = 1432;
    static constexpr int kRecordBook = 1421;
    static constexpr int kOptions = 1423;
    static constexpr int kSignIn = 1434;
    static constexpr int kPromotions = 1425;
    static constexpr int kQuit = DLGCMD_CANCEL;
    static constexpr int kButtons = 8;

    struct Entry {
        int code;
        unsigned short bitmap;  // normal picture; the highlighted one follows
        int x, y, width, height;
        unsigned statusText;
        int result;
    };
    static const Entry kEntries[kButtons];

    static constexpr int kStrips = 7;
    static constexpr int kTiles = 6;
    static constexpr unsigned long kStepInterval = 10;  // ms between background steps
    static constexpr unsigned kMinGolferRam = 119;      // megabytes; more shows the golfer
    static constexpr const char* kStarGolfer = "Brask";
    static constexpr unsigned kMotionText = 29204;
    static constexpr unsigned kCareerMusicText = 31438;
    static constexpr int kHelpId = 5;

    explicit CMainMenuShell(CGolfShell* owner);
    ~CMainMenuShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CDialogScreen::OnMouse(input); }
    int GetHelpId(const POINT*, int) override { return kHelpId; }
    bool OnOK() override;
    bool OnCancel() override;

    // After a display-mode change: dresses the golfer model again.
    void ReloadGolferTextures();

    // One background step when 10 ms passed since the last; true when stepped.
    bool StepBackground();
    // Whether the defaults still wait for their randomising in this run.
    static bool DefaultsPending();
    static void SetDefaultsPending(bool pending);

    CButtonShell* GetMenuButton(int code) const;
    BodyC* GetGolfer() const { return golfer; }
    int GetMotion() const { return motion; }
    AnimatedText* GetMenuStatus() const { return menuStatus; }
    StampClock& GetClock() { return clock; }
    double GetBannerOffset(int i) const { return i == 0 ? upperBanner : lowerBanner; }
    double GetStripOffset(int row, int i) const { return row == 0 ? upperStrips[i] : lowerStrips[i]; }
    ShowAnimate* GetBanner(int i) const { return banners[i]; }
    ShowAnimate* GetStrip(int row, int i) const { return row == 0 ? upperStripAnims[i] : lowerStripAnims[i]; }

private:
    void LoadGolfer();
    void ReleaseGolfer();
    void BuildBackground();
    ShowAnimate* MakeImage(int bitmapId, int x, int y);
    void Choose(const Entry& entry);

    ShowAnimate* tiles[kTiles] = {};
    ShowAnimate* banners[2] = {};
    ShowAnimate* upperStripAnims[kStrips] = {};
    ShowAnimate* lowerStripAnims[kStrips] = {};
    ShowAnimate* foreground[2] = {};
    double upperBanner = 800.0;
    double lowerBanner = -84.0;
    double upperStrips[kStrips] = {};
    double lowerStrips[kStrips] = {};
    StampClock clock;
    BodyC* golfer = nullptr;
    int motion = -1;
    TextInfo* menuStatusInfo = nullptr;
    AnimatedText* menuStatus = nullptr;
    ButtonInfo* infos[kButtons] = {};
    CButtonShell* menuButtons[kButtons] = {};
};
