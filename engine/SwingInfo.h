// The swing record, the swing callback, and the ball-flight and mouse records
// of the engine that the program carries.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>

#include "platform/mfc_collections.h"

#pragma pack(push, 1)

// One swing as played: sent and stored as 538 raw bytes.
struct SWINGINFO_MSG {
    SWINGINFO_MSG() = default;
    // A copy of a received swing.
    explicit SWINGINFO_MSG(const SWINGINFO_MSG* other) {
        if (other) std::memcpy(this, other, sizeof *this);
    }
    SWINGINFO_MSG(const SWINGINFO_MSG&) = default;
    SWINGINFO_MSG& operator=(const SWINGINFO_MSG& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }

    int32_t club = 0;
    int32_t shotType = 0;
    float power = 0.0f;
    float accuracy = 0.0f;
    float aimAngle = 0.0f;  // 16
    float spin = 0.0f;
    float loft = 0.0f;
    uint32_t flags = 0;
    float x = 0.0f;  // 32: where the ball was struck
    float y = 0.0f;  // 36
    float z = 0.0f;  // 40
    uint8_t data[494] = {};
};

// The engine's flight-path sample.
struct BallFIFOEntry {
    BallFIFOEntry() = default;
    BallFIFOEntry(const BallFIFOEntry&) = default;
    BallFIFOEntry& operator=(const BallFIFOEntry& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float time = 0.0f;
    float speed = 0.0f;
    uint32_t lie = 0;
    uint32_t spare[2] = {};
    uint8_t bounce = 0;
    uint8_t rolling = 0;
    uint8_t pad = 0;
};

struct BallFlightData {
    BallFlightData() {
        values[4] = 1;
        values[18] = 0x3F800000u;  // 1.0f
    }
    BallFlightData(const BallFlightData&) = default;
    BallFlightData& operator=(const BallFlightData& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }
    uint32_t values[36] = {};
    uint8_t flags[5] = {};
};

struct MouseC {
    MouseC() = default;
    MouseC(const MouseC&) = default;
    MouseC& operator=(const MouseC& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof *this);
        return *this;
    }
    bool WasMouseButtonPressed() const { return buttonPressed != 0; }

    int32_t x = 0;
    int32_t y = 0;
    uint32_t buttonPressed = 0;
    uint8_t state[1017] = {};
};

struct VectorC {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct BallCoeffs {
    uint32_t values[3] = {};
};

// The mouse-swing figures of a golfer's last full swing (24 bytes).
struct OrvaneInfo {
    float strokeX = 0.0f;  // 0: the backswing's sideways lean (0 straight, + right)
    float strokeY = 0.0f;  // 4: the backswing's length (1 a full backswing)
    float face = 0.0f;     // 8: the club face at impact (0 square, + open)
    float speed = 0.0f;    // 12: club-head speed, mph
    float tempo = 0.0f;    // 16: 1 the ideal tempo
    float path = 0.0f;     // 20: the swing path (0 straight, + out to in)
};
static_assert(sizeof(OrvaneInfo) == 24, "the mouse-swing record is 24 bytes");

#pragma pack(pop)

static_assert(sizeof(SWINGINFO_MSG) == 538, "the swing record is 538 bytes");
static_assert(sizeof(BallFIFOEntry) == 35, "a flight sample is 35 bytes");
static_assert(sizeof(BallFlightData) == 149, "BallFlightData is 149 bytes");
static_assert(sizeof(MouseC) == 1029, "MouseC is 1029 bytes");

// Called by the engine once a swing is complete and the golfer's current
// swing record holds it.
class SwingMessageCallBackC {
public:
    SwingMessageCallBackC() = default;
    SwingMessageCallBackC(const SwingMessageCallBackC&) = default;
    SwingMessageCallBackC& operator=(const SwingMessageCallBackC&) = default;
    virtual ~SwingMessageCallBackC() = default;
    virtual void OnSwingMessage() = 0;
};

struct CollisionInfoS;

class CollidableObjectC {
public:
    CollidableObjectC() = default;
    CollidableObjectC(const CollidableObjectC&) = default;
    CollidableObjectC& operator=(const CollidableObjectC&) = default;
    virtual ~CollidableObjectC() = default;
    virtual bool IsCollidable() const = 0;
    virtual void HandleObjectCollision(CollisionInfoS&) {}
};

using CollideRoutine = bool (*)(int, float, float, bool);

class CBallFlight : public CollidableObjectC {
public:
    bool IsCollidable() const override { return allowCollisions; }

    bool AllowCollisions() const { return allowCollisions; }
    void AllowCollisions(bool on) { allowCollisions = on; }
    int GetLastValidIndex() const { return lastValidIndex; }
    bool BallHadCollision() const { return hadCollision; }
    bool CupCollisions() const { return cupCollisions; }
    CArray<BallFIFOEntry, BallFIFOEntry&>* BallFlightPath() { return &path; }
    void SetTournament(bool on) { tournament = on; }
    void SetBallCoeffs(const BallCoeffs& c) {
        for (int i = 0; i < 3; ++i) coeffs[i] = c.values[i];
    }
    void SetCollideRoutine(CollideRoutine r) { collide = r; }
    void ClubDistanceTest() { clubDistanceTest = 1; }

private:
    bool allowCollisions = false;
    int32_t lastValidIndex = -1;
    bool hadCollision = false;
    bool cupCollisions = false;
    CArray<BallFIFOEntry, BallFIFOEntry&> path;
    bool tournament = false;
    uint32_t coeffs[3] = {};
    CollideRoutine collide = nullptr;
    uint8_t clubDistanceTest = 0;
};

// Lists of the engine's ball objects; copies copy the lists element by element.
class BallManagerC {
public:
    std::list<void*> balls;
    std::list<void*> flights;
    std::list<void*> trails;
};

