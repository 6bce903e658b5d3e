// The hardware-detection and render-settings shell.
// PLACEHOLDER: runs as an idle child of the application shell; the hardware
// check and the speed test come with the front end.
#pragma once

#include "shell/GolfShell.h"

class RenderSettingsShell : public CGolfShell {
public:
    explicit RenderSettingsShell(int mode) : mode(mode) {}
    int GetMode() const { return mode; }

private:
    int mode;
};
