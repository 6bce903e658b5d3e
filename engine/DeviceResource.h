// Device resources of the graphics wrapper: objects that are rebuilt when the
// device is reset (fonts, texts, course renderers), and the global mouse.
#pragma once

#include "engine/DXObjects.h"
#include "platform/framebuffer.h"
#include "platform/mfc_string.h"

class Render3D;

class CDeviceResource {
public:
    CDeviceResource() = default;
    virtual ~CDeviceResource() = default;
    virtual HRESULT RestoreDeviceObjects() = 0;
    virtual HRESULT InvalidateDeviceObjects() = 0;
    virtual HRESULT InitDeviceObjects(Render3D* renderer) { return 0; }
    virtual HRESULT DeleteDeviceObjects() { return 0; }
};

// A font that draws text into a renderer's picture.
class CD3DFont : public CDeviceResource {
public:
    CD3DFont(const char* fontName, DWORD height, bool bold = false);
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Binds the font to a renderer; E_FAIL for none.
    HRESULT InitDeviceObjects(Render3D* renderer) override;
    HRESULT DeleteDeviceObjects() override;
    // Draws a line at (x, y) in the colour (0xAARRGGBB); E_FAIL when not bound.
    HRESULT DrawText(float x, float y, DWORD color, const char* text);
    HRESULT GetTextExtent(const char* text, SIZE* size);

    char fontName[80];
    DWORD height;
    DWORD bold;
    DWORD restored;
    DWORD words[5];
    float texCoords[224][4];
    DWORD stateBlocks[2];

private:
    Render3D* renderer = nullptr;
    Render3D* lostRenderer = nullptr;
};

// A text kept ready to draw with a font at a place.
class CD3DText : public CDeviceResource {
public:
    CD3DText(CD3DFont* font, const char* text, int x, int y, DWORD color);
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void SetText(const char* t) { text = t; }
    HRESULT Draw();

    CVertexBuffer vertices;
    DWORD words[3];
    CString text;
    int x;
    int y;
    DWORD color;
    bool valid;
    DWORD spare[2];

private:
    CD3DFont* font;
};

// The global mouse object a level holds for its life.
class GlobalDirectMouseC {
public:
    GlobalDirectMouseC();
    ~GlobalDirectMouseC();
    GlobalDirectMouseC(const GlobalDirectMouseC&) = delete;
    GlobalDirectMouseC& operator=(const GlobalDirectMouseC&) = delete;
    // Mouse objects alive now.
    static int Count();
};
