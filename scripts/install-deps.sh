#!/usr/bin/env bash
# Installs the Debian packages that are missing for one group:
#   game   what building and running the game needs (run-game.sh)
#   tests  the game's packages and those of the tests, benchmarks and fuzz
#          programs: GoogleTest, Google Benchmark, Xvfb, ImageMagick, clang
#          with libFuzzer and the sanitizers' runtimes, lld (links the
#          sanitizer build), llvm-symbolizer (names the lines in sanitizer
#          reports) (run-tests.sh, run-bench.sh, run-fuzz.sh)
#   ./scripts/install-deps.sh [game|tests]     (default: tests)
# When another package manager holds apt's lock (a desktop's automatic
# updates at first start), apt waits for it up to VO_APT_LOCK_WAIT seconds
# (default 600).
set -euo pipefail

group="${1:-tests}"
game=(build-essential ccache cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev zlib1g-dev
      libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
      fonts-dejavu-core)
tests=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils libxtst6 imagemagick python3
       clang libclang-rt-14-dev lld llvm)
case "$group" in
    game) packages=("${game[@]}") ;;
    tests) packages=("${game[@]}" "${tests[@]}") ;;
    *) echo "usage: $0 [game|tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
((${#missing[@]})) || exit 0

wait_s="${VO_APT_LOCK_WAIT:-600}"
if ! [[ "$wait_s" =~ ^[0-9]+$ ]]; then
    echo "VO_APT_LOCK_WAIT must be a number of seconds, not '$wait_s'" >&2
    exit 2
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$wait_s")
gave_up() {
    echo "Could not install ${missing[*]}: apt-get failed (above). If another package" >&2
    echo "manager held its lock for over $wait_s s, let it finish and run this again" >&2
    echo "(VO_APT_LOCK_WAIT sets how long to wait)." >&2
    exit 1
}
"${apt[@]}" update -qq || gave_up
"${apt[@]}" install -y -qq "${missing[@]}" || gave_up
