// Text ids that name parts of the game settings on the setup screens.
#include "engine/GameSettings.h"

namespace {

constexpr unsigned long kAllHoles = 29180;
constexpr unsigned long kFrontNine = 29178;
constexpr unsigned long kBackNine = 29179;
constexpr unsigned long kOneHole = 29182;
constexpr unsigned long kThreeHoles = 29183;

}  // namespace

// The hole range as one of the holes list's texts; 0 for any other range.
unsigned long CGameSettings::GetHoleString() const {
    int first = FirstHoleNumber();
    int last = LastHoleNumber();
    if (first < 1 || last > 18 || last < first) return 0;
    if (first == 1 && last == 18) return kAllHoles;
    if (first == 1 && last == 9) return kFrontNine;
    if (first == 10 && last == 18) return kBackNine;
    if (first == last) return kOneHole;
    if (last == first + 2) return kThreeHoles;
    return 0;
}

// The practice choice (29630..29633) of PracticeHole; 0 for any other value.
unsigned long CGameSettings::GetPracticeHoleString() const {
    switch (PracticeHole()) {
        case 19: return 29630;
        case 20: return 29631;
        case 21: return 29632;
        case 1: return 29633;
        default: return 0;
    }
}
