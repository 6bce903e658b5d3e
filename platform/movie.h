// The movie player of the platform stand-in: MPEG program streams (MPEG-1 or
// MPEG-2 video, MPEG audio) read with FFmpeg's libraries. The picture is
// shown full-screen over the main window as a child window (scaled to fit,
// black bars around it), the sound goes through the program's mixer, and
// both follow the program's clock: the frame shown is the one due at the
// time elapsed since Open, so on a fixed-step clock a run is repeatable and
// a screenshot mid-movie shows the movie.
//
// Files are read whole into memory (at most kMaxMovieBytes) and decoded from
// there; a file the libraries refuse, or with no picture that decodes,
// cannot be played. Damage further on ends the movie where it starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace platform {

enum class MovieStatus {
    Playing,
    NotFound,
    CannotPlay,
};

// Larger files are not played.
constexpr size_t kMaxMovieBytes = 64u << 20;

class MoviePlayer {
public:
    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens a movie file (a program path) and starts it at the clock's now.
    MovieStatus Open(const char* programPath);
    // The same from bytes in memory (a movie with no file).
    MovieStatus OpenBytes(std::vector<uint8_t> bytes);

    // Moves the movie on to the clock's now (shows the frame due) and
    // answers whether it has ended. On the real-time clock it waits for the
    // next frame when one is due within waitMs and returns once it is shown,
    // so a frame loop runs at the movie's pace without ever blocking longer
    // than a frame; on a fixed-step clock it never waits.
    bool WaitForCompletion(unsigned waitMs);
    // Stops picture and sound.
    void Close();
    bool IsOpen() const;

    // What is shown (tests): frames shown so far (0 before the first), the
    // shown frame's time from the movie's start, the picture's size and the
    // shown frame in its own size.
    int FramesShown() const;
    int64_t FrameTimeMs() const;
    int Width() const;
    int Height() const;
    bool Ended() const;
    const FrameBuffer* Picture();
    // Samples of the movie's sound at kSoundRate (empty: no sound).
    size_t SoundSamples() const;
    // Paints the shown frame into the buffer, scaled to fit, centred on black.
    void Paint(FrameBuffer& target);

private:
    struct State;
    std::unique_ptr<State> state;
};

// Movies asked for since the start (tests): the last path and the count.
int MovieOpenCount();
const std::string& LastMoviePath();

}  // namespace platform
