// The engine's message-box interface; the program implements it.
#pragma once

#include "platform/win_types.h"

class CMessageManager {
public:
    explicit CMessageManager(HINSTANCE module = nullptr) : module(module) {}
    CMessageManager(const CMessageManager& o) : module(o.module) {}
    CMessageManager& operator=(const CMessageManager& o) {
        module = o.module;
        return *this;
    }
    virtual ~CMessageManager() = default;

    // Text (string or text id), caption (string or text id), box type; the
    // result is the id of the button pressed.
    virtual int Show(const char* text, const char* caption, unsigned long type);
    virtual int Show(const char* text, unsigned long captionId, unsigned long type);
    virtual int Show(unsigned long textId, const char* caption, unsigned long type);
    virtual int Show(unsigned long textId, unsigned long captionId, unsigned long type);
    virtual int ShowBlocked(const char* text, unsigned long captionId, unsigned long type);
    virtual int ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type);
    virtual int ShowBlocked(const char* text, const char* caption, unsigned long type);

    HINSTANCE GetModule() const { return module; }

private:
    HINSTANCE module;
};
