/*
 * Rejects null, empty, "." and ".." first, then scans for one forbidden byte; the unsigned cast
 * lets bytes above 0x7F pass.
 */
#include "platform/file_names.h"

#include <cstring>

namespace platform {

bool StaysInFolder(const char* name) {
    if (!name || !*name) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

}  // namespace platform
