// The course renderer's options file.
#include "libs/golfsim/view/RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace golfsim::view {
namespace {

RenderOptions& Current() {
    static RenderOptions options;
    return options;
}

// A whole number within [low, high] (spaces around it allowed), or nothing.
bool Number(const char* text, long low, long high, long* out) {
    while (*text == ' ' || *text == '\t') ++text;
    if (!*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    if (v < low || v > high) return false;
    *out = v;
    return true;
}

}  // namespace

bool LoadRenderOptions(const char* path, RenderOptions* out) {
    if (!path || !out) return false;
    char keys[16];
    // No section: nothing to read.
    if (GetPrivateProfileStringA(kRenderOptionsSection, nullptr, "", keys, sizeof keys, path) == 0) return false;
    auto read = [&](const char* key, long low, long high, auto apply) {
        char value[32];
        GetPrivateProfileStringA(kRenderOptionsSection, key, "", value, sizeof value, path);
        value[sizeof value - 1] = '\0';
        long v = 0;
        if (Number(value, low, high, &v)) apply(v);
    };
    read("RainStreaks", 0, 4000, [&](long v) { out->rainStreaks = static_cast<int>(v); });
    read("CloudCount", 0, 40, [&](long v) { out->cloudCount = static_cast<int>(v); });
    read("Reflection", 0, 100, [&](long v) { out->reflection = static_cast<int>(v); });
    read("ReflectedTreeYards", 0, 1000, [&](long v) { out->reflectedTrees = static_cast<float>(v) * 36.0f; });
    read("ShadowDarkness", 0, 100, [&](long v) { out->shadowDarkness = static_cast<int>(v); });
    read("GalleryPerPlace", 0, 64, [&](long v) { out->galleryPerPlace = static_cast<int>(v); });
    read("TreeSway", 0, 200, [&](long v) { out->treeSway = static_cast<float>(v); });
    return true;
}

const RenderOptions& CurrentRenderOptions() { return Current(); }
void SetCurrentRenderOptions(const RenderOptions& options) { Current() = options; }

}  // namespace golfsim::view
