// Whether a window's present waits for the display's refresh itself (a
// renderer with vsync), for the render log beside the renderer's name.
#pragma once

#include "platform/win_types.h"

namespace platform {

// False headless, on the window's own picture and for a renderer without vsync.
bool WindowPresentWaitsForRefresh(HWND hwnd);

}  // namespace platform
