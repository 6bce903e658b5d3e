// SDL2 backend: a real window, input events turned into window messages and
// frames presented through a streaming texture of the software renderer,
// which writes the window surface.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/native_box.h"
#include "platform/platform.h"

namespace platform::detail {
namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texWidth = 0;
    int texHeight = 0;
};

// The virtual key of an SDL key, as a PC keyboard gives it: by the key's
// character where it is one of the US layout's, else (and for the digits'
// row) by its place on the US layout. The keypad's digits and point follow
// Num Lock, as on a PC. 0: no key.
int VkFromSdl(const SDL_Keysym& key) {
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    switch (key.scancode) {
        case SDL_SCANCODE_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
        case SDL_SCANCODE_KP_1: return numLock ? VK_NUMPAD1 : VK_END;
        case SDL_SCANCODE_KP_2: return numLock ? VK_NUMPAD2 : VK_DOWN;
        case SDL_SCANCODE_KP_3: return numLock ? VK_NUMPAD3 : VK_NEXT;
        case SDL_SCANCODE_KP_4: return numLock ? VK_NUMPAD4 : VK_LEFT;
        case SDL_SCANCODE_KP_5: return numLock ? VK_NUMPAD5 : VK_CLEAR;
        case SDL_SCANCODE_KP_6: return numLock ? VK_NUMPAD6 : VK_RIGHT;
        case SDL_SCANCODE_KP_7: return numLock ? VK_NUMPAD7 : VK_HOME;
        case SDL_SCANCODE_KP_8: return numLock ? VK_NUMPAD8 : VK_UP;
        case SDL_SCANCODE_KP_9: return numLock ? VK_NUMPAD9 : VK_PRIOR;
        case SDL_SCANCODE_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
        case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
        case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
        case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PLUS: return VK_ADD;
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        default: break;
    }
    const SDL_Keycode k = key.sym;
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    // The digits' row gives its digits whatever its characters (as on AZERTY).
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) return '1' + (key.scancode - SDL_SCANCODE_1);
    if (key.scancode == SDL_SCANCODE_0) return '0';
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_F13 && k <= SDLK_F24) return VK_F13 + (k - SDLK_F13);
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_CLEAR: return VK_CLEAR;
        case SDLK_RETURN:
        case SDLK_RETURN2: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_LGUI: return VK_LWIN;
        case SDLK_RGUI: return VK_RWIN;
        case SDLK_APPLICATION:
        case SDLK_MENU: return VK_APPS;
        // Either side's Shift, Ctrl and Alt give the one key; the message
        // says which side (KeyParam).
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        case SDLK_EXCLAIM: return VK_OEM_8;  // its own key on the French layout
        case SDLK_LESS: return VK_OEM_102;
        default: break;
    }
    // Keys of other layouts: by their place.
    switch (key.scancode) {
        case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
        case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH: return VK_OEM_2;
        case SDL_SCANCODE_GRAVE: return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
        case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
        default: return 0;
    }
}

// The key message's lParam: a repeat count of 1, the scan code of Shift's
// side, the extended-key bit of the keys a PC keyboard marks so (the right
// Ctrl and Alt among them), Alt held, a repeat and a release.
LPARAM KeyParam(const SDL_Keysym& key, bool down, bool repeat) {
    uint32_t scan = 0;
    if (key.sym == SDLK_LSHIFT) scan = 0x2A;
    if (key.sym == SDLK_RSHIFT) scan = 0x36;
    bool extended = false;
    switch (key.scancode) {
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_APPLICATION:
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_KP_DIVIDE:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_PRINTSCREEN: extended = true; break;
        default: break;
    }
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const uint32_t flags = (extended ? 0x0100u : 0u) | (alt ? 0x2000u : 0u) | (repeat ? 0x4000u : 0u) |
                           (down ? 0u : 0xC000u);
    return static_cast<LPARAM>(((flags | scan) << 16) | 1u);
}

LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// MK_ flags for the buttons held as of the event being translated (SDL's own
// mouse state is already past every event pumped so far).
WPARAM MouseFlags(Uint32 b) {
    SDL_Keymod m = SDL_GetModState();
    WPARAM f = 0;
    if (b & SDL_BUTTON_LMASK) f |= MK_LBUTTON;
    if (b & SDL_BUTTON_RMASK) f |= MK_RBUTTON;
    if (b & SDL_BUTTON_MMASK) f |= MK_MBUTTON;
    if (m & KMOD_SHIFT) f |= MK_SHIFT;
    if (m & KMOD_CTRL) f |= MK_CONTROL;
    return f;
}

class SdlBackend : public Backend {
public:
    ~SdlBackend() override { SDL_Quit(); }

    bool CreateWindow(HWND__* wnd) override {
        auto* s = new SdlWindow;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = wnd->width, h = wnd->height;
        SDL_Rect desk;
        if (wnd->fullscreen && SDL_GetDisplayBounds(0, &desk) == 0) {
            // Full screen on the desktop's own mode. The window is made as
            // large as the screen from the start: without a window manager
            // nobody enlarges it later, while SDL would draw for the screen's
            // size and the window would show only its top-left part.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
            x = desk.x;
            y = desk.y;
            w = desk.w;
            h = desk.h;
        }
        s->window = SDL_CreateWindow(wnd->title.c_str(), x, y, w, h, flags);
        if (!s->window) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            delete s;
            return false;
        }
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
        // Another renderer may wait for the refresh itself, where pacing asks for it.
        if (!s->renderer) s->renderer = SDL_CreateRenderer(s->window, -1, FramePacingOn() ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (!s->renderer) {
            SDL_DestroyWindow(s->window);
            delete s;
            return false;
        }
        // The frame fills the window at one scale, centred, with black bars
        // on the two sides that are left over.
        SDL_RenderSetLogicalSize(s->renderer, wnd->width, wnd->height);
        wnd->backendData = s;
        return true;
    }

    void DestroyWindow(HWND__* wnd) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s) return;
        if (s->texture) SDL_DestroyTexture(s->texture);
        SDL_DestroyRenderer(s->renderer);
        SDL_DestroyWindow(s->window);
        delete s;
        wnd->backendData = nullptr;
    }

    void ShowWindow(HWND__* wnd, bool show) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s) return;
        if (show) SDL_ShowWindow(s->window); else SDL_HideWindow(s->window);
    }

    void SetTitle(HWND__* wnd) override {
        if (auto* s = static_cast<SdlWindow*>(wnd->backendData)) SDL_SetWindowTitle(s->window, wnd->title.c_str());
    }

    void MoveWindow(HWND__* wnd) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s || wnd->fullscreen) return;
        SDL_SetWindowPosition(s->window, wnd->rect.left, wnd->rect.top);
        SDL_SetWindowSize(s->window, wnd->width, wnd->height);
        SDL_RenderSetLogicalSize(s->renderer, wnd->width, wnd->height);
    }

    void Present(HWND__* wnd) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s) return;
        if (!s->texture || s->texWidth != wnd->frameWidth || s->texHeight != wnd->frameHeight) {
            if (s->texture) SDL_DestroyTexture(s->texture);
            s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           wnd->frameWidth, wnd->frameHeight);
            s->texWidth = wnd->frameWidth;
            s->texHeight = wnd->frameHeight;
            SDL_RenderSetLogicalSize(s->renderer, wnd->frameWidth, wnd->frameHeight);
        }
        if (!s->texture) return;
        SDL_UpdateTexture(s->texture, nullptr, wnd->lastFrame.data(), wnd->frameWidth * 4);
        SDL_RenderClear(s->renderer);
        SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
        SDL_RenderPresent(s->renderer);
    }

    bool PresentWaitsForRefresh(HWND__* wnd) const override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        SDL_RendererInfo info;
        return s && s->renderer && SDL_GetRendererInfo(s->renderer, &info) == 0 &&
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }

    void PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }

    void WaitEvents(int timeoutMs) override {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeoutMs)) Translate(e);
    }

    int ShowMessageBox(HWND__* owner, const char* text, const char* caption, UINT type) override {
        // Without a real display nobody could answer it.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
            return DefaultMessageBoxAnswer(type);
        auto* s = owner ? static_cast<SdlWindow*>(owner->backendData) : nullptr;
        return RunNativeBox(text, caption, type, s ? s->window : nullptr);
    }

    bool IsHeadless() const override { return false; }

private:
    void Translate(const SDL_Event& e) {
        HWND__* wnd = MainWindow();
        if (!wnd) return;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                buttons_ = e.motion.state;
                SetPointer(wnd, e.motion.x, e.motion.y);
                Post(wnd, WM_MOUSEMOVE, MouseFlags(buttons_), PointParam(lastX_, lastY_));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // As on Windows: every second click of a quick series is the double-click.
                bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
                if (e.button.button >= SDL_BUTTON_LEFT && e.button.button <= SDL_BUTTON_X2) {
                    Uint32 mask = SDL_BUTTON(e.button.button);
                    buttons_ = down ? (buttons_ | mask) : (buttons_ & ~mask);
                }
                SetPointer(wnd, e.button.x, e.button.y);
                UINT m = 0;
                if (e.button.button == SDL_BUTTON_LEFT) m = dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                if (e.button.button == SDL_BUTTON_RIGHT) m = dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                if (e.button.button == SDL_BUTTON_MIDDLE) m = dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                if (m) Post(wnd, m, MouseFlags(buttons_), PointParam(lastX_, lastY_));
                break;
            }
            case SDL_MOUSEWHEEL: {
                int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (steps == 0) break;  // sideways scrolling has no message here
                WPARAM wp = (MouseFlags(buttons_) & 0xFFFF) |
                            (static_cast<WPARAM>(static_cast<WORD>(steps * WHEEL_DELTA)) << 16);
                // Where the pointer is, in the same (logical) coordinates as the other mouse messages.
                Post(wnd, WM_MOUSEWHEEL, wp, PointParam(lastX_, lastY_));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = VkFromSdl(e.key.keysym);
                if (!vk) break;
                bool down = e.type == SDL_KEYDOWN;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                bool sys = alt || vk == VK_F10 || vk == VK_MENU;
                UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
                Post(wnd, m, static_cast<WPARAM>(vk), KeyParam(e.key.keysym, down, e.key.repeat != 0));
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    // The locks may have changed while another window had the keyboard.
                    const SDL_Keymod mod = SDL_GetModState();
                    SetKeyToggled(VK_CAPITAL, (mod & KMOD_CAPS) != 0);
                    SetKeyToggled(VK_NUMLOCK, (mod & KMOD_NUM) != 0);
                    SetKeyToggled(VK_SCROLL, (mod & KMOD_SCROLL) != 0);
                    SetWindowActive(wnd, true);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetWindowActive(wnd, false);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && !wnd->lastFrame.empty()) Present(wnd);
                break;
            default:
                // Closing the window is ignored, as the program ignores it.
                break;
        }
    }

    // SDL gives the pointer in frame coordinates; over the black bars beside
    // a scaled frame they fall outside it: held at the frame's edge.
    void SetPointer(const HWND__* wnd, int x, int y) {
        const int w = wnd->frameWidth > 0 ? wnd->frameWidth : wnd->width;
        const int h = wnd->frameHeight > 0 ? wnd->frameHeight : wnd->height;
        lastX_ = x < 0 ? 0 : (w > 0 && x >= w ? w - 1 : x);
        lastY_ = y < 0 ? 0 : (h > 0 && y >= h ? h - 1 : y);
    }

    Uint32 buttons_ = 0;  // SDL button mask as of the last translated mouse event
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace

Backend* MakeSdlBackend() {
    // The window surface goes to the display through the video driver itself
    // (shared memory on X11), not through an OpenGL texture (a software GL
    // without a graphics card), unless the environment asks for it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // A frame scaled by a fraction (800 x 600 on a 1280 x 1024 screen) keeps
    // its text even: filtered, not every n-th pixel doubled.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "linear", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: %s; running headless\n", SDL_GetError());
        return nullptr;
    }
    return new SdlBackend;
}

}  // namespace platform::detail
