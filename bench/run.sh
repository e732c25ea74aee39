#!/usr/bin/env bash
# Runs `quorin /s` under an own Xvfb at 1280x1024 and prints the CPU it used
# over 10 seconds of the running show (% of one core, after one second of
# start-up, which is given apart), its peak RSS and the time from its start
# to its first presented frame; then the same for a naive full-frame redraw
# through an SDL renderer, and the ratio of the two CPU figures; then the same
# drawing written bare on Xlib, what this machine charges for it (on a virtual
# machine wake-ups and first touches of memory pages are dear), and quorin's
# share of that.
# Usage: bench/run.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
for exe in "$build/quorin" "$build/bench/naive_renderer" "$build/bench/bare_xlib"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorin-bench-XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth /dev/null \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QUORIN_BENCH=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
hz=$(getconf CLK_TCK)

cpu_ticks() { cut -d')' -f2 "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Runs the command and sets cpu (percent of one core over $seconds of running),
# startup (ms of CPU in the first second), rss (MB) and first (ms from launch).
measure() {
  local name=$1
  local log="$work/${name//[^a-z]/_}.err"
  shift
  local launched
  launched=$(date +%s%N)
  "$@" 2>"$log" >/dev/null &
  local pid=$!
  sleep 1
  local t0 t1
  t0=$(cpu_ticks "$pid")
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name ended early:" >&2
    cat "$log" >&2
    exit 1
  fi
  t1=$(cpu_ticks "$pid")
  rss=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }')
  startup=$(awk -v a="$t0" -v hz="$hz" 'BEGIN { printf "%.0f", 1000 * a / hz }')
  local wall
  wall=$(sed -n 's/^quorin-bench: first present .*(wall clock \([0-9.]*\)).*/\1/p' "$log" | head -n1)
  if [ -n "$wall" ]; then
    first=$(awk -v w="$wall" -v l="$launched" 'BEGIN { printf "%.1f", w - l / 1e6 }')
  else
    first=none
  fi
  printf '%-15s cpu %6s%% of a core (start-up %s ms cpu)   peak rss %6s MB   first frame %s ms\n' \
    "$name" "$cpu" "$startup" "$rss" "$first"
}

measure "quorin /s" "$build/quorin" /s
quorin_cpu=$cpu
quorin_rss=$rss
quorin_first=$first
measure "naive renderer" "$build/bench/naive_renderer" "$((seconds + 5))"
naive_cpu=$cpu
awk -v q="$quorin_cpu" -v n="$naive_cpu" \
  'BEGIN { if (q > 0) printf "naive renderer / quorin cpu: %.1f\n", n / q; else print "quorin used no measurable cpu" }'
measure "bare xlib" "$build/bench/bare_xlib" "$((seconds + 5))"
bare_cpu=$cpu
awk -v q="$quorin_cpu" -v b="$bare_cpu" \
  'BEGIN { if (b > 0) printf "quorin / bare xlib cpu: %.2f (the same drawing on bare Xlib costs %.2f%% of a core here)\n", q / b, b; else print "the bare xlib drawing used no measurable cpu" }'
verdict() { awk -v v="$2" -v limit="$3" -v what="$1" \
  'BEGIN { printf "%-12s %s (%s, target under %s)\n", what, (v != "none" && v + 0 < limit + 0) ? "met" : "MISSED", v, limit }'; }
verdict "cpu %" "$quorin_cpu" 0.75
verdict "peak rss MB" "$quorin_rss" 32
verdict "first frame" "$quorin_first" 100
