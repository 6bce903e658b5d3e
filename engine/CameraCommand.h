// The engine's cameras: one command object per camera operation.
#pragma once

#include "engine/GolfCommand.h"

class CCameraCommand : public CGolfCommand {
public:
    CCameraCommand();
    CCameraCommand(const CCameraCommand&) = default;
    CCameraCommand& operator=(const CCameraCommand&) = default;
    ~CCameraCommand() override = default;

private:
    int32_t value = 0;
};
