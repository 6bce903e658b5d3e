// A golfer's caddie: chooses clubs and shot types and knows club distances.
// Clubs are the engine's indexes 0..20: 0 driver, 17 pitching wedge, 18 sand
// wedge, 19 lob wedge, 20 putter.
#pragma once

class CPlayer;

// Shot types of the engine (normal, punch, flop, chip...).
enum ShotTypeE : int {
    SHOT_NORMAL = 0,
    SHOT_PUNCH = 1,
    SHOT_FLOP = 2,
    SHOT_BUMP_AND_RUN = 3,
    SHOT_HIGH_SPIN = 4,
    SHOT_SAND = 5,
    SHOT_POWER_TEE = 6,
    SHOT_PUTT = 7,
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

    void ChangeClub(int club);
    int GetClub() const { return club; }
    // The club for a shot type; the current club when any club will do.
    int ChooseShotClub(ShotTypeE type);
    // The shot type that suits a club.
    ShotTypeE ChooseShotType(int club);

protected:
    CPlayer* golfer;
    int club = 0;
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
