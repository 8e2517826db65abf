#!/usr/bin/env bash
# bench/download_tab/run.sh [rounds]: the download tab's movie stage against the
# bare downloader on the same 50 MB file (/big/bigflash.swf of the local
# portal), alternating, each round on a fresh program folder (9 rounds unless
# given). Prints the medians, the ratio bare/tab for the tab's transfer alone
# (goal >= 0.9) beside the one for the whole hand-over, and link click ->
# Flash tab.
# The tab is timed from the movie stage's StartDownload to the Flash page
# handed over (move, insert, library reload, Flash page made); the fixed
# one-second pause before the movie stage is not in it.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
rounds="${1:-9}"
export ZUVO_PRODUCT="${ZUVO_PRODUCT:-$root/build/win32/product}" ZUVO_BIN="${ZUVO_BIN:-$root/build/win32/bin}"
export ZUVO_ARTIFACTS="${ZUVO_ARTIFACTS:-$root/build/win32/bench-artifacts}"
# Built first, so a stale program is never timed.
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/bench/build_quietly.sh"
zuvo_build_quietly win32 product bench_download_bare || exit 1
. "$root/tools/wine-env.sh"
work="$(mktemp -d /tmp/zuvo-bench-tab.XXXXXX)"
portal_pid=""
trap '[ -n "$portal_pid" ] && kill "$portal_pid"; rm -rf "$work"; zuvo_wine_teardown' EXIT
zuvo_wine_setup
python3 "$root/portal/server.py" --port 0 --cache-dir "$work/cache" >"$work/portal.out" 2>/dev/null &
portal_pid=$!
for i in $(seq 1 100); do grep -q PORTAL_PORT "$work/portal.out" 2>/dev/null && break; sleep 0.1; done
url="http://127.0.0.1:$(sed -n 's/^PORTAL_PORT=//p' "$work/portal.out")/big/bigflash.swf"

for r in $(seq 1 "$rounds"); do
  bash "$root/tests/client_e2e/games_e2e.sh" bench_tab | grep '^tab ' >>"$work/tab.txt"
  rm -rf "$work/target"; mkdir -p "$work/target"
  wine "$ZUVO_BIN/bench_download_bare.exe" "$(winepath -w "$ZUVO_PRODUCT")" "$url" \
    "$(winepath -w "$work/target")\\" 2>/dev/null | tr -d '\r' | grep '^bare ' >>"$work/bare.txt"
done
python3 - "$work/tab.txt" "$work/bare.txt" <<'PY'
import statistics, sys
tab = [l.split() for l in open(sys.argv[1])]
bare = [float(l.split()[1]) for l in open(sys.argv[2])]
if not tab or not bare:
    sys.exit("no rounds completed")
tab_s = statistics.median(float(t[1]) for t in tab)
click = statistics.median(float(t[3]) for t in tab)
transfer = statistics.median(float(t[5]) for t in tab)
bare_s = statistics.median(bare)
print("rounds: %d tab, %d bare (50 MB movie)" % (len(tab), len(bare)))
print("tab  (movie StartDownload -> Flash page handed over): %.3f s median" % tab_s)
print("bare (StartDownload -> RadaComplete):                 %.3f s median" % bare_s)
print("  of which the tab's transfer (StartDownload -> RadaComplete): %.3f s, the work after it: %.3f s"
      % (transfer, tab_s - transfer))
steps = {}
for t in tab:
    if "steps" in t:
        for kv in t[t.index("steps") + 1:]:
            k, v = kv.split("=")
            steps.setdefault(k, []).append(float(v))
if steps:
    print("  after the transfer, median ms to each mark: " +
          ", ".join("%s %.1f" % (k, statistics.median(v)) for k, v in sorted(steps.items(), key=lambda kv: statistics.median(kv[1]))))
print("ratio bare/tab, transfer alone: %.2f (goal >= 0.90); whole hand-over: %.2f" % (bare_s / transfer, bare_s / tab_s))
print("link click -> Flash tab (information, includes the thumbnail and the 1 s pause): %.3f s median" % click)
PY
