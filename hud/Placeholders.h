// In-game popups of the interface that are not built yet.
// PLACEHOLDER: each is a plain titled page that just closes (code 0).
#pragma once

#include "shell/PlaceholderScreen.h"

class CAppShell;

class CaddieBookShell : public PlaceholderScreen {
public:
    explicit CaddieBookShell(CAppShell*) : PlaceholderScreen("Caddie Book", 0) {}
    // The pairing whose current hole the course notes open on.
    void SetGame(int pairing) { game = pairing; }
    int GetGame() const { return game; }

private:
    int game = 0;
};

class CameraEditShell : public PlaceholderScreen {
public:
    CameraEditShell() : PlaceholderScreen("Camera Views", 0) {}
};
