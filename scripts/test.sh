#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests with each preset named, in turn
# (default: debug, the build with the sanitizers). Each preset is built once and its tests run in
# parallel, on every core unless SHOOTOUT_JOBS says how many (on a machine shared with others).
#
#   scripts/test.sh                                  # what a developer runs
#   scripts/test.sh ci-gcc-debug ci-clang-release    # what .ci/run runs: both compilers, warnings as errors
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

presets=("$@")
if ((${#presets[@]} == 0)); then
    presets=(debug)
fi
jobs=${SHOOTOUT_JOBS:-$(nproc)}

scripts/install-deps.sh
for preset in "${presets[@]}"; do
    start=$SECONDS
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    built=$SECONDS
    ctest --preset "$preset" -j "$jobs"
    echo "$preset: built in $((built - start)) s, tested in $((SECONDS - built)) s"
done
