// The registry on the platform stand-in: a text store in two files, one for
// the machine-wide keys (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT) and one for
// the current user's keys (HKEY_CURRENT_USER).
//
// File format (one file per store):
//   [HKEY_CURRENT_USER\Software\Quorline\Brakmoor Demo\Interface]
//   "ScreenWidth"=dword:00000400
//   "InstallDir"="/some/path"
//   "Camera"=hex:01,02,ff
//   @="default value"
//   "Other"=hex(7):61,00,00
// Strings escape \\, \" , \n and \r. Values of other types, and strings or
// dwords whose bytes don't fit the short forms, are written as hex(type).
// Lines starting with ';' or '#' are comments.
//
// Locations: VO_REGISTRY_MACHINE, else "machine-registry.txt" beside the
// install folder (the folder above the executable's folder);
// VO_REGISTRY_USER, else "$XDG_CONFIG_HOME/brakmoor-demo/user-registry.txt".
// Files are read on first use and rewritten (temp file + rename) after every
// change that alters them, or once at the end of a batch of changes. Keys
// nest at most 512 deep: a deeper section of a file is skipped. A key that
// holds only subkeys gets no section of its own: its subkeys' paths bring it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights are accepted but not enforced. A handle names a key by its
// path: once the key is deleted, calls on the handle fail with
// ERROR_FILE_NOT_FOUND. A change that can't be written to disk is undone and
// reported as ERROR_ACCESS_DENIED.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, DWORD sam, HKEY* result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, DWORD sam,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// data null: *size gets the size needed. Buffer too small: ERROR_MORE_DATA
// and *size gets the size needed.
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// REG_SZ / REG_EXPAND_SZ data without a terminating NUL is stored with one.
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Fails with ERROR_ACCESS_DENIED when the key has subkeys.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Subkeys come in name order (without regard to case). nameLen: in, the
// buffer size in chars; out, the name's length without the NUL. lastWrite,
// when given, points at an 8-byte FILETIME and is zeroed.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameLen, DWORD* reserved, LPSTR cls,
                   DWORD* clsLen, void* lastWrite);
LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
// Values come in the order they were first set.
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameLen, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataLen);

namespace platform {

// Forgets the loaded stores; the next call reads the files again (the
// locations are looked up again too).
void ReloadRegistry();

// A store file found damaged: lines that could not be read (the values
// they held are missing), or a file far larger than a store can be (the
// store starts empty). The file as it was is kept as aside ("<file>.bak"):
// written beside it, or the file itself moved there when it is too large.
// setAside is false when that failed; the file is then not written over
// until the copy is made.
struct RegistryDamage {
    std::string path;
    std::string reason;
    std::string aside;
    bool setAside = false;
};
// Loads both stores if they are not loaded yet, and hands over the damage
// found since the last call.
std::vector<RegistryDamage> TakeRegistryDamage();

// On: the stores start empty and live in memory only; no file is read or
// written, and ReloadRegistry empties them (fuzzing). Off: back to the
// files. Either way the loaded stores are forgotten.
void SetRegistryInMemory(bool on);

// Changes made between these two calls are written once, at the end of the
// outermost batch. EndRegistryBatch gives false when a store could not be
// written; that store's changes of the batch are then undone.
void BeginRegistryBatch();
bool EndRegistryBatch();
// How many times a store file was written (tests).
unsigned RegistryStoreWrites();

// The files the stores use now.
std::string MachineRegistryPath();
std::string UserRegistryPath();

std::optional<std::string> RegReadString(HKEY root, const std::string& key, const std::string& value);
bool RegWriteString(HKEY root, const std::string& key, const std::string& value, const std::string& data);
std::optional<DWORD> RegReadDword(HKEY root, const std::string& key, const std::string& value);
bool RegWriteDword(HKEY root, const std::string& key, const std::string& value, DWORD data);
// Returns the raw bytes of a value of any type.
std::optional<std::vector<uint8_t>> RegReadBinary(HKEY root, const std::string& key, const std::string& value);
bool RegWriteBinary(HKEY root, const std::string& key, const std::string& value, const std::vector<uint8_t>& data);

}  // namespace platform
