#!/usr/bin/env bash
# Fails when a C or C++ source of the tree is not laid out as .clang-format says.
# Fix with: clang-format -i $(git ls-files '*.cpp' '*.h' '*.c')
set -euo pipefail
cd "$(dirname "$0")/.."
# The layout tool is all it needs: the whole set-up only where it is missing.
command -v clang-format >/dev/null || scripts/install-deps.sh
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
echo "Layout is clean."
