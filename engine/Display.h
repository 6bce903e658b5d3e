// The graphics wrapper's display: adapter, device, screen mode and the display
// lock. The renderer draws the course itself into the display's frame buffer,
// so the display answers for the accelerated path (hardware caps, IsHardware)
// unless a mode was selected with software true; both paths draw into the
// same frame buffer, at the size of the selected mode, presented in the main
// window.
#pragma once

#include "engine/Render3D.h"
#include "platform/d3d8_types.h"
#include "platform/framebuffer.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_sync.h"

// Screen modes; the stand-in offers 640x480, 800x600, 1024x768 and 1280x1024.
enum ScreenModeE : int32_t {
    SCREENMODE_640x480 = 0,
    SCREENMODE_800x600 = 1,
    SCREENMODE_960x720 = 2,
    SCREENMODE_1024x768 = 3,
    SCREENMODE_1152x864 = 4,
    SCREENMODE_1280x1024 = 5,
};

// Colour depths: 0 is 16 bits, 1 is 32 bits.
enum BitDepthE : int32_t {
    BITDEPTH_16 = 0,
    BITDEPTH_32 = 1,
};

struct D3DAdapterInfo {
    DWORD vendorId;
    DWORD deviceId;
    char description[128];
    D3DFORMAT displayFormat;
};

class CDisplay {
public:
    CDisplay();
    ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // ---- header members ----
    DWORD GetAdapterVendorID() const { return adapters[0].vendorId; }
    // One adapter: every index answers the first.
    const D3DAdapterInfo& GetAdapterInfo(int) const { return adapters[0]; }
    IDirect3DDevice8* GetDXDevice8() const { return device; }
    D3DCAPS8* GetCaps() { return &caps; }
    CCriticalSection& GetLock() { return lock; }
    bool IsInFrontEnd() const { return inFrontEnd; }
    bool CanRunHWAccelerated() const { return canRunHWAccelerated; }
    DWORD GetTotalVRAM() const { return totalVRAM; }

    // ---- library members ----
    // Hardware rendering in use: true until a mode is selected with software
    // true, and again once one is selected with software false.
    bool IsHardware() const { return !software; }
    CRect FullScreenRect() const { return CRect(0, 0, modeWidth, modeHeight); }
    bool IsFullScreenMode() const { return fullScreen; }
    // False once the device is lost, also when the platform lost it for good.
    bool IsDeviceReady() const;
    // Selects a mode on the hardware (software false) or software path: S_OK,
    // or a failure code (negative) when the mode or depth is not offered. The
    // flag records whether the front end is showing.
    HRESULT SetMode(ScreenModeE mode, BitDepthE depth, bool software, bool frontEnd);
    bool IsModeAvailable(ScreenModeE mode, BitDepthE depth, bool software) const;
    // Forces the colour depth (16 or 32 bits) used for a mode from now on;
    // other values are ignored.
    void ForceToGameBitDepth(int bits, ScreenModeE mode);
    // Sets the selected mode again for the window (after a device change).
    HRESULT RestoreSelectedMode(HWND window);
    // Shows the last picture again (after the window was reactivated).
    void RestoreSoftwareSurfaces();
    // Drops the device and the picture; the display stays usable after SetMode.
    void Release();

    // ---- stand-in ----
    void SetDeviceReady(bool ready) { deviceReady = ready; }
    void SetFullScreen(bool on) { fullScreen = on; }
    // The window frames are presented in (null: the main window).
    void SetWindow(HWND window) { this->window = window; }
    HWND GetWindow() const;
    platform::FrameBuffer& GetFrameBuffer() { return frameBuffer; }
    CDirect3DDevice8* GetRenderer() { return &renderer; }
    ScreenModeE GetMode() const { return mode; }
    BitDepthE GetDepth() const { return depth; }
    // Pixel size of a mode; false for modes the display does not know.
    static bool ModeSize(ScreenModeE mode, int* width, int* height);

    // Fields the program reads.
    D3DAdapterInfo adapters[1];
    IDirect3DDevice8* device;
    D3DCAPS8 caps;
    CCriticalSection lock;
    bool inFrontEnd;
    bool canRunHWAccelerated;
    DWORD totalVRAM;

private:
    bool deviceReady = true;
    bool fullScreen = true;
    bool software = false;
    HWND window = nullptr;
    ScreenModeE mode = SCREENMODE_800x600;
    BitDepthE depth = BITDEPTH_16;
    int forcedBits[6] = {};
    int modeWidth = 800;
    int modeHeight = 600;
    platform::FrameBuffer frameBuffer;
    CDirect3DDevice8 renderer;
};

// Holds the display lock for its life.
class CDirectDrawLock : public CSingleLock {
public:
    explicit CDirectDrawLock(CDisplay* display)
        : CSingleLock(display ? &display->GetLock() : nullptr, true), display(display) {}
    ~CDirectDrawLock() { Unlock(); }
    CDisplay* operator->() const { return display; }

    CDisplay* display;
};

// Holds a critical section for its life.
class ObjectLock : public CSingleLock {
public:
    explicit ObjectLock(CCriticalSection* cs) : CSingleLock(cs, true) {}
    ~ObjectLock() { Unlock(); }
};

// The one display object (null before the main window made it).
CDisplay* GetDisplay();
void SetDisplay(CDisplay* display);
