#!/usr/bin/env bash
# Runs the catalogue benchmark under Wine and prints its figures.
#   bench/catalogue/run.sh [games] [rounds]      (defaults: 10000 21)
# Build root: $ZUVO_BUILD_ROOT (default build/); the win32 tree must exist
# (tools/build.sh); the benchmark program is built here if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/bench/build_quietly.sh"
zuvo_build_quietly win32 catalogue_bench
. "$root/tools/wine-env.sh"
trap zuvo_wine_teardown EXIT
zuvo_wine_setup
cd "$broot/win32/bin"
timeout --kill-after=10 900 wine catalogue_bench.exe "$@"
