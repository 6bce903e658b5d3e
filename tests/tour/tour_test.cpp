// A tour of the screens a player meets in single-player, in the built
// program with the text check on: each screen is screenshotted, and every
// text drawn on a screenshotted frame must stand out from what is behind it
// (contrast 4.5:1 or more), fit its rectangle, and keep clear of the other
// texts; no text the program asks for may be missing. The menus are laid
// out for 800 x 600; a round is toured at 640 x 480, 800 x 600 and 1024 x 768.
// Screenshots are kept in VO_KEEP_SCREENSHOTS (as tour-NAME.png) when set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"
#include "engine/GUIDUtils.h"
#include "platform/registry.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/NetPorts.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr double kMinContrast = 4.5;
// A push button's label lit under the pointer in the orange the screens give
// (210, 105, 0) stays on the face of its dark-blue label at rest: white, the
// best face for both, gives the orange 3.6:1. Such a label needs 3:1.
constexpr double kMinLitContrast = 3.0;
constexpr const char* kLitOrange = "#FFD26900";
// A greyed label (its control off) needs no 4.5:1, yet must be legible.
constexpr double kMinGreyedContrast = 3.0;
// The lessons' practice course.
constexpr const char* kPracticeCourse = "{6A1D2E4B-3C71-4F0A-9B52-1E84C307D92F}";
// A golfer's control method: the mouse swing.
constexpr unsigned long kMouseSwing = 256;

// Faults the tour finds that are not mended on this branch: the layout
// faults another change mends (the layout of those screens), and the texts
// listed in the closing notes. Screen "" matches every screen, "*NAME" every
// screen whose name ends in NAME; kind is
// "contrast", "cut" or "overlap". Remove an entry once its fault is mended.
struct Known {
    const char* screen;
    const char* text;
    const char* kind;
};
const Known kKnown[] = {
#include "tests/tour/known_faults.inc"
};

bool IsKnown(const std::string& screen, const std::string& text, const std::string& kind) {
    for (const Known& k : kKnown) {
        // "*NAME": every screen whose name ends in NAME (the round's sizes).
        const std::string want = k.screen;
        if (!want.empty() && want[0] == '*') {
            if (screen.size() < want.size() - 1 || screen.compare(screen.size() - (want.size() - 1), std::string::npos,
                                                                  want, 1, std::string::npos) != 0)
                continue;
        } else if (!want.empty() && screen != want) {
            continue;
        }
        if (text == k.text && kind == k.kind) return true;
    }
    return false;
}

struct Run {
    double contrast = 0;
    double drawn = 0;  // at the median coverage of its glyphs' pixels
    bool clipped = false;
    std::string colour, given, ink, text;
    RECT inkBox{0, 0, 0, 0}, shownBox{0, 0, 0, 0};
};

struct Shot {
    std::vector<Run> runs;
    std::vector<std::pair<size_t, size_t>> overlaps;
};

// The check file's blocks by screenshot name (the file name without .png).
std::map<std::string, Shot> ReadCheck(const std::string& path) {
    std::map<std::string, Shot> shots;
    std::istringstream in(ts::ReadFile(path));
    Shot* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screenshot ", 0) == 0) {
            std::string file = line.substr(11);
            size_t slash = file.rfind('/');
            std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
            if (name.size() > 4) name.resize(name.size() - 4);
            current = &(shots[name] = Shot{});
        } else if (current && line.rfind("run ", 0) == 0) {
            Run r;
            std::istringstream fields(line);
            std::string word, index, clipped;
            fields >> word >> index >> word >> r.contrast >> word >> clipped >> word >> r.colour >> word >> r.given >>
                word >> r.ink >> word;
            r.clipped = clipped == "1";
            int b[4] = {};
            if (std::sscanf(r.ink.c_str(), "%d,%d,%d,%d", &b[0], &b[1], &b[2], &b[3]) == 4)
                r.inkBox = RECT{b[0], b[1], b[2], b[3]};
            r.shownBox = r.inkBox;
            if (size_t shown = line.find(" shown "); shown != std::string::npos &&
                std::sscanf(line.c_str() + shown, " shown %d,%d,%d,%d", &b[0], &b[1], &b[2], &b[3]) == 4)
                r.shownBox = RECT{b[0], b[1], b[2], b[3]};
            if (size_t drawn = line.find(" drawn "); drawn != std::string::npos)
                std::sscanf(line.c_str() + drawn, " drawn %lf", &r.drawn);
            size_t at = line.find(" text ");
            r.text = at == std::string::npos ? "" : line.substr(at + 6);
            current->runs.push_back(r);
        } else if (current && line.rfind("overlap ", 0) == 0) {
            size_t a = 0, b = 0;
            if (std::sscanf(line.c_str(), "overlap %zu %zu", &a, &b) == 2) current->overlaps.emplace_back(a, b);
        }
    }
    return shots;
}

// A program run through some screens: each Look screenshots one.
class Tour {
public:
    explicit Tour(const ts::TempDir& dir) : dir_(dir) {}
    Tour& Do(const std::string& lines) {
        script_ += lines;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            int at = 0;
            std::string verb;
            fields >> at >> verb;
            // The times after a wait count from it.
            last_ = verb == "wait" ? 0 : std::max(last_, at);
        }
        return *this;
    }
    // A screenshot named after the screen, ms after the last wait.
    Tour& Look(int ms, const std::string& screen) {
        screens_.push_back(screen);
        last_ = std::max(last_, ms);
        script_ += ts::Shot(dir_, ms, screen + ".png");
        return *this;
    }
    // The screen must show the text whole: uncut, unhidden, on one line (or
    // in one) or wrapped over lines drawn one after another.
    Tour& Whole(const std::string& screen, const std::string& text) {
        wholes_.emplace_back(screen, text);
        return *this;
    }
    // The text, whole, stands on a dark band that holds every line it wraps
    // to: the pixels beside each line's glyphs and the rows just above its
    // first line and below its last are the band's, judged on the screenshot.
    Tour& OnItsBand(const std::string& screen, const std::string& text) {
        wholes_.emplace_back(screen, text);
        banded_.emplace_back(screen, text);
        return *this;
    }
    // No text of the screen may show inside the area (a picture's place).
    Tour& Clear(const std::string& screen, const std::string& what, RECT area) {
        clears_.push_back({screen, what, area});
        return *this;
    }
    // Texts side by side in a band of the screen (from top to bottom) stay
    // apart by a gap.
    Tour& Spaced(const std::string& screen, int gap, int top, int bottom) {
        spaced_.push_back({screen, gap, top, bottom});
        return *this;
    }
    // The screen shows the text greyed (its control off), and still legible:
    // at 3:1 or more, what a control's parts need.
    Tour& Greyed(const std::string& screen, const std::string& text) {
        greyed_.emplace_back(screen, text);
        return *this;
    }
    // A field's frame: each edge of the area is a line darker than the
    // panel around it.
    Tour& Framed(const std::string& screen, const std::string& what, RECT area) {
        framedFields_.push_back({screen, what, area});
        return *this;
    }
    Tour& Env(const std::string& name, const std::string& value) {
        env_[name] = value;
        return *this;
    }
    // The screen shows the text, not lit (no pointer over its button).
    Tour& Unlit(const std::string& screen, const std::string& text) {
        unlits_.emplace_back(screen, text);
        return *this;
    }
    // An open list's frame (what the open screen draws in the area over the
    // same screen closed) ends within a row of the list's last line.
    Tour& FramedToLastLine(const std::string& open, const std::string& closed, const std::string& lastLine,
                           RECT area, int row) {
        framed_.push_back({open, closed, lastLine, area, row});
        return *this;
    }
    // Two screens show the same pixels in the area (a card that stands over
    // whatever the round draws under it).
    Tour& Same(const std::string& screen, const std::string& other, const std::string& what, RECT area) {
        sames_.push_back({screen, other, what, area});
        return *this;
    }
    // A panel made of pictures side by side shows no line where they meet:
    // in each row of the band the pixels from x - reach to x + reach match.
    Tour& Seamless(const std::string& screen, int x, int reach, int top, int bottom) {
        seams_.push_back({screen, x, reach, top, bottom});
        return *this;
    }
    // A blank line (at least least pixels) between the glyphs of two lines.
    Tour& Gap(const std::string& screen, const std::string& above, const std::string& below, int least) {
        gaps_.push_back({screen, above, below, least});
        return *this;
    }
    // No text of the screen may be partly hidden by a picture drawn over it.
    Tour& Uncovered(const std::string& screen) {
        uncovered_.push_back(screen);
        return *this;
    }
    // Runs the program and checks every screen it was asked to look at.
    void Run(const std::vector<std::string>& args) {
        // Every face and size the screens drew with was read before the first frame.
        const std::string counts = dir_.File("counts.txt");
        script_ += std::to_string(last_ + 400) + " counters " + counts + "\n";
        script_ += std::to_string(last_ + 500) + " quit\n";
        // A run that is stuck (a click that missed) ends at the bound.
        std::map<std::string, std::string> env = env_;
        env["VO_TEXT_CHECK"] = dir_.File("text-check.txt");
        env["VO_DEBUG_CATEGORIES"] = "Text";
        auto run = ts::RunAndRead(dir_, args, script_, 120000, env);
        EXPECT_TRUE(run.ended) << run.log;
        std::istringstream debug(run.debugLog);
        for (std::string line; std::getline(debug, line);)
            if (line.find("missing text") != std::string::npos) ADD_FAILURE() << line;
        {
            std::istringstream words(ts::ReadFile(counts));
            std::string word;
            long loads = -1;
            while (words >> word)
                if (word == "fontloads") words >> loads;
            EXPECT_EQ(0, loads) << "fonts read by a frame (-1: no counts)";
        }
        auto shots = ReadCheck(dir_.File("text-check.txt"));
        if (!screens_.empty()) ts::Keep(dir_.File("text-check.txt"), "tour-" + screens_.front() + ".txt");
        for (const std::string& screen : screens_) {
            ts::Keep(dir_.File(screen + ".png"), "tour-" + screen + ".png");
            auto it = shots.find(screen);
            if (it == shots.end()) {
                ADD_FAILURE() << screen << ": not reached\n" << run.log;
                continue;
            }
            Check(screen, it->second);
        }
        CheckLayout(shots);
    }

private:
    static void Check(const std::string& screen, const Shot& shot) {
        EXPECT_FALSE(shot.runs.empty()) << screen << ": no text at all";
        for (const auto& r : shot.runs) {
            // Dimmed to half or less: a control that is off, which needs no contrast.
            const bool inactive = r.colour.size() == 9 && std::stoul(r.colour.substr(1, 2), nullptr, 16) <= 0x80;
            // A lit label is judged as most of it is drawn (its strokes' partly
            // covered pixels): a small one never reaches its colour.
            const bool lit = r.colour == kLitOrange;
            const double least = lit ? kMinLitContrast : kMinContrast;
            const double contrast = lit ? r.drawn : r.contrast;
            if (!inactive && !IsKnown(screen, r.text, "contrast"))
                EXPECT_GE(contrast, least) << screen << ": \"" << r.text << "\" has contrast " << contrast
                                           << (lit ? " as drawn" : "") << " (colour " << r.colour << ", ink " << r.ink
                                           << ")";
            if (r.clipped && !IsKnown(screen, r.text, "cut"))
                ADD_FAILURE() << screen << ": \"" << r.text << "\" is cut by its box " << r.given << " (glyphs "
                              << r.ink << ")";
        }
        for (const auto& [a, b] : shot.overlaps) {
            if (a >= shot.runs.size() || b >= shot.runs.size()) continue;
            const auto &x = shot.runs[a], &y = shot.runs[b];
            if (IsKnown(screen, x.text, "overlap") || IsKnown(screen, y.text, "overlap")) continue;
            ADD_FAILURE() << screen << ": \"" << x.text << "\" (glyphs " << x.ink << ") overlaps \"" << y.text
                          << "\" (glyphs " << y.ink << ")";
        }
    }

    void CheckLayout(const std::map<std::string, Shot>& shots) const {
        auto runsOf = [&](const std::string& screen) -> const std::vector<struct Run>* {
            auto it = shots.find(screen);
            return it == shots.end() ? nullptr : &it->second.runs;
        };
        for (const auto& [screen, plain] : wholes_) {
            // The check file writes a backslash as two.
            std::string text;
            for (char c : plain) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
            const std::vector<struct Run>* runs = runsOf(screen);
            if (!runs) continue;
            bool found = false;
            std::string seen;
            for (size_t i = 0; i < runs->size() && !found; ++i) {
                std::string joined;
                for (size_t j = i; j < runs->size(); ++j) {
                    const struct Run& r = (*runs)[j];
                    if (r.clipped || !EqualRect(&r.inkBox, &r.shownBox)) break;
                    // A part of one line (a file's name in a sentence).
                    if (j == i && r.text.find(text) != std::string::npos) found = true;
                    joined += (joined.empty() ? "" : " ") + r.text;
                    if (joined == text) found = true;
                    if (found || text.compare(0, joined.size(), joined) != 0) break;
                }
            }
            for (const struct Run& r : *runs) seen += "\n  " + r.text + (r.clipped ? " (cut)" : "");
            EXPECT_TRUE(found) << screen << ": \"" << text << "\" is not shown whole; shown:" << seen;
        }
        for (const auto& [screen, text] : banded_) {
            const std::vector<struct Run>* runs = runsOf(screen);
            if (!runs) continue;
            const std::vector<const struct Run*> lines = LinesOf(*runs, text);
            if (lines.empty()) continue;  // Whole says so
            ts::Image shot;
            if (!ts::ReadPng(dir_.File(screen + ".png"), &shot)) {
                ADD_FAILURE() << screen << ": no screenshot";
                continue;
            }
            // The band, a few pixels wider than the glyphs, darkens what is
            // under it to about a third: in each row of each line (and the row
            // under the last) a pixel just left of the glyphs is much darker
            // than one a little left of the band.
            auto sum = [&](LONG x, LONG y) {
                const uint32_t c = shot.At(static_cast<int>(std::max<LONG>(0, x)), static_cast<int>(y));
                return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
            };
            for (const struct Run* line : lines) {
                const RECT& g = line->inkBox;
                const LONG last = line == lines.back() ? g.bottom + 1 : g.bottom;
                int off = 0;
                for (LONG y = g.top; y < last && y < shot.height; ++y)
                    off += sum(g.left - 3, y) * 8 > sum(g.left - 12, y) * 5 + 40;
                EXPECT_EQ(off, 0) << screen << ": beside \"" << line->text << "\" (glyphs " << line->ink << ") "
                                  << off << " rows are not on its band";
            }
        }
        for (const ClearArea& c : clears_) {
            const std::vector<struct Run>* runs = runsOf(c.screen);
            if (!runs) continue;
            for (const struct Run& r : *runs) {
                RECT both;
                if (IntersectRect(&both, &r.shownBox, &c.area))
                    ADD_FAILURE() << c.screen << ": \"" << r.text << "\" (glyphs " << r.ink << ") runs over " << c.what;
            }
        }
        for (const SpacedBand& band : spaced_) {
            const std::vector<struct Run>* runs = runsOf(band.screen);
            if (!runs) continue;
            const std::string& screen = band.screen;
            const int gap = band.gap;
            auto inBand = [&](const struct Run& r) { return r.inkBox.top >= band.top && r.inkBox.bottom <= band.bottom; };
            for (const struct Run& a : *runs)
                for (const struct Run& b : *runs) {
                    const bool level = inBand(a) && inBand(b) && a.inkBox.top < b.inkBox.bottom &&
                                       b.inkBox.top < a.inkBox.bottom;
                    const LONG apart = b.inkBox.left - a.inkBox.right;
                    if (&a != &b && level && apart >= 0 && apart < gap)
                        ADD_FAILURE() << screen << ": \"" << a.text << "\" (glyphs " << a.ink << ") runs into \""
                                      << b.text << "\" (glyphs " << b.ink << ")";
                }
        }
        for (const FramedField& f : framedFields_) {
            ts::Image shot;
            if (!ts::ReadPng(dir_.File(f.screen + ".png"), &shot)) {
                ADD_FAILURE() << f.screen << ": no screenshot";
                continue;
            }
            auto sum = [&](LONG x, LONG y) {
                const uint32_t c = shot.At(static_cast<int>(x), static_cast<int>(y));
                return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
            };
            const RECT& r = f.area;
            // The edge's pixels against the panel's 3 pixels outside it.
            auto edge = [&](const char* side, LONG x0, LONG y0, LONG dx, LONG dy, LONG ox, LONG oy, LONG n) {
                int light = 0;
                for (LONG i = 0; i < n; ++i) {
                    const LONG x = x0 + dx * i, y = y0 + dy * i;
                    if (sum(x, y) + 150 > sum(x + ox, y + oy)) ++light;
                }
                EXPECT_LE(light, n / 10) << f.screen << ": " << f.what << " shows no frame on its " << side << " ("
                                         << light << " of " << n << " pixels as light as the panel)";
            };
            edge("top", r.left + 2, r.top, 1, 0, 0, -3, r.right - r.left - 4);
            edge("bottom", r.left + 2, r.bottom - 1, 1, 0, 0, 3, r.right - r.left - 4);
            edge("left", r.left, r.top + 2, 0, 1, -3, 0, r.bottom - r.top - 4);
            edge("right", r.right - 1, r.top + 2, 0, 1, 3, 0, r.bottom - r.top - 4);
        }
        for (const auto& [screen, text] : greyed_) {
            const std::vector<struct Run>* runs = runsOf(screen);
            if (!runs) continue;
            bool shown = false;
            for (const struct Run& r : *runs) {
                if (r.text != text) continue;
                shown = true;
                EXPECT_EQ(r.colour.substr(0, 3), "#80") << screen << ": \"" << text << "\" is not greyed";
                EXPECT_GE(r.contrast, kMinGreyedContrast)
                    << screen << ": \"" << text << "\", greyed, has contrast " << r.contrast << " (colour " << r.colour
                    << ", ink " << r.ink << ")";
            }
            EXPECT_TRUE(shown) << screen << ": \"" << text << "\" is not shown";
        }
        for (const auto& [screen, text] : unlits_) {
            const std::vector<struct Run>* runs = runsOf(screen);
            if (!runs) continue;
            bool shown = false;
            for (const struct Run& r : *runs) {
                if (r.text != text) continue;
                shown = true;
                EXPECT_NE(r.colour, kLitOrange) << screen << ": \"" << text << "\" is lit";
            }
            EXPECT_TRUE(shown) << screen << ": \"" << text << "\" is not shown";
        }
        for (const FramedList& f : framed_) {
            const std::vector<struct Run>* runs = runsOf(f.open);
            if (!runs) continue;
            LONG lineBottom = -1;
            for (const struct Run& r : *runs)
                if (r.text == f.lastLine && r.inkBox.left >= f.area.left && r.inkBox.right <= f.area.right)
                    lineBottom = std::max(lineBottom, r.inkBox.bottom);
            ts::Image open, closed;
            if (!ts::ReadPng(dir_.File(f.open + ".png"), &open) || !ts::ReadPng(dir_.File(f.closed + ".png"), &closed)) {
                ADD_FAILURE() << f.open << ": no screenshot to compare with " << f.closed;
                continue;
            }
            int frameBottom = -1;
            for (int y = f.area.bottom; y > f.area.top && frameBottom < 0; --y)
                if (ts::CountDifferent(open, closed, f.area.left, y - 1, f.area.right, y) > 0) frameBottom = y;
            EXPECT_GE(lineBottom, 0) << f.open << ": the list's last line \"" << f.lastLine << "\" is not shown";
            EXPECT_GE(frameBottom, lineBottom) << f.open << ": the open list ends above its last line";
            EXPECT_LE(frameBottom - lineBottom, f.row + 5)
                << f.open << ": the open list's frame runs " << frameBottom - lineBottom << " px under its last line \""
                << f.lastLine << "\" (glyphs end at " << lineBottom << ", the frame at " << frameBottom << ")";
        }
        for (const LineGap& gap : gaps_) {
            const std::vector<struct Run>* runs = runsOf(gap.screen);
            if (!runs) continue;
            const struct Run *a = nullptr, *b = nullptr;
            for (const struct Run& r : *runs) {
                if (r.text == gap.above) a = &r;
                if (r.text == gap.below) b = &r;
            }
            if (!a || !b) {
                ADD_FAILURE() << gap.screen << ": \"" << gap.above << "\" or \"" << gap.below << "\" is not shown";
                continue;
            }
            EXPECT_GE(b->inkBox.top - a->inkBox.bottom, gap.least)
                << gap.screen << ": no blank line between \"" << gap.above << "\" (glyphs " << a->ink << ") and \""
                << gap.below << "\" (glyphs " << b->ink << ")";
        }
        for (const Seam& seam : seams_) {
            ts::Image a;
            if (!ts::ReadPng(dir_.File(seam.screen + ".png"), &a)) {
                ADD_FAILURE() << seam.screen << ": no screenshot";
                continue;
            }
            for (int y = seam.top; y < seam.bottom; ++y) {
                bool flat = true;
                for (int x = seam.x - seam.reach; x < seam.x + seam.reach; ++x)
                    flat = flat && a.At(x, y) == a.At(seam.x - seam.reach, y);
                if (flat) continue;
                ADD_FAILURE() << seam.screen << ": a line where the panel's pictures meet at x " << seam.x << " (row "
                              << y << ")";
                break;
            }
        }
        for (const SameArea& same : sames_) {
            ts::Image a, b;
            if (!ts::ReadPng(dir_.File(same.screen + ".png"), &a) || !ts::ReadPng(dir_.File(same.other + ".png"), &b)) {
                ADD_FAILURE() << same.screen << ": no screenshot to compare with " << same.other;
                continue;
            }
            const RECT& r = same.area;
            for (int y = r.top; y < r.bottom; ++y) {
                const int changed = ts::CountDifferent(a, b, r.left, y, r.right, y + 1);
                if (changed == 0) continue;
                ADD_FAILURE() << same.screen << ": " << changed << " pixels of row " << y << " differ from "
                              << same.other << " over " << same.what;
                break;
            }
        }
        for (const std::string& screen : uncovered_) {
            const std::vector<struct Run>* runs = runsOf(screen);
            if (!runs) continue;
            for (const struct Run& r : *runs)
                if (!r.clipped && !EqualRect(&r.inkBox, &r.shownBox))
                    ADD_FAILURE() << screen << ": \"" << r.text << "\" (glyphs " << r.ink
                                  << ") is partly hidden by a picture over it";
        }
    }

    // The runs that show the text whole: one run holding it, or runs one
    // after another that make it when joined; none when it is not shown so.
    static std::vector<const struct Run*> LinesOf(const std::vector<struct Run>& runs, const std::string& text) {
        for (size_t i = 0; i < runs.size(); ++i) {
            std::vector<const struct Run*> lines;
            std::string joined;
            for (size_t j = i; j < runs.size(); ++j) {
                const struct Run& r = runs[j];
                if (r.clipped || !EqualRect(&r.inkBox, &r.shownBox)) break;
                lines.push_back(&r);
                if (j == i && r.text.find(text) != std::string::npos) return lines;
                joined += (joined.empty() ? "" : " ") + r.text;
                if (joined == text) return lines;
                if (text.compare(0, joined.size(), joined) != 0) break;
            }
        }
        return {};
    }

    std::vector<std::pair<std::string, std::string>> banded_;
    struct ClearArea {
        std::string screen, what;
        RECT area;
    };
    struct SameArea {
        std::string screen, other, what;
        RECT area;
    };
    std::vector<SameArea> sames_;
    struct Seam {
        std::string screen;
        int x, reach, top, bottom;
    };
    std::vector<Seam> seams_;
    struct LineGap {
        std::string screen, above, below;
        int least;
    };
    std::vector<LineGap> gaps_;
    const ts::TempDir& dir_;
    std::string script_;
    std::vector<std::string> screens_;
    std::vector<std::pair<std::string, std::string>> wholes_;
    std::vector<ClearArea> clears_;
    std::vector<std::string> uncovered_;
    std::vector<std::pair<std::string, std::string>> unlits_;
    std::vector<std::pair<std::string, std::string>> greyed_;
    struct FramedField {
        std::string screen, what;
        RECT area;
    };
    std::vector<FramedField> framedFields_;
    std::map<std::string, std::string> env_;
    struct FramedList {
        std::string open, closed, lastLine;
        RECT area;
        int row;
    };
    std::vector<FramedList> framed_;
    struct SpacedBand {
        std::string screen;
        int gap, top, bottom;
    };
    std::vector<SpacedBand> spaced_;
    int last_ = 0;
};

// ---- the menus (800 x 600) ----------------------------------------------------

TEST(Tour, TitleAndMainMenu) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir).Do("0 wait state 153\n").Look(800, "title").Run({});
    ts::TempDir menu;
    ts::LinkInstall(menu);
    Tour(menu).Do("0 wait state 102\n").Look(800, "main-menu").Run({"/NOINTRO"});
}

TEST(Tour, GameSetupWhosPlayingAndCourse) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir)
        .Do("0 wait state 102\n1600 click 219 233\n0 wait state 156\n")
        .Look(1000, "setup")
        .Do("1100 click 200 251\n")
        .Look(1500, "setup-season")
        .Do("1600 click 200 288\n")
        .Look(2000, "setup-stroke")
        // The holes, mulligans and gimmes lists, open; a click on the first
        // line (the chosen one) closes each. Each open list's frame ends
        // under its last line (15-pixel rows).
        .Do("2020 click 533 324\n")
        .Look(2060, "setup-holes-open")
        .Do("2080 click 533 324\n")
        .FramedToLastLine("setup-holes-open", "setup-stroke", "3 Random Holes", RECT{484, 339, 700, 560}, 15)
        .Do("2100 click 533 357\n")
        .Look(2140, "setup-mulligans-open")
        .Do("2160 click 533 357\n")
        .FramedToLastLine("setup-mulligans-open", "setup-stroke", "Unlimited", RECT{484, 372, 600, 560}, 15)
        .Do("2180 click 533 390\n")
        .Look(2220, "setup-gimmes-open")
        .Do("2240 click 533 390\n")
        .FramedToLastLine("setup-gimmes-open", "setup-stroke", "18 in", RECT{484, 405, 600, 560}, 15)
        .Do("2300 click 531 204\n")
        .Look(2700, "setup-rules")
        .Do("2800 click 639 204\n")
        .Look(3200, "setup-side-games")
        .Do("3300 click 736 582\n0 wait state 106\n")
        .Look(1000, "whos-playing")
        // The panel's two pictures meet at x 614, under the game list's caption.
        .Seamless("whos-playing", 614, 4, 300, 380)
        .Do("1100 click 736 582\n0 wait state 155\n")
        .Look(1500, "course")
        .Run({"/NOINTRO"});
}

// The rules pages of the Skills Challenge and Skins: the purse and the
// prize lines under it.
TEST(Tour, RulesPagesWithAPurse) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir)
        .Do("0 wait state 102\n1600 click 219 233\n0 wait state 156\n1000 click 200 339\n1500 click 531 204\n")
        .Look(2000, "setup-skills-rules")
        .Do("2100 click 200 322\n2600 click 531 204\n")
        .Look(3100, "setup-skins-rules")
        .Run({"/NOINTRO"});
}

// The Record Book's saved games with one chosen: its Delete and Resume,
// enabled, white on their faces.
TEST(Tour, RecordBookWithASavedGameChosen) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);
    // A round (at 640 x 480) saved from the game menu (F10, Save Game).
    auto run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"},
                              "0 wait ready Alex 1\n1300 key F10\n1900 click 128 429\n0 wait screen Save Game\n"
                              "500 type Tour\n700 key RETURN\n1500 quit\n",
                              120000);
    ASSERT_TRUE(run.ended) << run.log;
    Tour(dir)
        .Do("0 wait state 102\n1500 click 225 325\n0 wait screen Record Book\n1000 click 200 268\n")
        .Look(1500, "records-saved-game-chosen")
        .Whole("records-saved-game-chosen", "Delete")
        .Whole("records-saved-game-chosen", "Resume")
        .Run({"/NOINTRO"});
}

TEST(Tour, GolferEditorAndCareer) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir)
        .Do("0 wait state 102\n1600 click 219 233\n0 wait state 156\n1000 click 200 288\n"
            "2000 click 736 582\n0 wait state 106\n1000 click 160 251\n1300 click 600 407\n0 wait state 108\n")
        .Look(1500, "editor")
        .Do("1600 click 294 202\n")
        .Look(2000, "editor-equipment")
        .Do("2100 click 185 202\n")
        .Look(2500, "editor-appearance")
        // The figure stands above the handedness field, not on it.
        .Seamless("editor-appearance", 600, 80, 494, 501)
        // Computer control, then its page.
        .Do("2600 click 560 240\n3000 click 400 202\n")
        .Look(3500, "editor-computer")
        .Run({"/NOINTRO"});
    ts::TempDir career;
    ts::LinkInstall(career);
    Tour(career)
        .Do("0 wait state 102\n1600 click 276 184\n0 wait state 188\n")
        .Look(1800, "career")
        // Follow the hint: the editor with a career golfer and its own hint over
        // the appearance page; Show Me, then the attributes page.
        .Do("1900 click 438 441\n0 wait state 108\n")
        .Look(1400, "editor-hint")
        .Do("1500 click 438 441\n2000 click 400 202\n")
        .Look(2500, "editor-attributes")
        .Do("2600 click 294 202\n")
        .Look(3000, "editor-career-equipment")
        .Do("3100 click 392 238\n")
        .Look(3600, "editor-purchase")
        .Do("3700 click 392 353\n3800 move 392 238\n3850 move 392 300\n3900 click 580 266\n")
        .Look(4300, "editor-shaft-list")
        .Run({"/NOINTRO"});
}

TEST(Tour, RecordBookOptionsAndPromotions) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir)
        .Do("0 wait state 102\n1500 click 225 325\n0 wait screen Record Book\n")
        .Look(1000, "records")
        .Do("1100 click 401 208\n")
        .Look(1500, "records-overall")
        .Do("1600 click 519 208\n")
        .Look(2000, "records-courses")
        .Do("2100 click 637 208\n")
        .Look(2500, "records-seasons")
        .Do("2600 click 180 325\n")
        .Look(3000, "records-money")
        .Run({"/NOINTRO"});
    ts::TempDir options;
    ts::LinkInstall(options);
    Tour(options)
        .Do("0 wait state 102\n500 click 189 370\n0 wait state 118\n")
        .Look(800, "options-course")
        .Greyed("options-course", "High tree detail")
        .Greyed("options-course", "Clouds")
        .Greyed("options-course", "Tree distance")
        // Custom detail asks first: a message box over the page; No keeps it.
        .Do("850 click 140 236\n")
        .Look(1150, "options-question")
        .Do("1250 click 545 373\n")
        .Look(1500, "options-course-again")
        .Do("1600 click 301 177\n")
        .Look(2000, "options-video")
        // The screen mode's list, open; a second click closes it.
        .Do("2050 click 394 266\n")
        .Look(2080, "options-screen-mode-open")
        .Do("2090 click 394 266\n")
        // 1024 x 768 where this machine's record allows less: a failure box
        // over the page and its three lists.
        .Do("2120 click 394 266\n2160 click 394 318\n2200 click 394 301\n2240 click 394 336\n")
        .Look(2600, "options-mode-refused")
        .Do("2700 click 545 373\n")
        .Do("2800 click 419 177\n")
        .Look(3200, "options-game")
        .Do("3300 click 537 177\n")
        .Look(3700, "options-sound")
        .Run({"/NOINTRO"});
    ts::TempDir promo;
    ts::LinkInstall(promo);
    Tour(promo)
        .Do("0 wait state 102\n600 click 334 460\n")
        .Look(1100, "promotions")
        .Do("1200 click 560 300\n")
        .Look(2200, "credits")
        .Run({"/NOINTRO"});
}

TEST(Tour, SeasonScheduleEventEditorAndSignIn) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    Tour(dir)
        .Do("0 wait state 102\n1600 click 219 233\n0 wait state 156\n1000 click 200 251\n"
            "2500 click 409 389\n0 wait state 140\n1500 type Tour\n1700 key RETURN\n")
        .Look(2200, "season-schedule")
        .Do("2500 click 190 482\n0 wait state 145\n")
        .Look(1500, "event-editor")
        .Run({"/NOINTRO"});
    ts::TempDir sign;
    ts::LinkInstall(sign);
    // Sign in: a name typed, Direct IP (its Join and Host boxes), LAN again,
    // then the LAN finder (no peer: no games).
    Tour(sign)
        .Do("0 wait state 102\n600 click 265 416\n")
        .Look(1800, "sign-in")
        .Do("1900 click 465 331\n2000 type Sam\n")
        .Look(2400, "sign-in-typed")
        .Do("2500 click 500 270\n")
        .Look(2900, "sign-in-direct")
        .Do("3000 click 360 270\n3100 click 731 582\n0 wait lobby player Sam\n")
        .Look(1500, "lan-games")
        // New Game: the form, a name typed in its field's frame.
        .Do("1600 click 692 158\n0 wait state 175\n1000 type Friday\n")
        .Look(1400, "create-game")
        .Framed("create-game", "the game name's field", RECT{355, 214, 590, 238})
        .Env("VO_NET_PORT_BASE", std::to_string(ts::FreeNetPortBase()))
        .Run({"/NOINTRO"});
}

// A career golfer's screens: the menu and its hint, the calendar and an
// event's popup, the lesson shop and a lesson's text, the trophy case.
TEST(Tour, CareerScreens) {
    ts::TempDir dir;
    ts::CopyInstall(dir);  // its own career folder
    ts::WriteCareerCopyOfAlex(dir, "Cara");
    const std::string career = "0 wait state 102\n1600 click 276 184\n0 wait state 188\n1800 click 736 582\n0 wait state 191\n";
    Tour(dir)
        .Do(career)
        .Look(1500, "career-hint")
        .Do("1800 click 528 441\n")
        .Look(2400, "career-hint-box")
        .Do("2600 click 462 373\n")
        .Look(3400, "career-menu")
        .Do("3800 click 285 219\n0 wait state 190\n")
        .Look(1500, "calendar")
        .Do("2000 click 300 285\n")
        .Look(3000, "calendar-event")
        // The conditions (seeded: two lines), a blank line, the description.
        .Gap("calendar-event", "rain", "A single hole, head to head against one", 12)
        // Close, Back to the menu, the trophy case.
        .Do("3100 click 428 462\n3600 click 57 582\n0 wait state 191\n1500 click 290 400\n")
        .Look(3000, "trophy-case")
        .Run({"/NOINTRO"});
    ts::TempDir shop;
    ts::CopyInstall(shop);
    ts::WriteCareerCopyOfAlex(shop, "Cara");
    Tour(shop)
        .Do(career + "1800 click 528 441\n2600 click 462 373\n3800 click 232 264\n0 wait state 193\n")
        .Look(1500, "lessons")
        .Do("1800 click 687 582\n0 wait screen Lesson\n")
        .Look(1500, "lesson")
        .Run({"/NOINTRO"});
}

// Faces under the pointer and after a choice: the buttons and boxes lit
// (the pointer over them) and chosen, as a player sees them after a click.
TEST(Tour, LitAndChosenFaces) {
    ts::TempDir menu;
    ts::LinkInstall(menu);
    Tour(menu)
        .Do("0 wait state 102\n1500 move 310 233\n")
        .Look(1900, "main-menu-lit")
        .Do("2000 click 219 233\n0 wait state 156\n1000 click 200 288\n")
        // The gimmes box, open, then 12 in chosen (the pointer stays on the box).
        .Do("1500 click 534 390\n1900 click 534 432\n")
        .Look(2300, "setup-gimmes-chosen")
        .Do("2400 move 420 204\n")
        .Look(2800, "setup-tab-lit")
        .Do("2900 move 736 582\n")
        .Look(3300, "setup-next-lit")
        .Do("3400 click 736 582\n0 wait state 106\n1000 move 601 407\n")
        .Look(1400, "whos-playing-edit-lit")
        .Do("1500 move 402 331\n")
        .Look(1900, "whos-playing-create-lit")
        // A line of the available list chosen, the pointer on the add button.
        .Do("2000 click 160 285\n2300 move 402 226\n")
        .Look(2700, "whos-playing-available-chosen")
        .Run({"/NOINTRO"});
    ts::TempDir options;
    ts::LinkInstall(options);
    Tour(options)
        .Do("0 wait state 102\n500 click 189 370\n0 wait state 118\n800 move 173 505\n")
        .Look(1200, "options-defaults-lit")
        // Custom detail asks first: the pointer on the box's No.
        .Do("1300 click 140 236\n1600 move 462 373\n")
        .Look(1900, "options-question-yes-lit")
        .Do("1950 move 545 373\n")
        .Look(2000, "options-question-no-lit")
        .Do("2100 click 545 373\n2400 move 630 582\n")
        .Look(2800, "options-ok-lit")
        .Do("2900 move 300 177\n")
        .Look(3300, "options-tab-lit")
        .Run({"/NOINTRO"});
    ts::TempDir dir;
    ts::CopyInstall(dir);
    ts::WriteCareerCopyOfAlex(dir, "Cara");
    Tour(dir)
        // The career golfers, their Create button at rest and lit.
        .Do("0 wait state 102\n1600 click 276 184\n0 wait state 188\n")
        .Look(1000, "career-golfers")
        .Do("1100 move 521 247\n")
        .Look(1500, "career-golfers-create-lit")
        .Do("1800 click 736 582\n0 wait state 191\n1800 click 528 441\n2600 click 462 373\n3600 move 285 219\n")
        .Look(3700, "career-menu-calendar-lit")
        .Do("3800 click 285 219\n0 wait state 190\n1500 move 721 515\n")
        .Look(1900, "calendar-next-lit")
        .Do("2000 move 57 582\n")
        .Look(2400, "calendar-back-lit")
        .Do("2500 click 57 582\n0 wait state 191\n1500 click 290 400\n2500 move 623 429\n")
        .Look(2900, "trophy-case-record-book-lit")
        .Run({"/NOINTRO"});
}

// ---- a round, at both sizes ----------------------------------------------------

struct Size {
    const char* name;
    ScreenModeE mode;
    int width, height;
    // The game menu's Save Game button (F10).
    int saveX, saveY;
};

class RoundTour : public ::testing::TestWithParam<Size> {
protected:
    void Store(const ts::TempDir& dir) {
        ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
        platform::ReloadRegistry();
        CRenderSettings settings;
        settings.SetVideoMode(GetParam().mode);
        EXPECT_TRUE(settings.SaveToRegistry());
        platform::ReloadRegistry();
    }
    std::string Name(const std::string& screen) { return std::string(GetParam().name) + "-" + screen; }
};

// A person on the tee: the HUD, the overhead map and the game menu (F10);
// in a second round, the caddie book.
TEST_P(RoundTour, PersonOnTheTee) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);
    Store(dir);
    Tour(dir)
        .Do("0 wait ready Alex 1\n")
        .Look(1500, Name("hud"))
        .Do("1600 key O\n")
        .Look(2000, Name("overhead"))
        .Do("2100 key O\n2300 key F10\n")
        .Look(2800, Name("game-menu"))
        .Run({"/QUICKSTART", "/NOINTRO"});
    ts::TempDir book;
    ts::WriteRoundSettings(book, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    Store(book);
    Tour(book)
        .Do("0 wait ready Alex 1\n800 keydown CTRL\n850 key B\n900 keyup CTRL\n0 wait screen Caddie Book\n")
        .Look(1000, Name("caddie-book"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// The boxes a person opens over the round: the camera editor (Ctrl+E) and the
// save dialog (F10, Save Game).
TEST_P(RoundTour, BoxesOverTheRound) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);
    Store(dir);
    const Size& s = GetParam();
    Tour(dir)
        .Do("0 wait ready Alex 1\n800 keydown CTRL\n850 key E\n900 keyup CTRL\n0 wait screen Camera Views\n")
        .Look(800, Name("camera-editor"))
        .Spaced(Name("camera-editor"), s.width / 80, 644 * s.width / 1024, 668 * s.width / 1024)
        .Do("900 click " + std::to_string(s.width * 960 / 1024) + " " + std::to_string(s.height * 685 / 768) +
            "\n1300 key F10\n1900 click " + std::to_string(s.saveX) + " " +
            std::to_string(s.saveY) + "\n0 wait screen Save Game\n")
        .Look(800, Name("save-game"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// The options over the round (F10, Options), each page the round offers:
// its own OK and Cancel keep on the screen, every label reads on the light
// panel (the boxes' too, greyed under automatic detail and chosen under
// custom), and the frame's two pictures show no line where they meet.
TEST_P(RoundTour, OptionsOverTheRound) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);
    Store(dir);
    const Size& s = GetParam();
    // The game menu's Options, above Camera Editor (800 x 600 units, scaled by the width).
    const std::string options = std::to_string(160 * s.width / 800) + " " + std::to_string(477 * s.width / 800);
    // The options' 800 x 600 layout over the round: scaled to fill a larger
    // screen, moved to the middle of a smaller one.
    const double scale = std::max(1.0, s.width / 800.0);
    const int shift = s.width < 800 ? (s.width - 800) / 2 : 0;
    auto at = [&](int v) { return static_cast<int>(v * scale + 0.5) + shift; };
    auto point = [&](int x, int y) { return std::to_string(at(x)) + " " + std::to_string(at(y)); };
    const std::string course = Name("options"), custom = Name("options-custom"), game = Name("options-game"),
                      sound = Name("options-sound");
    Tour tour(dir);
    tour.Do("0 wait ready Alex 1\n1300 key F10\n1900 click " + options + "\n0 wait state 118\n")
        .Look(800, course)
        // Custom detail, yes: the boxes beside it can be chosen.
        .Do("900 click " + point(140, 236) + "\n0 wait box Options\n300 key RETURN\n")
        .Look(800, custom)
        .Do("900 click " + point(419, 177) + "\n")
        .Look(1400, game)
        .Do("1500 click " + point(537, 177) + "\n")
        .Look(2000, sound);
    for (const std::string& page : {course, custom, game, sound}) {
        tour.Whole(page, "OK").Whole(page, "Cancel");
        // The frame's halves meet at x 612, under the page's last row of texts.
        tour.Seamless(page, at(612), 4, at(430), at(490));
    }
    tour.Whole(custom, "High tree detail").Whole(game, "Swing feedback").Whole(sound, "Music");
    // Under automatic detail the boxes and the sliders but the frame rate's
    // are off; under custom, the frame rate's.
    for (const char* text : {"High tree detail", "Animated gallery", "Golfer shadows", "Fog", "Rain", "Clouds",
                             "Tree distance", "Animated trees", "Golfer detail"})
        tour.Greyed(course, text);
    tour.Greyed(custom, "Target frame rate").Greyed(custom, "Smoother");
    tour.Run({"/QUICKSTART", "/NOINTRO"});
}

// A scramble side's choice of its shot: the box keeps clear of the name
// panel and the score panel (no text of theirs partly hidden by it).
TEST_P(RoundTour, TeamShot) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& s) { s.TypeOfPlay(11); });
    Store(dir);
    const std::string x = std::to_string(GetParam().width / 2), y = std::to_string(GetParam().height / 5);
    Tour(dir)
        .Do("0 wait ready Alex 1\n1600 key SPACE\n1900 click " + x + " " + y + "\n2890 click " + x + " " + y +
            "\n3880 click " + x + " " + y + "\n4700 wait screen Team Shot\n")
        .Look(1000, Name("team-shot"))
        .Uncovered(Name("team-shot"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// A mouse-swing golfer's swing: the feedback panel, and F1 over it opens the
// swing details.
TEST_P(RoundTour, SwingDetails) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    {
        // Alex swings with the mouse (the meter's clicks still play the shot).
        PlayerReference alex;
        ASSERT_TRUE(alex.LoadFile(dir.File("Players/Alex.plr").c_str()));
        alex.GetPlayer()->SetControlMethod(kMouseSwing);
        ASSERT_TRUE(golfsim::WritePlayerFile(dir.File("Players/Alex.plr").c_str(), *alex.GetPlayer()));
    }
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    Store(dir);
    const Size& s = GetParam();
    // A click on the golfer starts the swing; then the three clicks.
    const std::string golfer = std::to_string(s.width * 340 / 800) + " " + std::to_string(s.height * 430 / 600);
    const std::string sky = std::to_string(s.width / 2) + " " + std::to_string(s.height / 5);
    Tour(dir)
        .Do("0 wait ready Alex 1\n1500 move " + golfer + "\n1600 click " + golfer + "\n1900 click " + sky +
            "\n2890 click " + sky + "\n3880 click " + sky + "\n4400 key F1\n0 wait screen Swing Details\n")
        .Look(800, Name("swing-details"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// The lesson on the control method (lesson type 11): its panel with the
// picture of the swing kinds, then the question over the round.
TEST_P(RoundTour, LessonChoices) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& settings) {
        settings.GimmieDistance(0);
        settings.TypeOfPlay(TOP_DEFAULT);
        settings.GameType(PLAYGOLF_LESSONS);
        settings.UserMode(USERMODE_NORMAL);
        settings.CareerLessonType(11);
        GUID course{};
        CGUIDUtils::GUIDFromString(kPracticeCourse, &course);
        settings.CourseGuid(course);
    });
    Store(dir);
    const Size& s = GetParam();
    auto at = [&](int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; };
    // The lesson panel's OK (1024-wide units, scaled by the width).
    const std::string ok = at(617 * s.width / 1024, 497 * s.width / 1024);
    Tour(dir)
        .Do("0 wait screen Lesson\n")
        .Look(1000, Name("lesson-control-text"))
        .Do("1100 click " + ok)
        .Look(1600, Name("lesson-control-question"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// Ctrl+K while the turn passes to the next golfer: the card stays over the
// name panel's new portrait and the click meter, which come back only when
// it closes.
TEST_P(RoundTour, CardOverTheNextGolfer) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Sam", PLAYERTYPE_HUMAN}}, 1, 1);
    Store(dir);
    const int w = GetParam().width;
    const std::string sky = std::to_string(w / 2) + " " + std::to_string(GetParam().height / 6) + "\n";
    // The card (800 x 600 units, scaled by the width), a few pixels inside its edge.
    auto at = [&](int v) { return static_cast<LONG>(v * w / 800); };
    const RECT card{at(25) + 2, at(70) + 2, at(775) - 2, at(558) - 2};
    Tour(dir)
        .Do("0 wait ready Alex 1\n1000 key SPACE\n1300 click " + sky + "2300 click " + sky + "3300 click " + sky +
            "6300 keydown CTRL\n6320 key K\n6340 keyup CTRL\n")
        .Look(6800, Name("card-over-turn"))
        .Do("0 wait turn Sam hole 1\n")
        .Look(1500, Name("card-over-next-golfer"))
        .Same(Name("card-over-next-golfer"), Name("card-over-turn"), "the card", card)
        .Do("1600 keydown CTRL\n1620 key K\n1640 keyup CTRL\n")
        .Look(2600, Name("card-closed-next-golfer"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// Computer golfers play the hole: the board at the end of the round and the card.
TEST_P(RoundTour, EndOfRound) {
    ts::TempDir dir;
    // A tournament of one hole: the board, then the card.
    ts::WriteRoundSettings(dir, {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& settings) {
                               settings.TypeOfPlay(1);
                               settings.ShotClockTime(0);
                               settings.Tournament(true);
                               settings.SuddenDeath(false);
                           });
    Store(dir);
    // The card's Continue (800 x 600 units, scaled by the width).
    const int w = GetParam().width;
    const std::string cont = std::to_string(700 * w / 800) + " " + std::to_string(540 * w / 800);
    Tour(dir)
        .Do("0 wait hole 1\n")
        .Look(1500, Name("hud-computer"))
        .Do("2100 wait state 132\n0 wait screen Leaderboard\n")
        .Look(600, Name("end-board"))
        .Do("800 key TAB\n900 wait screen Scorecard\n")
        .Look(600, Name("card"))
        // Continue lit; its click asks for another round over the card.
        .Do("700 move " + cont + "\n")
        .Look(1000, Name("card-continue-lit"))
        .Do("1100 click " + cont + "\n0 wait box Please Confirm\n")
        .Look(500, Name("card-play-again"))
        .Unlit(Name("card-play-again"), "Continue")
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// A one-hole skills competition of a computer golfer: the results card, its
// Continue lit under the pointer.
TEST_P(RoundTour, SkillsCardContinueLit) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& settings) { settings.TypeOfPlay(TOP_SKILLS); });
    Store(dir);
    // The card's Continue (800 x 600 units, scaled by the width).
    const int w = GetParam().width;
    const std::string cont = std::to_string(560 * w / 800) + " " + std::to_string(501 * w / 800);
    Tour(dir)
        .Do("0 wait screen Skills Results\n100 move " + cont + "\n")
        .Look(500, Name("skills-card-continue-lit"))
        .Run({"/QUICKSTART", "/NOINTRO"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTour,
                         ::testing::Values(Size{"640", SCREENMODE_640x480, 640, 480, 128, 429},
                                           Size{"800", SCREENMODE_800x600, 800, 600, 160, 536},
                                           Size{"1024", SCREENMODE_1024x768, 1024, 768, 205, 686}),
                         [](const auto& info) { return std::string("At") + info.param.name; });

}  // namespace

namespace {

// ---- at 640 x 480, the mode a fresh install plays ------------------------------

// 1024-wide layout units at 640 x 480 (the width scale on both axes).
LONG At640(int v) { return static_cast<LONG>(v * 0.625f); }

struct FormatVisit {
    const char* name;
    int typeOfPlay;
    int golfers = 4;
    // The hole the panels are looked at on (after the holes before it).
    int hole = 1;
};

class FormatTour : public ::testing::TestWithParam<FormatVisit> {};

// Four computer golfers (two sides where the format has sides) on the tee:
// the name panel, the score panel's score page and, a page back, its match
// or money page. Texts keep inside the score panel and clear of its arrows.
TEST_P(FormatTour, PanelsAt640) {
    ts::TempDir dir;
    std::vector<ts::RoundGolfer> golfers = {{"Hartley", PLAYERTYPE_COMPUTER},
                                            {"Lindqvist", PLAYERTYPE_COMPUTER},
                                            {"Moreau", PLAYERTYPE_COMPUTER},
                                            {"Okafor", PLAYERTYPE_COMPUTER}};
    golfers.resize(static_cast<size_t>(GetParam().golfers));
    ts::WriteRoundSettings(dir, golfers, 1, 3, [](CGameSettings& s) {
                               s.TypeOfPlay(GetParam().typeOfPlay);
                               s.ShotClockTime(0);
                           });
    ts::StoreDisplayWithMiniScore(dir, SCREENMODE_640x480);
    // The score panel at (700, 116), 295 wide; its left arrow at (14, 6), 10 x 11.
    const LONG px = At640(700), py = At640(116);
    const RECT previous{px + At640(14), py + At640(6), px + At640(24), py + At640(17)};
    const RECT beyond{px + At640(295), py, 640, py + At640(100)};
    const std::string name = std::string("640-format-") + GetParam().name;
    const std::string arrow = std::to_string((previous.left + previous.right) / 2) + " " +
                              std::to_string((previous.top + previous.bottom) / 2);
    Tour tour(dir);
    tour.Do("0 wait hole " + std::to_string(GetParam().hole) + "\n").Look(300, name).Do("400 click " + arrow + "\n").Look(900, name + "-page");
    // The arrows are drawn as "<" and ">": the overlap check keeps the title
    // off them.
    for (const std::string& screen : {name, name + "-page"}) tour.Clear(screen, "the right of the score panel", beyond);
    tour.Run({"/QUICKSTART", "/NOINTRO"});
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTour,
                         ::testing::Values(FormatVisit{"best-ball", 10}, FormatVisit{"scramble", 11},
                                           FormatVisit{"match", TOP_FORMAT_2}, FormatVisit{"wolf", TOP_FORMAT_5},
                                           FormatVisit{"bingo-bango-bongo", TOP_FORMAT_8},
                                           FormatVisit{"skins", TOP_SKINS},
                                           FormatVisit{"nassau", TOP_FORMAT_9, 4, 3},
                                           FormatVisit{"nassau-2", TOP_FORMAT_9, 2, 2}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The overhead map at 640 x 480 with the left button held on the hole: the
// info panel's labels and values.
TEST(Tour640, OverheadInfo) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);
    ts::StoreDisplayWithMiniScore(dir, SCREENMODE_640x480);
    Tour(dir)
        .Do("0 wait ready Alex 1\n2000 down 600 250\n")
        .Look(2800, "640-overhead-info")
        .Do("2900 up 600 250\n")
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// Play Now's pond at 640 x 480: the water's message line, whole.
TEST(Tour640, WaterMessage) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    ts::StoreDisplayWithMiniScore(dir, SCREENMODE_640x480);
    auto line = [](int at, const std::string& what) { return std::to_string(at) + " " + what + "\n"; };
    Tour(dir)
        .Do("0 wait state 102\n" + line(1600, "click 219 233") + "0 wait state 156\n" + line(1000, "click 200 237") +
            line(2000, "click 736 582") + "0 wait state 171\n" + line(1500, "click 736 582") + "0 wait state 172\n" +
            line(2000, "click 730 582") + "0 wait state 107\n0 wait ready Alex 1\n" + line(1500, "key SPACE") +
            line(1800, "click 320 100") + line(2460, "click 320 100") + line(3120, "click 320 100") +
            "0 wait relief Alex 2\n")
        .Look(1500, "640-water-message")
        .OnItsBand("640-water-message", "Alex is in the water: one penalty stroke. Drop the ball or re-hit.")
        .Run({"/NOINTRO"});
}

// A drive turned 40 degrees right, out of bounds, at each screen mode and
// by a golfer of a long name: the penalty's message line, whole, on its dark band (which holds both lines
// when it wraps, as the screenshot shows).
TEST(TourMessages, OutOfBoundsMessageAtEveryMode) {
    const struct {
        const char* name;
        ScreenModeE mode;
        int width, height;
        const char* golfer;  // one of the install's, or a new one of the longest name the editor takes
    } modes[] = {{"640", SCREENMODE_640x480, 640, 480, "Alex"},
                 {"800", SCREENMODE_800x600, 800, 600, "Alex"},
                 {"1024", SCREENMODE_1024x768, 1024, 768, "Alex"},
                 {"1280", SCREENMODE_1280x1024, 1280, 1024, "Alex"},
                 {"640-long-name", SCREENMODE_640x480, 640, 480, "Wilhelmina Mwangi"},
                 {"1024-long-name", SCREENMODE_1024x768, 1024, 768, "Wilhelmina Mwangi"}};
    for (const auto& m : modes) {
        const std::string golfer = m.golfer;
        const std::string told = golfer + " is out of bounds: one penalty stroke. Play again from the same spot.";
        ts::TempDir dir;
        if (golfer != "Alex") {
            ts::LinkInstall(dir);
            const std::unique_ptr<CPlayer> alex = golfsim::ReadPlayerFile(dir.File("Players/Alex.plr").c_str());
            ASSERT_TRUE(alex);
            alex->SetName(golfer.c_str());
            ASSERT_TRUE(golfsim::WritePlayerFile(dir.File("Players/" + golfer + ".plr").c_str(), *alex));
        }
        ts::WriteRoundSettings(dir, {{golfer.c_str(), PLAYERTYPE_HUMAN}}, 1, 1);
        ts::StoreDisplayWithMiniScore(dir, m.mode);
        std::string turn = "1000 keydown SHIFT\n";
        for (int i = 0; i < 4; ++i) turn += std::to_string(1050 + 50 * i) + " key RIGHT\n";
        turn += "1600 keyup SHIFT\n";
        const std::string sky = std::to_string(m.width / 2) + " " + std::to_string(m.height / 5) + "\n";
        const std::string screen = std::string(m.name) + "-out-of-bounds-message";
        Tour(dir)
            .Do("0 wait ready " + golfer + " 1\n" + turn + "2000 key SPACE\n2300 click " + sky + "3300 click " + sky +
                "4300 click " + sky + "0 wait message " + told + "\n")
            .Look(300, screen)
            .OnItsBand(screen, told)
            .Run({"/QUICKSTART", "/NOINTRO"});
    }
}

// Pixels of the click meter's power bar (its orange) in a screenshot at 640 x
// 480: the meter is 185 x 640 / 1024 wide at (840, 545) x 640 / 1024, its bar
// as high as 24 / 200 of that.
int MeterPowerPixels(const std::string& png) {
    ts::Image shot;
    if (!ts::ReadPng(png, &shot) || shot.width != 640 || shot.height != 480) {
        ADD_FAILURE() << png << ": no screenshot at 640 x 480";
        return -1;
    }
    int orange = 0;
    for (int y = 340; y < 353; ++y)
        for (int x = 525; x < 640; ++x) {
            const uint32_t c = shot.At(x, y);
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            if (r >= 160 && r - g >= 60 && g - b >= 50) ++orange;
        }
    return orange;
}

// A drive out of bounds, played again from the same spot: the meter shows
// the swing's bar while the ball is followed, and none at the next address,
// as at the first.
TEST(Tour640, MeterClearAtTheAddressAfterOutOfBounds) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    std::string turn = "1000 keydown SHIFT\n";
    for (int i = 0; i < 4; ++i) turn += std::to_string(1050 + 50 * i) + " key RIGHT\n";
    turn += "1600 keyup SHIFT\n";
    const std::string told = "Alex is out of bounds: one penalty stroke. Play again from the same spot.";
    Tour(dir)
        .Do("0 wait ready Alex 1\n")
        .Look(900, "640-meter-first-address")
        .Do(turn + "2000 key SPACE\n2300 click 320 96\n3300 click 320 96\n4300 click 320 96\n0 wait message " + told +
            "\n")
        .Look(300, "640-meter-out-of-bounds")
        .Do("0 wait ready Alex 2\n")
        .Look(900, "640-meter-out-of-bounds-address")
        .Run({"/QUICKSTART", "/NOINTRO"});
    EXPECT_EQ(0, MeterPowerPixels(dir.File("640-meter-first-address.png")));
    EXPECT_GT(MeterPowerPixels(dir.File("640-meter-out-of-bounds.png")), 100) << "the swing's bar";
    EXPECT_EQ(0, MeterPowerPixels(dir.File("640-meter-out-of-bounds-address.png")));
}

// Play Now's pond, on the accelerated path and in software: with the
// penalty told, the turn starts again by the water with the HUD back for the
// drop, and the meter shows no bar there, nor at the address after the drop.
TEST(Tour640, MeterClearForTheDropAfterWater) {
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "accelerated");
        const std::string name = std::string("640-meter-water") + (software ? "-software" : "");
        ts::TempDir dir;
        ts::LinkInstall(dir);
        ts::StoreDisplay(dir, SCREENMODE_640x480, software);
        auto line = [](int at, const std::string& what) { return std::to_string(at) + " " + what + "\n"; };
        Tour(dir)
            .Do("0 wait state 102\n" + line(1600, "click 219 233") + "0 wait state 156\n" +
                line(1000, "click 200 237") + line(2000, "click 736 582") + "0 wait state 171\n" +
                line(1500, "click 736 582") + "0 wait state 172\n" + line(2000, "click 730 582") +
                "0 wait state 107\n0 wait ready Alex 1\n" + line(1500, "key SPACE") + line(1800, "click 320 100") +
                line(2460, "click 320 100") + line(3120, "click 320 100") + "0 wait relief Alex 2\n")
            .Look(1500, name + "-drop")
            // Drop Here.
            .Do(line(1600, "click 42 445") + "0 wait ready Alex 2\n")
            .Look(900, name + "-address")
            .Run({"/NOINTRO"});
        EXPECT_EQ(0, MeterPowerPixels(dir.File(name + "-drop.png")));
        EXPECT_EQ(0, MeterPowerPixels(dir.File(name + "-address.png")));
    }
}

// Practice on the chipping green: the HUD's distance is to the green's own
// pin and its lie the area's ground, before the chip and after it, on the
// green and off it.
TEST(Tour800, ChippingGreen) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 18, [](CGameSettings& s) {
        s.GameType(PLAYGOLF_PRACTICE);
        s.PracticeHole(20);
    });
    ts::StoreDisplayWithMiniScore(dir, SCREENMODE_800x600);
    Tour(dir)
        .Do("0 wait ready Alex 1\n")
        .Look(1000, "800-chipping-green")
        .Whole("800-chipping-green", "46 yds")
        .Whole("800-chipping-green", "Fairway")
        // A chip near its planned power, which stops on the green.
        .Do("1100 key SPACE\n1400 click 400 100\n2200 click 400 100\n3000 click 400 100\n0 wait practice rest 1\n")
        .Look(500, "800-chipping-green-chipped")
        .Whole("800-chipping-green-chipped", "Green")
        // Back on the spot, a chip too long for the green, which ends in the
        // rough behind it.
        .Do("0 wait ready Alex 2\n1100 key SPACE\n1400 click 400 100\n2900 click 400 100\n3700 click 400 100\n"
            "0 wait practice rest 2\n")
        .Look(500, "800-chipping-green-long")
        .Whole("800-chipping-green-long", "Rough")
        .Run({"/QUICKSTART", "/NOINTRO"});
}

// A missing advert movie: the box asking for the media names the file.
TEST(Tour640, MediaDiscBox) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    // The install's data without its videos.
    const std::string root = VO_INSTALL_ROOT;
    ASSERT_EQ(unlink(dir.File("Data").c_str()), 0);
    ASSERT_EQ(std::system(("mkdir -p '" + dir.File("Data/Videos") + "' && for f in '" + root +
                           "'/Data/*; do [ \"$(basename \"$f\")\" = Videos ] || ln -s \"$f\" '" + dir.File("Data") +
                           "'/; done")
                              .c_str()),
              0);
    // Installed in a folder of a long name (a link to dir).
    const std::string folder = "an-install-folder-with-a-rather-long-name-as-a-player-may-choose";
    ASSERT_EQ(symlink(dir.path().c_str(), dir.File(folder).c_str()), 0);
    ASSERT_TRUE(ts::WriteFile(dir.File("machine-registry.txt"),
                              "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]\n\"InstallDir\"=\"" +
                                  dir.File(folder) + "/\"\n"));
    // The file named with one kind of separator, its name shown.
    // Promotions, More Games, the first advert.
    Tour(dir)
        .Do("0 wait state 102\n600 click 334 460\n1500 click 240 300\n2500 click 240 300\n0 wait box Brakmoor Demo\n")
        .Look(500, "media-disc")
        .Whole("media-disc", "\"Movies/data/Videos/AdvertD.mpg\"")
        .Run({"/NOINTRO"});
}

}  // namespace
