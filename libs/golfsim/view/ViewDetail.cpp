// The course view's detail from the settings.
#include "libs/golfsim/view/ViewDetail.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"

namespace golfsim::view {

ViewDetail DetailFromSettings(const CRenderSettings* render, const CMachineSettings* machine, int skyType,
                              const RenderOptions& options) {
    ViewDetail d;
    d.options = options;
    if (!render) return d;
    d.clipDistance = static_cast<float>(render->PatchClipDistance());
    d.animatedTrees = render->AnimatedTrees() ? std::max(0, render->NumberAnimatedTrees()) : 0;
    // Tree detail 1: every tree flat; 2: flat past the transition.
    d.treeTransition = render->TreeLOD() >= 2 ? static_cast<float>(render->TreeLODTransition2()) : 0.0f;
    const bool rainy = skyType == 5 || skyType == 6;
    if (rainy && render->ShowRain()) {
        const int lod = static_cast<int>(std::min(render->RainEffectLOD(), 4u));
        d.rain = skyType == 6 ? lod : (lod + 1) / 2;
    }
    if (render->ShowClouds()) {
        // Clouds by sky: a few on a fair day, many under grey skies.
        static const int kFair[8] = {3, 3, 2, 8, 0, 0, 0, 4};
        const int sky = skyType >= 0 && skyType <= 7 ? skyType : 0;
        d.overcast = sky >= 4 && sky <= 6;
        d.clouds = d.overcast ? options.cloudCount : std::min(kFair[sky], options.cloudCount);
    }
    d.reflections = render->ShowReflections();
    d.lowDetailGolfers = render->GolferDetail() < 2;
    d.golferShadows = machine && machine->GolferShadow();
    d.gallery = render->Gallery() && render->AnimatedGallery() && options.galleryPerPlace > 0;
    d.galleryMoves = d.gallery;
    return d;
}

ViewDetail CurrentViewDetail() {
    CSystemCommand system;
    const CGameSettings* game = system.GetGameSettings();
    return DetailFromSettings(system.GetRenderSettings(), system.GetMachineSettings(), game ? game->SkyType() : 0,
                              CurrentRenderOptions());
}

bool DetailAnimates(const ViewDetail& d, float windX, float windZ) {
    const bool windy = std::isfinite(windX) && std::isfinite(windZ) && std::hypot(windX, windZ) > 0.5f;
    return d.rain > 0 || d.clouds > 0 || d.galleryMoves || (d.animatedTrees > 0 && windy);
}

uint32_t DetailKey(const ViewDetail& d) {
    uint32_t key = 2166136261u;
    auto mix = [&key](uint32_t v) { key = (key ^ v) * 16777619u; };
    auto real = [&mix](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        mix(b);
    };
    real(d.clipDistance);
    mix(static_cast<uint32_t>(d.animatedTrees));
    real(d.treeTransition);
    mix(static_cast<uint32_t>(d.rain));
    mix(static_cast<uint32_t>(d.clouds));
    mix((d.overcast ? 1u : 0u) | (d.reflections ? 2u : 0u) | (d.lowDetailGolfers ? 4u : 0u) |
        (d.golferShadows ? 8u : 0u) | (d.gallery ? 16u : 0u) | (d.galleryMoves ? 32u : 0u));
    const RenderOptions& o = d.options;
    for (int v : {o.rainStreaks, o.cloudCount, o.reflection, o.shadowDarkness, o.galleryPerPlace}) mix(static_cast<uint32_t>(v));
    real(o.reflectedTrees);
    real(o.treeSway);
    return key;
}

}  // namespace golfsim::view
