// A golfer's caddie: chooses clubs and shot types and knows club distances.
// Clubs are the engine's indexes 0..20: 0 driver, 17 pitching wedge, 18 sand
// wedge, 19 lob wedge, 20 putter.
#pragma once

#include <array>

class CPlayer;

// Shot types of the engine. The HUD's shot types 0..6 are the same values;
// its sand shot is 9; 7 is a chip (a bump and run near the green) and 8 a
// second sand value.
enum ShotTypeE : int {
    SHOT_POWER_TEE = 0,
    SHOT_NORMAL = 1,
    SHOT_HIGH_SPIN = 2,
    SHOT_BUMP_AND_RUN = 3,
    SHOT_PUNCH = 4,
    SHOT_FLOP = 5,
    SHOT_PUTT = 6,
    SHOT_CHIP = 7,
    SHOT_SAND_ALT = 8,
    SHOT_SAND = 9,
};

// Club indexes above the bag's 0..20: 21..32 are the chipping variants of
// 8..19 and 33..44 a second variant range of 8..19.
constexpr int kFirstChipClub = 21;
constexpr int kLastVariantClub = 44;
// The club a variant stands for (any other value as it is).
inline int BaseClub(int club) {
    if (club >= 21 && club <= 32) return club - 13;
    if (club >= 33 && club <= 44) return club - 25;
    return club;
}

// What the caddie knows of the golfer's swing for his club distances: held
// by copy, as the caddie lives on in the golfer's copies. The default is a
// tour player with the regular set.
struct CaddyGolfer {
    double power = 1;            // a share of a tour player's distance
    bool ownEquipment = false;   // the grades below act (a career golfer's)
    int shaft = 1;
    int head = 0;
    int ball = 0;
    bool operator==(const CaddyGolfer&) const = default;
};

class Caddy {
public:
    explicit Caddy(CPlayer* golfer = nullptr) : golfer(golfer) {}
    Caddy(const Caddy&) = default;
    Caddy& operator=(const Caddy&) = default;

    // Full-swing carry of a club as a share of the driver's (0 out of range
    // and for the putter).
    virtual float GetMaxClubPower(int club);
    // Full-swing carry in yards (0 out of range and for the putter).
    virtual int GetMaxClubDistance(int club);
    // The driver carry of a touring pro, in yards.
    virtual float GetMaxProDistance();

    // The golfer whose distances the caddie gives (the round sets it as it
    // starts); the carries follow it.
    void SetGolfer(const CaddyGolfer& g);
    const CaddyGolfer& GetGolfer() const { return golferValues; }

    void ChangeClub(int club);
    int GetClub() const { return club; }
    // The club for a shot type; the current club when any club will do.
    int ChooseShotClub(ShotTypeE type);
    // The shot type that suits a club.
    ShotTypeE ChooseShotType(int club);

protected:
    // Full-swing carry (inches) of a club for the golfer set.
    double CarryFor(int club);

    CPlayer* golfer;
    int club = 0;
    CaddyGolfer golferValues;
    bool carriesKnown = false;
    std::array<double, 21> carries{};
};

class ClubCaddie : public Caddy {
public:
    explicit ClubCaddie(CPlayer* golfer = nullptr) : Caddy(golfer) {}
    ClubCaddie(const ClubCaddie&) = default;
    ClubCaddie& operator=(const ClubCaddie&) = default;
    virtual ~ClubCaddie() = default;
};

// The caddie of a computer golfer: pro distances (the club table's own).
class ProCaddie : public ClubCaddie {
public:
    explicit ProCaddie(CPlayer* golfer = nullptr) : ClubCaddie(golfer) {}
    ProCaddie(const ProCaddie&) = default;
    ProCaddie& operator=(const ProCaddie&) = default;

    float GetMaxClubPower(int club) override;
    int GetMaxClubDistance(int club) override;
    float GetMaxProDistance() override;
};
