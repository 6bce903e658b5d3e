// Commentary, motion, camera and golfer scripts.
#pragma once

#include "engine/GolfCommand.h"

class ScriptCommand : public CGolfCommand {
public:
    ScriptCommand();
    // Selects the script by its id.
    explicit ScriptCommand(int script);
    ScriptCommand(const ScriptCommand&) = default;
    ScriptCommand& operator=(const ScriptCommand&) = default;
    ~ScriptCommand() override;

    // Loads a named script; false when there is no such script.
    bool LoadFromFile(const char* name);

    int GetPlayer() const { return values[4]; }
    int GetGame() const { return values[5]; }

private:
    // Thirteen words; the first is the script, the fifth the player, the sixth the game.
    int32_t values[13] = {};
};
