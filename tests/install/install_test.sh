#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets:
# the programs, a man page that renders without warnings, a desktop entry
# that passes desktop-file-validate, the icon and the XScreenSaver description.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quorin bin/quorin-hack; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/man/man1/quorin.1 share/man/man1/quorin-hack.1 share/applications/quorin-einstellungen.desktop \
         share/xscreensaver/config/quorin-hack.xml share/quorin/graph.hlp; do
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

# man prints groff's warnings on stderr; there must be none, and the page must say its name.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/quorin.1" 2>&1 >/dev/null) ||
  fail "man could not render the page"
[ -z "$warnings" ] || fail "man warns: $warnings"
MANWIDTH=80 man -l "$prefix/share/man/man1/quorin.1" 2>/dev/null | grep -q "XSS_SLEEP_LOCK_FD" ||
  fail "the rendered page lacks the sleep-lock hand-over"

# `man quorin-hack` leads to the same page.
(cd "$prefix/share/man" && MANWIDTH=80 man -l man1/quorin-hack.1 2>/dev/null) | grep -q "XSCREENSAVER_WINDOW" ||
  fail "the quorin-hack page does not lead to the quorin page"

out=$(desktop-file-validate "$prefix/share/applications/quorin-einstellungen.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=quorin /c' "$prefix/share/applications/quorin-einstellungen.desktop" ||
  fail "the desktop entry does not open the configure dialog"

xmllint --noout "$prefix/share/xscreensaver/config/quorin-hack.xml" ||
  fail "the XScreenSaver description is no well-formed XML"
grep -q '<screensaver name="quorin-hack"' "$prefix/share/xscreensaver/config/quorin-hack.xml" ||
  fail "the XScreenSaver description names another program"
echo "installed and checked in $prefix"
