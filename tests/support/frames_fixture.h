// A software display made current for a test, and small animation helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true), S_OK);
    }
    void TearDown() override {
        SetDisplay(previous);
        platform::SetFixedStep(0);
    }
    platform::FrameBuffer& Picture() { return display.GetFrameBuffer(); }

    CDisplay display;
    CDisplay* previous = nullptr;
};

// An animation that only shows its frame.
class StillAnimate : public Animate {
public:
    using Animate::Animate;
    bool NextFrame(float) override { return false; }
};

// A texture of one colour.
inline CachableTextureC* SolidTexture(int w, int h, uint32_t argb) {
    auto* t = new CachableTextureC;
    t->Create(w, h);
    t->Image()->Fill(nullptr, argb);
    return t;
}
