#include "hud/StaticCameraShell.h"

#include "engine/GolfCommand.h"
#include "engine/RenderSettings.h"

StaticCameraShell::StaticCameraShell(const RECT& rect) : CameraShell(rect) { CAnimationCommand().SetStatic(); }

const char* StaticCameraShell::ScriptName(int type) {
    switch (type) {
        case 3: return "FixedCamera";
        default: return "SnapCamera";
    }
}

void StaticCameraShell::LoadCameraScript() {
    CRenderSettings* render = CSystemCommand().GetRenderSettings();
    loadedScript = ScriptName(render ? static_cast<int>(render->CameraScriptType()) : 0);
    scriptCommand.Unload();
    scriptCommand.LoadFromFile(loadedScript, nullptr);  // a missing script is the engine's concern
}

bool StaticCameraShell::Update() {
    switch (GetState()) {
        case CAMEVENT_VIEW_TEE:
        case CAMEVENT_VIEW_SWING: ViewSwing(); return true;
        case CAMEVENT_VIEW_LANDING: ViewLanding(); return true;
        default: return CameraShell::Update();
    }
}

void StaticCameraShell::ViewSwing() {
    SelectPlayer();
    scriptCommand.ViewSwing();
    PostState(CAMEVENT_VIEW_READY);
}

void StaticCameraShell::ViewLanding() { scriptCommand.ViewLanding(); }

void StaticCameraShell::ViewFlag() {
    cameraCommand.ViewFlagSoftware();
    PostState(CAMEVENT_VIEW_SWING);
}

void StaticCameraShell::DefaultView() { cameraCommand.DefaultView(2); }
