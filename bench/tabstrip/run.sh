#!/usr/bin/env bash
# Runs the tab strip repaint benchmark under Wine from a folder holding the
# product's skin and stbimage.dll, and prints its figures. Builds what it times first.
#   bench/tabstrip/run.sh [win32 build dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-${ZUVO_BUILD_ROOT:-$root/build}/win32}"
build="$(cd "$build" && pwd)"
rounds="${2:-400}"
# Built first, so a stale program is never timed.
. "$root/bench/build_quietly.sh"
broot="$(dirname "$build")" zuvo_build_quietly "$(basename "$build")" tabstrip_bench stbimage skin_tree || exit 1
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
