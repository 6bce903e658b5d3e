// A set of flag bits: the game, side-game, machine, render and player flags.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
class FlagHandler {
public:
    FlagHandler() = default;
    FlagHandler(unsigned long bits);
    FlagHandler(const FlagHandler& o) = default;

    // True when every bit of the mask is set (callers pass one bit).
    bool GetFlag(unsigned long bit) const;
    // Sets or clears the bits of the mask.
    void SetFlag(unsigned long bit, bool on);
    // The set bits among the mask.
    unsigned long GetMask(unsigned long mask) const;
    // Replaces the whole set.
    void Set(unsigned long bits);
    const FlagHandler& operator=(const FlagHandler& o);

    bool operator==(const FlagHandler& o) const { return flags == o.flags; }

private:
    uint32_t flags = 0;
    uint32_t spare = 0;  // kept zero; the record is two words wide
};
#pragma pack(pop)

static_assert(sizeof(FlagHandler) == 8, "FlagHandler is two 32-bit words");
