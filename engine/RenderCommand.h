// The overhead view of the hole: its texture and buffer, camera and the
// mapping between world and screen coordinates.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/NetworkCommand.h"

class CachableTextureC;

#pragma pack(push, 1)
// A pre-transformed, coloured vertex of the overhead outline.
struct PellVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};
#pragma pack(pop)
static_assert(sizeof(PellVertex) == 20, "PellVertex is 20 bytes");

// Draws count lines of the strip v[0], v[1] .. v[count] into the texture
// (texel coordinates, each line in its first vertex's colour). A null texture
// is first created (black, the overhead map's size; the caller owns it).
// False for a null or short vertex array or a refused count.
bool PellRenderTexture(CachableTextureC*& texture, const PellVertex* vertices, int count);

class RenderCommand : public DCommand {
public:
    RenderCommand();
    RenderCommand(const RenderCommand&) = default;
    RenderCommand& operator=(const RenderCommand&) = default;
    ~RenderCommand() override;

    // The overhead view's texture (null when there is none); the engine's.
    CachableTextureC* GetTexture();
    void GetOverheadView(int view);
    int GetOverheadLeftBuffer();
    void SetOverheadLeftBuffer(int buffer);
    void ResetCamera();
    APosition SetCamera(int x, int y, int zoom);
    float GetTerrainHeightXZ(float x, float z);
    void GetWorldCoordinate(int x, int y, APosition& world);
    void GetXYCoordinate(APosition world, float scale, int& x, int& y);

private:
    int32_t value1 = 0;
    uint8_t byte1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    APosition position1;
    APosition position2;
    int32_t value4 = 0;
    int32_t value5 = 0;
};
