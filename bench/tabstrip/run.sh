#!/usr/bin/env bash
# Runs the tab strip repaint benchmark under Wine from a folder holding the
# product's skin and stbimage.dll, and prints its figures.
#   bench/tabstrip/run.sh [win32 build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-${ZUVO_BUILD_ROOT:-$root/build}/win32}"
build="$(cd "$build" && pwd)"
rounds="${2:-400}"
[ -f "$build/bin/tabstrip_bench.exe" ] || cmake --build "$build" --target tabstrip_bench stbimage skin_tree -j4 >/dev/null
. "$root/tools/wine-env.sh"
if [ "${ZUVO_WINE_READY:-0}" != 1 ]; then
  trap 'zuvo_wine_teardown; rm -rf "$run"' EXIT
  zuvo_wine_setup
fi
run="$(mktemp -d "${TMPDIR:-/tmp}/zuvo-bench.XXXXXX")"
cp "$build/bin/tabstrip_bench.exe" "$run/"
[ -f "$build/product/stbimage.dll" ] && cp "$build/product/stbimage.dll" "$run/"
[ -d "$build/product/Skin" ] && ln -s "$build/product/Skin" "$run/Skin"
(cd "$run" && wine tabstrip_bench.exe "$rounds")
