// The localised-text library: strings by id and its own message boxes.
#pragma once

#include "platform/mfc_string.h"
#include "platform/win_types.h"

// The text behind an id; an empty string when the library has no such text.
CString GetString(UINT id);
// True when the library holds a text for the id.
bool HasString(UINT id);
// Appends the text behind an id to a string.
void CatString(CString& text, UINT id);
// Message boxes of the library, owned by the window given to SetMBWindow.
int MB(UINT textId, UINT captionId, UINT type);
int MB(const char* text, UINT captionId, UINT type);
int MB(const char* text, const char* caption, UINT type);
void SetMBWindow(HWND window);
HWND GetMBWindow();
HINSTANCE GetTxtInstance();
// A length in inches as shown to the user: inches under a yard, feet under
// 30 yards, else yards; full spells the unit out.
void PrintDistance(CString& text, float inches, bool full);

namespace textres {
// Test seam: replaces (or with null removes) the text behind an id; Restore puts the table back.
void OverrideString(UINT id, const char* text);
void RestoreStrings();
}  // namespace textres
