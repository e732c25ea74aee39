#!/usr/bin/env bash
# The time to lock of `quorin /s` with protection on, side by side with the
# least X locker (bench/bare_locker: a black override-redirect window and both
# grabs) and with xsecurelock where it is installed, on an own Xvfb of each
# size: from the fork of the locker to the keyboard grabbed by it and no
# desktop pixel left (bench/lock_probe, which watches from outside without
# ever holding the keyboard itself), and the peak RSS of the locker's
# processes (for quorin the guardian and the show) after 1.5 s locked. The
# lockers take turns, round after round, on the same server; the median of
# the rounds counts. Prints met or MISSED for the targets: the time at most 2
# x the bare locker's and below xsecurelock's, the peak RSS at most 2 x
# xsecurelock's at 1280x1024, and at 7680x4320 at most 8 MB above its own at
# 1280x1024: a larger black screen must cost no memory.
# Usage: bench/lock_time.sh [build folder] [rounds] [WxH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-7}
sizes=${3:-1280x1024 3840x2160 7680x4320}
for exe in "$build/quorin" "$build/bench/bare_locker" "$build/bench/lock_probe"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorin-lock-time-XXXXXX)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT
. bench/own_display.sh

# The desktop's colour: none that a locker shows.
desktop=3A6EA5
settle_ms=1500
lockers=(bare quorin)
if command -v xsecurelock >/dev/null; then
  lockers+=(xsecurelock)
else
  echo "xsecurelock is not installed (scripts/install-deps.sh installs it): not measured"
fi
# probe LOCKER: one look at it, as lock_probe prints it.
probe() {
  local locker
  case $1 in
    bare) locker=("$build/bench/bare_locker") ;;
    quorin) locker=("$build/quorin" /s) ;;
    xsecurelock) locker=(xsecurelock) ;;
  esac
  "$build/bench/lock_probe" "$desktop" "$settle_ms" "${locker[@]}"
}
median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "none"}'; }
# WHAT VALUE LIMIT RULE: met when VALUE is at most LIMIT (below it, if RULE says "below").
verdict() {
  awk -v what="$1" -v v="$2" -v limit="$3" -v rule="$4" 'BEGIN {
    ok = v != "none" && limit != "none" && (rule ~ /below/ ? v + 0 < limit + 0 : v + 0 <= limit + 0)
    printf "%-22s %s (%s, target %s %s)\n", what, ok ? "met" : "MISSED", v, rule, limit }'
}

for size in $sizes; do
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "screen size $size is not WxH" >&2; exit 1; }
  folder="$work/$size"
  mkdir -p "$folder"
  start_own_display "$folder" "$size"
  mkdir -p "$XDG_CONFIG_HOME/quorin"
  # "abc", stored scrambled.
  printf '[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n' \
    >"$XDG_CONFIG_HOME/quorin/control.ini"
  # A new server's first client pays for the server's own late start.
  "$build/bench/lock_probe" "$desktop" 0 "$build/bench/bare_locker" >/dev/null
  for round in $(seq "$rounds"); do
    for locker in "${lockers[@]}"; do
      line=$(probe "$locker" 2>>"$folder/$locker.err")
      echo "$line" | sed -n 's/.*lock_ms=\([-0-9.]*\).*/\1/p' >>"$folder/$locker.lock"
      echo "$line" | sed -n 's/.*rss_mb=\([-0-9.]*\).*/\1/p' >>"$folder/$locker.rss"
    done
  done
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=

  declare -A lock=() rss=()
  for locker in bare quorin xsecurelock; do
    lock[$locker]=none
    rss[$locker]=none
    [ -s "$folder/$locker.lock" ] || continue
    if grep -q -- '^-1' "$folder/$locker.lock"; then
      echo "$locker did not lock within 10 s in every round:" >&2
      cat "$folder/$locker.err" >&2
    fi
    lock[$locker]=$(grep -v -- '^-1' "$folder/$locker.lock" | median)
    rss[$locker]=$(grep -v -- '^-1' "$folder/$locker.rss" | median)
    printf 'screen %s  %-12s time to lock %6s ms  peak rss locked %6s MB  (rounds: %s ms)\n' \
      "$size" "$locker" "${lock[$locker]}" "${rss[$locker]}" "$(paste -sd' ' "$folder/$locker.lock")"
  done
  verdict "time to lock" "${lock[quorin]}" \
    "$(awk -v b="${lock[bare]}" 'BEGIN { if (b == "none") print "none"; else printf "%.2f", 2 * b }')" \
    "at most 2 x the bare locker's:"
  if [ "${lock[xsecurelock]}" != none ]; then
    verdict "time to lock" "${lock[quorin]}" "${lock[xsecurelock]}" "below xsecurelock's:"
    if [ "$size" = 1280x1024 ]; then
      verdict "peak rss protected MB" "${rss[quorin]}" \
        "$(awk -v x="${rss[xsecurelock]}" 'BEGIN { printf "%.1f", 2 * x }')" "at most 2 x xsecurelock's:"
    fi
  fi
  [ "$size" = 1280x1024 ] && rss_at_1280=${rss[quorin]}
  if [ "$size" = 7680x4320 ]; then
    verdict "peak rss protected MB" "${rss[quorin]}" \
      "$(awk -v r="${rss_at_1280:-none}" 'BEGIN { if (r == "none") print "none"; else printf "%.1f", r + 8 }')" \
      "at most 8 MB above its own at 1280x1024:"
  fi
done
