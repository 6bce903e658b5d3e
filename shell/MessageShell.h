// The program's message service for the engine: every box the engine (or a
// screen through the engine's error command) asks for is shown as a message
// box over the screens.
#pragma once

#include "engine/MessageManager.h"

class CMessageShell : public CMessageManager {
public:
    explicit CMessageShell(HINSTANCE module) : CMessageManager(module) {}

    // The game keeps running while these wait.
    int Show(const char* text, const char* caption, unsigned long type) override;
    int Show(const char* text, unsigned long captionId, unsigned long type) override;
    int Show(unsigned long textId, const char* caption, unsigned long type) override;
    int Show(unsigned long textId, unsigned long captionId, unsigned long type) override;
    // The game stands still while these wait.
    int ShowBlocked(const char* text, unsigned long captionId, unsigned long type) override;
    int ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type) override;
    int ShowBlocked(const char* text, const char* caption, unsigned long type) override;
};
