#!/usr/bin/env bash
# Runs `quorin /s` under an own Xvfb at 1280x1024 for 10 seconds and prints
# the CPU it used (% of one core), its peak RSS and the time from start to its
# first presented frame; then the same for a naive full-frame redraw through
# an SDL renderer, and the ratio of the two CPU figures.
# Usage: bench/run.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
for exe in "$build/quorin" "$build/bench/naive_renderer"; do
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
ticks=$(getconf CLK_TCK)

# Runs the command for $seconds and sets cpu (percent of one core), rss (MB) and first (ms).
measure() {
  local name=$1
  shift
  "$@" 2>"$work/$name.err" >/dev/null &
  local pid=$!
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name ended early:" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
  local stat
  stat=$(cut -d')' -f2 "/proc/$pid/stat")
  local utime stime start_ticks uptime
  utime=$(awk '{print $12}' <<<"$stat")
  stime=$(awk '{print $13}' <<<"$stat")
  start_ticks=$(awk '{print $20}' <<<"$stat")
  uptime=$(cut -d' ' -f1 /proc/uptime)
  rss=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cpu=$(awk -v u="$utime" -v s="$stime" -v st="$start_ticks" -v up="$uptime" -v hz="$ticks" \
    'BEGIN { life = up - st / hz; printf "%.2f", 100 * (u + s) / hz / life }')
  first=$(sed -n 's/^quorin-bench: first present \([0-9.]*\) ms.*/\1/p' "$work/$name.err" | head -n1)
  first=${first:-none}
  printf '%-15s cpu %6s%% of a core   peak rss %6s MB   first frame %s ms\n' \
    "$name" "$cpu" "$rss" "$first"
}

measure "quorin /s" "$build/quorin" /s
quorin_cpu=$cpu
measure "naive renderer" "$build/bench/naive_renderer" "$((seconds + 5))"
naive_cpu=$cpu
awk -v q="$quorin_cpu" -v n="$naive_cpu" \
  'BEGIN { if (q > 0) printf "naive renderer / quorin cpu: %.1f\n", n / q; else print "quorin used no measurable cpu" }'
echo "targets: under 0.75% of a core, under 32 MB, first frame under 100 ms"
