// The clipboard, text format only. Headless it is a store in memory; with
// the SDL display it is the desktop's clipboard.
#pragma once

#include <string>

#include "platform/win_types.h"

constexpr UINT CF_TEXT = 1;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_DDESHARE = 0x2000;

// Memory handles from GlobalAlloc are plain pointers here: locking answers
// the memory itself.
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);

// One opener at a time; false while another has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops the clipboard's contents; the clipboard must be open.
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// Puts NUL-terminated text (memory from GlobalAlloc) on the open clipboard.
// On success the clipboard owns the memory (it is freed here); on failure
// it stays the caller's and null is returned.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// The clipboard's text as NUL-terminated memory owned by the clipboard,
// valid until the clipboard changes; null when it holds no text or is not open.
HANDLE GetClipboardData(UINT format);

namespace platform {
// Whole operations for the platform's own use and tests.
bool SetClipboardText(const std::string& text);
bool GetClipboardText(std::string* text);
// Empties the in-memory clipboard and closes it (tests).
void ResetClipboard();
}  // namespace platform
