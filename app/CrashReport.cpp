// The crash report. Everything the fault path needs is gathered beforehand
// (PrepareCrashReport); the report itself is formatted into static buffers
// and written with plain writes, and every read of memory is guarded.
#include "app/CrashReport.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/TextControls.h"
#include "engine/BaseUtil.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/win_api.h"

volatile int ReportInProgress = 0;

namespace {

struct CodeName {
    uint32_t code;
    const char* text;
};

const CodeName kCodeNames[] = {
    {0x40010005u, "a Control-C"},
    {0x40010008u, "a Control-Break"},
    {0x80000002u, "a Datatype Misalignment"},
    {0x80000003u, "a Breakpoint"},
    {0xC0000005u, "an Access Violation"},
    {0xC0000006u, "an In Page Error"},
    {0xC0000017u, "a No Memory"},
    {0xC000001Du, "an Illegal Instruction"},
    {0xC0000025u, "a Noncontinuable Exception"},
    {0xC0000026u, "an Invalid Disposition"},
    {0xC000008Cu, "a Array Bounds Exceeded"},
    {0xC000008Du, "a Float Denormal Operand"},
    {0xC000008Eu, "a Float Divide by Zero"},
    {0xC000008Fu, "a Float Inexact Result"},
    {0xC0000090u, "a Float Invalid Operation"},
    {0xC0000091u, "a Float Overflow"},
    {0xC0000092u, "a Float Stack Check"},
    {0xC0000093u, "a Float Underflow"},
    {0xC0000094u, "an Integer Divide by Zero"},
    {0xC0000095u, "an Integer Overflow"},
    {0xC0000096u, "a Privileged Instruction"},
    {0xC00000FDu, "a Stack Overflow"},
    {0xC0000142u, "a DLL Initialization Failed"},
    {0xE06D7363u, "a Runtime C++ Exception"},
};

constexpr const char* kDefaultVersion = "Oct 28 2002";
constexpr size_t kStackDumpBytes = 8192;
constexpr size_t kMaxSecrets = 8;
constexpr size_t kMaxSecretBytes = 256;

// Values fixed before any fault.
bool prepared = false;
char programPath[1024];
char programName[256];
char reportPath[1100];
char userName[200];
char versionText[100];
int processorCount = 1;
int processorType = 0;
uint64_t physicalMemory = 0;

uint8_t secrets[kMaxSecrets][kMaxSecretBytes];
size_t secretSizes[kMaxSecrets];
size_t secretCount = 0;

void CopyText(char* out, size_t size, const char* text) {
    if (size == 0) return;
    size_t n = text ? std::strlen(text) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

// The file name after the last separator.
const char* Leaf(const char* path) {
    const char* leaf = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') leaf = p + 1;
    }
    return leaf;
}

// Name of the module whose mapping holds the address, "Unknown" when none.
void ModuleNameAt(uintptr_t address, char* out, size_t size) {
    static platform::MemoryRegion region;
    if (platform::FindMemoryRegion(address, &region) && region.path[0] == '/') {
        CopyText(out, size, Leaf(region.path));
    } else {
        CopyText(out, size, "Unknown");
    }
}

bool ReadWithPlatform(uintptr_t address, void* out, size_t size) { return platform::ReadMemory(address, out, size); }

bool SecretWindowAt(const uint8_t* data, size_t index, size_t size, size_t secret, size_t* length) {
    size_t len = secretSizes[secret];
    size_t w = len < 4 ? len : 4;
    *length = w;
    if (w == 0 || index + w > size) return false;
    for (size_t j = 0; j + w <= len; ++j) {
        if (std::memcmp(data + index, secrets[secret] + j, w) == 0) return true;
    }
    return false;
}

struct ModuleWalk {
    ReportFile file;
    uintptr_t lastBase;
};

bool VisitRegion(const platform::MemoryRegion& region, void* context) {
    auto* walk = static_cast<ModuleWalk*>(context);
    if (region.path[0] == '/' && region.offset == 0 && region.start > walk->lastBase) {
        WriteModuleEntry(walk->file, region.start, region.path);
        walk->lastBase = region.start;
    }
    return true;
}

uint64_t Hidden(uint64_t value) {
    HideReportSecrets(reinterpret_cast<uint8_t*>(&value), sizeof value);
    return value;
}

// How a sent signal was sent, from its si_code.
const char* SendingCall(int signalCode) {
    switch (signalCode) {
        case SI_QUEUE: return "sigqueue";
        case SI_TKILL: return "tgkill";
        case SI_USER: return "kill";
        default: return "sent";
    }
}

int ReportFilter(const platform::ExceptionInfo* info) { return WriteExceptionReport(info, "main thread"); }

}  // namespace

const char* ExceptionCodeName(uint32_t code) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) return entry.text;
    }
    return "Unknown exception type";
}

void ReportLine(ReportFile file, const char* format, ...) {
    // The formatter stops at 1024 characters.
    static char line[2000];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, 1024, format, args);
    va_end(args);
    if (n < 0) return;
    size_t len = static_cast<size_t>(n) < 1023 ? static_cast<size_t>(n) : 1023;
    platform::WriteAll(file.fd, line, len);
}

void FormatFileTime(char* out, size_t size, int64_t unixTime) {
    if (size == 0) return;
    out[0] = '\0';
    platform::LocalTimeParts t;
    if (!platform::ToLocalTime(unixTime, &t)) return;
    // The date form has years 1980..2107 and seconds in two-second steps.
    if (t.year < 1980 || t.year > 2107) return;
    std::snprintf(out, size, "%d/%d/%d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  (t.second / 2) * 2);
}

void ReadVersionString(char* out, size_t size) {
    if (size == 0) return;
    std::string path = std::string(GetInstallDir()) + "Bin\\VO2003.ini";
    GetPrivateProfileStringA("VO2003", "Version", kDefaultVersion, out, static_cast<DWORD>(size), path.c_str());
}

void PrepareCrashReport() {
    std::string exe = platform::ExecutablePath();
    if (!exe.empty() && exe.size() < sizeof programPath) {
        CopyText(programPath, sizeof programPath, exe.c_str());
        CopyText(programName, sizeof programName, Leaf(programPath));
        if (char* dot = std::strrchr(programName, '.')) *dot = '\0';
        size_t dirLen = static_cast<size_t>(Leaf(programPath) - programPath);
        std::memcpy(reportPath, programPath, dirLen);
        CopyText(reportPath + dirLen, sizeof reportPath - dirLen, "errorlog.txt");
    } else {
        programPath[0] = '\0';
        programName[0] = '\0';
        CopyText(reportPath, sizeof reportPath, "errorlog.txt");
    }

    DWORD size = sizeof userName;
    if (!GetUserNameA(userName, &size) || userName[0] == '\0') CopyText(userName, sizeof userName, "Unknown");

    ReadVersionString(versionText, sizeof versionText);
    processorCount = platform::ProcessorCount();
    processorType = platform::ProcessorType();
    physicalMemory = platform::PhysicalMemoryBytes();
    prepared = true;
}

void InstallCrashReport() {
    PrepareCrashReport();
    platform::InstallCrashHandler(&ReportFilter);
}

void WriteSystemInfo(ReportFile file) {
    char now[64];
    FormatFileTime(now, sizeof now, platform::CurrentUnixTime());
    ReportLine(file, "Error occurred at %s, in version %s.\r\n", now, versionText);
    ReportLine(file, "%s, run by %s.\r\n", programPath[0] ? programPath : "Unknown", userName);
    ReportLine(file, "%d processor(s), type %d.\r\n", processorCount, processorType);
    ReportLine(file, "%llu MBytes physical memory.\r\n",
               static_cast<unsigned long long>((physicalMemory + 1048575) / 1048576));
}

void WriteCodeBytes(ReportFile file, uintptr_t ip, MemoryReader read) {
    uint8_t bytes[16];
    bool readable[16];
    for (size_t i = 0; i < 16; ++i) readable[i] = read(ip + i, &bytes[i], 1);
    // Hide secrets within each readable stretch.
    for (size_t i = 0; i < 16;) {
        if (!readable[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < 16 && readable[j]) ++j;
        HideReportSecrets(bytes + i, j - i);
        i = j;
    }
    char text[16 * 3 + 1];
    size_t len = 0;
    for (size_t i = 0; i < 16; ++i) {
        if (readable[i]) {
            std::snprintf(text + len, sizeof text - len, "%02x ", bytes[i]);
        } else {
            std::memcpy(text + len, "?? ", 4);
        }
        len += 3;
    }
    ReportLine(file, "%s", text);
}

void WriteStackDump(ReportFile file, uintptr_t sp, uintptr_t stackTop, MemoryReader read) {
    static uint8_t stack[kStackDumpBytes];
    static char text[1000];

    uintptr_t end = sp + kStackDumpBytes < sp ? UINTPTR_MAX : sp + kStackDumpBytes;
    if (stackTop != 0 && stackTop < end) end = stackTop;

    size_t words = 0;
    bool faulted = false;
    for (uintptr_t addr = sp; addr >= sp && end >= 4 && addr <= end - 4; addr += 4) {
        if (!read(addr, stack + words * 4, 4)) {
            faulted = true;
            break;
        }
        ++words;
    }
    HideReportSecrets(stack, words * 4);

    size_t len = 0;
    for (size_t i = 0; i < words; ++i) {
        uintptr_t addr = sp + i * 4;
        if (i % 8 == 0) {
            len += static_cast<size_t>(std::snprintf(text + len, sizeof text - len, "%08lx: ",
                                                     static_cast<unsigned long>(addr)));
        }
        uint32_t value = static_cast<uint32_t>(stack[i * 4]) | static_cast<uint32_t>(stack[i * 4 + 1]) << 8 |
                         static_cast<uint32_t>(stack[i * 4 + 2]) << 16 |
                         static_cast<uint32_t>(stack[i * 4 + 3]) << 24;
        bool lineEnd = (i + 1) % 8 == 0 || addr + 8 > end;
        len += static_cast<size_t>(
            std::snprintf(text + len, sizeof text - len, "%08x%s", value, lineEnd ? "\r\n" : " "));
        if (len > 950) {
            ReportLine(file, "%s", text);
            len = 0;
        }
    }
    if (faulted) {
        ReportLine(file, "Exception encountered during stack dump.\r\n");
    } else if (len > 0) {
        ReportLine(file, "%s", text);
    }
}

bool WriteModuleEntry(ReportFile file, uintptr_t base, const char* path) {
    if (!path || path[0] != '/') return false;
    uint8_t magic[4];
    if (!platform::ReadMemory(base, magic, sizeof magic) || std::memcmp(magic, "\x7f" "ELF", 4) != 0) return false;

    uint64_t size = 0;
    int64_t modified = 0;
    char date[96] = "";
    if (platform::FileSizeAndTime(path, &size, &modified)) {
        char when[64];
        FormatFileTime(when, sizeof when, modified);
        std::snprintf(date, sizeof date, " - file date is %s", when);
    }
    ReportLine(file, "%s, loaded at 0x%08lx - %llu bytes - %08x%s\r\n", path, static_cast<unsigned long>(base),
               static_cast<unsigned long long>(size), static_cast<uint32_t>(modified), date);
    return true;
}

void WriteModuleList(ReportFile file) {
    ReportLine(file, "\r\n\tModule list: names, addresses, sizes, time stamps and file times:\r\n");
    ModuleWalk walk{file, 0};
    platform::ForEachMemoryRegion(&VisitRegion, &walk);
}

int WriteExceptionReport(const platform::ExceptionInfo* info, const char* threadLabel) {
    if (ReportInProgress) return 0;
    ReportInProgress = 1;
    if (!info) return 0;
    if (!prepared) PrepareCrashReport();

    // The display is a window of the desktop's own mode (no mode switch),
    // and it goes away with the process: nothing to hand back here.

    ReportFile file{platform::OpenAppendFile(reportPath)};
    if (file.fd < 0) {
        platform::DebugOutput("Error creating exception report");
        return 0;
    }

    const platform::ExceptionRecord& rec = info->record;
    const platform::ExceptionContext& ctx = info->context;
    char module[256];
    ModuleNameAt(static_cast<uintptr_t>(ctx.ip), module, sizeof module);

    // The blank lines part this report from the one before; the first starts the file.
    if (!platform::FileIsEmpty(file.fd)) ReportLine(file, "\r\n\r\n\r\n\r\n");
    if (rec.senderProcess > 0) {
        // Not a fault: another process sent the signal. The module and
        // address say where the program was when it came.
        ReportLine(file, "Signal %s sent by process %d (%s) stopped %s in module %s at %04x:%08lx; no fault happened.\r\n",
                   platform::SignalName(rec.signal), rec.senderProcess, SendingCall(rec.signalCode), programName,
                   module, ctx.cs, static_cast<unsigned long>(ctx.ip));
    } else {
        ReportLine(file, "%s caused %s in module %s at %04x:%08lx.\r\n", programName, ExceptionCodeName(rec.code),
                   module, ctx.cs, static_cast<unsigned long>(ctx.ip));
    }
    ReportLine(file, "Exception handler called in %s.\r\n", threadLabel ? threadLabel : "");
    WriteSystemInfo(file);
    if (rec.code == platform::kExceptionAccessViolation && rec.parameterCount >= 2) {
        char text[128];
        std::snprintf(text, sizeof text, "%s location %08lx caused an access violation.\r\n",
                      rec.parameters[0] ? "Write to" : "Read from", static_cast<unsigned long>(rec.parameters[1]));
        ReportLine(file, "%s", text);
    }
    ReportLine(file, "\r\n");
    ReportLine(file, "Registers:\r\n");
    auto reg = [](uint64_t v) { return static_cast<unsigned long>(Hidden(v)); };
    ReportLine(file, "EAX=%08lx CS=%04x EIP=%08lx EFLGS=%08lx\r\n", reg(ctx.ax), ctx.cs,
               static_cast<unsigned long>(ctx.ip), static_cast<unsigned long>(ctx.flags));
    ReportLine(file, "EBX=%08lx SS=%04x ESP=%08lx EBP=%08lx\r\n", reg(ctx.bx), ctx.ss,
               static_cast<unsigned long>(ctx.sp), reg(ctx.bp));
    ReportLine(file, "ECX=%08lx DS=%04x ESI=%08lx FS=%04x\r\n", reg(ctx.cx), ctx.ds, reg(ctx.si), ctx.fs);
    ReportLine(file, "EDX=%08lx ES=%04x EDI=%08lx GS=%04x\r\n", reg(ctx.dx), ctx.es, reg(ctx.di), ctx.gs);
    ReportLine(file, "Bytes at CS:EIP:\r\n");
    WriteCodeBytes(file, static_cast<uintptr_t>(ctx.ip), &ReadWithPlatform);
    ReportLine(file, "\r\nStack dump:\r\n");
    static platform::MemoryRegion stackRegion;
    uintptr_t sp = static_cast<uintptr_t>(ctx.sp);
    uintptr_t stackTop = platform::FindMemoryRegion(sp, &stackRegion) ? stackRegion.end : 0;
    WriteStackDump(file, sp, stackTop, &ReadWithPlatform);
    WriteModuleList(file);

    platform::CloseFile(file.fd);
    return 0;
}

// Password fields hand their texts to the report from the program's start.
const bool secretHooksSet = (SetReportSecretHooks({&AddReportSecret, &RemoveReportSecret}), true);

bool AddReportSecret(const void* data, size_t size) {
    if (!data || size == 0) return false;
    if (size > kMaxSecretBytes) size = kMaxSecretBytes;
    for (size_t i = 0; i < secretCount; ++i) {
        if (secretSizes[i] == size && std::memcmp(secrets[i], data, size) == 0) return true;
    }
    if (secretCount == kMaxSecrets) return false;
    std::memcpy(secrets[secretCount], data, size);
    secretSizes[secretCount] = size;
    ++secretCount;
    return true;
}

void RemoveReportSecret(const void* data, size_t size) {
    if (!data || size == 0) return;
    if (size > kMaxSecretBytes) size = kMaxSecretBytes;
    for (size_t i = 0; i < secretCount; ++i) {
        if (secretSizes[i] != size || std::memcmp(secrets[i], data, size) != 0) continue;
        for (size_t j = i + 1; j < secretCount; ++j) {
            std::memcpy(secrets[j - 1], secrets[j], kMaxSecretBytes);
            secretSizes[j - 1] = secretSizes[j];
        }
        --secretCount;
        std::memset(secrets[secretCount], 0, kMaxSecretBytes);
        secretSizes[secretCount] = 0;
        return;
    }
}

void ClearReportSecrets() {
    std::memset(secrets, 0, sizeof secrets);
    std::memset(secretSizes, 0, sizeof secretSizes);
    secretCount = 0;
}

void HideReportSecrets(uint8_t* data, size_t size) {
    if (!data || secretCount == 0) return;
    // A byte is cleared once no later window can still need it: windows
    // start at or after the byte being cleared.
    size_t hideUntil = 0;
    for (size_t i = 0; i < size; ++i) {
        for (size_t s = 0; s < secretCount; ++s) {
            size_t w = 0;
            if (SecretWindowAt(data, i, size, s, &w) && i + w > hideUntil) hideUntil = i + w;
        }
        if (i < hideUntil) data[i] = 0;
    }
}
