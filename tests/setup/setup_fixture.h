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

namespace setup_test {

class OwnerScreen : public CFwdBkScreenAnim {
public:
    explicit OwnerScreen(CGolfShell* owner) : CFwdBkScreenAnim(owner, 1079, 1084, 1066, 29004, RECT{0, 0, 800, 600}) {}
    ~OwnerScreen() override { RemoveAllChildren(); }
    void Start() override { ShowStandard(1017); }
};

class SetupFixture : public BoxFixture {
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
    static MouseInput Mouse(uint32_t message, int x, int y, uint32_t flags = 0) {
        return MouseInput{message, flags, 0, PackedPoint{x, y}};
    }
    // A press and release at a screen point, through the screen's routing.
    static void Click(CShell* screen, int x, int y) {
        MouseInput down = Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        screen->OnMouse(&down);
        MouseInput up = Mouse(WM_LBUTTONUP, x, y);
        screen->OnMouse(&up);
    }
    static void Key(CShell* screen, int key) {
        KeyInput k{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        screen->OnKey(&k);
    }
    static void Type(CShell* screen, const char* text) {
        for (const char* p = text; *p; ++p) {
            KeyInput k{WM_CHAR, 0, static_cast<uint32_t>(static_cast<unsigned char>(*p))};
            screen->OnKey(&k);
        }
    }
    // Runs the screen's queued codes (as the application shell's frames do).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Update();
    }
    // Draws the screen and keeps the picture when VO_KEEP_SCREENSHOTS names a folder.
    void Shot(CDialogScreen* screen, const char* name) {
        screen->PlayAnimations();
        CAnimationCommand().UpdateAnimations();
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS"))
            EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/" + name + ".png"));
    }

    OwnerScreen* owner = nullptr;
};

}  // namespace setup_test
