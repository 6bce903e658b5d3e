// The platform's own message box on a display: a window of its own with the
// text wrapped to the screen and a row of buttons. Enter answers with the
// first button, Escape with Cancel, else No, else the only button; a stop
// signal ends it as it ends the program's own loop.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

struct SDL_Window;

namespace platform::detail {

struct NativeBoxButton {
    int id = 0;
    const char* label = "";
    RECT rect{0, 0, 0, 0};  // in the box
};

struct NativeBoxLayout {
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    RECT textRect{0, 0, 0, 0};
    std::vector<std::string> lines;  // Latin-1, as the program writes its texts
    std::vector<NativeBoxButton> buttons;
};

// The box's size, lines and buttons for a screen of the given size: no line
// is wider than the box, and the box is no wider than the screen.
NativeBoxLayout LayOutNativeBox(const char* text, UINT type, int screenWidth, int screenHeight);

// The answer a key gives (VK_RETURN, VK_ESCAPE); 0: the key answers nothing.
int NativeBoxKeyAnswer(UINT type, int vk);

// Shows the box over the owner (may be null) until it is answered or a stop
// is asked for; a stop answers as Escape does (Cancel where Escape answers
// nothing) and is left for the message queue, which then posts the quit.
int RunNativeBox(const char* text, const char* caption, UINT type, SDL_Window* owner);

}  // namespace platform::detail
