#include "online/OnlinePlayShell.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/AppHost.h"
#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/OnlineModule.h"
#include "engine/Render3D.h"
#include "engine/TextRes.h"
#include "online/Automation.h"
#include "online/OnlineParts.h"
#include "platform/mfc_app.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

constexpr RECT kScreen{0, 0, 800, 600};
constexpr UINT kBrowserValueText = 27531;
constexpr UINT kOldBrowserText = 27532;
constexpr UINT kOldBrowserCaption = 27533;
constexpr UINT kRegisterCaption = 27537;
constexpr UINT kRegisterText = 27538;
constexpr const char* kRegisteredValue = "QUORSOReg";
constexpr const char* kStartPageValue = "quorsoURL";
constexpr size_t kVersionBytes = 35;
constexpr size_t kStartPageBytes = 128;

void Log(const std::string& line) {
    if (TypedDebugStrings* log = TypedDebugStrings::GetInstance()) log->Log(DEBUG_ALWAYS, "Online play: %s\n", line.c_str());
}

std::string Hex(long code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
    return buf;
}

void PostToApp(int state) {
    if (CAppShell* app = CShellManager().GetAppShell()) app->PostState(state);
}

CMainWindow* MainFrame() {
    CAppShell* app = CShellManager().GetAppShell();
    if (app && app->GetMainFrame()) return app->GetMainFrame();
    return dynamic_cast<CMainWindow*>(AfxGetMainWnd());
}

BSTR Text(const char* s) { return platform::BstrFromAnsi(s); }

}  // namespace

namespace onlineplay {

float BrowserVersion() {
    // The module brings its own browser: it is asked for the text property
    // named by text 27531. No module, no such property or no text: 0.
    void* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_OnlineModule, nullptr, CLSCTX_ALL, IID_IDispatch, &made)) || !made) return 0.0f;
    auto* module = static_cast<IDispatch*>(made);
    const CString name = GetString(kBrowserValueText);
    const char* names[1] = {name};
    DISPID id = 0;
    VARIANT answer;
    VariantInit(&answer);
    DISPPARAMS none{nullptr, 0};
    std::string text;
    if (SUCCEEDED(module->GetIDsOfNames(names, 1, &id)) &&
        SUCCEEDED(module->Invoke(id, DISPATCH_PROPERTYGET, &none, &answer)) && answer.vt == VT_BSTR)
        text = platform::AnsiFromBstr(answer.bstrVal);
    VariantClear(&answer);
    module->Release();
    // Read as the registry value was: a 35-byte buffer, then atof.
    if (text.size() >= kVersionBytes) text.resize(kVersionBytes - 1);
    return static_cast<float>(std::atof(text.c_str()));
}

std::string StartPage(const std::string& installDir) {
    std::string page = kDefaultStartPage;
    auto stored = onlineui::ReadShortString(HKEY_LOCAL_MACHINE, onlineui::kNetworkKey, kStartPageValue, kStartPageBytes);
    if (stored && !stored->empty()) {
        // Relative parts only; "." is dropped and ".." may not leave the folder.
        std::vector<std::string> parts;
        bool ok = (*stored)[0] != '\\' && (*stored)[0] != '/' && stored->find(':') == std::string::npos;
        size_t pos = 0;
        while (ok && pos <= stored->size()) {
            size_t end = stored->find_first_of("\\/", pos);
            if (end == std::string::npos) end = stored->size();
            std::string part = stored->substr(pos, end - pos);
            pos = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (parts.empty()) ok = false;
                else parts.pop_back();
                continue;
            }
            parts.push_back(part);
        }
        if (ok && !parts.empty()) {
            page.clear();
            for (const std::string& part : parts) page += (page.empty() ? "" : "\\") + part;
        } else {
            Log("the start page \"" + *stored + "\" is not inside the install folder; the default page is used");
        }
    }
    return installDir + "\\" + page;
}

}  // namespace onlineplay

OnlinePlayShell::OnlinePlayShell() : CDialogScreen(CShellManager().GetAppShell(), kScreen) {
    gameObject = JXGameInterface::Create();
}

OnlinePlayShell::~OnlinePlayShell() {
    if (gameObject) gameObject->Release();
    if (module) module->Release();
}

void OnlinePlayShell::Start() {
    SetResult(APPSHELL_MAIN_MENU);
    if (onlineplay::BrowserVersion() < onlineplay::kMinBrowserVersion) {
        CErrorCommand().ShowError(kOldBrowserText, kOldBrowserCaption);
        PostToApp(APPSHELL_START_ANIMATIONS);
        PostState(-1);
        return;
    }
    auto flag = platform::RegReadDword(HKEY_LOCAL_MACHINE, onlineui::kNetworkKey, kRegisteredValue);
    if (!flag || *flag != 0) {
        // The module is built into the program: registering it means finding it present.
        if (!platform::IsInProcClassRegistered(CLSID_OnlineModule)) {
            CErrorCommand().ShowError(kRegisterText, kRegisterCaption);
            PostState(-1);
            return;
        }
        if (!platform::RegWriteDword(HKEY_LOCAL_MACHINE, onlineui::kNetworkKey, kRegisteredValue, 0))
            Log(std::string("could not write ") + kRegisteredValue + "; the registration runs again on the next visit");
    }
    PostState(onlineplay::kStateStart);
}

bool OnlinePlayShell::Update() {
    switch (GetState()) {
        case onlineplay::kStateStart: StartModule(); break;
        case onlineplay::kStateClose: Close(); break;
        case onlineplay::kStatePlay:
            if (CGameSettings* gs = CSystemCommand().GetGameSettings()) gs->GameType(PLAYGOLF_INTERNET);
            SetResult(APPSHELL_OPEN_SESSION);
            Close();
            break;
        case onlineplay::kStateStartFailed: Fail("start", E_FAIL); break;
        default: break;
    }
    return CDialogScreen::Update();
}

void OnlinePlayShell::StartModule() {
    while (ShowCursor(TRUE) < 0) {
    }
    CMainWindow* frame = MainFrame();
    if (frame) frame->DestroyAccelerators();
    const std::string page = onlineplay::StartPage(GetInstallDir());
    HWND window = frame ? frame->GetWnd()->GetSafeHwnd() : nullptr;
    RECT r{0, 0, 0, 0};
    if (window) GetWindowRect(window, &r);

    void* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_OnlineModule, nullptr, CLSCTX_ALL, IID_IOnlineModule, &made)) || !made) {
        PostState(onlineplay::kStateStartFailed);
        return;
    }
    module = static_cast<IOnlineModule*>(made);
    void* dispatch = nullptr;
    if (FAILED(gameObject->QueryInterface(IID_IDispatch, &dispatch))) {
        module->Release();
        module = nullptr;
        PostState(onlineplay::kStateStartFailed);
        return;
    }
    static_cast<IUnknown*>(dispatch)->Release();
    HRESULT hr = module->AttachGame(gameObject);
    if (FAILED(hr)) {
        Fail("AttachGame", hr);
        return;
    }
    BSTR instance = Text(onlineplay::kInstanceName), start = Text(page.c_str());
    if (!instance || !start) {
        SysFreeString(instance);
        SysFreeString(start);
        Fail("OpenPage", E_OUTOFMEMORY);
        return;
    }
    hr = module->OpenPage(instance, start, window, r.left, r.top, r.right - r.left, r.bottom - r.top);
    SysFreeString(instance);
    SysFreeString(start);
    if (FAILED(hr)) {
        Fail("OpenPage", hr);
        return;
    }
    if (hr != S_OK) {
        module->Release();
        module = nullptr;
        PostState(onlineplay::kStateStartFailed);
        return;
    }
    auto* device = dynamic_cast<CDirect3DDevice8*>(GetGlobalRenderer());
    if (!device || !device->IsUsingFrontBuffer()) CAnimationCommand().UpdateAnimations();
    PostToApp(APPSHELL_STOP_ANIMATIONS);
}

void OnlinePlayShell::Close() {
    if (CMainWindow* frame = MainFrame()) frame->LoadAccelerators();
    if (module) {
        BSTR instance = Text(onlineplay::kInstanceName);
        HRESULT hr = module->ClosePage(instance);
        SysFreeString(instance);
        if (FAILED(hr)) Log("the module's ClosePage failed (" + Hex(hr) + ")");
        hr = module->Shutdown();
        if (FAILED(hr)) Log("the module's Shutdown failed (" + Hex(hr) + ")");
        module->Release();
        module = nullptr;
    }
    PostToApp(APPSHELL_START_ANIMATIONS);
    PostState(-1);
}

void OnlinePlayShell::Fail(const char* what, long code) {
    Log(std::string("the module's ") + what + " failed (" + Hex(code) + ")");
    if (module) {
        module->Shutdown();
        module->Release();
        module = nullptr;
    }
    CErrorCommand().ShowError(kRegisterText, kRegisterCaption);
    SetResult(APPSHELL_MAIN_MENU);
    Close();
}

bool OnlinePlayShell::OnMessage(const MessageInput* input) {
    if (input) {
        switch (input->message) {
            case SHELLMSG_ONLINE_PLAY: PostState(onlineplay::kStatePlay); break;
            case SHELLMSG_ONLINE_QUIT: PostState(onlineplay::kStateClose); break;
            case SHELLMSG_ALT_TAB:
                if (CMainWindow* main = MainFrame()) main->GetWnd()->ShowWindow(SW_MINIMIZE);
                break;
            default: break;
        }
    }
    return CDialogScreen::OnMessage(input);
}
