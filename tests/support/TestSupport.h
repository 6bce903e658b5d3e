// Shared helpers for the tests: temporary folders, environment, a clean platform.
#pragma once

#include <string>

namespace testing_support {

// The built install folder and program: found from the test program's own
// place (build/<preset>/tests/test_x beside build/<preset>/game), so the
// test objects hold no absolute path and a checkout elsewhere reuses them
// from the compiler cache.
const std::string& InstallRoot();
const std::string& GameExe();
// The source tree: the first folder above the test program that holds the
// include checker; empty when none does.
std::string SourceRoot();
// The install's course folder and its one course.
inline const std::string kCourseFolder = InstallRoot() + "/Data/Courses";
inline const std::string kHeathfield = kCourseFolder + "/Heathfield.crs";

}  // namespace testing_support

#define VO_INSTALL_ROOT (::testing_support::InstallRoot().c_str())
#define VO_GAME_EXE (::testing_support::GameExe().c_str())

namespace testing_support {

// A temporary folder removed (with its contents) when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_;
};

// A full disk for the object's lifetime: no file of this process can grow
// (the file size limit is 0 and SIGXFSZ ignored, so writes fail with EFBIG).
// Works for root too, where read-only folders do not stop a write.
class ScopedDiskFull {
public:
    ScopedDiskFull();
    ~ScopedDiskFull();
    ScopedDiskFull(const ScopedDiskFull&) = delete;
    ScopedDiskFull& operator=(const ScopedDiskFull&) = delete;

private:
    unsigned long long oldLimit_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& text);
// Whether anything is at path (a link followed).
bool FileExists(const std::string& path);

}  // namespace testing_support
