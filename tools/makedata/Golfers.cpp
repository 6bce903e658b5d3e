// The golfer figures: each build's skinned mesh and its motions.
#include <cstdio>
#include <string>
#include <vector>

#include "libs/golfsim/view/body/GolferFigure.h"

// Writes each golfer build as a mesh file and a folder of motion files beside it. WriteDemoGolfers
// makes the model in memory, saves it, then derives every motion from that same model and hands
// the bytes to WriteBytes. The first failure ends the run.
bool MakeDir(const std::string& p);

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands before ok so the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteDemoGolfers(const std::string& root) {
    namespace body = golfsim::view::body;
    const std::string folder = root + "/Data/Golfers";
    if (!MakeDir(folder)) return false;
    for (bool female : {false, true}) {
        const std::string name = female ? "Female" : "Male";
        const body::ModelData model = body::MakeModel(female);
        if (!WriteBytes(folder + "/" + name + ".skn", body::SaveModel(model))) return false;
        if (!MakeDir(folder + "/" + name)) return false;
        for (int m = 0; m < body::kMotionCount; ++m) {
            const std::string path = folder + "/" + name + "/" + body::MotionFileName(m) + ".mot";
            if (!WriteBytes(path, body::SaveMotion(body::MakeMotion(model, m)))) return false;
        }
    }
    return true;
}
