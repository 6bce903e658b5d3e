// Registry text store: values, keys, enumeration, persistence and bad files.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    // Changes the process environment at once. The platform code is seen to pick up a new path
    // after ReloadRegistry(), so the tests that swap a path reload after constructing one of
    // these.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        // An empty optional means "unset", which differs from setting an empty string.
        // DefaultLocations relies on this to reach the fallback paths.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Puts back the earlier value, or removes the variable if it did not exist before. Nested
    // objects for the same name therefore unwind correctly, as the inner one is destroyed first
    // and restores what the outer one had set.
    ~EnvVar() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set at construction, so the destructor knows to unset it
    // rather than restore it.
    std::optional<std::string> old_;
};

// Returns an empty string for a file that cannot be opened. Binary mode keeps CR and NUL bytes as
// they are, which the byte-for-byte comparisons need.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The stream closes on return, so the text is on disk before the caller's
// next registry call.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

const char kKey[] = "Software\\Quorline\\Brakmoor Demo\\Interface";

// Gives each test its own temporary folder with a machine file and a user file in it, so no test
// touches the real registry files or sees another test's keys. Neither file exists at the start;
// tests that need one write it before the first registry access.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vo-registry-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        machinePath_ = dir_ + "/machine-registry.txt";
        userPath_ = dir_ + "/config/user/user-registry.txt";  // parent folders don't exist yet
        // emplace builds the guard inside the optional. A temporary copied in would restore the
        // old variable when it was destroyed.
        machineEnv_.emplace("VO_REGISTRY_MACHINE", machinePath_);
        userEnv_.emplace("VO_REGISTRY_USER", userPath_);
        // Has to follow the two variables, so that the stores drop what an earlier test loaded and
        // use the new paths.
        platform::ReloadRegistry();
    }
    // The variables are restored before the reload, so that the stores let go of this test's
    // folder before it is deleted. The error_code overloads keep a failed cleanup from throwing.
    void TearDown() override {
        machineEnv_.reset();
        userEnv_.reset();
        platform::ReloadRegistry();
        std::error_code ec;
        // Gives the owner full access to the folder again before removal, since remove_all must be
        // able to list it and delete its entries.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Creates or opens a key and hands the handle to the caller, who closes it. It uses EXPECT
    // because the ASSERT macros return without a value and can't be used in a function that
    // returns one.
    HKEY Create(HKEY root, const char* sub, DWORD* disposition = nullptr) {
        HKEY h = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                                  disposition),
                  static_cast<LONG>(ERROR_SUCCESS));
        return h;
    }

    std::string dir_, machinePath_, userPath_;
    std::optional<EnvVar> machineEnv_, userEnv_;
};

// One value to store and read back: its name, its type and the exact bytes expected.
struct ValueCase {
    const char* name;
    DWORD type;
    std::vector<uint8_t> data;
};

// Takes the length explicitly because the test strings hold NULs inside and at the end.
// Bytes("a\0b\0\0", 5) keeps all five bytes, where a length taken with strlen would stop at one.
std::vector<uint8_t> Bytes(const char* s, size_t n) { return std::vector<uint8_t>(s, s + n); }

// Stores one value per case, checks the text form of some of them, then drops the memory copy and
// reads every case back from the file. Type, length and bytes must all match, also where the data
// does not suit its type, such as a REG_DWORD of two bytes or a type number with no name.
TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReload) {
    // The cases aim at the limits of a line-based text form: quotes, backslashes and line breaks
    // in a string, a NUL in the middle of one, no data at all, and an empty name.
    const std::vector<ValueCase> cases = {
        {"ScreenWidth", REG_DWORD, {0x00, 0x04, 0x00, 0x00}},
        {"InstallDir", REG_SZ, Bytes("/some/path\0", 11)},
        {"Camera", REG_BINARY, {0x01, 0x02, 0xff, 0x00}},
        {"", REG_SZ, Bytes("default\0", 8)},
        {"Quoted \"name\" \\ here", REG_SZ, Bytes("a \"b\" c\\d\nline2\r\0", 17)},
        {"Expand", REG_EXPAND_SZ, Bytes("%HOME%\0", 7)},
        {"Multi", REG_MULTI_SZ, Bytes("a\0b\0\0", 5)},
        {"Empty", REG_BINARY, {}},
        {"None", REG_NONE, {0x7f}},
        {"EmbeddedNul", REG_SZ, Bytes("ab\0cd\0", 6)},
        {"ShortDword", REG_DWORD, {0x01, 0x02}},
        {"Odd", 0x1234, {0x00, 0x10}},
        {"EveryByte", REG_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}},
    };
    HKEY h = Create(HKEY_CURRENT_USER, kKey);
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExA(h, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  static_cast<LONG>(ERROR_SUCCESS))
            << c.name;
    RegCloseKey(h);

    // The file is read with no explicit flush or reload, so the changes must already be on disk by
    // now.
    std::string text = ReadText(userPath_);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Quorline\\Brakmoor Demo\\Interface]"), std::string::npos);
    // DWORD data is little-endian: the bytes 00 04 00 00 are 0x00000400, or 1024, and the file
    // shows the number, not the byte order.
    EXPECT_NE(text.find("\"ScreenWidth\"=dword:00000400"), std::string::npos);
    // The bytes EF BE AD DE read as the number deadbeef. Four different bytes would expose any
    // wrong swap.
    EXPECT_NE(text.find("\"EveryByte\"=dword:deadbeef"), std::string::npos);
    EXPECT_NE(text.find("\"InstallDir\"=\"/some/path\""), std::string::npos);
    EXPECT_NE(text.find("\"Camera\"=hex:01,02,ff,00"), std::string::npos);
    EXPECT_NE(text.find("@=\"default\""), std::string::npos);

    // Without this the reads below would be answered from memory and would prove nothing about the
    // file.
    platform::ReloadRegistry();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &h), static_cast<LONG>(ERROR_SUCCESS));
    for (const auto& c : cases) {
        // The size is both input and output, so it is set back to the buffer's 64 bytes for each
        // case. The longest case has 17.
        DWORD type = 0, size = 64;
        uint8_t buf[64];
        ASSERT_EQ(RegQueryValueExA(h, c.name, nullptr, &type, buf, &size), static_cast<LONG>(ERROR_SUCCESS))
            << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + size), c.data) << c.name;
    }
    // A null name is the default value too.
    char def[16];
    DWORD size = sizeof def;
    EXPECT_EQ(RegQueryValueExA(h, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(def), &size),
              static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_STREQ(def, "default");
    RegCloseKey(h);
}

// Pins down how the size argument works: it goes in as the buffer's capacity and comes out as the
// bytes needed or written, with the NUL counted for strings.
TEST_F(RegistryTest, QueryFollowsTheSizeProtocol) {
    HKEY h = Create(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(RegSetValueExA(h, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4),
              static_cast<LONG>(ERROR_SUCCESS));
    // Stored without a NUL: one is added.
    ASSERT_EQ(RegSetValueExA(h, "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE*>("xyz"), 3),
              static_cast<LONG>(ERROR_SUCCESS));

    // A null buffer asks only for type and size, so a capacity of 0 is no error here. "abc" with
    // its NUL gives 4.
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(h, "Name", nullptr, &type, nullptr, &size), static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);

    char buf[8] = "#######";
    // One byte short: the call fails, yet it still reports 4, so a caller can enlarge its buffer
    // and ask again.
    size = 3;
    EXPECT_EQ(RegQueryValueExA(h, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
    size = 4;
    EXPECT_EQ(RegQueryValueExA(h, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_STREQ(buf, "abc");

    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(h, "NoNul", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              static_cast<LONG>(ERROR_SUCCESS));
    // Three bytes were stored and four come back, because the added NUL is counted.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buf, "xyz");

    // A buffer with no size is refused, since nothing would say how much may be written to it.
    EXPECT_EQ(RegQueryValueExA(h, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    // A name that does not exist is reported even when only the size is asked for.
    EXPECT_EQ(RegQueryValueExA(h, "Missing", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // Null data with a nonzero count is refused. Null with a count of 0 has to work, because an
    // empty vector, as in the "Empty" case above, may pass exactly that.
    EXPECT_EQ(RegSetValueExA(h, "Bad", 0, REG_BINARY, nullptr, 4), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    RegCloseKey(h);
}

// Each typed read returns a value only if the stored type matches. A wrong type, an absent value
// and an absent key all give nullopt, so callers can't tell these apart.
TEST_F(RegistryTest, ConvenienceCallsReadOnlyTheirOwnType) {
    // No key was created beforehand: the write call makes the whole path itself.
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir",
                                         "/opt/game"));
    ASSERT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, kKey, "Width", 1024));
    ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, kKey, "Blob", {9, 8, 7}));

    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir"),
              "/opt/game");
    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, kKey, "Width"), 1024u);
    EXPECT_EQ(platform::RegReadBinary(HKEY_CURRENT_USER, kKey, "Blob"), (std::vector<uint8_t>{9, 8, 7}));

    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, kKey, "Blob"), std::nullopt);
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, kKey, "Width"), std::nullopt);
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, kKey, "Missing"), std::nullopt);
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, "No\\Such\\Key", "X"), std::nullopt);
}

// Names match in any case but keep the spelling they were created with. The same key is reached
// through three spellings, and enumeration must still show the first.
TEST_F(RegistryTest, KeyAndValueNamesIgnoreCase) {
    DWORD disposition = 0;
    HKEY h = Create(HKEY_CURRENT_USER, "Software\\Quorline\\Brakmoor Demo", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(RegSetValueExA(h, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
              static_cast<LONG>(ERROR_SUCCESS));
    RegCloseKey(h);

    h = Create(HKEY_CURRENT_USER, "SOFTWARE\\quorline\\BRAKMOOR DEMO", &disposition);
    // A second key differing only in case would show up here as newly created.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(h);

    // Opens the parent, so that the enumeration below can show how its child's name is spelled.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\QUORLINE", 0, KEY_READ, &h),
              static_cast<LONG>(ERROR_SUCCESS));
    HKEY same = nullptr;
    // An empty subkey name opens the key behind the handle itself. Enumerating through this second
    // handle proves that it is the same key.
    ASSERT_EQ(RegOpenKeyExA(h, "", 0, KEY_READ, &same), static_cast<LONG>(ERROR_SUCCESS));
    char name[64];
    DWORD len = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(same, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
              static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_STREQ(name, "Brakmoor Demo");  // the case it was created with
    // On success the length leaves out the NUL: "Brakmoor Demo" is 13 characters, though the
    // capacity passed in had to include room for it.
    EXPECT_EQ(len, 13u);
    RegCloseKey(same);
    RegCloseKey(h);

    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, "software\\quorline\\brakmoor demo", "INSTALLDIR"), "x");
}

// Subkeys come back sorted and values in the order they were set, before and after a reload. Code
// that walks a key by index depends on that order not changing.
TEST_F(RegistryTest, EnumerationOrderIsStableAcrossReload) {
    HKEY h = Create(HKEY_CURRENT_USER, "Software\\Enum");
    for (const char* sub : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(h, sub));
    for (const char* value : {"zed", "Mid", "alpha"})
        ASSERT_EQ(RegSetValueExA(h, value, 0, REG_BINARY, reinterpret_cast<const BYTE*>("12"), 2),
                  static_cast<LONG>(ERROR_SUCCESS));
    RegCloseKey(h);

    auto listKeys = [] {
        HKEY k;
        std::vector<std::string> names;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Enum", 0, KEY_READ, &k),
                  static_cast<LONG>(ERROR_SUCCESS));
        char name[32];
        // The count isn't asked for; the index runs up until the call answers ERROR_NO_MORE_ITEMS.
        for (DWORD i = 0;; ++i) {
            // Reset on each pass because the call overwrites it with the length of the name just
            // returned.
            DWORD len = sizeof name;
            LONG rc = RegEnumKeyExA(k, i, name, &len, nullptr, nullptr, nullptr, nullptr);
            if (rc == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) break;
            EXPECT_EQ(rc, static_cast<LONG>(ERROR_SUCCESS));
            names.push_back(name);
        }
        for (DWORD i = 0;; ++i) {
            DWORD len = sizeof name, type = 0, size = 8;
            BYTE data[8];
            LONG rc = RegEnumValueA(k, i, name, &len, nullptr, &type, data, &size);
            if (rc == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) break;
            EXPECT_EQ(rc, static_cast<LONG>(ERROR_SUCCESS));
            EXPECT_EQ(size, 2u);
            // The "=" marks values, so one list can show both kinds and a key can't be mistaken
            // for a value.
            names.push_back(std::string("=") + name);
        }
        RegCloseKey(k);
        return names;
    };
    // Keys were created as beta, Alpha, gamma and come back sorted; values were set as zed, Mid,
    // alpha and stay that way.
    const std::vector<std::string> expected = {"Alpha", "beta", "gamma", "=zed", "=Mid", "=alpha"};
    EXPECT_EQ(listKeys(), expected);
    platform::ReloadRegistry();
    EXPECT_EQ(listKeys(), expected);

    // Buffers too small for the name or the data.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Enum", 0, KEY_READ, &h), static_cast<LONG>(ERROR_SUCCESS));
    char name[4];
    DWORD len = 3;  // "zed" needs 4 with its NUL
    EXPECT_EQ(RegEnumValueA(h, 0, name, &len, nullptr, nullptr, nullptr, nullptr), static_cast<LONG>(ERROR_MORE_DATA));
    // Now the name fits exactly, so the error can come only from the data buffer: it has room for
    // 1 byte and the value has 2.
    len = 4;
    DWORD size = 1;
    BYTE data[1];
    EXPECT_EQ(RegEnumValueA(h, 0, name, &len, nullptr, nullptr, data, &size), static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 2u);
    len = 2;  // "Alpha"
    EXPECT_EQ(RegEnumKeyExA(h, 0, name, &len, nullptr, nullptr, nullptr, nullptr), static_cast<LONG>(ERROR_MORE_DATA));
    // When the name doesn't fit, the length does include the NUL: 5 letters plus 1. After a
    // success it would be 5.
    EXPECT_EQ(len, 6u);
    // There are three subkeys, so index 3 is the first one past the end.
    EXPECT_EQ(RegEnumKeyA(h, 3, name, sizeof name), static_cast<LONG>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(h);
}

// A key that still has subkeys can't be deleted, nor can a root. A deletion must reach the file as
// well, which the checks after the reload show.
TEST_F(RegistryTest, DeletingKeysAndValues) {
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Contacts");
    HKEY child = Create(parent, "Ann");
    // Written by path while a handle to the same key is open; the deletes through that handle
    // below must find the value.
    ASSERT_TRUE(platform::RegWriteString(HKEY_CURRENT_USER, "Software\\Contacts", "Note", "n"));

    // Refused because "Ann" is still below it. The last line of the test deletes the same key once
    // the child is gone.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Contacts"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKeyA(parent, "Nobody"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegDeleteKeyA(parent, "ANN"), static_cast<LONG>(ERROR_SUCCESS));
    // The handle of the deleted key no longer reaches anything.
    EXPECT_EQ(RegSetValueExA(child, "X", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(child);

    EXPECT_EQ(RegDeleteValueA(parent, "note"), static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteValueA(parent, "note"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The empty name means the root itself, which must stay.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(parent);

    platform::ReloadRegistry();
    HKEY h;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Contacts\\Ann", 0, KEY_READ, &h),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, "Software\\Contacts", "Note"), std::nullopt);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Contacts"), static_cast<LONG>(ERROR_SUCCESS));
}

// Handles that were not given out, closed handles and null output pointers must produce error
// codes, not be followed as pointers.
TEST_F(RegistryTest, BadHandlesAndArgumentsAreRefused) {
    HKEY h = nullptr;
    // A made-up number that no create or open call returned.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345));
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(bogus, "x", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegOpenKeyExA(bogus, "x", 0, KEY_READ, &h), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Missing", 0, KEY_READ, &h), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The key is absent as well, but the null output pointer is what gets reported, so arguments
    // are checked before the lookup.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Missing", 0, KEY_READ, nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    h = Create(HKEY_CURRENT_USER, "Software\\Once");
    EXPECT_EQ(RegCloseKey(h), static_cast<LONG>(ERROR_SUCCESS));
    // The handle was released by the line before, so a second close must not succeed.
    EXPECT_EQ(RegCloseKey(h), static_cast<LONG>(ERROR_INVALID_HANDLE));
    // The predefined roots are not handed out by an open call; closing one is accepted and does
    // nothing that later tests would notice.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), static_cast<LONG>(ERROR_SUCCESS));
}

// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT share the machine file and HKEY_CURRENT_USER has the
// user file. The same path is written under two roots with different data, so any mix-up would
// show as the wrong string.
TEST_F(RegistryTest, MachineAndUserKeysLiveInTheirOwnFiles) {
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir", "/m"));
    ASSERT_TRUE(platform::RegWriteString(HKEY_CLASSES_ROOT, "TypeLib", "", "c"));
    ASSERT_TRUE(platform::RegWriteString(HKEY_CURRENT_USER, "Software\\Quorline\\Brakmoor Demo", "InstallDir", "/u"));

    std::string machine = ReadText(machinePath_);
    std::string user = ReadText(userPath_);
    EXPECT_NE(machine.find("[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]"), std::string::npos);
    EXPECT_NE(machine.find("[HKEY_CLASSES_ROOT\\TypeLib]"), std::string::npos);
    EXPECT_EQ(machine.find("HKEY_CURRENT_USER"), std::string::npos);
    EXPECT_NE(user.find("[HKEY_CURRENT_USER\\Software\\Quorline\\Brakmoor Demo]"), std::string::npos);
    EXPECT_EQ(user.find("HKEY_LOCAL_MACHINE"), std::string::npos);
    EXPECT_EQ(user.find("HKEY_CLASSES_ROOT"), std::string::npos);

    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir"), "/m");
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, "Software\\Quorline\\Brakmoor Demo", "InstallDir"), "/u");
    // Sharing a file does not merge the two roots: a machine key can't be found under the classes
    // root.
    EXPECT_EQ(platform::RegReadString(HKEY_CLASSES_ROOT, "Software\\Quorline\\Brakmoor Demo", "InstallDir"),
              std::nullopt);

    // Another user file: the machine keys stay, the user keys are gone.
    EnvVar other("VO_REGISTRY_USER", dir_ + "/other-user.txt");
    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir"), "/m");
    EXPECT_EQ(platform::RegReadString(HKEY_CURRENT_USER, "Software\\Quorline\\Brakmoor Demo", "InstallDir"),
              std::nullopt);
}

// One bad line must cost only itself. The file mixes good and bad lines, and the test checks the
// count in the report, the values that survive, the backup made at the first rewrite, and that the
// rewritten file loads without a report.
TEST_F(RegistryTest, MalformedFileLoadsItsGoodLines) {
    std::string text =
        "; comment\n"
        "\"Orphan\"=dword:00000001\n"                     // no section yet
        "[HKEY_LOCAL_MACHINE\\Software\\Good]\n"
        "\"A\"=dword:0000002a\n"
        "\"B\"=dword:xyz\n"                               // bad number
        "\"C\"=hex:01,0\n"                                // bad byte
        "\"D\"=\"unterminated\n"
        "\"E\"=\"bad escape \\q\"\n"
        "\"F\"=hex(zz):01\n"
        "garbage line\n"
        "\"G\"  =  \"spaced\"  \r\n"
        "[HKEY_CURRENT_USER\\Software\\Wrong File]\n"     // a user key in the machine file
        "\"H\"=dword:00000001\n"
        "[HKEY_NOWHERE\\X]\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Good\n"
        "[HKEY_LOCAL_MACHINE\\Bad\\\\Path]\n"
        "\x01\x02\xff\xfe\n"
        "[hkey_local_machine\\software\\good\\Sub]\n"
        "@=hex:\n"
        "\"I\"=\"" + std::string(100000, 'x') + "\"\n";
    // No reload is needed after this: SetUp's reload left the stores unread, and the file is
    // loaded at the first access below. That is why the error output is captured around that read.
    WriteText(machinePath_, text);

    ::testing::internal::CaptureStderr();
    // 0x2a is 42. This value stands directly before a run of six bad lines.
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Good", "A"), 42u);
    std::string err = ::testing::internal::GetCapturedStderr();
    // The 13 are Orphan, B to F, the garbage line, the user section with its H, the unknown root,
    // the unclosed bracket, the empty path part and the raw bytes. Adding a bad line to the text
    // changes this number.
    EXPECT_NE(err.find("skipped 13 unreadable lines (first at line 2)"), std::string::npos) << err;
    // The first line break must also be the last character, which holds only for a single line of
    // output.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one report per file";

    // Spaces around the "=" and before the CR LF are dropped; the text between the quotes is
    // untouched.
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Good", "G"), "spaced");
    // Present but empty, which is not the same as nullopt. Its section header is in lower case and
    // still leads to the same "Good" key.
    EXPECT_EQ(platform::RegReadBinary(HKEY_LOCAL_MACHINE, "Software\\Good\\Sub", ""), std::vector<uint8_t>{});
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Good\\Sub", "I")->size(), 100000u);
    // A bad value is dropped whole: C does not keep its good first byte 01.
    for (const char* missing : {"B", "C", "D", "E", "F", "Orphan"})
        EXPECT_EQ(platform::RegReadBinary(HKEY_LOCAL_MACHINE, "Software\\Good", missing), std::nullopt) << missing;
    HKEY h;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Wrong File", 0, KEY_READ, &h),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    // The first rewrite keeps the original text beside the file.
    ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Good", "New", 1));
    EXPECT_EQ(ReadText(machinePath_ + ".bak"), text);
    platform::ReloadRegistry();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Good", "New"), 1u);
    // The rewrite left only lines the reader accepts, so nothing is reported this time.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Every kind of line the reader takes, each alone in a machine file with a
// value after it: the value loads and the file is not damaged (no report,
// nothing set aside).
TEST_F(RegistryTest, EveryLineKindTheReaderTakesLoadsWithoutDamage) {
    // The usual section header; cases that need another one spell it out.
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Kinds]\n";
    // A null key means the value is read from "Kinds" under HKEY_CLASSES_ROOT; an empty one means
    // HKEY_LOCAL_MACHINE itself.
    struct Case {
        const char* kind;
        std::string text;
        const char* key;   // where the value is read
        const char* name;  // the value read
        DWORD type;
        std::vector<uint8_t> data;
    } cases[] = {
        {"comment with ;", key + "; a note\n\"V\"=dword:00000001\n", "Software\\Kinds", "V", REG_DWORD, {1, 0, 0, 0}},
        {"comment with #", key + "# a note\n\"V\"=dword:00000001\n", "Software\\Kinds", "V", REG_DWORD, {1, 0, 0, 0}},
        {"indented # comment", "  \t# a note\n" + key + "\"V\"=dword:00000001\n", "Software\\Kinds", "V", REG_DWORD,
         {1, 0, 0, 0}},
        {"# comment holding a key and a value", "#[HKEY_LOCAL_MACHINE\\Other]\n" + key + "#\"V\"=dword:00000002\n\"V\"=dword:00000001\n",
         "Software\\Kinds", "V", REG_DWORD, {1, 0, 0, 0}},
        {"blank and white lines", "\n \t \r\n" + key + "\n\"V\"=dword:00000001\n\n", "Software\\Kinds", "V", REG_DWORD,
         {1, 0, 0, 0}},
        {"lines ending in CR LF", key.substr(0, key.size() - 1) + "\r\n\"V\"=dword:00000001\r\n", "Software\\Kinds", "V",
         REG_DWORD, {1, 0, 0, 0}},
        {"the root key itself", "[HKEY_LOCAL_MACHINE]\n\"V\"=dword:00000001\n", "", "V", REG_DWORD, {1, 0, 0, 0}},
        {"classes root", "[HKEY_CLASSES_ROOT\\Kinds]\n@=\"x\"\n", nullptr, "", REG_SZ, {'x', 0}},
        {"root and key in any case", "[hkey_local_machine\\software\\kinds]\n\"V\"=dword:00000001\n", "Software\\Kinds", "V",
         REG_DWORD, {1, 0, 0, 0}},
        {"deep key", "[HKEY_LOCAL_MACHINE\\A\\B\\C\\D]\n\"V\"=dword:00000001\n", "A\\B\\C\\D", "V", REG_DWORD, {1, 0, 0, 0}},
        {"default value", key + "@=\"text\"\n", "Software\\Kinds", "", REG_SZ, {'t', 'e', 'x', 't', 0}},
        {"string with escapes", key + "\"Na\\\"me\"=\"a\\\\b\\\"c\\nd\\re\"\n", "Software\\Kinds", "Na\"me", REG_SZ,
         {'a', '\\', 'b', '"', 'c', '\n', 'd', '\r', 'e', 0}},
        {"empty string and name", key + "\"\"=\"\"\n", "Software\\Kinds", "", REG_SZ, {0}},
        {"spaces about =", key + "\"V\" \t=\t \"x\"\n", "Software\\Kinds", "V", REG_SZ, {'x', 0}},
        {"dword of one digit", key + "\"V\"=dword:7\n", "Software\\Kinds", "V", REG_DWORD, {7, 0, 0, 0}},
        {"dword in capitals", key + "\"V\"=dword:DEADBEEF\n", "Software\\Kinds", "V", REG_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"hex bytes", key + "\"V\"=hex:00,7f,Ff\n", "Software\\Kinds", "V", REG_BINARY, {0x00, 0x7F, 0xFF}},
        {"hex bytes spaced", key + "\"V\"=hex: 01 , 02 ,03\n", "Software\\Kinds", "V", REG_BINARY, {1, 2, 3}},
        {"no bytes", key + "\"V\"=hex:\n", "Software\\Kinds", "V", REG_BINARY, {}},
        {"typed bytes", key + "\"V\"=hex(7):61,00,00\n", "Software\\Kinds", "V", REG_MULTI_SZ, {'a', 0, 0}},
        {"typed, no bytes", key + "\"V\"=hex(0):\n", "Software\\Kinds", "V", REG_NONE, {}},
    };
    // Taking the damage list also empties it, so reports from other tests can't be counted against
    // the first case.
    platform::TakeRegistryDamage();  // what earlier cases left
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A backup left by an earlier case would make the checks at the end of the loop fail for
        // the wrong case.
        fs::remove(machinePath_ + ".bak");
        WriteText(machinePath_, c.text);
        platform::ReloadRegistry();
        ::testing::internal::CaptureStderr();
        const std::vector<platform::RegistryDamage> damage = platform::TakeRegistryDamage();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(damage.empty()) << damage.front().reason;
        const HKEY root = c.key ? HKEY_LOCAL_MACHINE : HKEY_CLASSES_ROOT;
        HKEY h = nullptr;
        ASSERT_EQ(RegOpenKeyExA(root, c.key ? c.key : "Kinds", 0, KEY_READ, &h), static_cast<LONG>(ERROR_SUCCESS));
        DWORD type = 0, size = 64;
        uint8_t buf[64] = {};
        ASSERT_EQ(RegQueryValueExA(h, c.name, nullptr, &type, buf, &size), static_cast<LONG>(ERROR_SUCCESS));
        RegCloseKey(h);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + size), c.data);
        // Nothing was set aside, and a change writes the file as it is.
        EXPECT_FALSE(fs::exists(machinePath_ + ".bak"));
        // A rewrite is the moment when a damaged file would be copied to ".bak", so the check is
        // repeated after forcing one.
        ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Written", "W", 1));
        EXPECT_FALSE(fs::exists(machinePath_ + ".bak"));
    }
}

// If the store can't be written, the call must fail and memory must return to its earlier state.
// Otherwise the program would see settings that vanish at the next start.
TEST_F(RegistryTest, FailedWriteIsReportedAndUndone) {
    // The user file's folder can't be made: a plain file is in the way.
    WriteText(dir_ + "/blocker", "x");
    EnvVar user("VO_REGISTRY_USER", dir_ + "/blocker/user-registry.txt");
    platform::ReloadRegistry();

    ::testing::internal::CaptureStderr();
    HKEY h = nullptr;
    // Creating a key is a change that is saved by itself, so it already fails here, before any
    // value is set.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    // The empty path puts the value directly in the root, so no key creation is involved and the
    // failure belongs to the value.
    EXPECT_FALSE(platform::RegWriteDword(HKEY_CURRENT_USER, "", "V", 5));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, "", "V"), std::nullopt);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_READ, &h), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

// A file that exists but can't be read must not be treated as an empty store, because the next
// write would then replace the user's settings with almost nothing.
TEST_F(RegistryTest, UnreadableFileIsNotOverwritten) {
    // Permission bits don't stop root from reading, so the condition can't be set up for that
    // user.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    // SetUp only names this folder; normally the registry code creates it at the first write.
    fs::create_directories(fs::path(userPath_).parent_path());
    WriteText(userPath_, "[HKEY_CURRENT_USER\\Keep]\n\"V\"=dword:00000007\n");
    chmod(userPath_.c_str(), 0);
    platform::ReloadRegistry();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::RegWriteDword(HKEY_CURRENT_USER, "Keep", "W", 1));
    ::testing::internal::GetCapturedStderr();
    // Access is restored first, as ReadText would otherwise return an empty string and the
    // comparison would fail.
    chmod(userPath_.c_str(), 0600);
    EXPECT_EQ(ReadText(userPath_), "[HKEY_CURRENT_USER\\Keep]\n\"V\"=dword:00000007\n");
}

// A store far too large is moved aside; where it cannot be (a folder holds
// its ".bak" name) it stays as it is and nothing is written over it.
TEST_F(RegistryTest, OversizedStoreThatCannotBeMovedAsideIsNotOverwritten) {
    // 16777217 bytes, one more than 16 MiB.
    constexpr off_t kOversized = (16 << 20) + 1;
    platform::TakeRegistryDamage();  // what earlier cases left
    const std::string head = "[HKEY_LOCAL_MACHINE\\Keep]\n";
    WriteText(machinePath_, head);
    // truncate also lengthens a file, filling it with zero bytes, so the large store needs no
    // large write.
    ASSERT_EQ(0, truncate(machinePath_.c_str(), kOversized));
    // A folder with something in it can't be replaced by renaming a file onto it, nor removed as
    // an empty one.
    fs::create_directories(machinePath_ + ".bak/in-the-way");
    platform::ReloadRegistry();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, "Keep", "W", 1));
    const std::vector<platform::RegistryDamage> damage = platform::TakeRegistryDamage();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::file_size(machinePath_), static_cast<uintmax_t>(kOversized)) << "not written over";
    EXPECT_EQ(ReadText(machinePath_).substr(0, head.size()), head);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].path, machinePath_);
    // The record must admit that the file stayed where it was, since a caller might otherwise
    // point the user to a backup that does not exist.
    EXPECT_FALSE(damage[0].setAside);
}

// Checks the paths used when neither registry variable is set. The machine file is found from the
// executable's path, and the user file from XDG_CONFIG_HOME or, without it, from HOME.
TEST_F(RegistryTest, DefaultLocations) {
    EnvVar machine("VO_REGISTRY_MACHINE", std::nullopt);
    EnvVar user("VO_REGISTRY_USER", std::nullopt);
    EnvVar home("HOME", dir_ + "/home");
    std::string oldExe = platform::ExecutablePath();
    // From inst/game/Bin/VO2003 the machine file is expected in inst, the folder that holds
    // "game".
    platform::SetExecutablePath(dir_ + "/inst/game/Bin/VO2003");

    {
        // HOME is set too, so this also shows that XDG_CONFIG_HOME comes first. The block ends the
        // guard's life before the next case sets up its own.
        EnvVar xdg("XDG_CONFIG_HOME", dir_ + "/xdg");
        platform::ReloadRegistry();
        EXPECT_EQ(platform::MachineRegistryPath(), dir_ + "/inst/machine-registry.txt");
        EXPECT_EQ(platform::UserRegistryPath(), dir_ + "/xdg/brakmoor-demo/user-registry.txt");
        ASSERT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, "K", "V", 1));
        EXPECT_TRUE(fs::exists(dir_ + "/xdg/brakmoor-demo/user-registry.txt"));
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", std::nullopt);
        platform::ReloadRegistry();
        EXPECT_EQ(platform::UserRegistryPath(), dir_ + "/home/.config/brakmoor-demo/user-registry.txt");
    }
    // The executable path is process-wide and has no guard object, so it is put back by hand for
    // the tests that follow.
    platform::SetExecutablePath(oldExe);
}

}  // namespace

namespace {

// Builds a key path of the given depth: DeepPath(3) is k\k\k. A length of 2n - 1 characters keeps
// even 100000 levels small.
std::string DeepPath(size_t levels) {
    std::string p;
    for (size_t i = 0; i < levels; ++i) p += (i ? "\\k" : "k");
    return p;
}

}  // namespace

// The depth limit is 512 and inclusive. It holds for keys read from a file as well as for those
// created by a call, and a refused key must not stop the rest of the file from loading.
TEST_F(RegistryTest, KeysDeeperThanTheLimitAreRefusedAndTheRestLoads) {
    std::string text = "[HKEY_LOCAL_MACHINE\\" + DeepPath(100000) + "]\n\"Deep\"=dword:00000001\n" +
                       "[HKEY_LOCAL_MACHINE\\" + DeepPath(512) + "]\n\"AtLimit\"=dword:00000002\n" +
                       "[HKEY_LOCAL_MACHINE\\Software\\Good]\n\"A\"=dword:0000002a\n";
    WriteText(machinePath_, text);
    ::testing::internal::CaptureStderr();
    // This key is the last in the file, after the refused one, so finding it shows that loading
    // went on.
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Good", "A"), 42u);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 1: key 100000 levels deep refused (at most 512)"), std::string::npos) << err;
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, DeepPath(512), "AtLimit"), 2u);
    // Looking up a path beyond the limit gives a plain "not there".
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, DeepPath(100000), "Deep"), std::nullopt);

    // Writing works, and the file holds each path once, not once per level.
    ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Good", "B", 1));
    // The path of 512 levels is 1023 characters long. Writing a section for each level would take
    // 1 + 3 + ... + 1023 = 262144 characters for the paths alone, far above this bound.
    EXPECT_LT(ReadText(machinePath_).size(), 4096u);
    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, DeepPath(512), "AtLimit"), 2u);
    HKEY h = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, DeepPath(300).c_str(), 0, KEY_READ, &h),
              static_cast<LONG>(ERROR_SUCCESS)) << "keys holding only subkeys come back";
    RegCloseKey(h);

    // Creating keys past the limit is refused too.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, DeepPath(513).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                              nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
}

// Counts file writes, because saving rewrites a store and a caller may set many values in a row.
// Setting an equal value costs nothing, and a batch delays the writes until its outermost end.
TEST_F(RegistryTest, StoreIsWrittenOnlyForRealChangesAndOncePerBatch) {
    // The counter runs on across tests, so only differences from this start value mean anything.
    unsigned before = platform::RegistryStoreWrites();
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kKey, "S", "one"));
    // Creating the key path and setting the value together cost one write.
    EXPECT_EQ(platform::RegistryStoreWrites(), before + 1);
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kKey, "S", "one"));
    EXPECT_EQ(platform::RegistryStoreWrites(), before + 1) << "the same value again writes nothing";
    // The bytes equal those of the stored string with its NUL; only the type differs.
    ASSERT_TRUE(platform::RegWriteBinary(HKEY_LOCAL_MACHINE, kKey, "S", {'o', 'n', 'e', 0}));
    EXPECT_EQ(platform::RegistryStoreWrites(), before + 2) << "another type is a change";

    platform::BeginRegistryBatch();
    // Batches nest. Each begin needs its own end, and only the last end writes.
    platform::BeginRegistryBatch();
    ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, kKey, "A", 1));
    ASSERT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, kKey, "B", 2));
    // The inner end reports success without having written anything, so its result says nothing
    // about the file.
    EXPECT_TRUE(platform::EndRegistryBatch());
    ASSERT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, kKey, "C", 3));
    EXPECT_EQ(platform::RegistryStoreWrites(), before + 2) << "nothing is written inside the batch";
    EXPECT_TRUE(platform::EndRegistryBatch());
    // Three values changed but only two stores: A and C are in the machine file and B is in the
    // user file, so the count goes from before + 2 to before + 4.
    EXPECT_EQ(platform::RegistryStoreWrites(), before + 4) << "each changed store once";
    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, kKey, "C"), 3u);
    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, kKey, "B"), 2u);
}

// Inside a batch a write call can only report that memory was changed. A failure to save appears
// at EndRegistryBatch(), and the values set in the batch are then taken back.
TEST_F(RegistryTest, BatchThatCannotBeWrittenIsUndone) {
    std::string folder = dir_ + "/userdir";
    EnvVar user("VO_REGISTRY_USER", folder + "/user-registry.txt");
    platform::ReloadRegistry();
    // This first write creates the folder and loads the store, so the failure below comes from
    // saving and not from loading.
    ASSERT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, "", "Kept", 1));
    // A plain file takes the folder's place: the store can't be written any more.
    fs::remove_all(folder);
    WriteText(folder, "x");
    platform::BeginRegistryBatch();
    // Succeeds although the file can't be written, because nothing is saved before the batch ends.
    EXPECT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, "", "V", 5));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::EndRegistryBatch());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, "", "V"), std::nullopt);
}

// The fuzzing switch: the stores start empty and stay in memory, the files
// are neither read nor touched, a reload empties them; switched off, the
// files are back as they were.
TEST_F(RegistryTest, InMemoryStoresLeaveTheFilesAlone) {
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kKey, "OnDisk", "kept"));
    // Kept to compare byte for byte later, so even a rewrite with equal content but another layout
    // would be noticed.
    const std::string machineBefore = ReadText(machinePath_);
    const unsigned writes = platform::RegistryStoreWrites();

    // Takes effect without a reload: the value written just above is already out of reach at the
    // next read.
    platform::SetRegistryInMemory(true);
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, kKey, "OnDisk"), std::nullopt) << "the file is not read";
    EXPECT_TRUE(platform::RegWriteDword(HKEY_LOCAL_MACHINE, kKey, "A", 7));
    EXPECT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, kKey, "B", {1, 2, 3}));
    // A batch must end with success here too, although there is no file to write.
    platform::BeginRegistryBatch();
    EXPECT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, kKey, "C", 9));
    EXPECT_TRUE(platform::EndRegistryBatch());
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, kKey, "A"), 7u);
    EXPECT_EQ(platform::RegReadBinary(HKEY_CURRENT_USER, kKey, "B"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, kKey, "C"), 9u);
    EXPECT_EQ(platform::RegistryStoreWrites(), writes);
    EXPECT_EQ(ReadText(machinePath_), machineBefore);
    // The user store was changed only in memory, so its file must not have been created.
    EXPECT_FALSE(fs::exists(userPath_));
    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, kKey, "A"), std::nullopt) << "a reload empties them";

    platform::SetRegistryInMemory(false);
    EXPECT_EQ(platform::RegReadString(HKEY_LOCAL_MACHINE, kKey, "OnDisk"), "kept");
    // What was set in memory must not be carried into the file-backed store.
    EXPECT_EQ(platform::RegReadDword(HKEY_LOCAL_MACHINE, kKey, "A"), std::nullopt);
    // Only the machine file and perhaps the user file's "config" folder may be there; a backup or
    // a leftover temporary file would fail this.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_TRUE(entry.path() == machinePath_ || entry.path().filename() == "config") << entry.path();
}
