#!/usr/bin/env bash
# Configures and builds Quorin into build/ (or the folder given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -DQUORIN_WERROR="$werror" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
