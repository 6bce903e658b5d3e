// Play Now: the scenario screen (the scenario the golfer has reached, any
// scenario for a master golfer) that turns the scenario into the game's
// course, opponents, conditions, holes and rules; and the result screen
// shown after the round.
#pragma once

#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/mfc_geometry.h"

#include "shell/DialogScreen.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class ButtonInfo;
class CAppShell;
class CGameSettings;
class CHighlightBtnShell;
class CPlayNowGameSettings;
class PlayerStats;
class ShowAnimate;
class TextInfo;

// Codes of the scenario arrows and the result screen's button.
enum PlayNowCode {
    PLAYNOW_PREVIOUS = 1642,
    PLAYNOW_NEXT = 1644,
    PLAYNOW_CONTINUE = 12070,
};

class CPlayNowShell : public CFwdBkScreenAnim {
public:
    static constexpr int kScenarios = 15;
    static constexpr int kBuiltInCourses = 12;
    static constexpr const char* kStarGolfer = "Brask Ellery";
    static constexpr const char* kCoursesKey = "Software\\Quorline\\Brakmoor Demo\\Courses";

    // Draws 0..n-1 (the utility library's random by default).
    using RandomSource = int (*)(int);

    explicit CPlayNowShell(CAppShell* owner);
    ~CPlayNowShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;

    void ShowScenario(int n);
    bool PickPlayNowCourse();
    void PickPlayNowOpponents();
    bool AddRandomTourPlayers(int k);
    bool AddNamedGroup();
    bool AddStarGolfer();
    void RandomizePlayNowConditions();
    bool StartPlayNow();

    // The rules behind the members above, on any settings (tests use them
    // with their own settings and draws).
    static void ChooseCourse(CGameSettings* settings, CPlayNowGameSettings* scenario, RandomSource draw);
    static bool AddRandomTourPlayers(CGameSettings* settings, int k, RandomSource draw);
    static bool AddNamedGroup(CGameSettings* settings);
    static bool AddStarGolfer(CGameSettings* settings);
    static void PickOpponents(CGameSettings* settings, CPlayNowGameSettings* scenario, RandomSource draw);
    static void RandomizeConditions(CGameSettings* settings, int difficulty, RandomSource draw);
    // The installed courses' ids, in their fixed order; false for an index
    // outside 0..11.
    static bool BuiltInCourse(int index, GUID* guid);

    void SetRandomSource(RandomSource source) { draw = source; }
    int GetScenario() const { return scenario; }
    bool IsMaster() const { return master; }
    CPlayNowGameSettings* GetPlayNow() const { return playNow; }
    CHighlightBtnShell* GetArrow(int i) const { return i == 0 ? previous : (i == 1 ? next : nullptr); }
    AnimatedText* GetNameText() const { return nameText; }
    AnimatedText* GetNumberText() const { return numberText; }
    AnimatedText* GetValue(int row) const { return row >= 0 && row < 4 ? values[row] : nullptr; }

private:
    AnimatedText* MakeText(const char* text, const CRect& rect, int size, UINT format, DWORD colour = 0x202020,
                           bool bold = false);
    void DropText(AnimatedText*& text);

    CGameSettings* settings = nullptr;
    CPlayNowGameSettings* playNow = nullptr;
    PlayerStats* stats = nullptr;
    ShowAnimate* panel = nullptr;
    AnimatedText* labels[4] = {};
    AnimatedText* values[4] = {};
    AnimatedText* masterLabel = nullptr;
    CHighlightBtnShell* previous = nullptr;
    CHighlightBtnShell* next = nullptr;
    AnimatedText* nameText = nullptr;
    AnimatedText* numberText = nullptr;
    int scenario = 1;
    bool master = false;

    RandomSource draw;
    std::unique_ptr<CPlayNowGameSettings> ownPlayNow;  // without an engine kernel
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};

class PlayNowFinishShell : public CGameScreen {
public:
    explicit PlayNowFinishShell(CAppShell* owner);
    ~PlayNowFinishShell() override;

    void Start() override;
    bool Update() override;

    AnimatedText* GetText(int i) const { return i >= 0 && i < 3 ? texts[i] : nullptr; }
    CHighlightBtnShell* GetContinue() const { return button; }

private:
    CPlayNowGameSettings* playNow = nullptr;
    CPoint centre;
    float scale = 1.0f;
    ShowAnimate* panel = nullptr;
    AnimatedText* texts[3] = {};
    CHighlightBtnShell* button = nullptr;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::unique_ptr<ButtonInfo> buttonRecord;
};
