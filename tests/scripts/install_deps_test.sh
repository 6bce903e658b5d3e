#!/usr/bin/env bash
# Checks scripts/install-deps.sh's groups and its wait for apt's lock, with
# dpkg-query, apt-get and sudo replaced by stand-ins that record their calls.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
cat >"$fake/dpkg-query" <<'SH'
#!/bin/sh
exit 1
SH
cat >"$fake/apt-get" <<'SH'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
[ -z "${FAKE_APT_FAIL:-}" ] || { echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2; exit 100; }
SH
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*
export PATH="$fake:$PATH" FAKE_LOG="$fake/log"
fail() { echo "FAIL: $*" >&2; exit 1; }

installed() {  # the packages one group's install asks for
    : >"$FAKE_LOG"
    "$root/scripts/install-deps.sh" "$@" >/dev/null
    grep ' install ' "$FAKE_LOG" | sed 's/.* -qq //' | tr ' ' '\n' | sort
}
game="$(installed game)"
all="$(installed tests)"
for p in googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb imagemagick clang lld llvm python3; do
    grep -qx "$p" <<<"$game" && fail "the game group installs the test package $p"
    grep -qx "$p" <<<"$all" || fail "the tests group misses $p"
done
for p in cmake ninja-build libsdl2-dev libsdl2-ttf-dev libavcodec-dev fonts-dejavu-core; do
    grep -qx "$p" <<<"$game" || fail "the game group misses $p"
done
[ -z "$(comm -23 <(echo "$game") <(echo "$all"))" ] || fail "the tests group is not a superset of the game group"

grep -q 'install-deps.sh game' "$root/run-game.sh" || fail "run-game.sh does not install the game group alone"
grep -q 'install-deps.sh tests' "$root/run-tests.sh" || fail "run-tests.sh does not install the tests group"

# apt waits for the lock, as long as asked; a failure says why and fails.
: >"$FAKE_LOG"
VO_APT_LOCK_WAIT=42 "$root/scripts/install-deps.sh" game >/dev/null
grep -q 'DPkg::Lock::Timeout=42 update' "$FAKE_LOG" || fail "apt-get update does not wait for the lock"
grep -q 'DPkg::Lock::Timeout=42 install' "$FAKE_LOG" || fail "apt-get install does not wait for the lock"
if out="$(FAKE_APT_FAIL=1 "$root/scripts/install-deps.sh" game 2>&1)"; then
    fail "a failed apt-get passed"
fi
grep -q 'held its lock' <<<"$out" || fail "a failed apt-get gives no reason: $out"
if "$root/scripts/install-deps.sh" nonsense >/dev/null 2>&1; then fail "an unknown group passed"; fi
echo "install-deps: ok"
