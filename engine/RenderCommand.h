// The overhead view of the hole: its texture and buffer, camera and the
// mapping between world and screen coordinates.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/NetworkCommand.h"

class RenderCommand : public DCommand {
public:
    RenderCommand();
    RenderCommand(const RenderCommand&) = default;
    RenderCommand& operator=(const RenderCommand&) = default;
    ~RenderCommand() override;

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
