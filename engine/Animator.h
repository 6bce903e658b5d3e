// The 2D animation library's animator (seed: the full-picture redraw request).
#pragma once

#include "platform/win_types.h"

class Animator {
public:
    virtual ~Animator() = default;
    // Marks an area to redraw; null means the whole picture.
    virtual void RefreshRect(const RECT* rect);
    int GetRefreshCount() const { return refreshCount; }

private:
    int refreshCount = 0;
};

// Advances the animation library's global clock (once per frame).
void UpdateGlobalClock();
