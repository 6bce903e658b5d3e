// A course's text file as the course settings screen shows it: the bytes
// joined into the box's text.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "setup/CourseSettingsShell.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.Add("notes", std::string("Heathfield\r\n\r\nA heath course of eighteen holes.\r\nPar 72.\r\n"));
    seeds.Add("nul", std::string("before\0after\n", 13));
    seeds.Add("long", std::string(300, 'x') + "\n" + std::string(300, 'y'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = CourseSettingsShell::JoinReadme(reinterpret_cast<const char*>(data), size);
    // Bounded, and nothing in it that would cut the box's text short.
    if (text.size() > CourseSettingsShell::kMaxReadme || text.size() > size) std::abort();
    if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos) std::abort();
    return 0;
}
