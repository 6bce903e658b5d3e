/*
 * Loads a picture file into a texture and shows it through one frame and animation, which are
 * built on the first successful load and kept for later pictures.
 */
#include "players/FilePicture.h"

#include <string>

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "shell/DisplayableShell.h"

namespace {
constexpr int kPictureKind = 7;
}

FilePicture::~FilePicture() { delete animation; }

bool FilePicture::Load(const char* installPath) {
    if (!installPath || !*installPath) return false;
    // Loading into a local first leaves the old texture untouched on failure.
    CachableTextureC loaded;
    if (!loaded.Load(kPictureKind, (std::string(GetInstallDir()) + installPath).c_str())) return false;
    texture = loaded;
    if (!animation) {
        // The frame gets the member's address, so a later load can assign the texture without a
        // new frame.
        frame = new PassedSurfaceFrame(&texture, CPoint(x, y), 1.0f, nullptr);
        animation = new ShowAnimate(frame, order, 1, 0);
        animation->AutoDelete(false);
    } else {
        animation->TouchAnim();
    }
    return true;
}

void FilePicture::Show(CAnimatedDisplayShell* screen) {
    if (!screen || !animation) return;
    screen->RestartAnimation(animation, 0);
    shown = true;
}

void FilePicture::Hide(CAnimatedDisplayShell* screen) {
    if (screen && animation && shown) screen->RemoveAnimation(animation);
    shown = false;
}
