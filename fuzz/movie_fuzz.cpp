// Movies: the player opens these bytes as a movie file, plays it to its end
// on the fixed-step clock and paints its frames. The seeds are small streams
// made in memory (tiny pictures, time stamps in and out of order, a short
// sound at the mixer's rate, so nothing is resampled), so that each input
// costs little and the fuzzer reaches the demuxer's, the decoders' and the
// player's branches rather than spending its time decoding big pictures.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/framebuffer.h"
#include "platform/movie.h"
#include "platform/platform.h"
#include "tests/support/SmallMovie.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    using testing_support::MakeSmallMovie;
    using testing_support::SmallMovieShape;
    struct Seed {
        const char* name;
        int width, height;
        std::vector<int64_t> frames;
        int soundMs;
        int channels = 1, channelsChangeAtMs = -1;
        bool mpeg2 = false, stampless = false;
    };
    const Seed kSeeds[] = {
        {"one-picture", 16, 16, {0}, 0},
        {"pictures", 32, 16, {0, 40, 80, 120}, 0},
        {"pictures-and-sound", 32, 32, {0, 40, 80}, 120},
        {"sound-longer", 16, 16, {0, 40}, 400},
        {"stamps-out-of-order", 16, 16, {0, 40, 40, 20, 200, 240}, 0},
        {"stamps-far-apart", 16, 32, {0, 6000, 6040}, 0},
        {"odd-size", 24, 8, {0, 40, 80}, 60},
        {"stereo-then-mono", 16, 16, {0, 40}, 200, 2, 80},
        {"mpeg2", 32, 16, {0, 40, 80}, 100, 1, -1, true},
        {"stampless", 16, 16, {0, 40, 80, 120}, 0, 1, -1, false, true},
    };
    for (const Seed& s : kSeeds) {
        SmallMovieShape shape;
        shape.width = s.width;
        shape.height = s.height;
        shape.frameMs = s.frames;
        shape.soundMs = s.soundMs;
        shape.soundChannels = s.channels;
        shape.channelsChangeAtMs = s.channelsChangeAtMs;
        shape.mpeg2 = s.mpeg2;
        shape.stampless = s.stampless;
        const std::vector<uint8_t> movie = MakeSmallMovie(shape);
        if (movie.empty()) std::abort();
        seeds.Add(s.name, movie);
    }
    // Pictures damaged after the first: the decoder's errors end the movie.
    SmallMovieShape shape;
    shape.frameMs = {0, 40, 80, 120, 160, 200};
    std::vector<uint8_t> damaged = MakeSmallMovie(shape);
    for (size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 7) damaged[i] ^= 0x5A;
    seeds.Add("damaged", damaged);
    // The start of a demo movie: a real picture and sound, cut short.
    const std::vector<uint8_t> intro = fuzz::InstallFile("Data/Videos/Intro.mpg");
    if (intro.size() >= 4096) seeds.Add("intro-4096", intro.data(), 4096);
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
    platform::FrameBuffer screen(64, 48);
    int shown = player.FramesShown();
    for (int step = 0; step < 200 && !player.WaitForCompletion(500); ++step) {
        platform::AdvanceClock(250);
        if (step % 8 == 0) player.Paint(screen);
        // Frames are never taken back.
        if (player.FramesShown() < shown) std::abort();
        shown = player.FramesShown();
    }
    const platform::FrameBuffer* picture = player.Picture();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) std::abort();
    return 0;
}
