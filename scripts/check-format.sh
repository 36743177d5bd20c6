#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format says: every tracked source, or with
# a revision those changed since it (scripts/check-format.sh main). Prints the files that
# clang-format would change and exits 1 when there are any; scripts/format.sh lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    mapfile -t files < <(git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h')
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
unformatted=()
for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        unformatted+=("$f")
    fi
done
for f in "${unformatted[@]}"; do
    echo "not formatted: $f"
done
echo "format: ${#files[@]} files checked, ${#unformatted[@]} not formatted"
[ ${#unformatted[@]} -eq 0 ]
