// Two background shells of a round: the ambient sound of the viewed pairing
// (a cycling background-noise level handed to the engine once a second) and
// the per-golfer holder of a caddie figure, which is switched off.
#pragma once

#include <cstdint>

#include "engine/PlayerCommand.h"
#include "engine/ScriptCommand.h"
#include "engine/StampClock.h"
#include "shell/GolfShell.h"

class AmbientSoundShell : public CGolfShell {
public:
    // The noise level runs 0..kLastNoiseStep, then starts again.
    static constexpr int kLastNoiseStep = 151;
    static constexpr uint32_t kNoisePeriod = 1000;

    explicit AmbientSoundShell(int gameIndex) : gameIndex(gameIndex) {}

    void Start() override {}
    int End() override { return CGolfShell::End(); }
    bool Update() override;

    int GetNoiseStep() const { return noiseStep; }
    int GetGameIndex() const { return gameIndex; }

private:
    int noiseStep = 0;
    uint32_t lastNoiseTime = 0;
    int gameIndex;
};

enum CaddieState : int {
    CADDIE_PLACE_FOR_TURN = 101,
    CADDIE_PLACE_AT_START = 102,
    CADDIE_REST = 103,
};

class CaddieShell : public CGolfShell {
public:
    CaddieShell(int game, int player);

    void Start() override;
    bool Update() override;

    // The one caddie figure of the round; null while the figure is off.
    static void* CaddieModel() { return caddieModel; }
    static bool IsFigureOn() { return caddieFigureOn; }

private:
    PlayerCommand playerCommand;
    ScriptCommand scriptCommand;
    StampClock caddieClock;

    static inline void* caddieModel = nullptr;
    // Nothing switches the figure on.
    static inline bool caddieFigureOn = false;
};
