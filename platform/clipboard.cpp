#include "platform/clipboard.h"

#include <SDL.h>
#include <malloc.h>

#include <cstring>

#include "platform/win_api.h"

namespace {

struct ClipboardState {
    bool open = false;
    bool hasText = false;
    std::string text;     // the in-memory clipboard
    std::string fetched;  // what GetClipboardData handed out last
};

ClipboardState& State() {
    static ClipboardState s;
    return s;
}

bool UseDesktop() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool StoreText(const std::string& text) {
    if (UseDesktop()) return SDL_SetClipboardText(text.c_str()) == 0;
    State().text = text;
    State().hasText = true;
    return true;
}

bool FetchText(std::string* out) {
    if (UseDesktop()) {
        if (!SDL_HasClipboardText()) return false;
        char* t = SDL_GetClipboardText();
        if (!t) return false;
        *out = t;
        SDL_free(t);
        return true;
    }
    if (!State().hasText) return false;
    *out = State().text;
    return true;
}

}  // namespace

void* GlobalLock(HGLOBAL mem) { return mem; }

BOOL GlobalUnlock(HGLOBAL mem) { return FALSE; }  // no lock count is kept

BOOL OpenClipboard(HWND) {
    if (State().open) return FALSE;
    State().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!State().open) return FALSE;
    State().open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!State().open) return FALSE;
    if (UseDesktop()) {
        SDL_SetClipboardText("");
    } else {
        State().text.clear();
        State().hasText = false;
    }
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    if (UseDesktop()) return SDL_HasClipboardText() ? TRUE : FALSE;
    return State().hasText ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    if (!State().open || format != CF_TEXT || !mem) return nullptr;
    // GlobalAlloc memory comes from malloc: never read past its end, even
    // when the text lacks its terminating zero.
    size_t room = malloc_usable_size(mem);
    std::string text(static_cast<const char*>(mem), strnlen(static_cast<const char*>(mem), room));
    if (!StoreText(text)) return nullptr;
    GlobalFree(mem);
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    if (!State().open || format != CF_TEXT) return nullptr;
    if (!FetchText(&State().fetched)) return nullptr;
    return State().fetched.data();
}

namespace platform {

bool SetClipboardText(const std::string& text) { return StoreText(text); }

bool GetClipboardText(std::string* text) { return text && FetchText(text); }

void ResetClipboard() {
    State() = ClipboardState{};
}

}  // namespace platform
