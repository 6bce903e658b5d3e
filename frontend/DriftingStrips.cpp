/*
 * Moves two rows of pictures in opposite directions and wraps each one at the edge, so the rows
 * keep running. Load creates the pictures and hands them to the screen, Animate lets only a
 * hardware display through, and Step does the timed move. Release takes the pictures off the
 * screen Load recorded, so that screen must still exist when Release or the destructor runs.
 */
#include "frontend/DriftingStrips.h"

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/Display.h"
#include "engine/ImageRes.h"
#include "shell/DisplayableShell.h"

ShowAnimate* MakePicture(int bitmapId, int x, int y, int sortOrder) {
    // The caller owns the result: auto-delete is switched off below, and Release deletes the
    // strips itself.
    auto* frame = new SurfaceFrame(static_cast<unsigned short>(bitmapId), CPoint(x, y), 1.0f, GetBmpInstance(), nullptr);
    auto* anim = new ShowAnimate(frame, sortOrder, 1, 0);
    anim->AutoDelete(false);
    return anim;
}

DriftingStrips::~DriftingStrips() { Release(); }

void DriftingStrips::Load(CAnimatedDisplayShell* screen, int forwardBase, int backBase) {
    // Runs before owner changes, because the old strips must come off the old screen.
    Release();
    owner = screen;
    for (int i = 0; i < kStrips; ++i) {
        forward[i] = back[i] = 256.0 * i;
        forwardStrips[i] = MakePicture(forwardBase + i, 256 * i, 8, 11);
        backStrips[i] = MakePicture(backBase + i, 256 * i, 79, 11);
        if (owner) {
            owner->RestartAnimation(forwardStrips[i], 0);
            owner->RestartAnimation(backStrips[i], 0);
        }
    }
    clock.Stamp(0);
}

void DriftingStrips::Release() {
    for (ShowAnimate** band : {forwardStrips, backStrips}) {
        for (int i = 0; i < kStrips; ++i) {
            if (!band[i]) continue;
            if (owner) owner->RemoveAnimation(band[i]);
            delete band[i];
            band[i] = nullptr;
        }
    }
}

bool DriftingStrips::Animate() {
    CDisplay* display = GetDisplay();
    if (!display || !display->IsHardware()) return false;
    return Step();
}

bool DriftingStrips::Step() {
    if (clock.LastStamp(0) < kStepInterval) return false;
    clock.Stamp(0);
    for (int i = 0; i < kStrips; ++i) {
        // The travel from -256 to 1024 is 1280 pixels, exactly five strips of 256.
        if (forward[i] < 1024.0) forward[i] += 0.25;
        else forward[i] = -256.0;
        // The cast drops the fraction, so 0.25, 0.5 and 0.75 all draw at 0 and the picture moves
        // one pixel every fourth step.
        if (forwardStrips[i]) forwardStrips[i]->MoveAnim(static_cast<int>(forward[i]), 8, 0);
    }
    for (int i = 0; i < kStrips; ++i) {
        if (back[i] > -256.0) back[i] -= 0.5;
        else back[i] = 1024.0;
        if (backStrips[i]) backStrips[i]->MoveAnim(static_cast<int>(back[i]), 79, 0);
    }
    return true;
}
