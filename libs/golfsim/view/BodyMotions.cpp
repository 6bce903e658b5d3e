#include "libs/golfsim/view/BodyMotions.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "engine/GolferBody.h"
#include "libs/golfsim/script/ScriptTable.h"

namespace golfsim::view {
namespace {

struct NamedMotion {
    const char* name;
    GolferMotion motion;
};

// The motions the golfer scripts and the menus ask for by name.
constexpr NamedMotion kNamed[] = {
    {"Menu Stance", GolferMotion::IdleShift},
    {"IntroWave", GolferMotion::IntroWave},
    {"IntroWaveLeft", GolferMotion::IntroWave},
    {"IntroStretch", GolferMotion::IntroPractice},
    {"IntroTwirl", GolferMotion::IntroTwirl},
    {"IntroPractice", GolferMotion::IntroPractice},
    {"AddressFull", GolferMotion::Waggle},
    {"AddressPutt", GolferMotion::Waggle},
    {"AddressWaggle", GolferMotion::Waggle},
    {"AddressLookTarget", GolferMotion::Waggle},
    {"StanceShuffle", GolferMotion::IdleShift},
    {"StepBack", GolferMotion::IdleShift},
    {"IdleLookAround", GolferMotion::IdleLook},
    {"IdleGloveTug", GolferMotion::IdleStretch},
    {"WaitLean", GolferMotion::IdleShift},
    {"WaitArmsFolded", GolferMotion::IdleLook},
    {"Despair", GolferMotion::ReactBad},
    {"Frustration", GolferMotion::ReactBad},
    {"Relax", GolferMotion::None},
    {"WatchFlight", GolferMotion::IdleLook},
    {"FistPump", GolferMotion::ReactGood},
    {"ArmsRaised", GolferMotion::ReactGood},
    {"CapTip", GolferMotion::ReactGood},
};
constexpr int kNamedCount = static_cast<int>(sizeof kNamed / sizeof kNamed[0]);

// The last part of a name with a folder prefix.
const char* BaseName(const char* name) {
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    return base;
}

int Find(const char* name) {
    if (!name) return -1;
    const char* base = BaseName(name);
    for (int i = 0; i < kNamedCount; ++i)
        if (strcasecmp(kNamed[i].name, base) == 0) return i;
    return -1;
}

// A script's response by its number (responses are numbered situation by situation).
const script::ResponseDef* ResponseOf(const script::ScriptTable::Slot& s, int number) {
    for (size_t k = 0; k < s.def.situations.size() && k < s.firstResponse.size(); ++k) {
        const int first = s.firstResponse[k];
        const auto& rs = s.def.situations[k].responses;
        if (number >= first && number < first + static_cast<int>(rs.size()))
            return &rs[static_cast<size_t>(number - first)];
    }
    return nullptr;
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

GolferMotion MotionNamed(const std::string& name) {
    const int i = Find(name.c_str());
    return i >= 0 ? kNamed[i].motion : GolferMotion::None;
}

int MotionNumberNamed(const char* name) {
    const int i = Find(name);
    return i < 0 ? -1 : kMotionCatalogue + i;
}

GolferMotion MotionOfNumber(int number) {
    if (number >= kMotionCatalogue) {
        const int i = number - kMotionCatalogue;
        return i < kNamedCount ? kNamed[i].motion : GolferMotion::None;
    }
    if (number < 0) return GolferMotion::None;
    // A response of a golfer script: the slot that answered with it last
    // is asked first, then any golfer script holding a motion at that number.
    script::ScriptTable* table = script::CurrentTable();
    if (!table) return GolferMotion::None;
    GolferMotion found = GolferMotion::None;
    bool foundLast = false;
    for (int slot = 0; slot < table->Count(); ++slot) {
        script::ScriptTable::Slot* s = table->Get(slot);
        if (!s || s->def.kind != script::ScriptKind::Golfer) continue;
        const script::ResponseDef* r = ResponseOf(*s, number);
        if (!r || r->kind != script::ResponseKind::Motion) continue;
        const bool last = s->lastResponse == number;
        if (foundLast && !last) continue;
        found = MotionNamed(r->text);
        foundLast = last;
    }
    return found;
}

float SwingAtSeconds(float t) {
    if (!std::isfinite(t) || t <= 0.0f) return kSwingAddress;
    if (t < kBackswingSeconds) {
        // Slow away, quicker to the top.
        const float k = t / kBackswingSeconds;
        return kSwingTop * (k * k * (3.0f - 2.0f * k));
    }
    t -= kBackswingSeconds;
    if (t < kDownswingSeconds) {
        // Gathering speed into the ball.
        const float k = t / kDownswingSeconds;
        return kSwingTop + (kSwingImpact - kSwingTop) * k * k;
    }
    return FollowThrough(t - kDownswingSeconds);
}

float FollowThrough(float s) {
    if (!std::isfinite(s) || s <= 0.0f) return kSwingImpact;
    const float k = Clamp01(s / kThroughSeconds);
    // Fast through the ball, slowing into the finish.
    return kSwingImpact + (kSwingFinish - kSwingImpact) * (1.0f - (1.0f - k) * (1.0f - k));
}

FigureChoice ChooseFigure(const FigureState& s) {
    FigureChoice c;
    auto played = [](GolferMotion m, float t) {
        return m != GolferMotion::None && (MotionLoops(m) || (t >= 0.0f && t < MotionSeconds(m)));
    };
    if (s.meterRunning) {
        c.pose = GolferPose::Swing;
        c.swing = std::isfinite(s.meterSwing) ? std::clamp(s.meterSwing, kSwingAddress, kSwingFinish) : kSwingAddress;
        return c;
    }
    if (s.inFlight) {
        c.pose = GolferPose::Swing;
        c.swing = FollowThrough(s.sinceLaunch);
        return c;
    }
    if (s.atRest) {
        // The finish held a moment, then the reaction; standing after it.
        const float t = s.sinceRest - kReactionDelaySeconds;
        if (t < 0.0f) {
            c.pose = GolferPose::Swing;
            c.swing = kSwingFinish;
            return c;
        }
        const GolferMotion react = s.goodShot ? GolferMotion::ReactGood : GolferMotion::ReactBad;
        if (played(react, t)) {
            c.motion = react;
            c.motionTime = t;
        }
        return c;
    }
    if (s.walking) {
        c.motion = GolferMotion::Walk;
        c.motionTime = std::max(0.0f, std::isfinite(s.walkSeconds) ? s.walkSeconds : 0.0f);
        return c;
    }
    if (s.addressing) {
        c.pose = GolferPose::Swing;
        c.swing = kSwingAddress;
        // A waggle as it settles over the ball; then what the scripts ask
        // at address (another waggle).
        if (played(GolferMotion::Waggle, s.sinceAddress)) {
            c.motion = GolferMotion::Waggle;
            c.motionTime = s.sinceAddress;
        } else if (s.asked == GolferMotion::Waggle && played(GolferMotion::Waggle, s.sinceAsked)) {
            c.motion = GolferMotion::Waggle;
            c.motionTime = s.sinceAsked;
        }
        return c;
    }
    if (s.asked != GolferMotion::Waggle && played(s.asked, s.sinceAsked) && !MotionLoops(s.asked)) {
        c.motion = s.asked;
        c.motionTime = s.sinceAsked;
    }
    return c;
}

int BodyStateOf(const FigureChoice& c, bool* motionDone) {
    if (motionDone) *motionDone = true;
    if (c.motion == GolferMotion::Walk) return GOLFERBODY_STATE_WALKING;
    if (c.pose == GolferPose::Swing) return c.swing > kSwingAddress ? GOLFERBODY_STATE_SWINGING : GOLFERBODY_STATE_ADDRESS;
    switch (c.motion) {
        case GolferMotion::ReactGood:
        case GolferMotion::ReactBad: return GOLFERBODY_STATE_REACTING;
        case GolferMotion::None: return GOLFERBODY_STATE_IDLE;
        default:
            if (motionDone) *motionDone = false;
            return GOLFERBODY_STATE_MOTION;
    }
}

}  // namespace golfsim::view
