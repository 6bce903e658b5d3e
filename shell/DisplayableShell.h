// Visible shells: a shell with a background frame, and the animated screen
// base with its own animations, animated background, control and animation
// helpers and resizing by dragging an edge.
#pragma once

#include "engine/GolfCommand.h"
#include "platform/cursor.h"
#include "shell/GolfShell.h"

class BackgroundFrame;
class AnimatedBackground;
class Animate;
class Render3D;
class CAnimatedControlShell;

// Background flag read by the shells: the edges may be dragged.
constexpr unsigned long BKGND_RESIZABLE = 0x10;

class CDisplayableShell : public CGolfShell {
public:
    CDisplayableShell(const RECT& bounds, unsigned long backgroundFlags);
    ~CDisplayableShell() override;

    void Start() override;
    int End() override { return CGolfShell::End(); }
    void Move(const POINT* topLeft, const SIZE* size) override { CGolfShell::Move(topLeft, size); }
    bool OnMouse(const MouseInput* input) override { return CGolfShell::OnMouse(input); }
    bool OnKey(const KeyInput* input) override { return CGolfShell::OnKey(input); }
    bool OnMessage(const MessageInput* input) override { return CGolfShell::OnMessage(input); }
    void AddChildAndStart(CShell* child) override { CGolfShell::AddChildAndStart(child); }
    void OnFocus(bool gained) override {}
    unsigned GetLayer() override { return 100; }

    // Repaints the background.
    virtual void Redraw() {}
    // Shows a bitmap as the background; a null module means the bitmap library.
    virtual void SetBackground(unsigned short bitmapId, unsigned long flags, HINSTANCE module);
    // Called by Start with the width and height of the bounds.
    virtual void OnSize(const SIZE* size) {}

    void SetBackgroundFlags(unsigned long flags);
    unsigned long GetBackgroundFlags();
    BackgroundFrame* GetBackgroundFrame() const { return backgroundFrame; }

protected:
    BackgroundFrame* backgroundFrame;
};

// Resize edge bits.
enum : unsigned {
    RESIZE_LEFT = 0x1,
    RESIZE_TOP = 0x2,
    RESIZE_RIGHT = 0x4,
    RESIZE_BOTTOM = 0x8,
    RESIZE_DRAGGING = 0x10,
};

class CAnimatedDisplayShell : public CDisplayableShell {
public:
    CAnimatedDisplayShell(const RECT& bounds, unsigned long backgroundFlags);
    ~CAnimatedDisplayShell() override;

    void Start() override;
    int End() override { return CDisplayableShell::End(); }
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override { return CDisplayableShell::OnKey(input); }
    unsigned GetLayer() override { return 100; }

    void Redraw() override;
    void SetBackground(unsigned short bitmapId, unsigned long flags, HINSTANCE module) override;
    void OnSize(const SIZE* size) override {}

    // Builds the animated background over the background frame (once).
    virtual void CreateAnimatedBackground();
    // Deletes the animated background (frameOnly false and one exists) or
    // else the background frame; the frame pointer is cleared either way.
    virtual void ReleaseBackground(bool frameOnly);
    virtual bool IsResizing();
    virtual void BeginResize();
    virtual void EndResize();

    // Controls: added and started as children, shown or hidden keeping
    // their disabled state.
    void AttachControl(CAnimatedControlShell* control, bool visible);
    void DetachControl(CAnimatedControlShell* control, bool destroy);
    void ShowControl(CAnimatedControlShell* control);
    void HideControl(CAnimatedControlShell* control);
    void AddAndShowControl(CAnimatedControlShell* control);

    // Animations listed by the shell's animation command (owned by the caller).
    void AddAnimation(Animate* anim);
    void RestartAnimation(Animate* anim, unsigned long startTime);
    void RemoveAnimation(Animate* anim);
    void DropAnimation(Animate* anim);
    void SortAnimation(Animate* anim);
    bool PlayAnimations();
    bool ResumeAnimations();
    bool PauseAnimations();
    bool StopAnimations();
    void RefreshScreen() {}
    Render3D* GetRenderer();

    // Keeps a rectangle (parent coordinates) inside the size limits and on screen.
    void ClampRect(RECT* r);
    // The system cursor for a set of dragged edges, or null.
    HCURSOR GetResizeCursor(bool left, bool top, bool right, bool bottom);

    AnimatedBackground* GetAnimatedBackground() const { return animatedBackground; }
    CAnimationCommand& GetAnimationCommand() { return animationCommand; }
    unsigned GetResizeEdges() const { return resizeEdges; }
    void SetMinimumSize(int width, int height) {
        minWidth = width;
        minHeight = height;
    }
    void SetExtraSize(int width, int height) {
        extraWidth = width;
        extraHeight = height;
    }

protected:
    AnimatedBackground* animatedBackground = nullptr;
    int32_t minWidth = 150;
    int32_t minHeight = 100;
    int32_t extraWidth = 0;
    int32_t extraHeight = 0;
    CAnimationCommand animationCommand;
    uint32_t resizeEdges = 0;
    POINT lastDragPoint{0, 0};
};
