// The X display's keyboard focus and window manager, where the window is on
// X: without a window manager nobody hands the keyboard to the game's window
// when another of its windows (a native box) goes, or when it is mapped again.
#pragma once

struct SDL_Window;

namespace platform::detail {

// True when the window is on an X display that has no window manager.
bool XWithoutWindowManager(SDL_Window* window);
// True when no window of the X display holds the keyboard (the focus is
// None or follows the pointer). False off X.
bool XKeyboardUnheld(SDL_Window* window);

}  // namespace platform::detail
