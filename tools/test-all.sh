#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: the native
# unit tests, then the Windows tests and end-to-end runs under Wine, in
# parallel, each on a private Xvfb display with a fresh prefix. Exits non-zero
# on any failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" || exit 1
"$root/tools/build.sh" || exit 1
broot="${ZUVO_BUILD_ROOT:-$root/build}"

status=0
echo "== native tests"
ctest --test-dir "$broot/native" --output-on-failure -j "$(nproc)" || status=1

echo "== Windows tests under Wine"
# Every entry makes its own prefix (a copy of one booted template), its own
# Xvfb display, HOME and wineserver, so entries run side by side: no shared
# mouse, focus or wineserver. About 0.6 GB disk and a few hundred MB memory
# per running entry.
. "$root/tools/wine-env.sh"
export ZUVO_USE_XVFB=1
unset ZUVO_WINE_READY
wine_root="${ZUVO_WINE_ROOT:-$broot/wine}"
mkdir -p "$wine_root"
template="$(mktemp -d "$wine_root/template.XXXXXX")"
trap 'rm -rf "$template"' EXIT
zuvo_wine_template "$template" || exit 1
jobs="${ZUVO_WINE_JOBS:-$(nproc)}"
ctest --test-dir "$broot/win32" --output-on-failure -j "$jobs" || status=1
exit $status
