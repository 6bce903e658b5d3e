#include "app/GolfApp.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/CrashReport.h"
#include "app/MainFrame.h"
#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/CourseEffects.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/TextRes.h"
#include "platform/atomic_file.h"
#include "platform/com.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "engine/OnlineModule.h"
#include "resources/TypeLibrary.h"
#include "app/GolfAppShell.h"
#include "shell/MessageShell.h"
#include "shell/ShellMessages.h"

const uint32_t MemoryProbeSize = 100000000;
const int32_t AssertLogOnly = 1;

namespace {

constexpr UINT kTitleText = 129;
constexpr UINT kCaption = 24000;
constexpr UINT kInstallFolderText = 24137;
constexpr UINT kLowMemoryText = 24955;
constexpr UINT kDeviceLostText = 25294;
constexpr const char* kMutexName = "VO2003 Single Instance Mutex";

// Copy of the application shell for the message hook, and the hook handle.
CGolfAppShell* hookAppShell = nullptr;
HHOOK altTabHook = nullptr;

std::string WithExtension(const std::string& path, const char* ext) {
    auto slash = path.find_last_of("/\\");
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

CGolfApp::CGolfApp() = default;

void CGolfApp::SetHookAppShell(CGolfAppShell* shell) { hookAppShell = shell; }

CGolfApp::~CGolfApp() {
    if (instanceMutex) CloseHandle(instanceMutex);
    TypedDebugStrings::GetInstance();
    TypedDebugStrings::DestroyInstance();
}

CGolfApp* GetGolfApp() { return static_cast<CGolfApp*>(AfxGetApp()); }

bool CGolfApp::ProbeFreeMemory() {
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, MemoryProbeSize);
    if (!mem) return false;
    GlobalFree(mem);
    return true;
}

BOOL CGolfApp::InitInstance() {
    // 1-2. COM and the automation type library, registered on every start.
    CoInitialize(nullptr);
    {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        resources::RegisterEmbeddedTypeLibrary(path);
        ITypeLib* lib = nullptr;
        if (FAILED(LoadTypeLibA(path, &lib))) {
            lib = nullptr;
            if (FAILED(LoadTypeLibA(WithExtension(path, ".tlb").c_str(), &lib))) lib = nullptr;
        }
        if (lib) {
            typeLibLoaded = true;
            RegisterTypeLib(lib, path, FolderOf(path).c_str());
        }
        // The online-play module lives in the program: its class is registered in-process.
        onlinemodule::RegisterServer();
    }

    // 3. Memory probe.
    if (!ProbeFreeMemory() && MB(kLowMemoryText, kCaption, MB_YESNO) == IDNO) return FALSE;

    // 4-5. Debug log and kernel.
    TypedDebugStrings::GetInstance()->Init();
    kernel = new CGolfKernel();
    // Whole course views drawn, for the script's counts.
    platform::AddCounter("views", [this]() -> long long {
        CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
        return cameras ? cameras->ViewsDrawnWhole() : 0;
    });
    // Course-view pixels drawn again by parts (what moves over the kept picture).
    platform::AddCounter("viewparts", [this]() -> long long {
        CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
        return cameras ? cameras->PixelsDrawnByParts() : 0;
    });
    // Course views prepared (once a frame while one is shown).
    platform::AddCounter("viewpreps", [this]() -> long long {
        CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
        return cameras ? cameras->ViewPreparations() : 0;
    });

    // 6-7. Text library and the application title.
    textInstance = GetTxtInstance();
    if (!HasString(kTitleText)) return FALSE;

    // 8. Single instance.
    instanceMutex = CreateMutexA(nullptr, TRUE, kMutexName);
    if (!instanceMutex || GetLastError() == ERROR_ALREADY_EXISTS) return FALSE;

    // 9-11. Random seed, install folder, "Save" folder.
    randomize();
    // The program runs in its install folder, as its shortcut starts it, so
    // every relative data path lands there whatever folder it was started from.
    if (!SetInstallDir() || !SetCurrentDirectoryA(GetInstallDir())) {
        CString text = GetString(kInstallFolderText);
        CatString(text, kCaption);
        MB(text, kCaption, MB_OK);
        return FALSE;
    }
    if (GetFileAttributesA("Save") == INVALID_FILE_ATTRIBUTES) CreateDirectoryA("Save", nullptr);
    // A round's statistics or a golfer's rename whose save a kill cut short
    // after its journal: all of its files take their new bytes, before the
    // scratch files go.
    for (const std::string& journal : {CourseStats::RoundJournal(), PlayerReference::RenameJournal()})
        platform::CompleteFileGroup(journal, platform::ToPosixPath(GetInstallDir()));
    platform::RemoveStaleSaveScratchFiles(GetInstallDir());  // saves cut short by a kill

    // 12. The objects, in this order.
    command = new CGolfCommand(kernel);
    mainFrame = new CMainFrame();
    m_pMainWnd = mainFrame;
    appShell = new CGolfAppShell(mainFrame);
    hookAppShell = appShell;
    appShell->SetCommand(command);
    mainFrame->SetAppShell(appShell);
    messageService = new CMessageShell(nullptr);

    // 13. Boot the engine, then create the window.
    if (!kernel->BootStrap(messageService)) return FALSE;
    if (!mainFrame->CreateMainWindow(textInstance, kTitleText)) return FALSE;
    // The fonts are read before the first frame, not by the frame that first draws them.
    platform::PreloadFonts();

    // 14-18.
    appShell->Start();
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    SetMBWindow(mainFrame->m_hWnd);
    appShell->ParseCommandLine(m_lpCmdLine);
    altTabHook = SetWindowsHookExA(WH_GETMESSAGE, &CGolfApp::AltTabHookProc, m_hInstance, GetCurrentThreadId());
    return TRUE;
}

int CGolfApp::Run() {
    // Faults in the loop write the crash report ("main thread"), then take
    // their normal course.
    InstallCrashReport();
    return RunGameLoop();
}

int CGolfApp::RunGameLoop() {
    for (;;) {
        if (!IsMessagePending()) {
            LONG idle = 0;
            while (OnIdle(idle++)) {
            }
            do {
                // On the real clock a frame waits for the refresh; a message
                // that comes first is taken first.
                if (!platform::WaitForNextFrame()) continue;
                UpdateGlobalClock();
                if (mainFrame && !mainFrame->IsActive()) WaitWhileInactive();
                if (!appShell->Tick()) return ExitInstance();
            } while (!IsMessagePending());
        }
        if (!PumpMessage()) return ExitInstance();
    }
}

BOOL CGolfApp::PumpMessage() {
    BOOL result = CWinApp::PumpMessage();
    // After the quit message the program ends, active or not.
    if (result && mainFrame && !mainFrame->IsActive()) WaitWhileInactive();
    return result;
}

bool CGolfApp::IsMessagePending() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

bool CGolfApp::FlushInputMessages() {
    MSG msg;
    bool key = false;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) key = true;
    bool click = false;
    while (PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
        if (msg.message != WM_MOUSEMOVE) click = true;
    }
    return key || click;
}

bool CGolfApp::WaitForKeyOrClick() {
    FlushInputMessages();
    for (;;) {
        if (FlushInputMessages()) return true;
        // A quit message (a stop signal) ends the wait and stays queued for the loop.
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return false;
        Sleep(10);
        // A fixed-step clock only moves with frames: the wait moves it on itself.
        platform::AdvanceClock(10);
    }
}

bool CGolfApp::WaitWhileInactive() {
    appShell->Pause(true);
    CSoundCommand().TurnOff();
    bool quit = false;
    while (!quit && !mainFrame->IsActive()) {
        MSG msg;
        if (GetMessageA(&msg, nullptr, 0, 0)) {
            DispatchMessageA(&msg);
        } else {
            // A quit message (a stop signal) ends the wait and goes back to
            // the queue for the loop, which then ends the program.
            PostQuitMessage(static_cast<int>(msg.wParam));
            quit = true;
        }
    }
    appShell->Pause(false);
    CSoundCommand().TurnOn();
    if (quit) return true;
    CDisplay* display = GetDisplay();
    if (display && !display->IsHardware()) {
        if (Animator* animator = CAnimationCommand().GetAnimator()) animator->RefreshRect(nullptr);
    }
    if (display && !display->IsDeviceReady() && !appShell->IsFrontEndActive()) {
        MB(kDeviceLostText, kCaption, MB_OK);
        appShell->End();
        std::fflush(nullptr);
        _exit(0);
    }
    return true;
}

int CGolfApp::ExitInstance() {
    TypedDebugStrings::GetInstance()->Log(DEBUG_ANIMATOR, "Frames: %ld presented, %ld stepped but not painted\n",
                                          platform::FramesPresented(), platform::FramesSkipped());
    platform::AddCounter("views", nullptr);
    platform::AddCounter("viewparts", nullptr);
    platform::AddCounter("viewpreps", nullptr);
    delete kernel;
    kernel = nullptr;
    delete command;
    command = nullptr;
    if (m_pMainWnd) {
        delete appShell;
        appShell = nullptr;
        hookAppShell = nullptr;
        mainFrame->ShutdownMainWindow();
        delete mainFrame;
        mainFrame = nullptr;
        m_pMainWnd = nullptr;
    }
    delete messageService;
    messageService = nullptr;
    AIL_shutdown();
    if (typeLibLoaded) platform::ReleaseTypeLibs();
    typeLibLoaded = false;
    CoUninitialize();
    return CWinApp::ExitInstance();
}

BOOL CGolfApp::ProcessMessageFilter(int code, MSG* msg) {
    if (code != MSGF_ASSERTION || !msg) return CWinApp::ProcessMessageFilter(code, msg);
    const char* file = reinterpret_cast<const char*>(msg->hwnd);
    CString text;
    text.Format("Assertion Failed: File %s, Line %d\n", file ? file : "", static_cast<int>(msg->message));
    if (AssertLogOnly) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_ASSERTS, "%s", text.c_str());
        return FALSE;
    }
    text += "\nPress 'Yes' to debug.\n'No' to ignore.\n'Cancel' to abort\n";
    int answer = CErrorCommand().Show(text, "Assert", MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
        std::fflush(nullptr);
        _exit(0);
    }
    return answer == IDYES;
}

LRESULT CGolfApp::AltTabHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->wParam == VK_TAB && GetKeyState(VK_MENU) < 0 && hookAppShell) {
            MessageInput input = MakeMessageInput(SHELLMSG_ALT_TAB);
            hookAppShell->OnMessage(&input);
        }
    }
    return CallNextHookEx(altTabHook, code, wParam, lParam);
}
