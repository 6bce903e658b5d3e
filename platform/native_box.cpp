// The platform's message box on a display, drawn with the program's own
// text into a window of its own (see native_box.h).
#include "platform/native_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/framebuffer.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"

namespace platform::detail {
namespace {

constexpr int kOuter = 16;         // the least room between the box and the screen's edges
constexpr int kPad = 20;           // around the text
constexpr int kMaxTextWidth = 640;  // a readable measure on a large screen
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
constexpr uint32_t kFace = 0xFFF0F0F0u;
constexpr uint32_t kInk = 0xFF000000u;
constexpr uint32_t kButtonFace = 0xFFE1E1E1u;
constexpr uint32_t kButtonPressed = 0xFFCCE4F7u;
constexpr uint32_t kButtonEdge = 0xFF707070u;
constexpr uint32_t kDefaultEdge = 0xFF0078D7u;

FontSpec BoxFont() {
    FontSpec f;
    f.height = 15;
    return f;
}

struct ButtonSet {
    int id;
    const char* label;
};

std::vector<ButtonSet> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

int Width(const std::string& s) {
    int w = 0;
    if (s.empty() || !MeasureText(s.data(), static_cast<int>(s.size()), BoxFont(), &w, nullptr)) return 0;
    return w;
}

// The longest head of a word that fits, cut after a path separator where
// one lets it (at least one character, so that every word moves on).
size_t FittingHead(const std::string& word, int maxWidth) {
    size_t fit = 1;
    while (fit < word.size() && Width(word.substr(0, fit + 1)) <= maxWidth) ++fit;
    if (fit >= word.size()) return fit;
    for (size_t i = fit; i > 1; --i)
        if (word[i - 1] == '/' || word[i - 1] == '\\') return i;
    return fit;
}

// Lines of at most maxWidth: paragraphs at the line breaks, words at the
// spaces, and a word wider than a line in pieces.
std::vector<std::string> Wrap(const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        std::string line;
        size_t i = 0;
        bool any = false;
        while (i < para.size()) {
            size_t stop = para.find(' ', i);
            if (stop == std::string::npos) stop = para.size();
            std::string word = para.substr(i, stop - i);
            i = stop + 1;
            if (word.empty()) continue;
            while (!word.empty()) {
                const std::string trial = line.empty() ? word : line + " " + word;
                if (Width(trial) <= maxWidth) {
                    line = trial;
                    word.clear();
                } else if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                } else {
                    const size_t head = FittingHead(word, maxWidth);
                    lines.push_back(word.substr(0, head));
                    word.erase(0, head);
                }
            }
            any = true;
        }
        if (any || !para.empty() || end < text.size()) lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void Draw(FrameBuffer& fb, const NativeBoxLayout& box, int pressed) {
    fb.Fill(nullptr, kFace);
    const FontSpec font = BoxFont();
    int y = box.textRect.top;
    for (const std::string& line : box.lines) {
        RECT r{box.textRect.left, y, box.textRect.right, y + box.lineHeight};
        fb.DrawText(line.data(), static_cast<int>(line.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, font, kInk);
        y += box.lineHeight;
    }
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const NativeBoxButton& b = box.buttons[i];
        fb.Fill(&b.rect, static_cast<int>(i) == pressed ? kButtonPressed : kButtonFace);
        fb.FrameRect(b.rect, i == 0 ? kDefaultEdge : kButtonEdge);
        if (i == 0) {
            RECT inner{b.rect.left + 1, b.rect.top + 1, b.rect.right - 1, b.rect.bottom - 1};
            fb.FrameRect(inner, kDefaultEdge);
        }
        RECT label = b.rect;
        fb.DrawText(b.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, font, kInk);
    }
}

void Present(SDL_Window* window, FrameBuffer& fb) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(fb.Pixels(), fb.Width(), fb.Height(), 32, fb.Pitch() * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!from) return;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(from, nullptr, target, nullptr);
    SDL_FreeSurface(from);
    SDL_UpdateWindowSurface(window);
}

int ButtonAt(const NativeBoxLayout& box, int x, int y) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const RECT& r = box.buttons[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

int KeyOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER || key.scancode == SDL_SCANCODE_KP_ENTER) return VK_RETURN;
    if (key.sym == SDLK_ESCAPE) return VK_ESCAPE;
    return 0;
}

}  // namespace

NativeBoxLayout LayOutNativeBox(const char* text, UINT type, int screenWidth, int screenHeight) {
    NativeBoxLayout box;
    const std::vector<ButtonSet> set = ButtonsOf(type);
    const int rowWidth = static_cast<int>(set.size()) * kButtonWidth + (static_cast<int>(set.size()) - 1) * kButtonGap;
    const int room = std::max(rowWidth, screenWidth - 2 * kOuter - 2 * kPad);
    const int maxText = std::min(kMaxTextWidth, room);
    box.lines = Wrap(text ? text : "", maxText);
    box.lineHeight = std::max(1, FontLineHeight(BoxFont()));
    int widest = 0;
    for (const std::string& l : box.lines) widest = std::max(widest, Width(l));
    const int textWidth = std::max(widest, rowWidth);
    box.width = textWidth + 2 * kPad;
    // Lines that would take the box past the screen's bottom are left out.
    const int fixed = 3 * kPad + kButtonHeight;
    const int roomLines = std::max(1, (screenHeight - 2 * kOuter - fixed) / box.lineHeight);
    if (static_cast<int>(box.lines.size()) > roomLines) box.lines.resize(static_cast<size_t>(roomLines));
    const int textHeight = static_cast<int>(box.lines.size()) * box.lineHeight;
    box.height = fixed + textHeight;
    box.textRect = RECT{kPad, kPad, kPad + textWidth, kPad + textHeight};
    int x = (box.width - rowWidth) / 2;
    const int y = box.height - kPad - kButtonHeight;
    for (const ButtonSet& b : set) {
        box.buttons.push_back(NativeBoxButton{b.id, b.label, RECT{x, y, x + kButtonWidth, y + kButtonHeight}});
        x += kButtonWidth + kButtonGap;
    }
    return box;
}

int NativeBoxKeyAnswer(UINT type, int vk) {
    const std::vector<ButtonSet> set = ButtonsOf(type);
    if (vk == VK_RETURN) return set.front().id;
    if (vk != VK_ESCAPE) return 0;
    for (int wanted : {IDCANCEL, IDNO})
        for (const ButtonSet& b : set)
            if (b.id == wanted) return wanted;
    return set.size() == 1 ? set.front().id : 0;
}

int RunNativeBox(const char* text, const char* caption, UINT type, SDL_Window* owner) {
    const int escape = NativeBoxKeyAnswer(type, VK_ESCAPE);
    const int onStop = escape ? escape : IDCANCEL;
    if (StopRequested()) return onStop;
    SDL_Rect screen{0, 0, 1024, 768};
    const int display = owner ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &screen) != 0) SDL_GetDisplayBounds(display, &screen);
    NativeBoxLayout box = LayOutNativeBox(text, type, screen.w, screen.h);
    SDL_Window* window = SDL_CreateWindow(
        Latin1ToUtf8(caption ? caption : "", caption ? static_cast<int>(std::strlen(caption)) : 0).c_str(),
        SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display), box.width, box.height,
        SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window) return DefaultMessageBoxAnswer(type);
    if (owner) SDL_SetWindowModalFor(window, owner);
    SDL_RaiseWindow(window);
    std::fprintf(stderr, "[message box up] %s\n", caption ? caption : "");
    const Uint32 id = SDL_GetWindowID(window);
    // Keys held down as the box comes up (the game's key state, or the
    // display's) answer nothing until they are let go over the box: the
    // display's key state is reset when the keyboard moves to the box, after
    // which a held key's next repeat comes as a new press.
    bool heldEnter = false, heldEscape = false;
    {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        auto down = [&](SDL_Scancode c) { return keys && c < count && keys[c]; };
        heldEnter = GetKeyState(VK_RETURN) < 0 || down(SDL_SCANCODE_RETURN) || down(SDL_SCANCODE_KP_ENTER);
        heldEscape = GetKeyState(VK_ESCAPE) < 0 || down(SDL_SCANCODE_ESCAPE);
    }
    FrameBuffer fb(box.width, box.height, kFace);
    int pressed = -1;
    Draw(fb, box, pressed);
    Present(window, fb);
    // The releases, moves and window events the program's other windows are
    // sent meanwhile go to them afterwards (a button let go over the game's
    // window); presses are the box's, as on a disabled owner.
    std::vector<SDL_Event> others;
    int answer = 0;
    while (!answer) {
        if (StopRequested()) {
            answer = onStop;
            break;
        }
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 50)) continue;
        switch (e.type) {
            case SDL_KEYDOWN: {
                // The box holds the keyboard of every window of the program;
                // a key held since before it opened does not answer it.
                const int vk = KeyOf(e.key.keysym);
                if (e.key.repeat || (vk == VK_RETURN && heldEnter) || (vk == VK_ESCAPE && heldEscape)) break;
                answer = NativeBoxKeyAnswer(type, vk);
                break;
            }
            case SDL_KEYUP:
                if (e.key.windowID == id) {
                    const int vk = KeyOf(e.key.keysym);
                    if (vk == VK_RETURN) heldEnter = false;
                    if (vk == VK_ESCAPE) heldEscape = false;
                }
                // Every release goes on, so no key stays down for the game.
                others.push_back(e);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID != id) others.push_back(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
                pressed = ButtonAt(box, e.button.x, e.button.y);
                Draw(fb, box, pressed);
                Present(window, fb);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID != id) others.push_back(e);
                if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
                if (pressed >= 0 && ButtonAt(box, e.button.x, e.button.y) == pressed)
                    answer = box.buttons[static_cast<size_t>(pressed)].id;
                pressed = -1;
                Draw(fb, box, pressed);
                Present(window, fb);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) {
                    others.push_back(e);
                    break;
                }
                // Closing it is Escape; a box whose Escape answers nothing stays.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = escape;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Present(window, fb);
                break;
            default:
                break;
        }
    }
    SDL_DestroyWindow(window);
    for (SDL_Event& e : others) SDL_PushEvent(&e);
    return answer;
}

}  // namespace platform::detail
