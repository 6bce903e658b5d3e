// Textures of the graphics wrapper and the texture cache. A texture here is a
// picture in system memory (a 32-bit frame buffer) that frames and the
// renderer draw from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/DXObjects.h"
#include "platform/mfc_string.h"

namespace platform {
class FrameBuffer;
}

class CDirect3DTexture : public CDXObject {
public:
    CDirect3DTexture() = default;
    ~CDirect3DTexture() override = default;
    virtual void AddRef() = 0;
    // Drops one reference; the texture frees itself with the last one.
    virtual ULONG Release() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual platform::FrameBuffer& Image() = 0;
};

// Makes an empty texture of the size (transparent black); null when the size is refused.
CDirect3DTexture* CreateSoftwareTexture(int width, int height);
// Makes a texture of the picture, taken over whole; null when its size is refused.
CDirect3DTexture* CreateSoftwareTexture(platform::FrameBuffer&& picture);

class CachableTextureC {
public:
    CachableTextureC();
    // Takes over one reference of the texture.
    explicit CachableTextureC(CDirect3DTexture* adopt);
    // Copies share the picture.
    CachableTextureC(const CachableTextureC& o);
    CachableTextureC& operator=(const CachableTextureC& o);
    ~CachableTextureC();

    CDirect3DTexture* operator->() const { return texture; }
    operator CDirect3DTexture*() const { return texture; }
    int GetCacheSlot() const { return cacheSlot; }
    void SetCacheSlot(int slot) { cacheSlot = slot; }

    // Loads the picture behind a bitmap id of the bitmap library (module
    // null: the bitmap library). False, keeping the old picture, when the
    // module holds no such bitmap. The kind and flags are the callers' own.
    bool Load(int kind, unsigned short bitmapId, int flags, HINSTANCE module = nullptr);
    // Loads a picture file (PNG data) by program path. False, keeping the
    // old picture, when the file is missing or not a readable picture.
    bool Load(int kind, const char* fileName);
    // An empty picture of the size.
    bool Create(int width, int height);
    // Drops the picture.
    void ReleaseImage();
    bool IsLoaded() const { return texture != nullptr; }
    int Width() const;
    int Height() const;
    // The picture, or null when none is loaded.
    platform::FrameBuffer* Image() const;

    CDirect3DTexture* texture;
    int cacheSlot;

private:
    void Adopt(CDirect3DTexture* t);
};

// 16-bit texel forms of a texture's picture: 5-6-5 (red bits 11-15, green
// 5-10, blue 0-4) and 1-5-5-5 (alpha bit 15, red 10-14, green 5-9, blue
// 0-4). Widening repeats the top bits; a 1-bit alpha becomes 0 or 255.
uint16_t ToR5G6B5(uint32_t argb);
uint32_t FromR5G6B5(uint16_t texel);
uint16_t ToA1R5G5B5(uint32_t argb);
uint32_t FromA1R5G5B5(uint16_t texel);

// A texture's picture locked in a 16-bit form (D3DFMT_R5G6B5 or
// D3DFMT_A1R5G5B5): rows of pitch bytes at bits. Unlocking writes the texels
// back into the picture.
struct TextureLock16 {
    int pitch = 0;
    uint16_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int format = 0;
    CachableTextureC* texture = nullptr;
    std::vector<uint16_t> buffer;
};
// False (lock left empty) without a picture or for another format.
bool LockTexture16(CachableTextureC* texture, int format, TextureLock16* lock);
void UnlockTexture16(TextureLock16* lock);
// Keeps only what the form holds: every texel goes through it and back.
void QuantizeTexture16(CachableTextureC* texture, int format);
// The texel at (x, y) of a 1-5-5-5 texture read as A8R8G8B8 (alpha 0 or
// 255); false without a picture or outside it.
bool ReadTexelA8R8G8B8(const CachableTextureC* texture, int x, int y, uint32_t* argb);

// Reads a PNG file into a frame buffer; false for a missing or malformed file.
bool LoadPngFile(const char* programPath, platform::FrameBuffer* out);

class TextureCacheC {
public:
    TextureCacheC() = default;
    ~TextureCacheC();
    TextureCacheC(const TextureCacheC&) = delete;
    TextureCacheC& operator=(const TextureCacheC&) = delete;

    // The shared texture of a bitmap; null when the module has no such bitmap.
    CachableTextureC* GetTexture(short bitmapId, HINSTANCE module, int flags);
    // The shared texture of a cache slot holding a picture file; a different
    // file in the same slot replaces the slot's picture. Null when the file
    // cannot be read.
    CachableTextureC* GetTexture(int slot, CString fileName);
    int Count() const { return static_cast<int>(bitmaps.size() + files.size()); }
    void Flush();

private:
    struct FileEntry {
        std::string name;
        CachableTextureC* texture = nullptr;
    };
    std::map<std::pair<int, HINSTANCE>, CachableTextureC*> bitmaps;
    std::map<int, FileEntry> files;
};

TextureCacheC* GetTextureCache();
void DeleteTextureCache();
