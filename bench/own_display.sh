# Sourced by the bench scripts: start_own_display WORK [WxH] starts an Xvfb of
# its own, 1280x1024 unless a size is given (its pid in xvfb_pid, for the
# caller's cleanup), exports DISPLAY, and a configuration and runtime folder
# inside WORK.
start_own_display() {
  local work=$1 size=${2:-1280x1024}
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -auth /dev/null \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}
