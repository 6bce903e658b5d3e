// The application shell (its state machine included) of tests that run
// screens without a main window: it never switches the window's modal state.
#pragma once

#include "app/GolfAppShell.h"

namespace testing_support {

class TestAppShell : public CGolfAppShell {
public:
    TestAppShell() : CGolfAppShell(nullptr) {}
    void SetModalState(bool) override {}
};

}  // namespace testing_support
