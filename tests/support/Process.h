// Starting the built program as a child process with its own environment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The bound of every wait for what a started program does (its end, a file
// it writes, a log line, an answer on the network): a safety net that only
// stops a hung run, far above any normal wait, so how busy the machine is
// never decides a result. A normal wait ends as soon as the thing is there.
constexpr int kHungRunMs = 900000;

// The bound of one wait of a run's input script for a mark (wall time, set
// by ProgramEnv): a run whose mark never comes ends well before kHungRunMs
// and fails naming the mark. Far above the longest wait of a passing run,
// also on a machine whose cores other programs keep busy (two programs
// playing a hole together there take minutes); the sanitizer build runs
// slower still.
#if defined(__SANITIZE_ADDRESS__)
#define VO_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VO_TESTS_SANITIZED 1
#endif
#endif
#ifdef VO_TESTS_SANITIZED
constexpr int kMarkWaitMs = 600000;
#else
constexpr int kMarkWaitMs = 360000;
#endif

// A run's script also gives up a wait, and the run ends (naming the mark and
// what the program last reported), once the program has reported nothing
// new (no other state, screen or mark) for this long of its own fixed-step
// clock: it settled where the mark does not come. Program time, so how busy
// the machine is decides nothing (an idle menu runs minutes of its clock in
// a second of the machine's); far above the quietest stretch of a passing
// run (a computer golfer's turn, a movie, the closing screen). Not for
// programs that wait on each other over the network (NetProgram,
// ProgramGroup): there another program's pace decides.
constexpr int kStillRunMs = 300000;

struct ChildResult {
    bool exited = false;  // false: killed by a signal (or still running)
    int code = -1;        // exit code, or the signal number when !exited
};

// Starts a program with the current environment plus `env` (values replace
// existing ones); stdout and stderr go to `logPath` when given. The program
// is killed when the test process ends, however it ends. A program given a
// debug log (VO_DEBUG_LOG) logs the category Text too, and the test fails
// when it is reaped (WaitProcess, KillProcess) with "missing text" lines in it,
// or when its script gave up waiting for a mark (said in the output log).
pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::string& workDir,
                   const std::string& logPath = "");
// Waits up to timeoutMs; nullopt when the child still runs.
std::optional<ChildResult> WaitProcess(pid_t pid, int timeoutMs);
// Polls `holds` every 10 ms until it is true: false once the child `pid`
// (when given) has ended without it holding, or after kHungRunMs. The child
// is not reaped.
// `givenUp`, when given, ends the wait early (false) once it holds.
bool PollUntil(const std::function<bool()>& holds, pid_t pid = -1, const std::function<bool()>& givenUp = nullptr);
// Kills (SIGKILL) and reaps a child that is still running.
void KillProcess(pid_t pid);
// Starts Xvfb on a free display of width x height x 24, its output in
// `logPath`, that never resets (a client's leaving takes no other's
// connection). Once it serves clients its name (":N") is in *display; empty
// when it ended first. The caller kills the returned process.
pid_t StartXvfb(int width, int height, const std::string& workDir, const std::string& logPath, std::string* display);

// The environment every run of the real program in a test uses: headless,
// registry and lock files in `dir`, the install folder of the build, and a
// fixed random seed.
std::map<std::string, std::string> ProgramEnv(const std::string& dir);

}  // namespace testing_support
