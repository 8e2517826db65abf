#!/usr/bin/env bash
# Runs under page_server.py (ZUVO_TEST_BASE set): the browser view's Wine
# test program, then two screenshots of the built-in browser (a portal-like
# page with Chinese text and images, and the key-help page).
set -uo pipefail
bin="$1"; root="$2"
art="${ZUVO_ARTIFACTS:-/tmp}/browser"
mkdir -p "$art"
# One prefix and display for the test program and the screenshots.
. "$root/tools/wine-env.sh"
zuvo_wine_for_script
status=0
"$root/tools/wine-run.sh" "$bin/browser_view_wine_test.exe" || status=1

shot() {  # shot NAME ARGS...: start the demo, wait for READY, screenshot
  local name="$1"; shift
  local log="$art/$name.log"
  "$root/tools/wine-run.sh" "$bin/browser_view_demo.exe" "$@" >"$log" 2>&1 &
  local pid=$! i
  for i in $(seq 1 100); do grep -q READY "$log" 2>/dev/null && break; sleep 0.2; done
  import -window root "$art/$name.png" >/dev/null 2>&1 || true
  if ! grep -q READY "$log"; then echo "demo $name never became ready"; status=1; fi
  wait "$pid" || status=1
}
shot links "${ZUVO_TEST_BASE}links.html" 6
mkdir -p "$art/skin"
python3 "$root/tests/browser_win32/page_server.py" --sprite "$art/skin/icon_keys.png"
sprite="$(winepath -w "$art/skin/icon_keys.png" 2>/dev/null | sed 's#\\#/#g')"
shot keyhelp "about:blank" 5 "$sprite"
echo "screenshots in $art"
exit $status
