#!/usr/bin/env bash
# Builds and runs every test: the normal build (gcc), then the address and
# undefined-behaviour sanitizer build (clang), then each fuzz program for a
# few seconds (so they keep building and running). The fuzz programs are
# linked from the sanitizer build's objects: two builds in all, not three.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh tests
echo "=== include floors ==="
python3 scripts/check-includes.py
jobs="$(nproc)"
# Two more test programs than cores: many end-to-end cases spend much of
# their time waiting (real-clock network rounds, time-outs, a second program),
# and the waits of one overlap the work of another.
test_jobs=$((jobs + 2))
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for preset in default asan; do
    echo "=== $preset build ==="
    ./scripts/configure.sh "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$test_jobs" | tee -a "$log"
done
echo "=== fuzz programs ==="
./run-fuzz.sh 3 | tee -a "$log"
# One closing line for both builds' test programs and the fuzz programs.
passed=$(( $(grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$log" | awk '{s+=$NF} END {print s+0}') +
           $(grep -cE '^fuzz_[a-z_]+: [0-9]+ execs, ok$' "$log") ))
echo "all: $passed passed, 0 failed"
