// Text check: runs of text noted per picture, handed on when the picture is
// presented, written out at each screenshot.
#include "platform/text_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/framebuffer.h"

namespace platform {
namespace {

struct CheckState {
    std::mutex lock;
    std::string path;
    // By the pixels drawn into: a picture moved into another keeps its runs.
    std::map<const uint32_t*, std::vector<TextRun>> pending;
    std::vector<TextRun> presented;
};

CheckState& State() {
    static CheckState s;
    return s;
}

bool FromEnvironment() {
    const char* env = std::getenv("VO_TEXT_CHECK");
    if (!env || !*env) return false;
    State().path = env;
    return true;
}

// A picture drawn into again and again without being shown keeps its latest runs only.
constexpr size_t kMaxRuns = 4096;

// A channel's linear light, by its 8-bit value (the contrast check compares
// every pixel under a text many times).
double Channel(uint32_t c, int shift) {
    static const auto linear = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = static_cast<double>(i) / 255.0;
            t[static_cast<size_t>(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return linear[(c >> shift) & 0xFF];
}

double Luminance(uint32_t c) { return 0.2126 * Channel(c, 16) + 0.7152 * Channel(c, 8) + 0.0722 * Channel(c, 0); }

bool Near(const RECT& a, const RECT& b, int by) {
    return std::abs(a.left - b.left) <= by && std::abs(a.top - b.top) <= by && std::abs(a.right - b.right) <= by &&
           std::abs(a.bottom - b.bottom) <= by;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

namespace detail {
bool textCheckOn = FromEnvironment();
}  // namespace detail

void SetTextCheckFile(const std::string& path) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.path = path;
    s.pending.clear();
    s.presented.clear();
    detail::textCheckOn = !path.empty();
}

double ContrastRatio(uint32_t a, uint32_t b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background is judged by two of its pixels: the darkest and the
// lightest once the darkest and lightest tenth are set aside. A flat panel
// gives one colour; a gradient or a panel edge under the text counts by its
// worse side as soon as it covers a tenth of the box; a few stray pixels
// (another picture's edge, a marker) do not count. The text colour is
// blended over each as it is drawn, by its coverage.
JudgedBackground JudgeBackground(const std::vector<uint32_t>& background) {
    JudgedBackground judged;
    if (background.empty()) return judged;
    // Each pixel's luminance worked out once, not at every comparison.
    std::vector<std::pair<double, uint32_t>> keyed;
    keyed.reserve(background.size());
    for (uint32_t c : background) keyed.emplace_back(Luminance(c), c);
    auto darker = [](const std::pair<double, uint32_t>& a, const std::pair<double, uint32_t>& b) {
        return a.first < b.first;
    };
    size_t n = keyed.size();
    size_t low = n / 10, high = n - 1 - n / 10;
    std::nth_element(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(low), keyed.end(), darker);
    judged.dark = keyed[low].second;
    std::nth_element(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(high), keyed.end(), darker);
    judged.light = keyed[high].second;
    judged.empty = false;
    return judged;
}

double TextContrast(uint32_t argb, const JudgedBackground& background) {
    if (background.empty) return 21.0;
    unsigned alpha = argb >> 24;
    double worst = 21.0;
    for (uint32_t under : {background.dark, background.light}) {
        uint32_t drawn = BlendPixel(under | 0xFF000000u, argb | 0xFF000000u, alpha);
        worst = std::min(worst, ContrastRatio(drawn, under));
    }
    return worst;
}

double TextContrast(uint32_t argb, const std::vector<uint32_t>& background) {
    return TextContrast(argb, JudgeBackground(background));
}

namespace {

// Adds a run to a picture's list.
void Add(std::vector<TextRun>& runs, TextRun run) {
    // The same text drawn again in the same place paints over the first;
    // drawn again a few pixels off in another colour, the first was its shadow.
    for (auto it = runs.begin(); it != runs.end();) {
        if (it->text == run.text && SameRect(it->given, run.given)) {
            it = runs.erase(it);
            continue;
        }
        if (it->text == run.text && it->argb != run.argb && Near(it->given, run.given, 3)) it->shadow = true;
        ++it;
    }
    if (runs.size() >= kMaxRuns) runs.erase(runs.begin(), runs.begin() + kMaxRuns / 2);
    runs.push_back(std::move(run));
}

}  // namespace

void NoteTextRun(const FrameBuffer& target, TextRun run) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    Add(s.pending[target.Pixels()], std::move(run));
}

void NoteTextCleared(const FrameBuffer& target) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.pending.erase(target.Pixels());
}

void NoteTextCovered(const FrameBuffer& dst, const RECT& area, const std::function<bool(const RECT&)>& opaqueAt) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.pending.find(dst.Pixels());
    if (it == s.pending.end()) return;
    auto& runs = it->second;
    // A run under the paint goes; one whose side is under it keeps the part
    // that still shows; one whose middle is under it (an open list over a
    // line) shows as its two sides, one run each.
    std::vector<TextRun> sides;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](TextRun& r) {
                                  RECT both;
                                  if (!IntersectRect(&both, &r.shown, &area)) return false;
                                  if (opaqueAt && !opaqueAt(both)) return false;
                                  if (SameRect(both, r.shown)) return true;
                                  RECT& v = r.shown;
                                  // Over most of its height (or width), the paint hides that side.
                                  const bool tall = (both.bottom - both.top) * 2 >= v.bottom - v.top;
                                  const bool wide = (both.right - both.left) * 2 >= v.right - v.left;
                                  if (tall && (area.left <= v.left || area.right >= v.right)) {
                                      if (area.left <= v.left) v.left = area.right;
                                      else v.right = area.left;
                                  } else if (wide && (area.top <= v.top || area.bottom >= v.bottom)) {
                                      if (area.top <= v.top) v.top = area.bottom;
                                      else if (area.bottom >= v.bottom) v.bottom = area.top;
                                  } else if (tall) {
                                      sides.push_back(r);
                                      sides.back().shown.left = area.right;
                                      v.right = area.left;
                                  } else if (wide) {
                                      sides.push_back(r);
                                      sides.back().shown.top = area.bottom;
                                      v.bottom = area.top;
                                  }
                                  return IsRectEmpty(&v) != 0;
                              }),
               runs.end());
    runs.insert(runs.end(), sides.begin(), sides.end());
}

void NoteTextCopied(const FrameBuffer& dst, const FrameBuffer& src, const RECT& from, const RECT& to) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.pending.find(src.Pixels());
    if (it == s.pending.end() || it->second.empty() || &src == &dst) return;
    const int64_t fw = from.right - from.left, fh = from.bottom - from.top;
    if (fw <= 0 || fh <= 0) return;
    const int64_t tw = to.right - to.left, th = to.bottom - to.top;
    auto map = [&](const RECT& r) {
        return RECT{static_cast<LONG>(to.left + (r.left - from.left) * tw / fw),
                    static_cast<LONG>(to.top + (r.top - from.top) * th / fh),
                    static_cast<LONG>(to.left + (r.right - from.left) * tw / fw),
                    static_cast<LONG>(to.top + (r.bottom - from.top) * th / fh)};
    };
    const RECT clip = dst.GetClip();
    std::vector<TextRun> copied;
    for (const TextRun& r : it->second) {
        RECT part;
        if (!IntersectRect(&part, &r.shown, &from)) continue;
        TextRun c = r;
        c.given = map(r.given);
        c.ink = map(r.ink);
        c.shown = map(part);
        RECT onScreen;
        if (!IntersectRect(&onScreen, &c.shown, &to) || !IntersectRect(&c.shown, &onScreen, &clip)) continue;
        copied.push_back(std::move(c));
    }
    std::vector<TextRun>& runs = s.pending[dst.Pixels()];
    for (TextRun& c : copied) Add(runs, std::move(c));
}

void NoteTextFramePresented(const uint32_t* pixels) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.pending.find(pixels);
    if (it == s.pending.end()) {
        // A picture with no text on it.
        s.presented.clear();
        return;
    }
    s.presented = std::move(it->second);
    s.pending.erase(it);
}

const std::vector<TextRun>& PresentedTextRuns() { return State().presented; }

std::vector<std::pair<size_t, size_t>> TextRunOverlaps(const std::vector<TextRun>& runs) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].shadow) continue;
        for (size_t j = i + 1; j < runs.size(); ++j) {
            if (runs[j].shadow || runs[j].call == runs[i].call) continue;
            RECT both;
            if (IntersectRect(&both, &runs[i].shown, &runs[j].shown)) out.emplace_back(i, j);
        }
    }
    return out;
}

void WriteTextCheck(const std::string& screenshot) {
    CheckState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.path.empty()) return;
    FILE* f = std::fopen(s.path.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "screenshot %s\n", screenshot.c_str());
    std::vector<TextRun> runs;
    for (const TextRun& r : s.presented)
        if (!r.shadow) runs.push_back(r);
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i];
        std::fprintf(f, "run %zu contrast %.2f clipped %d colour #%08X given %d,%d,%d,%d ink %d,%d,%d,%d shown %d,%d,%d,%d drawn %.2f text %s\n", i,
                     r.contrast, r.clipped ? 1 : 0, r.argb, static_cast<int>(r.given.left),
                     static_cast<int>(r.given.top), static_cast<int>(r.given.right), static_cast<int>(r.given.bottom),
                     static_cast<int>(r.ink.left), static_cast<int>(r.ink.top), static_cast<int>(r.ink.right),
                     static_cast<int>(r.ink.bottom), static_cast<int>(r.shown.left), static_cast<int>(r.shown.top),
                     static_cast<int>(r.shown.right), static_cast<int>(r.shown.bottom), r.drawnContrast,
                     Escaped(r.text).c_str());
    }
    for (const auto& [a, b] : TextRunOverlaps(runs)) std::fprintf(f, "overlap %zu %zu\n", a, b);
    std::fprintf(f, "end\n");
    std::fclose(f);
}

}  // namespace platform
