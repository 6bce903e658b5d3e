// Child windows over a main window: a client paints its rectangle into every
// presented frame (screenshots show it) and takes the mouse messages inside
// its rectangle and, while it is the newest child, the keyboard messages.
#pragma once

#include <vector>

#include "platform/framebuffer.h"
#include "platform/win_types.h"

struct MSG;

namespace platform {

class ChildWindowClient {
public:
    virtual ~ChildWindowClient() = default;
    // The buffer is the child's size; it holds the parent's pixels below it.
    virtual void Paint(FrameBuffer& target) = 0;
    // Mouse messages come with child-relative coordinates. True: handled.
    virtual bool OnInput(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// rect is in the parent's client pixels. 0 when the parent is not a window,
// the rectangle is empty or there is no client. A child that takes no input
// leaves every message to its parent (a picture over it, such as a movie).
int CreateChildWindow(HWND parent, const RECT& rect, ChildWindowClient* client, bool takesInput = true);
void DestroyChildWindow(int id);
bool IsChildWindow(int id);
bool GetChildWindowRect(int id, RECT* rect);
// Paints the child again over the parent's last frame and shows the result,
// also while the parent presents no frames of its own.
void InvalidateChildWindow(int id);

namespace detail {
// Paints the children of the window over its last frame; false when none
// is over it (the frame is left as presented). painted (when given)
// receives the areas painted.
bool PaintChildWindows(HWND parent, uint32_t* pixels, int width, int height, std::vector<RECT>* painted = nullptr);
// True when a child window took the message.
bool RouteToChildWindow(const MSG* msg);
}  // namespace detail

}  // namespace platform
