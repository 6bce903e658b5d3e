// Text check: with VO_TEXT_CHECK naming a file, every run of text drawn into
// a picture is noted (its text, the rectangle it was given, the box its
// glyphs cover, its colour and its contrast against the pixels under it),
// and each screenshot writes the runs of the frame it saved to that file,
// with the runs that are cut by their rectangle or overlap another run.
// Off, it costs one test of a flag per text drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform {

class FrameBuffer;

namespace detail {
extern bool textCheckOn;
}  // namespace detail

inline bool TextCheckOn() { return detail::textCheckOn; }
// Starts noting runs and writing them to path (tests; the program reads
// VO_TEXT_CHECK at start). An empty path stops the check.
void SetTextCheckFile(const std::string& path);

struct TextRun {
    std::string text;
    RECT given{0, 0, 0, 0};  // the rectangle the text was drawn in
    RECT ink{0, 0, 0, 0};    // the box its glyphs cover, clip or not
    RECT shown{0, 0, 0, 0};  // the part of it drawn
    long call = 0;           // the lines of one call share it
    uint32_t argb = 0;       // as asked, alpha times opacity in the alpha byte
    double contrast = 0;     // against the background, before the text was drawn
    // The same at the median coverage of the glyphs' pixels: how most of a
    // small label reads, whose strokes are mostly partly covered pixels.
    double drawnContrast = 0;
    bool clipped = false;    // glyphs outside the rectangle (or the picture)
    bool shadow = false;     // the shadow copy of the run drawn after it
};

// Contrast ratio of two opaque colours (relative luminance, 1 to 21).
double ContrastRatio(uint32_t a, uint32_t b);
// Contrast of text in argb (alpha: its coverage) against the background
// pixels of a box: see text_check.cpp for the measure.
double TextContrast(uint32_t argb, const std::vector<uint32_t>& background);
// The two pixels of a box's background that the measure judges by, found
// once for texts of several colours over the same box.
struct JudgedBackground {
    bool empty = true;
    uint32_t dark = 0, light = 0;
};
JudgedBackground JudgeBackground(const std::vector<uint32_t>& background);
double TextContrast(uint32_t argb, const JudgedBackground& background);

// Called by FrameBuffer::DrawText for each line it draws.
void NoteTextRun(const FrameBuffer& target, TextRun run);
// A picture resized or painted over whole: its runs are gone.
void NoteTextCleared(const FrameBuffer& target);
// Runs wholly inside area are painted over, and the sides of runs under it
// are hidden (when opaqueAt, given the part of a run under it, says what was
// painted there hides it).
void NoteTextCovered(const FrameBuffer& dst, const RECT& area, const std::function<bool(const RECT&)>& opaqueAt);
// A picture (or part of it, from) copied into another at to, scaled to its
// size: the runs in it are now in the other too.
void NoteTextCopied(const FrameBuffer& dst, const FrameBuffer& src, const RECT& from, const RECT& to);
// Called when a picture is presented to the main window: its runs become
// the runs of the frame on screen.
void NoteTextFramePresented(const uint32_t* pixels);
// The runs of the frame on screen; overlaps as index pairs.
const std::vector<TextRun>& PresentedTextRuns();
std::vector<std::pair<size_t, size_t>> TextRunOverlaps(const std::vector<TextRun>& runs);
// Writes the frame's runs to the file under a "screenshot PATH" line.
void WriteTextCheck(const std::string& screenshot);

}  // namespace platform
