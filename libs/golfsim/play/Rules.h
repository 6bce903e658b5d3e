// The rules of golf for relief: where a ball out of water, out of an
// unplayable lie or out of ground the course marks for free relief is to be
// dropped, and whether a dropped ball came to rest where it may be played.
// Lengths in inches; the ground and the pin of the hole being played.
#pragma once

#include <cstdint>

#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Shot.h"

namespace golfsim::play::rules {

// A club length: the longest club but the putter.
constexpr double kClubLength = 45.0;

enum class Relief : uint8_t {
    None,
    Water,         // one stroke: back on the line from the hole through the margin point
    LateralWater,  // one stroke: also within two club lengths of the margin point
    Unplayable,    // one stroke: stroke and distance, two club lengths, back on the line
    Free,          // no stroke: one club length from the nearest point of relief
};

// Lies a ball may be dropped on, and lies that refuse a drop.
bool Droppable(uint32_t lie);
// The relief a ball at rest on this lie must take (None: play it as it lies).
Relief ReliefForLie(uint32_t lie);
// The penalty strokes of a relief.
int PenaltyOf(Relief kind);

// Where a relief's ball may come to rest.
struct ReliefArea {
    Relief kind = Relief::None;
    Vec3 reference;   // water: where the ball last crossed the margin; unplayable: the ball; free: the nearest point of relief
    Vec3 pin;
    double radius = 0;  // around the reference; 0: back on the line only
    bool backOnLine = false;
    bool strokeAndDistance = false;  // unplayable: the last stroke's spot is an option
    Vec3 lastStroke;
};

// The area of a relief taken from ball (the margin point for water, the
// ball's spot otherwise); false when the ground offers no relief at all
// (free relief with no point of relief).
bool AreaFor(Relief kind, const Vec3& ball, const Vec3& lastStroke, const Vec3& pin, const flight::Ground& ground,
             ReliefArea* out);

// Whether a ball may be dropped at (or rest at) p for the area, with the
// centre of the drop (the spot where it struck the ground): droppable,
// no nearer the hole than the reference, inside the area and within one
// club length of the spot on the line.
bool MayRestAt(const ReliefArea& area, const flight::Ground& ground, const Vec3& spot, const Vec3& p);
// The spot the golfer asked for brought into the area: itself when it may
// be dropped there, else the nearest spot of the area that may. False when
// the area has none within reach.
bool SpotFor(const ReliefArea& area, const flight::Ground& ground, const Vec3& want, Vec3* spot, uint32_t* lie);
// The spot a relief drops at when nobody chooses: on the line a club length
// behind its first droppable point (water), the first droppable point of the
// area farthest from the hole (lateral, unplayable), the nearest point of
// relief (free).
bool DefaultSpot(const ReliefArea& area, const flight::Ground& ground, Vec3* spot, uint32_t* lie);
// Direction of the line from the hole back through the reference (radians
// from +z towards +x); where the drop zone lies.
double LineDirection(const ReliefArea& area);
// Whether the line behind the reference holds a droppable spot `back`
// inches further out.
bool BackOnLineAt(const ReliefArea& area, const flight::Ground& ground, double back);

// Where a ball dropped at spot comes to rest: a short roll (under a club
// length) whose direction and length follow from the spot and the drop's
// number, so every machine rolls it alike.
Vec3 RollOfDrop(const Vec3& spot, int drop);

}  // namespace golfsim::play::rules
