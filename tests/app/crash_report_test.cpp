// The crash report: its pieces with scripted memory, and whole reports
// written by child processes that crash on purpose.
#include "app/CrashReport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// ---- Helpers -------------------------------------------------------------------------

// Runs a piece of the report into a file and returns what it wrote.
std::string Capture(const std::function<void(ReportFile)>& piece) {
    // The piece writes straight to the descriptor, so the file is closed first and then read back
    // by path. A failed open only records a failure, and the piece still runs with a negative
    // descriptor.
    TempDir dir;
    std::string path = dir.File("piece.txt");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    piece(ReportFile{fd});
    close(fd);
    return ReadFile(path);
}

// The search resumes one character after each hit, so overlapping matches count too: "aaa" holds
// "aa" twice.
int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Splits at CRLF. A final CRLF adds no empty line, while text after the last one is kept as a line
// of its own: "a\r\n\r\nb" gives "a", "" and "b", and "a\r\n" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Memory of a pretend stack: readable from kBase up to readableEnd; the word
// at kBase + 4 * i holds 0x5A000000 + i.
constexpr uintptr_t kBase = 0x7ffd12340000ul;
// First address past the readable part. FakeRead is handed over as a plain function and can carry
// no state, so the limit and the bytes live here and each test sets them before use.
uintptr_t readableEnd = 0;
std::vector<uint8_t> fakeBytes;

// The buffer is 16384 bytes (4096 words) whatever the argument is; only the limit moves. With
// readableBytes = 5, word 0 and the first byte of word 1 can be read.
void SetFakeMemory(size_t readableBytes) {
    readableEnd = kBase + readableBytes;
    fakeBytes.assign(16384, 0);
    for (size_t i = 0; i < fakeBytes.size() / 4; ++i) {
        uint32_t v = 0x5A000000u + static_cast<uint32_t>(i);
        std::memcpy(&fakeBytes[i * 4], &v, 4);
    }
}

// All or nothing: a range that starts before kBase or runs past the limit fails without copying
// its readable part. With 5 readable bytes, a 4-byte read at kBase + 4 therefore fails, while a
// 1-byte read there succeeds.
bool FakeRead(uintptr_t address, void* out, size_t size) {
    if (address < kBase || address + size > readableEnd || address + size > kBase + fakeBytes.size()) return false;
    std::memcpy(out, &fakeBytes[address - kBase], size);
    return true;
}

std::string Hex32(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// Pads to at least eight digits but does not cut longer values: kBase comes out as the twelve
// digits 7ffd12340000, and address 0 as 00000000.
std::string HexAddress(uintptr_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(v));
    return text;
}

// ---- Names and codes ---------------------------------------------------------------

TEST(CrashReportNames, ExceptionCodeNames) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    // The article is part of the name and is compared with it. Code 0 and the abort code share the
    // fallback text, so a report of an abort reads "Unknown exception type".
    const Case cases[] = {
        {0xC0000005u, "an Access Violation"},      {0xC0000094u, "an Integer Divide by Zero"},
        {0xC00000FDu, "a Stack Overflow"},         {0x40010005u, "a Control-C"},
        {0xC000008Cu, "a Array Bounds Exceeded"},  {0xE06D7363u, "a Runtime C++ Exception"},
        {0xC0000142u, "a DLL Initialization Failed"}, {0x80000002u, "a Datatype Misalignment"},
        {0u, "Unknown exception type"},            {platform::kExceptionAbort, "Unknown exception type"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ExceptionCodeName(c.code), c.text) << std::hex << c.code;
}

TEST(CrashReportNames, SignalsBecomeExceptionCodes) {
    struct Case {
        int signal;
        int code;
        uint32_t expected;
    };
    // The signal alone is not enough: the same SIGFPE gives a different code for an integer
    // division than for an overflow, so each row pairs it with a si_code. SIGTERM stands for a
    // signal without a mapping and gives 0.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGSEGV, SEGV_ACCERR, 0xC0000005u},
        {SIGBUS, BUS_ADRALN, 0x80000002u},   {SIGBUS, BUS_ADRERR, 0xC0000006u},
        {SIGFPE, FPE_INTDIV, 0xC0000094u},   {SIGFPE, FPE_INTOVF, 0xC0000095u},
        {SIGFPE, FPE_FLTDIV, 0xC000008Eu},   {SIGFPE, FPE_FLTINV, 0xC0000090u},
        {SIGILL, ILL_ILLOPC, 0xC000001Du},   {SIGILL, ILL_PRVOPC, 0xC0000096u},
        {SIGABRT, 0, platform::kExceptionAbort}, {SIGTERM, 0, 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ExceptionCodeForSignal(c.signal, c.code), c.expected) << c.signal << "/" << c.code;
    }
}

// ---- Stack dump ------------------------------------------------------------------------

const std::regex kStackLine("[0-9a-f]{8,}: ([0-9a-f]{8} ){0,7}[0-9a-f]{8}");

// A top of 0 sets no upper limit, so the dump stops at its own size although 16384 bytes are
// readable: 8192 bytes at 32 per line make 256 lines.
TEST(CrashReportStack, FullDumpIs8192BytesInLinesOfEight) {
    SetFakeMemory(16384);
    std::string text = Capture([](ReportFile f) { WriteStackDump(f, kBase, 0, &FakeRead); });
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 256u);
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, kStackLine)) << line;
    EXPECT_EQ(lines[0], HexAddress(kBase) + ": 5a000000 5a000001 5a000002 5a000003 5a000004 5a000005 5a000006 5a000007");
    // The last line starts 255 * 32 = 8160 bytes in, and its last word has index 8192 / 4 - 1 =
    // 2047.
    EXPECT_EQ(lines[255].substr(0, lines[255].find(':')), HexAddress(kBase + 8192 - 32));
    EXPECT_EQ(lines[255].substr(lines[255].size() - 8), Hex32(0x5A000000u + 2047));
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(CrashReportStack, DumpEndsAtTheStackTop) {
    struct Case {
        size_t topOffset;
        std::vector<std::string> lines;
    };
    const std::string a = HexAddress(kBase) + ": ";
    const std::string b = HexAddress(kBase + 32) + ": ";
    // Word i needs the bytes up to 4 * i + 4. A top at 34 cuts word 8, which spans 32 to 35, so
    // one full line remains; at 36 that word fits and opens a second line. A top at 3 has no room
    // even for word 0.
    const Case cases[] = {
        {20, {a + "5a000000 5a000001 5a000002 5a000003 5a000004"}},
        // A word must fit wholly below the top.
        {34, {a + "5a000000 5a000001 5a000002 5a000003 5a000004 5a000005 5a000006 5a000007"}},
        {36, {a + "5a000000 5a000001 5a000002 5a000003 5a000004 5a000005 5a000006 5a000007", b + "5a000008"}},
        {3, {}},
        {0, {}},  // top below the stack pointer: nothing
    };
    SetFakeMemory(16384);
    for (const Case& c : cases) {
        // An offset of 0 is turned into an address just below the stack pointer. Passing a top of
        // 0 itself would mean no limit and give a full dump.
        uintptr_t top = c.topOffset ? kBase + c.topOffset : kBase - 4;
        std::string text = Capture([&](ReportFile f) { WriteStackDump(f, kBase, top, &FakeRead); });
        EXPECT_EQ(Lines(text), c.lines) << c.topOffset;
        // An empty dump has no line end to look at, and substr with size() - 2 would wrap around
        // and throw.
        if (!text.empty()) {
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << c.topOffset;
        }
    }
}

TEST(CrashReportStack, ReadFaultStopsTheDumpAndDropsTheUnwrittenPart) {
    // 300 readable words; text is written in pieces of 11 lines (over 950
    // characters with 12-digit addresses), so 264 words reach the file.
    SetFakeMemory(1200);
    std::string text = Capture([](ReportFile f) { WriteStackDump(f, kBase, 0, &FakeRead); });
    std::vector<std::string> lines = Lines(text);
    // Three pieces of 11 lines make 33 lines, and the message is the 34th. A line is 12 + 2 + 71
    // characters plus CRLF, 87 in all, so 11 lines give 957 and are the first count over 950.
    ASSERT_EQ(lines.size(), 34u);
    for (size_t i = 0; i < 33; ++i) EXPECT_TRUE(std::regex_match(lines[i], kStackLine)) << lines[i];
    // 33 lines of eight words are 264 words, so the last one written has index 263. Words 264 to
    // 299 are readable but were still unwritten when the fault came.
    EXPECT_EQ(lines[32].substr(lines[32].size() - 8), Hex32(0x5A000000u + 263));
    EXPECT_EQ(lines[33], "Exception encountered during stack dump.");

    // With nothing readable the first read already fails, and the message is the whole output.
    SetFakeMemory(0);
    EXPECT_EQ(Capture([](ReportFile f) { WriteStackDump(f, kBase, 0, &FakeRead); }),
              "Exception encountered during stack dump.\r\n");
}

TEST(CrashReportStack, CodeBytesMarkUnreadableOnes) {
    // Words are stored low byte first, so 0x5A000000 shows as 00 00 00 5a, and the fifth byte is
    // the 01 of the next word. The other eleven positions still get a mark, which keeps the count
    // at 16.
    SetFakeMemory(5);
    EXPECT_EQ(Capture([](ReportFile f) { WriteCodeBytes(f, kBase, &FakeRead); }),
              "00 00 00 5a 01 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ");
    // Readable again past a hole: each byte is tried on its own.
    SetFakeMemory(64);
    EXPECT_EQ(Capture([](ReportFile f) { WriteCodeBytes(f, kBase - 2, &FakeRead); }),
              "?? ?? 00 00 00 5a 01 00 00 5a 02 00 00 5a 03 00 ");
    std::string unreadable;
    // Address 0 lies below kBase, so each of the 16 single-byte reads fails.
    for (int i = 0; i < 16; ++i) unreadable += "?? ";
    EXPECT_EQ(Capture([](ReportFile f) { WriteCodeBytes(f, 0, &FakeRead); }), unreadable);
}

// ---- Guarded reads ---------------------------------------------------------------------

TEST(CrashReportMemory, ReadsNeverFault) {
    // Two pages are mapped together and the second is then closed. That puts a known edge between
    // readable and unreadable memory at block + page, and reads can be placed on either side of it
    // or across it.
    long page = sysconf(_SC_PAGESIZE);
    auto* block = static_cast<uint8_t*>(mmap(nullptr, static_cast<size_t>(page) * 2, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 0x42, static_cast<size_t>(page));
    ASSERT_EQ(mprotect(block + page, static_cast<size_t>(page), PROT_NONE), 0);
    auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };

    uint8_t out[16] = {};
    EXPECT_TRUE(platform::ReadMemory(at(block + page - 16), out, 16));
    EXPECT_EQ(out[15], 0x42);
    // The first 8 bytes are readable and the last 8 are not; one bad byte is enough to fail the
    // whole read.
    EXPECT_FALSE(platform::ReadMemory(at(block + page - 8), out, 16));  // runs into the closed page
    EXPECT_FALSE(platform::ReadMemory(at(block + page), out, 1));
    EXPECT_FALSE(platform::ReadMemory(0, out, 4));
    // UINTPTR_MAX - 2 + 8 wraps to 5, so a check that only compared the end address with a limit
    // would take this range for a low, short one.
    EXPECT_FALSE(platform::ReadMemory(UINTPTR_MAX - 2, out, 8));  // wraps around
    // The probe still works after failures.
    EXPECT_TRUE(platform::ReadMemory(at(block), out, 4));
    munmap(block, static_cast<size_t>(page) * 2);
}

// ---- Secrets ---------------------------------------------------------------------------

class CrashReportSecrets : public ::testing::Test {
protected:
    // The registered secrets are global to the process. Left in place, they would fill the limited
    // room and blank matching bytes in later tests.
    ~CrashReportSecrets() override { ClearReportSecrets(); }
};

// A secret may be only partly inside the buffer being dumped, so a piece at either edge must go as
// well. The secret has 17 bytes: its first 5 match at the end of a buffer, and its last 17 - 9 = 8
// at the start of one.
TEST_F(CrashReportSecrets, EveryPieceOfASecretIsCleared) {
    const std::string secret = "hunter2-swordfish";
    ASSERT_TRUE(AddReportSecret(secret.data(), secret.size()));
    struct Case {
        std::string data;
        std::string expected;
    };
    const std::string z(1, '\0');
    const Case cases[] = {
        {"AB" + secret + "CD", "AB" + std::string(secret.size(), '\0') + "CD"},
        {"xx" + secret.substr(0, 5), "xx" + std::string(5, '\0')},       // cut at the end
        {secret.substr(9) + "yy", std::string(secret.size() - 9, '\0') + "yy"},  // cut at the start
        {"hun", "hun"},                                                  // under four bytes: kept
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) {
        // HideReportSecrets overwrites the buffer in place, so it works on a copy and the case
        // keeps its input for the failure message.
        std::string data = c.data;
        HideReportSecrets(reinterpret_cast<uint8_t*>(data.data()), data.size());
        EXPECT_EQ(data, c.expected) << c.data;
    }
    // Once the list is cleared the same bytes pass through unchanged, which shows that the zeros
    // above came from the registered secret.
    ClearReportSecrets();
    std::string data = "AB" + secret;
    HideReportSecrets(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, "AB" + secret);
}

TEST_F(CrashReportSecrets, StackDumpShowsNoSecretWord) {
    SetFakeMemory(64);
    // The bytes are in memory order, low byte first, so they match fake words 0x5A000005 and
    // 0x5A000006.
    const uint8_t secret[8] = {0x05, 0x00, 0x00, 0x5a, 0x06, 0x00, 0x00, 0x5a};  // words 5 and 6
    ASSERT_TRUE(AddReportSecret(secret, sizeof secret));
    std::string text = Capture([](ReportFile f) { WriteStackDump(f, kBase, kBase + 64, &FakeRead); });
    EXPECT_EQ(text.find("5a000005"), std::string::npos);
    EXPECT_EQ(text.find("5a000006"), std::string::npos);
    // Hidden words are printed as zeros and keep their place in the line, so the addresses of the
    // words after them stay right. The neighbours 4 and 7 are untouched.
    EXPECT_NE(text.find("5a000004 00000000 00000000 5a000007"), std::string::npos) << text;
}

TEST_F(CrashReportSecrets, RoomIsLimited) {
    // Eight different secrets fill the room. After that a repeated one still succeeds because it
    // needs no new place, while a ninth is refused and so is an empty one.
    for (int i = 0; i < 8; ++i) {
        std::string s = "secret-" + std::to_string(i);
        EXPECT_TRUE(AddReportSecret(s.data(), s.size()));
    }
    EXPECT_TRUE(AddReportSecret("secret-3", 8));  // already kept
    EXPECT_FALSE(AddReportSecret("secret-9", 8));
    EXPECT_FALSE(AddReportSecret("", 0));
}

// ---- Times and version -------------------------------------------------------------------

class CrashReportInstall : public ::testing::Test {
protected:
    CrashReportInstall()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")),
          user("VO_REGISTRY_USER", dir.File("user.txt")),
          oldExe(platform::ExecutablePath()) {
        // By now both variables point into the temporary folder, so the reload picks up the test's
        // registry files. The executable path is set before SetInstallDir, and the old one was
        // saved in the initializer list before this change.
        mkdir(dir.File("Bin").c_str(), 0755);
        platform::ReloadRegistry();
        platform::SetExecutablePath(dir.File("Bin/VO2003"));
        SetInstallDir();
    }
    ~CrashReportInstall() override {
        // The executable path is global to the process, so the old one goes back before
        // SetInstallDir runs again.
        platform::SetExecutablePath(oldExe);
        platform::ReloadRegistry();
        SetInstallDir();
    }

    // Must stay the first member: machine and user call dir.File() while they are initialized, and
    // members are initialized in the order of declaration. It is also destroyed last.
    TempDir dir;
    ScopedEnv machine;
    ScopedEnv user;
    std::string oldExe;
};

TEST_F(CrashReportInstall, VersionComesFromTheIniFileOrTheDefault) {
    struct Case {
        const char* ini;  // null: no file
        const char* expected;
    };
    // A missing file, a missing section and a missing key all lead to the same default. A found
    // value is taken whole, spaces included.
    const Case cases[] = {
        {nullptr, "Oct 28 2002"},
        {"[Other]\nVersion=1.0\n", "Oct 28 2002"},
        {"[VO2003]\nName=x\n", "Oct 28 2002"},
        {"[VO2003]\nVersion=Nov 3 2002 demo\n", "Nov 3 2002 demo"},
    };
    for (const Case& c : cases) {
        std::string ini = dir.File("Bin/VO2003.ini");
        // Removes the file of the case before, so that a null ini really means no file.
        std::remove(ini.c_str());
        if (c.ini) {
            ASSERT_TRUE(WriteFile(ini, c.ini));
        }
        char version[100];
        ReadVersionString(version, sizeof version);
        EXPECT_STREQ(version, c.expected) << (c.ini ? c.ini : "no file");
    }
}

TEST(CrashReportTime, DatesInTwoSecondSteps) {
    // The expected texts are UTC clock times. A change of TZ reaches the C library's local time
    // through tzset, so the call follows each change.
    ScopedEnv tz("TZ", "UTC");
    tzset();
    struct Case {
        int64_t time;
        const char* expected;
    };
    // Odd seconds are rounded down to even ones: 1614953229 is 14:07:09 and prints as 14:07:08,
    // and 01:02:59 becomes 01:02:58. 315532799 is the last second of 1979 and gives an empty text.
    const Case cases[] = {
        {1614953229, "3/5/2021 14:07:08"},
        {1228006979, "11/30/2008 01:02:58"},
        {315532799, ""},  // 1979: before the date form begins
    };
    for (const Case& c : cases) {
        // The buffer starts with text in it, so the empty result of the 1979 case shows that the
        // function wrote to it.
        char text[64] = "junk";
        FormatFileTime(text, sizeof text, c.time);
        EXPECT_STREQ(text, c.expected) << c.time;
    }
    unsetenv("TZ");
    tzset();
}

// ---- Whole reports in this process -------------------------------------------------------

class CrashReportDirect : public CrashReportInstall {
protected:
    // The flag stays set after a report and blocks further ones in the same process. These tests
    // write reports in the test process itself, so each starts and ends with it at 0.
    CrashReportDirect() { ReportInProgress = 0; }
    ~CrashReportDirect() override { ReportInProgress = 0; }

    // Builds a read fault at address 0 without crashing: parameter 0 is the kind of access, where
    // 0 reads as "Read from", and parameter 1 is the address. The stack and instruction pointers
    // are real addresses in this process, so the dump and the code bytes have memory to show.
    static platform::ExceptionInfo MadeUpFault() {
        platform::ExceptionInfo info;
        info.record.code = platform::kExceptionAccessViolation;
        info.record.parameterCount = 2;
        info.record.parameters[0] = 0;
        info.record.parameters[1] = 0;
        volatile char here[64] = {};
        info.context.sp = reinterpret_cast<uintptr_t>(&here[0]);
        info.context.ip = reinterpret_cast<uintptr_t>(&MadeUpFault);
        return info;
    }
};

TEST_F(CrashReportDirect, OneReportPerRunAndReportsAccumulate) {
    PrepareCrashReport();
    platform::ExceptionInfo info = MadeUpFault();
    std::string log = dir.File("Bin/errorlog.txt");

    // The handler's result is 0 here, and also below when it writes nothing, so only the file's
    // content tells the two apart.
    EXPECT_EQ(WriteExceptionReport(&info, "main thread"), 0);
    std::string first = ReadFile(log);
    EXPECT_EQ(CountOf(first, "VO2003 caused an Access Violation"), 1);
    EXPECT_EQ(first.substr(0, 14), "VO2003 caused ") << "the first report starts the file";
    EXPECT_NE(first.find("Read from location 00000000 caused an access violation.\r\n"), std::string::npos);

    // A second fault in the same run writes nothing.
    EXPECT_EQ(WriteExceptionReport(&info, "main thread"), 0);
    // The flag from the first report is still set, so the file must stay the same byte for byte.
    EXPECT_EQ(ReadFile(log), first);

    // A later run appends after four empty lines.
    ReportInProgress = 0;
    // Setting the flag back to 0 plays the part of a new process; the file on disk is what carries
    // over.
    EXPECT_EQ(WriteExceptionReport(&info, "main thread"), 0);
    std::string both = ReadFile(log);
    // The earlier report must stay intact at the front. The next 8 characters are four CRLF pairs,
    // which a report adds only when the file already has content.
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_EQ(both.substr(first.size(), 8), "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(CountOf(both, "VO2003 caused"), 2);
}

TEST_F(CrashReportDirect, UnopenableReportFileWritesNothing) {
    // The path must change before PrepareCrashReport for the report to be aimed at the folder that
    // does not exist.
    platform::SetExecutablePath(dir.File("no-such-folder/Bin/VO2003"));
    PrepareCrashReport();
    platform::ExceptionInfo info = MadeUpFault();
    EXPECT_EQ(WriteExceptionReport(&info, "main thread"), 0);
    struct stat st {};
    // The missing folder must not be created just to hold the report.
    EXPECT_NE(stat(dir.File("no-such-folder").c_str(), &st), 0);
    // The flag is set even though no file could be opened, so a further fault in this run would
    // not try again.
    EXPECT_EQ(ReportInProgress, 1);
}

// ---- Crashing children -------------------------------------------------------------------

#define NO_CHECKS __attribute__((noinline, no_sanitize("address", "undefined")))

// The volatile access keeps the compiler from dropping the store, and NO_CHECKS keeps the
// sanitizers from catching it first, so the process gets a plain SIGSEGV.
NO_CHECKS void WriteToNull() {
    volatile int* p = nullptr;
    *p = 42;
}

NO_CHECKS void ReadFromNull() {
    volatile int* p = nullptr;
    volatile int v = *p;
    (void)v;
}

// The target is read from a volatile, so the call is made as written. The fault comes when the
// processor fetches from 0x10, so the instruction pointer itself is unmapped: the report can find
// no module and no code bytes there.
NO_CHECKS void JumpToNowhere() {
    volatile uintptr_t where = 0x10;
    reinterpret_cast<void (*)()>(where)();
}

// Volatile operands keep the division from being worked out or removed at compile time, so it
// traps at run time as SIGFPE.
NO_CHECKS void DivideByZero() {
    volatile int a = 1;
    volatile int b = 0;
    volatile int c = a / b;
    (void)c;
}

void Abort() { std::abort(); }

// A signal sent with kill(), from this process itself: not a fault, and no sender to name.
void SendSegvToSelf() { kill(getpid(), SIGSEGV); }

// Volatile, so the compiler cannot assume that the recursion goes on without end. The value is too
// large to be reached before the stack runs out.
volatile int recursionLimit = INT_MAX;

// Each level takes at least 512 bytes, so an 8 MiB stack is used up in fewer than 16384 calls. The
// frame is used after the inner call, which keeps the compiler from turning the recursion into a
// loop.
NO_CHECKS int Recurse(int depth) {
    if (depth >= recursionLimit) return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    int deeper = Recurse(depth + 1);
    frame[1] = static_cast<char>(deeper);  // the frame lives on after the call
    return frame[0] + frame[1];
}

void OverflowStack() { Recurse(0); }

const char* kSecret = "correct horse battery staple!!!";  // 31 bytes + NUL

// The 32 bytes, with the closing NUL, are copied into a volatile array in this frame. The crash
// comes while the frame is live, so the stack dump covers the copy.
NO_CHECKS void CrashHoldingSecret() {
    volatile char copy[32];
    for (int i = 0; i < 32; ++i) copy[i] = kSecret[i];
    volatile int* p = nullptr;
    *p = copy[0];
}

// readlink adds no terminator, so the string is built from the returned length. A failure gives an
// empty string.
std::string RealExecutable() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class CrashingChild : public ::testing::Test {
protected:
    CrashingChild() {
        mkdir(dir.File("Bin").c_str(), 0755);
        // The version text ends up in the third line of each report from a child, where the tests
        // look for it.
        WriteFile(dir.File("Bin/VO2003.ini"), "[VO2003]\nVersion=9.9 test build\n");
    }

    // Forks a child that installs the report and runs crash; returns the
    // signal that ended it (0 when it did not die of a signal).
    int Run(void (*crash)(), bool secret = false, bool reportFirst = false) {
        pid_t pid = fork();
        if (pid == 0) {
            // Everything set from here on stays in the child, since fork gave it its own copy of
            // memory and environment. The parent's handlers, registry and secrets do not change.
            SetUpChild();
            // The length is 31, so the closing NUL is not part of the registered secret.
            if (secret) AddReportSecret(kSecret, 31);
            // Uses up the one report of this run with a made-up breakpoint, so the real crash that
            // follows is the second fault.
            if (reportFirst) {
                platform::ExceptionInfo info;
                info.record.code = platform::kExceptionBreakpoint;
                WriteExceptionReport(&info, "main thread");
            }
            crash();
            // Reached only when crash returns. The parent then sees a normal exit and Run gives 0,
            // and _exit leaves without running the exit handlers copied from the test program.
            _exit(99);
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    // Forks a child that installs the report and waits; this process then
    // sends it the signal. Returns the signal that ended it.
    int RunAndSend(int signal, bool queued = false) {
        // The pipe makes the parent wait until the handlers are installed. A signal sent earlier
        // would end the child by default action, with no report.
        int ready[2];
        if (pipe(ready) != 0) return -1;
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            SetUpChild();
            if (write(ready[1], "r", 1) != 1) _exit(98);
            // pause returns whenever a handler returns, so the loop keeps the child alive until a
            // signal ends it.
            for (;;) pause();
        }
        // The parent must close its own write end. Otherwise read would wait forever if the child
        // died before sending its byte; now it gets end of file and started is false.
        close(ready[1]);
        char c = 0;
        const bool started = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        if (started) {
            // The two calls leave different si_code values, SI_QUEUE and SI_USER, and the report
            // turns that difference into "sigqueue" or "kill".
            if (queued) {
                sigval value{};
                sigqueue(pid, signal, value);
            } else {
                kill(pid, signal);
            }
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    // The order matters: the variables are set before the registry is reloaded, and the executable
    // path before SetInstallDir. InstallCrashReport comes last, when paths and flag are ready.
    void SetUpChild() {
        // No core files, since these children crash on purpose.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        setenv("VO_REGISTRY_MACHINE", dir.File("machine.txt").c_str(), 1);
        setenv("VO_REGISTRY_USER", dir.File("user.txt").c_str(), 1);
        platform::ReloadRegistry();
        platform::SetExecutablePath(dir.File("Bin/VO2003"));
        SetInstallDir();
        // fork also copies the flag, so it is cleared for the child to be able to write its
        // report.
        ReportInProgress = 0;
        InstallCrashReport();
    }

    std::string Report() { return ReadFile(dir.File("Bin/errorlog.txt")); }

    TempDir dir;
};

// One crash and what its report must say. For module, null means the test program, and an empty
// string means the name is not checked, because the instruction pointer is then inside a system
// library.
struct CrashCase {
    const char* label;
    void (*crash)();
    int signal;
    const char* name;
    const char* module;          // null: the test program
    const char* violationLine;   // null: none
    bool codeUnreadable;
    bool stackUnreadable;  // the stack pointer itself went past the stack
};

// The jump shows its target twice: it is the fault address and also the instruction pointer, hence
// 00000010 together with unreadable code. The overflow has no violation line because it is
// reported under its own code and not as an access violation.
const CrashCase kCrashCases[] = {
    {"write to null", &WriteToNull, SIGSEGV, "an Access Violation", nullptr,
     "Write to location 00000000 caused an access violation.", false, false},
    {"read from null", &ReadFromNull, SIGSEGV, "an Access Violation", nullptr,
     "Read from location 00000000 caused an access violation.", false, false},
    {"jump to unmapped code", &JumpToNowhere, SIGSEGV, "an Access Violation", "Unknown",
     "Read from location 00000010 caused an access violation.", true, false},
    {"integer divide by zero", &DivideByZero, SIGFPE, "an Integer Divide by Zero", nullptr, nullptr, false, false},
    {"abort", &Abort, SIGABRT, "Unknown exception type", "", nullptr, false, false},
    {"stack overflow", &OverflowStack, SIGSEGV, "a Stack Overflow", nullptr, nullptr, false, true},
    {"SIGSEGV sent by itself", &SendSegvToSelf, SIGSEGV, "an Access Violation", "", nullptr, false, false},
};

TEST_F(CrashingChild, EachFaultLeavesACompleteReport) {
    const std::string exe = RealExecutable();
    const std::string exeName = exe.substr(exe.rfind('/') + 1);
    for (const CrashCase& c : kCrashCases) {
        SCOPED_TRACE(c.label);
        // Each case must write the first report of its file. A leftover would bring blank lines to
        // the front and double the counts.
        std::remove(dir.File("Bin/errorlog.txt").c_str());
        ASSERT_EQ(Run(c.crash), c.signal);
        const std::string text = Report();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.substr(0, 6), "VO2003") << "no blank lines before the first report";
        // The word stands once in the heading and once more in the violation line where there is
        // one.
        EXPECT_EQ(CountOf(text, " caused "), c.violationLine ? 2 : 1);

        std::vector<std::string> lines = Lines(text);
        ASSERT_GT(lines.size(), 20u);
        // Walks the report line by line. Fixed indexes would not do, because the violation line
        // and the length of the stack dump differ from case to case.
        size_t i = 0;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, std::regex("VO2003 caused (.*) in module (.*) at [0-9a-f]{4}:[0-9a-f]{8,}\\.")))
            << lines[i];
        EXPECT_EQ(m[1].str(), c.name);
        if (!c.module) {
            EXPECT_EQ(m[2].str(), exeName);
        } else if (*c.module) {
            EXPECT_EQ(m[2].str(), c.module);
        }
        EXPECT_EQ(lines[++i], "Exception handler called in main thread.");
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("Error occurred at \\d{1,2}/\\d{1,2}/\\d{4} \\d\\d:\\d\\d:\\d\\d, in version 9\\.9 test build\\.")))
            << lines[i];
        ++i;
        // Compares only the part before ", run by ", since the user name depends on the machine.
        EXPECT_EQ(lines[i].substr(0, lines[i].find(", run by ")), dir.File("Bin/VO2003"));
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("\\d+ processor\\(s\\), type \\d+\\."))) << lines[i];
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("[1-9]\\d* MBytes physical memory\\."))) << lines[i];
        if (c.violationLine) {
            EXPECT_EQ(lines[++i], c.violationLine);
        }
        EXPECT_EQ(lines[++i], "");
        EXPECT_EQ(lines[++i], "Registers:");
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("EAX=[0-9a-f]{8,} CS=[0-9a-f]{4} EIP=[0-9a-f]{8,} EFLGS=[0-9a-f]{8,}")));
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("EBX=[0-9a-f]{8,} SS=[0-9a-f]{4} ESP=[0-9a-f]{8,} EBP=[0-9a-f]{8,}")));
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("ECX=[0-9a-f]{8,} DS=[0-9a-f]{4} ESI=[0-9a-f]{8,} FS=[0-9a-f]{4}")));
        EXPECT_TRUE(std::regex_match(lines[++i], std::regex("EDX=[0-9a-f]{8,} ES=[0-9a-f]{4} EDI=[0-9a-f]{8,} GS=[0-9a-f]{4}")));
        EXPECT_EQ(lines[++i], "Bytes at CS:EIP:");
        const std::string bytes = lines[++i];
        if (c.codeUnreadable) {
            EXPECT_EQ(CountOf(bytes, "?? "), 16) << bytes;
        } else {
            EXPECT_TRUE(std::regex_match(bytes, std::regex("([0-9a-f]{2} ){16}"))) << bytes;
        }
        EXPECT_EQ(lines[++i], "Stack dump:");
        size_t stackLines = 0;
        // Looks one line ahead, so i ends on the last stack line and the next ++i lands on what
        // follows the dump. 256 lines is the limit of 8192 bytes.
        while (i + 1 < lines.size() && std::regex_match(lines[i + 1], kStackLine)) {
            ++i;
            ++stackLines;
        }
        EXPECT_LE(stackLines, 256u);
        // After an overflow the stack pointer may lie in the unreadable area below the stack. Then
        // no line comes out and the message takes their place; if it is still readable, at least
        // one line is required.
        if (c.stackUnreadable && stackLines == 0) {
            EXPECT_EQ(lines[++i], "Exception encountered during stack dump.");
        } else {
            EXPECT_GT(stackLines, 0u);
        }
        EXPECT_EQ(lines[++i], "");
        EXPECT_EQ(lines[++i], "\tModule list: names, addresses, sizes, time stamps and file times:");
        // The file date is optional, as a module may have no file whose date can be read. The rest
        // of the report must consist of such lines, since any other line fails the match.
        const std::regex moduleLine("(/.*), loaded at 0x[0-9a-f]{8,} - \\d+ bytes - [0-9a-f]{8}( - file date is .*)?");
        bool sawProgram = false;
        size_t modules = 0;
        for (++i; i < lines.size(); ++i) {
            ASSERT_TRUE(std::regex_match(lines[i], m, moduleLine)) << lines[i];
            sawProgram = sawProgram || m[1].str() == exe;
            ++modules;
        }
        EXPECT_TRUE(sawProgram);
        // Besides the program itself at least one shared library has to be listed.
        EXPECT_GT(modules, 1u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

// A signal from another process is no fault: the heading says which signal
// came from which process and how it was sent; there is no fault address.
TEST_F(CrashingChild, SignalSentByAnotherProcessNamesTheSender) {
    const int expectedEnd[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE};
    // Pairs with expectedEnd by index; the k-th name is what the heading must show for the k-th
    // signal.
    const char* names[] = {"SIGSEGV", "SIGBUS", "SIGABRT", "SIGFPE"};
    for (int how : {0, 1}) {
        for (size_t k = 0; k < 4; ++k) {
            const int signal = expectedEnd[k];
            SCOPED_TRACE(std::string(names[k]) + (how ? " by sigqueue" : " by kill"));
            std::remove(dir.File("Bin/errorlog.txt").c_str());
            ASSERT_EQ(RunAndSend(signal, how == 1), signal);
            const std::string text = Report();
            ASSERT_FALSE(text.empty());
            // A sent signal has no fault address, so neither the violation line nor the usual
            // "caused" heading may appear.
            EXPECT_EQ(text.find(" location "), std::string::npos) << text.substr(0, 600);
            EXPECT_EQ(text.find(" caused "), std::string::npos) << text.substr(0, 600);
            std::vector<std::string> lines = Lines(text);
            ASSERT_GT(lines.size(), 8u);
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[0], m,
                                         std::regex("Signal (\\w+) sent by process (\\d+) \\((\\w+)\\) stopped VO2003 "
                                                    "in module .+ at [0-9a-f]{4}:[0-9a-f]{8,}; no fault happened\\.")))
                << lines[0];
            EXPECT_EQ(m[1].str(), names[k]);
            // The sender is this test process, which called kill or sigqueue, and not the child
            // that writes the report.
            EXPECT_EQ(m[2].str(), std::to_string(getpid()));
            EXPECT_EQ(m[3].str(), how ? "sigqueue" : "kill");
            EXPECT_EQ(lines[1], "Exception handler called in main thread.");
            EXPECT_EQ(lines[6], "");
            EXPECT_EQ(lines[7], "Registers:");
        }
    }
}

TEST_F(CrashingChild, SecondFaultWritesNothingMore) {
    // The child still dies of SIGSEGV: having nothing more to report does not keep the second
    // fault from ending the process.
    ASSERT_EQ(Run(&WriteToNull, false, true), SIGSEGV);
    std::string text = Report();
    EXPECT_EQ(CountOf(text, "VO2003 caused"), 1);
    EXPECT_NE(text.find("VO2003 caused a Breakpoint"), std::string::npos);
    EXPECT_EQ(text.find("an Access Violation"), std::string::npos);
}

TEST_F(CrashingChild, ReportsOfSeparateRunsAccumulate) {
    ASSERT_EQ(Run(&WriteToNull), SIGSEGV);
    // Both children use the same folder, so the second one finds the first report and appends to
    // it.
    ASSERT_EQ(Run(&DivideByZero), SIGFPE);
    std::string text = Report();
    EXPECT_EQ(text.substr(0, 14), "VO2003 caused ");
    EXPECT_EQ(CountOf(text, "\r\n\r\n\r\n\r\nVO2003 caused "), 1) << "blank lines part the second from the first";
    EXPECT_LT(text.find("an Access Violation"), text.find("an Integer Divide by Zero"));
}

TEST_F(CrashingChild, RegisteredSecretsStayOutOfTheReport) {
    // Every 4-byte piece of the secret as the dump would show it.
    std::vector<std::string> words;
    // Takes a window at every byte offset, 0 to 27, because the copy can lie at any alignment to
    // the dumped words. memcpy gives the value in the machine's byte order, which is how the dump
    // prints a word.
    for (size_t i = 0; i + 4 <= 31; ++i) {
        uint32_t v;
        std::memcpy(&v, kSecret + i, 4);
        words.push_back(Hex32(v));
    }
    auto shows = [&](const std::string& text) {
        for (const std::string& w : words) {
            if (text.find(w) != std::string::npos) return true;
        }
        return false;
    };

    // Without registering it the secret shows (the check can see it) ...
    ASSERT_EQ(Run(&CrashHoldingSecret), SIGSEGV);
    std::string plain = Report();
    ASSERT_NE(plain.find("Stack dump:"), std::string::npos);
    // Looks only at the part from the stack dump on, so that a match elsewhere, as in a register,
    // cannot stand in for it. This run shows that the search would find a leak.
    EXPECT_TRUE(shows(plain.substr(plain.find("Stack dump:"))));

    // ... registered, no piece of it does.
    std::remove(dir.File("Bin/errorlog.txt").c_str());
    ASSERT_EQ(Run(&CrashHoldingSecret, true), SIGSEGV);
    std::string hidden = Report();
    ASSERT_NE(hidden.find("Stack dump:"), std::string::npos);
    // Here the whole report is searched, so the registers and code bytes count as well as the
    // stack.
    EXPECT_FALSE(shows(hidden));
    EXPECT_EQ(hidden.find("horse"), std::string::npos);
}

}  // namespace
