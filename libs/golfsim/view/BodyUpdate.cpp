// Body updates of a golfer's body: each one plays over time on the clock
// and reports busy until its motion is over, then done; End leaves the body
// standing.
#include "engine/BodyUpdate.h"

#include <cmath>
#include <cstring>

#include "engine/DebugLog.h"
#include "engine/GolferBody.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "platform/platform.h"

namespace {

using golfsim::view::GolferMotion;

template <typename T>
T Load(const uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename T>
void Store(uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

// Milliseconds since a start kept by an update.
uint32_t Since(uint32_t start) { return static_cast<uint32_t>(platform::Now()) - start; }

constexpr uint32_t kImpactMs = 150;     // the club's jar at impact
constexpr uint32_t kMorphMs = 400;      // a face changing
constexpr uint32_t kDropMs = 1000;      // a ball dropped at arm's length
constexpr float kTurnRadiansPerSecond = 3.0f;

uint32_t Ms(float seconds) { return static_cast<uint32_t>(std::lround(seconds * 1000.0f)); }

// The swing of a GolferSwing: the body in block1, the start in words1.
BodyC* SwingBody(const GolferSwing& s) { return Load<BodyC*>(s.block1); }

GolferStates BeginSwing(GolferSwing& s) {
    Store<uint32_t>(s.words1, static_cast<uint32_t>(platform::Now()));
    s.flags[0] = 1;
    if (BodyC* body = SwingBody(s)) {
        body->StopMotion();
        body->SetSwing(golfsim::view::kSwingAddress);
    }
    return GOLFER_STATE_BUSY;
}

GolferStates StepSwing(GolferSwing& s) {
    if (!s.flags[0]) return BeginSwing(s);
    const float t = static_cast<float>(Since(Load<uint32_t>(s.words1))) / 1000.0f;
    if (BodyC* body = SwingBody(s)) body->SetSwing(golfsim::view::SwingAtSeconds(t));
    return t >= golfsim::view::kSwingSeconds ? GOLFER_STATE_DONE : GOLFER_STATE_BUSY;
}

void EndSwing(GolferSwing& s) {
    if (BodyC* body = SwingBody(s)) body->SetSwing(-1.0f);
    s.flags[0] = 0;
}

// A BodyMotion: the start and the motion kind after its body in the block.
constexpr size_t kMotionStart = 0, kMotionKind = 4;

GolferStates StepTimed(uint32_t start, uint32_t length) {
    return Since(start) >= length ? GOLFER_STATE_DONE : GOLFER_STATE_BUSY;
}

}  // namespace

BodyUpdate::~BodyUpdate() = default;

// The base plays nothing: it is over at once.
GolferStates BodyUpdate::Begin() { return GOLFER_STATE_DONE; }
GolferStates BodyUpdate::Update() { return GOLFER_STATE_DONE; }
void BodyUpdate::End() {}
bool BodyUpdate::AutoDelete() { return true; }
void BodyUpdate::UpdateAsyncData(Animator*) {}

GolferSwing::GolferSwing(BodyC* body) { Store(block1, body); }
GolferSwing::~GolferSwing() = default;
GolferStates GolferSwing::Begin() { return BeginSwing(*this); }
GolferStates GolferSwing::Update() { return StepSwing(*this); }
void GolferSwing::End() { EndSwing(*this); }

GolferStates GolferHumanSwing::Begin() { return BeginSwing(*this); }
GolferStates GolferHumanSwing::Update() { return StepSwing(*this); }

GolferStates GolferReplaySwing::Begin() { return BeginSwing(*this); }
GolferStates GolferReplaySwing::Update() { return StepSwing(*this); }
void GolferReplaySwing::End() { EndSwing(*this); }

GolferFlushSwingRam::~GolferFlushSwingRam() = default;
GolferStates GolferFlushSwingRam::Begin() { return BeginSwing(*this); }
GolferStates GolferFlushSwingRam::Update() { return StepSwing(*this); }

// words: the body, the start, the turn's start angle and its size.
BodyRotate::BodyRotate(BodyC* body, float angle) {
    Store(words, body);
    Store(words + 16, std::isfinite(angle) ? angle : 0.0f);
}
GolferStates BodyRotate::Begin() {
    BodyC* body = Load<BodyC*>(words);
    Store<uint32_t>(words + 8, static_cast<uint32_t>(platform::Now()));
    Store(words + 12, body ? body->GetRotation() : 0.0f);
    return Load<float>(words + 16) == 0.0f ? GOLFER_STATE_DONE : GOLFER_STATE_BUSY;
}
GolferStates BodyRotate::Update() {
    BodyC* body = Load<BodyC*>(words);
    const float by = Load<float>(words + 16);
    const float seconds = std::fabs(by) / kTurnRadiansPerSecond;
    const float t = static_cast<float>(Since(Load<uint32_t>(words + 8))) / 1000.0f;
    const float k = seconds > 0.0f ? std::fmin(1.0f, t / seconds) : 1.0f;
    if (body) body->SetRotation(Load<float>(words + 12) + by * k);
    return k >= 1.0f ? GOLFER_STATE_DONE : GOLFER_STATE_BUSY;
}
void BodyRotate::End() {
    // A turn cut short still ends where it was going.
    if (BodyC* body = Load<BodyC*>(words)) body->SetRotation(Load<float>(words + 12) + Load<float>(words + 16));
}

GolferStates GolferImpact::Begin() {
    Store<uint32_t>(words, static_cast<uint32_t>(platform::Now()));
    return GOLFER_STATE_BUSY;
}
GolferStates GolferImpact::Update() { return StepTimed(Load<uint32_t>(words), kImpactMs); }
void GolferImpact::End() {}

BodyMotion::BodyMotion(BodyC* body, int motionNumber, bool flag) {
    motion = static_cast<uint32_t>(motionNumber);
    target.body = body;
    flags[0] = flag ? 1 : 0;
}
BodyMotion::~BodyMotion() = default;

// The motion number resolves when the motion begins; the flag loops it.
GolferStates BodyMotion::Begin() {
    const GolferMotion kind = golfsim::view::MotionOfNumber(static_cast<int>(motion));
    Store<uint32_t>(target.rest + kMotionStart, static_cast<uint32_t>(platform::Now()));
    Store<int32_t>(target.rest + kMotionKind, static_cast<int32_t>(kind));
    flags[1] = 1;
    if (kind == GolferMotion::None) return GOLFER_STATE_DONE;
    const bool loop = flags[0] != 0 || golfsim::view::MotionLoops(kind);
    TypedDebugStrings::GetInstance()->Log(DEBUG_ANIMATOR, "Body motion %d plays figure motion %d%s\n",
                                          static_cast<int>(motion), static_cast<int>(kind), loop ? ", looping" : "");
    if (target.body) target.body->PlayMotion(static_cast<int>(kind), loop);
    return GOLFER_STATE_BUSY;
}

GolferStates BodyMotion::Update() {
    if (!flags[1]) return Begin();
    const auto kind = static_cast<GolferMotion>(Load<int32_t>(target.rest + kMotionKind));
    if (flags[0] || golfsim::view::MotionLoops(kind)) return GOLFER_STATE_BUSY;  // until replaced
    return StepTimed(Load<uint32_t>(target.rest + kMotionStart), Ms(golfsim::view::MotionSeconds(kind)));
}

void BodyMotion::End() {
    const int kind = Load<int32_t>(target.rest + kMotionKind);
    if (target.body && flags[1] && target.body->GetMotionKind() == kind) target.body->StopMotion();
    flags[1] = 0;
}

// The ball held out and let go: the motion asked for, else a still moment.
GolferStates GolferDropMotion::Begin() {
    BodyMotion::Begin();
    return GOLFER_STATE_BUSY;
}
GolferStates GolferDropMotion::Update() {
    if (!flags[1]) return Begin();
    const auto kind = static_cast<GolferMotion>(Load<int32_t>(target.rest + kMotionKind));
    const float seconds = golfsim::view::MotionSeconds(kind);
    const uint32_t length = kind == GolferMotion::None || golfsim::view::MotionLoops(kind) ? kDropMs : Ms(seconds);
    return StepTimed(Load<uint32_t>(target.rest + kMotionStart), length);
}
void GolferDropMotion::End() { BodyMotion::End(); }

GolferMorphTarget::~GolferMorphTarget() = default;
GolferStates GolferMorphTarget::Begin() {
    Store<uint32_t>(words1, static_cast<uint32_t>(platform::Now()));
    return GOLFER_STATE_BUSY;
}
GolferStates GolferMorphTarget::Update() { return StepTimed(Load<uint32_t>(words1), kMorphMs); }
void GolferMorphTarget::End() {}

// words1: the body, then the start.
ShotSetupMotion::ShotSetupMotion(BodyC* body) { Store(words1, body); }
GolferStates ShotSetupMotion::Begin() {
    Store<uint32_t>(words1 + 8, static_cast<uint32_t>(platform::Now()));
    if (BodyC* body = Load<BodyC*>(words1)) {
        body->SetSwing(golfsim::view::kSwingAddress);
        body->PlayMotion(static_cast<int>(GolferMotion::Waggle), false);
    }
    return GOLFER_STATE_BUSY;
}
GolferStates ShotSetupMotion::Update() {
    return StepTimed(Load<uint32_t>(words1 + 8), Ms(golfsim::view::MotionSeconds(GolferMotion::Waggle)));
}

BodyMove::~BodyMove() { surfaces.RemoveAll(); }
