// The camera of a hardware display: plays the camera script chosen in the
// options, flies between views, lets the player fly it with the keyboard and
// look around with the right mouse button, and skips its scripted views
// while the player has taken it.
#pragma once

#ifndef HUD_CAMERA_KIND_HEADER
#define HUD_CAMERA_KIND_HEADER
#endif
#include "hud/CameraShell.h"

class DynamicCameraShell : public CameraShell {
public:
    explicit DynamicCameraShell(const RECT& rect) : CameraShell(rect) {}

    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    void ViewFlag() override;
    void LoadCameraScript() override;
    void ViewSwing() override;
    void ViewLanding() override;
    void DefaultView() override;
    virtual bool ClearMoveFlags(const MessageInput* input);
    virtual bool OnCameraMouseDelta(const MessageInput* input);

    // The script of a script type (the options' camera choice).
    static const char* ScriptName(int type);
    const char* GetLoadedScript() const { return loadedScript; }
    float GetPitch() const { return pitch; }
    float GetPan() const { return pan; }
    float GetRotateX() const { return rotateX; }
    float GetRotateY() const { return rotateY; }

protected:
    bool HandleMoveKey(const KeyInput* input);
    void MouseLook(const MouseInput* input);
    bool UserHasCamera() const { return flags.GetMask(CAMFLAG_USER_MASK) != 0; }
    void RemoveQueued(int event);
    // The shell's centre in screen coordinates.
    POINT ScreenCentre();

    POINT savedCursor{0, 0};
    float pitch = 0.0f;
    float pan = 0.0f;
    float rotateX = 0.0f;
    float rotateY = 0.0f;
    const char* loadedScript = nullptr;
};
