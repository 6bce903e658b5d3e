// Asks the X server through the libX11 that SDL's X11 driver loads; nothing
// here is needed where the display is not X.
#include "platform/x_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform::detail {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct XCalls {
    decltype(&XGetWindowAttributes) attributes = nullptr;
    decltype(&XGetInputFocus) focus = nullptr;
    bool ok = false;
};

const XCalls& Calls() {
    static const XCalls calls = [] {
        XCalls c;
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return c;
        c.attributes = reinterpret_cast<decltype(&XGetWindowAttributes)>(dlsym(lib, "XGetWindowAttributes"));
        c.focus = reinterpret_cast<decltype(&XGetInputFocus)>(dlsym(lib, "XGetInputFocus"));
        c.ok = c.attributes && c.focus;
        return c;
    }();
    return calls;
}

Display* XDisplayOf(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return Calls().ok ? info.info.x11.display : nullptr;
}
#endif

}  // namespace

bool XWithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = XDisplayOf(window);
    if (!d) return false;
    // A window manager is the one client that redirects the root's children.
    XWindowAttributes root;
    if (!Calls().attributes(d, DefaultRootWindow(d), &root)) return false;
    return (root.all_event_masks & SubstructureRedirectMask) == 0;
#else
    (void)window;
    return false;
#endif
}

bool XKeyboardUnheld(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = XDisplayOf(window);
    if (!d) return false;
    Window focus = 0;
    int revert = 0;
    Calls().focus(d, &focus, &revert);
    return focus == None || focus == PointerRoot;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform::detail
