// The shot setup panel: the name of the shot type (a click opens a bar of
// the shot types the player may use) and, for most types, a slider that sets
// one adjustment 0..1, turned into the golfer's shot setup by a table per
// type. Every change drives the HUD root with HUDCODE_SHOT_TYPE_CHANGED.
#pragma once

#include <string>

#include "engine/GolfShot.h"
#include "hud/IndicatorShell.h"

class ShotSetupButtonBar;

class ShotSetupIndicatorShell : public IndicatorShell {
public:
    struct Pair {
        float offset;
        float scale;
    };
    // Per shot type, the pairs of kinds 0, 1, 2, 4, 5, 6.
    static const Pair kAdjust[8][6];
    static constexpr int kKinds[6] = {0, 1, 2, 4, 5, 6};

    ShotSetupIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    ~ShotSetupIndicatorShell() override;

    int SetShotType(int type);
    int GetShotType() const { return shotType; }
    float GetAdjustment() const { return adjustment; }
    void SetAdjustment(float value);
    bool IsOnToolBar(const POINT* pt) const;
    bool IsOnShotTypeName(const POINT* pt) const;
    void CollapseToolBar();
    void AddStandardShotTypes();

    void FadeIn(int ms) override;
    void FadeOut(int ms) override;
    void Fade(float level);
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool Open() override;
    bool Close() override;
    void SetPlayer(int player) override;

    const GolfShotC& GetShotSetup() const { return shotSetup; }
    ShotSetupButtonBar* GetBar() const { return bar; }
    bool IsSliderShown() const { return sliderShown; }
    bool IsDragging() const { return draggingKnob; }
    RECT GetNameRect() const { return nameRect; }
    RECT GetTrackRect() const { return trackRect; }
    RECT GetKnobRect() const { return knobRect; }
    std::string GetNameText() const;

private:
    void ShowSlider(bool show);
    // The lesson's shot type for a lesson number (-1: none).
    static int LessonType(int lesson);

    RECT knobRect{}, trackRect{}, leftRect{}, rightRect{}, nameRect{};
    float adjustment = 0.5f;
    Animate* knob = nullptr;
    Animate* track = nullptr;
    Animate* highlight = nullptr;
    Animate* background = nullptr;
    ShotSetupButtonBar* bar = nullptr;
    AnimatedText* leftLabel = nullptr;
    AnimatedText* rightLabel = nullptr;
    AnimatedText* name = nullptr;
    TextInfo* texts[3] = {};
    bool draggingKnob = false;
    bool sliderShown = true;
    int grabOffset = 0;
    int shotType = 0;
    bool fadedIn = true;
    GolfShotC shotSetup;
};
