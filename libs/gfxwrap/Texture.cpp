// Textures in system memory, picture loading and the texture cache.
#include "engine/Texture.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ImageRes.h"
#include "platform/files.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kMaxPictureSide = 8192;
// The game's pictures are some kilobytes (portraits, logos, course views);
// a picture file larger than this is refused before it is read.
constexpr long kMaxPictureFileBytes = 64l << 20;

class SoftwareTexture : public CDirect3DTexture {
public:
    void AddRef() override { ++refs; }
    ULONG Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }
    int Width() const override { return image.Width(); }
    int Height() const override { return image.Height(); }
    platform::FrameBuffer& Image() override { return image; }

    platform::FrameBuffer image;

private:
    ULONG refs = 1;
};

TextureCacheC* theCache = nullptr;

// Reads a PNG (see below).
bool ReadPng(FILE* f, png_bytep* out, png_uint_32* width, png_uint_32* height);

// A texture's size within what the renderer takes.
bool TextureSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace

CDirect3DTexture* CreateSoftwareTexture(int width, int height) {
    auto t = std::make_unique<SoftwareTexture>();
    if (!TextureSize(width, height)) return nullptr;
    if (!t->image.Resize(width, height, 0)) return nullptr;
    return t.release();
}

CDirect3DTexture* CreateSoftwareTexture(platform::FrameBuffer&& picture) {
    if (!TextureSize(picture.Width(), picture.Height())) return nullptr;
    auto t = std::make_unique<SoftwareTexture>();
    t->image = std::move(picture);
    return t.release();
}

// Reads the image into a malloc'd BGRA block. Only C data crosses the
// library's error jump; the locals changed after setjmp are volatile.
namespace {

// Bad files are refused quietly: errors only end the read.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

bool ReadPng(FILE* f, png_bytep* out, png_uint_32* width, png_uint_32* height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_bytep volatile block = nullptr;
    png_bytepp volatile rows = nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        std::free(block);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Everything becomes 8-bit BGRA (little-endian 0xAARRGGBB).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row size");
    block = static_cast<png_bytep>(std::malloc(static_cast<size_t>(w) * h * 4));
    rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * h));
    if (!block || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = block + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    *out = block;
    *width = w;
    *height = h;
    return true;
}

}  // namespace

bool LoadPngFile(const char* programPath, platform::FrameBuffer* out) {
    if (!programPath || !out) return false;
    FILE* f = platform::OpenFile(programPath, "rb");
    if (!f) return false;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        std::fclose(f);
        return false;
    }
    unsigned char sig[8];
    png_bytep block = nullptr;
    png_uint_32 w = 0, h = 0;
    bool ok = std::fread(sig, 1, sizeof sig, f) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0 &&
              ReadPng(f, &block, &w, &h);
    std::fclose(f);
    if (!ok) return false;
    platform::FrameBuffer fb;
    if (fb.Resize(static_cast<int>(w), static_cast<int>(h), 0)) {
        std::memcpy(fb.Pixels(), block, static_cast<size_t>(w) * h * 4);
    } else {
        ok = false;
    }
    std::free(block);
    if (ok) *out = std::move(fb);
    return ok;
}

// ---- CachableTextureC -----------------------------------------------------------------

CachableTextureC::CachableTextureC() : texture(nullptr), cacheSlot(-1) {}

CachableTextureC::CachableTextureC(CDirect3DTexture* adopt) : texture(adopt), cacheSlot(-1) {}

CachableTextureC::CachableTextureC(const CachableTextureC& o) : texture(o.texture), cacheSlot(o.cacheSlot) {
    if (texture) texture->AddRef();
}

CachableTextureC& CachableTextureC::operator=(const CachableTextureC& o) {
    if (o.texture) o.texture->AddRef();
    Adopt(o.texture);
    cacheSlot = o.cacheSlot;
    return *this;
}

CachableTextureC::~CachableTextureC() { Adopt(nullptr); }

void CachableTextureC::Adopt(CDirect3DTexture* t) {
    CDirect3DTexture* old = texture;
    texture = t;
    if (old) old->Release();
}

bool CachableTextureC::Load(int, unsigned short bitmapId, int, HINSTANCE module) {
    platform::FrameBuffer picture;
    if (!imageres::LoadBitmap(module, bitmapId, &picture)) return false;
    CDirect3DTexture* t = CreateSoftwareTexture(std::move(picture));
    if (!t) return false;
    Adopt(t);
    return true;
}

bool CachableTextureC::Load(int, const char* fileName) {
    platform::FrameBuffer picture;
    if (!LoadPngFile(fileName, &picture)) return false;
    CDirect3DTexture* t = CreateSoftwareTexture(std::move(picture));
    if (!t) return false;
    Adopt(t);
    return true;
}

bool CachableTextureC::Create(int width, int height) {
    CDirect3DTexture* t = CreateSoftwareTexture(width, height);
    if (!t) return false;
    Adopt(t);
    return true;
}

void CachableTextureC::ReleaseImage() { Adopt(nullptr); }

int CachableTextureC::Width() const { return texture ? texture->Width() : 0; }
int CachableTextureC::Height() const { return texture ? texture->Height() : 0; }
platform::FrameBuffer* CachableTextureC::Image() const { return texture ? &texture->Image() : nullptr; }

// ---- TextureCacheC ------------------------------------------------------------------------

TextureCacheC::~TextureCacheC() { Flush(); }

CachableTextureC* TextureCacheC::GetTexture(short bitmapId, HINSTANCE module, int flags) {
    auto key = std::make_pair(static_cast<int>(static_cast<unsigned short>(bitmapId)), module);
    auto it = bitmaps.find(key);
    if (it != bitmaps.end()) return it->second;
    auto t = std::make_unique<CachableTextureC>();
    if (!t->Load(7, static_cast<unsigned short>(bitmapId), flags, module)) return nullptr;
    CachableTextureC* result = t.release();
    bitmaps[key] = result;
    return result;
}

CachableTextureC* TextureCacheC::GetTexture(int slot, CString fileName) {
    std::string name = fileName.str();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = files.find(slot);
    if (it != files.end() && it->second.name == name) return it->second.texture;
    if (it != files.end()) {
        // Another picture for the slot: load it into the slot's texture so holders see it.
        if (!it->second.texture->Load(7, fileName)) return nullptr;
        it->second.name = name;
        return it->second.texture;
    }
    auto t = std::make_unique<CachableTextureC>();
    if (!t->Load(7, fileName)) return nullptr;
    t->SetCacheSlot(slot);
    CachableTextureC* result = t.release();
    files[slot] = FileEntry{name, result};
    return result;
}

void TextureCacheC::Flush() {
    for (auto& b : bitmaps) delete b.second;
    for (auto& f : files) delete f.second.texture;
    bitmaps.clear();
    files.clear();
}

TextureCacheC* GetTextureCache() {
    if (!theCache) theCache = new TextureCacheC;
    return theCache;
}

void DeleteTextureCache() {
    delete theCache;
    theCache = nullptr;
}

// ---- 16-bit texel forms ------------------------------------------------------------

namespace {
uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }
}  // namespace

uint16_t ToR5G6B5(uint32_t argb) {
    return static_cast<uint16_t>((((argb >> 19) & 0x1F) << 11) | (((argb >> 10) & 0x3F) << 5) | ((argb >> 3) & 0x1F));
}

uint32_t FromR5G6B5(uint16_t t) {
    return 0xFF000000u | (Widen5((t >> 11) & 0x1F) << 16) | (Widen6((t >> 5) & 0x3F) << 8) | Widen5(t & 0x1F);
}

uint16_t ToA1R5G5B5(uint32_t argb) {
    const uint32_t alpha = (argb >> 24) >= 0x80 ? 0x8000u : 0u;
    return static_cast<uint16_t>(alpha | (((argb >> 19) & 0x1F) << 10) | (((argb >> 11) & 0x1F) << 5) |
                                 ((argb >> 3) & 0x1F));
}

uint32_t FromA1R5G5B5(uint16_t t) {
    const uint32_t alpha = (t & 0x8000u) ? 0xFF000000u : 0u;
    return alpha | (Widen5((t >> 10) & 0x1F) << 16) | (Widen5((t >> 5) & 0x1F) << 8) | Widen5(t & 0x1F);
}

bool LockTexture16(CachableTextureC* texture, int format, TextureLock16* lock) {
    if (!lock) return false;
    *lock = TextureLock16{};
    platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (!image || image->IsEmpty()) return false;
    if (format != D3DFMT_R5G6B5 && format != D3DFMT_A1R5G5B5) return false;
    const int w = image->Width(), h = image->Height();
    // Rows padded to 8 bytes, as a driver may pad them: readers step by the pitch.
    const int stride = (w + 3) & ~3;
    lock->buffer.assign(static_cast<size_t>(stride) * h, 0);
    const uint32_t* src = image->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[static_cast<size_t>(y) * w + x];
            lock->buffer[static_cast<size_t>(y) * stride + x] = format == D3DFMT_R5G6B5 ? ToR5G6B5(p) : ToA1R5G5B5(p);
        }
    lock->pitch = stride * 2;
    lock->bits = lock->buffer.data();
    lock->width = w;
    lock->height = h;
    lock->format = format;
    lock->texture = texture;
    return true;
}

void UnlockTexture16(TextureLock16* lock) {
    if (!lock || !lock->bits || !lock->texture) return;
    platform::FrameBuffer* image = lock->texture->Image();
    if (image && image->Width() == lock->width && image->Height() == lock->height) {
        const int stride = lock->pitch / 2;
        uint32_t* dst = image->Pixels();
        for (int y = 0; y < lock->height; ++y)
            for (int x = 0; x < lock->width; ++x) {
                const uint16_t t = lock->buffer[static_cast<size_t>(y) * stride + x];
                dst[static_cast<size_t>(y) * lock->width + x] =
                    lock->format == D3DFMT_R5G6B5 ? FromR5G6B5(t) : FromA1R5G5B5(t);
            }
    }
    *lock = TextureLock16{};
}

void QuantizeTexture16(CachableTextureC* texture, int format) {
    TextureLock16 lock;
    if (LockTexture16(texture, format, &lock)) UnlockTexture16(&lock);
}

bool ReadTexelA8R8G8B8(const CachableTextureC* texture, int x, int y, uint32_t* argb) {
    const platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (!image || !argb || x < 0 || y < 0 || x >= image->Width() || y >= image->Height()) return false;
    *argb = FromA1R5G5B5(ToA1R5G5B5(image->Pixels()[static_cast<size_t>(y) * image->Width() + x]));
    return true;
}
