// Input for screens tested in the headless main window: clicks, keys and
// typing sent through a screen's own routing, the application shell's frames,
// and a picture of a screen kept when VO_KEEP_SCREENSHOTS names a folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/GolfCommand.h"
#include "shell/DialogScreen.h"
#include "tests/shell/box_fixture.h"

class ScreenInputFixture : public BoxFixture {
protected:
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
    // Runs the screens' queued codes (as the application shell's frames do).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Update();
    }
    // Draws the screen and keeps the picture as <name>.png.
    void Shot(CDialogScreen* screen, const char* name) {
        screen->PlayAnimations();
        CAnimationCommand().UpdateAnimations();
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS"))
            EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/" + name + ".png"));
    }
};
