// File layer: program paths on a POSIX file system.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/internal.h"
#include "platform/nocase.h"

namespace {

using platform::EqualNoCase;
char Lower(char c) { return platform::LowerAscii(c); }

// Orders names without regard to case and breaks ties by exact bytes, so "A.sav" and "a.sav" still
// have a fixed order and only identical names compare equal.
bool LessNoCase(const std::string& a, const std::string& b) {
    int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

// Also strips '\r', and returns an empty string for text that is all blanks.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// An empty folder yields the bare name, which keeps a relative path relative; adding a slash there
// would turn it into a path from the root.
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Works on the text alone: "save/a.sav" gives "save", "a.sav" gives "." and "/a.sav" gives "/".
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Follows links, unlike Exists, so a link to a folder counts as a folder.
bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Last error for a failed call on a POSIX path.
void SetErrorFromErrno(int err, const std::string& posixPath) {
    DWORD code;
    switch (err) {
    // ENOENT does not say which part of the path is missing, so the parent is checked: with no
    // "save" folder, "save/a.sav" is a path error, otherwise a file error. That check can change
    // errno, so callers that need it later must keep a copy.
    case ENOENT: code = IsDir(ParentOf(posixPath)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND; break;
    case ENOTDIR:
    case ENAMETOOLONG: code = ERROR_PATH_NOT_FOUND; break;
    case EEXIST: code = ERROR_ALREADY_EXISTS; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    default: code = ERROR_ACCESS_DENIED; break;
    }
    SetLastError(code);
}

// Splits a program path into its folder part and its last component.
void SplitLast(const std::string& programPath, std::string& folder, std::string& name) {
    size_t sep = programPath.find_last_of("\\/");
    if (sep == std::string::npos) {
        folder.clear();
        name = programPath;
    } else {
        // A separator at position 0 is kept as the folder, so "\a.sav" splits into "\" and "a.sav"
        // and not into an empty folder, which would mean the current one.
        folder = programPath.substr(0, sep == 0 ? 1 : sep);
        name = programPath.substr(sep + 1);
    }
}

// Matches the whole name, ignoring case. Only the latest '*' is remembered, which is enough
// because an earlier star never needs to take more once a later one has been reached, so no
// recursion is needed.
bool MatchWildcard(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == '?' || Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // On a mismatch the last star swallows one more character and matching restarts after
            // it. With "*.sav" and "a.b.sav", the first dot fails at 'b', the star grows to "a.b",
            // and the rest then matches.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up, so the pattern matches only if nothing but stars was left in it.
    return *pattern == 0;
}

// Copies a file's bytes into a scratch file beside dst, then moves it in place.
bool CopyFilePosix(const std::string& s, const std::string& d, bool failIfExists) {
    int in = open(s.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetErrorFromErrno(errno, s);
        return false;
    }
    struct stat ss;
    // Opening a folder read-only can succeed, so folders have to be turned away here.
    if (fstat(in, &ss) != 0 || S_ISDIR(ss.st_mode)) {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    struct stat ds;
    if (stat(d.c_str(), &ds) == 0) {
        if (failIfExists) {
            close(in);
            SetLastError(ERROR_FILE_EXISTS);
            return false;
        }
        // Device and inode together identify a file, so a copy onto itself is refused even when
        // the two paths are spelled differently or are links to one file.
        if (S_ISDIR(ds.st_mode) || (ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino)) {
            close(in);
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
    }
    bool ok = platform::ReplaceFile(
        d,
        [&](const std::string& tmp) {
            // The scratch file takes the source's permission bits, less whatever the process umask
            // removes.
            int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ss.st_mode & 0777);
            if (out < 0) return false;
            bool copied = true;
            char buf[65536];
            for (;;) {
                ssize_t n = read(in, buf, sizeof buf);
                // A read interrupted by a signal has transferred nothing, so it is simply tried
                // again.
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) copied = false;
                if (n <= 0) break;
                if (!platform::detail::WriteAll(out, buf, static_cast<size_t>(n))) {
                    copied = false;
                    break;
                }
            }
            // The close below can overwrite errno, so the reason for a failed read or write is
            // saved first. A close that fails after a good copy counts as a failure too, since
            // delayed write errors can surface there.
            int err = errno;
            if (close(out) != 0 && copied) {
                copied = false;
                err = errno;
            }
            errno = err;
            return copied;
        },
        failIfExists);
    // Saved before the source is closed, for the same reason as inside the callback.
    int err = errno;
    close(in);
    if (!ok) {
        // The target can appear after the earlier stat; the failIfExists argument covers that gap.
        // The general mapping would report ERROR_ALREADY_EXISTS, but a copy reports
        // ERROR_FILE_EXISTS in both cases.
        if (err == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            SetErrorFromErrno(err, d);
    }
    return ok;
}

// ---- Find handles ---------------------------------------------------------------

struct FindEntry {
    std::string name;
    DWORD attributes;
    uint64_t size;
};

// A complete snapshot of one search, taken by FindFirstFileA. Its address is the handle given to
// the caller, and it lives until FindClose deletes it.
struct FindState {
    std::vector<FindEntry> entries;
    size_t next = 0;
};

// Guards g_finds and the states in it. A handle is looked up in the set by address before it is
// dereferenced, so a closed or made-up handle is reported as invalid and not followed.
std::mutex g_findMutex;
std::set<FindState*> g_finds;

// The size is split into two 32-bit halves: 5 GiB (0x140000000) gives high 1 and low 0x40000000.
// The name is copied with its NUL and no length check, so entries must have been limited to less
// than MAX_PATH beforehand.
void Fill(const FindEntry& e, WIN32_FIND_DATAA* data) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = e.attributes;
    data->nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(e.size);
    std::memcpy(data->cFileName, e.name.c_str(), e.name.size() + 1);
}

// Yields exactly one attribute. The folder test comes first, so a folder without write permission
// is still reported as a folder and not as read-only. The path must name the file that st
// describes.
DWORD AttributesOf(const struct stat& st, const std::string& path) {
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    if (access(path.c_str(), W_OK) != 0) return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

// ---- INI files ---------------------------------------------------------------------

struct IniFile {
    std::vector<std::string> lines;
    bool crlf = false;
};

// INI files are a few lines of options; anything larger is not one.
constexpr size_t kMaxIniBytes = 1u << 20;

// False when the file is there but cannot be read or is too large: it is
// then neither read nor written over.
bool ReadIni(const std::string& path, IniFile& ini) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file counts as an empty one, which lets a write create it; any other open failure
    // returns false.
    if (!f) return errno == ENOENT;
    std::string text;
    std::string why;
    const platform::WholeFile read = platform::ReadOpenedFile(f, kMaxIniBytes, text, &why);
    std::fclose(f);
    const bool ok = read == platform::WholeFile::Read;
    if (!ok) std::fprintf(stderr, "ini: %s refused: %s\n", path.c_str(), why.c_str());
    // A single CRLF anywhere marks the whole file, and a rewrite then uses that ending for every
    // line.
    ini.crlf = text.find("\r\n") != std::string::npos;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is kept, while a final newline adds no empty line: "a\n"
        // gives just "a".
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.lines.push_back(line);
        start = end + 1;
    }
    return ok;
}

// Section name of a "[name]" line, or false.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    // Text after the bracket is ignored, and without a closing bracket the rest of the line is the
    // name. For "[ Video ]" the bracket is at 8, so 7 characters are taken and trimmed to "Video".
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Key and value of a "key=value" line, or false.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives key "a"
    // and value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// Lines [begin, end) of the first section of that name (begin is the header); false when missing.
bool FindSection(const IniFile& ini, const std::string& section, size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        // The name is compared without case. Later sections with the same name are never reached,
        // and begin and end stay untouched when nothing matches, so callers set them beforehand.
        if (!SectionName(ini.lines[i], name) || !EqualNoCase(name, section)) continue;
        begin = i;
        end = i + 1;
        while (end < ini.lines.size() && !SectionName(ini.lines[end], name)) ++end;
        return true;
    }
    return false;
}

// Cuts the text to fit and always ends it with a NUL. The size must be at least 1, since size - 1
// would wrap around at zero. Returns the length without the NUL.
DWORD CopyText(const std::string& s, LPSTR buffer, DWORD size) {
    size_t n = std::min<size_t>(s.size(), size - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

// Copies NUL-separated names with one more NUL at the end.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string list;
    for (const auto& n : names) {
        list += n;
        list += '\0';
    }
    // An empty list is two NULs where there is room for them, and the returned length is 0.
    if (list.empty() || size < 2) {
        buffer[0] = 0;
        if (size > 1) buffer[1] = 0;
        return 0;
    }
    list += '\0';
    if (list.size() <= size) {
        std::memcpy(buffer, list.data(), list.size());
        return static_cast<DWORD>(list.size() - 1);
    }
    // Truncation keeps two bytes for the closing NULs. "ab" and "cd" need 7 bytes; with a size of
    // 5, the three bytes 'a', 'b', NUL are copied, two NULs follow, and 3 is returned.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

// Null counts as having no break, so optional arguments can be passed without a check.
bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    if (platform::ReplaceFile(path, text)) return true;
    SetErrorFromErrno(errno, path);
    return false;
}

}  // namespace

namespace platform {

// Turns backslashes into slashes and finds each component on disk without regard to case.
// "Save\Game1.SAV" becomes "save/game1.sav" if that is what exists. Repeated and trailing
// separators disappear, and null or empty input gives an empty string.
std::string ToPosixPath(const char* programPath) {
    if (!programPath || !*programPath) return std::string();
    std::string p(programPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    bool absolute = p[0] == '/';
    std::string out = absolute ? "/" : "";
    bool missing = false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string comp = p.substr(start, end - start);
        start = end + 1;
        if (comp.empty()) continue;
        // An exact spelling wins over a match in another case and avoids reading the folder. Once
        // a component is missing nothing below it can exist, so the rest is taken as given; this
        // is how the name of a new file keeps its case.
        if (missing || comp == "." || comp == ".." || Exists(Join(out, comp))) {
            out = Join(out, comp);
            continue;
        }
        std::string found;
        if (DIR* d = opendir(out.empty() ? "." : out.c_str())) {
            while (dirent* e = readdir(d)) {
                // Several entries can differ only in case, and readdir has no fixed order, so the
                // lowest in byte order is chosen to give the same result every time.
                if (strcasecmp(e->d_name, comp.c_str()) == 0 && (found.empty() || std::strcmp(e->d_name, found.c_str()) < 0))
                    found = e->d_name;
            }
            closedir(d);
        }
        if (found.empty()) {
            missing = true;
            found = comp;
        }
        out = Join(out, found);
    }
    return out;
}

FILE* OpenFile(const char* programPath, const char* mode) {
    if (!programPath || !mode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path = ToPosixPath(programPath);
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) {
        // Setting the last error may call stat, which can change errno. It is restored because
        // ReadWhole reads it after a failed open.
        const int error = errno;
        SetErrorFromErrno(error, path);
        errno = error;
    }
    return f;
}

std::string TooLargeReason(uint64_t size, size_t maxBytes) {
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " its kind can";
}

namespace {

// Shared by the string and byte-vector readers. On any failure the output is emptied, so a caller
// never sees part of a file; the reason is stored only if asked for. The file stays open and
// belongs to the caller.
template <typename Bytes>
WholeFile ReadOpened(FILE* f, size_t maxBytes, Bytes& out, std::string* why) {
    out.clear();
    auto fail = [&](WholeFile result, const std::string& reason) {
        out.clear();
        if (why) *why = reason;
        return result;
    };
    struct stat st {};
    if (!f || fstat(fileno(f), &st) != 0) return fail(WholeFile::Unreadable, std::strerror(errno));
    // Folders, pipes and devices are refused: their reported size does not tell how much a read
    // would deliver, and a pipe could block.
    if (!S_ISREG(st.st_mode)) return fail(WholeFile::Unreadable, "it is not a plain file");
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes) return fail(WholeFile::TooLarge, TooLargeReason(size, maxBytes));
    // Reading starts at the beginning wherever the caller left the position.
    if (std::fseek(f, 0, SEEK_SET) != 0) return fail(WholeFile::Unreadable, std::strerror(errno));
    // One byte more than the limit tells a file that grew since.
    out.resize(static_cast<size_t>(size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            // Growth doubles but stops one byte past the limit. With a limit of 100, a 10-byte
            // file starts with 11 bytes and, if it keeps growing, goes to 22, 44, 88 and 101;
            // filling all 101 proves it is too large.
            out.resize(std::min(out.size() * 2, maxBytes + 1));
        }
        const size_t n = std::fread(&out[got], 1, out.size() - got, f);
        got += n;
        if (n == 0) break;
    }
    // A zero-length read means either the end or an error, and only ferror tells them apart. EIO
    // stands in when errno was left at zero.
    if (std::ferror(f)) return fail(WholeFile::Unreadable, std::strerror(errno ? errno : EIO));
    if (got > maxBytes) return fail(WholeFile::TooLarge, TooLargeReason(got, maxBytes));
    // Drops the spare bytes, so the size is exactly what was read, even if the file shrank
    // meanwhile.
    out.resize(got);
    return WholeFile::Read;
}

template <typename Bytes>
WholeFile ReadWhole(const char* programPath, size_t maxBytes, Bytes& out, std::string* why) {
    out.clear();
    if (!programPath || !*programPath) {
        if (why) *why = "no file name";
        return WholeFile::Missing;
    }
    FILE* f = OpenFile(programPath, "rb");
    if (!f) {
        const int error = errno;
        if (why) *why = std::strerror(error);
        // A missing file and a missing or non-folder parent both count as Missing, so callers can
        // tell "not there" from "there but unreadable".
        return error == ENOENT || error == ENOTDIR ? WholeFile::Missing : WholeFile::Unreadable;
    }
    const WholeFile result = ReadOpened(f, maxBytes, out, why);
    std::fclose(f);
    return result;
}

}  // namespace

WholeFile ReadWholeFile(const char* programPath, size_t maxBytes, std::string& out, std::string* why) {
    return ReadWhole(programPath, maxBytes, out, why);
}

WholeFile ReadWholeFile(const char* programPath, size_t maxBytes, std::vector<uint8_t>& out, std::string* why) {
    return ReadWhole(programPath, maxBytes, out, why);
}

WholeFile ReadOpenedFile(FILE* f, size_t maxBytes, std::string& out, std::string* why) {
    return ReadOpened(f, maxBytes, out, why);
}

}  // namespace platform

using platform::ToPosixPath;

DWORD GetFileAttributesA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string p = ToPosixPath(path);
    struct stat st;
    if (p.empty() || stat(p.c_str(), &st) != 0) {
        // An empty path never reaches stat, so errno would be stale; ENOENT is supplied for it.
        SetErrorFromErrno(p.empty() ? ENOENT : errno, p);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, p);
}

BOOL CreateDirectoryA(LPCSTR path, void*) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string p = ToPosixPath(path);
    if (mkdir(p.c_str(), 0777) != 0) {
        int err = errno;
        // ENOTDIR means that something on the way is a file, which is reported as a path error
        // along with a missing parent.
        if (err == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else if (err == ENOENT || err == ENOTDIR)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            SetErrorFromErrno(err, p);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string p = ToPosixPath(path);
    if (rmdir(p.c_str()) != 0) {
        int err = errno;
        // ENOTDIR has two causes: the target itself is a file, or an earlier component is. Only in
        // the first case does the path exist.
        if (err == ENOTDIR && Exists(p))
            SetLastError(ERROR_DIRECTORY);
        else if (err == EEXIST)
            SetLastError(ERROR_DIR_NOT_EMPTY);
        else
            SetErrorFromErrno(err, p);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string p = ToPosixPath(path);
    struct stat st;
    // Looks at the link itself and not its target, so a link to a folder can be deleted like a
    // file.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(p.c_str()) != 0) {
        SetErrorFromErrno(errno, p);
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFileA(LPCSTR src, LPCSTR dst, BOOL failIfExists) {
    if (!src || !dst) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CopyFilePosix(ToPosixPath(src), ToPosixPath(dst), failIfExists != FALSE) ? TRUE : FALSE;
}

BOOL MoveFileA(LPCSTR src, LPCSTR dst) {
    if (!src || !dst) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string s = ToPosixPath(src);
    std::string d = ToPosixPath(dst);
    struct stat ss, ds;
    if (lstat(s.c_str(), &ss) != 0) {
        SetErrorFromErrno(errno, s);
        return FALSE;
    }
    if (lstat(d.c_str(), &ds) == 0) {
        // Path lookup ignores case, so renaming "a.sav" to "A.sav" finds the source itself as the
        // target. Only a different file blocks the move.
        if (ds.st_dev != ss.st_dev || ds.st_ino != ss.st_ino) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // Same file under another case: rename to the name as given.
        std::string folder, name;
        SplitLast(dst, folder, name);
        // Only the folder is resolved again. Resolving the whole path would bring back the old
        // spelling and lose the requested change of case.
        d = folder.empty() ? name : Join(ToPosixPath(folder.c_str()), name);
        if (d == s) return TRUE;
        if (rename(s.c_str(), d.c_str()) != 0) {
            SetErrorFromErrno(errno, d);
            return FALSE;
        }
        return TRUE;
    }
    if (platform::detail::RenameNoReplace(s, d) == 0) return TRUE;
    int err = errno;
    // A rename cannot cross file systems, so a regular file is copied and then removed. The source
    // is deleted only after the copy succeeded, and the copy still refuses an existing target.
    if (err == EXDEV && S_ISREG(ss.st_mode)) {
        if (!CopyFilePosix(s, d, true)) return FALSE;
        unlink(s.c_str());
        return TRUE;
    }
    SetErrorFromErrno(err, d);
    return FALSE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        // Only a buffer that is too small is worth another try; the doubling stops once the buffer
        // has passed 1 MiB.
        if (errno != ERANGE || buf.size() > (1u << 20)) {
            SetErrorFromErrno(errno, ".");
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    size_t len = std::strlen(buf.data());
    // When the text does not fit, the result is the size needed including the NUL; on success it
    // is the length without it. A result of at least the given size therefore means that nothing
    // was written.
    if (!buffer || size <= len) return static_cast<DWORD>(len + 1);
    std::memcpy(buffer, buf.data(), len + 1);
    return static_cast<DWORD>(len);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string p = ToPosixPath(path);
    if (chdir(p.c_str()) != 0) {
        SetErrorFromErrno(errno, p);
        return FALSE;
    }
    return TRUE;
}

// Resolves "." and ".." on the text, without following links. From "/home/game", "save\..\x.cfg"
// becomes "/home/game/x.cfg". The file need not exist.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string p = ToPosixPath(path);
    if (p.empty() || p[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) {
            SetErrorFromErrno(errno, ".");
            return 0;
        }
        p = Join(cwd, p);
    }
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string comp = p.substr(start, end - start);
        start = end + 1;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(comp);
    }
    std::string full;
    for (const auto& c : parts) full += "/" + c;
    if (full.empty()) full = "/";
    if (!buffer || size <= full.size()) return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    // Points into the caller's buffer at the last component: for "/home/game/x.cfg", 16 - 5 gives
    // offset 11. The root has no such part, so it gets null.
    if (filePart) *filePart = parts.empty() ? nullptr : buffer + full.size() - parts.back().size();
    return static_cast<DWORD>(full.size());
}

// Reads the whole folder at once, so files created or deleted later do not affect a search already
// under way. Only the last component may hold wildcards. A successful handle must be passed to
// FindClose, or its state is never freed.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder, name;
    SplitLast(pattern, folder, name);
    std::string dir = folder.empty() ? "." : ToPosixPath(folder.c_str());
    // "*.*" traditionally means every file, but taken literally it would skip names without a dot.
    if (name == "*.*") name = "*";
    DIR* d = opendir(dir.c_str());
    if (!d) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto state = new FindState;
    while (dirent* e = readdir(d)) {
        if (name.empty() || !MatchWildcard(name.c_str(), e->d_name)) continue;
        // Longer names are left out so that Fill's unchecked copy stays within bounds.
        if (std::strlen(e->d_name) >= MAX_PATH) continue;
        std::string full = Join(dir, e->d_name);
        struct stat st;
        FindEntry entry{e->d_name, FILE_ATTRIBUTE_NORMAL, 0};
        // An entry whose stat fails, such as a link without a target, is still listed, as a normal
        // file of size zero.
        if (stat(full.c_str(), &st) == 0) {
            entry.attributes = AttributesOf(st, full);
            if (!S_ISDIR(st.st_mode)) entry.size = static_cast<uint64_t>(st.st_size);
        }
        state->entries.push_back(entry);
    }
    closedir(d);
    if (state->entries.empty()) {
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Sorting makes the order independent of the file system, because readdir promises none.
    std::sort(state->entries.begin(), state->entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return LessNoCase(a.name, b.name); });
    Fill(state->entries[0], data);
    // Entry 0 has just been returned, so FindNextFileA continues with the second.
    state->next = 1;
    std::lock_guard<std::mutex> lock(g_findMutex);
    g_finds.insert(state);
    return state;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    // Held until the entry has been copied, so another thread's FindClose cannot delete the state
    // in between.
    std::lock_guard<std::mutex> lock(g_findMutex);
    auto it = g_finds.find(static_cast<FindState*>(find));
    if (it == g_finds.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FindState* state = *it;
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(state->entries[state->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    std::lock_guard<std::mutex> lock(g_findMutex);
    auto it = g_finds.find(static_cast<FindState*>(find));
    if (it == g_finds.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete *it;
    g_finds.erase(it);
    return TRUE;
}

// A null section lists the section names and a null key lists that section's keys, both as
// NUL-separated lists. Otherwise the first matching key's value is returned, or the default when
// the file, section or key is missing.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR file) {
    if (!buffer || size == 0) return 0;
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.pop_back();
    IniFile ini;
    if (file) ReadIni(ToPosixPath(file), ini);
    std::string name, k, v;
    if (!section) {
        std::vector<std::string> names;
        for (const auto& line : ini.lines)
            if (SectionName(line, name)) names.push_back(name);
        return CopyList(names, buffer, size);
    }
    size_t begin = 0, end = 0;
    bool found = FindSection(ini, section, begin, end);
    if (!key) {
        std::vector<std::string> keys;
        if (found)
            for (size_t i = begin + 1; i < end; ++i)
                if (KeyValue(ini.lines[i], k, v)) keys.push_back(k);
        return CopyList(keys, buffer, size);
    }
    if (found) {
        for (size_t i = begin + 1; i < end; ++i) {
            if (!KeyValue(ini.lines[i], k, v) || !EqualNoCase(k, key)) continue;
            // One matching pair of quotes is removed, which lets a value keep leading or trailing
            // blanks. The length check leaves a lone quote alone.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return CopyText(v, buffer, size);
        }
    }
    return CopyText(def, buffer, size);
}

// Rewrites the file as a whole. A null key removes the section and a null value removes the key;
// otherwise the key is replaced or added. Comments and unrelated lines are carried over.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section && !key && !value) return TRUE;  // nothing is cached
    // A line break would let a value write other sections and keys.
    if (!section || !file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = ToPosixPath(file);
    IniFile ini;
    if (!ReadIni(path, ini)) {
        SetErrorFromErrno(errno, path);
        return FALSE;
    }
    size_t begin = 0, end = 0;
    bool found = FindSection(ini, section, begin, end);
    std::string k, v;
    bool changed = false;
    if (!key) {
        if (found) {
            ini.lines.erase(ini.lines.begin() + static_cast<long>(begin), ini.lines.begin() + static_cast<long>(end));
            changed = true;
        }
    } else {
        // The value end means "key not found". For a missing section begin and end are both 0, so
        // the test holds there too.
        size_t at = end;
        if (found) {
            for (size_t i = begin + 1; i < end; ++i) {
                if (KeyValue(ini.lines[i], k, v) && EqualNoCase(k, key)) {
                    at = i;
                    break;
                }
            }
        }
        std::string line = std::string(key) + "=" + (value ? value : "");
        if (!value) {
            if (at != end) {
                ini.lines.erase(ini.lines.begin() + static_cast<long>(at));
                changed = true;
            }
        } else if (at != end) {
            ini.lines[at] = line;
            changed = true;
        } else if (found) {
            size_t insert = end;
            while (insert > begin + 1 && Trim(ini.lines[insert - 1]).empty()) --insert;
            ini.lines.insert(ini.lines.begin() + static_cast<long>(insert), line);
            changed = true;
        } else {
            ini.lines.push_back(std::string("[") + section + "]");
            ini.lines.push_back(line);
            changed = true;
        }
    }
    // Removing something that is not there succeeds without touching the file, and does not create
    // one.
    if (!changed) return TRUE;
    std::string text;
    for (const auto& l : ini.lines) {
        text += l;
        text += ini.crlf ? "\r\n" : "\n";
    }
    return WriteFileAtomically(path, text) ? TRUE : FALSE;
}
