// A started screen under an application shell, with a software display, for
// the control tests; the screen logs the codes its controls notify.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/ButtonInfo.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/DisplayableShell.h"
#include "engine/ShellInput.h"

namespace controls_test {

// Pixels of a strong pure green, a colour no picture of the stand-in uses.
inline int CountGreen(const platform::FrameBuffer& fb, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            uint32_t p = fb.GetPixel(x, y);
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            n += g > 200 && r < 80 && b < 80;
        }
    return n;
}

// Logs every code run as its state; the answer of Update is chosen by the test.
class LogScreen : public CAnimatedDisplayShell {
public:
    explicit LogScreen(const RECT& r) : CAnimatedDisplayShell(r, 0) {}
    bool GotoState(int state) override {
        codes.push_back(state);
        currentState = state;
        return keepRunning;
    }
    std::vector<int> codes;
    bool keepRunning = true;
};

// Records the internal messages that walk the tree from the application shell.
class MessageProbe : public CShell {
public:
    MessageProbe() : CShell(RECT{0, 0, 0, 0}) {}
    bool OnMessage(const MessageInput* input) override {
        messages.push_back(*input);
        return false;
    }
    std::vector<MessageInput> messages;
};

inline MouseInput Mouse(uint32_t message, int x, int y, uint32_t flags = 0) {
    return MouseInput{message, flags, 0, PackedPoint{x, y}};
}

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CShellManager::ResetAll();
        previousDisplay = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true), S_OK);
        RECT all{0, 0, 800, 600};
        app.SetRect(&all);
        animator = CAnimationCommand().GetAnimator();
        ASSERT_NE(animator, nullptr);
        while (animator->IsPaused()) animator->Play();
        probe = new MessageProbe;
        app.AddChildAndStart(probe);
        screen = new LogScreen(all);
        app.AddChildAndStart(screen);
        golfsim::ClearSoundLog();
    }
    void TearDown() override {
        app.RemoveAllChildren();
        CShellManager::ResetAll();
        SetDisplay(previousDisplay);
        platform::SetFixedStep(0);
    }

    // A button record of the bitmap library: down bitmap id + 1, up bitmap id.
    ButtonInfo* Record(int id, int x, int y, int w = 100, int h = 30, ButtonState state = BUTTONSTATE_UP) {
        records.push_back(std::make_unique<ButtonInfo>(GetBmpInstance(), id, CPoint(x, y), CRect(0, 0, w, h),
                                                       static_cast<uint16_t>(id + 1), static_cast<uint16_t>(id), 0,
                                                       state));
        return records.back().get();
    }
    TextInfo* Label(const char* text, int x, int y, int w = 100, int h = 30) {
        labels.push_back(std::make_unique<TextInfo>(text, CRect(x, y, x + w, y + h), 14, 37, 0xFFFFFF,
                                                    TextInfo::kNoColor));
        return labels.back().get();
    }
    std::vector<std::string> Sounds() const { return golfsim::SoundLog(); }

    // Records and labels outlive the controls (declared first, destroyed last).
    std::vector<std::unique_ptr<ButtonInfo>> records;
    std::vector<std::unique_ptr<TextInfo>> labels;
    CGolfKernel kernel;
    CDisplay display;
    CDisplay* previousDisplay = nullptr;
    CAppShell app{nullptr};
    Animator* animator = nullptr;
    MessageProbe* probe = nullptr;
    LogScreen* screen = nullptr;
    CShellManager services;
};

}  // namespace controls_test
