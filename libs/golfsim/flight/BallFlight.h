// Ball flight: launch, flight through the air, bounce and roll by lie.
// Positions and lengths are in inches (x right, y up, z down the line);
// the integration runs in metres and seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace golfsim::flight {

constexpr double kInchesPerMetre = 1.0 / 0.0254;
constexpr double kMetresPerInch = 0.0254;
constexpr double kMpsPerMph = 0.44704;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// The ground at a point, in inches; normal is a unit vector.
struct GroundSample {
    double height = 0;
    Vec3 normal{0, 1, 0};
    uint32_t lie = 0;  // LIE_* bits
};

// What the ball lands and rolls on. False means no ground there (treated
// as out of bounds).
class Ground {
public:
    virtual ~Ground() = default;
    virtual bool At(double xIn, double zIn, GroundSample* out) const = 0;
    // The highest the ground reaches anywhere (inches); false when unknown.
    virtual bool Top(double* heightIn) const {
        (void)heightIn;
        return false;
    }
    // The steepest the ground gets anywhere: the most its height can change
    // per unit of horizontal distance; false when unknown.
    virtual bool MaxSlope(double* rise) const {
        (void)rise;
        return false;
    }
    // Obstacles standing on the ground (trees' canopies): the highest any
    // reaches (inches); false when there are none.
    virtual bool ObstacleTop(double* heightIn) const {
        (void)heightIn;
        return false;
    }
    // Whether a point (inches) is inside an obstacle.
    virtual bool InObstacle(double xIn, double yIn, double zIn) const {
        (void)xIn, (void)yIn, (void)zIn;
        return false;
    }
};

// A plane through the origin height with a constant slope: height rises by
// slopeX inches per inch along x and slopeZ along z. One lie everywhere.
class PlaneGround : public Ground {
public:
    PlaneGround(uint32_t lie, double height = 0, double slopeX = 0, double slopeZ = 0)
        : lie_(lie), height_(height), slopeX_(slopeX), slopeZ_(slopeZ) {}
    bool At(double xIn, double zIn, GroundSample* out) const override;
    bool Top(double* heightIn) const override;
    bool MaxSlope(double* rise) const override;

private:
    uint32_t lie_;
    double height_, slopeX_, slopeZ_;
};

struct Launch {
    double ballSpeedMph = 0;
    double launchDeg = 0;     // above the horizontal
    double spinRpm = 0;       // backspin
    double directionDeg = 0;  // left/right of +z, positive to the right (+x)
    // Tilt of the spin axis seen from behind the ball: positive tips the
    // lift to the right, so the ball curves right (a right-hander's fade).
    double spinAxisDeg = 0;
};

// The hole's cup, and how fast a rolling ball may cross it and still drop:
// captureSpeed through the centre, less off it, nothing at the rim.
struct Cup {
    Vec3 centre;             // inches
    double radius = 2.125;   // inches (4.25 in across)
};
constexpr double kCaptureSpeed = 1.63;  // m/s, the fastest a ball through the centre still drops
constexpr double kLipOutKeep = 0.8;     // share of its speed a ball keeps riding over the cup

enum class CupPass { None, Holed, LippedOut };
// A ball rolling one step from (x, z) to (nx, nz) at velocity (vx, vz), by a
// cup centred at (cx, cz) with this radius (metres, m/s): None when the step
// stays outside the cup; Holed when the ball is no faster than
// captureSpeed * sqrt(1 - (b / radius)^2), b the offset of its line from the
// centre; LippedOut otherwise. along: the share of the step taken when the
// ball reached the cup.
CupPass PassCup(double x, double z, double nx, double nz, double vx, double vz, double cx, double cz, double radius,
                double captureSpeed, double* along);

struct FlightConfig {
    double airDensity = 1.2;  // kg/m^3
    double stimp = 10;        // green speed, feet
    int roughLength = 2;      // 1 short .. 3 long
    int greenCondition = 3;   // 1 very soft .. 5 very firm
    double dt = 0.001;        // s
    int maxSteps = 120000;    // air and ground together
    int trailEvery = 10;      // keep one trail point per so many steps
    // Coarser settings for estimates: the long step in the air (s), the
    // longest roll step (s) and how far (inches) a rolling ball goes on one
    // ground sample. Each at least dt; refused above 0.1 s or 100 inches.
    double airStep = 0.010;
    double rollStep = 0.010;
    double rollSpacing = 1.0;
    // The cup a rolling ball drops into by the putt's rule (none: the ball
    // only rolls on). A ball in the air passes over it.
    std::optional<Cup> cup;
    double captureSpeed = kCaptureSpeed;
};

enum class Finish {
    Rest,         // came to rest on the ground
    Water,        // landed or rolled into water
    OutOfBounds,  // landed or rolled out of bounds (or off the ground)
    Plugged,      // buried where it landed in a bunker
    StepLimit,    // ran out of steps; position is where it got to
    Holed,        // rolled into the cup (rest is its centre)
};

struct FlightResult {
    bool ok = false;
    std::string error;  // why the launch was refused
    Finish finish = Finish::Rest;
    Vec3 landing;       // first contact, inches
    Vec3 rest;          // final position, inches
    uint32_t restLie = 0;
    double carry = 0;   // horizontal start-to-landing, inches
    double peak = 0;    // highest point above the start height, inches
    double total = 0;   // horizontal start-to-rest, inches
    double airTime = 0; // seconds
    int bounces = 0;
    int obstacleHits = 0;  // times the ball flew into an obstacle
    bool lippedOut = false;  // rolled across the cup too fast at least once
    std::vector<Vec3> trail;  // inches, from the start to the rest point
};

// Drag and lift coefficients for a spin ratio (surface speed / ball speed).
double DragCoefficient(double spinRatio);
double LiftCoefficient(double spinRatio);

// Rolling deceleration (m/s^2) on a lie; the green's follows the stimp, the
// rough's its length (1 short .. 3 long).
double RollDeceleration(uint32_t lie, double stimp, int roughLength = 2);

// Horizontal pull (x, z; m/s^2) of the slope on a rolling ball.
Vec3 SlopeAcceleration(const Vec3& normal);

// Flies the ball from start (inches) with the wind (mph, x/z used) over the
// ground. Non-finite or out-of-range input is refused (ok false).
FlightResult Simulate(const Launch& launch, const Vec3& start, const Vec3& windMph,
                      const Ground& ground, const FlightConfig& config = {});

}  // namespace golfsim::flight
