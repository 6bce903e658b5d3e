// Headless backend: windows exist only in memory, frames are kept for
// screenshots, message boxes are answered without a display.
#include <poll.h>

#include <cstdio>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform::detail {
namespace {

class HeadlessBackend : public Backend {
public:
    bool CreateWindow(HWND__*) override { return true; }
    void DestroyWindow(HWND__*) override {}
    void ShowWindow(HWND__*, bool) override {}
    void PollEvents() override {}
    void WaitEvents(int timeoutMs) override {
        pollfd p{StopSignalFd(), POLLIN, 0};
        if (p.fd >= 0) {
            poll(&p, 1, timeoutMs);
        } else {
            Sleep(static_cast<DWORD>(timeoutMs));
        }
    }
    int ShowMessageBox(HWND__*, const char* text, const char* caption, UINT type) override {
        int answer = DefaultMessageBoxAnswer(type);
        std::fprintf(stderr, "[message box] %s: %s -> %d\n", caption, text, answer);
        return answer;
    }
    bool IsHeadless() const override { return true; }
};

}  // namespace

Backend* MakeHeadlessBackend() { return new HeadlessBackend; }

}  // namespace platform::detail
