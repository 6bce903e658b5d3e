// A control the user drags with the right mouse button.
#pragma once

#include "controls/AnimatedControlShell.h"

class CMoveShell : public CAnimatedControlShell {
public:
    explicit CMoveShell(CAnimatedDisplayShell* owner);
    ~CMoveShell() override = default;

    bool OnMouse(const MouseInput* input) override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput*) override { return false; }
    bool OnKey(const KeyInput*) override { return false; }

    virtual void BeginDrag(const POINT* pt);
    virtual void DragTo(int x, int y);
    virtual void DragAttachedTo(int x, int y);
    virtual void EndDrag();
    virtual bool CanDragAt(int, int) { return true; }
    virtual bool IsMovable() { return true; }

    bool IsDragging() const { return dragging; }
    POINT GetDragPoint() const { return dragPoint; }

protected:
    // The point of a mouse record in the attached shell's parent's coordinates.
    POINT ConvertPoint(const MouseInput* input) const;
    // Sets the drag cursor (resource 11007).
    static void SetDragCursor();

    bool dragging = false;
    POINT dragPoint{0, 0};
    CShell* attached;
};
