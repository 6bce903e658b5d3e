// Textures of the graphics wrapper and the texture cache. A texture here is a
// picture in system memory (a 32-bit frame buffer) that frames and the
// renderer draw from.
#pragma once

#include <map>
#include <string>
#include <utility>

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
