// A picture file of the install folder shown on a screen at a point: the
// golfer's picture of the selection and career screens, the calendar's
// month picture. The texture is owned here; the frame and its show
// animation are made on the first picture and reused.
#pragma once

#include "engine/Texture.h"

class CAnimatedDisplayShell;
class PassedSurfaceFrame;
class ShowAnimate;

class FilePicture {
public:
    FilePicture(int x, int y, int order) : x(x), y(y), order(order) {}
    ~FilePicture();
    FilePicture(const FilePicture&) = delete;
    FilePicture& operator=(const FilePicture&) = delete;

    // Loads the file (a path under the install folder); false, keeping the
    // old picture, when it cannot be read.
    bool Load(const char* installPath);
    // Puts the picture on the screen (again) or takes it off.
    void Show(CAnimatedDisplayShell* screen);
    void Hide(CAnimatedDisplayShell* screen);
    bool IsLoaded() const { return texture.IsLoaded(); }
    bool IsShown() const { return shown; }
    ShowAnimate* Animation() const { return animation; }

private:
    int x, y, order;
    CachableTextureC texture;
    PassedSurfaceFrame* frame = nullptr;
    ShowAnimate* animation = nullptr;
    bool shown = false;
};
