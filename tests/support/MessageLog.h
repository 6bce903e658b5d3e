// A shell that notes every message walking the shell tree (message and
// parameter), for tests that check what was told to whom.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "shell/Shell.h"

namespace testsupport {

class MessageLog : public CShell {
public:
    bool OnMessage(const MessageInput* input) override {
        seen.push_back({input->message, input->lParam});
        return false;
    }
    // Messages of the id (and the parameter, when one is given).
    int Count(int id, intptr_t param = -1) const {
        int n = 0;
        for (auto& m : seen) n += m.first == id && (param < 0 || m.second == param);
        return n;
    }
    std::vector<std::pair<int, intptr_t>> seen;
};

}  // namespace testsupport
