// Scripted input: timed mouse, key, activation, message-box and screenshot
// events read from a text file, one per line:
//   <ms> move|down|up|click|dblclick|rdown|rup|rclick X Y
//   <ms> wheel X Y DELTA
//   <ms> key|keydown|keyup KEY      (KEY: a number, a letter or digit, or a name such as RETURN, ESCAPE, TAB, F1, MENU)
//   <ms> type TEXT
//   <ms> activate 0|1
//   <ms> msgbox ok|cancel|yes|no|retry|abort|ignore   (answer for the next platform message box)
//   <ms> screenshot PATH
//   <ms> counters PATH              (appends the clock and the program's counts to PATH, see WriteCounters)
//   <ms> draw all|read              (paint every frame, or only those a screenshot reads; VO_DRAW sets
//                                    it at start, read being the default headless on a fixed-step clock)
//   <ms> devicelost                 (the display device is lost and cannot be restored)
//   <ms> quit
//   <ms> wait MARK [| MARK ...]     (once the lines before it have run, holds the script until the program
//                                    reports one of the marks, e.g. "state 119"; the times of the lines
//                                    after it count from that moment; the mark "file PATH" holds until
//                                    PATH exists, so a test can release a waiting program)
//   <ms> skipif MARK [| MARK ...]   (when one of the marks has been reported, drops the lines up to the next wait)
//   <ms> onlyif MARK [| MARK ...]   (unless one of the marks has been reported, drops the lines up to the next wait)
// Times are milliseconds on the program clock; lines starting with # are comments.
// VO_SCRIPT_WAIT_MS bounds each wait in wall time: a mark that has not come
// by then ends the program (exit code 124), naming the mark.
// VO_SCRIPT_STILL_MS ends a wait sooner (the same way) when the program shows
// the mark will not come: on a fixed-step clock, nothing new reported (no
// other state, screen or mark) for that long of the program's own clock
// while the wait holds; the message names what it last reported. A wait that
// a test releases (a "file" mark) is left to the wall-time bound. What comes
// from the network keeps the wall clock's time, so the program must also have
// been still for 20 s of wall time: a fast fixed-step clock cannot
// outrun a peer that is still answering (VO_SCRIPT_STILL_WALL_MS sets it).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform::detail {
namespace {

struct ScriptEvent {
    DWORD at;
    int segment;  // waits passed before the line (its time counts from the last)
    std::string verb;
    std::vector<std::string> args;
    std::string rest;
};

std::deque<ScriptEvent> events;
std::deque<int> boxAnswers;
std::set<std::string> marks;  // reported by the program, for "wait"
const void* announcedWait = nullptr;  // the wait last said to be holding the script
std::chrono::steady_clock::time_point waitSince;  // when it began to hold, in wall time
DWORD waitSinceNow = 0;     // the same on the program clock
DWORD lastChangeNow = 0;    // when the program last reported a mark other than the one before
std::chrono::steady_clock::time_point lastChangeWall;  // the same in wall time
std::chrono::milliseconds StillWallFloor() {
    const char* env = std::getenv("VO_SCRIPT_STILL_WALL_MS");
    const long ms = env ? std::atol(env) : -1;
    return std::chrono::milliseconds(ms >= 0 ? ms : 20000);
}
std::string lastMark;       // the mark reported last
bool altDown = false;
// Buttons and modifier keys the script holds down: the MK_ flags of its mouse messages.
WPARAM heldButtons = 0;
bool shiftDown = false;
bool ctrlDown = false;

WPARAM MouseFlags() { return heldButtons | (shiftDown ? MK_SHIFT : 0u) | (ctrlDown ? MK_CONTROL : 0u); }

void Button(HWND w, UINT message, WPARAM button, bool down, LPARAM p) {
    if (down) heldButtons |= button; else heldButtons &= ~button;
    Post(w, message, MouseFlags(), p);
}

int ParseKey(const std::string& s) {
    static const struct { const char* name; int vk; } names[] = {
        {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE}, {"TAB", VK_TAB},
        {"SPACE", VK_SPACE}, {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"SHIFT", VK_SHIFT}, {"CONTROL", VK_CONTROL},
        {"CTRL", VK_CONTROL}, {"MENU", VK_MENU}, {"ALT", VK_MENU}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT},
        {"UP", VK_UP}, {"DOWN", VK_DOWN}, {"HOME", VK_HOME}, {"END", VK_END}, {"PRIOR", VK_PRIOR},
        {"NEXT", VK_NEXT}, {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"PAUSE", VK_PAUSE}};
    for (const auto& n : names) {
        if (strcasecmp(n.name, s.c_str()) == 0) return n.vk;
    }
    if ((s[0] == 'F' || s[0] == 'f') && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1]))) {
        int f = std::atoi(s.c_str() + 1);
        if (f >= 1 && f <= 12) return VK_F1 + f - 1;
    }
    if (s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0]))) {
        return std::toupper(static_cast<unsigned char>(s[0]));
    }
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (end && *end == '\0' && v > 0 && v < 256) return static_cast<int>(v);
    return 0;
}

int ParseAnswer(const std::string& s) {
    static const struct { const char* name; int id; } names[] = {{"ok", IDOK},       {"cancel", IDCANCEL},
                                                                 {"abort", IDABORT}, {"retry", IDRETRY},
                                                                 {"ignore", IDIGNORE}, {"yes", IDYES},
                                                                 {"no", IDNO}};
    for (const auto& n : names) {
        if (strcasecmp(n.name, s.c_str()) == 0) return n.id;
    }
    return 0;
}

LPARAM Pt(const ScriptEvent& e) {
    int x = std::atoi(e.args[0].c_str());
    int y = std::atoi(e.args[1].c_str());
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void Key(HWND w, int vk, bool down) {
    if (vk == VK_MENU) altDown = down;
    if (vk == VK_SHIFT) shiftDown = down;
    if (vk == VK_CONTROL) ctrlDown = down;
    bool sys = altDown || vk == VK_F10 || vk == VK_MENU;
    DWORD flags = (altDown ? 0x2000u : 0u) | (down ? 0u : 0xC000u);
    UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Post(w, m, static_cast<WPARAM>(vk), static_cast<LPARAM>((static_cast<uint32_t>(flags) << 16) | 1u));
}

void Run(const ScriptEvent& e) {
    HWND w = MainWindow();
    const std::string& v = e.verb;
    if (v == "screenshot") {
        if (!SaveScreenshot(e.rest)) std::fprintf(stderr, "input script: no frame to save as %s\n", e.rest.c_str());
        return;
    }
    if (v == "counters") {
        if (!WriteCounters(e.rest)) std::fprintf(stderr, "input script: cannot write the counts to %s\n", e.rest.c_str());
        return;
    }
    if (v == "draw") {
        SetDrawMode(e.args[0] == "all" ? DrawMode::All : DrawMode::Read);
        return;
    }
    if (v == "quit") {
        // Lines timed after the quit never run: say so, a screenshot among them is never saved.
        if (!events.empty())
            std::fprintf(stderr, "input script: quit with %zu lines not run, the next \"%s %s\"\n", events.size(),
                         events.front().verb.c_str(), events.front().rest.c_str());
        PostQuitMessage(0);
        return;
    }
    if (v == "devicelost") {
        SetDisplayDeviceLost(true);
        return;
    }
    if (v == "msgbox") {
        boxAnswers.push_back(ParseAnswer(e.args[0]));
        return;
    }
    if (v == "activate") {
        if (w) SetWindowActive(w, e.args[0] != "0");
        return;
    }
    if (v == "type") {
        for (char c : e.rest) Post(w, WM_CHAR, static_cast<unsigned char>(c), 1);
        return;
    }
    if (v == "key" || v == "keydown" || v == "keyup") {
        int vk = ParseKey(e.args[0]);
        if (v != "keyup") Key(w, vk, true);
        if (v != "keydown") Key(w, vk, false);
        return;
    }
    if (v == "wheel") {
        int delta = std::atoi(e.args[2].c_str());
        Post(w, WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16) | MouseFlags(), Pt(e));
        return;
    }
    LPARAM p = Pt(e);
    Post(w, WM_MOUSEMOVE, MouseFlags(), p);
    if (v == "down" || v == "click") Button(w, WM_LBUTTONDOWN, MK_LBUTTON, true, p);
    if (v == "up" || v == "click") Button(w, WM_LBUTTONUP, MK_LBUTTON, false, p);
    if (v == "dblclick") {
        Button(w, WM_LBUTTONDOWN, MK_LBUTTON, true, p);
        Button(w, WM_LBUTTONUP, MK_LBUTTON, false, p);
        Button(w, WM_LBUTTONDBLCLK, MK_LBUTTON, true, p);
        Button(w, WM_LBUTTONUP, MK_LBUTTON, false, p);
    }
    if (v == "rdown" || v == "rclick") Button(w, WM_RBUTTONDOWN, MK_RBUTTON, true, p);
    if (v == "rup" || v == "rclick") Button(w, WM_RBUTTONUP, MK_RBUTTON, false, p);
}

// "A | B | C": one of the marks has been reported.
bool AnyMarkSeen(const std::string& alternatives) {
    size_t from = 0;
    while (from <= alternatives.size()) {
        size_t bar = alternatives.find('|', from);
        std::string mark = alternatives.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        auto b = mark.find_first_not_of(' '), e = mark.find_last_not_of(' ');
        if (b != std::string::npos) {
            const std::string m = mark.substr(b, e - b + 1);
            if (marks.count(m)) return true;
            if (m.rfind("file ", 0) == 0 && access(m.c_str() + 5, F_OK) == 0) return true;
        }
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return false;
}

// A wait closes its block: it comes after every other line before it.
bool Earlier(const ScriptEvent& a, const ScriptEvent& b) {
    if (a.segment != b.segment) return a.segment < b.segment;
    const bool aWait = a.verb == "wait", bWait = b.verb == "wait";
    if (aWait != bWait) return bWait;
    return a.at < b.at;
}

bool Parse(const std::string& text, std::deque<ScriptEvent>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int segment = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        ScriptEvent e{};
        long long at = -1;
        ls >> at >> e.verb;
        std::getline(ls, e.rest);
        auto b = e.rest.find_first_not_of(" \t");
        e.rest = b == std::string::npos ? "" : e.rest.substr(b);
        while (!e.rest.empty() && (e.rest.back() == '\r' || e.rest.back() == ' ')) e.rest.pop_back();
        std::istringstream rs(e.rest);
        for (std::string a; rs >> a;) e.args.push_back(a);
        size_t need = 0;
        const std::string& v = e.verb;
        if (v == "move" || v == "down" || v == "up" || v == "click" || v == "dblclick" || v == "rdown" ||
            v == "rup" || v == "rclick")
            need = 2;
        else if (v == "wheel")
            need = 3;
        else if (v == "key" || v == "keydown" || v == "keyup" || v == "activate" || v == "msgbox" ||
                 v == "screenshot" || v == "counters" || v == "type" || v == "wait" || v == "skipif" || v == "onlyif" ||
                 v == "draw")
            need = 1;
        else if (v != "quit" && v != "devicelost")
            need = SIZE_MAX;
        bool ok = at >= 0 && at <= 0xFFFFFFFFLL && need != SIZE_MAX && e.args.size() >= need;
        if (ok && (v == "key" || v == "keydown" || v == "keyup")) ok = ParseKey(e.args[0]) != 0;
        if (ok && v == "msgbox") ok = ParseAnswer(e.args[0]) != 0;
        if (ok && v == "draw") ok = e.args[0] == "all" || e.args[0] == "read";
        if (!ok) {
            if (error) *error = "line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
            return false;
        }
        e.at = static_cast<DWORD>(at);
        e.segment = segment;
        if (v == "wait") ++segment;
        out->push_back(std::move(e));
    }
    std::stable_sort(out->begin(), out->end(), Earlier);
    return true;
}

}  // namespace

DWORD FeedScript(DWORD now) {
    while (!events.empty() && events.front().at <= now) {
        if (events.front().verb == "wait") {
            if (!AnyMarkSeen(events.front().rest)) {
                // Said once per wait, so a run that never ends shows where it stood.
                if (announcedWait != &events.front()) {
                    announcedWait = &events.front();
                    waitSince = std::chrono::steady_clock::now();
                    waitSinceNow = now;
                    std::fprintf(stderr, "input script: at %lu ms waiting for %s\n", static_cast<unsigned long>(now),
                                 events.front().rest.c_str());
                } else {
                    if (const char* bound = std::getenv("VO_SCRIPT_WAIT_MS")) {
                        const long ms = std::atol(bound);
                        const auto held = std::chrono::steady_clock::now() - waitSince;
                        if (ms > 0 && held > std::chrono::milliseconds(ms)) {
                            std::fprintf(stderr, "input script: gave up at %lu ms: %s did not come within %ld s\n",
                                         static_cast<unsigned long>(now), events.front().rest.c_str(), ms / 1000);
                            std::fflush(stderr);
                            _exit(kScriptWaitExitCode);
                        }
                    }
                    const char* still = std::getenv("VO_SCRIPT_STILL_MS");
                    const long stillMs = still ? std::atol(still) : 0;
                    const std::string& awaited = events.front().rest;
                    if (stillMs > 0 && FixedStep() != 0 && awaited.find("file ") == std::string::npos) {
                        const DWORD since = std::max(waitSinceNow, lastChangeNow);
                        const auto wallStill =
                            std::chrono::steady_clock::now() - std::max(waitSince, lastChangeWall);
                        if (now - since > static_cast<DWORD>(stillMs) && wallStill >= StillWallFloor()) {
                            std::fprintf(stderr,
                                         "input script: gave up at %lu ms: %s did not come; the program reported "
                                         "nothing new for %ld s of its clock, the last being \"%s\"\n",
                                         static_cast<unsigned long>(now), awaited.c_str(), stillMs / 1000,
                                         lastMark.empty() ? "(none)" : lastMark.c_str());
                            std::fflush(stderr);
                            _exit(kScriptWaitExitCode);
                        }
                    }
                }
                return now + 1;
            }
            // The lines after the wait are timed from now.
            const int next = events.front().segment + 1;
            events.pop_front();
            for (ScriptEvent& e : events) {
                if (e.segment == next) e.at += now;
            }
            continue;
        }
        if (events.front().verb == "skipif" || events.front().verb == "onlyif") {
            const bool skip = AnyMarkSeen(events.front().rest) == (events.front().verb == "skipif");
            events.pop_front();
            while (skip && !events.empty() && events.front().verb != "wait") events.pop_front();
            continue;
        }
        ScriptEvent e = std::move(events.front());
        events.pop_front();
        Run(e);
    }
    return events.empty() ? UINT32_MAX : events.front().at;
}

bool ScreenshotDue(DWORD now, DWORD within) {
    const uint64_t until = uint64_t{now} + within;
    uint64_t offset = 0;  // the lines after a wait count from when it passes (now, at the earliest)
    bool skipping = false;
    for (const ScriptEvent& e : events) {
        if (uint64_t{e.at} + offset > until) return false;
        if (e.verb == "wait") {
            if (!AnyMarkSeen(e.rest)) return false;
            offset = now;
            skipping = false;
        } else if (e.verb == "skipif" || e.verb == "onlyif") {
            skipping = skipping || AnyMarkSeen(e.rest) == (e.verb == "skipif");
        } else if (e.verb == "screenshot" && !skipping) {
            return true;
        }
    }
    return false;
}

void ResetScript() {
    events.clear();
    announcedWait = nullptr;
    waitSinceNow = lastChangeNow = 0;
    lastChangeWall = {};
    lastMark.clear();
    boxAnswers.clear();
    marks.clear();
    altDown = false;
    heldButtons = 0;
    shiftDown = ctrlDown = false;
}

int TakeScriptedBoxAnswer() {
    if (boxAnswers.empty()) return 0;
    int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
}

}  // namespace platform::detail

namespace platform {

void ReportScriptMark(const std::string& mark) {
    if (detail::events.empty()) return;
    detail::marks.insert(mark);
    if (mark != detail::lastMark) {
        detail::lastMark = mark;
        detail::lastChangeNow = Now();
        detail::lastChangeWall = std::chrono::steady_clock::now();
    }
}

bool LoadInputScriptText(const std::string& text, std::string* error) {
    std::deque<detail::ScriptEvent> parsed;
    if (!detail::Parse(text, &parsed, error)) return false;
    for (auto& e : parsed) detail::events.push_back(std::move(e));
    std::stable_sort(detail::events.begin(), detail::events.end(), detail::Earlier);
    return true;
}

bool LoadInputScript(const std::string& path, std::string* error) {
    // A script of a long run is some kilobytes; a larger file is not one.
    constexpr size_t kMaxScriptBytes = 16u << 20;
    std::string text;
    std::string why;
    if (ReadWholeFile(path.c_str(), kMaxScriptBytes, text, &why) != WholeFile::Read) {
        if (error) *error = "cannot read " + path + ": " + why;
        return false;
    }
    return LoadInputScriptText(text, error);
}

}  // namespace platform
