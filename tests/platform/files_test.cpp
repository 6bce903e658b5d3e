// File layer: case-insensitive program paths, folders, listing, copies and INI files.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// "C:\x" style: the temporary folder with backslashes.
std::string Win(const std::string& posix) {
    std::string s = posix;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vo-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        fs::create_directories(dir_ + "/Save");
        WriteText(dir_ + "/Save/game.kvs", "saved");
    }
    void TearDown() override {
        ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_, oldCwd_;
};

TEST_F(FilesTest, ProgramPathsResolveWithoutRegardToCase) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {Win(dir_) + "\\SAVE\\Game.KVS", dir_ + "/Save/game.kvs"},
        {dir_ + "/save\\GAME.kvs", dir_ + "/Save/game.kvs"},
        {Win(dir_) + "\\\\Save\\\\game.kvs", dir_ + "/Save/game.kvs"},
        {Win(dir_) + "\\SAVE\\New\\Sub\\x.txt", dir_ + "/Save/New/Sub/x.txt"},  // the rest doesn't exist
        {Win(dir_) + "\\save\\.\\..\\SAVE", dir_ + "/Save/./../Save"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ToPosixPath(c.in), c.out) << c.in;

    // Relative paths start at the current folder.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    EXPECT_EQ(platform::ToPosixPath("SAVE\\Game.KVS"), "Save/game.kvs");
    FILE* f = platform::OpenFile("save\\GAME.KVS", "rb");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "saved");

    SetLastError(0);
    EXPECT_EQ(platform::OpenFile("Missing\\x.txt", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::OpenFile("Save\\missing.txt", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, FoldersAndAttributes) {
    std::string save = Win(dir_) + "\\SAVE";
    EXPECT_EQ(GetFileAttributesA(save.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((save + "\\GAME.KVS").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA((save + "\\none.kvs").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesA((save + "\\none\\x.kvs").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_FALSE(CreateDirectoryA(save.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA((save + "\\a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA((save + "\\Career").c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(dir_ + "/Save/Career"));

    EXPECT_FALSE(RemoveDirectoryA(save.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryA((save + "\\game.kvs").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_TRUE(RemoveDirectoryA((save + "\\CAREER").c_str()));
    EXPECT_FALSE(fs::exists(dir_ + "/Save/Career"));

    EXPECT_FALSE(DeleteFileA(save.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileA((save + "\\none.kvs").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(DeleteFileA((save + "\\Game.kvs").c_str()));
    EXPECT_FALSE(fs::exists(dir_ + "/Save/game.kvs"));
}

TEST_F(FilesTest, CopyAndMoveNeverLoseTheSource) {
    std::string save = Win(dir_) + "\\SAVE";
    WriteText(dir_ + "/Save/other.kvs", "other");

    EXPECT_FALSE(CopyFileA((save + "\\game.kvs").c_str(), (save + "\\OTHER.KVS").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadText(dir_ + "/Save/other.kvs"), "other");
    // A copy onto itself (under another case) must not empty the file.
    EXPECT_FALSE(CopyFileA((save + "\\game.kvs").c_str(), (save + "\\GAME.KVS").c_str(), FALSE));
    EXPECT_EQ(ReadText(dir_ + "/Save/game.kvs"), "saved");
    EXPECT_TRUE(CopyFileA((save + "\\game.kvs").c_str(), (save + "\\OTHER.KVS").c_str(), FALSE));
    EXPECT_EQ(ReadText(dir_ + "/Save/other.kvs"), "saved");
    EXPECT_TRUE(CopyFileA((save + "\\game.kvs").c_str(), (save + "\\copy.kvs").c_str(), TRUE));
    EXPECT_EQ(ReadText(dir_ + "/Save/copy.kvs"), "saved");
    EXPECT_FALSE(CopyFileA((save + "\\none.kvs").c_str(), (save + "\\x.kvs").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_FALSE(MoveFileA((save + "\\copy.kvs").c_str(), (save + "\\Other.kvs").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileA((save + "\\copy.kvs").c_str(), (save + "\\moved.kvs").c_str()));
    EXPECT_FALSE(fs::exists(dir_ + "/Save/copy.kvs"));
    EXPECT_EQ(ReadText(dir_ + "/Save/moved.kvs"), "saved");
    // A change of case only is a rename.
    EXPECT_TRUE(MoveFileA((save + "\\moved.kvs").c_str(), (save + "\\Moved.KVS").c_str()));
    EXPECT_EQ(ReadText(dir_ + "/Save/Moved.KVS"), "saved");
    EXPECT_FALSE(fs::exists(dir_ + "/Save/moved.kvs"));
}

std::vector<std::string> List(const std::string& pattern, DWORD* error = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    SetLastError(0);
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    do names.push_back(data.cFileName);
    while (FindNextFileA(h, &data));
    if (error) *error = GetLastError();
    FindClose(h);
    return names;
}

TEST_F(FilesTest, FindFilesMatchesWildcardsWithoutRegardToCase) {
    for (const char* name : {"a.kvs", "B.KVS", "ab1.kvs", "c.txt", "readme"}) WriteText(dir_ + "/Save/" + name, "12345");
    fs::create_directories(dir_ + "/Save/sub");
    std::string save = Win(dir_) + "\\SAVE\\";

    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"*.kvs", {"a.kvs", "ab1.kvs", "B.KVS", "game.kvs"}},
        {"*.KVS", {"a.kvs", "ab1.kvs", "B.KVS", "game.kvs"}},
        {"a?1.kvs", {"ab1.kvs"}},
        {"?.kvs", {"a.kvs", "B.KVS"}},
        {"C.TXT", {"c.txt"}},
        {"*e*", {"game.kvs", "readme"}},
        {"*", {".", "..", "a.kvs", "ab1.kvs", "B.KVS", "c.txt", "game.kvs", "readme", "sub"}},
        {"*.*", {".", "..", "a.kvs", "ab1.kvs", "B.KVS", "c.txt", "game.kvs", "readme", "sub"}},
    };
    for (const auto& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(List(save + c.pattern, &error), c.names) << c.pattern;
        EXPECT_EQ(error, ERROR_NO_MORE_FILES) << c.pattern;
    }

    DWORD error = 0;
    EXPECT_TRUE(List(save + "*.none", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(List(Win(dir_) + "\\Missing\\*.kvs", &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);

    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((save + "S*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "sub");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    h = FindFirstFileA((save + "READ*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    FindClose(h);

    // A pattern without a folder lists the current folder.
    ASSERT_EQ(chdir((dir_ + "/Save").c_str()), 0);
    EXPECT_EQ(List("GAME.*"), std::vector<std::string>{"game.kvs"});
}

TEST_F(FilesTest, IniFilesReadAndWrite) {
    std::string ini = Win(dir_) + "\\Bin\\VO2003.ini";
    fs::create_directories(dir_ + "/Bin");
    WriteText(dir_ + "/Bin/VO2003.ini",
              "; settings\r\n[Display]\r\nWidth = 800 \r\nName=\"Quoted value\"\r\n\r\n[Sound]\r\nVolume=5\r\n");
    char buf[64];

    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Display", "Width", "x", "800"},
        {"DISPLAY", "width", "x", "800"},
        {"Display", "Name", "", "Quoted value"},
        {"Display", "Volume", "none  ", "none"},  // other section; default trimmed
        {"Missing", "Width", nullptr, ""},
    };
    for (const auto& c : cases) {
        DWORD n = GetPrivateProfileStringA(c.section, c.key, c.def, buf, sizeof buf, ini.c_str());
        EXPECT_STREQ(buf, c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(n, std::strlen(c.expected));
    }
    EXPECT_EQ(GetPrivateProfileStringA("Display", "Name", "", buf, 4, ini.c_str()), 3u);
    EXPECT_STREQ(buf, "Quo");
    EXPECT_EQ(GetPrivateProfileStringA("A", "B", "fallback", buf, sizeof buf, (Win(dir_) + "\\none.ini").c_str()), 8u);
    EXPECT_STREQ(buf, "fallback");
    // Key and section lists.
    DWORD n = GetPrivateProfileStringA("display", nullptr, "", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("Width\0Name\0\0", 12));
    n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("Display\0Sound\0\0", 15));
    // Too small: the last name is cut and two NULs end the buffer.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 12, ini.c_str()), 10u);
    EXPECT_EQ(std::string(buf, 12), std::string("Display\0So\0\0", 12));

    EXPECT_TRUE(WritePrivateProfileStringA("display", "WIDTH", "1024", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Display", "Depth", "32", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Sound", "Volume", nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "Key", "v", ini.c_str()));
    EXPECT_EQ(ReadText(dir_ + "/Bin/VO2003.ini"),
              "; settings\r\n[Display]\r\nWIDTH=1024\r\nName=\"Quoted value\"\r\nDepth=32\r\n\r\n[Sound]\r\n"
              "[New]\r\nKey=v\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("Display", nullptr, nullptr, ini.c_str()));
    GetPrivateProfileStringA("Display", "Width", "gone", buf, sizeof buf, ini.c_str());
    EXPECT_STREQ(buf, "gone");
    GetPrivateProfileStringA("new", "KEY", "", buf, sizeof buf, ini.c_str());
    EXPECT_STREQ(buf, "v");

    // A line break in a value would write another section.
    EXPECT_FALSE(WritePrivateProfileStringA("New", "Key", "x\n[Evil]\nk=1", ini.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A new file is made when its folder exists.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "1", (Win(dir_) + "\\BIN\\new.ini").c_str()));
    EXPECT_EQ(ReadText(dir_ + "/Bin/new.ini"), "[S]\nK=1\n");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "1", (Win(dir_) + "\\none\\new.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// Whole-file reads with a bound of 8 bytes: a file at the bound is read, one
// byte more is refused and says why; no file and a folder are told apart.
TEST_F(FilesTest, WholeFileReadsHoldToTheirBoundAtItsEdge) {
    constexpr size_t kBound = 8;
    struct Case {
        const char* what;
        std::string path;
        platform::WholeFile expect;
        std::string why;  // for a refused file
    };
    WriteText(dir_ + "/empty", "");
    WriteText(dir_ + "/at", std::string(kBound, 'a'));
    WriteText(dir_ + "/over", std::string(kBound + 1, 'o'));
    const Case cases[] = {
        {"empty", dir_ + "/empty", platform::WholeFile::Read, ""},
        {"at the bound", dir_ + "/at", platform::WholeFile::Read, ""},
        {"a byte over", dir_ + "/over", platform::WholeFile::TooLarge, "it holds 9 bytes, more than the 8 its kind can"},
        {"missing", dir_ + "/none", platform::WholeFile::Missing, ""},
        {"a folder", dir_ + "/Save", platform::WholeFile::Unreadable, "it is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "stale", why;
        std::vector<uint8_t> bytes{1};
        EXPECT_EQ(platform::ReadWholeFile(c.path.c_str(), kBound, text, &why), c.expect);
        EXPECT_EQ(platform::ReadWholeFile(c.path.c_str(), kBound, bytes), c.expect);
        if (c.expect == platform::WholeFile::Read) {
            EXPECT_EQ(text, ReadText(c.path));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
        } else {
            EXPECT_EQ(text, "") << "nothing of a refused file is kept";
            EXPECT_TRUE(bytes.empty());
            if (!c.why.empty()) EXPECT_EQ(why, c.why);
        }
    }
}

TEST_F(FilesTest, CurrentFolderAndFullPaths) {
    ASSERT_TRUE(SetCurrentDirectoryA((Win(dir_) + "\\SAVE").c_str()));
    std::string expected = dir_ + "/Save";
    char buf[PATH_MAX];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), expected.size());
    EXPECT_EQ(buf, expected);
    EXPECT_EQ(GetCurrentDirectoryA(3, buf), expected.size() + 1);
    EXPECT_FALSE(SetCurrentDirectoryA("no\\such\\folder"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    char* filePart = nullptr;
    DWORD n = GetFullPathNameA("..\\save\\.\\GAME.KVS", sizeof buf, buf, &filePart);
    EXPECT_EQ(std::string(buf, n), dir_ + "/Save/game.kvs");
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "game.kvs");
    EXPECT_EQ(GetFullPathNameA("GAME.KVS", 4, buf, nullptr), dir_.size() + std::strlen("/Save/game.kvs") + 1);
}

}  // namespace
