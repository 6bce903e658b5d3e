#include "hud/InterfaceControlShell.h"

#include "shell/GolfToolBar.h"

namespace {
RECT RectOf(CShell* owner) { return owner ? *owner->GetRect() : RECT{0, 0, 0, 0}; }
}  // namespace

InterfaceControlShell::InterfaceControlShell(CShell* owner)
    : CAnimatedDisplayShell(RectOf(owner), 0), toolBar(new GolfToolBar(this, this)) {
    // The HUD lies over the camera's view: it has no background of its own.
    ReleaseBackground(false);
}

InterfaceControlShell::~InterfaceControlShell() { delete toolBar; }
