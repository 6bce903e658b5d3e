// Counts a test or a benchmark reads from a running program: the script's
// "counters PATH" appends them to PATH as one line.
#include <cstdio>
#include <map>

#include "platform/framebuffer.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

long long presentedPixels = 0;
long presentsSent = 0;  // presents that sent the display anything

std::map<std::string, std::function<long long()>>& Sources() {
    static std::map<std::string, std::function<long long()>> sources;
    return sources;
}

}  // namespace

long long PresentedPixels() { return presentedPixels; }

void AddCounter(const std::string& name, std::function<long long()> read) {
    if (read) Sources()[name] = std::move(read);
    else Sources().erase(name);
}

bool WriteCounters(const std::string& path) {
    if (!detail::MainWindow()) return false;  // no program running
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    std::fprintf(f,
                 "clock %lu presents %ld sent %ld pixels %lld frames %ld rests %ld unrested %ld presentwaits %ld "
                 "presentsdue %ld fontloads %ld",
                 static_cast<unsigned long>(Now()), FramesPresented(), presentsSent, presentedPixels, PacedFrames(),
                 FrameRests(), UnrestedFrames(), PresentWaits(), PresentsDue(), FontsOpenedInFrames());
    for (const auto& [name, read] : Sources()) std::fprintf(f, " %s %lld", name.c_str(), read());
    std::fprintf(f, "\n");
    return std::fclose(f) == 0;
}

namespace detail {

void NotePresentedPixels(long long pixels) {
    presentedPixels += pixels;
    ++presentsSent;
}

}  // namespace detail
}  // namespace platform
