// Body updates: one behaviour of a golfer's body at a time (a swing, a replayed
// swing, a turn on the spot, a stance set-up, a motion, a ball drop, an impact,
// a morph). The body starts, steps and ends the update it holds.
#pragma once

#include <cstdint>

#include "engine/Position.h"
#include "platform/mfc_collections.h"

class Animator;
class BodyC;
struct tagSurfaceStructure;

// What a body update reports from Begin and Update.
enum GolferStates : int32_t {
    GOLFER_STATE_IDLE = 0,
    GOLFER_STATE_BUSY = 1,
    GOLFER_STATE_DONE = 2,
};

// Runs of words are kept as bytes: a packed word array cannot be copied as an
// array without misaligned loads.
#pragma pack(push, 1)

class BodyUpdate {
public:
    BodyUpdate() = default;
    BodyUpdate(const BodyUpdate&) = default;
    BodyUpdate& operator=(const BodyUpdate&) = default;
    virtual ~BodyUpdate();

    virtual GolferStates Begin();
    virtual GolferStates Update();
    virtual void End();
    // True when the body deletes the update once it has ended.
    virtual bool AutoDelete();
    virtual void UpdateAsyncData(Animator* animator);
    virtual bool IsHideable() { return true; }
    virtual bool IsPreemptable() { return true; }
};

// The body an update plays on is kept in its first bytes where it has them
// (the updates' own words and blocks); an update without one plays on none.
class GolferSwing : public BodyUpdate {
public:
    GolferSwing() = default;
    // A swing played on the body, address to finish.
    explicit GolferSwing(BodyC* body);
    GolferSwing(const GolferSwing&) = default;
    GolferSwing& operator=(const GolferSwing&) = default;
    ~GolferSwing() override;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;
    bool IsHideable() override { return false; }
    bool IsPreemptable() override { return false; }

    uint8_t words1[3 * 4] = {};  // 3 32-bit words
    uint8_t block1[28] = {};
    uint8_t words2[3 * 4] = {};  // 3 32-bit words
    uint8_t flags[2] = {};
};

class GolferHumanSwing : public GolferSwing {
public:
    GolferHumanSwing() = default;
    explicit GolferHumanSwing(BodyC* body) : GolferSwing(body) {}
    GolferHumanSwing(const GolferHumanSwing&) = default;
    GolferHumanSwing& operator=(const GolferHumanSwing&) = default;

    GolferStates Begin() override;
    GolferStates Update() override;
    bool AutoDelete() override { return true; }

    uint32_t word = 0;
};

class GolferReplaySwing : public GolferSwing {
public:
    GolferReplaySwing() = default;
    explicit GolferReplaySwing(BodyC* body) : GolferSwing(body) {}
    GolferReplaySwing(const GolferReplaySwing&) = default;
    GolferReplaySwing& operator=(const GolferReplaySwing&) = default;
    ~GolferReplaySwing() override = default;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    uint8_t words[3 * 4] = {};  // 3 32-bit words
    uint8_t flag = 0;
};

class GolferFlushSwingRam : public GolferReplaySwing {
public:
    GolferFlushSwingRam() = default;
    GolferFlushSwingRam(const GolferFlushSwingRam&) = default;
    GolferFlushSwingRam& operator=(const GolferFlushSwingRam&) = default;
    ~GolferFlushSwingRam() override;

    GolferStates Begin() override;
    GolferStates Update() override;
    bool AutoDelete() override { return false; }

    uint8_t flag1 = 0;
    uint32_t word1 = 0;
    Position ball;  // where the ball lies
    uint8_t flag2 = 0;
};

class BodyRotate : public BodyUpdate {
public:
    BodyRotate() = default;
    // Turns the body by the angle (radians) on the spot.
    BodyRotate(BodyC* body, float angle);
    BodyRotate(const BodyRotate&) = default;
    BodyRotate& operator=(const BodyRotate&) = default;
    ~BodyRotate() override = default;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    uint8_t words[7 * 4] = {};  // 7 32-bit words
};

class GolferImpact : public BodyUpdate {
public:
    GolferImpact() = default;
    GolferImpact(const GolferImpact&) = default;
    GolferImpact& operator=(const GolferImpact&) = default;
    ~GolferImpact() override = default;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    uint8_t words[2 * 4] = {};  // 2 32-bit words
    uint8_t flag = 0;
};

// The body the motion plays on, in the motion's 28-byte block.
struct BodyMotionTarget {
    BodyC* body;
    uint8_t rest[28 - sizeof(BodyC*)];
};
static_assert(sizeof(BodyMotionTarget) == 28);

// Plays a numbered motion on a body; built by the program and handed to the
// body with SetUpdatable.
class BodyMotion : public BodyUpdate {
public:
    BodyMotion(BodyC* body, int motion, bool flag);
    BodyMotion(const BodyMotion&) = default;
    BodyMotion& operator=(const BodyMotion&) = default;
    ~BodyMotion() override;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    BodyC* GetBody() const { return target.body; }
    int GetMotion() const { return static_cast<int>(motion); }

    uint32_t motion = 0;
    BodyMotionTarget target{};
    uint8_t words[2 * 4] = {};  // 2 32-bit words
    uint8_t flags[3] = {};  // the first is the constructor's flag
};

class GolferDropMotion : public BodyMotion {
public:
    GolferDropMotion(BodyC* body, int motion, bool flag) : BodyMotion(body, motion, flag) {}
    GolferDropMotion(const GolferDropMotion&) = default;
    GolferDropMotion& operator=(const GolferDropMotion&) = default;
    ~GolferDropMotion() override = default;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    uint32_t word = 0;
    uint8_t flag = 0;
    uint16_t half = 0;
};

class GolferMorphTarget : public BodyUpdate {
public:
    GolferMorphTarget() = default;
    GolferMorphTarget(const GolferMorphTarget&) = default;
    GolferMorphTarget& operator=(const GolferMorphTarget&) = default;
    ~GolferMorphTarget() override;

    GolferStates Begin() override;
    GolferStates Update() override;
    void End() override;

    uint8_t words1[9 * 4] = {};  // 9 32-bit words
    uint8_t block[268] = {};
    uint8_t words2[4 * 4] = {};  // 4 32-bit words
    uint8_t flag = 0;
};

class ShotSetupMotion : public BodyUpdate {
public:
    ShotSetupMotion() = default;
    // The stance taken over the ball (a waggle) on the body.
    explicit ShotSetupMotion(BodyC* body);
    ShotSetupMotion(const ShotSetupMotion&) = default;
    ShotSetupMotion& operator=(const ShotSetupMotion&) = default;
    ~ShotSetupMotion() override = default;

    GolferStates Begin() override;
    GolferStates Update() override;

    uint8_t words1[15 * 4] = {};  // 15 32-bit words
    uint8_t block[28] = {};
    uint32_t word = 0;
};

#pragma pack(pop)

static_assert(sizeof(BodyUpdate) == sizeof(void*));
static_assert(sizeof(GolferSwing) == sizeof(BodyUpdate) + 54);
static_assert(sizeof(GolferHumanSwing) == sizeof(GolferSwing) + 4);
static_assert(sizeof(GolferReplaySwing) == sizeof(GolferSwing) + 13);
static_assert(sizeof(GolferFlushSwingRam) == sizeof(GolferReplaySwing) + 1 + 4 + sizeof(Position) + 1);
static_assert(sizeof(BodyRotate) == sizeof(BodyUpdate) + 28);
static_assert(sizeof(GolferImpact) == sizeof(BodyUpdate) + 9);
static_assert(sizeof(BodyMotion) == sizeof(BodyUpdate) + 43);
static_assert(sizeof(GolferDropMotion) == sizeof(BodyMotion) + 7);
static_assert(sizeof(GolferMorphTarget) == sizeof(BodyUpdate) + 321);
static_assert(sizeof(ShotSetupMotion) == sizeof(BodyUpdate) + 92);

// Moves a body over the course's surfaces; the surfaces are the course's.
class BodyMove : public BodyUpdate {
public:
    BodyMove() = default;
    BodyMove(const BodyMove&) = delete;
    BodyMove& operator=(const BodyMove&) = delete;
    // Frees the array's storage, never the surfaces it points to.
    ~BodyMove() override;

    CArray<tagSurfaceStructure*, tagSurfaceStructure*> surfaces;
};
