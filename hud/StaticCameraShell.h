// The camera of a software display: a fixed or snapping camera script,
// fewer shot views, no keyboard flight and no mouse look.
#pragma once

#ifndef HUD_CAMERA_KIND_HEADER
#define HUD_CAMERA_KIND_HEADER
#endif
#include "hud/CameraShell.h"

class StaticCameraShell : public CameraShell {
public:
    explicit StaticCameraShell(const RECT& rect);

    bool Update() override;
    void ViewFlag() override;
    void LoadCameraScript() override;
    void ViewSwing() override;
    void ViewLanding() override;
    void DefaultView() override;

    static const char* ScriptName(int type);
    const char* GetLoadedScript() const { return loadedScript; }

protected:
    const char* loadedScript = nullptr;
};
