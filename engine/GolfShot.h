// How the golfer sets up for a shot: one value per setup kind (stance,
// ball position, face, ... as the engine reads them).
#pragma once

#include <cmath>

enum ShotSetupType : int {
    SHOTSETUP_0 = 0,
    SHOTSETUP_1 = 1,
    SHOTSETUP_2 = 2,
    SHOTSETUP_3 = 3,
    SHOTSETUP_4 = 4,
    SHOTSETUP_5 = 5,
    SHOTSETUP_6 = 6,
};

class GolfShotC {
public:
    static constexpr int kKinds = 7;

    GolfShotC() = default;

    // Sets one kind's value (a kind out of range or a value that is not a
    // number changes nothing); the value in force is written back.
    void Adjust(int kind, float& value, bool) {
        if (kind < 0 || kind >= kKinds) return;
        if (std::isfinite(value)) values[kind] = value;
        value = values[kind];
    }
    void Adjust(int kind, float&& value, bool relative) { Adjust(kind, value, relative); }
    float Get(int kind) const { return kind >= 0 && kind < kKinds ? values[kind] : 0.0f; }

private:
    float values[kKinds] = {};
};
