// Two-dimensional frames of the animation library: what an animation shows.
// A frame covers a screen rectangle and draws itself into the animator's
// picture.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/Texture.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"

class Animator;
class TextInfo;

using CRectList = CTypedPtrList<CPtrList, CRect*>;

// Mixes a value into a frame's draw key.
inline uint64_t MixDrawKey(uint64_t key, uint64_t value) {
    key ^= value + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key * 0x100000001B3ull;
}
inline uint64_t MixDrawKey(uint64_t key, float value) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    return MixDrawKey(key, static_cast<uint64_t>(bits));
}
inline uint64_t MixDrawKey(uint64_t key, const RECT& r) {
    key = MixDrawKey(key, (static_cast<uint64_t>(static_cast<uint32_t>(r.left)) << 32) | static_cast<uint32_t>(r.top));
    return MixDrawKey(key, (static_cast<uint64_t>(static_cast<uint32_t>(r.right)) << 32) | static_cast<uint32_t>(r.bottom));
}
// A text's characters, then its length.
inline uint64_t MixDrawKey(uint64_t key, const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        key = MixDrawKey(key, static_cast<uint64_t>(static_cast<unsigned char>(text.c_str()[i])));
    return MixDrawKey(key, static_cast<uint64_t>(text.GetLength()));
}

class AnimFrame {
public:
    AnimFrame();
    AnimFrame(const AnimFrame&) = default;
    AnimFrame& operator=(const AnimFrame&) = default;
    virtual ~AnimFrame();

    // Moves the frame's top-left corner; true when it moved.
    virtual bool Move(int x, int y, int z);
    virtual bool Move(const APosition& position);
    // Changes the covered size; true when it changed.
    virtual bool Size(const CSize& size);
    virtual bool Size(float width, float height);
    virtual bool Scale(float scale);
    virtual bool Rotate(float angle);
    // Adds the area the frame covered to the list of areas to redraw.
    virtual void Erase(Animator* animator, CRect& area, CRectList& dirty);
    // Loads the pictures of a range of frame numbers ahead of use.
    virtual bool Preload(unsigned short first, unsigned short last);
    virtual void Prep(Animator* animator) {}
    // Draws into the animator's picture; returns the rectangle drawn.
    virtual CRect& Draw(Animator* animator);
    // A value that changes whenever what Draw paints changes; false when the
    // frame cannot tell (it is then drawn again every time).
    virtual bool DrawKey(uint64_t* key) { return false; }
    virtual APosition CPos() { return APosition(); }
    virtual float CScale() { return 1.0f; }
    virtual float CRotate() { return 0.0f; }
    virtual float CWidth() { return 0.0f; }
    virtual float CHeight() { return 0.0f; }
    // Opacity from 0 (invisible) to 1.
    virtual void Fade(float value);
    virtual bool IsGolfer() { return false; }

    bool WasDrawn() const { return wasDrawn; }
    unsigned short SFrame() const { return startFrame; }
    unsigned short CFrame() const { return currentFrame; }
    // Shows another frame number; true when the picture changed.
    bool Swap(unsigned short frame);
    float GetFade() const { return fade; }
    const CRect& GetRect() const { return rect; }

    CRect rect;
    float fade;
    bool changed;
    bool wasDrawn;
    unsigned short startFrame;
    unsigned short currentFrame;

protected:
    // True when the frame number shows another picture than the current one.
    virtual bool SelectFrame(unsigned short frame) = 0;
    virtual bool LoadFrame(unsigned short frame) = 0;
};

// A frame showing (part of) an image at a position and scale.
class ImageFrame : public AnimFrame {
public:
    ImageFrame();
    ImageFrame(const CPoint& point, float scale, const CRect* clip);
    ImageFrame(const ImageFrame&) = default;
    ImageFrame& operator=(const ImageFrame&) = default;

    using AnimFrame::Move;
    using AnimFrame::Size;
    bool Move(const APosition& position) override;
    bool Size(const CSize& size) override;
    bool Scale(float scale) override;
    bool Preload(unsigned short first, unsigned short last) override;
    APosition CPos() override { return position; }
    float CScale() override { return scale; }
    float CWidth() override { return static_cast<float>(imageWidth); }
    float CHeight() override { return static_cast<float>(imageHeight); }
    // The part of the image shown: source corner and size.
    void SetImageData(int x, int y, int width, int height);
    // Moves the frame to a position given in floats.
    void SetBaseData(float x, float y);

    CRect imageRect;  // the part of the image shown
    CRect clipRect;   // the caller's clip (empty: none)
    CRect drawRect;   // the screen area drawn last
    int imageX;
    int imageY;
    int imageWidth;
    int imageHeight;
    APosition position;
    float scale;

protected:
    // Recomputes the screen rectangle from position, size, scale and clip.
    virtual void ClipRects();
    // Reads the image's size from its source; false when there is no image.
    virtual bool GetImageData();
    // Draws an image (the part imageRect) at the frame's place and scale.
    CRect& DrawImage(Animator* animator, const platform::FrameBuffer* image);

    bool partSet = false;  // imageRect was chosen by SetImageData or Size
};

// A frame drawn from a texture, rotated about its centre.
class TextureFrame : public ImageFrame {
public:
    TextureFrame(CachableTextureC* texture, const CPoint& point, float scale, const CRect* clip = nullptr);
    TextureFrame(const TextureFrame&) = default;
    TextureFrame& operator=(const TextureFrame&) = default;
    ~TextureFrame() override;

    bool Rotate(float angle) override;
    void Erase(Animator* animator, CRect& area, CRectList& dirty) override;
    bool Preload(unsigned short first, unsigned short last) override;
    CRect& Draw(Animator* animator) override;
    float CRotate() override { return angle; }

    CachableTextureC* texture;
    float angle;

protected:
    bool SelectFrame(unsigned short frame) override;
    bool LoadFrame(unsigned short frame) override;
    void ClipRects() override;
    bool GetImageData() override;
    // The screen rectangle the rotated picture covers.
    CRect GetScreenRect() const;
};

// A frame drawing a picture handed in by the caller (not owned).
class PassedSurfaceFrame : public ImageFrame {
public:
    PassedSurfaceFrame(CachableTextureC* surface, const CPoint& point, float scale, const CRect* clip);
    PassedSurfaceFrame(const PassedSurfaceFrame&) = default;
    PassedSurfaceFrame& operator=(const PassedSurfaceFrame&) = default;

    void SetSurface(CachableTextureC* s) { surface = s; }
    // Takes the picture's current size.
    void Prep(Animator* animator) override;
    CRect& Draw(Animator* animator) override;

    CachableTextureC* surface;

protected:
    bool SelectFrame(unsigned short frame) override;
    bool LoadFrame(unsigned short frame) override;
    bool GetImageData() override;
};

// A frame drawing a bitmap of a module; its frame numbers are bitmap ids.
class SurfaceFrame : public PassedSurfaceFrame {
public:
    SurfaceFrame(unsigned short bitmapId, const CPoint& point, float scale, HINSTANCE module, const CRect* clip);
    SurfaceFrame(const SurfaceFrame& o);
    SurfaceFrame& operator=(const SurfaceFrame& o);
    ~SurfaceFrame() override;

    bool Preload(unsigned short first, unsigned short last) override;
    CRect& Draw(Animator* animator) override;
    // Known for plain bitmap and button frames only (others paint their own pictures).
    bool DrawKey(uint64_t* key) override;
    HINSTANCE GetModule() const { return module; }

    HINSTANCE module;
    CachableTextureC* ownTexture;

protected:
    bool SelectFrame(unsigned short frame) override;
    bool LoadFrame(unsigned short frame) override;
    bool GetImageData() override;
    // Shows the picture just made or loaded into ownTexture; true.
    bool ShowOwnTexture();
    // The key of the bitmap, its part, place, scale and opacity.
    uint64_t SurfaceKey() const;
};

// A bitmap repeated over a larger area.
class TiledSurfaceFrame : public SurfaceFrame {
public:
    TiledSurfaceFrame(unsigned short bitmapId, const CPoint& point, const CSize& area, float scale, HINSTANCE module,
                      const CRect* clip);

    using SurfaceFrame::Size;
    // The tiled area's size.
    bool Size(const CSize& size) override;
    CRect& Draw(Animator* animator) override;

    int tileWidth;
    int tileHeight;
    CRect tiledRect;

protected:
    void ClipRects() override;
};

// A button's picture; Move keeps the depth value it is given.
class ButtonFrame : public SurfaceFrame {
public:
    ButtonFrame(unsigned short bitmapId, const CPoint& point, float scale, HINSTANCE module, const CRect* clip = nullptr);

    using SurfaceFrame::Move;
    bool Move(int x, int y, int z) override;
    CRect& Draw(Animator* animator) override;

    int depth;
};

// A frame drawing a text record of the widget library.
class TextFrame : public AnimFrame {
public:
    explicit TextFrame(TextInfo* info);
    TextFrame(const TextFrame&) = default;
    TextFrame& operator=(const TextFrame&) = default;
    ~TextFrame() override;

    using AnimFrame::Move;
    bool Move(int x, int y, int z) override;
    CRect& Draw(Animator* animator) override;
    void Fade(float value) override;
    void Prep(Animator* animator) override {}
    // Known for plain text records (lists draw rows of their own).
    bool DrawKey(uint64_t* key) override;
    TextInfo* GetTextInfo() const { return textInfo; }

    TextInfo* textInfo;

protected:
    bool SelectFrame(unsigned short frame) override { return false; }
    bool LoadFrame(unsigned short frame) override { return false; }
};
