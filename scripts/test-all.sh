#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: unit,
# golden and real-display tests (these start their own Xvfb), then the unit
# tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
#
# The suite runs on a Release build: its deeper inlining is where GCC finds
# warnings that the other configurations never see, and with CI=true they
# stop the run like any other. The sanitizer build covers the unoptimised end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The compositor with the session lock, made once per machine. Without it
# (not root, no network) the tests that need it skip and say why.
scripts/sway-chroot.sh || echo "test-all: no sway 1.10 chroot; the tests that need it skip" >&2

jobs=$(nproc)
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
(cd build && ctest --output-on-failure -j"$jobs")

scripts/build.sh build-asan -DQUORIN_SANITIZE=ON -DQUORIN_E2E=OFF -DCMAKE_BUILD_TYPE=Debug
# Leak checking on, with the known reports of third-party libraries suppressed
# by name; the full unwinder lets a suppression see the library's frames.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
(cd build-asan && ctest -L unit --output-on-failure -j"$jobs")
echo "All tests passed."
