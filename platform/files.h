// The file layer of the platform stand-in. Program paths use backslashes and
// name files without regard to case; every function here turns them into
// POSIX paths first (ToPosixPath). Failures set GetLastError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win_types.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Last-error values of the file layer.
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_DIRECTORY = 267;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

DWORD GetFileAttributesA(LPCSTR path);
// Fails with ERROR_ALREADY_EXISTS when it exists, ERROR_PATH_NOT_FOUND when the parent is missing.
BOOL CreateDirectoryA(LPCSTR path, void* security);
BOOL RemoveDirectoryA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);
// failIfExists: fails with ERROR_FILE_EXISTS when the destination exists.
BOOL CopyFileA(LPCSTR src, LPCSTR dst, BOOL failIfExists);
// Fails with ERROR_ALREADY_EXISTS when the destination exists.
BOOL MoveFileA(LPCSTR src, LPCSTR dst);
// Returns the length without the NUL, or the size needed (with the NUL) when
// the buffer is too small.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
// Same length rules as GetCurrentDirectoryA; filePart (optional) points at the
// last component inside buffer.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);

// Patterns: "folder\\name*.ext"; '*' and '?' match without regard to case.
// "*.*" matches every name. Matches come in name order, "." and ".." included
// when the pattern matches them. Nothing found: INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when the folder is missing).
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
// No more matches: FALSE with ERROR_NO_MORE_FILES.
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

// INI files. Sections and keys compare without regard to case. Returns the
// chars copied (without the NUL), at most size - 1. A null key lists the
// section's keys, a null section lists the sections (each name NUL-ended,
// one more NUL at the end).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file);
// A null value removes the key, a null key removes the section.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace platform {

// '\\' becomes '/', and each component that exists under another case is
// replaced by the name found on disk. Components that don't exist stay as given.
std::string ToPosixPath(const char* programPath);
inline std::string ToPosixPath(const std::string& programPath) { return ToPosixPath(programPath.c_str()); }

// fopen of a program path.
FILE* OpenFile(const char* programPath, const char* mode);

// Whole-file reads with a limit. The file's size is checked before any of
// it is read, so a file larger than its format can be costs nothing to
// refuse; one that grows past the limit while it is read is refused too.
enum class WholeFile {
    Read,        // out holds the file
    Missing,     // no such file (ENOENT)
    TooLarge,    // larger than maxBytes: damaged, for any format with a limit
    Unreadable,  // cannot be opened or read, or not a plain file
};
// why (when given) says why a file was not read: "it holds N bytes, more
// than the M its kind can" for TooLarge, the system's reason otherwise.
WholeFile ReadWholeFile(const char* programPath, size_t maxBytes, std::string& out, std::string* why = nullptr);
WholeFile ReadWholeFile(const char* programPath, size_t maxBytes, std::vector<uint8_t>& out,
                        std::string* why = nullptr);
// The same for a file already open for reading, read from its start; the
// file stays open.
WholeFile ReadOpenedFile(FILE* f, size_t maxBytes, std::string& out, std::string* why = nullptr);
// The text that ReadWholeFile gives for a file of size bytes over maxBytes.
std::string TooLargeReason(uint64_t size, size_t maxBytes);

}  // namespace platform
