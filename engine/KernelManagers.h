// Placeholder managers of the engine kernel. Each is a plain object until the
// engine part that owns it is built; the kernel creates them when it boots.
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
class CAnimationManager {};  // placeholder
