// A headless application shell with a forward-and-back screen standing in
// for the game setup screen, pages added to it as that screen adds them, and
// helpers that click, type and keep a picture of the screen.
#pragma once

#include <cstdlib>
#include <string>

#include "controls/AnimatedControlShell.h"
#include "engine/GolfCommand.h"
#include "shell/FwdBkScreen.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/ScreenInputFixture.h"

namespace setup_test {

class OwnerScreen : public CFwdBkScreenAnim {
public:
    explicit OwnerScreen(CGolfShell* owner) : CFwdBkScreenAnim(owner, 1079, 1084, 1066, 29004, RECT{0, 0, 800, 600}) {}
    ~OwnerScreen() override { RemoveAllChildren(); }
    void Start() override { ShowStandard(1017); }
};

class SetupFixture : public ScreenInputFixture {
protected:
    void TearDown() override {
        app.RemoveAllChildren();
        BoxFixture::TearDown();
    }
    OwnerScreen* OpenOwner() {
        owner = new OwnerScreen(&app);
        app.AddChildAndStart(owner);
        return owner;
    }

    OwnerScreen* owner = nullptr;
};

}  // namespace setup_test
