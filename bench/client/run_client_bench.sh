#!/usr/bin/env bash
# Runs the client benchmarks under Wine: Zuvo.exe's own first paint (from
# process start) with 10,000 seeded games, then client_paint_bench.exe.
#   bench/client/run_client_bench.sh [build root]   (default: build)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
ZUVO_BUILD_ROOT="${1:-${ZUVO_BUILD_ROOT:-$root/build}}"
. "$root/bench/wine_bench.sh"
zuvo_wine_bench_scratch bench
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
(cd "$broot/win32/bin" && wine ./client_paint_bench.exe 10000)
