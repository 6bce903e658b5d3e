#!/usr/bin/env bash
# Builds the game and runs it from its install folder (headless when there is
# no display). Arguments are passed to the game's command line.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh game
# The test programs need the test packages; a player's build leaves them out.
./scripts/configure.sh default -DVO_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default -j"$(nproc)" --target VO2003
cd build/default/game
exec ./Bin/VO2003 "$@"
