// Basic Windows-style types, constants and rectangle helpers used by the program.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using FLOAT = float;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
// BOOL is a plain int and any nonzero value counts as true, so test a result against FALSE or by
// itself, not against TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles. Windows are real objects of the platform; the others are
// small integers or pointers owned by the platform layer.
struct HWND__;
using HWND = HWND__*;
// The handle structs are distinct types, so the compiler refuses an HINSTANCE where an HWND is
// wanted. The handles that are plain void* have no such check.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HANDLE = void*;
struct HHOOK__;
using HHOOK = HHOOK__*;
struct HKEY__;
using HKEY = HKEY__*;
using HGLOBAL = void*;
using HCURSOR = void*;
using HMENU = void*;
using HACCEL = void*;
struct HDC__;
using HDC = HDC__*;  // a drawing context: the frame buffer drawn into

// All bits set, so it is not null: code that takes a HANDLE has to test for both, as CloseHandle
// does.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
// Compares coordinates, not areas: two empty rectangles at different places are unequal.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangle helpers with the Win32 rules: left/top inclusive, right/bottom exclusive.
inline BOOL PtInRect(const RECT* r, POINT p) {
    // With {0, 0, 10, 10} the point (9, 9) is inside and (10, 10) is not; an empty rectangle holds
    // no point.
    return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
inline BOOL SetRect(RECT* r, int l, int t, int rt, int b) {
    r->left = l; r->top = t; r->right = rt; r->bottom = b;
    return TRUE;
}
inline BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL OffsetRect(RECT* r, int dx, int dy) {
    r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
    return TRUE;
}
// Inverted rectangles count as empty too, not just those of zero width or height.
inline BOOL IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }
// Negative amounts shrink, and can turn a rectangle inside out: 0 to 10 with dx -6 becomes 6 to 4,
// which IsRectEmpty reports as empty.
inline BOOL InflateRect(RECT* r, int dx, int dy) {
    r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
    return TRUE;
}
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    // Built in a local, so out may be the same rectangle as a or b. {0, 0, 10, 10} with {5, 5, 20,
    // 20} gives {5, 5, 10, 10}; rectangles that only touch at an edge give an empty one.
    RECT r{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
           a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}
inline BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    // An empty rectangle is left out, or its coordinates would stretch the result; a zeroed one
    // would pull it to the origin. The result is FALSE only when both are empty.
    if (IsRectEmpty(a)) { *out = *b; return !IsRectEmpty(b); }
    if (IsRectEmpty(b)) { *out = *a; return TRUE; }
    RECT r{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
           a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom};
    *out = r;
    return TRUE;
}
inline BOOL EqualRect(const RECT* a, const RECT* b) { return *a == *b; }
inline BOOL CopyRect(RECT* dst, const RECT* src) { *dst = *src; return TRUE; }

// Bits above the low 32 are ignored by both halves, which matters where WPARAM and LPARAM are 64
// bits wide.
inline WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high word is widened before the shift, since a WORD would be promoted to signed int and
// 0x8000 shifted by 16 would not fit. Width 800 and height 600 pack to 0x02580320.
inline DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
inline LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// Going through short brings the sign back: a packed -5 is 0xFFFB and reads as -5, where LOWORD
// alone would give 65531.
inline short GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<uintptr_t>(lp))); }
inline short GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<uintptr_t>(lp))); }
inline short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }

// HRESULT values.
constexpr HRESULT S_OK = 0;
// A success code that is not S_OK: SUCCEEDED accepts it, a comparison with S_OK does not.
constexpr HRESULT S_FALSE = 1;
// Failure codes have the top bit set, so as a signed HRESULT they are negative, which is all that
// SUCCEEDED and FAILED look at.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// Last-error values the program looks at.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
// CreateMutexA sets this while still returning a handle, so the caller must look at the last error
// even when the call succeeded.
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Read it right after the call of interest: a later call may overwrite it, and many functions
// leave it untouched on success.
DWORD GetLastError();
void SetLastError(DWORD err);

// Message-box types and results.
constexpr UINT MB_OK = 0;
constexpr UINT MB_OKCANCEL = 1;
constexpr UINT MB_ABORTRETRYIGNORE = 2;
constexpr UINT MB_YESNOCANCEL = 3;
constexpr UINT MB_YESNO = 4;
constexpr UINT MB_RETRYCANCEL = 5;
// The button set is in the low four bits; a type of 0x24 masks to 4, MB_YESNO.
constexpr UINT MB_TYPEMASK = 0xF;
// Results start at 1, which leaves 0 free for MessageBoxA to read as "no scripted answer".
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Show-window commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
