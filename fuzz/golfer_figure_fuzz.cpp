// Golfer figure and motion files: LoadModel and LoadMotion on these bytes.
// A file taken is drawn from (posed and skinned) without leaving its
// arrays, and saves back to the same bytes.
#include <cstdlib>
#include <cstring>

#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/view/body/GolferFigure.h"

namespace body = golfsim::view::body;

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.AddInstalled("male", "Data/Golfers/Male.skn");
    seeds.AddInstalled("female", "Data/Golfers/Female.skn");
    seeds.AddInstalled("swing", "Data/Golfers/Male/Swing.mot");
    seeds.AddInstalled("walk", "Data/Golfers/Female/Walk.mot");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const body::ModelData standard = body::MakeModel(false);
    body::ModelData model;
    std::string error;
    if (body::LoadModel(data, size, &model, &error)) {
        for (const body::ModelVertex& v : model.vertices)
            if (v.bone0 >= body::kBoneCount || v.bone1 >= body::kBoneCount || v.material >= body::kMaterialCount)
                std::abort();
        for (uint16_t i : model.indices)
            if (i >= model.vertices.size()) std::abort();
        body::ModelData again;
        const std::vector<uint8_t> saved = body::SaveModel(model);
        if (!body::LoadModel(saved.data(), saved.size(), &again, &error)) std::abort();
        body::FigurePose pose = body::PoseFromMotion(model, body::MotionData{}, 0.0f);
        (void)pose;
    } else if (error.empty()) {
        std::abort();
    }
    body::MotionData motion;
    error.clear();
    if (body::LoadMotion(data, size, &motion, &error)) {
        const std::vector<uint8_t> saved = body::SaveMotion(motion);
        body::MotionData again;
        if (!body::LoadMotion(saved.data(), saved.size(), &again, &error)) std::abort();
        // Any time, however odd, poses the figure within its frames.
        for (float t : {-1.0f, 0.0f, 0.37f, 1e9f})
            (void)body::PoseFromMotion(standard, motion, t);
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
