#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets:
# the programs, man pages that render without warnings and name every
# variable the programs read, a desktop entry that passes
# desktop-file-validate, the icons and the XScreenSaver description.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
source "$(dirname "$0")/install_manifest.sh"
trap 'restore_install_manifest; rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
keep_install_manifest "$build" "$(mktemp -d -p "$prefix")"

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quorin bin/quorin-hack; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/man/man1/quorin.1.gz share/man/man1/quorin-hack.1.gz share/applications/quorin-einstellungen.desktop \
         share/xscreensaver/config/quorin-hack.xml share/quorin/graph.hlp \
         share/doc/quorin/copyright share/doc/quorin/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is missing"
done

# Every icon is a PNG of the size its folder names, with an alpha channel:
# clear corners, the opaque emblem in the middle.
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/quorin.png
  [ -s "$png" ] || fail "icon ${size}x${size} is missing"
  header=$(od -An -tx1 -N29 "$png" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "icon ${size}x${size} is no PNG"
  printf -v expected '%08x%08x0806' "$size" "$size"
  [ "${header:32:20}" = "$expected" ] || fail "icon ${size}x${size}: header ${header:32:20}, not $expected"
  alpha=$(/usr/bin/convert "$png" -alpha extract -format '%[fx:p{0,0}] %[fx:p{w/2,h/2}]' info:) ||
    fail "icon ${size}x${size} cannot be read"
  [ "$alpha" = "0 1" ] || fail "icon ${size}x${size}: alpha at a corner and the middle is $alpha, not 0 1"
done

# Each page renders on its own, from the source tree as installed, without
# groff's warnings (man prints them on stderr), and says what it must.
source=$(cd "$(dirname "$0")/../.." && pwd)
render() { MANWIDTH=80 man --warnings -l "$1" 2>"$prefix/man-warnings"; }
for page in "$source/packaging/quorin.1:XSS_SLEEP_LOCK_FD" "$source/packaging/quorin-hack.1:XSCREENSAVER_WINDOW" \
            "$prefix/share/man/man1/quorin.1.gz:XSS_SLEEP_LOCK_FD" \
            "$prefix/share/man/man1/quorin-hack.1.gz:XSCREENSAVER_WINDOW"; do
  file=${page%:*} word=${page##*:}
  render "$file" >"$prefix/page" || fail "man could not render $file"
  [ ! -s "$prefix/man-warnings" ] || fail "man warns on $file: $(cat "$prefix/man-warnings")"
  grep -q "$word" "$prefix/page" || fail "$file does not name $word"
done

# Every variable the programs read is named in a page's source (rendered, a
# long name may be hyphenated); the headless backend's are the tests' and the
# trace tool's.
pages=$(cat "$source/packaging/quorin.1" "$source/packaging/quorin-hack.1")
read_variables=$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$source/programs" "$source/platform" --include='*.cpp' \
                   --exclude-dir=headless | sed -E 's/getenv\("(.*)"\)/\1/' | sort -u)
[ -n "$read_variables" ] || fail "found no variable the programs read"
for variable in $read_variables; do
  grep -qw "$variable" <<<"$pages" || fail "no man page names $variable, which the programs read"
done

out=$(desktop-file-validate "$prefix/share/applications/quorin-einstellungen.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=quorin /c' "$prefix/share/applications/quorin-einstellungen.desktop" ||
  fail "the desktop entry does not open the configure dialog"

# The XScreenSaver description, in the form of Debian's own: the program's
# name, and the option that draws in the window XScreenSaver hands over.
xml=$prefix/share/xscreensaver/config/quorin-hack.xml
xmllint --noout "$xml" || fail "the XScreenSaver description is no well-formed XML"
[ "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" = quorin-hack ] ||
  fail "the XScreenSaver description names another program"
[ "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$xml")" = --root ] ||
  fail "the XScreenSaver description does not start the program with --root"
echo "installed and checked in $prefix"
