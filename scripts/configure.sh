#!/usr/bin/env bash
# Configures one build preset: ./scripts/configure.sh PRESET [CMAKE ARGS].
# The presets build with Ninja; a build folder made earlier with Makefiles is
# made anew, as CMake will not change a folder's generator (the compiler
# cache keeps its objects).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
cache="build/$preset/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "build/$preset was made with another generator: configuring it anew" >&2
    rm -rf "build/$preset"
fi
cmake --preset "$preset" "$@"
