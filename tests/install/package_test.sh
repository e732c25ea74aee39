#!/usr/bin/env bash
# Builds the Debian package from the build, checks it with lintian, installs
# it with dpkg into a temporary root that knows this machine's packages (so
# that its dependencies must be met as they are here), and removes it again.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
source "$source/tests/install/install_manifest.sh"
trap 'restore_install_manifest; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
keep_install_manifest "$build" "$work"
for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
version=$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)
deb=$work/package/quorin_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/package")"

# Its dependencies: the libraries the programs link, as dpkg-shlibdeps found
# them, and the font libraries, SDL (sound) and fonts they open at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libsdl2-2.0-0 libx11-6 libfreetype6 libfontconfig1 fonts-liberation; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

# The same files as `cmake --install` puts into /usr, and nothing else.
cmake --install "$build" --prefix "$work/prefix/usr" >/dev/null
(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" >&2 ||
  fail "the package's files differ from those of cmake --install (- installed, + packaged)"

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 ||
  { cat "$work/lintian" >&2; fail "lintian reports errors"; }
grep -E '^[EW]: ' "$work/lintian" || true

# dpkg as root installs into the root given; its database there is this
# machine's, so unmet dependencies fail the install. dpkg then warns that the
# file lists of those packages are missing, which is so.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
force=()
[ "$(id -u)" -eq 0 ] || force=(--force-not-root)
in_root() {
  dpkg --root="$root" "${force[@]}" "$@" >"$work/dpkg.log" 2>&1 ||
    { grep -v 'files list file for package' "$work/dpkg.log" >&2; return 1; }
}
in_root -i "$deb" || fail "dpkg could not install the package"
[ "$(dpkg-query --root="$root" -W -f='${Status}' quorin)" = "install ok installed" ] ||
  fail "dpkg does not hold the package as installed"
while read -r file; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done <"$work/packaged"
# The stripped program still starts: an unknown option is a usage error.
status=0
"$root/usr/bin/quorin-hack" --no-such-option 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "the installed quorin-hack answered an unknown option with $status, not 2"

in_root -r quorin || fail "dpkg could not remove the package"
left=$(cd "$root" && find . -path ./var -prune -o -print | grep -vx '\.' || true)
[ -z "$left" ] || fail "removing the package left: $left"
dpkg-query --root="$root" -W -f='${Status}' quorin 2>/dev/null | grep -q "install ok installed" &&
  fail "dpkg still holds the package as installed"
echo "$(basename "$deb"): built, lintian clean of errors, installed into $root and removed"
