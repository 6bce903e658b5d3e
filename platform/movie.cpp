#include "platform/movie.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace platform {

namespace {
int openCount = 0;
std::string lastPath;
}  // namespace

MovieStatus MoviePlayer::Open(const char* programPath) {
    ++openCount;
    lastPath = programPath ? programPath : "";
    open = false;
    struct stat st{};
    if (lastPath.empty() || stat(ToPosixPath(lastPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return MovieStatus::NotFound;
    }
    return MovieStatus::CannotPlay;
}

bool MoviePlayer::WaitForCompletion(unsigned) { return !open; }

void MoviePlayer::Close() { open = false; }

int MovieOpenCount() { return openCount; }
const std::string& LastMoviePath() { return lastPath; }

}  // namespace platform
