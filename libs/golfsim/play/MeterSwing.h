// A human golfer's swing through the three-click meter: the readings give
// the power and the direction error, the interaction loop takes the
// player's clicks from the message queue, and the swing record is filled
// for the peers.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/SwingInfo.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/Shot.h"

class CPlayer;
class TriClickMeter;

namespace golfsim::play {

// Reading the meter.
// Direction error per percent the accuracy marker was off 0: an early click
// (marker still above 0) hooks to the left, a late one slices to the right.
constexpr double kErrorDegPerPercent = 0.5;
constexpr double kPuttErrorDegPerPercent = 0.25;
// The accuracy marker ran out below the bar with no click: a big slice.
constexpr double kMissedDirectionErrorDeg = 20.0;
// A power reading below this never reaches the ball: a whiff.
constexpr double kMinPowerPercent = 1.0;

// The swing the meter's readings give for the planned shot (club and aim).
// Full shots: power = reading / 100 x plan.power, held to 0..Clubs::kMaxPower.
// Putts: power = reading / 100 and the putt speed = that x plan.puttSpeedMps.
// A missed power click (the marker reached the top) is a full swing: the
// marker's top reading stands and the accuracy click still counts.
// A meter that has not finished, or a power reading under kMinPowerPercent,
// gives a missed ball.
SwingResult FromMeter(const TriClickMeter& meter, const ShotPlan& plan);

// One frame of the interaction: the program draws and presents (and a
// fixed-step clock moves on).
class SwingIO {
public:
    virtual ~SwingIO() = default;
    virtual void Frame() = 0;
    // Before each frame: the meter as it stands (the figure can follow it).
    virtual void MeterShown(const TriClickMeter& meter) { (void)meter; }
};

// Where the golfer's swing is for the meter, as view::Golfer::swing: at
// address until the swing starts, to the top of the backswing as the marker
// rises (a full backswing at 100 %), down towards impact as it falls from
// the power set to 0 and below, never reaching it (the ball's first frame
// of flight shows impact), and the finish once the meter is done.
float SwingPhaseFor(const TriClickMeter& meter);
// The club just short of the ball at the accuracy point, and the nearest it
// comes before the ball leaves (at the marker's lowest).
constexpr float kSwingApproach = 0.68f;
constexpr float kSwingLastBefore = 0.695f;

// The program's frames: the display side's hook draws and presents one
// frame; a fixed-step clock is advanced by its step, a real clock is let run.
void SetSwingFrameHook(std::function<void()> hook);
SwingIO& ProgramSwingIO();

// Safety bound of RunMeterSwing (the meter waits for its first click as long
// as the player likes).
constexpr long kMaxMeterPasses = 10'000'000;

// Runs the meter from a new swing until it has finished: each pass one frame,
// then the player's clicks (left button down or double-click, space key
// pressed) from the queue, then the marker is stepped. Other keyboard and
// mouse messages are taken and dropped. True when the swing was played out;
// false when a quit message came (it is posted again for the main loop) or
// the pass bound ran out; the meter is then finished where it stood.
bool RunMeterSwing(SwingIO& io, TriClickMeter& meter, CPlayer* player = nullptr,
                   long maxPasses = kMaxMeterPasses);

// Bits of SWINGINFO_MSG::flags.
constexpr uint32_t kSwingMissedBall = 0x1;
constexpr uint32_t kSwingPutt = 0x2;

// A putt's speed (m/s) in the swing record's data bytes; 0 when the record
// holds none that is finite and positive.
void StorePuttSpeed(SWINGINFO_MSG* rec, double mps);
double ReadPuttSpeed(const SWINGINFO_MSG& rec);

// A computer golfer's power attribute in the swing record's data bytes, so a
// peer that does not have the golfer's abilities launches its ball alike; 0
// when the record holds none that is finite and positive.
void StorePowerAttr(SWINGINFO_MSG* rec, double powerAttr);
double ReadPowerAttr(const SWINGINFO_MSG& rec);

// The golfer's launch figures in the swing record's data bytes (power as
// StorePowerAttr's, recovery, equipment), so a peer launches the ball as
// this program does. Read: false, leaving out alone, for a record without
// them (an older program's).
void StoreGolfer(SWINGINFO_MSG* rec, const GolferProfile& golfer);
bool ReadGolfer(const SWINGINFO_MSG& rec, GolferProfile* out);

// Fills the record from the swing: club, shot type, power (share of a full
// swing), accuracy (the direction error in degrees, positive right), aim
// (degrees, as the plan), spin (rpm) and loft (degrees) of the launch, the
// flags, and where the ball was struck (inches). Everything else is zero.
void FillSwingRecord(SWINGINFO_MSG* record, const SwingResult& swing, const flight::Launch& launch,
                     const flight::Vec3& ball, int shotType);

// The mouse-swing figures of a full swing from the meter's readings: the
// backswing's length is the power (strokeY = power share), the tempo the
// power share too (1 at a full swing), and the direction error e (degrees,
// positive right) gives the path (2 e), the face (e / 20) and the
// backswing's lean (e / 15). speed is the club head's (ball speed / 1.45).
// Every figure is finite and held to a sane range.
void FillOrvaneRecord(OrvaneInfo* record, const SwingResult& swing, double ballSpeedMph);

// The human swing of PlayerCommand::Swing: runs the player's click meter (a
// meter of its own when the player shows none), fills the player's swing
// record and calls cb->OnSwingMessage() once the record is ready (not at all
// when cb is null or the swing was abandoned by a quit). The golfer's own
// errors (ApplyGolfer, GolferProfile.h) are drawn from the stream of
// shotSeed; the record carries the swing as they leave it and the golfer's
// launch figures (StoreGolfer). True when the ball was hit; a whiff or a
// club the table does not know is a missed ball.
bool HumanSwing(CPlayer* player, SwingMessageCallBackC* cb, SwingIO& io, const ShotPlan& plan, SwingResult* out,
                const GolferProfile& golfer, uint64_t shotSeed);
// A tour player's swing with the power attribute (1 = tour player).
bool HumanSwing(CPlayer* player, SwingMessageCallBackC* cb, SwingIO& io, const ShotPlan& plan, SwingResult* out,
                double powerAttr = 1.0);

}  // namespace golfsim::play
