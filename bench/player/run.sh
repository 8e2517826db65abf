#!/usr/bin/env bash
# The player's hand-off benchmark under Wine, with the local portal and the
# built-in browser: cold start against DDE, 10 rounds, medians and ratio.
# Builds what it times first.
#   bench/player/run.sh [build root]   (default: build)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
ZUVO_BUILD_ROOT="${1:-${ZUVO_BUILD_ROOT:-$root/build}}"
. "$root/bench/wine_bench.sh"
zuvo_wine_bench_start player-bench product player_bench || exit 1
cp -r "$broot/win32/product/." "$work/"
export ZUVO_BROWSER_ENGINE=builtin
python3 "$root/portal/run_with_portal.py" -- bash -c '
  wine "$1/player_bench.exe" "$(winepath -w "$2/Pondrix.exe")" "$ZUVO_PORTAL_URL" 10 "$(winepath -w "$2/events.log")" 2>/dev/null
' _ "$broot/win32/bin" "$work"
