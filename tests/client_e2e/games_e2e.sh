#!/usr/bin/env bash
# games_e2e.sh <case>: the find-games page, the download tab and the Flash tab
# of Zuvo.exe under Wine, against the local portal started with --test-links.
# Links are clicked through the client's test hook (ZUVO_TEST_COMMANDS: the
# browser's own click on the link with that text); tabs and toolbar buttons
# with the mouse. Screenshots in test-artifacts/client_e2e.
set -uo pipefail
case_name="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
product="${ZUVO_PRODUCT:?ZUVO_PRODUCT not set}"
bin="${ZUVO_BIN:-$product}"
art="${ZUVO_ARTIFACTS:-/tmp}/client_e2e"
mkdir -p "$art"
. "$root/tools/wine-env.sh"
if [ -z "${ZUVO_WINE_READY:-}" ]; then
  trap 'cleanup; zuvo_wine_teardown' EXIT
  zuvo_wine_setup
else
  trap cleanup EXIT
fi

work="$(mktemp -d /tmp/zuvo-games-e2e.XXXXXX)"
prog="$work/prog"
events="$work/events.log"
commands="$work/commands.txt"
portal_pid="" client_pid="" failures=0

cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null
  rm -rf "$work"
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); zuvo_screenshot "$art/${case_name}-failure-$failures.png"; }
check() { if eval "$1"; then echo "ok: $2"; else fail "$2"; fi; }
shot() { sleep "${2:-1}"; zuvo_screenshot "$art/$case_name-$1.png"; }

start_portal() {
  python3 "$root/portal/server.py" --port 0 --test-links --cache-dir "$work/cache" >"$work/portal.out" 2>/dev/null &
  portal_pid=$!
  local i; for i in $(seq 1 100); do grep -q PORTAL_PORT "$work/portal.out" 2>/dev/null && break; sleep 0.1; done
  port="$(sed -n 's/^PORTAL_PORT=//p' "$work/portal.out" | head -1)"
  portal_url="http://127.0.0.1:$port/"
}
requests() { curl -s "${portal_url}_portal/requests"; }
request_count() { requests | grep -c -- "$1"; }

fresh_program() {
  rm -rf "$prog"; mkdir -p "$prog"
  cp -r "$product/." "$prog/"
  cp "$bin/fake_pondrix.exe" "$prog/Pondrix.exe" 2>/dev/null || true
  python3 "$root/tools/seed_catalogue/seed_catalogue.py" --product "$prog" --portal "$portal_url" --reset --close 0 "$@" >/dev/null
  : >"$events"; : >"$commands"
}

start_client() {
  (cd "$prog" && ZUVO_BROWSER_ENGINE=builtin ZUVO_FLASH_ENGINE=standin ZUVO_PORTAL_URL="$portal_url" \
     ZUVO_EVENT_LOG="$events" ZUVO_TEST_COMMANDS="$commands" ZUVO_LAUNCH_LOG="$work/launch.log" ZUVO_LAUNCH_DRY_RUN=1 \
     exec wine ./Zuvo.exe) >"$work/wine.out" 2>&1 &
  client_pid=$!
  wait_event '^ready$' 60
}
wait_event() {  # regex [seconds]
  local i; for i in $(seq 1 $(( ${2:-10} * 10 ))); do grep -qE -- "$1" "$events" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
count_events() { grep -cE -- "$1" "$events"; }
click_link() { echo "click $1" >>"$commands"; wait_event "^click(-missing)? $1\$" 10; }
main_window() { xdotool search --name '^Zuvo盒子$' 2>/dev/null | head -1; }
click_at() {  # x y in the main window
  local w; w="$(main_window)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep 0.8
}
window_size() { local w; w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"; echo "${WIDTH}x${HEIGHT}"; }
dismiss_box() { xdotool key Return; sleep 0.8; }
db() { sqlite3 "$prog/npGameData.DLL" "$1"; }
enc() { python3 -c 'import sys; sys.path.insert(0, sys.argv[2]); import seed_catalogue as s; print(s.url_encode(sys.argv[1]))' "$1" "$root/tools/seed_catalogue"; }
rows_named() { db "select count(*) from Games where G_Name='$(enc "$1")'"; }
listing() { (cd "$prog/$1" && ls -A | sort | tr '\n' ' '); }
same_file() { cmp -s "$1" "$2"; }
quit_client() {
  click_at 776 14 || true
  local i; for i in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.2; done
  kill "$client_pid" 2>/dev/null; client_pid=""
}
# Tab strip: fixed tabs about 110 pixels wide from x 175; centres from 230.
tab_x() { echo $((230 + 110 * $1)); }
select_tab() { click_at "$(tab_x "$1")" 20; }

start_portal
case "$case_name" in
  explore)
    fresh_program --samples
    start_client
    shot start 2
    select_tab 2
    shot findgames 3
    click_link "介绍：方块消除"
    shot pagetab 4
    click_link "开始游戏"
    shot downloading 1
    shot downloaded 4
    cp "$events" /tmp/gd/events.log
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "$case_name: $failures failure(s)"
[ "$failures" -eq 0 ]
