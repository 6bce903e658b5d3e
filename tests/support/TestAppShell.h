// The application shell of tests that run screens without a main window: it
// never switches the window's modal state.
#pragma once

#include "shell/AppShell.h"

namespace testing_support {

class TestAppShell : public CAppShell {
public:
    TestAppShell() : CAppShell(nullptr) {}
    void SetModalState(bool) override {}
};

}  // namespace testing_support
