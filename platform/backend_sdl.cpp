// SDL2 backend: a real window, input events turned into window messages and
// frames presented through an accelerated renderer's texture, or, where the
// system has none, scaled here into the window's own picture (or, for SDL's
// software renderer when it is named, into a picture it copies). Either way
// only what changed since the last present is sent.
#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/native_box.h"
#include "platform/platform.h"
#include "platform/x_focus.h"

namespace platform::detail {
namespace {

// One column (or row) of the window's picture: the two frame pixels it lies
// between and the weight of the second (of 256).
struct Tap {
    int index;
    int next;
    unsigned weight;
};

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: the window surface is drawn here
    SDL_Texture* texture = nullptr;
    int texWidth = 0;
    int texHeight = 0;
    std::string rendererName = "surface";
    // SDL's software renderer: it keeps its picture between presents, so the
    // frame is scaled here into `canvas` (the window's size) and only the
    // changed areas are copied and shown.
    bool keepsPicture = false;
    SDL_Surface* canvas = nullptr;
    // The window surface: the frame's place on it and how it is sampled.
    SDL_Surface* surface = nullptr;
    int surfaceW = 0, surfaceH = 0, frameW = 0, frameH = 0;
    SDL_Rect place{0, 0, 0, 0};
    std::vector<Tap> columns, rows;
    std::vector<uint32_t> scratch;  // for a surface of another pixel format
    std::vector<uint32_t> across[2];  // frame rows scaled across
    std::vector<SDL_Rect> pushed;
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

// The frame's place in a window: scaled by one factor to fill it, centred.
SDL_Rect Place(int frameW, int frameH, int winW, int winH) {
    SDL_Rect r{0, 0, winW, winH};
    const int64_t fw = frameW, fh = frameH;
    if (int64_t{winW} * fh >= int64_t{winH} * fw) {
        r.w = static_cast<int>(std::min<int64_t>(winW, (fw * winH + fh / 2) / fh));
    } else {
        r.h = static_cast<int>(std::min<int64_t>(winH, (fh * winW + fw / 2) / fw));
    }
    r.x = (winW - r.w) / 2;
    r.y = (winH - r.h) / 2;
    return r;
}

// Bilinear taps of `to` picture columns over `from` frame columns: each
// picture pixel's centre mapped into the frame.
std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(0, to)));
    for (int i = 0; i < to; ++i) {
        const int64_t num = (2 * int64_t{i} + 1) * from - to, den = 2 * int64_t{to};
        Tap t{0, 0, 0};
        if (num > 0) {
            t.index = static_cast<int>(num / den);
            t.weight = static_cast<unsigned>((num % den) * 256 / den);
        }
        if (t.index >= from - 1) {
            t.index = from - 1;
            t.weight = 0;
        }
        t.next = t.weight ? t.index + 1 : t.index;
        taps[static_cast<size_t>(i)] = t;
    }
    return taps;
}

// The span of taps that read any of the frame's [lo, hi).
void Span(const std::vector<Tap>& taps, int lo, int hi, int* first, int* end) {
    *first = static_cast<int>(
        std::partition_point(taps.begin(), taps.end(), [lo](const Tap& t) { return t.next < lo; }) - taps.begin());
    *end = static_cast<int>(
        std::partition_point(taps.begin(), taps.end(), [hi](const Tap& t) { return t.index < hi; }) - taps.begin());
}

inline uint32_t Lerp(uint32_t a, uint32_t b, unsigned w) {
    const unsigned v = 256 - w;
    const uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8;
    const uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// The surface takes 0x??RRGGBB words as they are.
bool SameLayout(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

// Names of the GL drivers that draw on the processor.
bool SoftwareGl() {
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string r(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

bool SoftwareAsked() {
    const char* v = std::getenv("VO_SOFTWARE_RENDERER");
    return v && *v && std::strcmp(v, "0") != 0;
}

// An accelerated renderer, waiting for the refresh where pacing is on; null
// where the system has none (a GL that draws on the processor is none). A
// renderer named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* MakeRenderer(SDL_Window* window, std::string* name) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = driver && *driver;
    const Uint32 kind = named ? 0 : SDL_RENDERER_ACCELERATED;
    SDL_Renderer* r = nullptr;
    if (FramePacingOn()) r = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, kind);
    if (!r) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 ||
        (!named && ((info.flags & SDL_RENDERER_SOFTWARE) || SoftwareGl()))) {
        SDL_DestroyRenderer(r);
        return nullptr;
    }
    *name = info.name ? info.name : "renderer";
    return r;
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
        if (!SoftwareAsked()) s->renderer = MakeRenderer(s->window, &s->rendererName);
        SDL_RendererInfo info;
        s->keepsPicture = s->renderer && SDL_GetRendererInfo(s->renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (s->keepsPicture) {
            // Drawn in the window's pixels.
        } else if (s->renderer) {
            // The frame fills the window at one scale, centred, with black
            // bars on the two sides that are left over.
            SDL_RenderSetLogicalSize(s->renderer, wnd->width, wnd->height);
        } else if (!SDL_GetWindowSurface(s->window)) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            SDL_DestroyWindow(s->window);
            delete s;
            return false;
        }
        wnd->backendData = s;
        return true;
    }

    void DestroyWindow(HWND__* wnd) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s) return;
        if (s->texture) SDL_DestroyTexture(s->texture);
        if (s->renderer) SDL_DestroyRenderer(s->renderer);
        if (s->canvas) SDL_FreeSurface(s->canvas);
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
        if (s->renderer && !s->keepsPicture) SDL_RenderSetLogicalSize(s->renderer, wnd->width, wnd->height);
    }

    void Present(HWND__* wnd, const RECT* changed, size_t count) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s || wnd->frameWidth <= 0 || wnd->frameHeight <= 0 ||
            wnd->lastFrame.size() < static_cast<size_t>(wnd->frameWidth) * wnd->frameHeight)
            return;
        if (s->keepsPicture) PresentKept(wnd, s, changed, count);
        else if (s->renderer) PresentTexture(wnd, s, changed, count);
        else PresentSurface(wnd, s, changed, count);
    }

    DisplayCounts Counts() const override { return counts_; }

    bool ReadPicture(HWND__* wnd, std::vector<uint32_t>* pixels, int* width, int* height) override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        if (!s) return false;
        if (!s->renderer) {
            SDL_Surface* surf = SDL_GetWindowSurface(s->window);
            if (!surf) return false;
            pixels->assign(static_cast<size_t>(surf->w) * surf->h, 0);
            if (SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, pixels->data(), surf->w * 4) != 0)
                return false;
            *width = surf->w;
            *height = surf->h;
        } else if (s->keepsPicture) {
            int w = 0, h = 0;
            if (!s->canvas || SDL_GetRendererOutputSize(s->renderer, &w, &h) != 0) return false;
            pixels->assign(static_cast<size_t>(w) * h, 0);
            if (SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) != 0)
                return false;
            *width = w;
            *height = h;
        } else {
            // The picture drawn again as a present draws it, read before it is shown.
            int w = 0, h = 0;
            if (!s->texture || SDL_GetRendererOutputSize(s->renderer, &w, &h) != 0) return false;
            SDL_RenderClear(s->renderer);
            SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(s->renderer, &lw, &lh);
            SDL_RenderSetLogicalSize(s->renderer, 0, 0);
            SDL_RenderSetViewport(s->renderer, nullptr);
            pixels->assign(static_cast<size_t>(w) * h, 0);
            const bool ok = SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) == 0;
            SDL_RenderSetLogicalSize(s->renderer, lw, lh);
            if (!ok) return false;
            *width = w;
            *height = h;
        }
        for (uint32_t& p : *pixels) p &= 0xFFFFFFu;
        return true;
    }

    std::string RendererName(HWND__* wnd) const override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        return s ? s->rendererName : "none";
    }

    bool PresentWaitsForRefresh(HWND__* wnd) const override {
        auto* s = static_cast<SdlWindow*>(wnd->backendData);
        SDL_RendererInfo info;
        // The kept picture is shown by this backend, which does not wait.
        return s && s->renderer && !s->keepsPicture && SDL_GetRendererInfo(s->renderer, &info) == 0 &&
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
        const int answer = RunNativeBox(text, caption, type, s ? s->window : nullptr);
        // The box had the keyboard: it goes back to the game's window.
        HWND__* main = owner ? owner : MainWindow();
        if (auto* m = main ? static_cast<SdlWindow*>(main->backendData) : nullptr;
            m && m->window && (SDL_GetWindowFlags(m->window) & SDL_WINDOW_SHOWN)) {
            SDL_RaiseWindow(m->window);
            if (XWithoutWindowManager(m->window)) SDL_SetWindowInputFocus(m->window);
        }
        return answer;
    }

    bool IsHeadless() const override { return false; }

private:
    void PresentTexture(HWND__* wnd, SdlWindow* s, const RECT* changed, size_t count) {
        const int fw = wnd->frameWidth, fh = wnd->frameHeight;
        if (!s->texture || s->texWidth != fw || s->texHeight != fh) {
            if (s->texture) SDL_DestroyTexture(s->texture);
            s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
            s->texWidth = fw;
            s->texHeight = fh;
            SDL_RenderSetLogicalSize(s->renderer, fw, fh);
            changed = nullptr;
        }
        if (!s->texture) return;
        const RECT all{0, 0, fw, fh};
        if (!changed) {
            changed = &all;
            count = 1;
        }
        for (size_t i = 0; i < count; ++i) {
            const RECT& c = changed[i];
            const SDL_Rect r{c.left, c.top, c.right - c.left, c.bottom - c.top};
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_UpdateTexture(s->texture, &r, &wnd->lastFrame[static_cast<size_t>(r.y) * fw + r.x], fw * 4);
            ++counts_.areas;
            counts_.framePixels += int64_t{r.w} * r.h;
        }
        // The whole picture is drawn again: the renderer's scaling does it.
        SDL_RenderClear(s->renderer);
        SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
        SDL_RenderPresent(s->renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(s->renderer, &w, &h);
        counts_.windowPixels += int64_t{w} * h;
        ++counts_.presents;
    }

    // Scales the changed areas of the frame into the canvas, and has the
    // renderer copy and show only the window's pixels they cover: its own
    // present would draw and send the whole window.
    void PresentKept(HWND__* wnd, SdlWindow* s, const RECT* changed, size_t count) {
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(s->renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
        const int fw = wnd->frameWidth, fh = wnd->frameHeight;
        if (!s->canvas || !s->texture || s->canvas->w != ow || s->canvas->h != oh || fw != s->frameW ||
            fh != s->frameH) {
            if (s->texture) SDL_DestroyTexture(s->texture);
            if (s->canvas) SDL_FreeSurface(s->canvas);
            s->canvas = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
            s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ow, oh);
            if (!s->canvas || !s->texture) {
                if (s->canvas) SDL_FreeSurface(s->canvas);
                if (s->texture) SDL_DestroyTexture(s->texture);
                s->canvas = nullptr;
                s->texture = nullptr;
                return;
            }
            s->frameW = fw;
            s->frameH = fh;
            s->place = Place(fw, fh, ow, oh);
            s->columns = Taps(fw, s->place.w);
            s->rows = Taps(fh, s->place.h);
            changed = nullptr;
        }
        const RECT all{0, 0, fw, fh};
        const bool whole = !changed;
        if (whole) {
            SDL_FillRect(s->canvas, nullptr, 0);
            changed = &all;
            count = 1;
        }
        s->pushed.clear();
        ScaleAreas(wnd, s, s->canvas, changed, count);
        if (whole) {
            SDL_UpdateTexture(s->texture, nullptr, s->canvas->pixels, s->canvas->pitch);
            SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
            SDL_RenderPresent(s->renderer);
        } else {
            if (s->pushed.empty()) return;
            for (const SDL_Rect& r : s->pushed) {
                const auto* from = static_cast<const uint8_t*>(s->canvas->pixels) +
                                   static_cast<size_t>(r.y) * s->canvas->pitch + static_cast<size_t>(r.x) * 4;
                SDL_UpdateTexture(s->texture, &r, from, s->canvas->pitch);
                SDL_RenderCopy(s->renderer, s->texture, &r, &r);
            }
            // The renderer draws into the window surface: drawn, it is shown
            // where it changed.
            SDL_RenderFlush(s->renderer);
            SDL_UpdateWindowSurfaceRects(s->window, s->pushed.data(), static_cast<int>(s->pushed.size()));
        }
        ++counts_.presents;
    }

    // The changed areas of the frame scaled into the picture `surf`; the
    // picture's rectangles they cover are added to `pushed`.
    void ScaleAreas(const HWND__* wnd, SdlWindow* s, SDL_Surface* surf, const RECT* changed, size_t count) {
        const int fw = wnd->frameWidth, fh = wnd->frameHeight;
        for (size_t i = 0; i < count; ++i) {
            const RECT& c = changed[i];
            const int x0 = std::max<int>(0, c.left), x1 = std::min<int>(fw, c.right);
            const int y0 = std::max<int>(0, c.top), y1 = std::min<int>(fh, c.bottom);
            if (x0 >= x1 || y0 >= y1) continue;
            int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
            Span(s->columns, x0, x1, &i0, &i1);
            Span(s->rows, y0, y1, &j0, &j1);
            if (i0 >= i1 || j0 >= j1) continue;
            Scale(wnd, s, surf, i0, i1, j0, j1);
            ++counts_.areas;
            counts_.framePixels += int64_t{x1 - x0} * (y1 - y0);
            counts_.windowPixels += int64_t{i1 - i0} * (j1 - j0);
            s->pushed.push_back(SDL_Rect{s->place.x + i0, s->place.y + j0, i1 - i0, j1 - j0});
        }
    }

    // Scales the changed areas of the frame into the window's picture and
    // pushes only the window's pixels they cover.
    void PresentSurface(HWND__* wnd, SdlWindow* s, const RECT* changed, size_t count) {
        SDL_Surface* surf = SDL_GetWindowSurface(s->window);
        if (!surf || surf->w <= 0 || surf->h <= 0) return;
        const int fw = wnd->frameWidth, fh = wnd->frameHeight;
        if (surf != s->surface || surf->w != s->surfaceW || surf->h != s->surfaceH || fw != s->frameW ||
            fh != s->frameH) {
            s->surface = surf;
            s->surfaceW = surf->w;
            s->surfaceH = surf->h;
            s->frameW = fw;
            s->frameH = fh;
            s->place = Place(fw, fh, surf->w, surf->h);
            s->columns = Taps(fw, s->place.w);
            s->rows = Taps(fh, s->place.h);
            changed = nullptr;
        }
        const RECT all{0, 0, fw, fh};
        if (!changed) {
            SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 0, 0));
            changed = &all;
            count = 1;
        }
        s->pushed.clear();
        ScaleAreas(wnd, s, surf, changed, count);
        if (changed == &all) {
            SDL_UpdateWindowSurface(s->window);
        } else if (!s->pushed.empty()) {
            SDL_UpdateWindowSurfaceRects(s->window, s->pushed.data(), static_cast<int>(s->pushed.size()));
        } else {
            return;
        }
        ++counts_.presents;
    }

    // Picture columns [i0, i1) and rows [j0, j1) of the frame's place.
    static void Scale(const HWND__* wnd, SdlWindow* s, SDL_Surface* surf, int i0, int i1, int j0, int j1) {
        const uint32_t* frame = wnd->lastFrame.data();
        const size_t fw = static_cast<size_t>(wnd->frameWidth);
        const bool direct = SameLayout(surf);
        const int w = i1 - i0;
        if (!direct) s->scratch.resize(static_cast<size_t>(w));
        const bool unscaled = s->place.w == wnd->frameWidth && s->place.h == wnd->frameHeight;
        // Frame rows scaled across once, kept while the picture's rows fall between them.
        int kept[2] = {-1, -1};
        for (auto& row : s->across) row.resize(static_cast<size_t>(w));
        const Tap* tx = &s->columns[static_cast<size_t>(i0)];
        auto across = [&](int index, int keep) -> const uint32_t* {
            for (int k = 0; k < 2; ++k)
                if (kept[k] == index) return s->across[k].data();
            const int k = kept[0] == keep ? 1 : 0;
            const uint32_t* from = frame + static_cast<size_t>(index) * fw;
            uint32_t* to = s->across[k].data();
            for (int i = 0; i < w; ++i) to[i] = Lerp(from[tx[i].index], from[tx[i].next], tx[i].weight);
            kept[k] = index;
            return to;
        };
        for (int j = j0; j < j1; ++j) {
            uint32_t* out = direct ? reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) +
                                                                 static_cast<size_t>(s->place.y + j) * surf->pitch) +
                                         s->place.x + i0
                                   : s->scratch.data();
            const Tap& ty = s->rows[static_cast<size_t>(j)];
            if (unscaled) {
                std::memcpy(out, frame + static_cast<size_t>(ty.index) * fw + i0, static_cast<size_t>(w) * 4);
            } else {
                const uint32_t* top = across(ty.index, ty.next);
                if (ty.weight == 0) std::memcpy(out, top, static_cast<size_t>(w) * 4);
                else Down(top, across(ty.next, ty.index), ty.weight, w, out);
            }
            if (!direct) {
                void* to = static_cast<uint8_t*>(surf->pixels) + static_cast<size_t>(s->place.y + j) * surf->pitch +
                           static_cast<size_t>(s->place.x + i0) * surf->format->BytesPerPixel;
                SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, s->scratch.data(), w * 4, surf->format->format, to,
                                  surf->pitch);
            }
        }
    }

    // out = Lerp(top, bottom, weight) for each pixel, four at a time where it can.
    static void Down(const uint32_t* top, const uint32_t* bottom, unsigned weight, int n, uint32_t* out) {
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i wb = _mm_set1_epi16(static_cast<short>(weight));
        const __m128i wt = _mm_set1_epi16(static_cast<short>(256 - weight));
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        for (; i + 4 <= n; i += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
            const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wt),
                                                            _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb)),
                                              8);
            const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wt),
                                                            _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb)),
                                              8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
        }
#endif
        for (; i < n; ++i) out[i] = Lerp(top[i], bottom[i], weight);
    }

    // Window coordinates into the frame's, where this backend scales the
    // frame itself (a renderer that scales gives them in the frame's already).
    void ToFrame(const HWND__* wnd, int* x, int* y) const {
        auto* s = static_cast<const SdlWindow*>(wnd->backendData);
        if (!s || (s->renderer && !s->keepsPicture) || s->place.w <= 0 || s->place.h <= 0 || s->frameW <= 0 ||
            s->frameH <= 0)
            return;
        auto map = [](int v, int origin, int size, int frame) {
            const int64_t n = (int64_t{v} - origin) * frame;
            return static_cast<int>(n >= 0 ? n / size : -((-n + size - 1) / size));
        };
        *x = map(*x, s->place.x, s->place.w, s->frameW);
        *y = map(*y, s->place.y, s->place.h, s->frameH);
    }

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
            case SDL_WINDOWEVENT: {
                // Another window of the program (a native box) is not the game's.
                const auto* s = static_cast<SdlWindow*>(wnd->backendData);
                if (s && s->window && SDL_GetWindowID(s->window) != e.window.windowID) break;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    // The locks may have changed while another window had the keyboard.
                    const SDL_Keymod mod = SDL_GetModState();
                    SetKeyToggled(VK_CAPITAL, (mod & KMOD_CAPS) != 0);
                    SetKeyToggled(VK_NUMLOCK, (mod & KMOD_NUM) != 0);
                    SetKeyToggled(VK_SCROLL, (mod & KMOD_SCROLL) != 0);
                    SetWindowActive(wnd, true);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Without a window manager nobody would hand the keyboard
                    // back: a shown window stays active, and takes the keyboard
                    // where no window holds it (a box gone, the window mapped again).
                    if (s && s->window && XWithoutWindowManager(s->window)) KeepKeyboard(s->window);
                    else SetWindowActive(wnd, false);
                }
                if ((e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED) && s &&
                    s->window && XWithoutWindowManager(s->window))
                    KeepKeyboard(s->window);
                if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                    !wnd->lastFrame.empty())
                    Present(wnd, nullptr, 0);
                break;
            }
            default:
                // Closing the window is ignored, as the program ignores it.
                break;
        }
    }

    static void KeepKeyboard(SDL_Window* window) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && XKeyboardUnheld(window)) SDL_SetWindowInputFocus(window);
    }

    // SDL gives the pointer in frame coordinates; over the black bars beside
    // a scaled frame they fall outside it: held at the frame's edge.
    void SetPointer(const HWND__* wnd, int x, int y) {
        ToFrame(wnd, &x, &y);
        const int w = wnd->frameWidth > 0 ? wnd->frameWidth : wnd->width;
        const int h = wnd->frameHeight > 0 ? wnd->frameHeight : wnd->height;
        lastX_ = x < 0 ? 0 : (w > 0 && x >= w ? w - 1 : x);
        lastY_ = y < 0 ? 0 : (h > 0 && y >= h ? h - 1 : y);
    }

    DisplayCounts counts_;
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
