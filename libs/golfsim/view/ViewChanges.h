// The course view drawn by parts: what moves in a scene, whether it moved
// between two scenes seen from the same camera, and the areas of the view
// to draw again over the kept still picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"

namespace golfsim::view {

struct Scene;

// What moves, one thing at a time, in the order drawn over the still
// picture: shadows, swaying trees, a moving gallery, the flag, the trail,
// the balls and the golfers. A ball is seen or hidden as a whole by the
// ground at its centre, so the figures come after it: a body in front
// hides it pixel by pixel.
enum class MovingKind : uint8_t { Shadow, Tree, Spectator, Flag, Trail, Ball, Golfer };
struct MovingThing {
    MovingKind kind;
    uint32_t index;
    RECT rect{0, 0, 0, 0};  // the bounds of the pixels it drew last
    bool drawn = false;     // drawn again this time
};

// The things of a scene that move; swaying: the trees that sway, by index;
// spectators: the gallery's size.
void ListMoving(const Scene& scene, const std::vector<uint32_t>& swaying, size_t spectators,
                std::vector<MovingThing>* out);
// Whether a thing may look otherwise in now than in was (same camera and still part).
bool MovedBetween(const MovingThing& thing, const Scene& was, const Scene& now);
// Everything the still picture shows is the same in both: the scene but what moves.
bool SameStill(const Scene& a, const Scene& b);

bool Overlap(const RECT& a, const RECT& b);
bool Within(const RECT& inner, const RECT& outer);

// The areas of a width x height view to draw again.
class ChangedAreas {
public:
    ChangedAreas(int width, int height) : w_(width), h_(height) {}
    // An area, padded and cut to the view (an empty one is left out).
    void Add(RECT r, int pad);
    // The first areas: rain falling over all of it; else the clouds where
    // they were and are (when they moved), where things gone were, and
    // where things that moved were (a little wider, so that most stay
    // within). next takes the rects of the things it shares with was, and
    // is marked drawn where it moved or is new.
    void Begin(const std::vector<MovingThing>& was, const Scene& wasScene, const Scene& scene,
               const std::vector<RECT>* cloudsWere, const std::vector<RECT>* cloudsNow,
               std::vector<MovingThing>* next);
    // The areas apart (overlapping ones joined); things that lie over one
    // marked drawn and their rects added, until none is left over. When the
    // areas cover the view, every thing is drawn.
    void Grow(std::vector<MovingThing>* next);
    // Whether a rect lies within one of the areas.
    bool Holds(const RECT& r) const;
    bool All() const;
    const std::vector<RECT>& Areas() const { return areas_; }

    static constexpr int kPad = 4;

private:
    int w_, h_;
    std::vector<RECT> areas_;
};

}  // namespace golfsim::view
