// The program's message service for the engine.
// PLACEHOLDER: shows the engine's boxes through the text library's own boxes;
// the modal box shells come with the full message service.
#pragma once

#include "engine/MessageManager.h"

class CMessageShell : public CMessageManager {
public:
    explicit CMessageShell(HINSTANCE module) : CMessageManager(module) {}
};
