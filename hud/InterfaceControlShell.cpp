#include "hud/InterfaceControlShell.h"

#include "shell/GolfToolBar.h"

namespace {
RECT RectOf(CShell* owner) { return owner ? *owner->GetRect() : RECT{0, 0, 0, 0}; }
}  // namespace

InterfaceControlShell::InterfaceControlShell(CShell* owner)
    : CAnimatedDisplayShell(RectOf(owner), 0), toolBar(new GolfToolBar(this, this)) {}

InterfaceControlShell::~InterfaceControlShell() { delete toolBar; }
