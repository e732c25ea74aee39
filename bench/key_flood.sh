#!/usr/bin/env bash
# Injects 1,000,000 key events (or the number given) through XTEST into a
# protected `quorin /s` under an own Xvfb, then Escape, a fresh prompt and the
# right password, and prints how fast the saver took the events, its peak RSS
# and how long after the password's Enter it ended. Targets: 100,000 events/s
# or more, under 64 MB, within 1 s.
# Usage: bench/key_flood.sh [build folder] [events]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
events=${2:-1000000}
flood="$build/tests/e2eprog_key_flood"
for exe in "$build/quorin" "$flood"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorin-keyflood-XXXXXX)
xvfb_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. bench/own_display.sh
start_own_display "$work"
mkdir -p "$work/config/quorin"
# The password "abc" in its stored form.
printf '[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n' >"$work/config/quorin/control.ini"

"$build/quorin" /s 2>"$work/quorin.err" &
saver_pid=$!
sleep 1
kill -0 "$saver_pid" 2>/dev/null || { echo "quorin ended at start:" >&2; cat "$work/quorin.err" >&2; exit 1; }
"$flood" "$events" abc "$saver_pid" >"$work/flood.out"
status=0
wait "$saver_pid" || status=$?
saver_pid=
cat "$work/flood.out"
echo "exit code of the saver: $status"
