// Movies: the player opens these bytes as a movie file, plays it to its end
// on the fixed-step clock and paints its frames.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/framebuffer.h"
#include "platform/movie.h"
#include "platform/platform.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The starts of a flight and of a swing (pictures and sound): whole
    // movies fuzz slowly.
    for (const char* name : {"Intro", "Hartley"}) {
        const std::vector<uint8_t> movie = fuzz::InstallFile(std::string("Data/Videos/") + name + ".mpg");
        for (size_t size : {size_t{4096}, size_t{16384}, size_t{49152}}) {
            if (movie.size() < size) continue;
            seeds.Add(std::string(name) + "-" + std::to_string(size), movie.data(), size);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool clock = (platform::SetFixedStep(40), true);
    (void)clock;
    platform::MoviePlayer player;
    if (player.OpenBytes(std::vector<uint8_t>(data, data + size)) != platform::MovieStatus::Playing) {
        if (player.IsOpen()) std::abort();
        return 0;
    }
    if (player.Width() <= 0 || player.Height() <= 0 || player.FramesShown() < 1) std::abort();
    platform::FrameBuffer screen(160, 120);
    for (int step = 0; step < 200 && !player.WaitForCompletion(500); ++step) {
        platform::AdvanceClock(250);
        if (step % 8 == 0) player.Paint(screen);
    }
    const platform::FrameBuffer* picture = player.Picture();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) std::abort();
    return 0;
}
