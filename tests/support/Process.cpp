#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

// The debug log and the output log of each started program that names
// them, checked when the program is reaped.
std::mutex logsLock;
std::map<pid_t, std::string> debugLogs;
std::map<pid_t, std::string> outputLogs;

// The categories a run logs: its own, with "Text" added.
std::string WithTextCategory(const std::map<std::string, std::string>& env) {
    std::string list;
    if (auto it = env.find("VO_DEBUG_CATEGORIES"); it != env.end()) {
        list = it->second;
    } else if (const char* own = std::getenv("VO_DEBUG_CATEGORIES")) {
        list = own;
    }
    if (("," + list + ",").find(",Text,") != std::string::npos) return list;
    return list.empty() ? "Text" : list + ",Text";
}

// The lines of a log file holding `text`.
std::string LinesWith(const std::string& path, const char* text) {
    std::ifstream in(path);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) found += line + "\n";
    }
    return found;
}

// A run fails on every text it asked for that the program does not have,
// and on a mark its script waited for in vain.
void CheckRun(pid_t pid) {
    std::string debugLog, output;
    {
        std::lock_guard<std::mutex> hold(logsLock);
        if (auto it = debugLogs.find(pid); it != debugLogs.end()) {
            debugLog = it->second;
            debugLogs.erase(it);
        }
        if (auto it = outputLogs.find(pid); it != outputLogs.end()) {
            output = it->second;
            outputLogs.erase(it);
        }
    }
    if (!debugLog.empty()) {
        const std::string missing = LinesWith(debugLog, "missing text");
        if (!missing.empty()) ADD_FAILURE() << "the program asked for texts it does not have:\n" << missing;
    }
    if (!output.empty()) {
        const std::string gaveUp = LinesWith(output, "input script: gave up");
        if (!gaveUp.empty()) ADD_FAILURE() << "the run waited for a mark that never came:\n" << gaveUp;
    }
}

// The program works in its install folder, so a run started in a test's
// folder makes that folder its install: the machine registry names it (when
// the test named no other), and the golfers, course data and version file the
// build made are copied in where the test brought none of its own.
void MakeInstall(const std::string& dir, const std::string& registry) {
    std::string text;
    {
        std::ifstream in(registry);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.find("\"InstallDir\"=") != std::string::npos) return;
    const std::string header = "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]";
    const std::string line = "\"InstallDir\"=\"" + dir + "/\"\n";
    const size_t at = text.find(header + "\n");
    if (at == std::string::npos) text += "\n" + header + "\n" + line;
    else text.insert(at + header.size() + 1, line);
    std::ofstream(registry, std::ios::trunc) << text;
    const std::string root = VO_INSTALL_ROOT;
    for (const char* sub : {"Players", "Data"}) {
        struct stat st {};
        if (stat((dir + "/" + sub).c_str(), &st) == 0) continue;
        const std::string cmd = "cp -r '" + root + "/" + sub + "' '" + dir + "/" + sub + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not copy " << sub << " into " << dir;
    }
    struct stat st {};
    if (stat((dir + "/Bin").c_str(), &st) != 0) {
        const std::string cmd = "mkdir '" + dir + "/Bin' && cp '" + root + "/Bin/VO2003.ini' '" + dir + "/Bin/'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not copy the version file into " << dir;
    }
}

}  // namespace

pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::string& workDir,
                   const std::string& logPath) {
    if (program == VO_GAME_EXE && !workDir.empty()) {
        if (auto reg = env.find("VO_REGISTRY_MACHINE"); reg != env.end()) MakeInstall(workDir, reg->second);
    }
    const pid_t parent = getpid();
    const auto debugLog = env.find("VO_DEBUG_LOG");
    const std::string categories = WithTextCategory(env);
    pid_t pid = fork();
    if (pid > 0) {
        std::lock_guard<std::mutex> hold(logsLock);
        if (debugLog != env.end()) debugLogs[pid] = debugLog->second;
        if (!logPath.empty()) outputLogs[pid] = logPath;
    }
    if (pid != 0) return pid;
    // The program dies with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    if (!logPath.empty()) {
        int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
    }
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (debugLog != env.end()) setenv("VO_DEBUG_CATEGORIES", categories.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

std::optional<ChildResult> WaitProcess(pid_t pid, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            ChildResult res;
            res.exited = WIFEXITED(status);
            res.code = res.exited ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
            CheckRun(pid);
            return res;
        }
        if (r < 0 || std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PollUntil(const std::function<bool()>& holds, pid_t pid, const std::function<bool()>& givenUp) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHungRunMs);
    for (;;) {
        if (holds()) return true;
        if (givenUp && givenUp()) return false;
        siginfo_t info{};
        if (pid > 0 && waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return holds();
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

pid_t StartXvfb(int width, int height, const std::string& workDir, const std::string& logPath, std::string* display) {
    display->clear();
    // Xvfb picks a free display and writes its number on its output. Without
    // -noreset it resets each time its last client leaves, and a program that
    // connects during the reset (while a test's xwininfo or import has just
    // gone) gets no display at all.
    pid_t xvfb = StartProcess("/usr/bin/Xvfb",
                              {"-displayfd", "1", "-noreset", "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                              {}, workDir, logPath);
    std::string number;
    PollUntil(
        [&] {
            std::istringstream out(ReadFile(logPath));
            for (std::string line; std::getline(out, line) && !out.eof();) {
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                    number = ":" + line;
                    return true;
                }
            }
            return false;
        },
        xvfb);
    if (number.empty()) return xvfb;
    // Ready once a client is served there (when the X utilities are here).
    if (std::system("command -v xdpyinfo >/dev/null 2>&1") == 0) {
        const std::string ask = "xdpyinfo -display " + number + " >/dev/null 2>&1";
        if (!PollUntil([&] { return std::system(ask.c_str()) == 0; }, xvfb)) return xvfb;
    }
    *display = number;
    return xvfb;
}

void KillProcess(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    CheckRun(pid);
}

std::map<std::string, std::string> ProgramEnv(const std::string& dir) {
    return {{"VO_HEADLESS", "1"},
            {"VO_REGISTRY_MACHINE", dir + "/machine-registry.txt"},
            {"VO_REGISTRY_USER", dir + "/user-registry.txt"},
            {"VO_LOCK_DIR", dir},
            {"VO_DEBUG_LOG", dir + "/debug.log"},
            {"VO_SCRIPT_WAIT_MS", std::to_string(kMarkWaitMs)},
            {"VO_SCRIPT_STILL_MS", std::to_string(kStillRunMs)},
            // The same draws every run (on the fixed-step clock).
            {"VO_RANDOM_SEED", "0"}};
}

}  // namespace testing_support
