#include "platform/cursor.h"

#include <SDL.h>

#include <map>
#include <utility>

#include "platform/win_api.h"

namespace {

struct CursorRecord {
    int id;
    bool system;
};

constexpr int kSystemCursors[] = {32512, 32513, 32514, 32642, 32643, 32644, 32645, 32646, 32648, 32649};
constexpr int kProgramCursors[] = {11006, 11007, 11008};

template <size_t N>
bool Contains(const int (&ids)[N], int id) {
    for (int v : ids)
        if (v == id) return true;
    return false;
}

CursorRecord* Record(int id, bool system) {
    static std::map<std::pair<int, bool>, CursorRecord> records;
    auto [it, added] = records.try_emplace({id, system}, CursorRecord{id, system});
    return &it->second;
}

HCURSOR current = nullptr;

SDL_SystemCursor SdlCursorFor(const CursorRecord* r) {
    if (!r->system) return SDL_SYSTEM_CURSOR_HAND;
    switch (r->id) {
        case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
        case 32514: return SDL_SYSTEM_CURSOR_WAIT;
        case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
        case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
        case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
        case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
        case 32648: return SDL_SYSTEM_CURSOR_NO;
        case 32649: return SDL_SYSTEM_CURSOR_HAND;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Shows the cursor on the SDL display; nothing to do headless.
void ShowOnDisplay(const CursorRecord* r) {
    if (!r || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    static std::map<SDL_SystemCursor, SDL_Cursor*> made;
    SDL_SystemCursor kind = SdlCursorFor(r);
    SDL_Cursor*& c = made[kind];
    if (!c) c = SDL_CreateSystemCursor(kind);
    if (c) SDL_SetCursor(c);
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
    uintptr_t value = reinterpret_cast<uintptr_t>(name);
    if (value == 0 || value > 0xFFFF) return nullptr;  // named cursors: none here
    int id = static_cast<int>(value);
    if (!module) return Contains(kSystemCursors, id) ? Record(id, true) : nullptr;
    if (module == GetModuleHandleA(nullptr) && Contains(kProgramCursors, id)) return Record(id, false);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    current = cursor;
    ShowOnDisplay(static_cast<CursorRecord*>(cursor));
    return previous;
}

HCURSOR GetCursor() { return current; }

namespace platform {

int CursorId(HCURSOR cursor) { return cursor ? static_cast<CursorRecord*>(cursor)->id : 0; }

bool IsSystemCursor(HCURSOR cursor) { return cursor && static_cast<CursorRecord*>(cursor)->system; }

}  // namespace platform
