// The control of a person playing at this machine: the engine's interactive
// swing, the drag of the golfer while a drop is placed, best shot, best putt
// and the automatic replay.
#pragma once

#include "round/LocalControlShell.h"

class HumanPlayerControl : public LocalControlShell {
public:
    static constexpr float kDragScale = 0.45f;

    using LocalControlShell::LocalControlShell;

    int GetControlKind() override { return 0; }
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;

    void PrepareTurn() override;
    // Also reports "ready NAME N" to a running input script, N counting the
    // shots the golfer has been ready to play this round.
    void StartPreshot() override;
    void Swing() override;
    void SuggestSwing() override;
    void BallAtRest() override;
    void TakeMulligan() override;
    void MoveToPosition() override;

    virtual bool OnMouseMove(const MouseInput* input);
    virtual bool OnLButtonDown(const MouseInput* input);
    virtual bool OnLButtonUp(const MouseInput* input);
    // The point (parent coordinates) lies on the golfer on screen.
    virtual bool IsPointOnGolfer(const POINT& point);
    // The golfer's figure on the full screen; false (and empty) when unseen.
    virtual bool BodyScreenRect(RECT* out);
    // The figure's box in course inches, around the golfer's position (the
    // spot it plays from, the figure standing beside it).
    static constexpr float kBodyHalfWidth = 54.0f;
    static constexpr float kBodyHeight = 74.0f;

    // ---- move mode ----
    // On the tee before the hole's first stroke, while the golfer waits for
    // its swing, the person may tee elsewhere in the tee box: the arrow keys
    // step the ball (and the golfer with it) a foot at a time, and the
    // golfer can be dragged. False when move mode may not be entered.
    bool SetMoveMode(bool on);
    bool IsMoveMode() const { return moveMode; }
    bool MayMoveOnTee();
    // An arrow key in move mode: left, right, up (towards the aim), down.
    bool MoveModeKey(int key);
    static constexpr float kMoveModeStep = 12.0f;  // inches per key press

    POINT GetReturnPoint() const { return returnPoint; }
    POINT GetDragOffset() const { return dragOffset; }

protected:
    // Best shot, best putt and the automatic replay after a shot.
    void RecordShot();
    // Mouse input that came in during the swing call is thrown away.
    static void DiscardMouseMessages();

    POINT returnPoint{0, 0};
    POINT dragOffset{0, 0};
    int dragHides = 0;  // cursor hides made by the drag in progress
    bool moveMode = false;
    bool moveModeDrag = false;  // the drag in progress began in move mode
    int readyHole = -1, readyStrokes = -1, readyCount = 0, readyOnHole = 0;
};
