#!/usr/bin/env bash
# Builds both trees: build/native (portable libraries, unit tests, host tools)
# and build/win32 (the product's programs and DLLs, Windows test programs).
# The win32 tree runs host tools (generators, packer) from the native tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${ZUVO_JOBS:-$(nproc)}"
type="${ZUVO_BUILD_TYPE:-RelWithDebInfo}"

cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$root/build/native" -j "$jobs"

cmake -S "$root" -B "$root/build/win32" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DZUVO_HOST_TOOLS_DIR="$root/build/native/bin" >/dev/null
cmake --build "$root/build/win32" -j "$jobs"
