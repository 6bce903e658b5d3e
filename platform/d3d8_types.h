// Direct3D 8 record types and values that the engine-interface classes carry.
// Only what the code uses; the software renderer gives them their meaning.
#pragma once

#include <cstring>

#include "platform/win_types.h"

// Both components start at zero, so a default-constructed vector is the origin.
struct D3DXVECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
    D3DXVECTOR2() = default;
    D3DXVECTOR2(float x0, float y0) : x(x0), y(y0) {}
};

// The arithmetic operators return new vectors and leave their operands unchanged.
struct D3DXVECTOR3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x0, float y0, float z0) : x(x0), y(y0), z(z0) {}
    D3DXVECTOR3 operator+(const D3DXVECTOR3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The comparison is exact, with no tolerance: 0.0 equals -0.0, and a vector holding a NaN is
    // unequal even to itself.
    bool operator==(const D3DXVECTOR3& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Row-major 4x4 matrix: m[row][col].
struct D3DXMATRIX {
    // Zero-filled by default, which is not the identity; a neutral transform has to come from
    // Identity().
    float m[4][4] = {};
    float& operator()(int r, int c) { return m[r][c]; }
    float operator()(int r, int c) const { return m[r][c]; }
    static D3DXMATRIX Identity() {
        D3DXMATRIX i;
        for (int k = 0; k < 4; ++k) i.m[k][k] = 1.0f;
        return i;
    }
    // Each element is a row of the left matrix times a column of the right one. The sums go into a
    // separate result, so m = m * o works. With row vectors the left matrix applies first: v * (A
    // * B) equals (v * A) * B.
    D3DXMATRIX operator*(const D3DXMATRIX& o) const {
        D3DXMATRIX r;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += m[a][k] * o.m[k][b];
                r.m[a][b] = s;
            }
        return r;
    }
};

using D3DCOLOR = DWORD;

// Device description: the program reads the DevCaps word only. 212 bytes.
struct D3DCAPS8 {
    DWORD DeviceType;
    DWORD AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    // Pads the record to its fixed size: eight named words take 32 bytes and these 45 take 180,
    // giving 212.
    DWORD more[45];
};
static_assert(sizeof(D3DCAPS8) == 212);

// Single-bit masks for DevCaps, so test them with & and not with ==.
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x80000;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
// A separate bit from D3DCLEAR_TARGET, so both can be requested together as 0x3.
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

// The DWORD base fixes the size at four bytes, which the description records below rely on for
// their layout.
enum _D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A1R5G5B5 = 25,
};
using D3DFORMAT = _D3DFORMAT;

enum _D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum _D3DSTATEBLOCKTYPE : DWORD {
    D3DSBT_ALL = 1,
    D3DSBT_PIXELSTATE = 2,
    D3DSBT_VERTEXSTATE = 3,
};

// The type decides how many primitives the vertices make: 12 vertices are 4 triangles as a list,
// but 10 as a strip or fan.
enum _D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// The values are not contiguous, so a table indexed directly by them would need 257 slots.
enum _D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

struct _D3DVIEWPORT8 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};
using D3DVIEWPORT8 = _D3DVIEWPORT8;

// Pitch is the distance in bytes between rows and can exceed the width times the pixel size, so
// step through pBits by Pitch.
struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

struct _D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    DWORD Type;
    DWORD Usage;
    _D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

struct _D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    DWORD Type;
    DWORD Usage;
    _D3DPOOL Pool;
    UINT Size;
};

struct _D3DXRTS_DESC {
    UINT Width;
    UINT Height;
    D3DFORMAT Format;
    BOOL DepthStencil;
    D3DFORMAT DepthStencilFormat;
};

struct _D3DMATERIAL8 {
    float Diffuse[4];
    float Ambient[4];
    float Specular[4];
    float Emissive[4];
    float Power;
};

// Position and Direction start at zero through their own defaults; the other members have no
// initial value unless the record is value-initialised.
struct _D3DLIGHT8 {
    DWORD Type;
    float Diffuse[4];
    float Specular[4];
    float Ambient[4];
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Direction;
    float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};

struct _D3DCLIPSTATUS8 {
    DWORD ClipUnion;
    DWORD ClipIntersection;
};

// Device objects of the real API have no counterpart here; the wrappers keep
// opaque pointers that the software renderer never sets.
struct IDirect3DDevice8;
struct IDirect3DSurface8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
struct IDirectDrawSurface7;
struct IDirect3DVertexBuffer7;
struct IDirect3DIndexBuffer7;
struct ID3DXRenderToSurface;
struct ID3DXSprite;
