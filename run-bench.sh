#!/bin/sh
# Builds and runs the benchmarks (release build in build/bench): the drawing
# of a screen of controls, the course view against a frame clear, an
# engine-only round, an unwatched round through the round's shells, and
# whole-program frames of a watched hole, a frame of the course view with
# the full HUD against the course view alone, and the processor time of
# five seconds at rest on the real clock (idle main menu, tee at 1024x768,
# end-of-round card) beside a frame copy timed in the same run, and the heap
# over many rounds in one process. Arguments
# go to every benchmark program.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh tests
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVO_BUILD_BENCH=ON -DVO_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j4 --target frame_bench view_bench round_bench level_bench program_bench hud_bench rounds_bench
build/bench/bench/frame_bench "$@"
build/bench/bench/view_bench "$@"
build/bench/bench/round_bench "$@"
build/bench/bench/level_bench "$@"
build/bench/bench/hud_bench "$@"
build/bench/bench/rounds_bench "$@"
exec build/bench/bench/program_bench "$@"
