// SIGINT and SIGTERM ask the program to stop: the queue then posts the quit message.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

std::atomic<bool> stopRequested{false};
int pipeFds[2] = {-1, -1};

void OnStopSignal(int) {
    stopRequested.store(true);
    if (pipeFds[1] >= 0) {
        char b = 1;
        ssize_t ignored = write(pipeFds[1], &b, 1);
        (void)ignored;
    }
}

}  // namespace

namespace platform {

void InstallStopSignals() {
    if (pipeFds[0] < 0 && pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) pipeFds[0] = pipeFds[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

namespace detail {

bool TakeStopRequest() {
    if (!stopRequested.exchange(false)) return false;
    if (pipeFds[0] >= 0) {
        char buf[16];
        while (read(pipeFds[0], buf, sizeof buf) > 0) {
        }
    }
    return true;
}

bool StopRequested() { return stopRequested.load(); }

int StopSignalFd() { return pipeFds[0]; }

}  // namespace detail
}  // namespace platform
