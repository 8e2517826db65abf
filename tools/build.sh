#!/usr/bin/env bash
# Builds both trees: build/native (portable libraries, unit tests, host tools)
# and build/win32 (the product's programs and DLLs, Windows test programs).
# The win32 tree runs host tools (generators, packer) from the native tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${ZUVO_JOBS:-$(nproc)}"
type="${ZUVO_BUILD_TYPE:-RelWithDebInfo}"
broot="${ZUVO_BUILD_ROOT:-$root/build}"

cmake -S "$root" -B "$broot/native" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$broot/native" -j "$jobs"

cmake -S "$root" -B "$broot/win32" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DZUVO_HOST_TOOLS_DIR="$broot/native/bin" >/dev/null
cmake --build "$broot/win32" -j "$jobs"
