// The career main menu: calendar, lessons, golfer editor, practice and
// trophy case for the loaded career golfer.
#pragma once

#include <memory>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "engine/StampClock.h"
#include "shell/DialogScreen.h"

class BodyC;
class ButtonInfo;
class CareerWidgets;
class CHighlightBtnShell;
class ShowAnimate;

class CCareerMainShell : public CDialogScreen {
public:
    static constexpr int kCalendar = 1224;
    static constexpr int kLessons = 1226;
    static constexpr int kEditGolfer = 1228;
    static constexpr int kPractice = 1230;
    static constexpr int kTrophyCase = 1232;

    explicit CCareerMainShell(CGolfShell* owner);
    ~CCareerMainShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override { return OnCalendar(); }
    bool OnCancel() override;
    int GetHelpId(const POINT* point, int defaultTopic) override { return CGolfShell::GetHelpId(point, 5); }

    void CreateControls();
    void LoadGraphics();
    void AnimateBackground();
    void LoadGolferModel();
    void RestoreMotionFrequency();
    static void SetUpCareerPractice(CGameSettings* settings);
    bool OnCalendar();
    bool OnLessons();
    bool OnEditGolfer();
    bool OnPractice();
    bool OnTrophyCase();

    // ---- for tests ----
    PlayerReference* GetCareerGolfer() const { return careerGolfer; }
    unsigned char GetSavedMotionFrequency() const { return savedMotion; }
    bool IsLeaving() const { return leaving; }
    static constexpr int kStrips = 5;
    double GetForwardStripX(int i) const { return i >= 0 && i < kStrips ? forwardX[i] : 0; }
    double GetBackStripX(int i) const { return i >= 0 && i < kStrips ? backX[i] : 0; }
    StampClock& GetAnimationClock() { return animationClock; }
    BodyC* GetGolferBody() const { return golferBody; }

private:
    bool Leave(int result);

    std::unique_ptr<CareerWidgets> widgets;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    CGameSettings::PlayerArray* selectedPlayers = nullptr;
    PlayerReference* careerGolfer = nullptr;
    bool leaving = false;
    unsigned char savedMotion = 0;
    ShowAnimate* forwardStrips[kStrips] = {};
    ShowAnimate* backStrips[kStrips] = {};
    double forwardX[kStrips] = {};
    double backX[kStrips] = {};
    BodyC* golferBody = nullptr;  // the career golfer's figure; none without a model
    StampClock animationClock;
    int introMotion = -1;
};
