// Mouse cursors: the system cursors and the program's own cursor resources.
// A cursor handle names one cursor; SetCursor records it (and shows it on the
// SDL display).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))

// System cursors (LoadCursorA with no module).
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)

// A system cursor when the module is null; otherwise one of the program's
// cursor resources (11006 to 11008) from the program's own module. Null for
// anything else.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
// Makes the cursor current; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace platform {
// The resource id a cursor handle was loaded with (0 for null).
int CursorId(HCURSOR cursor);
// True when the handle is a system cursor.
bool IsSystemCursor(HCURSOR cursor);
}  // namespace platform
