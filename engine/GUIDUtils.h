// GUIDs written as text, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional).
#pragma once

#include "platform/com.h"

class CGUIDUtils {
public:
    // False, with the GUID zeroed, for text that is not exactly one GUID.
    static bool GUIDFromString(const char* text, GUID* guid);
};
