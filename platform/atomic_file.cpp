// Whole-file saves through a scratch file, and the clean-up of scratch files
// that a killed process left behind.
#include "platform/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/registry.h"

namespace {

// Atomic, because saves on any thread read these while another thread may set them.
std::atomic<platform::ReplaceFileHook> g_hook{nullptr};
std::atomic<bool> g_sync{true};
std::atomic<platform::FileGroupHook> g_groupHook{nullptr};
// The innermost group open on this thread, linked to the one around it through outer_; null means
// that saves replace their targets at once.
thread_local platform::FileGroup* t_group = nullptr;

constexpr const char* kJournalHead = "file group 1";
// One MiB. CompleteFileGroup refuses a longer journal, which bounds what it reads into memory.
constexpr long kJournalMax = 1 << 20;

// When this process started, as near as the program can tell: the time its
// static objects were made.
const timespec kProcessStart = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

// The folder to flush after a rename: "a.dat" gives ".", "/a.dat" gives "/", and "/s/a.dat" gives
// "/s".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}


// Opens the file afresh, since fill has already closed its own descriptor; fsync flushes the
// file's data whichever descriptor it is given.
bool SyncFile(const std::string& path) {
    if (!g_sync.load()) return true;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    // close may overwrite errno, and ReplaceFile reports the reason fsync left there.
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}

// The rename itself is made durable here. The file is whole either way (the
// old one, or the new one already on disk), so a folder that cannot be
// flushed (some file systems refuse) does not fail the save.
void SyncFolder(const std::string& folder) {
    if (!g_sync.load()) return;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// ---- Stale scratch files -------------------------------------------------------------

bool EndsWith(const std::string& s, const char* tail, size_t& at) {
    size_t n = std::strlen(tail);
    if (s.size() < n || s.compare(s.size() - n, n, tail) != 0) return false;
    at = s.size() - n;
    return true;
}

// A process id of at most 10 digits and within range; 0 when not one.
pid_t ParsePid(const std::string& digits) {
    // Ten digits keep v below 10^10, so the sum cannot overflow before the range check; 9999999999
    // gets through the loop and is then refused as above INT_MAX.
    if (digits.empty() || digits.size() > 10) return 0;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v > 0 && v <= INT_MAX ? static_cast<pid_t>(v) : 0;
}

struct Scratch {
    std::string target;  // the file name it was to replace
    pid_t pid = 0;       // its writer, 0 for the schemes without one
};

// Recognises a scratch file name; false for anything else.
bool ParseScratch(const std::string& name, Scratch& s) {
    // "<target><mark><pid>"
    for (const char* mark : {".tmp.", ".copy.", ".new"}) {
        // The last mark counts: "a.tmp.5.tmp.77" is the scratch file of "a.tmp.5" written by
        // process 77. A mark at the very start would leave no target name.
        size_t at = name.rfind(mark);
        if (at == std::string::npos || at == 0) continue;
        size_t digits = at + std::strlen(mark);
        pid_t pid = ParsePid(name.substr(digits));
        // Not the end of the search: "score.dat.new" has the mark ".new" but no id, and is
        // recognised by the endings below.
        if (!pid) continue;
        s.target = name.substr(0, at);
        s.pid = pid;
        return true;
    }
    // "<name>.<ext>.tmp" and "<name>.<ext>.new", from writers without an id.
    size_t at = 0;
    if (!EndsWith(name, ".tmp", at) && !EndsWith(name, ".new", at)) return false;
    std::string target = name.substr(0, at);
    // What remains must still have a name and an extension: "score.dat.tmp" gives "score.dat",
    // while "notes.tmp" is left alone as somebody's ordinary file.
    size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return false;
    s.target = target;
    s.pid = 0;
    return true;
}

// Signal 0 is not delivered, it only asks whether the process exists. EPERM means that it does,
// but belongs to another user.
bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Compares seconds first, then nanoseconds. A file with exactly the start time counts as not
// older, so it is kept.
bool OlderThanStart(const struct stat& st) {
    if (st.st_mtim.tv_sec != kProcessStart.tv_sec) return st.st_mtim.tv_sec < kProcessStart.tv_sec;
    return st.st_mtim.tv_nsec < kProcessStart.tv_nsec;
}

// Ids are reused, so a file with our own id may come from an earlier process, and only its age
// tells. With another id a running process keeps the file, even if it merely inherited the number.
bool Stale(const Scratch& s, const struct stat& st) {
    if (s.pid == 0) return OlderThanStart(st);
    if (s.pid == getpid()) return OlderThanStart(st);
    return !Alive(s.pid);
}

// Collects the names and closes the folder before removing or descending, so the listing is not
// disturbed by the removals and one folder handle is open at a time, however deep the recursion. A
// folder that cannot be opened counts as 0 removed.
int Clean(const std::string& folder, bool recursive, const std::string& target, int depth) {
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(d);
    int removed = 0;
    for (const std::string& name : names) {
        std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        struct stat st;
        // lstat describes a link itself, which is neither a folder nor a regular file here, so
        // links are neither followed nor removed.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // The first call has depth 0, so at most eight levels of subfolders are visited.
            if (recursive && depth < 8) removed += Clean(path, recursive, target, depth + 1);
            continue;
        }
        Scratch s;
        if (!S_ISREG(st.st_mode) || !ParseScratch(name, s)) continue;
        if (!target.empty() && s.target != target && s.target != target + ".bak") continue;
        if (Stale(s, st) && unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

namespace platform {

namespace detail {

// write may take only part of the data or be interrupted by a signal; the loop carries on from the
// first unwritten byte. On failure errno is the one write left.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors lead to the fallback. Any other, EEXIST among them, goes back to the
    // caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // File systems without RENAME_NOREPLACE.
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    // link fails when the name is taken, so it keeps the promise not to replace. The file now has
    // both names, and dropping the old one completes the move.
    unlink(from.c_str());
    return 0;
}

}  // namespace detail

// ParseScratch and CompleteFileGroup rely on this exact form, so all three must change together.
std::string ScratchFileName(const std::string& target) { return target + ".tmp." + std::to_string(getpid()); }

bool ReplaceFile(const std::string& target, const std::function<bool(const std::string& scratch)>& fill,
                 bool noReplace) {
    if (target.empty() || !fill) {
        errno = ENOENT;
        return false;
    }
    const std::string scratch = ScratchFileName(target);
    // Cleared so that a fill which fails without setting errno can be told apart; it is then
    // reported as EIO instead of some older error.
    errno = 0;
    bool ok = fill(scratch);
    if (!ok && errno == 0) errno = EIO;
    // The bytes must be on disk before the rename, or a power loss could leave the target's name
    // on an incomplete file.
    ok = ok && SyncFile(scratch);
    if (ok) {
        ReplaceFileHook hook = g_hook.load();
        if (hook && !hook(target, scratch)) {
            ok = false;
            errno = EIO;
        }
    }
    // A noReplace save passes by the group and takes effect at once.
    platform::FileGroup* group = noReplace ? nullptr : t_group;
    if (group) {
        if (ok) {
            // True here means only that the new bytes are complete: until Commit, whoever reads
            // the target still gets the old ones.
            group->Hold(target, scratch);
            return true;
        }
        // Goes on to the clean-up below; the note makes Commit refuse the whole group later.
        group->Failed(target);
    }
    if (ok) {
        int rc = noReplace ? detail::RenameNoReplace(scratch, target) : std::rename(scratch.c_str(), target.c_str());
        ok = rc == 0;
    }
    if (!ok) {
        // unlink may change errno, and the caller should see why the save failed.
        int err = errno;
        unlink(scratch.c_str());
        errno = err;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool ReplaceFile(const std::string& target, const void* data, size_t size) {
    return ReplaceFile(target, [&](const std::string& scratch) {
        // O_TRUNC matters when this process saves the same target again within a group, as the
        // scratch file is still there. O_NOFOLLOW refuses a link at that name instead of writing
        // through it.
        int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        bool ok = detail::WriteAll(fd, static_cast<const char*>(data), size);
        int err = errno;
        // Some file systems report a failed write only at close, so this counts as a failure too,
        // without hiding an earlier error.
        if (close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        errno = err;
        return ok;
    });
}

// ---- File groups ----------------------------------------------------------------------

FileGroup::FileGroup(std::string journal) : journal_(std::move(journal)), outer_(t_group) { t_group = this; }

// After Commit open_ is false, so a commit that stopped halfway keeps its remaining scratch files,
// which CompleteFileGroup needs.
FileGroup::~FileGroup() {
    if (open_) Drop();
}

void FileGroup::Hold(const std::string& target, const std::string& scratch) {
    for (const auto& held : files_)
        if (held.first == target) return;  // saved again: the same scratch file holds the newer bytes
    files_.emplace_back(target, scratch);
}

void FileGroup::Failed(const std::string& target) {
    // Keeps the first failure; later ones do not overwrite it.
    if (failed_.empty()) failed_ = target;
}

// Gives the group up: later saves on this thread no longer join it, and the targets keep their old
// bytes. errno survives, so callers can still report their reason.
void FileGroup::Drop() {
    if (t_group == this) t_group = outer_;
    open_ = false;
    const int err = errno;
    for (const auto& held : files_) unlink(held.second.c_str());
    files_.clear();
    errno = err;
}

bool FileGroup::Commit() {
    if (!open_) return false;
    // A name with a line break cannot be written in the journal; a target
    // that is not a file would stop the renames halfway.
    for (const auto& held : files_) {
        struct stat st;
        if (held.first.find('\n') != std::string::npos ||
            (lstat(held.first.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            Failed(held.first);
    }
    if (!failed_.empty()) {
        Drop();
        errno = EIO;
        return false;
    }
    // The group must be closed before the journal is saved: while it is open, ReplaceFile would
    // hold the journal back as one more member.
    if (t_group == this) t_group = outer_;
    open_ = false;
    if (files_.empty()) return true;
    // For two targets the journal has five lines: the head, this process's id, the two paths and
    // "end". The id lets a later process rebuild the scratch names.
    std::string text = std::string(kJournalHead) + "\n" + std::to_string(getpid()) + "\n";
    for (const auto& held : files_) text += held.first + "\n";
    text += "end\n";
    // The turning point: if this fails no target has changed and everything can be dropped. Once
    // it succeeds the scratch files must stay until they are renamed.
    if (!ReplaceFile(journal_, text)) {
        const int err = errno;
        failed_ = journal_;
        Drop();
        errno = err;
        return false;
    }
    std::vector<std::string> folders;
    for (size_t i = 0; i < files_.size(); ++i) {
        FileGroupHook hook = g_groupHook.load();
        if (hook && !hook(i)) {
            errno = EINTR;
            return false;  // as a kill: the journal stays for the next start
        }
        if (std::rename(files_[i].second.c_str(), files_[i].first.c_str()) != 0) {
            failed_ = files_[i].first;
            return false;  // the journal stays: the next start ends the group
        }
        const std::string folder = FolderOf(files_[i].first);
        // Noted once per folder, so ten files in one folder cost a single flush after the renames.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) SyncFolder(folder);
    // Only after the folders are flushed: were the journal to go first, a power loss could undo a
    // rename with nothing left to finish it.
    unlink(journal_.c_str());
    SyncFolder(FolderOf(journal_));
    files_.clear();
    return true;
}

namespace {

// A target the journal may name: an absolute path inside root, without "."
// or ".." parts.
bool InsideRoot(const std::string& target, const std::string& root) {
    // The slash check keeps neighbours out: with root "/game", "/game2/a" is refused at the "2".
    // The length check refuses "/game/", which names no file.
    if (root.empty() || target.size() <= root.size() + 1) return false;
    if (target.compare(0, root.size(), root) != 0 || target[root.size()] != '/') return false;
    size_t at = root.size();
    // at rests on the slash before each part. A doubled or trailing slash gives an empty part and
    // is refused like "..".
    while (at < target.size()) {
        size_t next = target.find('/', at + 1);
        const std::string part = target.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (part.empty() || part == "." || part == "..") return false;
        if (next == std::string::npos) break;
        at = next;
    }
    return true;
}

}  // namespace

// Checks the whole journal before the first rename, so one bad line means that nothing is
// replaced. Trailing slashes are cut from root because InsideRoot expects the slash right after
// it.
int CompleteFileGroup(const std::string& journal, const std::string& root) {
    struct stat st;
    if (journal.empty() || lstat(journal.c_str(), &st) != 0) return 0;
    std::string rootPath = root;
    while (rootPath.size() > 1 && rootPath.back() == '/') rootPath.pop_back();
    auto refuse = [&] {
        unlink(journal.c_str());
        return -1;
    };
    // A link or folder in the journal's place is not a regular file and is refused here, unread.
    if (!S_ISREG(st.st_mode) || st.st_size > kJournalMax) return refuse();
    std::string text;
    {
        int fd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return refuse();
        char buffer[4096];
        ssize_t n;
        // Stops soon after the limit is passed, and the size is tested again below, since the file
        // may have grown since lstat.
        while ((n = read(fd, buffer, sizeof buffer)) > 0 && static_cast<long>(text.size()) <= kJournalMax)
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        if (n < 0 || static_cast<long>(text.size()) > kJournalMax) return refuse();
    }
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return refuse();  // a line cut short
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // The closing "end" shows that the list is complete; without it some targets could be left old
    // while others become new.
    if (lines.size() < 3 || lines.front() != kJournalHead || lines.back() != "end") return refuse();
    const pid_t pid = ParsePid(lines[1]);
    if (!pid) return refuse();
    for (size_t i = 2; i + 1 < lines.size(); ++i)
        if (!InsideRoot(lines[i], rootPath)) return refuse();
    int replaced = 0;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        // Uses the id from the journal, not this process's own, so ScratchFileName does not fit
        // here.
        const std::string scratch = lines[i] + ".tmp." + std::to_string(pid);
        struct stat s;
        if (lstat(scratch.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;  // renamed before the kill
        if (std::rename(scratch.c_str(), lines[i].c_str()) == 0) {
            ++replaced;
            SyncFolder(FolderOf(lines[i]));
        }
    }
    unlink(journal.c_str());
    SyncFolder(FolderOf(journal));
    return replaced;
}

void SetFileGroupHook(FileGroupHook hook) { g_groupHook.store(hook); }

void SetSaveSync(bool sync) { g_sync.store(sync); }

void SetReplaceFileHook(ReplaceFileHook hook) { g_hook.store(hook); }

int RemoveStaleScratchFiles(const std::string& folder, bool recursive, const std::string& target) {
    if (folder.empty()) return 0;
    return Clean(folder, recursive, target, 0);
}

int RemoveStaleSaveScratchFiles(const char* installDir) {
    std::string root = ToPosixPath(installDir);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) return 0;
    // The install folder is searched without its subfolders; those to be searched are named one by
    // one. A missing folder simply adds 0.
    int removed = RemoveStaleScratchFiles(root, false) + RemoveStaleScratchFiles(ToPosixPath(root + "/Bin"), false);
    for (const char* sub : {"Save", "Players", "Data"})
        removed += RemoveStaleScratchFiles(ToPosixPath(root + "/" + sub), true);
    // Passing the store's file name limits the search to its own scratch files and those of its
    // ".bak", so other files in that folder stay.
    for (const std::string& store : {MachineRegistryPath(), UserRegistryPath()})
        if (!store.empty()) removed += RemoveStaleScratchFiles(FolderOf(store), false, NameOf(store));
    return removed;
}

}  // namespace platform
