// The hardware check, the render defaults, the display mode and the speed test.
#include "frontend/RenderSettingsShell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/GolfBall.h"
#include "engine/GolferBody.h"
#include "engine/CourseRender.h"
#include "engine/CourseRenderHW.h"
#include "engine/DebugLog.h"
#include "engine/Fog1Manager.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/GolferTextures.h"
#include "engine/MachineSettings.h"
#include "engine/Render3D.h"
#include "engine/RenderSettings.h"
#include "engine/ScriptCommand.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "engine/CameraCommand.h"
#include "engine/CameraPath.h"
#include "engine/GameCommand.h"
#include "engine/Player.h"
#include "engine/Profiler.h"
#include "shell/AppShell.h"
#include "shell/LoadStatusShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

const char kInterfaceKey[] = "Software\\Quorline\\Brakmoor Demo\\Interface";
const char kHardwareValue[] = "Hardware Info";
const char kDefaultsValue[] = "HST Defaults";

constexpr int kStateCheck = 101;
constexpr int kStateDisplayMode = 105;
constexpr short kLoadBackground = 11135;
constexpr UINT kTextTesting = 23220;
constexpr UINT kTextLoadingCourse = 24230;
constexpr unsigned long kTextNoTestCourse = 31725;
constexpr unsigned long kCaptionNoTestCourse = 31726;
constexpr size_t kCaps3Offset = 16;
constexpr uint32_t kMiB = 1048576u;

// The test scene: the demo course's id, hole 15, tee 4, the star golfer.
const char kTestCourseGuid[] = "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F}";
constexpr int kTestHole = 15;
constexpr TeeType kTestTee = static_cast<TeeType>(4);
const char kTestGolferModel[] = "Golfer\\Brask";
constexpr int kTestGolfers = 4;
constexpr int kProbeFrames = 23;
constexpr int kUncountedFrames = 8;
constexpr long kAbortMs = 2000;

float cpuRating = 0.0f;
uint32_t cpuDuration = 0;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    TypedDebugStrings::GetInstance()->Log(DEBUG_SPEEDTEST, "%s", line);
}

bool ParseGuid(const char* text, GUID* out) {
    unsigned a, b, c, d[8];
    if (std::sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &a, &b, &c, &d[0], &d[1], &d[2], &d[3], &d[4],
                    &d[5], &d[6], &d[7]) != 11)
        return false;
    out->Data1 = a;
    out->Data2 = static_cast<uint16_t>(b);
    out->Data3 = static_cast<uint16_t>(c);
    for (int i = 0; i < 8; ++i) out->Data4[i] = static_cast<uint8_t>(d[i]);
    return true;
}

// The pin flag of the current course (null: no course).
WavingFlag2* CurrentFlag() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    CCourse* course = courses ? courses->GetCourse() : nullptr;
    return course ? course->GetWavingFlag() : nullptr;
}

// The test golfers: feet positions of the star golfer's copies.
std::vector<D3DXVECTOR3> testGolfers;
CCourse* testCourse = nullptr;

// The scene of the probes.
struct ProbeScene {
    CourseRender* render = nullptr;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 dir;
    Fog1Manager* fog = nullptr;
    Animator* animator = nullptr;
    float clock = 0.0f;
} probe;

void LoadTestGolfers(LoadStatusShell* status) {
    if (status) status->SetRange(0.0f, 0.1f);
    testGolfers.clear();
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CGolferData* data = kernel ? kernel->GolferData() : nullptr;
    for (int i = 0; i < kTestGolfers; ++i) {
        ScriptCommand().LoadGolferScript(kTestGolferModel);
        if (!data || data->GetGolferId(kTestGolferModel) < 0) {
            // A missing model leaves fewer (or no) test golfers; the probes draw those there are.
            Log("Test golfer model \"%s\" is missing; %d test golfers loaded.\n", kTestGolferModel, i);
            break;
        }
        float x = (i % 2) ? 20.0f * static_cast<float>(i) : -20.0f * static_cast<float>(i);
        testGolfers.push_back(D3DXVECTOR3(x, 0.0f, 480.0f));
        if (status) status->SetProgress(static_cast<float>(i + 1) * 0.25f);
    }
    if (status) status->SetProgress(1.0f);
    ScriptCommand().Unload();
}

void ReleaseTestGolfers() {
    testGolfers.clear();
    if (CGolfKernel* kernel = CGolfKernel::GetKernel())
        if (CGolferData* data = kernel->GolferData()) data->Release();
}

CCourse* PreloadTestCourse(LoadStatusShell* status) {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    CGameSettings* game = CSystemCommand().GetGameSettings();
    if (status) status->SetRange(0.1f, 0.2f);
    GUID guid{};
    CCourse* course = nullptr;
    if (courses && game && ParseGuid(kTestCourseGuid, &guid)) {
        const GUID saved = game->CourseGuid();
        CGameSettings scratch;
        scratch.LoadDefaultSettings();
        scratch.FlushAvailablePlayers();
        scratch.CourseGuid(guid);
        game->CourseGuid(guid);
        course = courses->LoadCourse(guid, game);
        game->CourseGuid(saved);
    }
    if (course) {
        course->PreloadData(kTestHole, nullptr);
        if (status) status->SetProgress(0.3f);
    } else {
        CErrorCommand().Show(kTextNoTestCourse, kCaptionNoTestCourse, 0);
    }
    testCourse = course;
    return course;
}

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// ---- the record ------------------------------------------------------------------------

bool HardwareInfo::FromBytes(const uint8_t* data, size_t size, HardwareInfo* out) {
    if (!data || !out || size != kSize) return false;
    std::memcpy(out, data, kSize);
    return true;
}

bool HardwareInfo::ReadFromRegistry() {
    auto raw = platform::RegReadBinary(HKEY_LOCAL_MACHINE, kInterfaceKey, kHardwareValue);
    if (!raw) return false;
    return FromBytes(raw->data(), raw->size(), this);
}

std::vector<uint8_t> HardwareInfo::ToBytes() const {
    std::vector<uint8_t> bytes(kSize);
    std::memcpy(bytes.data(), this, kSize);
    return bytes;
}

bool HardwareInfo::WriteToRegistry() const {
    return platform::RegWriteBinary(HKEY_LOCAL_MACHINE, kInterfaceKey, kHardwareValue, ToBytes());
}

HardwareVerdict CompareHardware(const HardwareInfo* stored, bool defaultsPresent, const HardwareSnapshot& now) {
    HardwareVerdict v;
    v.recordOk = stored != nullptr;
    v.defaultsOk = defaultsPresent;
    if (!stored) return v;
    v.ramSame = std::llabs(static_cast<long long>(stored->memoryMB) - now.memoryMB) < 64;
    v.cpuSame = std::llabs(static_cast<long long>(stored->cpuRating) - now.cpuRating) < 4;
    D3DCAPS8 a = stored->deviceCaps, b = now.caps;
    a.Caps3 = 0;
    b.Caps3 = 0;
    v.deviceSame = std::memcmp(&a, &b, sizeof a) == 0;
    if (now.videoMemory != 0) {
        double ratio = static_cast<double>(stored->videoMemory) / static_cast<double>(now.videoMemory);
        v.vramSame = ratio > 0.8 && ratio < 1.2;
    }
    return v;
}

// ---- CPU rating ------------------------------------------------------------------------

float CpuRatingForElapsed(uint32_t elapsedMs) { return 1000.0f / static_cast<float>(std::max<uint32_t>(elapsedMs, 1)); }

float RateCpuSpeed() {
    if (cpuRating != 0.0f) return cpuRating;
    // A fixed-step clock stands still while the loop runs: no time passes,
    // whatever the loop costs.
    if (platform::FixedStep() != 0) {
        cpuDuration = 0;
        cpuRating = CpuRatingForElapsed(0);
        return cpuRating;
    }
    const DWORD start = GetAccurateTickCount();
    volatile float sink = 0.0f;
    for (int round = 0; round < 53750; ++round) {
        D3DXMATRIX id = D3DXMATRIX::Identity();
        D3DXMATRIX a = id, b = id, c = id;
        D3DXMATRIX ab = a * b;
        D3DXMATRIX cab = c * ab;
        D3DXMATRIX bc = b * c;
        D3DXMATRIX abc = a * bc;
        D3DXMATRIX ca = c * a;
        D3DXMATRIX bca = b * ca;
        sink = sink + cab.m[0][0] + abc.m[1][1] + bca.m[2][2];
    }
    cpuDuration = GetAccurateTickCount() - start;
    cpuRating = CpuRatingForElapsed(cpuDuration);
    return cpuRating;
}

uint32_t CpuClockTestDuration() { return cpuDuration; }

void SetCpuRating(float rating, uint32_t elapsedMs) {
    cpuRating = rating;
    cpuDuration = elapsedMs;
}

// ---- display mode ----------------------------------------------------------------------

DisplayChoice PickDisplayMode(DWORD devCaps, const ModeAvailable& available) {
    DisplayChoice c;
    int mode;
    if (devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        mode = 3;
    } else {
        mode = 1;
        if (!(devCaps & D3DDEVCAPS_HWRASTERIZATION)) c.software = true;
    }
    auto can = [&](int m, int d) {
        return available && available(static_cast<ScreenModeE>(m), static_cast<BitDepthE>(d), false);
    };
    if (mode == 3 && !can(3, 0)) mode = 1;
    if (mode == 1 && !can(1, 0)) c.software = true;
    int depth = 0;
    if (mode == 3 || mode == 5) depth = can(mode, 1) ? 1 : 0;
    c.mode = static_cast<ScreenModeE>(mode);
    c.depth = static_cast<BitDepthE>(depth);
    return c;
}

// ---- the shell -------------------------------------------------------------------------

RenderSettingsShell::RenderSettingsShell(bool force) : forceTest(force) {
    CSystemCommand system;
    renderSettings = system.GetRenderSettings();
    machineSettings = system.GetMachineSettings();
}

RenderSettingsShell::~RenderSettingsShell() {
    delete loadStatus;
    loadStatus = nullptr;
}

void RenderSettingsShell::Start() { CGolfShell::Start(); }
int RenderSettingsShell::End() { return CGolfShell::End(); }

bool RenderSettingsShell::Update() {
    switch (GetState()) {
        case kStateCheck:
            RunHardwareCheck();
            break;
        case kStateDisplayMode:
            ChooseDisplayMode();
            break;
        default:
            UpdateInGame();
            break;
    }
    return CGolfShell::Update();
}

bool RenderSettingsShell::OnMessage(const MessageInput* input) {
    if (input) {
        switch (input->message) {
            case SHELLMSG_VIEWED_PLAYER:
                // lParam is pointer-sized; ids that name no game are refused.
                if (input->lParam) {
                    int32_t ids[2];
                    std::memcpy(ids, reinterpret_cast<const void*>(input->lParam), sizeof ids);
                    if (ids[0] >= 0 && ids[1] >= 0 && CGameCommand().Select(ids[0])) {
                        viewedGame = ids[0];
                        viewedPlayer = ids[1];
                    }
                }
                break;
            case SHELLMSG_OVERLAY_OPENED:
            case SHELLMSG_OVERLAY_CLOSED:
                if (!InFrontEnd() && viewedGame >= 0) ShowCourseObjects(input->message == SHELLMSG_OVERLAY_CLOSED);
                break;
            case SHELLMSG_GAME_LOADED:
                gameLoaded = true;
                break;
            case SHELLMSG_VIDEO_OPTIONS_CHANGED:
                // The video page's Defaults: the mode this display suits best.
                ChooseDisplayMode();
                break;
            default:
                break;
        }
    }
    return CGolfShell::OnMessage(input);
}

void RenderSettingsShell::ShowCourseObjects(bool show) {
    const bool opening = !show;
    if (opening == overlayOpen) return;  // a second open (or close) changes nothing
    overlayOpen = opening;
    CGameCommand game;
    if (game.Select(viewedGame)) {
        const int n = std::min(game.GetNumPlayers(), 254);
        for (int i = 0; i < n; ++i) {
            CPlayer* p = game.GetPlayer(i);
            if (!p) continue;
            if (Golfer* body = p->GetBody()) body->Hide(opening);
        }
    }
    // Balls are hidden, not taken out of play: a holed or marked ball stays
    // as it was when the overlay closes.
    // The balls are found again by player: a game may end under the overlay.
    if (opening) hiddenBalls.clear();
    if (game.Select(viewedGame)) {
        const int n = std::min(game.GetNumPlayers(), 254);
        for (int i = 0; i < n; ++i) {
            CPlayer* p = game.GetPlayer(i);
            CGolfBall* ball = p ? p->GetGolfBall() : nullptr;
            if (!ball) continue;
            if (opening && !ball->BallIsHidden()) {
                ball->HideBall(true);
                hiddenBalls.push_back(i);
            } else if (!opening && std::find(hiddenBalls.begin(), hiddenBalls.end(), i) != hiddenBalls.end()) {
                ball->HideBall(false);
            }
        }
    }
    if (!opening) hiddenBalls.clear();
    if (WavingFlag2* flag = CurrentFlag()) {
        if (opening) flag->HideFlag();
        else flag->ShowFlag();
    }
    // The slope grid comes back only if it was up.
    if (opening) {
        gridWasVisible = ColoredGrid::IsVisible();
        ColoredGrid::SetVisible(false);
    } else if (gridWasVisible) {
        ColoredGrid::SetVisible(true);
    }
}

bool RenderSettingsShell::InFrontEnd() const {
    CAppShell* app = CShellManager().GetAppShell();
    return !app || app->IsFrontEndActive();
}

void RenderSettingsShell::UpdateInGame() {
    if (InFrontEnd() || viewedGame < 0 || viewedPlayer < 0 || !renderSettings) return;
    const float frameMs = Profiler::GetInstance().GetAverage();
    // The profiler keeps frame times; the controller works on frames per second.
    const float rate = frameMs > 0.0f ? 1000.0f / frameMs : 0.0f;
    if (renderSettings->DynamicCameras() && rate > 0.0f) {
        if (gameLoaded) {
            detail.GameLoaded();
            gameLoaded = false;
        }
        DetailFrame frame;
        frame.rate = rate;
        CGameCommand game;
        if (CGameSettings* gs = CSystemCommand().GetGameSettings()) {
            if (game.Select(gs->WatchGroup())) frame.hole = game.GetHoleNumber();
        }
        if (game.Select(viewedGame)) frame.players = game.GetNumPlayers();
        CCameraCommand cameras;
        if (cameras.Select(0)) {
            Camera* camera = cameras.GetCamera();
            frame.hasView = camera && camera->GetAttachment() && camera->GetTarget();
            if (frame.hasView) {
                frame.attachmentKind = camera->GetAttachment()->GetKind();
                frame.targetKind = camera->GetTarget()->GetKind();
            }
        }
        detail.Adjust(frame, renderSettings);
    }
    BudgetVisibleGolfers();
    if (overlayOpen) KeepBallsHidden();
}

void RenderSettingsShell::KeepBallsHidden() {
    CGameCommand game;
    if (!game.Select(viewedGame)) return;
    const int n = std::min(game.GetNumPlayers(), 254);
    for (int i = 0; i < n; ++i) {
        CPlayer* p = game.GetPlayer(i);
        CGolfBall* ball = p ? p->GetGolfBall() : nullptr;
        if (!ball || !ball->BallShown()) continue;
        ball->HideBall(true);
        if (std::find(hiddenBalls.begin(), hiddenBalls.end(), i) == hiddenBalls.end()) hiddenBalls.push_back(i);
    }
}

void RenderSettingsShell::BudgetVisibleGolfers() {
    CGameCommand game;
    if (CGameSettings* gs = CSystemCommand().GetGameSettings())
        if (gs->IsLoadedReplay() || gs->IsReplayRunning()) return;
    if (!game.Select(viewedGame)) return;
    const int humans = game.GetNumLocalHumans();
    const CPlayer* current = game.GetPlayer();
    // Where the course view looks from, level.
    D3DXVECTOR3 eye(0, 0, 0), view(0, 0, 1);
    if (Render3D* r = GetGlobalRenderer()) {
        eye = r->GetPosition();
        view = r->GetDirection();
    }
    view.y = 0.0f;
    const float len = std::sqrt(view.x * view.x + view.z * view.z);
    if (len > 0.0f && std::isfinite(len)) view = D3DXVECTOR3(view.x / len, 0.0f, view.z / len);
    else view = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    std::vector<GolferEntry> entries;
    const int n = std::min(game.GetNumPlayers(), 254);
    for (int i = 0; i < n; ++i) {
        CPlayer* p = game.GetPlayer(i);
        GolferEntry e;
        e.player = i;
        e.hiddenByRule = p && (p->IsQuitter() || p->CutPlayer());
        e.hasBody = p && p->GetBody();
        if (e.hasBody) {
            const Position* at = p->GetBodyPosition();
            const float dx = at->x - eye.x, dz = at->z - eye.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            const bool inView = d > 0.0f && (dx * view.x + dz * view.z) / d > 0.8f;
            e.score = GolferScore(inView, std::isfinite(d) ? d : 1e9f, humans == 1 && p->IsLocalHuman(), p == current,
                                  p->IsQuitter());
        }
        entries.push_back(e);
    }
    lastBudget = BudgetGolfers(std::move(entries), renderSettings->WorkingNumVisibleGolfers(),
                               renderSettings->NumberMovingGolfers(), overlayOpen);
    for (const GolferDecision& d : lastBudget) {
        CPlayer* p = game.GetPlayer(d.player);
        Golfer* body = p ? p->GetBody() : nullptr;
        if (!body) continue;
        body->Hide(d.hide);
        body->CanMove(d.canMove);
    }
}

void RenderSettingsShell::RunHardwareCheck() {
    if (!DetectHardwareChange() && !forceTest) return;
    if (recordWriteFailed && !forceTest) {
        // Testing again on every start would follow: go on with the detected defaults.
        TypedDebugStrings::GetInstance()->Log(DEBUG_ALWAYS,
                                              "Hardware Info could not be written (no write right); using the "
                                              "detected defaults without a speed test.\n");
        ApplyHardwareDefaults();
        ChooseDisplayMode();
        FinishTest();
        return;
    }
    loadStatus = new LoadStatusShell(GetString(kTextTesting), kLoadBackground, true);
    loadStatus->ShowText(kTextLoadingCourse);
    loadStatus->SetText(GetString(kTextTesting));
    RunSpeedTest();
    ChooseDisplayMode();
    FinishTest();
}

bool RenderSettingsShell::DetectHardwareChange() {
    recordWriteFailed = false;
    CDisplay* display = GetDisplay();
    if (!renderSettings || !machineSettings || renderSettings->SoftwareMode() || !display || !display->IsHardware()) {
        Log("Software Mode - Skipping Hardware Test.\n");
        return false;
    }
    HardwareInfo stored;
    const bool recordOk = stored.ReadFromRegistry();
    if (!recordOk) Log("Hardware Info registry section does not exist, or is the wrong size.\n");

    bool defaultsOk;
    {
        CRenderSettings scratch;
        scratch.SetSoftware(false);
        defaultsOk = scratch.LoadDefaultsFromRegistry();
    }
    if (!defaultsOk) Log("HST Defaults registy section does not exist, or is the wrong size.\n");

    HardwareSnapshot now;
    now.memoryMB = static_cast<int32_t>(machineSettings->AvailableRAM());
    now.cpuRating = static_cast<int32_t>(RateCpuSpeed());
    now.videoMemory = GetVideoMemory();
    now.caps = *display->GetCaps();
    Log("Detected RAM: %ld\n", static_cast<long>(now.memoryMB));
    const HardwareVerdict v = CompareHardware(recordOk ? &stored : nullptr, defaultsOk, now);
    if (recordOk) {
        if (!v.ramSame)
            Log("RAM has changed since last test. Old: %ld, New: %ld\n", static_cast<long>(stored.memoryMB),
                static_cast<long>(now.memoryMB));
        Log("CPU Speed Rating: %ld\n", static_cast<long>(now.cpuRating));
        if (!v.cpuSame)
            Log("CPU speed rating has changed since last test. Old: %ld, New: %ld\n",
                static_cast<long>(stored.cpuRating), static_cast<long>(now.cpuRating));
        if (!v.deviceSame) {
            Log("3D Card has changed since last test:\n");
            const D3DCAPS8* records[2] = {&stored.deviceCaps, &now.caps};
            const char* labels[2] = {"Old", "Current"};
            for (int r = 0; r < 2; ++r) {
                uint32_t words[sizeof(D3DCAPS8) / 4];
                std::memcpy(words, records[r], sizeof words);
                for (size_t i = 0; i < sizeof words / 4; ++i) Log("%s: pos %02d = %08X\n", labels[r], int(i), words[i]);
            }
        }
        if (!v.vramSame)
            Log("Amount of VRAM has changed since last test. Old: %ld, New: %ld\n",
                static_cast<long>(stored.videoMemory), static_cast<long>(now.videoMemory));
    } else {
        Log("CPU Speed Rating: %ld\n", static_cast<long>(now.cpuRating));
    }
    if (v.Unchanged()) {
        Log("** SKIPPING TEST **\n");
        return false;
    }
    Log("** STARTING TEST **\n");
    HardwareInfo record;
    record.memoryMB = now.memoryMB;
    record.cpuRating = now.cpuRating;
    record.deviceCaps = now.caps;
    record.videoMemory = now.videoMemory;
    if (!record.WriteToRegistry()) {
        recordWriteFailed = true;
        TypedDebugStrings::GetInstance()->Log(DEBUG_ALWAYS, "Hardware Info could not be written to the registry.\n");
    }
    return true;
}

uint32_t RenderSettingsShell::GetVideoMemory() {
    CDisplay* display = GetDisplay();
    if (videoMemory == 0 && display && display->IsHardware()) videoMemory = display->GetTotalVRAM();
    return videoMemory;
}

void RenderSettingsShell::ApplyHardwareDefaults() {
    if (!renderSettings) return;
    CRenderSettings& rs = *renderSettings;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInterfaceKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, kDefaultsValue);
        RegCloseKey(key);
    }
    rs.RestoreDefaults();
    const uint32_t v = GetVideoMemory();
    const uint32_t r = machineSettings ? machineSettings->AvailableRAM() : 0;
    const bool tnl = RendererHasHardwareTnL();

    rs.CompressGallery(false);
    rs.AnimatedGallery(true);
    rs.CompressTerrain(false);
    rs.CompressMainTerrain(false);
    rs.NumberAnimatedGallery(8);
    rs.HoleLoadSize(9000);
    rs.GolferDetail(2);

    if (r <= 255 && v > 64 * kMiB) {
        if (r <= 128) rs.CompressMainTerrain(true);
        else rs.NumberAnimatedGallery(10);
    } else if (v > 64 * kMiB) {
        rs.NumberAnimatedGallery(20);
        rs.HoleLoadSize(18000);
    } else if (v > 32 * kMiB) {
        rs.CompressMainTerrain(true);
    } else if (v > 16 * kMiB) {
        rs.NumberAnimatedGallery(6);
        rs.CompressGallery(true);
        rs.CompressTerrain(true);
        rs.HoleLoadSize(5400);
        if (!tnl) rs.AnimatedGallery(false);
    } else if (v > 8 * kMiB) {
        rs.CompressTerrain(true);
        rs.CompressGallery(true);
        rs.AnimatedGallery(false);
        rs.NumberAnimatedGallery(4);
        rs.HoleLoadSize(3600);
        rs.GolferDetail(1);
    } else {
        rs.SetSoftware(true);
        rs.RestoreDefaults();
        rs.AnimatedGallery(false);
        rs.NumberAnimatedGallery(4);
        rs.HoleLoadSize(1800);
        rs.GolferDetail(1);
    }
    if (r < 127) rs.HoleLoadSize(1800);
    else if (r < 255 && rs.HoleLoadSize() > 5400) rs.HoleLoadSize(5400);
    rs.SkirtDistance(tnl ? 10800 : 3600);
    rs.TreeGrassEffects(tnl);
}

void RenderSettingsShell::ChooseDisplayMode() {
    CDisplay* display = GetDisplay();
    if (!renderSettings || !display) return;
    DisplayChoice c = PickDisplayMode(display->GetCaps()->DevCaps, [display](ScreenModeE m, BitDepthE d, bool s) {
        return display->IsModeAvailable(m, d, s);
    });
    renderSettings->SetSoftware(c.software);
    renderSettings->SetVideoMode(c.mode);
    renderSettings->SetBitDepth(c.depth);
    renderSettings->UseStaticMode(renderSettings->HWSpeedTestSetStatic());
}

void RenderSettingsShell::FinishTest() {
    CAnimationCommand().FlushAll();
    delete loadStatus;
    loadStatus = nullptr;
    bool saved = true;
    if (renderSettings) saved = renderSettings->SaveToRegistry() && saved;
    if (machineSettings) saved = machineSettings->SaveToRegistry() && saved;
    if (renderSettings) saved = renderSettings->SaveDefaultsToRegistry() && saved;
    if (!saved) Log("The render settings could not all be saved to the registry.\n");
    if (Render3D* r = GetGlobalRenderer()) r->RestoreDefaultStates(static_cast<_D3DSTATEBLOCKTYPE>(2));
    if (CGolfKernel* kernel = CGolfKernel::GetKernel()) kernel->CleanUpSession(nullptr);
}

long RenderSettingsShell::MeasureStep(int step) {
    if (stepMeasure) return stepMeasure(step);
    Render3D* renderer = GetGlobalRenderer();
    const RenderStepValues& w = SpeedTestSteps::Working();
    long sum = 0;
    DWORD start = GetAccurateTickCount();
    for (int f = 0; f < kProbeFrames; ++f) {
        // Headless on the fixed-step clock a probe frame that nothing reads
        // is timed by its clock step alone: it is stepped, not painted.
        const bool paint = platform::FrameWanted();
        if (renderer && paint) {
            renderer->BeginScene();
            renderer->RestoreDefaultStates(static_cast<_D3DSTATEBLOCKTYPE>(1));
            renderer->Clear(nullptr, 3);
            if (renderSettings && renderSettings->AllowFog()) {
                renderer->SetRenderState(36, FloatBits(800.0f));
                renderer->SetRenderState(37, FloatBits(23000.0f));
                if (probe.fog) {
                    probe.fog->FillFogVolume();
                    if (probe.animator) probe.fog->Draw(probe.animator);
                }
            }
        }
        if (probe.render && paint) {
            const int shown = std::min<int>(w.visible, static_cast<int>(testGolfers.size()));
            probe.render->SetFigures(testGolfers.data(), shown);
            // The moving golfers swing, each at its own point of the swing;
            // the others stand.
            float swing[kTestGolfers];
            for (int j = 0; j < kTestGolfers; ++j)
                swing[j] = j < w.moving ? std::fmod(probe.clock * 4.0f + 0.25f * static_cast<float>(j), 1.0f) : -1.0f;
            probe.render->SetFigureSwings(swing, kTestGolfers);
            D3DXVECTOR3 at = probe.eye + probe.dir * 1000.0f;
            probe.render->Render(probe.eye, at, 0.0f);
        }
        probe.clock += 0.01f;
        UpdateGlobalClock();
        if (renderer && paint) renderer->EndScene();
        const DWORD now = GetAccurateTickCount();
        const long dt = static_cast<long>(now - start);
        if (f >= kUncountedFrames && dt > kAbortMs) return dt;
        if (f >= kUncountedFrames) sum += dt;
        start = now;
    }
    return sum / (kProbeFrames - kUncountedFrames);
}

void RenderSettingsShell::RunSpeedTest() {
    chosenStep = -1;
    ApplyHardwareDefaults();
    if (!renderSettings || renderSettings->SoftwareMode()) {
        Log("Not enough VRAM to run.  Switching to Software Mode.\n");
        return;
    }
    CRenderSettings& rs = *renderSettings;
    rs.AllowFog(true);
    rs.AllowRain(true);
    rs.AllowClouds(true);
    rs.ShowFog(true);
    rs.ShowRain(true);
    rs.ShowClouds(true);
    // The flag of a course already loaded stays out of the test's picture.
    WavingFlag2* userFlag = CurrentFlag();
    const bool userFlagShown = userFlag && !userFlag->IsFlagHidden();
    if (userFlagShown) userFlag->HideFlag();
    LoadTestGolfers(loadStatus);
    Render3D* renderer = GetGlobalRenderer();
    if (renderer) renderer->SetViewer(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, 0), 0.0f);
    // The test's sky and wind are put back afterwards: they are the user's.
    CGameSettings* game = CSystemCommand().GetGameSettings();
    const int userSky = game ? game->SkyType() : 0;
    const int userWind = game ? game->WindSpeed() : 0;
    if (game) {
        game->SkyType(6);
        game->WindSpeed(4);
    }
    const bool measured = stepMeasure != nullptr;
    CCourse* course = measured ? nullptr : PreloadTestCourse(loadStatus);
    if (measured || course) {
        CHole* hole = course ? course->Hole(kTestHole) : nullptr;
        probe = ProbeScene();
        probe.render = course ? GetCourseRender() : nullptr;
        probe.animator = CAnimationCommand().GetAnimator();
        if (auto* hw = dynamic_cast<CourseRenderHW*>(probe.render)) hw->SetMinHighLODLine(0);
        rs.ShowFog(true);
        rs.ShowRain(true);
        rs.ShowClouds(true);
        const float rating = RateCpuSpeed();
        const long budget = RenderBudgetFor(rating);
        rs.SetTargetFrameRate(25);
        Log("Render Budget: %ld\n", budget);
        if (hole || measured) {
            if (hole) {
                course->LoadHole(kTestHole);
                if (loadStatus) loadStatus->SetProgress(0.5f);
                const APosition* tee = hole->TeePosition(kTestTee);
                const APosition* pin = hole->PinPosition();
                const float tx = tee ? tee->x : 0.0f, tz = tee ? tee->z : 0.0f;
                probe.eye = D3DXVECTOR3(tx, course->GetTerrainHeight(tx, tz, 81920, nullptr) + 72.0f, tz);
                float dx = pin ? pin->x - tx : 0.0f, dz = pin ? pin->z - tz : 1.0f;
                const float len = std::sqrt(dx * dx + dz * dz);
                if (len > 0.0f && std::isfinite(len)) {
                    dx /= len;
                    dz /= len;
                } else {
                    dx = 0.0f;
                    dz = 1.0f;
                }
                probe.dir = D3DXVECTOR3(dx, 0.0f, dz);
                for (D3DXVECTOR3& g : testGolfers) {
                    const float x = g.z * dx + g.x * dz, z = g.z * dz - g.x * dx;
                    g = D3DXVECTOR3(probe.eye.x + x, probe.eye.y + g.y - 72.0f, probe.eye.z + z);
                    g.y = course->GetTerrainHeight(g.x, g.z, 81920, nullptr);
                }
                probe.render->SetScene(course, kTestHole);
            }
            if (loadStatus) {
                loadStatus->SetProgress(1.0f);
                loadStatus->SetRange(0.2f, 1.0f);
            }
            std::memset(steps.frameTimes, 0, sizeof steps.frameTimes);
            const bool tnl = RendererHasHardwareTnL();
            probe.fog = new Fog1Manager();
            StepSearch search = SearchRenderStep(
                tnl, budget,
                [this](int step) {
                    steps.ApplyStep(step, renderSettings, machineSettings);
                    const long result = MeasureStep(step);
                    Log("Step %02ld-%s\tElapsed Time: %03ld\tFPS: %0.2f\n", static_cast<long>(step),
                        SpeedTestSteps::GetStepName(step), result, 1000.0 / static_cast<double>(std::max(result, 1L)));
                    return result;
                },
                steps.frameTimes, [this](float p) {
                    if (loadStatus) loadStatus->SetProgress(p);
                });
            chosenStep = search.chosen;
            steps.ApplyStep(chosenStep, renderSettings, machineSettings);
            rs.HWSpeedTestSetStatic(chosenStep < 1);
            for (int s = 0; s < SpeedTestSteps::kSteps; ++s) {
                const long t = steps.frameTimes[s];
                if (t) Log("%02ld - %s\tElapsed Time: %03ld\tFPS: %0.2f\n", static_cast<long>(s),
                           SpeedTestSteps::GetStepName(s), t, 1000.0 / static_cast<double>(t));
                else Log("%02ld - %s -- Not Tested\n", static_cast<long>(s), SpeedTestSteps::GetStepName(s));
            }
            Log("Chosen step: %ld\n", static_cast<long>(chosenStep));
            Log("Clock Test Duration: %ld\n", static_cast<long>(CpuClockTestDuration()));
            Log("Speed Rating: %0.2f\n", rating);
            if (loadStatus) loadStatus->SetProgress(1.0f);
            // Long enough to see the full bar; bounded where the clock stands still (fixed-step clock).
            const DWORD until = timeGetTime() + 300;
            for (int spins = 0; timeGetTime() < until && spins < 300; ++spins) Sleep(1);
            delete probe.fog;
            probe.fog = nullptr;
        }
        if (auto* hw = dynamic_cast<CourseRenderHW*>(probe.render)) hw->SetMinHighLODLine(360);
    }
    ReleaseTestGolfers();
    DeleteCourseRender(nullptr);
    probe = ProbeScene();
    if (course) {
        if (CGolfKernel* kernel = CGolfKernel::GetKernel())
            if (kernel->CourseManager()) kernel->CourseManager()->UnloadCourse();
    }
    testCourse = nullptr;
    if (userFlagShown && CurrentFlag() == userFlag) userFlag->ShowFlag();
    if (game) {
        game->SkyType(userSky);
        game->WindSpeed(userWind);
    }
    Log("** HARDWARE TEST COMPLETE **\n");
}
