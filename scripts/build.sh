#!/usr/bin/env bash
# Configures (once) and builds into build/ beside the sources: the targets
# named as arguments (the program alone: formulant), or the whole tree.
# BUILD_DIR builds elsewhere; FORMULANT_SANITIZE=ON configures a build whose
# tests stop at the first memory fault or undefined behaviour.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DFORMULANT_SANITIZE="${FORMULANT_SANITIZE:-OFF}"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
