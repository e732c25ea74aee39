#!/usr/bin/env bash
# Runs `quorin /s` under an own Xvfb of the given screen size and prints the
# CPU it used over the running show (% of one core, after one second of
# start-up, whose CPU is given apart), its peak RSS and the time from its
# launch to its first presented frame; then the same for a naive full-frame
# redraw through an SDL renderer, and for the same drawing written bare on
# Xlib, what this machine charges for it (on a virtual machine wake-ups and
# first touches of memory pages are dear); then the show's CPU and the
# reference's once more, run side by side on one processor. The targets are
# ratios to that bare reference in the same run, for the machine is shared
# and noisy: the CPU's from the runs side by side.
# Without a size it measures 1280x1024 and then 3840x2160.
# Usage: bench/run.sh [build folder] [seconds] [WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
sizes=${3:-1280x1024 3840x2160}
for exe in "$build/quorin" "$build/bench/naive_renderer" "$build/bench/bare_xlib"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (cmake --build $build)" >&2; exit 1; }
done
for size in $sizes; do
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "screen size $size is not WxH" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorin-bench-XXXXXX)
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

. bench/own_display.sh
start_xvfb() { start_own_display "$work" "$1" || exit 1; }
export QUORIN_BENCH=1

# Nanoseconds the process's threads have run on a CPU (exact, where clock
# ticks would round a show's few milliseconds a second to whole hundredths).
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }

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
  t0=$(cpu_ns "$pid")
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name ended early:" >&2
    cat "$log" >&2
    exit 1
  fi
  t1=$(cpu_ns "$pid")
  rss=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cpu=$(awk -v a="$t0" -v b="$t1" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / s }')
  startup=$(awk -v a="$t0" 'BEGIN { printf "%.0f", a / 1e6 }')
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

# Runs quorin /s and the bare reference at the same time, each on a screen of
# its own of the given size (so that neither meets the other's windows or
# requests), both on the same processor, $rounds times, and sets
# together_quorin and together_bare (percent of one core over the same
# $seconds) from the round of the median ratio. On a shared virtual machine
# the same program's CPU moves by half from one run to the next, with the
# load that other tenants put on the processor it happens to run on; on the
# same processor at the same time both programs meet the same load (each
# needs well under a hundredth of it), and the median of a few rounds is not
# moved by one round that met a burst.
rounds=5
measure_together() {
  local round ratios=() shows_on=$DISPLAY show_server=$xvfb_pid
  # The last processor this script may run on: on a small machine the first
  # takes the most interrupts.
  local processor
  processor=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | tail -n1 | sed 's/.*-//')
  mkdir -p "$work/reference"
  start_own_display "$work/reference" "$1" || exit 1
  local reference_on=$DISPLAY reference_server=$xvfb_pid
  export DISPLAY=$shows_on
  xvfb_pid=$show_server
  timeout 1 env DISPLAY="$reference_on" "$build/bench/bare_xlib" 1 >/dev/null 2>&1 || true
  for round in $(seq "$rounds"); do
    DISPLAY=$reference_on taskset -c "$processor" "$build/bench/bare_xlib" "$((seconds + 5))" \
      2>"$work/together_bare.err" >/dev/null &
    local bare=$!
    taskset -c "$processor" "$build/quorin" /s 2>"$work/together_quorin.err" >/dev/null &
    local quorin=$!
    sleep 1
    local q0 b0 q1 b1
    q0=$(cpu_ns "$quorin")
    b0=$(cpu_ns "$bare")
    sleep "$seconds"
    q1=$(cpu_ns "$quorin")
    b1=$(cpu_ns "$bare")
    local ended=
    kill -0 "$quorin" 2>/dev/null || ended="quorin /s"
    kill -0 "$bare" 2>/dev/null || ended="bare xlib"
    kill "$quorin" "$bare" 2>/dev/null || true
    wait "$quorin" "$bare" 2>/dev/null || true
    if [ -n "$ended" ]; then
      kill "$reference_server" 2>/dev/null || true
      echo "$ended ended early in the run side by side:" >&2
      cat "$work"/together_*.err >&2
      exit 1
    fi
    local q b
    q=$(awk -v a="$q0" -v b="$q1" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / s }')
    b=$(awk -v a="$b0" -v b="$b1" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / s }')
    printf 'side by side %d  quorin /s cpu %6s%%, bare xlib cpu %6s%% of a core\n' "$round" "$q" "$b"
    ratios+=("$(awk -v q="$q" -v b="$b" 'BEGIN { printf "%.4f", (b > 0) ? q / b : 0 }') $q $b")
  done
  kill "$reference_server" 2>/dev/null || true
  wait "$reference_server" 2>/dev/null || true
  local median
  median=$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")
  together_quorin=$(echo "$median" | awk '{print $2}')
  together_bare=$(echo "$median" | awk '{print $3}')
}

# What is measured, quorin's figure, the limit, and how the limit follows from the reference.
verdict() { awk -v what="$1" -v v="$2" -v limit="$3" -v rule="$4" \
  'BEGIN { printf "%-12s %s (%s, target at most %s: %s)\n", what,
           (v != "none" && limit != "none" && v + 0 <= limit + 0) ? "met" : "MISSED", v, limit, rule }'; }

for size in $sizes; do
  start_xvfb "$size"
  # A new server's first client pays for the server's own late start (6 ms or
  # so here): a moment of the reference takes it before anything is measured.
  timeout 1 "$build/bench/bare_xlib" 1 >/dev/null 2>&1 || true
  echo "screen $size"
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
    'BEGIN { if (b > 0) printf "quorin / bare xlib cpu one after the other: %.2f\n", q / b }'
  bare_rss=$rss
  bare_first=$first
  measure_together "$size"
  awk -v q="$together_quorin" -v b="$together_bare" \
    'BEGIN { if (b > 0) printf "quorin / bare xlib cpu side by side, median of the rounds: %.2f (the same drawing on bare Xlib costs %.3f%% of a core here)\n", q / b, b; else print "the bare xlib drawing used no measurable cpu" }'
  verdict "cpu %" "$together_quorin" "$(awk -v b="$together_bare" 'BEGIN { printf "%.3f", 1.1 * b }')" \
    "1.1 x bare, side by side"
  verdict "peak rss MB" "$quorin_rss" "$(awk -v b="$bare_rss" 'BEGIN { printf "%.1f", b + 8 }')" "bare + 8 MB"
  verdict "first frame" "$quorin_first" \
    "$(awk -v b="$bare_first" 'BEGIN { if (b == "none") print "none"; else printf "%.1f", 2 * b + 20 }')" \
    "2 x bare + 20 ms"
  stop_xvfb
done
