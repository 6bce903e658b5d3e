// While a FailingWrites lives, every byte written to a file fails (EFBIG),
// as on a full disk: the process's file size limit is 0 and SIGXFSZ is
// ignored. Creating, renaming and deleting files still work, and so do
// writes of nothing (an empty file copies).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class FailingWrites {
public:
    FailingWrites() {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit none = oldLimit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit oldLimit{};
    void (*oldHandler)(int) = SIG_DFL;
};

}  // namespace testing_support
