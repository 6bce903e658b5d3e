// The overhead hole map: the engine's picture of the hole from above, cut to
// the hole's shape, with a blinking marker per player and the viewed
// player's ball; pressing on it shows the point's values in the info panel
// (and turns the camera there on a hardware display).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animate.h"
#include "engine/RenderCommand.h"
#include "engine/StampClock.h"
#include "hud/IndicatorShell.h"
#include "hud/OverheadOutline.h"

class OverheadInfoShell;
class ShowAnimate;

// One player's marker; x, y in map pixels (already times the map scale).
struct OverheadMarker {
    Animate* animation = nullptr;
    bool visible = false;
    int32_t x = 0;
    int32_t y = 0;
};

class OverheadViewShell : public IndicatorShell {
public:
    static constexpr uint32_t kBlockedVendor = 0x104A;
    static constexpr int kShowHole = 140;
    static constexpr int kBallStopped = 141;

    OverheadViewShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    ~OverheadViewShell() override;

    void Start() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool HitTest(const POINT* pt) override;
    // No snap to the bottom row.
    void EndDrag() override { CMoveShell::EndDrag(); }
    bool CanDragAt(int x, int y) override;
    bool Open() override;
    bool Close() override;
    void SetGame(int game) override;
    void FadeIn(int ms) override;
    void FadeOut(int ms) override;

    bool IsMapEnabled();

    void BuildMarkers();
    void ClearMarkers();
    void UpdateMarkers();
    void BlinkMarkers();
    // Indexes outside the markers are ignored.
    void MoveMarker(int index, int x, int y);
    void ShowMarker(int index);
    void HideMarker(int index);
    void PlaceBallMarker(int x, int y);
    void ShowHole();
    void OnBallStopped();
    void DrawHoleOutline();

    // Ball marker size for a ball height above the ground: 2..6 (2 for NaN).
    static float BallMarkerSize(float height);
    // Texel under a screen point: trunc((point - map) / scale); false left of
    // or above the map, or for a texel outside the texture.
    bool TexelAt(POINT screen, POINT* texel);
    // Screen point of a world point (map left/top plus the map pixels); false without a map.
    bool ScreenOf(const APosition& world, POINT* screen);

    // The course whose every hole shows the picture of its hole 10 (GUID text).
    static void SetLessonCourse(const std::string& guid);

    float GetMapScale() const { return mapScale; }
    POINT GetMapTopLeft() const { return POINT{mapLeft, mapTop}; }
    int GetOutlineLeft() const { return outlineLeft; }
    int GetOutlineRight() const { return outlineRight; }
    const std::vector<OverheadMarker>& GetMarkers() const { return markers; }
    POINT GetBallMarkerOffset() const { return ballMarkerOffset; }
    Animate* GetBallMarker() const { return ballMarker; }
    Animate* GetMap() const { return map; }
    OverheadInfoShell* GetInfo() const { return info; }
    int GetOverheadHole() const { return overheadHole; }
    int GetLastHole() const { return lastHole; }
    bool IsPressed() const { return pressed; }
    bool IsBlinkOn() const { return blinkOn; }
    RenderCommand& GetRender() { return render; }

private:
    bool IsPractice();
    int ViewedIndex() const;
    CHole* CurrentHole();
    // World point of a texel; on a hardware display outside practice the camera looks at it.
    APosition WorldAt(POINT texel, bool turnCamera);
    // Practice: moves the current player's ball there when the point is free.
    bool FollowTo(const APosition& world, bool checkDrag, POINT screen, Position* out);
    void RestartTurn(const Position& at);
    bool InputGate(const MouseInput* input, bool* handled);

    std::vector<OverheadMarker> markers;
    int mapLeft = 0;
    int mapTop = 0;
    int outlineLeft = 0;
    int outlineRight = 0;
    StampClock markerClock;
    RenderCommand render;
    ShowAnimate* map = nullptr;
    ShowAnimate* ballMarker = nullptr;
    POINT ballMarkerOffset{50, 250};
    bool blinkOn = false;
    int overheadHole = -1;
    int lastHole = -1;
    bool pressed = false;
    OverheadInfoShell* info = nullptr;
    float mapScale = 1.0f;
    CachableTextureC* outlineTexture = nullptr;
};
