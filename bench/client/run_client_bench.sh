#!/usr/bin/env bash
# Runs the client benchmarks under Wine on copies of the product folder (skin
# included): Zuvo.exe's own first paint (from process start) with 10,000
# seeded games, client_paint_bench.exe (hover redraws against a full redraw)
# and client_window_bench.exe (window reactions where Wine holds windows).
# Builds what it times first.
#   bench/client/run_client_bench.sh [build root]   (default: build)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
ZUVO_BUILD_ROOT="${1:-${ZUVO_BUILD_ROOT:-$root/build}}"
. "$root/bench/wine_bench.sh"
zuvo_wine_bench_start bench product client_paint_bench client_window_bench || exit 1
export ZUVO_BROWSER_ENGINE=builtin
cp -r "$broot/win32/product/." "$work/"
python3 "$root/tools/seed_catalogue/seed_catalogue.py" --product "$work" --reset --count 10000 --no-thumbs >/dev/null
for run in 1 2 3; do
  : >"$work/events.log"
  (cd "$work" && ZUVO_EVENT_LOG="$work/events.log" ZUVO_PORTAL_URL=http://127.0.0.1:9/ exec wine ./Zuvo.exe) >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 1 300); do grep -q '^first-paint-ms' "$work/events.log" 2>/dev/null && break; sleep 0.1; done
  echo "Zuvo.exe run $run, 10000 games: $(grep '^grid' "$work/events.log" | head -1); $(grep '^first-paint-ms' "$work/events.log") from process start"
  kill "$pid" 2>/dev/null; wineserver -k 2>/dev/null; sleep 1
done
# Each program on a fresh copy: the paint benchmark seeds its own games.
for bench in client_paint_bench client_window_bench; do
  rm -rf "$work/$bench"; mkdir -p "$work/$bench"
  cp -r "$broot/win32/product/." "$work/$bench/"
done
(cd "$work/client_paint_bench" && wine "$broot/win32/bin/client_paint_bench.exe" 10000 "$(winepath -w "$work/client_paint_bench")" 2>/dev/null)
wineserver -k 2>/dev/null; sleep 1
(cd "$work/client_window_bench" && wine "$broot/win32/bin/client_window_bench.exe" "$(winepath -w "$work/client_window_bench")" 2>/dev/null)
