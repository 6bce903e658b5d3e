// The golfer's looks (golfsim): the texture manager that dresses the golfer
// model, and the table of golfer models.
#pragma once

#include <cstdint>

#include "platform/mfc_string.h"

class BigFile;
struct tagGolferBody;

// The texture slots, in the order a golfer model is dressed.
enum GolferTextureSlot : int {
    GOLFER_TEXTURE_ARM = 0,
    GOLFER_TEXTURE_LEG,
    GOLFER_TEXTURE_SHIRT,
    GOLFER_TEXTURE_PANTS,
    GOLFER_TEXTURE_CAP,
    GOLFER_TEXTURE_SHOES,
    GOLFER_TEXTURE_COUNT
};

// Plain data: assignment copies the block, so the archive pointer is shared.
class CGolferTextureManager {
public:
    BigFile* GetBigFile() { return bigFile; }

    // The arm texture goes with a second value (the body record's glove).
    void SetArmTexture(unsigned short texture, unsigned int glove);
    void SetLegTexture(unsigned short texture);
    void SetShirtTexture(unsigned short texture);
    void SetPantsTexture(unsigned short texture);
    void SetCapTexture(unsigned short texture);
    void SetShoesTexture(unsigned short texture);
    void SetRightHanded(bool rightHanded);
    // Undresses the golfer: every slot back to none, the archive released.
    void CleanUp();

    // The texture number in a slot, -1 when none is set.
    int GetTexture(GolferTextureSlot slot) const;
    unsigned int GetGlove() const { return glove; }
    bool IsRightHanded() const { return rightHanded; }

private:
    void Set(GolferTextureSlot slot, unsigned short texture);

    BigFile* bigFile = nullptr;  // golfer texture archive; none ships with the demo
    int32_t textures[GOLFER_TEXTURE_COUNT] = {-1, -1, -1, -1, -1, -1};
    uint32_t glove = 0;
    bool rightHanded = true;
};

// The engine's bump-map settings of the golfers.
struct GolferBump {
    int32_t level = 0;
};

// Golfer shadows: the current value (0 = off) and the value saved while off.
struct GolferShadowMap {
    int32_t current = 1;
    int32_t saved = 1;
};

class CGolferData {
public:
    CGolferData() = default;

    // Registering further golfers is not offered.
    int RegisterGolfer(CString&, CString&, CString&, CString&, CString&, CString* const, int, CString&, CString&,
                       CString&, CString&, CString&) {
        return -1;
    }
    GolferBump& GetGolferBump() { return bump; }
    int IsUsingShader() { return shader > 0 ? 1 : 0; }

    // Id of a model by name (a path's last part counts; case ignored), loading
    // it; negative for a model the table does not hold.
    int GetGolferId(const char* modelName);
    // Id of a model by name, for a model shown before.
    int GetGolferIdEx(const char* modelName);
    // The model's stock arm and leg texture numbers; -1 for a bad id.
    int GetArmTexture(int id);
    int GetLegTexture(int id);
    // Number of a motion of the golfer; -1 when it has none by that name.
    int FindMotionNumber(CString& motionName, int id);
    GolferShadowMap* GetGolferShadowMap() { return &shadowMap; }
    void UpdateTextures(tagGolferBody& body, int textureLevel);
    // Drops the models loaded since the last release.
    void Release();

    // Lists every model of the table under the machine's "Script\Golfer"
    // key (one subkey a model) where it is missing.
    static void RegisterModelKeys();

    // Models loaded (by GetGolferId) and not yet released.
    int NumLoaded() const;

protected:
    GolferBump bump;
    int32_t shader = 0;

private:
    GolferShadowMap shadowMap;
    uint32_t loadedMask = 0;
};

// The texture numbers a golfer's body record gives the model.
struct GolferOutfit {
    unsigned int glove = 0;
    unsigned short shirt = 0;
    unsigned short pants = 0;
    unsigned short cap = 0;
    unsigned short shoes = 0;
};

// Dresses a golfer model built for display: the golfer id from the model
// name, then, only for an id of 0 or more, arm (with the glove), leg, shirt,
// pants, cap and shoes in that order. Returns the id.
template <class GolferData, class TextureManager>
int DressGolferModel(GolferData& data, TextureManager& textures, const char* modelName, const GolferOutfit& outfit) {
    const int id = data.GetGolferId(modelName);
    if (id < 0) return id;
    textures.SetArmTexture(static_cast<unsigned short>(data.GetArmTexture(id)), outfit.glove);
    textures.SetLegTexture(static_cast<unsigned short>(data.GetLegTexture(id)));
    textures.SetShirtTexture(outfit.shirt);
    textures.SetPantsTexture(outfit.pants);
    textures.SetCapTexture(outfit.cap);
    textures.SetShoesTexture(outfit.shoes);
    return id;
}
