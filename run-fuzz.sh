#!/usr/bin/env bash
# Builds the fuzz programs (clang, libFuzzer, address and undefined-behaviour
# sanitizers; in the sanitizer build, build/asan, whose objects the sanitizer
# tests share) and runs each on its seed corpus for the given seconds (default
# 60). Fails when any program crashes, leaks or times out.
#   ./run-fuzz.sh [seconds per target]
# Seeds: build/fuzz/corpus/<name> (written by each program), dictionary:
# fuzz/<name>.dict when there is one, growing corpus:
# build/fuzz/scratch/<name>, logs: build/fuzz/logs, failing inputs:
# build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [seconds per target]" >&2
    exit 2
fi
./scripts/install-deps.sh tests
./scripts/configure.sh asan >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

bin_dir="$PWD/build/asan/fuzz"
out="$PWD/build/fuzz"
rm -rf "$out/corpus" "$out/logs" "$out/tmp"
mkdir -p "$out/corpus" "$out/scratch" "$out/logs" "$out/artifacts"
# The programs make their temp folders here: in memory where the machine
# has a shared-memory folder, so the files a program writes for each input
# cost no disk writes (a synced write per input would allow a few hundred
# inputs a minute).
tmp="$out/tmp"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    tmp="$(mktemp -d /dev/shm/vo-fuzz.XXXXXX)"
else
    mkdir -p "$tmp"
fi
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"
unset VO_INPUT_SCRIPT VO_DEBUG_LOG

shopt -s nullglob
targets=("$bin_dir"/fuzz_*)
if ((${#targets[@]} == 0)); then
    echo "no fuzz programs built" >&2
    exit 1
fi
# One program per core, at least two at a time: each is single-threaded.
jobs_max="$(nproc)"
((jobs_max >= 2)) || jobs_max=2
run_one() {
    local bin="$1" target name log rc execs
    target="${bin##*/}"
    name="${target#fuzz_}"
    log="$out/logs/$target.log"
    if ! VO_FUZZ_SEED_DIR="$out/corpus/$name" "$bin" >"$out/logs/$target.seeds.log" 2>&1; then
        {
            echo "=== $target: writing seeds failed"
            tail -20 "$out/logs/$target.seeds.log"
        } >&2
        echo "$target: seeds failed" >"$out/logs/$target.result"
        return
    fi
    mkdir -p "$out/scratch/$name"
    cp "$out/corpus/$name"/. "$out/scratch/$name"/ -r
    # A program's dictionary (fuzz/<name>.dict), when it has one.
    local dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="$PWD/fuzz/$name.dict")
    echo "=== $target (${seconds}s)"
    rc=0
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$out/artifacts/$target-" "$out/scratch/$name" >"$log" 2>&1 || rc=$?
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
    if ((rc == 0)) && [ -n "$execs" ]; then
        echo "$target: $execs execs, ok" >"$out/logs/$target.result"
    else
        echo "$target: ${execs:-0} execs, FAILED (exit $rc, log $log)" >"$out/logs/$target.result"
        grep -E 'ERROR: |SUMMARY: |Test unit written|runtime error' "$log" | head -20 >&2 || true
    fi
}
ran=()
for bin in "${targets[@]}"; do
    [ -x "$bin" ] || continue
    while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || true; done
    run_one "$bin" &
    ran+=("${bin##*/}")
done
wait
summary=()
failed=0
for target in "${ran[@]}"; do
    line="$(cat "$out/logs/$target.result" 2>/dev/null || echo "$target: no result, FAILED")"
    summary+=("$line")
    [[ "$line" == *", ok" ]] || failed=1
done
echo "=== fuzz summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit "$failed"
