// The English texts behind the string ids.
#pragma once

#include <cstddef>

namespace textres {

struct StringEntry {
    unsigned id;
    const char* text;
};

// Sorted by id.
extern const StringEntry kStrings[];
extern const size_t kStringCount;

}  // namespace textres
