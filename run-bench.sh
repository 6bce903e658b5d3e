#!/bin/sh
# Builds and runs the benchmarks (release build in build/bench): the course
# view's frame, then the engine's 18-hole round. Arguments go to both.
set -e
cd "$(dirname "$0")"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVO_BUILD_BENCH=ON -DVO_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j4 --target frame_bench round_bench
build/bench/bench/frame_bench "$@"
build/bench/bench/round_bench "$@"
