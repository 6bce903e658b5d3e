// The course renderer's options file: LoadRenderOptions reads a file of these
// bytes over the defaults; every value it takes lies within its bounds.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/view/RenderOptions.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.AddInstalled("installed", "Bin/VO2003.ini");
    seeds.Add("bounds", "[Render]\r\nRainStreaks=4000\r\nCloudCount=0\r\nReflection=100\r\nReflectedTreeYards=1000\r\n"
                        "ShadowDarkness=0\r\nGalleryPerPlace=64\r\nTreeSway=200\r\n");
    seeds.Add("bad values", "[render]\nRainStreaks=-5\nCloudCount=41\nReflection= 12x\nTreeSway=99999999999999999999\n"
                            "GalleryPerPlace=\n[Render]\nShadowDarkness=50\n");
    seeds.Add("no section", "[VO2003]\nVersion=1.0\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("render.ini");
    fuzz::WriteFile(path, data, size);
    golfsim::view::RenderOptions o;
    golfsim::view::LoadRenderOptions(path.c_str(), &o);
    const bool inBounds = o.rainStreaks >= 0 && o.rainStreaks <= 4000 && o.cloudCount >= 0 && o.cloudCount <= 40 &&
                          o.reflection >= 0 && o.reflection <= 100 && o.reflectedTrees >= 0.0f &&
                          o.reflectedTrees <= 36000.0f && o.shadowDarkness >= 0 && o.shadowDarkness <= 100 &&
                          o.galleryPerPlace >= 0 && o.galleryPerPlace <= 64 && o.treeSway >= 0.0f && o.treeSway <= 200.0f;
    if (!inBounds) std::abort();
    return 0;
}
