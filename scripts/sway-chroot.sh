#!/usr/bin/env bash
# Makes, once per machine, a Debian 13 chroot with sway 1.10: the compositor
# with the session lock that the Wayland lock tests run against (Debian 12's
# sway 1.7 offers none). Taken from the mirror that this machine's own apt
# sources name. A folder without the stamp, which is written last, is a
# half-made one and is made again.
#
# Needs root and the network; without either it says why and exits non-zero,
# and the tests that need the chroot skip with that reason.
set -euo pipefail

# QUORIN_SWAY_CHROOT is for trying this script elsewhere; the tests look only
# at the default place.
dir=${QUORIN_SWAY_CHROOT:-/var/cache/quorin/sway-trixie}
stamp="$dir/.quorin-sway-chroot-complete"
packages=sway,swaybg,grim,wtype,foot

fail() {
  echo "sway-chroot: $*" >&2
  # Beside the folder, for the tests' skip message (where it can be written).
  { echo "$*" >"$dir.why"; } 2>/dev/null || true
  exit 1
}

[ -f "$stamp" ] && exit 0
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, and the tests' bind mounts); run it as root"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/install-deps.sh installs it)"

# The first Debian archive that apt itself uses (one-line .list entries or
# deb822 .sources stanzas; apt reads no other file names). Security and
# update archives carry no full suite, so they are passed over.
debian_mirror() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris != "") { print uris; found = 1; exit }
      types = ""; uris = ""
    }
    FNR == 1 { flush() }
    /^[ \t]*#/ { next }
    FILENAME ~ /\.list$/ && $1 == "deb" {
      uri = $2
      if (uri ~ /^\[/) { for (i = 2; i < NF; i++) if ($i ~ /\]$/) { uri = $(i + 1); break } }
      if (uri ~ /debian\/?$/ && uri !~ /security/) { print uri; found = 1; exit }
      next
    }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($1 == "Types:") types = substr($0, index($0, ":") + 1)
      if ($1 == "URIs:" && $2 ~ /debian\/?$/ && $2 !~ /security/) uris = $2
    }
    END { if (!found) flush() }
  ' "${files[@]}"
}

mirror=${QUORIN_DEBIAN_MIRROR:-$(debian_mirror)}
[ -n "$mirror" ] || fail "no Debian mirror in /etc/apt/sources.list or /etc/apt/sources.list.d/"

mkdir -p "$(dirname "$dir")"
# Test runs in other checkouts may call this at the same time: one makes it.
exec 9>"$dir.lock"
flock 9
[ -f "$stamp" ] && exit 0

# What a killed debootstrap left mounted goes first, so that removing the
# half-made folder never reaches into the host's /proc or /dev.
if [ -e "$dir" ]; then
  awk -v d="$dir/" 'index($2 "/", d) == 1 { print $2 }' /proc/self/mounts | sort -r |
    while read -r mounted; do umount -l "$mounted" || true; done
  if awk -v d="$dir/" 'index($2 "/", d) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    fail "$dir has mounts that would not go; remove them, then run this again"
  fi
  rm -rf --one-file-system "$dir"
fi

log="$dir.log"
echo "sway-chroot: making $dir from $mirror (about a minute)" >&2
if ! timeout 900 debootstrap --variant=minbase --include="$packages" trixie "$dir" "$mirror" >"$log" 2>&1; then
  tail -n 5 "$log" >&2
  fail "debootstrap from $mirror failed (no network, or the archive is not reachable); its log: $log"
fi
# The packages' own caches are of no use to the tests.
rm -rf "$dir/var/cache/apt/archives/"*.deb
chroot "$dir" sway --version >/dev/null 2>&1 || fail "the sway in $dir does not run"
touch "$stamp"
rm -f "$dir.why"
echo "sway-chroot: $dir is ready" >&2
