// A course's text file as the course settings screen shows it: the bytes
// joined into the box's text, and the same bytes as a file read in pieces.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "setup/CourseSettingsShell.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.Add("notes", std::string("Heathfield\r\n\r\nA heath course of eighteen holes.\r\nPar 72.\r\n"));
    seeds.Add("unix", std::string("Heathfield\n\nPar 72.\n"));
    seeds.Add("nul", std::string("before\0after\n", 13));
    seeds.Add("long", std::string(300, 'x') + "\n" + std::string(300, 'y'));
    seeds.Add("empty", std::string());
    seeds.Add("only-cr", std::string(600, '\r'));
    // Around the box's bound, and around the reader's 255-byte pieces.
    const size_t cap = CourseSettingsShell::kMaxReadme;
    seeds.Add("at-bound", std::string(cap, 'a'));
    seeds.Add("past-bound", std::string(cap + 300, 'b'));
    std::string crlf;
    while (crlf.size() < cap + 600) crlf += "A line of the course notes.\r\n";
    seeds.Add("crlf-past-bound", crlf);
    seeds.Add("piece", std::string(255, 'p'));
    seeds.Add("piece-and-one", std::string(256, 'q'));
    seeds.Add("latin1", std::string("Caf\xE9 \xA9 2003\r\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string text = CourseSettingsShell::JoinReadme(bytes, size);
    // Bounded, and nothing in it that would cut the box's text short.
    if (text.size() > CourseSettingsShell::kMaxReadme || text.size() > size) std::abort();
    if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos) std::abort();

    // As a file: read in pieces, it gives a start of the same text.
    static const std::string path = fuzz::TempPath("Readme.txt");
    if (!fuzz::WriteFile(path, data, size)) std::abort();
    std::string read;
    if (!CourseSettingsShell::ReadReadme(path.c_str(), &read)) std::abort();
    if (read.size() > text.size() || text.compare(0, read.size(), read) != 0) std::abort();
    // Whole when the file is shorter than the bound.
    if (size < CourseSettingsShell::kMaxReadme && read != text) std::abort();
    if (CourseSettingsShell::ReadReadme(fuzz::TempPath("Missing.txt").c_str(), &read)) std::abort();
    return 0;
}
