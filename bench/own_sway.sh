# Sourced by the bench scripts: start_own_sway WORK [WxH] starts a headless
# sway of its own (pixman compositing, no input devices, no XWayland) with
# its one output at the given size, 1280x1024 unless one is given. It sets
# sway_pid (for the caller's cleanup) and sway_client, the command prefix that
# runs a program as sway's own user with WAYLAND_DISPLAY and a configuration
# and runtime folder inside WORK (it ends in env: NAME=value words may follow). Sway refuses to run as root: under root it
# and its clients run as a uid of no one's.
start_own_sway() {
  local work=$1 size=${2:-1280x1024}
  command -v sway >/dev/null || { echo "sway is not installed (scripts/install-deps.sh installs it)" >&2; return 1; }
  local home="$work/sway"
  rm -rf "$home"
  mkdir -p "$home/runtime" "$home/config"
  chmod 700 "$home/runtime"
  # Nothing else on the output: no bar, no background client.
  printf 'output HEADLESS-1 mode %s\nxwayland disable\n' "$size" >"$home/sway.config"
  local as=()
  if [ "$(id -u)" = 0 ]; then
    local uid=$((61000 + $$ % 4000))
    # Its user passes through WORK to its own folder.
    chmod o+x "$work"
    chown -R "$uid:$uid" "$home"
    as=(setpriv "--reuid=$uid" "--regid=$uid" --clear-groups)
  fi
  local base=(env -i PATH=/usr/local/bin:/usr/bin:/bin "HOME=$home"
    "XDG_CONFIG_HOME=$home/config" "XDG_RUNTIME_DIR=$home/runtime"
    "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}")
  "${as[@]}" "${base[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$home/sway.config" >"$home/sway.log" 2>&1 &
  sway_pid=$!
  local socket=
  for _ in $(seq 200); do
    socket=$(find "$home/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    [ -n "$socket" ] && break
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$socket" ] || { echo "sway did not start" >&2; cat "$home/sway.log" >&2; return 1; }
  sway_client=("${as[@]}" "${base[@]}" "WAYLAND_DISPLAY=$socket")
  # The output is at its size once sway answers for it so.
  local ipc
  ipc=$(find "$home/runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
  for _ in $(seq 100); do
    "${sway_client[@]}" swaymsg -s "$ipc" -t get_outputs 2>/dev/null |
      grep -q "\"width\": ${size%x*},\$" && return 0
    sleep 0.05
  done
  echo "sway's output did not take the size $size" >&2
  cat "$home/sway.log" >&2
  return 1
}
