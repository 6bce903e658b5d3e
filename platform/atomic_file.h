// Saving a file as a whole: the new bytes go to a scratch file beside the
// target, which is flushed to disk and renamed over the target, then the
// folder is flushed. A kill, a full disk or a power loss leaves the target
// with either its old bytes or the new ones, never a part.
//
// Scratch files are named "<target>.tmp.<pid>", so that one left behind by a
// killed process is recognised (RemoveStaleScratchFiles) and two processes
// saving the same file never share one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The scratch file of target (a POSIX path) for this process.
std::string ScratchFileName(const std::string& target);

// Replaces target (a POSIX path). fill creates and writes the scratch file
// named by its argument, closes it, and answers whether it is complete.
// noReplace: fails with EEXIST when the target exists.
// On failure the scratch file is removed, the target keeps what it held,
// errno says why, and the answer is false.
bool ReplaceFile(const std::string& target, const std::function<bool(const std::string& scratch)>& fill,
                 bool noReplace = false);
// The same with the whole contents in hand (mode 0666 less the umask).
bool ReplaceFile(const std::string& target, const void* data, size_t size);
inline bool ReplaceFile(const std::string& target, const std::string& text) {
    return ReplaceFile(target, text.data(), text.size());
}

// Whether saves flush to disk (on unless turned off). Throw-away runs
// (fuzzing) turn it off: a save stays whole to other processes, only not
// through a power loss.
void SetSaveSync(bool sync);

// Tests: called once the scratch file is complete and on disk, right before
// the rename; answering false makes the save fail there. Null: none.
using ReplaceFileHook = bool (*)(const std::string& target, const std::string& scratch);
void SetReplaceFileHook(ReplaceFileHook hook);

// Saves made on this thread while a group is open (ReplaceFile, noReplace
// aside) are held back, each in its complete scratch file, and replace their
// targets together at Commit: first a journal naming them is saved, then
// every scratch file is renamed over its target, then the journal goes. A
// kill before the journal leaves every target old (the scratch files are
// removed at the next start); a kill after it is finished at the next start
// by CompleteFileGroup, which leaves every target new.
class FileGroup {
public:
    explicit FileGroup(std::string journal);  // a POSIX path
    ~FileGroup();                             // uncommitted: the scratch files are removed
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    // Replaces every target held back. False (and nothing replaced) when a
    // save of the group failed or the journal could not be saved; false
    // with the journal kept when a rename failed (the next start ends it).
    bool Commit();
    // The first target whose save failed, else empty.
    const std::string& FailedTarget() const { return failed_; }
    // Used by ReplaceFile: holds a complete scratch file back (true), or
    // notes a failed save of the group.
    void Hold(const std::string& target, const std::string& scratch);
    void Failed(const std::string& target);

private:
    void Drop();

    std::string journal_;
    std::vector<std::pair<std::string, std::string>> files_;  // target, scratch
    std::string failed_;
    FileGroup* outer_ = nullptr;
    bool open_ = true;
};

// At start, before the stale scratch files are removed: ends the group whose
// journal is there (renames the scratch files it names over their targets,
// then removes the journal). Only targets inside root are touched; a journal
// that is not one is removed with nothing renamed. Returns the files
// replaced, or -1 for a refused journal (0 when there is none).
int CompleteFileGroup(const std::string& journal, const std::string& root);

// Tests: called before each rename of a commit with the number already
// made; false stops the commit there as a kill would.
using FileGroupHook = bool (*)(size_t renamed);
void SetFileGroupHook(FileGroupHook hook);

// Removes the scratch files of saves that never ended, in folder (and its
// subfolders, not through links, when recursive): "<name>.tmp.<pid>",
// "<name>.new<pid>" and "<name>.copy.<pid>" whose process is gone (or that
// carry this process's id from before it started), and "<name>.<ext>.tmp" or
// "<name>.<ext>.new" older than this process. target, when not empty, limits
// it to the scratch files of that file name (and of its ".bak"). Nothing else
// is touched. Returns how many were removed.
int RemoveStaleScratchFiles(const std::string& folder, bool recursive, const std::string& target = {});

// At start: the scratch files in the install folder (a program or POSIX
// path) and its Bin folder, its Save, Players and Data folders with their
// subfolders, and those of the registry files.
int RemoveStaleSaveScratchFiles(const char* installDir);

}  // namespace platform
