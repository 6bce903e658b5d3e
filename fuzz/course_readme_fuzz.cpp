// A course's text file as the course settings screen shows it. The input's
// first line is the name the course gives its text file (a program path, any
// case, either slash); the rest is the file, which lies in the working folder
// as Courses/Heathfield/Readme.txt. The bytes are joined into the box's text,
// and the file is read in pieces through the name given.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/files.h"
#include "setup/CourseSettingsShell.h"

namespace {

constexpr const char* kFile = "Courses/Heathfield/Readme.txt";

std::string WithName(const std::string& name, const std::string& text) { return name + "\n" + text; }

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    const std::string name = "Courses\\Heathfield\\Readme.txt";
    seeds.Add("notes", WithName(name, "Heathfield\r\n\r\nA heath course of eighteen holes.\r\nPar 72.\r\n"));
    seeds.Add("unix", WithName("courses/HEATHFIELD/readme.TXT", "Heathfield\n\nPar 72.\n"));
    seeds.Add("dots", WithName(".\\Courses\\.\\Heathfield\\\\Readme.txt", "Par 72.\n"));
    seeds.Add("missing", WithName("Courses\\Heathfield\\Notes.txt", "Par 72.\n"));
    seeds.Add("folder", WithName("Courses\\Heathfield", "Par 72.\n"));
    seeds.Add("nul", WithName(name, std::string("before\0after\n", 13)));
    seeds.Add("long", WithName(name, std::string(300, 'x') + "\n" + std::string(300, 'y')));
    seeds.Add("empty", WithName(name, std::string()));
    seeds.Add("only-cr", WithName(name, std::string(600, '\r')));
    // Around the box's bound, and around the reader's 255-byte pieces.
    const size_t cap = CourseSettingsShell::kMaxReadme;
    seeds.Add("at-bound", WithName(name, std::string(cap, 'a')));
    seeds.Add("past-bound", WithName(name, std::string(cap + 300, 'b')));
    std::string crlf;
    while (crlf.size() < cap + 600) crlf += "A line of the course notes.\r\n";
    seeds.Add("crlf-past-bound", WithName(name, crlf));
    seeds.Add("piece", WithName(name, std::string(255, 'p')));
    seeds.Add("piece-and-one", WithName(name, std::string(256, 'q')));
    seeds.Add("latin1", WithName(name, std::string("Caf\xE9 \xA9 2003\r\n")));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool folders = (mkdir("Courses", 0755), mkdir("Courses/Heathfield", 0755), true);
    (void)folders;
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
    const size_t nameSize = newline ? static_cast<size_t>(newline - bytes) : 0;
    const std::string name(bytes, nameSize);
    // Names stay inside the working folder, and are names (no NULs).
    if (name.find("..") != std::string::npos || name.find('\0') != std::string::npos) return 0;
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return 0;
    data += newline ? nameSize + 1 : 0;
    size -= newline ? nameSize + 1 : 0;
    bytes = reinterpret_cast<const char*>(data);

    std::string text = CourseSettingsShell::JoinReadme(bytes, size);
    // Bounded, and nothing in it that would cut the box's text short.
    if (text.size() > CourseSettingsShell::kMaxReadme || text.size() > size) std::abort();
    if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos) std::abort();

    // As a file: read in pieces, it gives a start of the same text.
    if (!fuzz::WriteFile(kFile, data, size)) std::abort();
    std::string read;
    const bool found = CourseSettingsShell::ReadReadme(name.c_str(), &read);
    if (read.size() > CourseSettingsShell::kMaxReadme) std::abort();
    if (platform::ToPosixPath(name.c_str()) == kFile) {
        if (!found) std::abort();
        if (read.size() > text.size() || text.compare(0, read.size(), read) != 0) std::abort();
        // Whole when the file is shorter than the bound.
        if (size < CourseSettingsShell::kMaxReadme && read != text) std::abort();
    }
    if (CourseSettingsShell::ReadReadme("Courses\\Missing.txt", &read)) std::abort();
    return 0;
}
