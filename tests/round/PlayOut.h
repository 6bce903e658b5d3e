// Plays a started round to its end the way the engine-only simulation does:
// every hole started, played shot by shot and finished. Each hole must end
// within its stroke limit and no ball may ever lie below the ground.
#pragma once

#include <gtest/gtest.h>

#include "libs/golfsim/play/Round.h"

namespace roundtest {

// The number of holes played; stops early (with a failure) on a hole that does not end.
inline int PlayOut(golfsim::play::Round& round, int maxStrokes, int holesWanted) {
    int holes = 0;
    while (!round.IsEndOfRound() && holes < holesWanted) {
        EXPECT_TRUE(round.StartHole());
        int steps = 0;
        while (round.PlayHole()) {
            // Each golfer's strokes, penalty replays among them, and a step to spare.
            if (++steps > round.NumGolfers() * (maxStrokes + 2) + 4) {
                ADD_FAILURE() << "hole " << round.HoleNumber() << " did not end";
                return holes;
            }
            for (int g = 0; g < round.NumGolfers(); ++g) {
                const auto& b = round.GetGolfer(g)->ball;
                golfsim::flight::GroundSample gs;
                EXPECT_TRUE(round.HoleGround().At(b.x, b.z, &gs));
                EXPECT_GE(b.y, gs.height - 1e-6) << "hole " << round.HoleNumber() << " golfer " << g;
            }
        }
        EXPECT_TRUE(round.IsHoleOver());
        EXPECT_EQ(round.IsLastHole(), holes == holesWanted - 1);
        EXPECT_TRUE(round.FinishHole());
        ++holes;
    }
    return holes;
}

}  // namespace roundtest
