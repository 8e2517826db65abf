#!/usr/bin/env bash
# Runs the built-in browser's parse + layout benchmark on the portal's own
# 500 KB page: natively (fixed-width metrics) and under Wine (GDI metrics, as
# the browser measures text), and prints the figures and the ratio of the full
# load to the raw parse. No goal is set for it; the figure is for information.
#   bench/browser/run.sh
# Build root: $ZUVO_BUILD_ROOT (default build/); both trees must exist
# (tools/build.sh); the benchmark is built here if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/bench/build_quietly.sh"
zuvo_build_quietly native browser_layout_bench
zuvo_build_quietly win32 browser_layout_bench
run="$(mktemp -d "${TMPDIR:-/tmp}/zuvo-bench.XXXXXX")"
. "$root/tools/wine-env.sh"
trap 'zuvo_wine_teardown; rm -rf "$run"' EXIT
python3 "$root/portal/run_with_portal.py" -- sh -c 'curl -sf "${ZUVO_PORTAL_URL}tarnel/html/big.html" -o "$0"' "$run/big.html"
echo "== native, fixed-width metrics"
"$broot/native/bin/browser_layout_bench" "$run/big.html"
zuvo_wine_setup
echo "== Wine, GDI metrics"
cp "$broot/win32/bin/browser_layout_bench.exe" "$run/"
(cd "$run" && timeout --kill-after=10 600 wine browser_layout_bench.exe big.html)
echo "goal: none set for this benchmark (the ratio is for information)"
