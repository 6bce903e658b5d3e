// The display: mode table, hardware and software paths, frame buffer and presenting.
#include "engine/Display.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/DebugLog.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "platform/present_waits.h"
#include "platform/win_api.h"

namespace {

CDisplay* theDisplay = nullptr;

struct ModeEntry {
    ScreenModeE mode;
    int width;
    int height;
    bool offered;
};

constexpr ModeEntry kModes[] = {
    {SCREENMODE_640x480, 640, 480, true},    {SCREENMODE_800x600, 800, 600, true},
    {SCREENMODE_960x720, 960, 720, false},   {SCREENMODE_1024x768, 1024, 768, true},
    {SCREENMODE_1152x864, 1152, 864, false}, {SCREENMODE_1280x1024, 1280, 1024, true},
};

const ModeEntry* FindMode(ScreenModeE mode) {
    for (const ModeEntry& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// The device transforms, lights and rasterises itself (the course renderer).
constexpr DWORD kHardwareDevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
constexpr DWORD kDeviceTypeHal = 1;
// Surfaces and textures live in system memory: report the machine's memory,
// at most this (a steady figure from run to run).
constexpr unsigned long long kMaxReportedVram = 512ull << 20;

DWORD SurfaceMemory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size);
    return static_cast<DWORD>(std::min(bytes, kMaxReportedVram));
}

}  // namespace

CDisplay* GetDisplay() { return theDisplay; }
void SetDisplay(CDisplay* d) { theDisplay = d; }

Render3D* GetGlobalRenderer() { return theDisplay ? theDisplay->GetRenderer() : nullptr; }

CDisplay::CDisplay()
    : adapters{}, device(nullptr), caps{}, inFrontEnd(false), canRunHWAccelerated(true), totalVRAM(SurfaceMemory()) {
    std::strncpy(adapters[0].description, "Course renderer", sizeof(adapters[0].description) - 1);
    adapters[0].displayFormat = D3DFMT_R5G6B5;
    // The adapter's caps stay the same whichever path is selected.
    caps.DeviceType = kDeviceTypeHal;
    caps.DevCaps = kHardwareDevCaps;
    frameBuffer.Resize(modeWidth, modeHeight);
    renderer.CreateFromDD(this, modeWidth, modeHeight);
}

CDisplay::~CDisplay() {
    if (theDisplay == this) theDisplay = nullptr;
}

bool CDisplay::ModeSize(ScreenModeE mode, int* width, int* height) {
    const ModeEntry* m = FindMode(mode);
    if (!m) return false;
    if (width) *width = m->width;
    if (height) *height = m->height;
    return true;
}

bool CDisplay::IsModeAvailable(ScreenModeE m, BitDepthE d, bool) const {
    // Both paths offer the same modes.
    const ModeEntry* e = FindMode(m);
    return e && e->offered && (d == BITDEPTH_16 || d == BITDEPTH_32);
}

void CDisplay::ForceToGameBitDepth(int bits, ScreenModeE m) {
    if ((bits != 16 && bits != 32) || !FindMode(m)) return;
    forcedBits[static_cast<int>(m)] = bits;
}

HRESULT CDisplay::SetMode(ScreenModeE m, BitDepthE d, bool useSoftware, bool frontEnd) {
    CSingleLock hold(&lock, true);
    const ModeEntry* e = FindMode(m);
    if (!e || !e->offered) return E_FAIL;
    if (int forced = forcedBits[static_cast<int>(m)]) d = forced == 32 ? BITDEPTH_32 : BITDEPTH_16;
    if (d != BITDEPTH_16 && d != BITDEPTH_32) return E_INVALIDARG;
    if (!frameBuffer.Resize(e->width, e->height)) return E_OUTOFMEMORY;
    mode = m;
    depth = d;
    modeWidth = e->width;
    modeHeight = e->height;
    inFrontEnd = frontEnd;
    software = useSoftware;
    adapters[0].displayFormat = d == BITDEPTH_32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    renderer.CreateFromDD(this, modeWidth, modeHeight);
    deviceReady = true;
    TypedDebugStrings::GetInstance()->Log(DEBUG_RENDER, "Display mode %dx%d, %d bits, %s\n", modeWidth, modeHeight,
                                          d == BITDEPTH_32 ? 32 : 16, software ? "software" : "hardware");
    if (HWND w = GetWindow()) {
        // What the window's frames go through, named once a window.
        static HWND named = nullptr;
        if (w != named) {
            named = w;
            TypedDebugStrings::GetInstance()->Log(DEBUG_RENDER, "Window renderer: %s, %s\n",
                                                  platform::WindowRendererName(w).c_str(),
                                                  platform::WindowPresentWaitsForRefresh(w) ? "vsync" : "no vsync");
        }
        RECT r;
        if (GetWindowRect(w, &r) && (r.right - r.left != modeWidth || r.bottom - r.top != modeHeight))
            MoveWindow(w, fullScreen ? 0 : r.left, fullScreen ? 0 : r.top, modeWidth, modeHeight, TRUE);
    }
    return S_OK;
}

bool CDisplay::IsDeviceReady() const { return deviceReady && !platform::DisplayDeviceLost(); }

HRESULT CDisplay::RestoreSelectedMode(HWND w) {
    if (w) window = w;
    return SetMode(mode, depth, software, inFrontEnd);
}

void CDisplay::RestoreSoftwareSurfaces() {
    CSingleLock hold(&lock, true);
    if (frameBuffer.IsEmpty()) return;
    deviceReady = true;
    renderer.Present(nullptr, nullptr, nullptr, nullptr);
}

void CDisplay::Release() {
    CSingleLock hold(&lock, true);
    frameBuffer.Resize(0, 0);
    renderer.SetFrameBuffer(nullptr);
    deviceReady = false;
}

HWND CDisplay::GetWindow() const {
    if (window) return IsWindow(window) ? window : nullptr;
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}
