// Opening a web address outside the program with the desktop's URL opener.
#pragma once

#include <string>

namespace platform {
// Only http and https addresses; false in headless runs (no desktop), when
// the address is refused or no opener could be started.
bool OpenWebAddress(const std::string& url);
}  // namespace platform
