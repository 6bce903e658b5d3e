// The automation calls the online module makes into the game: these bytes
// are a run of calls on the game object and its settings and golfer
// children (IDispatch::Invoke with ids, call kinds and arguments of any type
// and count, GetIDsOfNames with any names, the type information), with the
// engine booted over a copy of the install folder's courses and golfers.
// Every call answers an HRESULT; a get that succeeds hands back a value of
// its type, and each object still answers once the run is over.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "fuzz/support/FuzzSupport.h"
#include "online/Automation.h"
#include "platform/com.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"

namespace {

constexpr DISPID kFirstId = 0x60020000;
constexpr int kMaxCalls = 48;
constexpr size_t kMaxText = 128;

// Reads the input front to back; zeros once it runs out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool More() const { return p_ < end_; }
    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    std::string Text() {
        size_t n = Byte() % kMaxText;
        n = std::min(n, static_cast<size_t>(end_ - p_));
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Copies the regular files of an install folder's subfolder into the same
// subfolder of dest.
void CopyFolder(const std::string& relative, const std::string& dest) {
    const std::string from = fuzz::InstallPath(relative);
    std::string to = dest;
    for (size_t start = 0; start <= relative.size();) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        to += "/" + relative.substr(start, slash - start);
        mkdir(to.c_str(), 0755);
        start = slash + 1;
    }
    DIR* dir = opendir(from.c_str());
    if (!dir) {
        std::fprintf(stderr, "fuzz: no %s\n", from.c_str());
        std::exit(1);
    }
    while (dirent* e = readdir(dir)) {
        const std::string path = from + "/" + e->d_name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::vector<uint8_t> bytes = fuzz::ReadFile(path);
        if (!fuzz::WriteFile(to + "/" + e->d_name, bytes.data(), bytes.size())) std::exit(1);
    }
    closedir(dir);
}

// The engine, once per process, over a copy of the installed courses and
// golfers: nothing the calls do reaches the build's install folder.
CGameSettings* Engine() {
    static CMessageManager messages;
    static CGameSettings* settings = [] {
        const std::string install = fuzz::TempPath("game");
        mkdir(install.c_str(), 0755);
        CopyFolder("Data/Courses", install);
        CopyFolder("Players", install);
        if (!platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", install) || !SetInstallDir())
            std::abort();
        platform::SetMessageBoxHandler([](const char*, const char*, UINT) { return IDOK; });
        auto* kernel = new CGolfKernel();
        if (!kernel->BootStrap(&messages)) std::abort();
        // DebugPrint and refused addresses log a line each: written, not shown.
        setenv("VO_DEBUG_LOG", "/dev/null", 1);
        if (TypedDebugStrings* log = TypedDebugStrings::GetInstance(); !log || !log->Init()) std::abort();
        CGameSettings* gs = CSystemCommand().GetGameSettings();
        if (!gs) std::abort();
        gs->LoadAvailablePlayers();
        if (gs->GetAvailablePlayers()->GetSize() < 1) std::abort();
        return gs;
    }();
    return settings;
}

// One argument of the type the input names.
void ReadArgument(Reader& in, IDispatch* object, VARIANT* v) {
    VariantInit(v);
    switch (in.Byte() % 6) {
    case 0: v->vt = VT_I4; v->lVal = in.Int(); break;
    case 1: v->vt = VT_I4; v->lVal = static_cast<int8_t>(in.Byte()); break;  // small values reach the checks
    case 2: v->vt = VT_BOOL; v->boolVal = in.Byte() & 1 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case 3: v->vt = VT_BSTR; v->bstrVal = platform::BstrFromAnsi(in.Text()); break;
    case 4:
        v->vt = VT_DISPATCH;
        v->pdispVal = object;
        object->AddRef();
        break;
    default: break;  // VT_EMPTY
    }
}

// Invoke as the online module calls it: an id near the object's table, a
// call kind, the arguments last first.
void Call(Reader& in, IDispatch* object) {
    const uint8_t which = in.Byte();
    const DISPID id = which == 0xFF ? in.Int() : kFirstId + which % 40;
    const WORD flags = in.Byte() & 0x0F;
    VARIANT args[4];
    const UINT count = in.Byte() % 5;
    for (UINT i = 0; i < count; ++i) ReadArgument(in, object, &args[count - 1 - i]);
    DISPPARAMS params{count ? args : nullptr, count};
    VARIANT result;
    VariantInit(&result);
    const bool wantResult = (in.Byte() & 3) != 0;
    const HRESULT hr = object->Invoke(id, flags, &params, wantResult ? &result : nullptr);
    // A get that succeeds hands back a value; a failed call none.
    if (wantResult && FAILED(hr) && result.vt != VT_EMPTY) std::abort();
    if (result.vt == VT_DISPATCH && !result.pdispVal) std::abort();
    if (result.vt == VT_BSTR && !result.bstrVal) std::abort();
    VariantClear(&result);
    for (UINT i = 0; i < count; ++i) VariantClear(&args[i]);
}

void Names(Reader& in, IDispatch* object) {
    std::string names[3];
    const char* list[3];
    const UINT count = in.Byte() % 4;
    for (UINT i = 0; i < count; ++i) {
        names[i] = in.Text();
        list[i] = names[i].c_str();
    }
    DISPID ids[3] = {};
    const HRESULT hr = object->GetIDsOfNames(count ? list : nullptr, count, count ? ids : nullptr);
    if (hr == S_OK)
        for (UINT i = 0; i < count; ++i)
            if (ids[i] < kFirstId || ids[i] >= kFirstId + 40) std::abort();
}

void TypeInformation(Reader& in, IDispatch* object) {
    UINT count = 0;
    if (object->GetTypeInfoCount(&count) != S_OK || count != 1) std::abort();
    IUnknown* info = nullptr;
    const HRESULT hr = object->GetTypeInfo(in.Byte() % 2, 0, &info);
    if (SUCCEEDED(hr) != (info != nullptr)) std::abort();
    if (info) info->Release();
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    // Calls as the online module makes them: the next game's settings and
    // golfer, the host; the course queries; names and type information.
    auto text = [](const std::string& t) { return std::string(1, '\3') + static_cast<char>(t.size()) + t; };
    auto small = [](int v) { return std::string(1, '\1') + static_cast<char>(static_cast<int8_t>(v)); };
    auto invoke = [](uint8_t object, uint8_t member, uint8_t flags, const std::vector<std::string>& args) {
        std::string s;
        s += static_cast<char>(object);
        s += static_cast<char>(member);
        s += static_cast<char>(flags);
        s += static_cast<char>(args.size());
        for (const auto& a : args) s += a;
        s += '\1';  // a result wanted
        return s;
    };
    // Objects: 0 the game, 1 its settings, 2 its golfer; member = id - 0x60020000.
    const std::string courseGuid = "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F}";
    std::string setup = invoke(1, 1, DISPATCH_METHOD, {text(courseGuid)}) +
                        invoke(1, 6, DISPATCH_METHOD, {small(1)}) + invoke(1, 8, DISPATCH_METHOD, {small(3)}) +
                        invoke(1, 15, DISPATCH_METHOD, {small(2), small(1), small(10)}) +
                        invoke(2, 0, DISPATCH_METHOD, {text("Alex")}) + invoke(2, 2, DISPATCH_METHOD, {std::string("\0\0\2\0\0", 5)}) +
                        invoke(2, 4, DISPATCH_PROPERTYGET, {}) + invoke(0, 0, DISPATCH_METHOD, {text("10.0.0.2")}) +
                        invoke(0, 1, DISPATCH_METHOD, {small(80)});
    seeds.Add("setup", setup);
    std::string queries = invoke(0, 8, DISPATCH_PROPERTYGET, {small(0)}) + invoke(0, 9, DISPATCH_PROPERTYGET, {small(0)}) +
                          invoke(0, 10, DISPATCH_PROPERTYGET, {text(courseGuid)}) +
                          invoke(0, 11, DISPATCH_PROPERTYGET, {text(courseGuid)}) +
                          invoke(0, 12, DISPATCH_PROPERTYGET, {small(2)}) +
                          invoke(0, 14, DISPATCH_PROPERTYGET, {text(courseGuid)}) +
                          invoke(0, 20, DISPATCH_PROPERTYPUT, {text("lobby=3")}) +
                          invoke(0, 20, DISPATCH_PROPERTYGET, {}) +
                          invoke(0, 30, DISPATCH_METHOD, {small(4), text("Hello")});
    seeds.Add("queries", queries);
    // Names looked up on the game object (3), then its type information (6).
    std::string names = std::string("\3\2") + static_cast<char>(8) + "JoinGame" + static_cast<char>(5) + "Ready";
    seeds.Add("names", names + std::string("\6\0", 2));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameSettings* gs = Engine();
    gs->LoadDefaultSettings();
    gs->FlushSelectedPlayers();
    automation::ResetSavedBrowserState();

    JXGameInterface* game = JXGameInterface::Create();
    IDispatch* settings = nullptr;
    IDispatch* golfer = nullptr;
    if (game->get_GameSettings(&settings) != S_OK || game->get_PlayerSettings(&golfer) != S_OK) std::abort();
    IDispatch* objects[3] = {game, settings, golfer};

    Reader in(data, size);
    for (int i = 0; i < kMaxCalls && in.More(); ++i) {
        const uint8_t op = in.Byte() % 9;
        if (op < 3) Call(in, objects[op]);
        else if (op < 6) Names(in, objects[op - 3]);
        else TypeInformation(in, objects[op - 6]);
    }

    // Each object still answers.
    BSTR state = nullptr;
    if (game->get_BrowserState(&state) != S_OK || !state) std::abort();
    SysFreeString(state);
    int value = 0;
    if (game->get_Score(&value) != S_OK) std::abort();
    const char* name = "SetCourse";
    DISPID id = 0;
    if (settings->GetIDsOfNames(&name, 1, &id) != S_OK || id != kFirstId + 1) std::abort();
    settings->Release();
    golfer->Release();
    game->Release();
    gs->FlushSelectedPlayers();
    return 0;
}
