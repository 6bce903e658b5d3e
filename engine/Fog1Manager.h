// The fog effect: distance fog by the weather, drawn by the course views
// when the render settings show fog.
#pragma once

#include <cstdint>

#include "engine/Animation.h"
#include "engine/DXObjects.h"

class Fog1Manager : public Animation {
public:
    Fog1Manager();
    // Copies share the vertex and index buffers (the handles count references).
    Fog1Manager(const Fog1Manager&) = default;
    Fog1Manager& operator=(const Fog1Manager&) = default;
    ~Fog1Manager() override;

    // Fog render states of the renderer (the graphics library's numbers).
    static constexpr unsigned long kStateFogEnable = 28, kStateFogColor = 34, kStateFogStart = 36,
                                   kStateFogEnd = 37, kStateFogDensity = 38;

    // Takes the fog of the game settings' sky, when the render settings show
    // fog (none otherwise, and none under a clear sky).
    void FillFogVolume();
    // The fog of a sky type (1..7); off for clear skies and unknown types.
    void SetSky(int skyType);
    bool IsOn() const { return on; }
    float Start() const { return start; }
    float End() const { return end; }
    float Density() const { return density; }
    uint32_t Color() const { return color; }
    // How thick the fog is at a distance (inches): 0 up to Start, rising to
    // Density at End.
    float DensityAt(float distance) const;

    bool Done(bool markDone = false) override;
    bool ForceNextFrame() override { return true; }
    using Animation::Move;
    bool Move(const APosition& position) override;
    CRect& Draw(Animator* animator) override;

    uint32_t words1[2] = {};
    CVertexBuffer vertices;
    CIndexBuffer indices;
    uint32_t words2[42] = {};
    uint8_t flag1 = 0;
    uint32_t word3 = 0;
    uint8_t block1[32] = {};
    uint8_t flag2 = 0;
    uint32_t words4[6] = {};
    uint8_t flag3 = 0;
    uint32_t word5 = 0;
    uint8_t flag4 = 0;
    uint32_t words6[21] = {};
    uint8_t flag5 = 0;

    bool on = false;
    float start = 0.0f, end = 0.0f, density = 0.0f;
    uint32_t color = 0xFFC8CCD0u;

protected:
    bool NextFrame(float fraction) override;
};
