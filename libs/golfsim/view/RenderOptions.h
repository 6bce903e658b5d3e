// The course renderer's own options, read from the install's ini file
// (section "Render" of Bin\VO2003.ini): how dense the rain is, how strongly
// water mirrors, how dark the golfers' shadows are, how big the gallery is.
// Each value is bounded; a missing, unreadable or out-of-range value keeps
// its default.
#pragma once

namespace golfsim::view {

struct RenderOptions {
    int rainStreaks = 900;             // streaks at the heaviest rain (0..4000)
    int cloudCount = 14;               // clouds of an overcast sky (0..40)
    int reflection = 55;               // percent of the mirrored sky in water (0..100)
    float reflectedTrees = 250 * 36;   // trees nearer than this are mirrored (inches, 0..36000)
    int shadowDarkness = 45;           // percent a golfer's shadow darkens the ground (0..100)
    int galleryPerPlace = 12;          // spectators at most at one gallery place (0..64)
    float treeSway = 30.0f;            // inches a canopy sways in a 20 mph wind (0..200)
    bool operator==(const RenderOptions&) const = default;
};

constexpr const char* kRenderOptionsSection = "Render";
constexpr const char* kRenderOptionsFile = "Bin\\VO2003.ini";

// Reads the options of the file (POSIX or program path) over the defaults;
// false when the file has no render section (the defaults stand).
bool LoadRenderOptions(const char* path, RenderOptions* out);

// The options the course renderer uses now (the defaults until
// CourseRender::UpdateFromIni reads the install's file).
const RenderOptions& CurrentRenderOptions();
void SetCurrentRenderOptions(const RenderOptions& options);

}  // namespace golfsim::view
