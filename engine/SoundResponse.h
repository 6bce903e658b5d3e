// Script responses: what the engine does when a script situation occurs; a
// sound response plays a named sound.
// Scripts themselves are in engine/Script.h.
#pragma once

#include <cstdint>

#include "platform/mfc_string.h"

class SituationEvent;

class ScriptResponse {
public:
    ScriptResponse() = default;
    ScriptResponse(const ScriptResponse&) = default;
    ScriptResponse& operator=(const ScriptResponse&) = default;
    virtual ~ScriptResponse() = default;

    virtual void Invoke(SituationEvent* event);
    virtual void Stop() = 0;
    virtual const char* GetDescription(CString& text);

    bool IsLooping() const { return looping; }
    bool ShouldStop() const { return stop; }
    void SetStop(bool on) { stop = on; }

protected:
    uint8_t kind = 0;
    int32_t id = 0;
    int32_t situation = 0;
    bool looping = false;
    bool stop = false;
    uint8_t spare = 0;
};

class SoundResponse : public ScriptResponse {
public:
    SoundResponse() = default;
    SoundResponse(const SoundResponse&) = default;
    SoundResponse& operator=(const SoundResponse&) = default;
    ~SoundResponse() override = default;

    // Plays the named sound (a crowd's by the crowd volume, louder for a
    // better shot) and records it.
    void Invoke(SituationEvent* event) override;
    void Stop() override { SetStop(true); }
    const char* GetDescription(CString& text) override;

    bool IsStatic() const { return isStatic; }
    // Placeholder: the sound the response plays.
    void SetSound(const char* soundName, bool loop) {
        name = soundName ? soundName : "";
        looping = loop;
        stop = false;
    }
    const CString& GetSoundName() const { return name; }

private:
    bool isStatic = false;
    int32_t values[4] = {};
    CString name;
};
