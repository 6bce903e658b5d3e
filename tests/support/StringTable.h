// The program's string table from a test.
#pragma once

#include <string>

#include "engine/TextRes.h"

namespace testing_support {

// The text of one string by its number.
inline std::string StringOf(unsigned id) { return static_cast<const char*>(GetString(id)); }

}  // namespace testing_support
