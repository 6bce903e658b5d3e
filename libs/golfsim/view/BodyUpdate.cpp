// Body updates of a golfer's body.
#include "engine/BodyUpdate.h"

BodyUpdate::~BodyUpdate() = default;

// PLACEHOLDER: bodies are not animated yet, so every update ends as soon as it
// starts: Begin and Update answer done and End has nothing to finish.
GolferStates BodyUpdate::Begin() { return GOLFER_STATE_DONE; }
GolferStates BodyUpdate::Update() { return GOLFER_STATE_DONE; }
void BodyUpdate::End() {}
bool BodyUpdate::AutoDelete() { return true; }
void BodyUpdate::UpdateAsyncData(Animator*) {}

GolferSwing::~GolferSwing() = default;
GolferStates GolferSwing::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferSwing::Update() { return GOLFER_STATE_DONE; }
void GolferSwing::End() {}

GolferStates GolferHumanSwing::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferHumanSwing::Update() { return GOLFER_STATE_DONE; }

GolferStates GolferReplaySwing::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferReplaySwing::Update() { return GOLFER_STATE_DONE; }
void GolferReplaySwing::End() {}

GolferFlushSwingRam::~GolferFlushSwingRam() = default;
GolferStates GolferFlushSwingRam::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferFlushSwingRam::Update() { return GOLFER_STATE_DONE; }

GolferStates BodyRotate::Begin() { return GOLFER_STATE_DONE; }
GolferStates BodyRotate::Update() { return GOLFER_STATE_DONE; }
void BodyRotate::End() {}

GolferStates GolferImpact::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferImpact::Update() { return GOLFER_STATE_DONE; }
void GolferImpact::End() {}

BodyMotion::BodyMotion(BodyC* body, int motionNumber, bool flag) {
    motion = static_cast<uint32_t>(motionNumber);
    target.body = body;
    flags[0] = flag ? 1 : 0;
}
BodyMotion::~BodyMotion() = default;
GolferStates BodyMotion::Begin() { return GOLFER_STATE_DONE; }
GolferStates BodyMotion::Update() { return GOLFER_STATE_DONE; }
void BodyMotion::End() {}

GolferStates GolferDropMotion::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferDropMotion::Update() { return GOLFER_STATE_DONE; }
void GolferDropMotion::End() {}

GolferMorphTarget::~GolferMorphTarget() = default;
GolferStates GolferMorphTarget::Begin() { return GOLFER_STATE_DONE; }
GolferStates GolferMorphTarget::Update() { return GOLFER_STATE_DONE; }
void GolferMorphTarget::End() {}

GolferStates ShotSetupMotion::Begin() { return GOLFER_STATE_DONE; }
GolferStates ShotSetupMotion::Update() { return GOLFER_STATE_DONE; }

BodyMove::~BodyMove() { surfaces.RemoveAll(); }
