#!/usr/bin/env bash
# Installs what is missing, builds the program, and runs the saver full screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quorin
exec build/quorin /s
