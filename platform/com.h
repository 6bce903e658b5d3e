// COM basics of the platform stand-in: GUIDs, BSTR, VARIANT, IUnknown,
// IDispatch and type libraries. Type libraries are our own: a program
// registers the one built into its file (RegisterBuiltinTypeLib), or a small
// ".tlb" text file describes one:
//   TLB1
//   name=VO2003Lib
//   libid={12345678-1234-1234-1234-123456789ABC}
//   version=1.0
//   interface=IGameInterface {12345678-1234-1234-1234-123456789ABD}
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win_types.h"

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace platform {
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
std::string GuidToString(const GUID& guid);
// Reads the form above (either case); false when it isn't one.
bool GuidFromString(const std::string& text, GUID* guid);
}  // namespace platform

constexpr HRESULT TYPE_E_REGISTRYACCESS = static_cast<HRESULT>(0x8002801Cu);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4Au);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);

// Per-thread count: S_OK the first time, S_FALSE when already initialised.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// ---- BSTR: a wide string with its byte length stored just before it ------------
using BSTR = wchar_t*;
BSTR SysAllocString(const wchar_t* text);  // null text gives null
void SysFreeString(BSTR s);                // null is fine
UINT SysStringLen(BSTR s);                 // chars, without the NUL; 0 for null
// A copy of the first len chars (null text: len NULs); null when out of memory.
BSTR SysAllocStringLen(const wchar_t* text, UINT len);

namespace platform {
// The system's 8-bit code page is Latin-1: each byte is one char. A char
// outside it becomes '?'. A null BSTR is the empty text.
std::string AnsiFromBstr(BSTR s);
// Null only when out of memory.
BSTR BstrFromAnsi(const std::string& text);
}  // namespace platform

// ---- VARIANT (the types the program uses) ---------------------------------------
using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        struct IUnknown* punkVal;
        struct IDispatch* pdispVal;
    };
};
void VariantInit(VARIANT* v);
// Frees a VT_BSTR's string, releases a VT_DISPATCH or VT_UNKNOWN; leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* v);

// ---- Interfaces --------------------------------------------------------------------
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

using DISPID = LONG;
using LCID = DWORD;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

// Arguments of a call, last argument first (rgvarg[0] is the last one).
struct DISPPARAMS {
    VARIANT* rgvarg;
    UINT cArgs;
};

// Simplified dispatch: type information is handed out as IUnknown, names are
// 8-bit, and Invoke takes no exception or argument-error out-parameters.
struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, IUnknown** typeInfo) = 0;
    // One id per name; DISP_E_UNKNOWNNAME when a name is unknown.
    virtual HRESULT GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) = 0;
    // result may be null when the caller doesn't want one.
    virtual HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) = 0;
};

// ---- In-process class registry ---------------------------------------------------
// Only in-process servers exist: a class is a factory function registered in
// this process; creating asks the new object for the interface wanted.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// REGDB_E_CLASSNOTREG when the class is not registered or the context has no
// in-process kind; CLASS_E_NOAGGREGATION with an outer object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

namespace platform {
// Makes a new object with one reference, or null.
using ClassFactoryFn = IUnknown* (*)();
void RegisterInProcClass(const CLSID& clsid, ClassFactoryFn factory);
void UnregisterInProcClass(const CLSID& clsid);
bool IsInProcClassRegistered(const CLSID& clsid);
}  // namespace platform

// ---- Type libraries ------------------------------------------------------------------
struct TypeLibDescription {
    std::string name;
    GUID libid{};
    WORD major = 1;
    WORD minor = 0;
    std::vector<std::pair<std::string, GUID>> interfaces;
};

struct ITypeLib : IUnknown {
    virtual const TypeLibDescription& GetDescription() const = 0;
};

// A registered module path gives its built-in library; an existing ".tlb"
// file is read (TYPE_E_CANTLOADLIBRARY when malformed); anything else fails.
HRESULT LoadTypeLibA(const char* path, ITypeLib** typeLib);
// Writes the library's records under HKEY_CLASSES_ROOT "TypeLib\{libid}\<ver>"
// and "Interface\{iid}".
HRESULT RegisterTypeLib(ITypeLib* typeLib, const char* fullPath, const char* helpDir);

namespace platform {
// The type library built into the program file at modulePath.
void RegisterBuiltinTypeLib(const std::string& modulePath, TypeLibDescription description);
// Frees every type library object still held (module shutdown).
void ReleaseTypeLibs();
}  // namespace platform
