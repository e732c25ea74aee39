#!/usr/bin/env bash
# Installs what building and testing Quorin needs on Debian 12, through sudo
# when not root. Installs nothing when everything is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libxcomposite-dev zlib1g-dev
  libgtest-dev googletest
  fonts-liberation
  xvfb xdotool imagemagick x11-utils x11-xserver-utils x11-xkb-utils libxtst-dev
  xss-lock xautolock dbus dbus-daemon python3-dbusmock
  desktop-file-utils man-db groff-base libxml2-utils libglib2.0-bin
  dpkg-dev lintian
  clang-format
  libxrandr-dev libx11-xcb-dev
  libwayland-dev
  wayland-protocols
  libxkbcommon-dev
  sway
  xwayland
  grim
  wtype
  swaybg
  swayidle
  wayland-utils
  debootstrap
  pango1.0-tools
  openbox
  # a peer that bench/lock_time.sh times the lock against
  xsecurelock
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
