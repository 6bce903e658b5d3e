// Managers of the engine kernel; the kernel creates them when it boots. The
// ones marked placeholder hold nothing the program reaches.
#pragma once

#include "engine/CourseManager.h"
#include "engine/GameManager.h"
#include "engine/GolferBody.h"
#include "engine/ScriptManager.h"

class CStatsManager {};      // placeholder
class CSoundManager {};      // placeholder
class CSeasonManager {};     // placeholder
// CScriptManager: engine/ScriptManager.h
// CModelManager: engine/GolferBody.h
class CVantrelManager {};    // placeholder
class NetworkKernel {};      // placeholder
class RenderKernel {};       // placeholder
class CareerKernel {};       // placeholder

// The engine's animation state: the display's mode (dynamic: the course view
// moves on its own, its flag waving; static: it is drawn again only when the
// view changes), the slope grid shown or not, and the game and golfer the
// animations are for (-1: none chosen).
class CAnimationManager {
public:
    bool IsDynamic() const { return dynamic; }
    void SetDynamic(bool on) { dynamic = on; }
    bool IsGridVisible() const { return gridVisible; }
    // Hiding the grid also forgets that the player asked for it.
    void SetGridVisible(bool on) {
        gridVisible = on;
        if (!on) gridAsked = false;
    }
    // The player showed the grid himself (it is then drawn wherever the
    // ball lies, whatever the grid display option says).
    bool IsGridAsked() const { return gridAsked; }
    void AskGrid() { gridAsked = gridVisible = true; }
    void SelectGame(int g, int p) {
        game = g;
        player = p;
    }
    int SelectedGame() const { return game; }
    int SelectedPlayer() const { return player; }
    // A new round: its games are not made yet, so none is chosen, and the
    // grid is hidden until the interface shows it. The mode stays: the
    // round's view sets it.
    void CleanUp() {
        game = player = -1;
        gridVisible = gridAsked = false;
    }

private:
    bool dynamic = true;
    bool gridVisible = false;
    bool gridAsked = false;
    int game = -1;
    int player = -1;
};
