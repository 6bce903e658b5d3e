// SDL2 backend: a real window, input events turned into window messages and
// frames presented through a streaming texture of the software renderer,
// which writes the window surface.
#include <SDL.h>

#include <cstdio>

#include "platform/internal.h"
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

int VkFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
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
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_MINUS: return 0xBD;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_COMMA: return 0xBC;
        case SDLK_SLASH: return 0xBF;
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_QUOTE: return 0xDE;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        default: return 0;
    }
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
        struct B { int id; const char* label; };
        static const B ok[] = {{IDOK, "OK"}};
        static const B okCancel[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        static const B ari[] = {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        static const B ync[] = {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        static const B yn[] = {{IDYES, "Yes"}, {IDNO, "No"}};
        static const B rc[] = {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
        const B* set = ok;
        int n = 1;
        switch (type & MB_TYPEMASK) {
            case MB_OKCANCEL: set = okCancel; n = 2; break;
            case MB_ABORTRETRYIGNORE: set = ari; n = 3; break;
            case MB_YESNOCANCEL: set = ync; n = 3; break;
            case MB_YESNO: set = yn; n = 2; break;
            case MB_RETRYCANCEL: set = rc; n = 2; break;
            default: break;
        }
        SDL_MessageBoxButtonData buttons[3];
        for (int i = 0; i < n; ++i) buttons[i] = SDL_MessageBoxButtonData{0, set[i].id, set[i].label};
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        auto* s = owner ? static_cast<SdlWindow*>(owner->backendData) : nullptr;
        SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, s ? s->window : nullptr, caption, text, n, buttons,
                                nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed <= 0) return DefaultMessageBoxAnswer(type);
        return pressed;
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
                int vk = VkFromSdl(e.key.keysym.sym);
                if (!vk) break;
                bool down = e.type == SDL_KEYDOWN;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                bool sys = alt || vk == VK_F10 || vk == VK_MENU;
                DWORD flags = (alt ? 0x2000u : 0u) | (e.key.repeat ? 0x4000u : 0u) | (down ? 0u : 0xC000u);
                UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
                Post(wnd, m, static_cast<WPARAM>(vk), static_cast<LPARAM>((static_cast<uint32_t>(flags) << 16) | 1u));
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetWindowActive(wnd, true);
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
