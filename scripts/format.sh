#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format says: every tracked source, or with a revision
# those changed since it (scripts/format.sh main).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h' | xargs -r clang-format -i --style=file
else
    git ls-files -- '*.cpp' '*.h' | xargs -r clang-format -i --style=file
fi
