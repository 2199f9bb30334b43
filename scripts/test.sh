#!/usr/bin/env bash
# Builds every preset and runs every test: each fuzz target briefly, the
# test suites of the release build and of the debug build with sanitizers,
# then those of the 64- and 32-bit ARM cross builds under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."
BBS_NEED_FUZZ=1 BBS_NEED_ARM=1 ./scripts/setup.sh

# Each fuzz target for a short fixed time on a copy of its seed corpus (the
# seeds stay as committed); any finding fails the run.
echo "== fuzz: configure and build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzz_seconds="${BBS_FUZZ_SECONDS:-12}"
root="$(pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  echo "== fuzz: $target for ${fuzz_seconds}s"
  mkdir -p "$work/$target"
  cp -R "$seeds." "$work/$target/"
  if ! (cd "$work" && "$root/build/fuzz/fuzz/$target" -max_total_time="$fuzz_seconds" \
          -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$work/$target" \
          >"$work/$target.log" 2>&1); then
    tail -n 60 "$work/$target.log"
    echo "fuzz: $target found a fault; the input is in $work (kept)" >&2
    trap - EXIT
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$work/$target.log" || true
done

# The ARM presets cross-build and run their suites under qemu-user: timing
# there says nothing of a real board, but the outputs must match the native
# build's byte for byte, which the suites' golden files show.
for preset in release debug arm64 armhf; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: tests"
  ctest --preset "$preset"
done
