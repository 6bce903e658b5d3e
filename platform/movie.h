// The movie player of the platform stand-in. No movie decoder ships: a file
// that is missing reports "not found", one that exists reports that it
// cannot be played; nothing is ever played.
#pragma once

#include <string>

namespace platform {

enum class MovieStatus {
    Playing,
    NotFound,
    CannotPlay,
};

class MoviePlayer {
public:
    // Opens and starts a movie file (a program path).
    MovieStatus Open(const char* programPath);
    // True once an open movie has ended; waits at most waitMs for it.
    bool WaitForCompletion(unsigned waitMs);
    void Close();
    bool IsOpen() const { return open; }

private:
    bool open = false;
};

// Movies asked for since the start (tests): the last path and the count.
int MovieOpenCount();
const std::string& LastMoviePath();

}  // namespace platform
