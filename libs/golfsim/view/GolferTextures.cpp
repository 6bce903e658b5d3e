#include "engine/GolferTextures.h"

#include <strings.h>

#include <cstring>

#include "engine/BaseUtil.h"
#include "engine/BigFile.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "platform/registry.h"

namespace {

struct GolferModel {
    const char* name;
    int armTexture;
    int legTexture;
};

// The demo's golfer models, by id.
constexpr GolferModel kModels[] = {
    {"GenericMale", 0, 0},
    {"GenericFemale", 1, 1},
    {"Brask", 2, 0},
};
constexpr int kModelCount = static_cast<int>(sizeof kModels / sizeof kModels[0]);
static_assert(kModelCount <= 32, "loaded models are kept in a 32-bit mask");

// Model names may come as paths ("Golfer\\Brask"): the last part names the model.
int FindModel(const char* modelName) {
    if (!modelName) return -1;
    const char* base = modelName;
    for (const char* p = modelName; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    for (int i = 0; i < kModelCount; ++i)
        if (strcasecmp(kModels[i].name, base) == 0) return i;
    return -1;
}

bool ValidId(int id) { return id >= 0 && id < kModelCount; }

}  // namespace

void CGolferTextureManager::Set(GolferTextureSlot slot, unsigned short texture) {
    textures[slot] = texture;
}

void CGolferTextureManager::SetArmTexture(unsigned short texture, unsigned int gloveValue) {
    Set(GOLFER_TEXTURE_ARM, texture);
    glove = gloveValue;
}
void CGolferTextureManager::SetLegTexture(unsigned short texture) { Set(GOLFER_TEXTURE_LEG, texture); }
void CGolferTextureManager::SetShirtTexture(unsigned short texture) { Set(GOLFER_TEXTURE_SHIRT, texture); }
void CGolferTextureManager::SetPantsTexture(unsigned short texture) { Set(GOLFER_TEXTURE_PANTS, texture); }
void CGolferTextureManager::SetCapTexture(unsigned short texture) { Set(GOLFER_TEXTURE_CAP, texture); }
void CGolferTextureManager::SetShoesTexture(unsigned short texture) { Set(GOLFER_TEXTURE_SHOES, texture); }
void CGolferTextureManager::SetRightHanded(bool value) { rightHanded = value; }

void CGolferTextureManager::CleanUp() {
    for (auto& t : textures) t = -1;
    glove = 0;
    rightHanded = true;
    if (bigFile) bigFile->Reset();
}

int CGolferTextureManager::GetTexture(GolferTextureSlot slot) const {
    if (slot < 0 || slot >= GOLFER_TEXTURE_COUNT) return -1;
    return textures[slot];
}

int CGolferData::GetGolferId(const char* modelName) {
    const int id = FindModel(modelName);
    if (id >= 0) loadedMask |= 1u << id;
    return id;
}

int CGolferData::GetGolferIdEx(const char* modelName) { return FindModel(modelName); }

int CGolferData::GetArmTexture(int id) { return ValidId(id) ? kModels[id].armTexture : -1; }

int CGolferData::GetLegTexture(int id) { return ValidId(id) ? kModels[id].legTexture : -1; }

// Every model plays the engine's named motions.
int CGolferData::FindMotionNumber(CString& name, int id) {
    return ValidId(id) ? golfsim::view::MotionNumberNamed(name) : -1;
}

// The stand-in's golfers have no composed texture images to rebuild: the
// numbers the model wears are those set on the texture manager.
void CGolferData::UpdateTextures(tagGolferBody&, int) {}

void CGolferData::Release() { loadedMask = 0; }

int CGolferData::NumLoaded() const {
    int n = 0;
    for (uint32_t m = loadedMask; m; m &= m - 1) ++n;
    return n;
}

void CGolferData::RegisterModelKeys() {
    const std::string key = std::string(kProductKey) + "\\Script\\Golfer";
    // One write of the store for all the models.
    platform::BeginRegistryBatch();
    for (const GolferModel& m : kModels) {
        const std::string model = key + "\\" + m.name;
        HKEY sub = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, model.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            RegCloseKey(sub);
            continue;
        }
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, model.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub,
                            nullptr) == ERROR_SUCCESS)
            RegCloseKey(sub);
    }
    platform::EndRegistryBatch();
}
