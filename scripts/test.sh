#!/usr/bin/env bash
# Builds both presets from scratch-or-incrementally and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
for preset in release debug; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: tests"
  ctest --preset "$preset"
done
