#!/usr/bin/env bash
# Runs `quorin /s` under an own Xvfb of the given screen size and prints the
# CPU it used over the running show (% of one core, after one second of
# start-up, whose CPU is given apart), its peak RSS and the time from its
# launch to its first presented frame; then the same for a naive full-frame
# redraw through an SDL renderer, and for the reference: the show's own
# drawing of a run at the same size and clock (quorin-trace --presents)
# replayed bare on Xlib and one shared image, what this machine charges for
# that work (on a virtual machine wake-ups and first touches of memory pages
# are dear). Before it is measured, the reference's screen after a short run
# is checked against the show's, pixel for pixel. Then the show's CPU and the
# reference's once more, run side by side on one processor. The targets are
# ratios to that reference in the same run, for the machine is shared and
# noisy: the CPU's from the runs side by side, the first frame's from the
# median of several launches of each, taken by turns. At 7680x4320 the show
# runs once more beside a show at 1280x1024, for its own cost of the size.
# Without a size it measures 1280x1024, 3840x2160 and 7680x4320.
# Usage: bench/run.sh [build folder] [seconds] [WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
sizes=${3:-1280x1024 3840x2160 7680x4320}
for exe in "$build/quorin" "$build/quorin-trace" "$build/bench/naive_renderer" "$build/bench/bare_xlib"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (cmake --build $build)" >&2; exit 1; }
done
for size in $sizes; do
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "screen size $size is not WxH" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorin-bench-XXXXXX)
# Every display server started, until it is stopped.
started_servers=()
stop_server() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  local left=() pid
  for pid in "${started_servers[@]}"; do [ "$pid" = "$1" ] || left+=("$pid"); done
  started_servers=("${left[@]}")
}
cleanup() {
  local pid
  for pid in "${started_servers[@]}"; do stop_server "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT

. bench/own_display.sh
. bench/own_sway.sh
# start_xvfb WxH FOLDER: an Xvfb of its own, its configuration and runtime
# folder in $work/FOLDER; DISPLAY names it. A new server's first client pays
# for the server's own late start (6 ms or so here): the reference, with
# nothing to replay, takes it before anything is measured.
start_xvfb() {
  mkdir -p "$work/$2"
  start_own_display "$work/$2" "$1" || exit 1
  started_servers+=("$xvfb_pid")
  timeout 1 "$build/bench/bare_xlib" 0 /dev/null >/dev/null 2>&1 || true
}
export QUORIN_BENCH=1

# The clock the show reads (milliseconds since the system started), so that a
# trace made now starts where a show started now does.
boot_ms() { awk '{ printf "%.0f", $1 * 1000 }' /proc/uptime; }
# trace WxH CLOCK TICKS FILE [options]: what the show draws and presents in
# a run of TICKS ticks at the size, its clock starting at CLOCK.
trace() {
  local size=$1 clock=$2 ticks=$3 file=$4
  shift 4
  "$build/quorin-trace" --screen "$size" --clock "$clock" --ticks "$ticks" "$@" >"$file"
}
# check_reference WxH: the reference's screen after replaying a short run must
# be the show's after the same ticks, pixel for pixel, with every presented
# rectangle put. The key that ends the run comes after its last tick's
# frame is presented, and the show's screen is taken as the key arrives.
check_reference() {
  local size=$1 ticks=20 clock
  clock=$(boot_ms)
  trace "$size" "$clock" "$ticks" "$work/check.trace" --presents
  trace "$size" "$clock" "$ticks" /dev/null --dump "$work/check-show.png"
  "$build/bench/bare_xlib" 30 "$work/check.trace" 2>"$work/check.err" >/dev/null &
  local replay=$! put=
  for _ in $(seq 200); do
    put=$(sed -n 's/^bare_xlib: trace replayed, \([0-9]*\) rectangles put$/\1/p' "$work/check.err")
    [ -n "$put" ] && break
    kill -0 "$replay" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$put" ] && import -window root "$work/check-replay.png"
  kill "$replay" 2>/dev/null || true
  wait "$replay" 2>/dev/null || true
  [ -n "$put" ] || { echo "the reference did not replay the trace:" >&2; cat "$work/check.err" >&2; exit 1; }
  local presented differing
  presented=$(grep -c '^present ' "$work/check.trace")
  differing=$(compare -metric AE "$work/check-show.png" "$work/check-replay.png" null: 2>&1 || true)
  if [ "$put" != "$presented" ] || [ "$differing" != 0 ]; then
    echo "the reference does not do the show's work: $put of $presented rectangles put, $differing pixels differ after $ticks ticks" >&2
    exit 1
  fi
  echo "reference checked: after $ticks ticks the same screen as the show's (0 pixels differ), all $presented presented rectangles put"
}

# Nanoseconds the process's threads have run on a CPU (exact, where clock
# ticks would round a show's few milliseconds a second to whole hundredths).
# Not %d: mawk's stops at 2^31, 2.1 s, which a display server passes.
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f", ns}'; }
# Percent of one core between two cpu_ns readings $seconds apart.
percent() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / s }'; }
# Bytes the process has written, to its display server above all: the same
# rectangles put cost the same bytes of requests.
written() { awk '/^wchar/ {print $2}' "/proc/$1/io" 2>/dev/null; }
# The process's peak resident memory, MB.
peak_rss() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# Runs the command and sets cpu (percent of one core over $seconds of running),
# startup (ms of CPU in the first second), rss (MB), sent (kB a second
# written over the $seconds) and first (ms from launch).
measure() {
  local name=$1
  local log="$work/${name//[^a-z]/_}.err"
  shift
  local launched
  launched=$(date +%s%N)
  "$@" 2>"$log" >/dev/null &
  local pid=$!
  sleep 1
  local t0 t1 w0 w1
  t0=$(cpu_ns "$pid")
  w0=$(written "$pid")
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name ended early:" >&2
    cat "$log" >&2
    exit 1
  fi
  t1=$(cpu_ns "$pid")
  w1=$(written "$pid")
  rss=$(peak_rss "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cpu=$(percent "$t0" "$t1")
  sent=$(awk -v a="$w0" -v b="$w1" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / 1000 / s }')
  startup=$(awk -v a="$t0" 'BEGIN { printf "%.0f", a / 1e6 }')
  local wall
  wall=$(sed -n 's/^quorin-bench: first present .*(wall clock \([0-9.]*\)).*/\1/p' "$log" | head -n1)
  if [ -n "$wall" ]; then
    first=$(awk -v w="$wall" -v l="$launched" 'BEGIN { printf "%.1f", w - l / 1e6 }')
  else
    first=none
  fi
  printf '%-15s cpu %6s%% of a core (start-up %s ms cpu)   peak rss %6s MB   first frame %s ms   sent %s kB/s\n' \
    "$name" "$cpu" "$startup" "$rss" "$first" "$sent"
}

# Runs the commands in the arrays run_a and run_b at the same time, both on
# the same processor, $rounds times, and sets a_cpu and b_cpu (percent of one
# core over the same $seconds), a_rss and b_rss (MB) and servers_cpu (the
# percent of each pid in the array servers, over the same seconds: the display
# servers, which run on any processor) from the round of the median ratio
# a / b. On a shared virtual machine the same program's CPU moves by half from
# one run to the next, with the load that other tenants put on the processor
# it happens to run on; on the same processor at the same time both programs
# meet the same load (each needs well under a hundredth of it), and the median
# of a few rounds is not moved by one round that met a burst.
# Usage: side_by_side NAME_A NAME_B
rounds=5
side_by_side() {
  local name_a=$1 name_b=$2 round rows=()
  # The last processor this script may run on: on a small machine the first
  # takes the most interrupts.
  local processor
  processor=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | tail -n1 | sed 's/.*-//')
  for round in $(seq "$rounds"); do
    taskset -c "$processor" "${run_b[@]}" 2>"$work/together_b.err" >/dev/null &
    local b=$!
    taskset -c "$processor" "${run_a[@]}" 2>"$work/together_a.err" >/dev/null &
    local a=$!
    sleep 1
    local a0 b0 a1 b1 s0=() s1=() server
    a0=$(cpu_ns "$a")
    b0=$(cpu_ns "$b")
    for server in "${servers[@]}"; do s0+=("$(cpu_ns "$server")"); done
    sleep "$seconds"
    a1=$(cpu_ns "$a")
    b1=$(cpu_ns "$b")
    for server in "${servers[@]}"; do s1+=("$(cpu_ns "$server")"); done
    local ended=
    kill -0 "$a" 2>/dev/null || ended=$name_a
    kill -0 "$b" 2>/dev/null || ended=$name_b
    local ra rb
    ra=$(peak_rss "$a")
    rb=$(peak_rss "$b")
    kill "$a" "$b" 2>/dev/null || true
    wait "$a" "$b" 2>/dev/null || true
    if [ -n "$ended" ]; then
      echo "$ended ended early in the run side by side:" >&2
      cat "$work"/together_*.err >&2
      exit 1
    fi
    local ca cb cs=() i
    ca=$(percent "$a0" "$a1")
    cb=$(percent "$b0" "$b1")
    for i in "${!servers[@]}"; do cs+=("$(percent "${s0[$i]}" "${s1[$i]}")"); done
    printf 'side by side %d  %s cpu %6s%%, %s cpu %6s%% of a core\n' "$round" "$name_a" "$ca" "$name_b" "$cb"
    rows+=("$(awk -v a="$ca" -v b="$cb" 'BEGIN { printf "%.4f", (b > 0) ? a / b : 0 }') $ca $cb $ra $rb ${cs[*]}")
  done
  local median
  median=$(printf '%s\n' "${rows[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")
  read -r _ a_cpu b_cpu a_rss b_rss servers_line <<<"$median"
  read -r -a servers_cpu <<<"${servers_line:-}"
}
# What is measured, quorin's figure, the limit, and how the limit follows from the reference.
verdict() { awk -v what="$1" -v v="$2" -v limit="$3" -v rule="$4" \
  'BEGIN { printf "%-12s %s (%s, target at most %s: %s)\n", what,
           (v != "none" && limit != "none" && v + 0 <= limit + 0) ? "met" : "MISSED", v, limit, rule }'; }

# The time from a launch of the command to its first presented frame (ms),
# 9999 when none came; the program is ended a second after its launch.
first_frame_of() {
  local log="$work/first.err" launched pid wall
  launched=$(date +%s%N)
  "$@" 2>"$log" >/dev/null &
  pid=$!
  # Nothing else runs meanwhile: a wait that looks would compete with the start.
  sleep 1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The server's cleanup after the client is not the next launch's to pay.
  sleep 0.5
  wall=$(sed -n 's/^quorin-bench: first present .*(wall clock \([0-9.]*\)).*/\1/p' "$log" | head -n1)
  if [ -n "$wall" ]; then awk -v w="$wall" -v l="$launched" 'BEGIN { printf "%.1f", w - l / 1e6 }'; else echo 9999; fi
}
# Sets quorin_first and bare_first: the medians of $launches launches of
# each, taken by turns, for one launch on a shared machine may meet a burst
# of another's load.
launches=7
median_of() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
first_frames() {
  local i q=() b=()
  for i in $(seq "$launches"); do
    q+=("$(first_frame_of "$build/quorin" /s)")
    b+=("$(first_frame_of "$build/bench/bare_xlib" 2 "$show_trace")")
  done
  quorin_first=$(median_of "${q[@]}")
  bare_first=$(median_of "${b[@]}")
  echo "first frame, median of $launches launches: quorin /s $quorin_first ms (${q[*]}), bare xlib $bare_first ms (${b[*]})"
}

# The side-by-side CPU target: at most 1.1 times the reference's.
within_tenth_more() { awk -v b="$1" 'BEGIN { if (b == "none") print "none"; else printf "%.3f", 1.1 * b }'; }

for size in $sizes; do
  echo "screen $size"
  start_xvfb "$size" show
  shows_on=$DISPLAY
  show_server=$xvfb_pid
  measure "quorin /s" "$build/quorin" /s
  quorin_cpu=$cpu
  quorin_rss=$rss
  measure "naive renderer" "$build/bench/naive_renderer" "$((seconds + 5))"
  naive_cpu=$cpu
  awk -v q="$quorin_cpu" -v n="$naive_cpu" \
    'BEGIN { if (q > 0) printf "naive renderer / quorin cpu: %.1f\n", n / q; else print "quorin used no measurable cpu" }'
  # Enough ticks for every run of the reference, which ends on its clock.
  show_trace="$work/show-$size.trace"
  trace "$size" "$(boot_ms)" "$(((seconds + 6) * 20))" "$show_trace" --presents
  check_reference "$size"
  measure "bare xlib" "$build/bench/bare_xlib" "$((seconds + 5))" "$show_trace"
  bare_cpu=$cpu
  awk -v q="$quorin_cpu" -v b="$bare_cpu" \
    'BEGIN { if (b > 0) printf "quorin / bare xlib cpu one after the other: %.2f\n", q / b }'
  bare_rss=$rss
  first_frames

  # Each on a screen of its own of the same size, so that neither meets the
  # other's windows or requests.
  start_xvfb "$size" reference
  reference_on=$DISPLAY
  reference_server=$xvfb_pid
  export DISPLAY=$shows_on XDG_CONFIG_HOME="$work/show/config" XDG_RUNTIME_DIR="$work/show/runtime"
  run_a=("$build/quorin" /s)
  run_b=(env DISPLAY="$reference_on" "$build/bench/bare_xlib" "$((seconds + 5))" "$show_trace")
  servers=()
  side_by_side "quorin /s" "bare xlib"
  stop_server "$reference_server"
  awk -v q="$a_cpu" -v b="$b_cpu" \
    'BEGIN { if (b > 0) printf "quorin / bare xlib cpu side by side, median of the rounds: %.2f (the same drawing replayed on bare Xlib costs %.3f%% of a core here)\n", q / b, b; else print "the bare xlib drawing used no measurable cpu" }'
  verdict "cpu %" "$a_cpu" "$(within_tenth_more "$b_cpu")" "1.1 x bare, side by side"
  # The screen's size must not cost: the largest against the show's own at
  # the smallest, on a screen of its own, side by side.
  if [ "$size" = 7680x4320 ]; then
    start_xvfb 1280x1024 small
    small_on=$DISPLAY
    small_server=$xvfb_pid
    export DISPLAY=$shows_on XDG_CONFIG_HOME="$work/show/config" XDG_RUNTIME_DIR="$work/show/runtime"
    run_a=("$build/quorin" /s)
    run_b=(env DISPLAY="$small_on" "$build/quorin" /s)
    servers=()
    side_by_side "quorin /s at $size" "quorin /s at 1280x1024"
    stop_server "$small_server"
    awk -v l="$a_cpu" -v s="$b_cpu" \
      'BEGIN { if (s > 0) printf "quorin /s cpu at 7680x4320 / at 1280x1024 side by side, median of the rounds: %.2f\n", l / s }'
    verdict "cpu % 8K" "$a_cpu" "$(awk -v c="$b_cpu" 'BEGIN { printf "%.3f", 1.2 * c }')" \
      "1.2 x the show's own at 1280x1024, side by side"
  fi
  verdict "peak rss MB" "$quorin_rss" "$(awk -v b="$bare_rss" 'BEGIN { printf "%.1f", b + 8 }')" "bare + 8 MB"
  verdict "first frame" "$quorin_first" \
    "$(awk -v b="$bare_first" 'BEGIN { if (b == "none") print "none"; else printf "%.1f", 2 * b + 20 }')" \
    "2 x bare + 20 ms"

  # The same show as a Wayland client of a headless sway, beside the X11 show
  # on its Xvfb. Only quorin's own CPU is compared: the compositor's (which
  # composites every commit in software) and Xvfb's are given beside it.
  if start_own_sway "$work" "$size"; then
    started_servers+=("$sway_pid")
    run_a=("${sway_client[@]}" "$build/quorin" /s)
    run_b=("$build/quorin" /s)
    servers=("$sway_pid" "$show_server")
    side_by_side "wayland quorin /s" "x11 quorin /s"
    stop_server "$sway_pid"
    awk -v w="$a_cpu" -v x="$b_cpu" -v wr="$a_rss" -v xr="$b_rss" -v s="${servers_cpu[0]}" -v v="${servers_cpu[1]}" \
      'BEGIN { if (x > 0) printf "wayland / x11 show cpu side by side, median of the rounds: %.2f; peak rss %s MB on wayland, %s MB on x11; over the same seconds sway took %s%% of a core, Xvfb %s%%\n", w / x, wr, xr, s, v; else print "the x11 show used no measurable cpu" }'
    wayland_cpu=$a_cpu
    x11_cpu=$b_cpu
  else
    echo "wayland: not measured" >&2
    wayland_cpu=none
    x11_cpu=none
  fi
  verdict "wayland cpu %" "$wayland_cpu" "$(within_tenth_more "$x11_cpu")" "1.1 x the X11 show, side by side"
  stop_server "$show_server"
done
bash bench/lock_time.sh "$build"
