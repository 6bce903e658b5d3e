// Loads the front end's bitmaps into the texture cache, one a frame, while
// the title screen runs; whatever of the common list is left is loaded at
// once when the shell ends (the main menu opens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"
#include "shell/GolfShell.h"

class ImagePreCacheShell : public CGolfShell {
public:
    ImagePreCacheShell() = default;
    ~ImagePreCacheShell() override = default;

    void Start() override;
    int End() override;
    bool Update() override;

    const std::vector<int16_t>& CommonList() const { return common; }
    const std::vector<int16_t>& SemiCommonList() const { return semiCommon; }
    bool CommonDone() const { return commonDone; }
    // Bitmaps requested so far (both lists).
    size_t Loaded() const { return loaded; }

private:
    void LoadOne(int16_t id);

    std::vector<int16_t> common;
    std::vector<int16_t> semiCommon;
    size_t cursor = 0;  // into common, then (commonDone) into semiCommon
    DWORD startTime = 0;
    bool commonDone = false;
    bool semiLogged = false;
    size_t loaded = 0;
};
