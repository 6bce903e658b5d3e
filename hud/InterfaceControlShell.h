// The HUD root of a round: the game and player the interface shows and the
// in-game toolbar.
// PLACEHOLDER: no panels; its states are accepted and ignored.
#pragma once

#include "shell/DisplayableShell.h"

class GolfToolBar;

class InterfaceControlShell : public CAnimatedDisplayShell {
public:
    // Takes the owner's (the camera's) rectangle.
    explicit InterfaceControlShell(CShell* owner);
    ~InterfaceControlShell() override;

    int GetGame() const { return game; }
    int GetPlayer() const { return player; }
    void SelectGame(int g) { game = g; }
    void SelectPlayer(int p) { player = p; }
    GolfToolBar* GetToolBar() const { return toolBar; }

    void PostState(int) override {}
    bool GotoState(int) override { return true; }

private:
    int game = 0;
    int player = 0;
    GolfToolBar* toolBar = nullptr;
};
