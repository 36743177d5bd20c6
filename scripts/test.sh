#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test, with the
# benchmarks' smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${VANTORELL_PRESET:-dev}"
scripts/deps.sh test
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
