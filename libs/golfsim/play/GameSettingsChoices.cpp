// Settings chosen by code: number of holes, skins split, pin difficulty and
// the description text of a type of play.
#include "engine/GameSettings.h"

namespace {
constexpr int kHoles = CGameSettings::kSkinHoles;
}

// 1 front nine, 2 back nine, 3 all eighteen, 4 four rounds; others: unchanged.
void CGameSettings::NumHolesType(NUMBEROFHOLES holes) {
    switch (static_cast<int>(holes)) {
        case 1: FirstHoleNumber(1), LastHoleNumber(9); break;
        case 2: FirstHoleNumber(10), LastHoleNumber(18); break;
        case 3: FirstHoleNumber(1), LastHoleNumber(18); break;
        case 4: FirstHoleNumber(1), LastHoleNumber(72); break;
        default: break;
    }
}

// Splits the total skins purse over the holes: 0 evenly, 1 rising towards the
// last hole, 2 by thirds of the round. Others: unchanged.
void CGameSettings::SetSkinsDistribution(SKINSDISTRIBTYPE type) {
    const long double purse = GetTotalSkinPurse();
    for (int h = 1; h <= kHoles; ++h) {
        long double share;
        switch (static_cast<int>(type)) {
            case 0: share = 1.0L / kHoles; break;
            case 1: share = h <= 6 ? 0.025L : h <= 12 ? 0.05L : h <= 17 ? 0.07L : 0.2L; break;
            case 2: share = (h <= 6 ? 1.0L / 6 : h <= 12 ? 1.0L / 3 : 0.5L) / 6; break;
            default: return;
        }
        SkinValue(h, static_cast<int>(purse * share));
    }
}

// Pin types 0..3 are the difficulties themselves; others: the easiest.
unsigned char CGameSettings::GetDifficultyFromType(EventPins pins) const {
    const int p = static_cast<int>(pins);
    return p >= 0 && p <= 3 ? static_cast<unsigned char>(p) : 0;
}

// The type of play's name serves as its description.
unsigned long CGameSettings::TypeOfPlayToQUORSODescriptionStringId(TYPEOFPLAY type) const {
    static const unsigned long kNames[] = {24103, 30042, 30043, 30048, 30054, 30055, 30056, 30044,
                                           30052, 30053, 30049, 30050, 30051, 30047, 30045, 30080};
    const int t = static_cast<int>(type);
    return t >= 0 && t < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[t] : kNames[0];
}
