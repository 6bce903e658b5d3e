// Names joined to a folder: what stays a file of the folder and what not.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace {

// The folder a program path names its last part in, as the file layer
// resolves it.
std::string FolderOf(const std::string& programPath) {
    char full[4096];
    char* part = nullptr;
    if (GetFullPathNameA(programPath.c_str(), sizeof full, full, &part) == 0 || !part) return "?";
    return std::string(full, part);
}

TEST(FileNames, DotsInsideANameAreOrdinaryAndOnlyNamesThatLeaveTheFolderAreRefused) {
    const struct {
        std::string name;
        bool stays;
    } cases[] = {
        {"Round 1..2", true}, {"x..", true},   {"..x", true},     {"...", true},   {"v2.", true},
        {".hidden", true},    {"a b", true},   {"O'Neil", true},  {"Zo\xeb", true},
        {"", false},          {".", false},    {"..", false},     {"../x", false}, {"a/b", false},
        {"a\\b", false},      {"..\\x", false}, {"C:x", false},   {"a\tb", false}, {"a\nb", false},
        {"\x7f", false},
    };
    const std::string folder = FolderOf("Save\\x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stays, platform::StaysInFolder(c.name.c_str()));
        // An accepted name is a file of the folder it is joined to.
        if (c.stays) EXPECT_EQ(folder, FolderOf("Save\\" + c.name));
    }
    EXPECT_FALSE(platform::StaysInFolder(nullptr));
}

}  // namespace
