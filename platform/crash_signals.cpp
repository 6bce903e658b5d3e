// Fault signals to the program's exception filter, and the fault-safe
// services the crash report uses.
#include "platform/crash.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>

namespace {

std::atomic<platform::CrashFilter> installedFilter{nullptr};

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The alternate stack of the installing thread: a stack overflow still gets a report.
alignas(16) char altStack[256 * 1024];

// Pipe used to probe memory when process_vm_readv is not allowed.
int probePipe[2] = {-1, -1};
std::atomic<int> readMode{0};  // 0 not known yet, 1 process_vm_readv, 2 pipe

#if defined(__x86_64__)
// Set in uc_flags when the kernel saved SS in the context.
constexpr unsigned long kContextHasSs = 0x2;

uint16_t ReadSegment(int which) {
    uint16_t v = 0;
    switch (which) {
        case 0: __asm__ volatile("mov %%ds, %0" : "=r"(v)); break;
        case 1: __asm__ volatile("mov %%es, %0" : "=r"(v)); break;
        default: __asm__ volatile("mov %%ss, %0" : "=r"(v)); break;
    }
    return v;
}
#endif

void FillContext(const ucontext_t* uc, platform::ExceptionContext* c, bool* write) {
    *write = false;
    if (!uc) return;
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    c->ax = static_cast<uint64_t>(g[REG_RAX]);
    c->bx = static_cast<uint64_t>(g[REG_RBX]);
    c->cx = static_cast<uint64_t>(g[REG_RCX]);
    c->dx = static_cast<uint64_t>(g[REG_RDX]);
    c->si = static_cast<uint64_t>(g[REG_RSI]);
    c->di = static_cast<uint64_t>(g[REG_RDI]);
    c->bp = static_cast<uint64_t>(g[REG_RBP]);
    c->sp = static_cast<uint64_t>(g[REG_RSP]);
    c->ip = static_cast<uint64_t>(g[REG_RIP]);
    c->flags = static_cast<uint64_t>(g[REG_EFL]);
    uint64_t segs = static_cast<uint64_t>(g[REG_CSGSFS]);
    c->cs = static_cast<uint16_t>(segs & 0xFFFF);
    c->gs = static_cast<uint16_t>((segs >> 16) & 0xFFFF);
    c->fs = static_cast<uint16_t>((segs >> 32) & 0xFFFF);
    c->ss = (uc->uc_flags & kContextHasSs) ? static_cast<uint16_t>((segs >> 48) & 0xFFFF) : ReadSegment(2);
    c->ds = ReadSegment(0);
    c->es = ReadSegment(1);
    // Page-fault error code: bit 1 set for a write.
    *write = (static_cast<uint64_t>(g[REG_ERR]) & 0x2) != 0;
#elif defined(__aarch64__)
    const auto& m = uc->uc_mcontext;
    c->ax = m.regs[0];
    c->bx = m.regs[1];
    c->cx = m.regs[2];
    c->dx = m.regs[3];
    c->si = m.regs[4];
    c->di = m.regs[5];
    c->bp = m.regs[29];
    c->sp = m.sp;
    c->ip = m.pc;
    c->flags = m.pstate;
#else
    (void)c;
#endif
}

void BuildInfo(int sig, const siginfo_t* si, const void* ucv, platform::ExceptionInfo* info) {
    *info = platform::ExceptionInfo{};
    info->record.signal = sig;
    info->record.signalCode = si ? si->si_code : 0;
    // Only a fault has an address: a sent signal carries its sender in the
    // same place.
    const bool sent = !si || si->si_code <= 0;
    info->record.faultAddress = !sent ? reinterpret_cast<uintptr_t>(si->si_addr) : 0;
    // Only kill, sigqueue and tgkill carry the sender's process id.
    const bool fromProcess = si && (si->si_code == SI_USER || si->si_code == SI_QUEUE || si->si_code == SI_TKILL);
    if (fromProcess && si->si_pid > 0 && si->si_pid != getpid())
        info->record.senderProcess = static_cast<int>(si->si_pid);
    bool write = false;
    FillContext(static_cast<const ucontext_t*>(ucv), &info->context, &write);
    uint32_t code = platform::ExceptionCodeForSignal(sig, info->record.signalCode);
    if (code == platform::kExceptionAccessViolation && si && si->si_code > 0) {
        // A fault just around the stack pointer is the stack running out.
        uintptr_t addr = info->record.faultAddress;
        uintptr_t sp = info->context.sp;
        if (sp != 0 && addr + 65536 >= sp && addr <= sp + 4096) code = platform::kExceptionStackOverflow;
    }
    info->record.code = code;
    if (!sent && (code == platform::kExceptionAccessViolation || code == platform::kExceptionStackOverflow ||
                  code == platform::kExceptionInPageError)) {
        info->record.parameterCount = 2;
        info->record.parameters[0] = write ? 1 : 0;
        info->record.parameters[1] = info->record.faultAddress;
    }
}

void OnFault(int sig, siginfo_t* si, void* uc) {
    static platform::ExceptionInfo info;
    int savedErrno = errno;
    BuildInfo(sig, si, uc, &info);
    if (platform::CrashFilter filter = installedFilter.load()) filter(&info);

    // Let the signal take its default course. A hardware fault happens again
    // when the instruction is retried; a sent signal is raised again (it stays
    // pending until this handler returns).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    if (!si || si->si_code <= 0 || sig == SIGABRT) raise(sig);
    errno = savedErrno;
}

bool ProbeWithPipe(uintptr_t address, void* out, size_t size) {
    if (probePipe[0] < 0 && pipe2(probePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        probePipe[0] = probePipe[1] = -1;
        return false;
    }
    auto* dst = static_cast<char*>(out);
    while (size > 0) {
        size_t chunk = size < 4096 ? size : 4096;
        ssize_t w = write(probePipe[1], reinterpret_cast<const void*>(address), chunk);
        if (w != static_cast<ssize_t>(chunk)) {
            char drain[4096];
            while (read(probePipe[0], drain, sizeof drain) > 0) {
            }
            return false;
        }
        ssize_t r = read(probePipe[0], dst, chunk);
        if (r != static_cast<ssize_t>(chunk)) return false;
        dst += chunk;
        address += chunk;
        size -= chunk;
    }
    return true;
}

// Reads /proc/self/maps line by line with a fixed buffer.
class MapsReader {
public:
    MapsReader() { fd_ = open("/proc/self/maps", O_RDONLY | O_CLOEXEC); }
    ~MapsReader() {
        if (fd_ >= 0) close(fd_);
    }
    bool Next(platform::MemoryRegion* region) {
        char line[1024];
        while (ReadLine(line, sizeof line)) {
            if (Parse(line, region)) return true;
        }
        return false;
    }

private:
    bool Fill() {
        if (fd_ < 0) return false;
        if (pos_ > 0) {
            std::memmove(buf_, buf_ + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
        }
        if (len_ == sizeof buf_) return false;
        ssize_t n;
        do {
            n = read(fd_, buf_ + len_, sizeof buf_ - len_);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        len_ += static_cast<size_t>(n);
        return true;
    }

    // One line without its newline; overlong lines are cut.
    bool ReadLine(char* out, size_t size) {
        for (;;) {
            for (size_t i = pos_; i < len_; ++i) {
                if (buf_[i] == '\n') {
                    Copy(out, size, i);
                    pos_ = i + 1;
                    return true;
                }
            }
            if (!Fill()) {
                if (pos_ < len_) {
                    size_t end = len_;
                    Copy(out, size, end);
                    pos_ = len_;
                    if (len_ == sizeof buf_) SkipRestOfLine();
                    return true;
                }
                return false;
            }
        }
    }

    void Copy(char* out, size_t size, size_t end) {
        size_t n = end - pos_;
        if (n >= size) n = size - 1;
        std::memcpy(out, buf_ + pos_, n);
        out[n] = '\0';
    }

    void SkipRestOfLine() {
        for (;;) {
            pos_ = len_ = 0;
            if (!Fill()) return;
            for (size_t i = 0; i < len_; ++i) {
                if (buf_[i] == '\n') {
                    pos_ = i + 1;
                    return;
                }
            }
        }
    }

    static bool Hex(const char*& p, uint64_t* out) {
        uint64_t v = 0;
        int digits = 0;
        for (;; ++p, ++digits) {
            char ch = *p;
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else break;
            v = (v << 4) | static_cast<uint64_t>(d);
        }
        *out = v;
        return digits > 0 && digits <= 16;
    }

    static void SkipField(const char*& p) {
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
    }

    static bool Parse(const char* p, platform::MemoryRegion* r) {
        *r = platform::MemoryRegion{};
        uint64_t start, end, offset;
        if (!Hex(p, &start) || *p++ != '-' || !Hex(p, &end) || *p++ != ' ') return false;
        for (int i = 0; i < 4 && *p && *p != ' '; ++i) r->perms[i] = *p++;
        while (*p == ' ') ++p;
        if (!Hex(p, &offset)) return false;
        while (*p == ' ') ++p;
        SkipField(p);  // device
        SkipField(p);  // inode
        size_t n = std::strlen(p);
        if (n >= sizeof r->path) n = sizeof r->path - 1;
        std::memcpy(r->path, p, n);
        r->path[n] = '\0';
        r->start = static_cast<uintptr_t>(start);
        r->end = static_cast<uintptr_t>(end);
        r->offset = offset;
        return end > start;
    }

    int fd_ = -1;
    char buf_[8192];
    size_t pos_ = 0;
    size_t len_ = 0;
};

}  // namespace

namespace platform {

void InstallCrashHandler(CrashFilter filter) {
    installedFilter.store(filter);
    tzset();
    if (probePipe[0] < 0 && pipe2(probePipe, O_CLOEXEC | O_NONBLOCK) != 0) probePipe[0] = probePipe[1] = -1;

    stack_t ss {};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_sigaction = OnFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFaultSignals) sigaddset(&sa.sa_mask, sig);
    for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "a signal";
    }
}

uint32_t ExceptionCodeForSignal(int signal, int code) {
    switch (signal) {
        case SIGSEGV:
            return kExceptionAccessViolation;
        case SIGBUS:
            return code == BUS_ADRALN ? kExceptionDatatypeMisalignment : kExceptionInPageError;
        case SIGFPE:
            switch (code) {
                case FPE_INTDIV: return kExceptionIntegerDivideByZero;
                case FPE_INTOVF: return kExceptionIntegerOverflow;
                case FPE_FLTDIV: return kExceptionFloatDivideByZero;
                case FPE_FLTOVF: return kExceptionFloatOverflow;
                case FPE_FLTUND: return kExceptionFloatUnderflow;
                case FPE_FLTRES: return kExceptionFloatInexactResult;
                case FPE_FLTSUB: return kExceptionArrayBoundsExceeded;
                default: return kExceptionFloatInvalidOperation;
            }
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? kExceptionPrivilegedInstruction
                                                           : kExceptionIllegalInstruction;
        case SIGABRT:
            return kExceptionAbort;
        default:
            return 0;
    }
}

bool ReadMemory(uintptr_t address, void* out, size_t size) {
    if (size == 0) return true;
    if (!out || address + size < address) return false;
    if (readMode.load() != 2) {
        iovec local{out, size};
        iovec remote{reinterpret_cast<void*>(address), size};
        ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        if (n == static_cast<ssize_t>(size)) {
            readMode.store(1);
            return true;
        }
        if (n >= 0 || errno == EFAULT) return false;
        if (errno != ENOSYS && errno != EPERM) return false;
        readMode.store(2);
    }
    return ProbeWithPipe(address, out, size);
}

bool FindMemoryRegion(uintptr_t address, MemoryRegion* out) {
    MapsReader maps;
    MemoryRegion r;
    while (maps.Next(&r)) {
        if (address >= r.start && address < r.end) {
            *out = r;
            return true;
        }
    }
    return false;
}

void ForEachMemoryRegion(bool (*visit)(const MemoryRegion&, void*), void* context) {
    MapsReader maps;
    MemoryRegion r;
    while (maps.Next(&r)) {
        if (!visit(r, context)) return;
    }
}

int OpenAppendFile(const char* path) {
    if (!path || !*path) return -1;
    int fd;
    do {
        fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void CloseFile(int fd) {
    if (fd < 0) return;
    fdatasync(fd);
    close(fd);
}

bool FileIsEmpty(int fd) {
    struct stat st {};
    return fd < 0 || (fstat(fd, &st) == 0 && st.st_size == 0);
}

bool FileSizeAndTime(const char* path, uint64_t* size, int64_t* modified) {
    struct stat st {};
    if (!path || stat(path, &st) != 0) return false;
    *size = static_cast<uint64_t>(st.st_size);
    *modified = static_cast<int64_t>(st.st_mtime);
    return true;
}

int ProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int ProcessorType() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

uint64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

int64_t CurrentUnixTime() {
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

bool ToLocalTime(int64_t unixTime, LocalTimeParts* out) {
    time_t t = static_cast<time_t>(unixTime);
    tm parts {};
    if (!localtime_r(&t, &parts)) return false;
    out->year = parts.tm_year + 1900;
    out->month = parts.tm_mon + 1;
    out->day = parts.tm_mday;
    out->hour = parts.tm_hour;
    out->minute = parts.tm_min;
    out->second = parts.tm_sec;
    return true;
}

void DebugOutput(const char* text) {
    if (!text) return;
    WriteAll(2, text, std::strlen(text));
    WriteAll(2, "\n", 1);
}

}  // namespace platform
