// The three-click swing meter and its picture.
#include "engine/CourseFrames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "platform/framebuffer.h"
#include "libs/uianim/PixelMath.h"

namespace {

using pixelmath::Trunc;

constexpr float kZone = 3.0f;  // the accuracy zone: -3 % .. 3 %


}  // namespace

// ---- SwingMeterFrame --------------------------------------------------------------------

SwingMeterFrame::SwingMeterFrame(const CPoint& point, float s)
    : marker(0.0f), power(0.0f), direction(0.0f), parts{}, captions{} {
    float sc = std::isfinite(s) && s > 0.0f ? s : 1.0f;
    rect.SetRect(point.x, point.y, point.x + Trunc(kBaseWidth * sc), point.y + Trunc(kBaseHeight * sc));
    parts[PART_FACE].color = 0xFF202830u;
    parts[PART_BAR].color = 0xFF505860u;
    parts[PART_ZONE].color = 0xFF40C040u;
    parts[PART_POWER].color = 0xFFE08020u;
    parts[PART_MARKER].color = 0xFFFFFFFFu;
    parts[PART_DIRECTION].color = 0xFFE02020u;
    parts[PART_FACE].visible = parts[PART_BAR].visible = parts[PART_ZONE].visible = 1;
    parts[PART_MARKER].visible = 1;
    Layout();
}

int SwingMeterFrame::PercentToX(float percent) const {
    int pad = std::max(1, rect.Height() / 6);
    int barWidth = std::max(1, rect.Width() - 2 * pad);
    float p = std::clamp(percent, kLowest, kHighest);
    return rect.left + pad + Trunc((p - kLowest) / (kHighest - kLowest) * static_cast<float>(barWidth));
}

void SwingMeterFrame::Layout() {
    int pad = std::max(1, rect.Height() / 6);
    parts[PART_FACE].rect = rect;
    CRect bar(rect.left + pad, rect.top + pad, rect.right - pad, rect.bottom - pad);
    parts[PART_BAR].rect = bar;
    parts[PART_ZONE].rect.SetRect(PercentToX(-kZone), bar.top, PercentToX(kZone), bar.bottom);
    int zero = PercentToX(0.0f);
    int top = PercentToX(power);
    parts[PART_POWER].rect.SetRect(std::min(zero, top), bar.top + bar.Height() / 4, std::max(zero, top),
                                   bar.bottom - bar.Height() / 4);
    int mx = PercentToX(marker);
    parts[PART_MARKER].rect.SetRect(mx - 1, rect.top, mx + 1, rect.bottom);
    int dx = PercentToX(direction);
    parts[PART_DIRECTION].rect.SetRect(dx - 1, bar.top, dx + 1, bar.bottom);
}

void SwingMeterFrame::SetReadings(float m, float p, bool powerShown, float d, bool directionShown) {
    marker = std::isfinite(m) ? m : 0.0f;
    power = std::isfinite(p) ? p : 0.0f;
    direction = std::isfinite(d) ? d : 0.0f;
    parts[PART_POWER].visible = powerShown ? 1 : 0;
    parts[PART_DIRECTION].visible = directionShown ? 1 : 0;
    Layout();
    changed = true;
}

bool SwingMeterFrame::Move(int x, int y, int) {
    if (rect.left == x && rect.top == y) return false;
    rect.MoveToXY(x, y);
    Layout();
    changed = true;
    return true;
}

bool SwingMeterFrame::Size(float w, float h) {
    int iw = Trunc(w), ih = Trunc(h);
    if (iw <= 0 || ih <= 0) return false;
    if (rect.Width() == iw && rect.Height() == ih) return false;
    rect.right = rect.left + iw;
    rect.bottom = rect.top + ih;
    Layout();
    changed = true;
    return true;
}

CRect& SwingMeterFrame::Draw(Animator* animator) {
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (!target || !(fade > 0.0f)) return rect;
    uint32_t alpha = static_cast<uint32_t>(std::lround(255.0f * fade)) << 24;
    for (const MeterPart& part : parts) {
        if (!part.visible || part.rect.IsRectEmpty()) continue;
        target->FillBlend(part.rect, (part.color & 0x00FFFFFFu) | alpha);
    }
    wasDrawn = true;
    changed = false;
    return rect;
}

// ---- TriClickMeter ------------------------------------------------------------------------

TriClickMeter::TriClickMeter(const CRect* area, float s, CPoint point)
    : Animate(new SwingMeterFrame(point, s), kSortOrder, 0, 0),
      phase(PHASE_IDLE),
      origin(point),
      scale(std::isfinite(s) && s > 0.0f ? s : 1.0f),
      phaseStart(0),
      percents{0.0f, 0.0f},
      marker(0.0f),
      angle(0.0f),
      clicks(0),
      twoClick(false),
      meterArea(area ? *area : CRect()),
      width(frame->rect.Width()),
      height(frame->rect.Height()),
      mouse(nullptr),
      player(nullptr),
      reserved(0),
      powerSet(false),
      directionSet(false),
      shown(false),
      body(nullptr),
      missedPower(false),
      missedDirection(false),
      powerTime(0),
      directionTime(0) {
    ShowReadings();
}

void TriClickMeter::ClearReadings() {
    percents[0] = percents[1] = 0.0f;
    marker = 0.0f;
    angle = 0.0f;
    clicks = 0;
    powerSet = directionSet = false;
    missedPower = missedDirection = false;
    powerTime = directionTime = 0;
}

void TriClickMeter::ShowReadings() {
    if (SwingMeterFrame* f = GetMeterFrame())
        f->SetReadings(marker, powerSet ? percents[0] : std::max(0.0f, marker), phase >= PHASE_POWER,
                       percents[1], directionSet);
    Touch(true);
}

void TriClickMeter::StartPhase(Phase p) {
    phase = p;
    phaseStart = GetAccurateTickCount();
}

void TriClickMeter::AddTo(Animator* a) {
    Animate::AddTo(a);
    ShowReadings();
}

bool TriClickMeter::ForceDone(bool done) {
    bool was = Animate::ForceDone(done);
    if (done) ClearSwing();
    return was;
}

void TriClickMeter::SetNewSwing(MouseC* m, CPlayer* p) {
    mouse = m;
    player = p;
    ClearReadings();
    StartPhase(twoClick ? PHASE_POWER : PHASE_READY);
    ShowReadings();
}

void TriClickMeter::ClearSwing() {
    mouse = nullptr;
    player = nullptr;
    ClearReadings();
    phase = PHASE_IDLE;
    ShowReadings();
}

void TriClickMeter::ResetMeter() {
    if (phase == PHASE_IDLE) return;
    ClearReadings();
    StartPhase(twoClick ? PHASE_POWER : PHASE_READY);
    ShowReadings();
}

void TriClickMeter::FinishMeter() {
    if (phase == PHASE_IDLE || phase == PHASE_FINISHED) return;
    if (!powerSet) {
        percents[0] = std::clamp(marker, 0.0f, SwingMeterFrame::kHighest);
        powerSet = true;
        missedPower = true;
    }
    if (!directionSet) {
        percents[1] = std::clamp(phase == PHASE_DIRECTION ? marker : SwingMeterFrame::kLowest,
                                 SwingMeterFrame::kLowest, SwingMeterFrame::kHighest);
        directionSet = true;
        missedDirection = true;
    }
    phase = PHASE_FINISHED;
    ShowReadings();
}

bool TriClickMeter::Click() {
    uint32_t now = GetAccurateTickCount();
    switch (phase) {
        case PHASE_READY:
            StartPhase(PHASE_POWER);
            break;
        case PHASE_POWER:
            NextFrame(0.0f);
            if (phase != PHASE_POWER) return false;  // the marker ran out first
            percents[0] = marker;
            powerSet = true;
            powerTime = now - phaseStart;
            StartPhase(PHASE_DIRECTION);
            break;
        case PHASE_DIRECTION:
            NextFrame(0.0f);
            if (phase != PHASE_DIRECTION) return false;
            percents[1] = marker;
            directionSet = true;
            directionTime = now - phaseStart;
            phase = PHASE_FINISHED;
            break;
        default:
            return false;
    }
    ++clicks;
    ShowReadings();
    return true;
}

bool TriClickMeter::NextFrame(float) {
    float before = marker;
    uint32_t elapsed = GetAccurateTickCount() - phaseStart;
    float travelled = static_cast<float>(elapsed) * kRatePerMs;
    if (phase == PHASE_POWER) {
        marker = std::min(travelled, SwingMeterFrame::kHighest);
        if (travelled >= SwingMeterFrame::kHighest) {
            // No power click: full power, and the marker comes back.
            percents[0] = SwingMeterFrame::kHighest;
            powerSet = true;
            missedPower = true;
            powerTime = elapsed;
            StartPhase(PHASE_DIRECTION);
            marker = SwingMeterFrame::kHighest;
        }
    } else if (phase == PHASE_DIRECTION) {
        marker = percents[0] - travelled;
        if (marker <= SwingMeterFrame::kLowest) {
            marker = SwingMeterFrame::kLowest;
            percents[1] = SwingMeterFrame::kLowest;
            directionSet = true;
            missedDirection = true;
            directionTime = elapsed;
            phase = PHASE_FINISHED;
        }
    } else {
        return false;
    }
    angle = ComputeNewAngle();
    if (marker == before) return false;
    ShowReadings();
    return true;
}

float TriClickMeter::ComputeNewAngle() {
    return std::clamp(marker, SwingMeterFrame::kLowest, SwingMeterFrame::kHighest) / SwingMeterFrame::kHighest *
           std::numbers::pi_v<float>;
}

void TriClickMeter::MoveInRect(CPoint point) {
    int x = point.x, y = point.y;
    if (!meterArea.IsRectEmpty()) {
        x = std::clamp(x, meterArea.left, std::max(meterArea.left, meterArea.right - width));
        y = std::clamp(y, meterArea.top, std::max(meterArea.top, meterArea.bottom - height));
    }
    origin = CPoint(x, y);
    MoveAnim(x, y, 0);
}

bool TriClickMeter::PtInRect(const CPoint& point) { return frame && frame->rect.PtInRect(point); }
