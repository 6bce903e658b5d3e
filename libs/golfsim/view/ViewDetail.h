// The course view's detail from the engine's render and machine settings
// and the weather.
#pragma once

#include "libs/golfsim/view/CourseView.h"

class CRenderSettings;
class CMachineSettings;

namespace golfsim::view {

// What the settings ask of the view under a sky type (1 sunny .. 7 evening;
// 5 and 6 rain). Null settings ask for nothing.
ViewDetail DetailFromSettings(const CRenderSettings* render, const CMachineSettings* machine, int skyType,
                              const RenderOptions& options);

// The same from the engine's own settings and the game's sky.
ViewDetail CurrentViewDetail();

// True when the detail moves on its own (the view must be drawn again as
// time passes).
bool DetailAnimates(const ViewDetail& detail, float windX, float windZ);

// A key of everything in the detail but its time.
uint32_t DetailKey(const ViewDetail& detail);

}  // namespace golfsim::view
