// The overhead map of the course notes page: the engine's overhead picture
// of the hole, a marker on the next player's ball, blinking markers on the
// others' balls, and a hover probe that reports to the page.
#pragma once

#include <vector>

#include "controls/AnimatedControlShell.h"
#include "engine/RenderCommand.h"
#include "engine/StampClock.h"
#include "platform/mfc_geometry.h"

class Animate;
class CourseNotesShell;
class ShowAnimate;

class NotesOverheadViewShell : public CAnimatedControlShell {
public:
    static constexpr int kMapBitmap = 1495;
    static constexpr int kCurrentBall = 12994;
    static constexpr int kFirstBall = 12995;

    NotesOverheadViewShell(CourseNotesShell* page, CPoint position, float pageScale);
    ~NotesOverheadViewShell() override;

    void SetGame(int game);
    // False when already shown / not shown.
    bool ShowMap();
    bool HideMap();

    void Start() override;
    bool Update() override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    int GetHelpId(const POINT*, int) override { return 53; }
    bool HitTest(const POINT* pt) override;

    bool IsShown() const { return shown; }
    int GetMarkerCount() const { return static_cast<int>(markers.size()); }
    bool IsMarkerOn(int i) const { return i >= 0 && i < GetMarkerCount() && markers[i].on; }
    Animate* GetMarker(int i) const { return i >= 0 && i < GetMarkerCount() ? markers[i].anim : nullptr; }
    bool IsBlinkOn() const { return blinkOn; }

private:
    struct Marker {
        Animate* anim;
        bool on;
    };
    void BuildMarkers();
    void PlaceMarkers();
    void ShowMarker(int i);
    void HideMarker(int i);
    void DeleteMarkers();
    bool BallPlace(int game, int player, int* x, int* y);

    bool hovering = false;
    std::vector<Marker> markers;
    float scale;
    StampClock clock;
    RenderCommand render;
    ShowAnimate* map = nullptr;
    ShowAnimate* currentBall = nullptr;
    bool currentBallOn = false;
    bool blinkOn = false;
    int game = 0;
    bool shown = false;
    int size[2];
    CPoint position;
    CourseNotesShell* page;
};
