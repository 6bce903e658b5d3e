// Faults on the platform stand-in: SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT become an exception record and processor context that are handed
// to the program's filter; afterwards the signal takes its default course, so
// the process still dies of it. Also the few fault-safe services a crash
// report needs (guarded memory reads, the mapped regions, plain file writes,
// machine facts). Everything here that the handler may call uses system
// calls and static storage only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Exception codes as the program knows them.
constexpr uint32_t kExceptionAccessViolation = 0xC0000005u;
constexpr uint32_t kExceptionInPageError = 0xC0000006u;
constexpr uint32_t kExceptionDatatypeMisalignment = 0x80000002u;
constexpr uint32_t kExceptionBreakpoint = 0x80000003u;
constexpr uint32_t kExceptionIllegalInstruction = 0xC000001Du;
constexpr uint32_t kExceptionArrayBoundsExceeded = 0xC000008Cu;
constexpr uint32_t kExceptionFloatDenormalOperand = 0xC000008Du;
constexpr uint32_t kExceptionFloatDivideByZero = 0xC000008Eu;
constexpr uint32_t kExceptionFloatInexactResult = 0xC000008Fu;
constexpr uint32_t kExceptionFloatInvalidOperation = 0xC0000090u;
constexpr uint32_t kExceptionFloatOverflow = 0xC0000091u;
constexpr uint32_t kExceptionFloatUnderflow = 0xC0000093u;
constexpr uint32_t kExceptionIntegerDivideByZero = 0xC0000094u;
constexpr uint32_t kExceptionIntegerOverflow = 0xC0000095u;
constexpr uint32_t kExceptionPrivilegedInstruction = 0xC0000096u;
constexpr uint32_t kExceptionStackOverflow = 0xC00000FDu;
// abort(): the code of a fatal application exit.
constexpr uint32_t kExceptionAbort = 0x40000015u;

struct ExceptionRecord {
    uint32_t code = 0;
    uint32_t parameterCount = 0;
    // Access violation: [0] 1 for a write, 0 for a read; [1] the address.
    uintptr_t parameters[2] = {0, 0};
    int signal = 0;      // the POSIX signal and its si_code
    int signalCode = 0;
    uintptr_t faultAddress = 0;  // si_addr; 0 for a sent signal
    // A signal another process sent (kill, sigqueue, tgkill: si_code
    // SI_USER, SI_QUEUE, SI_TKILL) rather than a fault: the sender's process
    // id. 0 for a fault and for a signal the process sent itself (raise, abort).
    int senderProcess = 0;
};

// The processor context. On x86-64 the 64-bit registers fill the fields of
// their 32-bit namesakes (rax -> ax ...); r8..r15 are not kept.
struct ExceptionContext {
    uint64_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint64_t si = 0, di = 0, bp = 0, sp = 0;
    uint64_t ip = 0, flags = 0;
    uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

struct ExceptionInfo {
    ExceptionRecord record;
    ExceptionContext context;
};

// The program's filter; its answer is not used: after it the signal takes
// its default action.
using CrashFilter = int (*)(const ExceptionInfo* info);

// Installs the fault handlers (on an alternate signal stack for the calling
// thread). Installing again replaces the filter.
void InstallCrashHandler(CrashFilter filter);

// The exception code for a fault signal and its si_code (0 when the signal
// is not one of the five).
uint32_t ExceptionCodeForSignal(int signal, int signalCode);

// The name of one of the five fault signals ("SIGSEGV" ...); "a signal" for any other.
const char* SignalName(int signal);

// Copies size bytes from address; false, without faulting, when any byte of
// the range cannot be read.
bool ReadMemory(uintptr_t address, void* out, size_t size);

// One mapped region of the process (from /proc/self/maps).
struct MemoryRegion {
    uintptr_t start = 0;
    uintptr_t end = 0;
    uint64_t offset = 0;   // offset of the mapping in its file
    char perms[5] = {};    // "r-xp" ...
    char path[512] = {};   // file path, "[stack]" ..., or empty
};

// The region holding address; false when none does.
bool FindMemoryRegion(uintptr_t address, MemoryRegion* out);
// Calls visit for each region in address order until it answers false.
void ForEachMemoryRegion(bool (*visit)(const MemoryRegion& region, void* context), void* context);

// Plain files for the report: open for appending (created when missing),
// -1 on failure; write everything; flush to disk and close.
int OpenAppendFile(const char* path);
bool WriteAll(int fd, const void* data, size_t size);
void CloseFile(int fd);
// True when the open file holds no bytes yet.
bool FileIsEmpty(int fd);
// Size and last-write time (seconds since 1970) of a file; false when it can't be read.
bool FileSizeAndTime(const char* path, uint64_t* size, int64_t* modified);

// Machine facts (not for the signal handler: read them beforehand).
int ProcessorCount();
// 8664 on x86-64, 586 on x86, 0 elsewhere.
int ProcessorType();
uint64_t PhysicalMemoryBytes();

struct LocalTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// Seconds since 1970 now, and as local calendar time.
int64_t CurrentUnixTime();
bool ToLocalTime(int64_t unixTime, LocalTimeParts* out);

// The debugger output stand-in: one line on standard error.
void DebugOutput(const char* text);

}  // namespace platform
