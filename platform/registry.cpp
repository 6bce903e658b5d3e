// Registry text store. See registry.h for the file format.
#include "platform/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"

#include "platform/nocase.h"

namespace {

using platform::EqualNoCase;
char Lower(char c) { return platform::LowerAscii(c); }

// Orders names by their lower-cased bytes, so "Foo" and "foo" land in the same map slot. Bytes
// compare as unsigned, which puts those from 0x80 up after ASCII, and a name that is a prefix of
// another sorts first ("ab" before "abc").
struct LessNoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            unsigned char x = static_cast<unsigned char>(Lower(a[i]));
            unsigned char y = static_cast<unsigned char>(Lower(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

// The data is kept as raw bytes whatever the type. Strings carry their terminating zero here, and
// numbers are four bytes, lowest first.
struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

// One node of the tree. It owns its subkeys by value, so erasing a key drops everything below it,
// and a Key pointer lasts only until that key is erased or the store is loaded again.
struct Key {
    std::map<std::string, Key, LessNoCase> subkeys;  // keeps the name as first created
    std::vector<Value> values;                        // in the order first set

    // The pointer goes into the values vector, so it must not be used after a value has been added
    // or erased. Returns null when the name is not there.
    Value* FindValue(const std::string& name) {
        for (auto& v : values)
            if (EqualNoCase(v.name, name)) return &v;
        return nullptr;
    }
    // Overwriting keeps the value's place in the list and its first spelling; only a new name goes
    // to the end.
    void SetValue(const std::string& name, DWORD type, std::vector<uint8_t> data) {
        if (Value* v = FindValue(name)) {
            v->type = type;
            v->data = std::move(data);
        } else {
            values.push_back(Value{name, type, std::move(data)});
        }
    }
};

// Keys nest at most this deep (as on Windows); deeper paths are refused.
constexpr size_t kMaxKeyDepth = 512;

// The numbers matter: each one is the offset of its predefined handle from 0x80000000 (0x80000001
// gives 1, kCurrentUser) and also the index into kRootNames. Changing the order breaks
// ResolveHandle and Serialise.
enum Root { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2, kRootCount = 3 };
const char* const kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// One file and its tree in memory. The machine store holds the classes and local machine roots,
// the user store holds only the current user root.
struct Store {
    explicit Store(bool isMachine) : machine(isMachine) {}
    bool machine = false;
    bool loaded = false;
    // Cleared when the file exists but could not be read or moved aside. Change then refuses every
    // edit, so the file is not replaced by a tree that lacks its contents.
    bool writable = true;
    std::string path;
    std::string originalText;  // kept when lines were skipped, saved as "<file>.bak" before the first rewrite
    bool backupPending = false;
    bool dirty = false;  // changed in the running batch, not yet written
    std::map<int, Key> roots;
};

// Handles keep the path and not a Key pointer, so they outlive a reload that rebuilds the tree. If
// the key is gone, lookups through the handle report it as not found.
struct Handle {
    int root = 0;
    std::vector<std::string> path;
};

// Guards all the globals below. The Reg* functions and the registry-wide functions in namespace
// platform take it; the helpers in this first anonymous namespace expect it to be held already and
// must not lock it, as std::mutex is not recursive.
std::mutex g_mutex;
Store g_machine(true);
Store g_user(false);
std::map<uintptr_t, Handle> g_handles;
uintptr_t g_nextHandle = 0x1000;
// A single count for the whole process: while it is above zero, changes from any thread stay in
// memory until the outermost batch ends.
int g_batchDepth = 0;
// Counts successful writes of a store file itself. Backups and in-memory runs don't add to it.
unsigned g_storeWrites = 0;
bool g_inMemory = false;  // stores neither read nor written (SetRegistryInMemory)
std::vector<platform::RegistryDamage> g_damage;  // found and not yet taken

// A store holds a few hundred values; a file larger than this is not one.
constexpr size_t kMaxStoreBytes = 16u << 20;

bool WriteAtomically(const std::string& path, const std::string& text);

// The latest damage of each store file (a store read again replaces it).
void NoteDamage(const Store& s, const std::string& reason, bool setAside) {
    platform::RegistryDamage damage{s.path, reason, s.path + ".bak", setAside};
    for (platform::RegistryDamage& d : g_damage) {
        if (d.path == s.path) {
            d = std::move(damage);
            return;
        }
    }
    g_damage.push_back(std::move(damage));
}

// Everything except the current user root lives in the machine store.
Store& StoreFor(int root) { return root == kCurrentUser ? g_user : g_machine; }

std::string EnvOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Works on the text alone. "/opt/app/" gives "/opt", "/opt" gives "/", and a name without a slash
// gives ".".
std::string DirName(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// Without the environment override the file sits beside the install directory: an executable at
// /opt/app/bin/tool gives /opt/machine-registry.txt.
std::string MachinePathNow() {
    std::string env = EnvOr("VO_REGISTRY_MACHINE");
    if (!env.empty()) return env;
    std::string binDir = DirName(platform::ExecutablePath());
    std::string installDir = DirName(binDir);
    std::string parent = DirName(installDir);
    // A parent of "/" is turned into an empty string so that the result doesn't start with two
    // slashes.
    return (parent == "/" ? std::string() : parent) + "/machine-registry.txt";
}

std::string UserPathNow() {
    std::string env = EnvOr("VO_REGISTRY_USER");
    if (!env.empty()) return env;
    std::string config = EnvOr("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as it would make the store depend on the current
    // directory.
    if (config.empty() || config[0] != '/') {
        std::string home = EnvOr("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
        }
        config = home + "/.config";
    }
    return config + "/brakmoor-demo/user-registry.txt";
}

// ---- Text form ----------------------------------------------------------------

void AppendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    out += '"';
}

// Two digits a byte with commas between: the bytes 10 and 255 become "0a,ff". Empty data writes
// nothing, which ParseHexList reads back as empty.
void AppendHex(std::string& out, const std::vector<uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) out += ',';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
}

void AppendValue(std::string& out, const Value& v) {
    // The unnamed default value is written as a bare @. A value really named "@" is written in
    // quotes, so the two stay apart.
    if (v.name.empty())
        out += '@';
    else
        AppendQuoted(out, v.name);
    out += '=';
    // The quoted form drops the terminating zero and the parser adds it back, so it fits only data
    // with exactly one zero, at the end. A string with an inner zero or no terminator falls
    // through to the hex(type) form, which keeps its bytes exactly.
    if (v.type == REG_SZ && !v.data.empty() && v.data.back() == 0 &&
        std::memchr(v.data.data(), 0, v.data.size() - 1) == nullptr) {
        AppendQuoted(out, std::string(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        // The bytes are stored lowest first: 2a 00 00 00 is written as dword:0000002a.
        DWORD d = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                  (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
        char buf[32];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        out += buf;
    } else if (v.type == REG_BINARY) {
        out += "hex:";
        AppendHex(out, v.data);
    } else {
        // Catches every other type, and also a REG_DWORD that isn't four bytes long, so type and
        // data survive a round trip even when they don't match.
        char buf[32];
        std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
        out += buf;
        AppendHex(out, v.data);
    }
    out += '\n';
}

// A key's section is written when it has values or no subkeys: a key that
// only holds subkeys comes back from its subkeys' paths. The path is one
// buffer grown and cut back, so the text stays linear in the depth.
void AppendKey(std::string& out, std::string& path, const Key& key, bool isRoot) {
    // An empty root needs no section, since EnsureLoaded creates the roots anyway. An empty key
    // without subkeys does need one, or it would be lost on the next load.
    bool header = !key.values.empty() || (!isRoot && key.subkeys.empty());
    if (header) {
        out += '[';
        out += path;
        out += "]\n";
        for (const auto& v : key.values) AppendValue(out, v);
        out += '\n';
    }
    // The recursion goes as deep as the keys do; both Parse and RegCreateKeyExA hold that to
    // kMaxKeyDepth.
    for (const auto& [name, sub] : key.subkeys) {
        size_t length = path.size();
        path += '\\';
        path += name;
        AppendKey(out, path, sub, false);
        path.resize(length);
    }
}

// Builds the whole file from the tree, so comments and blank lines that someone put into the file
// by hand don't survive a rewrite. The leading line starts with ';', which Parse skips.
std::string Serialise(const Store& s) {
    std::string out = "; Brakmoor Demo registry\n\n";
    for (const auto& [root, key] : s.roots) {
        std::string path = kRootNames[root];
        AppendKey(out, path, key, true);
    }
    return out;
}

// Parses a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(const std::string& text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size()) return false;
        char e = text[pos++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An empty or blank list is valid and gives no bytes. Otherwise each byte needs exactly two
// digits, and a comma must be followed by another byte: "0a, ff" is accepted, "0a," and "a" are
// not.
bool ParseHexList(const std::string& s, std::vector<uint8_t>& out) {
    out.clear();
    size_t i = 0;
    auto skipSpaces = [&] { while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i; };
    skipSpaces();
    if (i == s.size()) return true;
    for (;;) {
        skipSpaces();
        if (i + 2 > s.size()) return false;
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
        skipSpaces();
        if (i == s.size()) return true;
        if (s[i] != ',') return false;
        ++i;
    }
}

// Callers pass 8 as maxDigits, the most that fits in a DWORD, so the multiplication can't
// overflow. An empty string is refused and not read as zero.
bool ParseHexNumber(const std::string& s, size_t maxDigits, DWORD& out) {
    if (s.empty() || s.size() > maxDigits) return false;
    out = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) return false;
        out = out * 16 + static_cast<DWORD>(d);
    }
    return true;
}

// Expects a trimmed, non-empty line, as Parse hands it over. On false v may be half filled and
// must be thrown away.
bool ParseValueLine(const std::string& line, Value& v) {
    size_t pos = 0;
    if (line[0] == '@') {
        v.name.clear();
        pos = 1;
    } else if (!ParseQuoted(line, pos, v.name)) {
        return false;
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::string rest = line.substr(pos);
    if (!rest.empty() && rest[0] == '"') {
        std::string s;
        size_t p = 0;
        // The closing quote has to be the last character, so text after the string makes the whole
        // line unreadable.
        if (!ParseQuoted(rest, p, s) || p != rest.size()) return false;
        v.type = REG_SZ;
        v.data.assign(s.begin(), s.end());
        // Puts back the terminating zero that AppendValue left out.
        v.data.push_back(0);
        return true;
    }
    if (rest.compare(0, 6, "dword:") == 0) {
        DWORD d;
        if (!ParseHexNumber(rest.substr(6), 8, d)) return false;
        v.type = REG_DWORD;
        v.data = {static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8), static_cast<uint8_t>(d >> 16),
                  static_cast<uint8_t>(d >> 24)};
        return true;
    }
    if (rest.compare(0, 4, "hex:") == 0) {
        v.type = REG_BINARY;
        return ParseHexList(rest.substr(4), v.data);
    }
    if (rest.compare(0, 4, "hex(") == 0) {
        // For "hex(2):41,00" the type is the hex number between the brackets, 2, and the list
        // starts after the "):". Empty brackets fail in ParseHexNumber.
        size_t close = rest.find("):", 4);
        if (close == std::string::npos) return false;
        if (!ParseHexNumber(rest.substr(4, close - 4), 8, v.type)) return false;
        return ParseHexList(rest.substr(close + 2), v.data);
    }
    return false;
}

// Empty parts are dropped, so "\A\\B\" gives A and B. A null or empty path gives no parts, which
// callers take as the key itself.
std::vector<std::string> SplitPath(const char* path) {
    std::vector<std::string> parts;
    if (!path) return parts;
    std::string cur;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Fills the store from the text and goes on past lines it can't read. A section that appears twice
// is merged, and a value set twice keeps the later data. Nothing here marks the store as changed,
// so reading alone doesn't rewrite the file.
void Parse(Store& s, const std::string& text) {
    int bad = 0, firstBad = 0, lineNo = 0;
    Key* current = nullptr;
    size_t start = 0;
    auto markBad = [&] {
        if (!bad) firstBad = lineNo;
        ++bad;
    };
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break; start then moves past the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The carriage return counts as white space here, so files with Windows line ends read the
        // same.
        size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        size_t e = line.find_last_not_of(" \t\r");
        line = line.substr(b, e - b + 1);
        if (line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Cleared before the header is checked: if the header is refused, the values under it
            // are refused too and don't land in the key of the section before.
            current = nullptr;
            // Doubled and trailing backslashes are refused here because SplitPath would silently
            // drop the empty part and file the values under another key. The size check rejects
            // "[]".
            if (line.back() != ']' || line.size() < 3 || line.find("\\\\") != std::string::npos ||
                line[line.size() - 2] == '\\') {
                markBad();
                continue;
            }
            std::string inner = line.substr(1, line.size() - 2);
            std::vector<std::string> parts = SplitPath(inner.c_str());
            int root = -1;
            for (int r = 0; r < kRootCount; ++r)
                if (!parts.empty() && EqualNoCase(parts[0], kRootNames[r])) root = r;
            // The last test is true when the root belongs to the other store: the current user
            // root in the machine file, or one of the other two in the user file. Kept here, such
            // keys would never be looked up, as StoreFor sends their root elsewhere.
            if (root < 0 || inner[0] == '\\' || (root == kCurrentUser) == s.machine) {
                markBad();
                continue;
            }
            // The root itself is not counted, hence the minus one.
            if (parts.size() - 1 > kMaxKeyDepth) {
                std::fprintf(stderr, "registry: %s: line %d: key %zu levels deep refused (at most %zu)\n",
                             s.path.c_str(), lineNo, parts.size() - 1, kMaxKeyDepth);
                markBad();
                continue;
            }
            Key* k = &s.roots[root];
            // Creates the missing levels on the way, which is how keys without a section of their
            // own come back.
            for (size_t i = 1; i < parts.size(); ++i) k = &k->subkeys[parts[i]];
            current = k;
            continue;
        }
        Value v;
        if (!current || !ParseValueLine(line, v)) {
            markBad();
            continue;
        }
        current->SetValue(v.name, v.type, std::move(v.data));
    }
    // What could be read stays in use. The next rewrite would drop the skipped lines for good, so
    // the original text has to be kept first.
    if (bad) {
        std::fprintf(stderr, "registry: %s: skipped %d unreadable line%s (first at line %d)\n", s.path.c_str(),
                     bad, bad == 1 ? "" : "s", firstBad);
        // The file as it was is kept beside it at once; when that fails it
        // is tried again before the first rewrite, which waits for it.
        const bool keptAside = WriteAtomically(s.path + ".bak", text);
        if (!keptAside) {
            s.originalText = text;
            s.backupPending = true;
        }
        NoteDamage(s,
                   std::to_string(bad) + " of its lines could not be read, the first at line " + std::to_string(firstBad),
                   keptAside);
    }
}

// Reads the file on first use only. Every way out leaves a usable tree with its roots in place,
// even if empty; writable tells whether it may be saved over the file.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.writable = true;
    s.backupPending = false;
    s.originalText.clear();
    s.roots.clear();
    if (s.machine) {
        // The bare index expression creates the empty root.
        s.roots[kClassesRoot];
        s.roots[kLocalMachine];
    } else {
        s.roots[kCurrentUser];
    }
    // Set before the in-memory return, so the path functions have an answer in that mode too. The
    // environment is looked at again on every load.
    s.path = s.machine ? MachinePathNow() : UserPathNow();
    if (g_inMemory) return;

    FILE* f = std::fopen(s.path.c_str(), "rb");
    if (!f) {
        // A missing file is the normal first run: the store starts empty and writable, and the
        // first save creates the file.
        if (errno != ENOENT) {
            // Exists but can't be read: keep it as it is and refuse to overwrite it.
            std::fprintf(stderr, "registry: cannot read %s: %s\n", s.path.c_str(), std::strerror(errno));
            s.writable = false;
        }
        return;
    }
    std::string text;
    std::string why;
    const platform::WholeFile read = platform::ReadOpenedFile(f, kMaxStoreBytes, text, &why);
    std::fclose(f);
    if (read == platform::WholeFile::TooLarge) {
        // Not a store: moved aside whole (a copy could take minutes), and the
        // store starts empty. Left where it is when it cannot be moved, and
        // then not written over.
        std::fprintf(stderr, "registry: %s refused: %s\n", s.path.c_str(), why.c_str());
        // The rename frees the path, so the empty store may be saved there. A backup left from
        // before is replaced.
        const bool moved = std::rename(s.path.c_str(), (s.path + ".bak").c_str()) == 0;
        if (!moved) s.writable = false;
        NoteDamage(s, why, moved);
        return;
    }
    if (read != platform::WholeFile::Read) {
        std::fprintf(stderr, "registry: cannot read %s: %s\n", s.path.c_str(), why.c_str());
        s.writable = false;
        return;
    }
    Parse(s, text);
}

// Goes up until it meets a directory that exists, then creates the missing ones on the way back:
// for /a/b/file it makes sure of /a first and then makes /a/b. An existing parent that is not a
// directory fails.
bool MakeParents(const std::string& file) {
    std::string dir = DirName(file);
    if (dir == "." || dir == "/") return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeParents(dir)) return false;
    // EEXIST counts as success because another process may have created the directory since the
    // stat call.
    return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    return MakeParents(path) && platform::ReplaceFile(path, text);
}

// The backup has to succeed before the store file is touched, since the rewrite contains only the
// lines that could be read. If it fails, the file stays as it is and the backup remains pending.
bool Save(Store& s) {
    if (s.backupPending) {
        if (!WriteAtomically(s.path + ".bak", s.originalText)) return false;
        s.backupPending = false;
        s.originalText.clear();
    }
    if (WriteAtomically(s.path, Serialise(s))) {
        ++g_storeWrites;
        s.dirty = false;
        return true;
    }
    std::fprintf(stderr, "registry: cannot write %s: %s\n", s.path.c_str(), std::strerror(errno));
    return false;
}

// Forgets the store's unwritten changes: the file holds its last written state.
void Reload(Store& s) {
    s.loaded = false;
    EnsureLoaded(s);
}

// Writes a changed store; when that fails its changes are undone.
bool SaveOrUndo(Store& s) {
    if (g_inMemory) {
        s.dirty = false;
        return true;
    }
    if (Save(s)) return true;
    // Drops every unwritten change in this store, not just the latest one; at the end of a batch
    // that means all the changes the batch made to it.
    Reload(s);
    return false;
}

// Runs a change on the store of a root. A real change is written at once,
// or at the end of the running batch; one that can't be written is undone.
template <typename F>
LONG Change(int root, F&& change) {
    // The callback gets the root key and sets changed only if it altered the tree. It must not
    // alter anything before returning an error, because an error returns at once with neither a
    // save nor an undo.
    Store& s = StoreFor(root);
    EnsureLoaded(s);
    if (!s.writable) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    bool changed = false;
    LONG rc = change(s.roots[root], changed);
    if (rc != static_cast<LONG>(ERROR_SUCCESS) || !changed) return rc;
    s.dirty = true;
    // Success inside a batch means only that the change is in memory; whether it reached the file
    // is known when the batch ends.
    if (g_batchDepth > 0) return rc;
    if (!SaveOrUndo(s)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    return rc;
}

// Predefined roots map straight to a root number with an empty path; everything else must be in
// g_handles. It doesn't check that the key still exists, so callers look it up afterwards.
bool ResolveHandle(HKEY hkey, Handle& out) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hkey);
    if (v == 0x80000000u || v == 0x80000001u || v == 0x80000002u) {
        out.root = static_cast<int>(v - 0x80000000u);
        out.path.clear();
        return true;
    }
    auto it = g_handles.find(v);
    if (it == g_handles.end()) return false;
    out = it->second;
    return true;
}

// Walks down from a root that is already loaded. Change callbacks use this form; the one taking a
// Handle loads the store first.
Key* FindKey(Key& root, const std::vector<std::string>& path) {
    Key* k = &root;
    for (const auto& part : path) {
        auto it = k->subkeys.find(part);
        if (it == k->subkeys.end()) return nullptr;
        k = &it->second;
    }
    return k;
}

Key* FindKey(const Handle& h) {
    Store& s = StoreFor(h.root);
    EnsureLoaded(s);
    return FindKey(s.roots[h.root], h.path);
}

HKEY NewHandle(const Handle& h) {
    // A root gets its predefined handle and no table entry, so opening a root with an empty subkey
    // uses up nothing. Other keys get a new handle on each open, to be closed separately.
    if (h.path.empty()) return reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u + h.root));
    uintptr_t id = g_nextHandle;
    g_nextHandle += 4;
    g_handles[id] = h;
    return reinterpret_cast<HKEY>(id);
}

// A line break in a key name would split its section header over two lines of the file.
bool ValidKeyName(const std::vector<std::string>& parts) {
    for (const auto& p : parts)
        if (p.find_first_of("\r\n") != std::string::npos) return false;
    return true;
}

// Copies a name into a caller's buffer with the RegEnum*Ex length rules.
LONG CopyName(const std::string& name, LPSTR buf, DWORD* len) {
    if (!buf || !len) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (name.size() + 1 > *len) {
        *len = static_cast<DWORD>(name.size() + 1);
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    std::memcpy(buf, name.c_str(), name.size() + 1);
    *len = static_cast<DWORD>(name.size());
    return static_cast<LONG>(ERROR_SUCCESS);
}

// Copies value data with the RegQueryValueEx size rules.
LONG CopyData(const Value& v, DWORD* type, BYTE* data, DWORD* size) {
    if (type) *type = v.type;
    DWORD needed = static_cast<DWORD>(v.data.size());
    if (!data) {
        if (size) *size = needed;
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    if (!size) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (*size < needed) {
        *size = needed;
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    if (needed) std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return static_cast<LONG>(ERROR_SUCCESS);
}

constexpr LONG kSuccess = static_cast<LONG>(ERROR_SUCCESS);
constexpr LONG kNotFound = static_cast<LONG>(ERROR_FILE_NOT_FOUND);
constexpr LONG kBadHandle = static_cast<LONG>(ERROR_INVALID_HANDLE);
constexpr LONG kBadParam = static_cast<LONG>(ERROR_INVALID_PARAMETER);

}  // namespace

// The options and access arguments are ignored, so any open handle can also be used for writing.
// The result is set only on success.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, DWORD, HKEY* result) {
    if (!result) return kBadParam;
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    for (auto& part : SplitPath(subKey)) h.path.push_back(part);
    if (!FindKey(h)) return kNotFound;
    *result = NewHandle(h);
    return kSuccess;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, DWORD, void*, HKEY* result,
                     DWORD* disposition) {
    if (!result) return kBadParam;
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    std::vector<std::string> parts = SplitPath(subKey);
    if (!ValidKeyName(parts)) return kBadParam;
    // The starting key must still exist; without this check, a handle to a deleted key would bring
    // that key back.
    if (!FindKey(h)) return kNotFound;
    if (h.path.size() + parts.size() > kMaxKeyDepth) return kBadParam;
    Handle full = h;
    for (auto& part : parts) full.path.push_back(part);
    bool created = false;
    // An existing key leaves changed false, so no write follows. A store that isn't writable
    // refuses the call even then, because Change checks that first.
    LONG rc = Change(h.root, [&](Key& root, bool& changed) {
        Key* k = &root;
        for (const auto& part : full.path) {
            auto it = k->subkeys.find(part);
            if (it == k->subkeys.end()) {
                it = k->subkeys.emplace(part, Key{}).first;
                // If a level in the middle is new, those below it are new too, so one flag is
                // enough for the disposition.
                created = changed = true;
            }
            k = &it->second;
        }
        return kSuccess;
    });
    if (rc != kSuccess) return rc;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(full);
    return kSuccess;
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> lock(g_mutex);
    uintptr_t v = reinterpret_cast<uintptr_t>(key);
    // The roots have no entry in the table; closing them succeeds and does nothing.
    if (v >= 0x80000000u && v <= 0x80000002u) return kSuccess;
    return g_handles.erase(v) ? kSuccess : kBadHandle;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    Key* k = FindKey(h);
    if (!k) return kNotFound;
    // A null name means the default value, stored under the empty name.
    Value* v = k->FindValue(name ? name : "");
    if (!v) return kNotFound;
    return CopyData(*v, type, data, size);
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size) return kBadParam;
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    std::vector<uint8_t> bytes(data, data + size);
    // Done before the comparison below, so a string passed without its zero is stored with one and
    // equals the same string already there.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && (bytes.empty() || bytes.back() != 0)) bytes.push_back(0);
    return Change(h.root, [&](Key& root, bool& changed) {
        Key* k = FindKey(root, h.path);
        if (!k) return kNotFound;
        const Value* old = k->FindValue(name ? name : "");
        // Skipping equal data saves a rewrite of the whole file.
        if (old && old->type == type && old->data == bytes) return kSuccess;  // nothing to write
        k->SetValue(name ? name : "", type, std::move(bytes));
        changed = true;
        return kSuccess;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    std::string n = name ? name : "";
    return Change(h.root, [&](Key& root, bool& changed) {
        Key* k = FindKey(root, h.path);
        if (!k) return kNotFound;
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (EqualNoCase(it->name, n)) {
                // The later values move up one place, so a caller that deletes while enumerating
                // by index must not advance past the gap.
                k->values.erase(it);
                changed = true;
                return kSuccess;
            }
        }
        return kNotFound;
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (!subKey) return kBadParam;
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    // An empty subKey adds nothing to the path, so the key behind the handle itself is deleted.
    for (auto& part : SplitPath(subKey)) h.path.push_back(part);
    if (h.path.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);  // a root can't go
    return Change(h.root, [&](Key& root, bool& changed) {
        std::vector<std::string> parentPath(h.path.begin(), h.path.end() - 1);
        Key* parent = FindKey(root, parentPath);
        if (!parent) return kNotFound;
        auto it = parent->subkeys.find(h.path.back());
        if (it == parent->subkeys.end()) return kNotFound;
        // Only a key without subkeys can go; its values go with it. Handles still open on it stay
        // in the table and report not found, unless a key is created again at the same path.
        if (!it->second.subkeys.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);
        parent->subkeys.erase(it);
        changed = true;
        return kSuccess;
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameLen, DWORD*, LPSTR cls, DWORD* clsLen,
                   void* lastWrite) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    Key* k = FindKey(h);
    if (!k) return kNotFound;
    if (index >= k->subkeys.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    // Keys come in LessNoCase order and not in order of creation, so adding or deleting one can
    // shift the index of others between calls.
    auto it = k->subkeys.begin();
    std::advance(it, index);
    LONG rc = CopyName(it->first, name, nameLen);
    if (rc != kSuccess) return rc;
    // Keys have no class or write time here, so callers get an empty class and eight zero bytes
    // for the time.
    if (cls && clsLen && *clsLen) cls[0] = 0;
    if (clsLen) *clsLen = 0;
    if (lastWrite) std::memset(lastWrite, 0, 8);
    return kSuccess;
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    DWORD len = nameSize;
    return RegEnumKeyExA(key, index, name, &len, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameLen, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataLen) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle h;
    if (!ResolveHandle(key, h)) return kBadHandle;
    Key* k = FindKey(h);
    if (!k) return kNotFound;
    if (index >= k->values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const Value& v = k->values[index];
    // On success nameLen now holds the bare length. If the data buffer then proves too small, the
    // caller has to restore nameLen as well before trying again.
    LONG rc = CopyName(v.name, name, nameLen);
    if (rc != kSuccess) return rc;
    return CopyData(v, type, data, dataLen);
}

namespace platform {

// Drops both trees, including changes a running batch has not written, and the next use reads the
// files again. Handles stay usable because they hold paths. An EndRegistryBatch still to come
// finds the depth at zero and returns true.
void ReloadRegistry() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_machine = Store(true);
    g_user = Store(false);
    g_batchDepth = 0;
}

std::vector<RegistryDamage> TakeRegistryDamage() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Damage is noticed only while loading, so both stores are loaded before the list is handed
    // over. The swap empties it, so the next call returns only what was found since.
    EnsureLoaded(g_machine);
    EnsureLoaded(g_user);
    std::vector<RegistryDamage> found;
    found.swap(g_damage);
    return found;
}

// Switching either way discards both trees, so changes made in memory are not carried over to the
// files, nor is the other way's state kept.
void SetRegistryInMemory(bool on) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_inMemory = on;
    g_machine = Store(true);
    g_user = Store(false);
    g_batchDepth = 0;
}

void BeginRegistryBatch() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_batchDepth;
}

bool EndRegistryBatch() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Only the outermost end writes. An inner one returns true without knowing whether the write
    // will work, as does an end without a begin.
    if (g_batchDepth == 0 || --g_batchDepth > 0) return true;
    bool ok = true;
    for (Store* s : {&g_machine, &g_user}) {
        // A failure in one store doesn't stop the other from being written. Each is saved or
        // undone on its own, so a batch that touches both can end up half applied.
        if (s->loaded && s->dirty && !SaveOrUndo(*s)) ok = false;
    }
    return ok;
}

unsigned RegistryStoreWrites() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_storeWrites;
}

std::string MachineRegistryPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    EnsureLoaded(g_machine);
    return g_machine.path;
}

std::string UserRegistryPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    EnsureLoaded(g_user);
    return g_user.path;
}

namespace {

// Goes through the public calls, which each take the lock, so it must not be called with g_mutex
// held.
std::optional<std::vector<uint8_t>> ReadRaw(HKEY root, const std::string& key, const std::string& value,
                                            DWORD* type) {
    HKEY h;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != kSuccess) return std::nullopt;
    std::optional<std::vector<uint8_t>> result;
    // The lock is free between asking for the size and reading the data, so the value may grow in
    // between. ERROR_MORE_DATA then starts over with the new size, at most four times in all.
    for (int attempt = 0; attempt < 4 && !result; ++attempt) {
        DWORD size = 0;
        if (RegQueryValueExA(h, value.c_str(), nullptr, type, nullptr, &size) != kSuccess) break;
        std::vector<uint8_t> data(size);
        // For an empty value data() may be null, which makes this another size query; it succeeds
        // with size 0 and the result is an empty vector. The type is filled in again here, so it
        // belongs to the bytes returned.
        LONG rc = RegQueryValueExA(h, value.c_str(), nullptr, type, data.data(), &size);
        if (rc == kSuccess) {
            data.resize(size);
            result = std::move(data);
        } else if (rc != static_cast<LONG>(ERROR_MORE_DATA)) {
            break;
        }
    }
    RegCloseKey(h);
    return result;
}

bool WriteRaw(HKEY root, const std::string& key, const std::string& value, DWORD type, const uint8_t* data,
              size_t size) {
    // The key and its value: one write of the store.
    BeginRegistryBatch();
    HKEY h;
    LONG rc = RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h,
                              nullptr);
    if (rc == kSuccess) {
        rc = RegSetValueExA(h, value.c_str(), 0, type, data, static_cast<DWORD>(size));
        RegCloseKey(h);
    }
    // The batch must be ended on the failure path too, or later changes would never be written.
    // Inside an outer batch this returns true before anything reaches the file.
    bool written = EndRegistryBatch();
    return rc == kSuccess && written;
}

}  // namespace

std::optional<std::string> RegReadString(HKEY root, const std::string& key, const std::string& value) {
    DWORD type = REG_NONE;
    auto raw = ReadRaw(root, key, value, &type);
    // REG_EXPAND_SZ text comes back as stored, with its variables not expanded.
    if (!raw || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    std::string s(raw->begin(), raw->end());
    // The stored zero is not part of the result; the text is cut at the first one.
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

bool RegWriteString(HKEY root, const std::string& key, const std::string& value, const std::string& data) {
    // The size includes the terminating zero that c_str() provides.
    return WriteRaw(root, key, value, REG_SZ, reinterpret_cast<const uint8_t*>(data.c_str()), data.size() + 1);
}

std::optional<DWORD> RegReadDword(HKEY root, const std::string& key, const std::string& value) {
    DWORD type = REG_NONE;
    auto raw = ReadRaw(root, key, value, &type);
    // A REG_DWORD of another length can be stored through RegSetValueExA, so the size is checked
    // before the four bytes are joined.
    if (!raw || type != REG_DWORD || raw->size() != 4) return std::nullopt;
    const auto& b = *raw;
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
           (static_cast<DWORD>(b[3]) << 24);
}

bool RegWriteDword(HKEY root, const std::string& key, const std::string& value, DWORD data) {
    // Lowest byte first, whatever the machine's own order: 258 is stored as 02 01 00 00.
    uint8_t b[4] = {static_cast<uint8_t>(data), static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data >> 16),
                    static_cast<uint8_t>(data >> 24)};
    return WriteRaw(root, key, value, REG_DWORD, b, 4);
}

std::optional<std::vector<uint8_t>> RegReadBinary(HKEY root, const std::string& key, const std::string& value) {
    DWORD type = REG_NONE;
    // The type is not checked, so this returns the raw bytes of any value; a string comes with its
    // terminating zero.
    return ReadRaw(root, key, value, &type);
}

bool RegWriteBinary(HKEY root, const std::string& key, const std::string& value,
                    const std::vector<uint8_t>& data) {
    // An empty vector may pass a null pointer with size 0, which RegSetValueExA accepts and stores
    // as an empty value.
    return WriteRaw(root, key, value, REG_BINARY, data.data(), data.size());
}

}  // namespace platform
