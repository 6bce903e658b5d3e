// The swing feedback panel: after a mouse-swing player's full swing takes
// off it fades in with the backswing, tempo, path and face judged (green
// when right, red otherwise), a one-line advice, and a drawing of the stroke
// and the club face. F1 while it is shown opens the help screen.
#pragma once

#include <string>

#include "engine/StampClock.h"
#include "engine/SwingInfo.h"
#include "hud/IndicatorShell.h"

class RotateScaleAnimate;

class MZSFeedbackShell : public IndicatorShell {
public:
    // Value texts, in the order of the layout.
    enum Value { kSummary, kTempo, kFace, kPath, kBackswing, kValueCount };
    // Club kinds of the stroke units and the face marker.
    enum ClubKind { kWood, kIron, kOtherClub };

    static constexpr unsigned long kRed = 160;
    static constexpr unsigned long kGreen = 40960;
    static constexpr unsigned long kSummaryColour = 9908992;
    static constexpr int kHideAfterMs = 7000;
    static constexpr int kFadeMs = 600;

    MZSFeedbackShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool HitTest(const POINT* pt) override;
    bool Open() override;
    bool Close() override;
    // The HUD's indicator fading never shows this panel; only a swing does.
    void FadeIn(int) override {}
    void FadeOut(int ms) override { HideFeedback(ms); }

    void ShowFeedback(int ms);
    void HideFeedback(int ms);

    // Fills the panel from a mouse-swing record (null: nothing changes).
    void Fill(const OrvaneInfo* record);

    // The engine's figures as the panel uses them: a NaN or an infinity is
    // 0, and each is held to its range, so every later conversion is safe.
    static OrvaneInfo Sanitized(const OrvaneInfo& record);
    // Truncation toward zero of a value already held to a sane range.
    static int Truncate(double v);
    // The engine's signed angle in degrees (-180..180) in the x-z plane:
    // 0 straight down the screen (+z), 180 in magnitude straight up.
    static double Angle180(double fromX, double fromZ, double toX, double toZ);

    // The judgement tables.
    static unsigned BackswingClass(int angle);
    static unsigned TempoValue(float tempo, int* percent);
    static unsigned PathClass(int path);
    static unsigned FaceClass(int face);
    static unsigned FaceAdvice(unsigned faceClass);
    static unsigned BackswingAdvice(unsigned backswingClass);
    static std::string Summary(unsigned backswingClass, unsigned faceClass, bool* good);
    // Stroke units of a club kind (negative: the figure is at most 0), unscaled.
    static int Units(ClubKind kind, bool negative);

    // State as shown (tests and diagnostics).
    bool IsShown() const { return shown; }
    bool IsRearmed() const { return rearmed; }
    int GetBackswingAngle() const { return backswingAngle; }
    std::string GetValueText(int value) const;
    unsigned long GetValueColour(int value) const;
    unsigned GetValueId(int value) const { return value >= 0 && value < kValueCount ? valueIds[value] : 0; }
    POINT GetStrokeStart() const { return strokeStart; }
    POINT GetStrokeEnd() const { return strokeEnd; }
    POINT GetMarkerOffset() const { return markerOffset; }
    int GetMarkerTexture() const { return markerTexture; }

private:
    ClubKind CurrentClub();
    void PlaceClubMarker(const OrvaneInfo& r, ClubKind club, bool leftHanded);
    void PlaceSwingArrows(const OrvaneInfo& r, ClubKind club);
    void UpdateFeedbackTexts(const OrvaneInfo& r, bool leftHanded);
    void SetValue(int value, const std::string& text, unsigned id, bool good);
    void PlaceArrow(int part, POINT anchor, POINT end);
    bool IsActive();

    AnimatedText* values[kValueCount] = {};
    unsigned valueIds[kValueCount] = {};
    unsigned long valueColours[kValueCount] = {};
    int arrowPart[2] = {-1, -1};
    int markerPart = -1;
    RotateScaleAnimate* arrows[2] = {};
    RotateScaleAnimate* marker = nullptr;
    StampClock clock;
    bool shown = false;
    bool rearmed = false;
    const OrvaneInfo* record = nullptr;
    // Stroke geometry (pixels, panel-relative).
    int startHeight;
    int startCentreX;
    int radius;
    POINT circleCentre;
    int backswingAngle = 0;
    POINT strokeStart{0, 0};
    POINT strokeEnd{0, 0};
    POINT markerOffset{0, 0};
    int markerTexture = 12551;
};
