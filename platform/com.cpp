// COM basics and type libraries.
#include "platform/com.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <cwchar>

#include "platform/files.h"
#include "platform/registry.h"

namespace platform {

std::string GuidToString(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

bool GuidFromString(const std::string& text, GUID* guid) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    uint8_t bytes[16];
    size_t pos = 1;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[pos] != '-') return false;
            ++pos;
        }
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[pos++];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        bytes[i] = static_cast<uint8_t>(v);
    }
    if (!guid) return true;
    guid->Data1 = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                  (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    guid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    guid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid->Data4, bytes + 8, 8);
    return true;
}

}  // namespace platform

// ---- COM initialisation ---------------------------------------------------------------

namespace {
thread_local int t_comInitCount = 0;
}

HRESULT CoInitialize(void*) { return t_comInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    if (t_comInitCount > 0) --t_comInitCount;
}

// ---- BSTR ---------------------------------------------------------------------------------

BSTR SysAllocString(const wchar_t* text) {
    if (!text) return nullptr;
    size_t len = std::wcslen(text);
    // Byte length, then the chars and a NUL.
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (len + 1) * sizeof(wchar_t)));
    if (!block) return nullptr;
    block[0] = static_cast<uint32_t>(len * sizeof(wchar_t));
    auto* s = reinterpret_cast<wchar_t*>(block + 1);
    std::wmemcpy(s, text, len + 1);
    return s;
}

void SysFreeString(BSTR s) {
    if (s) std::free(reinterpret_cast<uint32_t*>(s) - 1);
}

UINT SysStringLen(BSTR s) {
    if (!s) return 0;
    return reinterpret_cast<uint32_t*>(s)[-1] / sizeof(wchar_t);
}

BSTR SysAllocStringLen(const wchar_t* text, UINT len) {
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (static_cast<size_t>(len) + 1) * sizeof(wchar_t)));
    if (!block) return nullptr;
    block[0] = static_cast<uint32_t>(len * sizeof(wchar_t));
    auto* s = reinterpret_cast<wchar_t*>(block + 1);
    if (text) {
        std::wmemcpy(s, text, len);
    } else {
        std::wmemset(s, 0, len);
    }
    s[len] = 0;
    return s;
}

namespace platform {

std::string AnsiFromBstr(BSTR s) {
    std::string out;
    UINT n = SysStringLen(s);
    out.reserve(n);
    for (UINT i = 0; i < n; ++i) {
        wchar_t c = s[i];
        out.push_back(c >= 0 && c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?');
    }
    return out;
}

BSTR BstrFromAnsi(const std::string& text) {
    BSTR s = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
    if (!s) return nullptr;
    for (size_t i = 0; i < text.size(); ++i) s[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return s;
}

}  // namespace platform

// ---- VARIANT -------------------------------------------------------------------------------

void VariantInit(VARIANT* v) {
    if (!v) return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) v->punkVal->Release();
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
    return S_OK;
}

// ---- In-process class registry ---------------------------------------------------------

namespace {
std::mutex g_classMutex;
std::vector<std::pair<CLSID, platform::ClassFactoryFn>> g_classes;

platform::ClassFactoryFn FindClass(const CLSID& clsid) {
    std::lock_guard<std::mutex> lock(g_classMutex);
    for (const auto& [id, fn] : g_classes)
        if (id == clsid) return fn;
    return nullptr;
}
}  // namespace

namespace platform {

void RegisterInProcClass(const CLSID& clsid, ClassFactoryFn factory) {
    std::lock_guard<std::mutex> lock(g_classMutex);
    for (auto& entry : g_classes) {
        if (entry.first == clsid) {
            entry.second = factory;
            return;
        }
    }
    g_classes.emplace_back(clsid, factory);
}

void UnregisterInProcClass(const CLSID& clsid) {
    std::lock_guard<std::mutex> lock(g_classMutex);
    for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
        if (it->first == clsid) {
            g_classes.erase(it);
            return;
        }
    }
}

bool IsInProcClassRegistered(const CLSID& clsid) { return FindClass(clsid) != nullptr; }

}  // namespace platform

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
    platform::ClassFactoryFn factory = FindClass(clsid);
    if (!factory) return REGDB_E_CLASSNOTREG;
    IUnknown* made = factory();
    if (!made) return E_OUTOFMEMORY;
    HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

// ---- Type libraries ----------------------------------------------------------------------

namespace {

class TypeLib;

std::mutex g_libMutex;
std::set<TypeLib*> g_libs;                                 // every live object
std::map<std::string, TypeLibDescription> g_builtinLibs;  // by module path

class TypeLib final : public ITypeLib {
public:
    explicit TypeLib(TypeLibDescription d) : desc_(std::move(d)) {}
    ~TypeLib() override = default;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITypeLib) {
            *object = static_cast<ITypeLib*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            {
                std::lock_guard<std::mutex> lock(g_libMutex);
                g_libs.erase(this);
            }
            delete this;
        }
        return left;
    }
    const TypeLibDescription& GetDescription() const override { return desc_; }

private:
    TypeLibDescription desc_;
    std::atomic<ULONG> refs_{1};
};

ITypeLib* NewTypeLib(TypeLibDescription d) {
    auto* lib = new TypeLib(std::move(d));
    std::lock_guard<std::mutex> lock(g_libMutex);
    g_libs.insert(lib);
    return lib;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char a = s[s.size() - tail.size() + i], b = tail[i];
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
    }
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool ParseWord(const std::string& s, WORD& out) {
    if (s.empty() || s.size() > 5) return false;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFF) return false;
    out = static_cast<WORD>(v);
    return true;
}

// Our ".tlb" text form (see com.h).
bool ParseTlb(const std::string& text, TypeLibDescription& d) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    if (lines.empty() || lines[0] != "TLB1") return false;
    bool haveName = false, haveLibid = false, haveVersion = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        std::string key = line.substr(0, eq);
        std::string value = Trim(line.substr(eq + 1));
        if (key == "name") {
            if (haveName || value.empty()) return false;
            d.name = value;
            haveName = true;
        } else if (key == "libid") {
            if (haveLibid || !platform::GuidFromString(value, &d.libid)) return false;
            haveLibid = true;
        } else if (key == "version") {
            size_t dot = value.find('.');
            if (haveVersion || dot == std::string::npos || !ParseWord(value.substr(0, dot), d.major) ||
                !ParseWord(value.substr(dot + 1), d.minor))
                return false;
            haveVersion = true;
        } else if (key == "interface") {
            size_t space = value.find_last_of(" \t");
            if (space == std::string::npos) return false;
            std::string name = Trim(value.substr(0, space));
            GUID iid;
            if (name.empty() || !platform::GuidFromString(value.substr(space + 1), &iid)) return false;
            d.interfaces.emplace_back(name, iid);
        } else {
            return false;
        }
    }
    return haveName && haveLibid;
}

constexpr long kMaxTlbSize = 1 << 20;

}  // namespace

HRESULT LoadTypeLibA(const char* path, ITypeLib** typeLib) {
    if (!typeLib) return E_POINTER;
    *typeLib = nullptr;
    if (!path || !*path) return E_INVALIDARG;
    {
        std::lock_guard<std::mutex> lock(g_libMutex);
        auto it = g_builtinLibs.find(path);
        if (it == g_builtinLibs.end()) {
            std::string posix = platform::ToPosixPath(path);
            for (auto i = g_builtinLibs.begin(); i != g_builtinLibs.end() && it == g_builtinLibs.end(); ++i)
                if (platform::ToPosixPath(i->first) == posix) it = i;
        }
        if (it != g_builtinLibs.end()) {
            TypeLibDescription d = it->second;
            auto* lib = new TypeLib(std::move(d));
            g_libs.insert(lib);
            *typeLib = lib;
            return S_OK;
        }
    }
    if (!EndsWithNoCase(path, ".tlb")) return TYPE_E_CANTLOADLIBRARY;
    std::string text;
    if (platform::ReadWholeFile(path, static_cast<size_t>(kMaxTlbSize), text) != platform::WholeFile::Read)
        return TYPE_E_CANTLOADLIBRARY;
    TypeLibDescription d;
    if (!ParseTlb(text, d)) return TYPE_E_CANTLOADLIBRARY;
    *typeLib = NewTypeLib(std::move(d));
    return S_OK;
}

HRESULT RegisterTypeLib(ITypeLib* typeLib, const char* fullPath, const char* helpDir) {
    if (!typeLib || !fullPath) return E_INVALIDARG;
    const TypeLibDescription& d = typeLib->GetDescription();
    char ver[16];
    std::snprintf(ver, sizeof ver, "%x.%x", d.major, d.minor);
    std::string libid = platform::GuidToString(d.libid);
    std::string libKey = "TypeLib\\" + libid + "\\" + ver;
    // One write of the store for the whole registration, none when nothing changed.
    platform::BeginRegistryBatch();
    bool ok = platform::RegWriteString(HKEY_CLASSES_ROOT, libKey, "", d.name) &&
              platform::RegWriteString(HKEY_CLASSES_ROOT, libKey + "\\0\\win32", "", fullPath) &&
              platform::RegWriteString(HKEY_CLASSES_ROOT, libKey + "\\FLAGS", "", "0") &&
              platform::RegWriteString(HKEY_CLASSES_ROOT, libKey + "\\HELPDIR", "", helpDir ? helpDir : "");
    for (const auto& [name, iid] : d.interfaces) {
        if (!ok) break;
        std::string key = "Interface\\" + platform::GuidToString(iid);
        ok = platform::RegWriteString(HKEY_CLASSES_ROOT, key, "", name) &&
             platform::RegWriteString(HKEY_CLASSES_ROOT, key + "\\TypeLib", "", libid) &&
             platform::RegWriteString(HKEY_CLASSES_ROOT, key + "\\TypeLib", "Version", ver);
    }
    if (!platform::EndRegistryBatch()) ok = false;
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

namespace platform {

void RegisterBuiltinTypeLib(const std::string& modulePath, TypeLibDescription description) {
    std::lock_guard<std::mutex> lock(g_libMutex);
    g_builtinLibs[modulePath] = std::move(description);
}

void ReleaseTypeLibs() {
    std::set<TypeLib*> libs;
    {
        std::lock_guard<std::mutex> lock(g_libMutex);
        libs.swap(g_libs);
    }
    for (TypeLib* lib : libs) delete lib;
}

}  // namespace platform
