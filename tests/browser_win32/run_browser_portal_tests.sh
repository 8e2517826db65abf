#!/usr/bin/env bash
# Runs under portal/run_with_portal.py (ZUVO_PORTAL_URL set): the browser
# view's portal test program, then a screenshot of a portal page.
set -uo pipefail
bin="$1"; root="$2"
art="${ZUVO_ARTIFACTS:-/tmp}/browser"
mkdir -p "$art"
# One prefix and display for the test program and the screenshots.
. "$root/tools/wine-env.sh"
zuvo_wine_for_script
status=0
"$root/tools/wine-run.sh" "$bin/browser_view_portal_test.exe" || status=1
log="$art/portal.log"
"$root/tools/wine-run.sh" "$bin/browser_view_demo.exe" "${ZUVO_PORTAL_URL}/tarnel/html/hot/rank.htm" 6 >"$log" 2>&1 &
pid=$!
for i in $(seq 1 100); do grep -q READY "$log" 2>/dev/null && break; sleep 0.2; done
import -window root "$art/portal_rank.png" >/dev/null 2>&1 || true
grep -q READY "$log" || { echo "portal page never became ready"; status=1; }
wait "$pid" || status=1
exit $status
