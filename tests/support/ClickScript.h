// Scripted three-click meter input for tests: left clicks posted from the
// swing's own frames at chosen times on the (fixed-step) clock.
#pragma once

#include <utility>
#include <vector>

#include "libs/golfsim/play/MeterSwing.h"
#include "platform/platform.h"
#include "platform/win_messages.h"

namespace testsupport {

class ClickScript {
public:
    ClickScript() { golfsim::play::SetSwingFrameHook([this] { Frame(); }); }
    ~ClickScript() { golfsim::play::SetSwingFrameHook(nullptr); }
    ClickScript(const ClickScript&) = delete;
    ClickScript& operator=(const ClickScript&) = delete;

    // Left clicks at these milliseconds from now; -1 leaves one out.
    void Arm(std::vector<int> times) {
        times_ = std::move(times);
        start_ = platform::Now();
    }

private:
    void Frame() {
        const DWORD elapsed = platform::Now() - start_;
        for (int& t : times_)
            if (t >= 0 && static_cast<DWORD>(t) <= elapsed) {
                platform::PostInput(WM_LBUTTONDOWN, 0, 0);
                t = -1;
            }
    }
    std::vector<int> times_;
    DWORD start_ = 0;
};

}  // namespace testsupport
