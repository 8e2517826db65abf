#!/usr/bin/env bash
# player_e2e.sh <case>: drives Pondrix.exe under Wine against the local portal,
# from a copy of the product in a folder whose name has a blank and Chinese.
set -uo pipefail
case_name="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
product="${ZUVO_PRODUCT:?ZUVO_PRODUCT not set}"
bin="${ZUVO_BIN:?ZUVO_BIN not set}"
art="${ZUVO_ARTIFACTS:-/tmp}/player_e2e"
mkdir -p "$art"
. "$root/tools/wine-env.sh"
# Chinese text in the environment reaches Wine's programs only through a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
zuvo_wine_for_script

work="$(mktemp -d /tmp/zuvo-player-e2e.XXXXXX)"
prog="$work/Zuvo 游戏"
events="$work/events.log"
probe_out="$work/probe.out"
portal_pid=""
probe_pid=""
client_pid=""
failures=0
caption='Zuvo盒子-网页游戏'

cleanup() {
  # A player left running by a failed check would answer the next test's DDE.
  if [ -n "$probe_pid" ] && ! grep -q '^exit ' "$probe_out" 2>/dev/null && [ -n "$(player_pid)" ]; then
    wine taskkill /f /pid "$(player_pid)" >/dev/null 2>&1
  fi
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  local p; for p in $(our_players); do kill "$p" 2>/dev/null; done
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null
  rm -rf "$work"
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); import -window root "$art/${case_name}-failure-$failures.png" >/dev/null 2>&1; }
check() { if eval "$1"; then echo "ok: $2"; else fail "$2"; fi; }

start_portal() {
  python3 "$root/portal/server.py" --port 0 >"$work/portal.out" 2>"$work/portal.err" &
  portal_pid=$!
  local i; for i in $(seq 1 100); do grep -q PORTAL_PORT "$work/portal.out" 2>/dev/null && break; sleep 0.1; done
  portal="http://127.0.0.1:$(sed -n 's/^PORTAL_PORT=//p' "$work/portal.out" | head -1)"
}
fresh_program() { rm -rf "$prog"; mkdir -p "$prog"; cp -r "$product/." "$prog/"; : >"$events"; }
probe() { wine "$bin/player_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
win_path() { winepath -w "$1" 2>/dev/null; }

# start_player <rest of the command line> [cwd]: the exact command line
# "<program path>" <rest>, through CreateProcessW; waits for "ready".
start_player() {
  : >"$probe_out"
  local exe; exe="$(win_path "$prog/Pondrix.exe")"
  PROBE_COMMAND_LINE="\"$exe\" $1" PROBE_CWD="${2:-}" ZUVO_PLAYER_EVENT_LOG="$(win_path "$events")" \
    ZUVO_BROWSER_ENGINE=builtin ZUVO_PORTAL_URL="$portal/" \
    wine "$bin/player_probe.exe" start-wait >"$probe_out" 2>/dev/null &
  probe_pid=$!
  wait_event '^ready$' 60
}
player_pid() { sed -n 's/^pid //p' "$probe_out" | tr -d '\r' | head -1; }
exit_code() { sed -n 's/^exit //p' "$probe_out" | tr -d '\r' | head -1; }
wait_event() {  # regex, seconds
  local i; for i in $(seq 1 $(( $2 * 10 ))); do grep -qE "$1" "$events" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
count_events() { grep -cE "$1" "$events" 2>/dev/null; }
wait_exit() {  # seconds: the player ended (the probe reports its exit code)
  local i; for i in $(seq 1 $(( $1 * 10 ))); do grep -q '^exit ' "$probe_out" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
main_window() { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1; }
geometry() { local w; w="$(main_window)"; [ -n "$w" ] && xdotool getwindowgeometry --shell "$w"; }
click_at() {  # x y inside the player window
  eval "$(geometry)"; xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep 0.8
}
send() { PROBE_DDE_TEXT="$1" probe send; }
# fetches <path>: how many requests the portal has seen for the path.
fetches() { curl -s "$portal/_portal/requests" | grep -c "^$1\(?\|\$\)"; }
# pixel png x y -> "r,g,b"
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/^[^(]*(\([0-9,]*\)).*/\1/p' | head -1; }
close_player() { click_at 999 16; wait_exit 20; }
# The Linux ids of the Pondrix.exe processes started from this run's program folder.
our_players() { ps -eo pid=,args= | grep -F "$(basename "$work")" | grep -F 'Pondrix.exe' | grep -v grep | awk '{print $1}'; }
# region_sum png x y w h: a checksum of a screen region's pixels.
region_sum() { convert "$1" -crop "${4}x${5}+$2+$3" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# shows_tip tip.png now.png plain.png x y w h: the tip seen in tip.png (where it
# differs from plain.png within the region) shows again anywhere in that region of now.png.
shows_tip() {
  local f; for f in "$1" "$2" "$3"; do convert "$f" -crop "${6}x${7}+$4+$5" +repage -depth 8 rgb:- | base64 -w0; echo; done |
    python3 -c '
import base64, sys
w, h = int(sys.argv[1]), int(sys.argv[2])
tip, now, plain = (base64.b64decode(l) for l in sys.stdin.read().split())
px = lambda b, x, y: b[(y * w + x) * 3:(y * w + x) * 3 + 3]
diff = [(x, y) for y in range(h) for x in range(w) if px(tip, x, y) != px(plain, x, y)]
if not diff: sys.exit(2)  # no tip to look for
x0, x1 = min(d[0] for d in diff), max(d[0] for d in diff); y0, y1 = min(d[1] for d in diff), max(d[1] for d in diff)
rows = [tip[(y * w + x0) * 3:(y * w + x1 + 1) * 3] for y in range(y0, y1 + 1)]
tw, th = x1 - x0 + 1, len(rows)
for oy in range(h - th + 1):
    for ox in range(w - tw + 1):
        if all(now[((oy + r) * w + ox) * 3:((oy + r) * w + ox + tw) * 3] == rows[r] for r in range(th)): sys.exit(0)
sys.exit(1)' "$6" "$7"
}
# title_band_whole png: the page container starts at row 32 and the strip
# (x 7 .. WIDTH - 126) reaches down to row 34; left and right of the strip
# those rows show the title band's skin: each pixel within 12 of the band's
# row 31 above it, which is not the page's white. Uses X, Y and WIDTH; sets
# band to "<off>/<all>" for each side.
title_band_whole() {
  local side ok=0
  band=""
  for side in "4 7" "$((WIDTH - 126)) $((WIDTH - 4))"; do
    set -- $side
    band="$band $(convert "$png" -crop "$(($2 - $1))x4+$((X + $1))+$((Y + 31))" +repage -depth 8 rgb:- 2>/dev/null |
      python3 -c '
import sys
w = int(sys.argv[1]); b = sys.stdin.buffer.read()
px = lambda x, y: b[(y * w + x) * 3:(y * w + x) * 3 + 3]
off = [(x, y) for y in (1, 2, 3) for x in range(w)
       if len(px(x, y)) < 3 or min(px(x, 0)) > 200 or max(abs(p - q) for p, q in zip(px(x, y), px(x, 0))) > 12]
print("%d/%d" % (len(off), 3 * w))' $(($2 - $1)))"
  done
  echo "title band, pixels off per side:$band"
  for side in $band; do [ "${side%%/*}" = 0 ] || ok=1; done
  return $ok
}
# The real client, started in the program copy with the player's event log in
# its environment (the player it starts inherits it). No dry run: its
# launches are real and recorded in the launch log.
start_client() {
  client_events="$work/client_events.log"; commands="$work/commands.txt"; launches="$work/launch.log"
  : >"$client_events"; : >"$commands"
  (cd "$prog" && ZUVO_BROWSER_ENGINE=builtin ZUVO_PORTAL_URL="$portal/" ZUVO_EVENT_LOG="$client_events" \
     ZUVO_TEST_COMMANDS="$commands" ZUVO_LAUNCH_LOG="$launches" ZUVO_PLAYER_EVENT_LOG="$(win_path "$events")" \
     exec wine ./Zuvo.exe) >"$work/client.out" 2>&1 &
  client_pid=$!
  wait_client '^ready$' 60
}
wait_client() {  # regex seconds
  local i; for i in $(seq 1 $(( $2 * 10 ))); do grep -qE -- "$1" "$client_events" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# click_link TEXT: the client's browser clicks the link with that text.
click_link() { echo "click $1" >>"$commands"; wait_client "^click $1\$" 10; }
client_click_at() {  # x y in the client's main window
  local w; w="$(xdotool search --name '^Zuvo盒子$' 2>/dev/null | head -1)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep 0.8
}

start_portal
case "$case_name" in
  start)
    fresh_program
    game="$portal/webgames/toms-garden/play.html"
    start_player "$game" "$(win_path /tmp)"
    check '[ -n "$(main_window)" ]' "the window is shown (started from another current directory)"
    check 'grep -q "^tab 0 Game$game\$" "$events"' "one tab keyed Game & address"
    check 'wait_event "^caption 0 " 20' "the tab caption becomes the page title"
    check '! grep -q "^skin-missing" "$events"' "every skin file is found from another current directory"
    sleep 1; import -window root "$art/start.png"
    eval "$(geometry)"
    check '[ "$WIDTH" = 1036 ] && [ "$HEIGHT" = 639 ]' "the window is 1036 x 639"
    # The title band right of the buttons is the frame's skin, not the page's white.
    check '[ "$(pixel "$art/start.png" $((X + 1024)) $((Y + 12)))" != "$(pixel "$art/start.png" $((X + 500)) $((Y + 300)))" ]' \
      "the frame's title band is painted"
    # The strip shows the first tab (not the frame's caption) at its left.
    check '[ "$(pixel "$art/start.png" $((X + 60)) $((Y + 20)))" != "$(pixel "$art/start.png" $((X + 1024)) $((Y + 12)))" ]' \
      "the strip lies over the title band"
    close_player
    check '[ "$(exit_code)" = 0 ]' "the close button ends the player with code 0"
    # An address with a blank.
    : >"$events"
    start_player "$portal/webgames/toms-garden/play.html?x=a b"
    check 'grep -q "^tab 0 Game$portal/webgames/toms-garden/play.html?x=a b\$" "$events"' "an address with a blank is one address"
    close_player
    # Without the player's skin folder it still runs and closes.
    rm -rf "$prog/Skin/DefaultSkin/pondrix"; : >"$events"
    start_player "$game"
    check 'grep -q "^skin-missing Skin.DefaultSkin.pondrix.close.bmp" "$events"' "a missing skin file is noted"
    import -window root "$art/start_no_skin.png"
    close_player
    check '[ "$(exit_code)" = 0 ]' "without its skin the player still closes with code 0"
    ;;
  empty_command_line)
    fresh_program
    exe="$(win_path "$prog/Pondrix.exe")"
    PROBE_COMMAND_LINE="\"$exe\"   " ZUVO_PLAYER_EVENT_LOG="$(win_path "$events")" \
      wine "$bin/player_probe.exe" start-wait >"$probe_out" 2>/dev/null &
    probe_pid=$!
    box=""
    for i in $(seq 1 100); do box="$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1)"; [ -n "$box" ] && break; sleep 0.2; done
    check '[ -n "$box" ]' "the message box appears"
    sleep 1; import -window root "$art/empty_command_line.png"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    check '[ "$WIDTH" -lt 600 ]' "it is the message box, not the player window"
    check '[ "$(probe connect)" = "connect 0" ]' "no DDE name while the box is up"
    check '! grep -q "^ready" "$events"' "no ready line"
    # Focus the box by a click on its text, then Return presses OK.
    xdotool mousemove $((X + 12)) $((Y + 12)); sleep 0.3; xdotool click 1; sleep 0.5; xdotool key Return; wait_exit 20
    check '[ "$(exit_code)" = 0 ]' "Return ends the process with code 0"
    ;;
  dde)
    fresh_program
    cn="$portal/webgames/拼图/play.html"
    start_player "$cn"
    check 'grep -q "^tab 0 Game$cn\$" "$events"' "a Chinese address by command line opens its tab"
    b="$portal/webgames/puzzle/play.html"
    check '[ "$(send "$b")" = "ack 1" ]' "a second address is acknowledged"
    check 'wait_event "^tab 1 Game$b\$" 10' "it opens a second tab"
    wait_event "^caption 1 " 20; sleep 1; import -window root "$art/dde_second_tab.png"
    before="$(fetches /webgames/puzzle/play.html)"
    send "$b" >/dev/null; send "$(echo "$b" | tr a-z A-Z | sed 's#^HTTP://127.0.0.1#http://127.0.0.1#')" >/dev/null
    zuvo_wait_until '[ "$(count_events "^select 1$")" -ge 2 ]'; sleep 1
    check '[ "$(count_events "^select 1$")" = 2 ]' "the same address, in any letter case, selects its tab"
    check '[ "$(fetches /webgames/puzzle/play.html)" = "$before" ]' "and fetches nothing again"
    n="$(count_events "^select 0$")"; send "$cn" >/dev/null
    zuvo_wait_until '[ "$(count_events "^select 0$")" -gt "$n" ]'; sleep 0.5
    check '[ "$(grep -c "^tab [0-9]* Game$cn\$" "$events")" = 1 ] && grep -q "^select 0$" "$events"' \
      "the Chinese address by DDE selects the tab the command line opened"
    send "$b?x=2" >/dev/null
    check 'wait_event "^tab 2 Game$b\\?x=2\$" 10' "another query opens a new tab"
    click_at 950 16   # web_min
    zuvo_wait_until '[ "$(probe iconic "$(player_pid)")" = "iconic 1" ]'
    check '[ "$(probe iconic "$(player_pid)")" = "iconic 1" ]' "web_min minimises the window"
    send "$b" >/dev/null
    zuvo_wait_until '[ "$(probe iconic "$(player_pid)")" = "iconic 0" ] && [ -n "$(main_window)" ]'
    check '[ "$(probe iconic "$(player_pid)")" = "iconic 0" ] && [ -n "$(main_window)" ]' "a request restores a minimised window"
    n="$(count_events '^tab ')"
    check '[ "$(send "   ")" = "ack 1" ]' "a blank request is acknowledged"
    sleep 1
    check '[ "$(count_events "^tab ")" = "$n" ]' "and opens no tab"
    send "Show" >/dev/null
    check 'wait_event "^caption [0-9]+ 无法显示此网页$" 15' "\"Show\" gives a tab with the error page"
    check '[ "$(probe sendlong 65536)" = "ack 1" ]' "a 64 KB address is acknowledged"
    check 'wait_event "^tab [0-9]+ Gamehttp://127.0.0.1/long" 10' "and opens one tab"
    check '[ "$(probe connect)" = "connect 1" ]' "the player stays alive"
    # A second player started by hand is a second process; one request still
    # opens exactly one tab between the two.
    exe="$(win_path "$prog/Pondrix.exe")"
    PROBE_COMMAND_LINE="\"$exe\" $portal/webgames/second/play.html" ZUVO_PLAYER_EVENT_LOG="$(win_path "$events")" \
      ZUVO_BROWSER_ENGINE=builtin ZUVO_PORTAL_URL="$portal/" \
      wine "$bin/player_probe.exe" start-wait >"$work/probe2.out" 2>/dev/null &
    probe2_pid=$!
    for i in $(seq 1 300); do [ "$(count_events '^ready$')" = 2 ] && break; sleep 0.1; done
    check '[ "$(count_events "^ready$")" = 2 ]' "a second player started by hand runs"
    send "$portal/webgames/once/play.html" >/dev/null
    wait_event "^tab [0-9]+ Game$portal/webgames/once/play.html$" 10; sleep 1
    check '[ "$(count_events "^tab [0-9]+ Game$portal/webgames/once/play.html$")" = 1 ]' "one request opens one tab in total"
    wine taskkill /f /pid "$(sed -n 's/^pid //p' "$work/probe2.out" | tr -d '\r')" >/dev/null 2>&1
    kill "$probe2_pid" 2>/dev/null
    close_player
    ;;
  tabs)
    fresh_program
    a="$portal/webgames/toms-garden/play.html"
    start_player "$a"
    pid="$(player_pid)"
    wait_event "^caption 0 " 20; xdotool mousemove 0 0; sleep 1.5
    import -window root "$art/tabs_first.png"
    send "$portal/webgames/puzzle/play.html" >/dev/null; wait_event '^tab 1 ' 10; sleep 2
    xdotool mousemove 0 0
    # The strip's tooltip follows the mouse after a few moves over a tab.
    eval "$(geometry)"; for dx in 60 62 64 66 68 70; do xdotool mousemove $((X + dx)) $((Y + 20)); sleep 0.3; done; sleep 1.5
    import -window root "$art/tabs_tooltip.png"
    # A third tab, then the first selected again; the mouse rests on the second
    # tab's close button until its tip shows, closes that tab, and moves a little.
    send "$portal/webgames/second/play.html" >/dev/null; wait_event '^tab 2 ' 10; sleep 1
    click_at 60 16
    w2="$(probe windows "$pid")"  # after the hover, which made the tooltip window
    for dx in 238 240 242 244 246; do xdotool mousemove $((X + dx)) $((Y + 16)); sleep 0.3; done; sleep 1.5
    import -window root "$art/tabs_tooltip_close.png"
    xdotool click 1; sleep 0.8
    check 'wait_event "^remove 1$" 5' "the second tab's close button removes just that tab"
    xdotool mousemove $((X + 247)) $((Y + 16)); sleep 0.2; xdotool mousemove $((X + 246)) $((Y + 16)); sleep 1.5
    import -window root "$art/tabs_closed.png"
    # The first tab stays selected (a tab right of the selected one was closed):
    # its page, as before the other tabs came.
    check '[ "$(region_sum "$art/tabs_closed.png" $((X + 100)) $((Y + 34)) 130 70)" = "$(region_sum "$art/tabs_first.png" $((X + 100)) $((Y + 34)) 130 70)" ]' \
      "the first tab stays selected and shows its page"
    # Where the closed tab's tip was, no tip with its caption stays: the tab that
    # slid under the mouse gives its own caption, or no tip shows.
    shows_tip "$art/tabs_tooltip_close.png" "$art/tabs_closed.png" "$art/tabs_first.png" $((X + 200)) $((Y + 30)) 300 36; tip=$?
    check '[ "$tip" = 1 ]' "the closed tab's tooltip does not stay on screen (search: $tip)"
    zuvo_wait_until 'w1="$(probe windows "$pid")"; [ $(( ${w2#windows } - ${w1#windows } )) -ge 3 ]'
    # The page, its Picture1 and the browser view.
    check '[ $(( ${w2#windows } - ${w1#windows } )) -ge 3 ]' "the page's windows are gone ($w2 -> $w1)"
    # Tabs 0 and 1 are left. A tab handed over by DDE under a resting mouse
    # closes on the first click on its close mark (tab 2's: x 7 + 2 * 129 + 110).
    for dx in 372 374 375; do xdotool mousemove $((X + dx)) $((Y + 16)); sleep 0.3; done; sleep 1
    send "$portal/webgames/tip1/play.html" >/dev/null
    check 'wait_event "^tab 2 Game$portal/webgames/tip1/play.html\$" 10' "a tab arrives under the resting mouse"
    wait_event '^caption 2 ' 10; sleep 1
    xdotool click 1; sleep 1
    check '[ "$(count_events "^remove 2$")" = 1 ]' "the first click on its close mark closes it"
    if [ "$(count_events "^remove 2$")" = 0 ]; then  # a move, then the click that works
      xdotool mousemove $((X + 376)) $((Y + 16)); sleep 0.3; xdotool click 1; wait_event "^remove 2$" 5
    fi
    # Onto a new tab's close mark and click at once: the tip that was about to
    # show for it never shows, 1 s and 3 s after the tab has gone. The page
    # under where it would show is tab 0's, as before the tab came.
    xdotool mousemove $((X + 500)) $((Y + 300)); sleep 1.5; import -window root "$art/tabs_before_tip2.png"
    send "$portal/webgames/tip2/play.html" >/dev/null
    wait_event '^caption 2 网页游戏 tip2$' 15; sleep 1
    xdotool mousemove $((X + 375)) $((Y + 16)) click 1
    zuvo_wait_until '[ "$(count_events "^remove 2$")" = 2 ]' 5
    check '[ "$(count_events "^remove 2$")" = 2 ]' "a click at once on the close mark closes the tab"
    sleep 1; import -window root "$art/tabs_no_tip_1s.png"; tips1="$(probe tips "$pid")"
    sleep 2; import -window root "$art/tabs_no_tip_3s.png"; tips3="$(probe tips "$pid")"
    check '[ "$tips1" = "tips 0" ] && [ "$tips3" = "tips 0" ]' "no tip window shows 1 s and 3 s later ($tips1, $tips3)"
    tip_area="$((X + 150)) $((Y + 36)) 500 64"
    for t in 1s 3s; do
      check '[ "$(region_sum "$art/tabs_no_tip_$t.png" $tip_area)" = "$(region_sum "$art/tabs_before_tip2.png" $tip_area)" ]' \
        "no tip over the page below the strip $t later"
    done
    for i in $(seq 1 50); do send "$portal/webgames/puzzle/play.html?n=$i" >/dev/null; done
    check 'wait_event "^tab 50 " 30' "50 addresses by DDE: 50 more tabs"
    sleep 2; import -window root "$art/tabs_squeezed.png"
    close_player
    check '[ "$(exit_code)" = 0 ]' "the close button ends the player with 52 tabs, code 0"
    fresh_program; start_player "$a"
    click_at 117 16
    check 'wait_exit 20' "closing the last tab ends the player"
    check '[ "$(exit_code)" = 0 ]' "with code 0"
    ;;
  window)
    fresh_program
    start_player "$portal/webgames/toms-garden/play.html"
    eval "$(geometry)"; h0=$HEIGHT; x0=$X; y0=$Y
    xdotool mousemove $((X + 500)) $((Y + 300)); sleep 1; import -window root "$art/window_normal.png"
    check 'png="$art/window_normal.png" title_band_whole' "rows 32-34 beside the strip continue the title band"
    click_at 926 16   # web_tool (Left 914 at this width)
    zuvo_wait_until 'eval "$(geometry)"; [ "$HEIGHT" = $((h0 + 67)) ]'
    check '[ "$HEIGHT" = $((h0 + 67)) ]' "the toolbar toggle adds 67 px ($h0 -> $HEIGHT)"
    import -window root "$art/window_toolbar.png"
    click_at 926 16; zuvo_wait_until 'eval "$(geometry)"; [ "$HEIGHT" = "$h0" ]'
    check '[ "$HEIGHT" = "$h0" ]' "and takes them away again"
    # Drag by the empty strip while restored.
    eval "$(geometry)"; xdotool mousemove $((X + 600)) $((Y + 18)) mousedown 1 mousemove $((X + 640)) $((Y + 58)) sleep 0.5 mouseup 1
    zuvo_wait_until 'eval "$(geometry)"; [ "$X" != "$x0" ] || [ "$Y" != "$y0" ]'
    check '[ "$X" != "$x0" ] || [ "$Y" != "$y0" ]' "a drag on the empty strip moves the restored window"
    x1=$X; y1=$Y; w1=$WIDTH; h1=$HEIGHT
    click_at 974 16; zuvo_wait_until 'eval "$(geometry)"; [ "$WIDTH" = 1280 ]'
    check '[ "$WIDTH" = 1280 ]' "maximise fills the work area"
    xdotool mousemove $((X + 500)) $((Y + 300)); sleep 1; import -window root "$art/window_maximised.png"
    check 'png="$art/window_maximised.png" title_band_whole' "maximised, rows 32-34 beside the strip continue the title band"
    xdotool mousemove $((X + 600)) $((Y + 18)) mousedown 1 mousemove $((X + 650)) $((Y + 70)) sleep 0.5 mouseup 1; sleep 1
    eval "$(geometry)"
    check '[ "$X" = 0 ] && [ "$Y" = 0 ]' "the empty strip does not move a maximised window"
    click_at $((WIDTH - 62)) 16; zuvo_wait_until 'eval "$(geometry)"; [ "$X,$Y,$WIDTH,$HEIGHT" = "$x1,$y1,$w1,$h1" ]'
    check '[ "$X,$Y,$WIDTH,$HEIGHT" = "$x1,$y1,$w1,$h1" ]' "restore returns the old rectangle"
    # Corner drag.
    cx=$((X + WIDTH - 2)); cy=$((Y + HEIGHT - 2))
    xdotool mousemove $cx $cy; sleep 0.5; xdotool mousedown 1; sleep 0.3
    for step in 20 40 60 80 100; do xdotool mousemove $((cx + step)) $((cy + step / 2)); sleep 0.1; done
    sleep 0.3; xdotool mouseup 1
    zuvo_wait_until 'eval "$(geometry)"; [ "$WIDTH" -gt "$w1" ]'; sleep 0.5
    check '[ "$WIDTH" -gt "$w1" ]' "a corner drag resizes the window ($w1 -> $WIDTH)"
    import -window root "$art/window_resized.png"
    check '[ "$(pixel "$art/window_resized.png" $((X + WIDTH - 37)) $((Y + 16)))" != "$(pixel "$art/window_resized.png" $((X + WIDTH - 8)) $((Y + 12)))" ]' \
      "the close button follows the right edge"
    check '[ "$(pixel "$art/window_resized.png" $((X + WIDTH - 10)) $((Y + HEIGHT / 2)))" = "255,255,255" ]' \
      "the page fills the grown window"
    click_at $((WIDTH - 12)) 12; xdotool key alt+F4; wait_exit 20
    check '[ "$(exit_code)" = 0 ]' "Alt+F4 ends the player"
    ;;
  toolbar)
    fresh_program
    start_player "$portal/webgames/toms-garden/play.html"
    eval "$(geometry)"; h0=$HEIGHT
    click_at 926 16; zuvo_wait_until 'eval "$(geometry)"; [ "$HEIGHT" -gt "$h0" ]'
    # Toolbar at the window's bottom: buttons at x 4 + 14 + 102 i, y H - 56 + 26.
    by=$((HEIGHT - 56 + 26))
    for i in 0 1 2; do click_at $((4 + 14 + 102 * i + 48)) $by; done
    check 'wait_event "^tab 1 Game$portal\$" 5 && wait_event "^tab 2 Game$portal/kefu.htm\$" 5 && wait_event "^tab 3 Game$portal/html/chongzhi.html\$" 5' \
      "home, customer service and top-up open their tabs"
    sleep 2
    click_at $((4 + 14 + 48)) $by; sleep 1; import -window root "$art/toolbar_home.png"
    # The home page's section link, then the section's own link: the caption follows each page,
    # on the strip too (tab 1's caption box: strip x 7, second look, 124 + 5 per tab).
    eval "$(geometry)"; cap="$((X + 7 + 129 + 4)) $((Y + 3 + 4)) 96 18"
    click_at 68 107
    check 'wait_event "^caption 1 Flash游戏 - 找游戏$" 10' "a section link retitles the tab"
    sleep 1; import -window root "$art/toolbar_section.png"
    check '[ "$(region_sum "$art/toolbar_section.png" $cap)" != "$(region_sum "$art/toolbar_home.png" $cap)" ]' \
      "the strip shows the new caption"
    click_at 38 613
    check 'wait_event "^caption 1 热门游戏排行$" 10' "and the section's own link retitles it again"
    sleep 1; import -window root "$art/toolbar_ranking.png"
    check '[ "$(region_sum "$art/toolbar_ranking.png" $cap)" != "$(region_sum "$art/toolbar_section.png" $cap)" ]' \
      "the strip shows the second caption"
    f="$(fetches /kefu.htm)"
    for i in 0 1 2; do click_at $((4 + 14 + 102 * i + 48)) $by; done
    sleep 1
    check '[ "$(count_events "^select [123]$")" = 4 ] && [ "$(fetches /kefu.htm)" = "$f" ]' "pressed again they select their tabs without a fetch"
    probe cache-plant "$portal/zuvo-plant.htm" normal >/dev/null
    probe cache-plant "Cookie:user@127.0.0.1/zuvo-plant" cookie >/dev/null
    check '[ "$(probe cache-has "$portal/zuvo-plant.htm")" = "has 1" ]' "a normal cache entry is planted"
    click_at $((4 + 14 + 102 * 3 + 48)) $by; sleep 1
    check '[ "$(probe cache-has "$portal/zuvo-plant.htm")" = "has 0" ]' "清理缓存 removes a normal cache entry"
    check '[ "$(probe cache-has "Cookie:user@127.0.0.1/zuvo-plant")" = "has 1" ]' "and keeps the cookie"
    close_player
    ;;
  client_player)
    # A web game's link on the find-games page runs the game; the client
    # starts the player for the first and hands it the second by DDE.
    fresh_program
    python3 "$root/tools/seed_catalogue/seed_catalogue.py" --product "$prog" --portal "$portal/" --reset --close 0 >/dev/null
    start_client
    client_click_at 450 20   # the 找游戏 tab
    client_click_at 160 58   # its 网页游戏 section
    check 'wait_client "^find-games complete .*/tarnel/html/pondrix/index.htm$" 15' "the find-games page shows the web games"
    puzzle="$portal/webgames/puzzle/play.html"; garden="$portal/webgames/garden/play.html"
    click_link "拼图 Puzzle"
    check 'wait_client "^find-games image-flash-add 拼图 Puzzle 1$" 15' "拼图 Puzzle is recorded and run"
    check 'wait_event "^ready$" 30' "the real player starts"
    check 'wait_event "^tab 0 Game$puzzle\$" 10' "with the game's tab"
    wait_event "^caption 0 " 10; sleep 1; import -window root "$art/client_player_first.png"
    check '[ "$(our_players | wc -l)" = 1 ]' "one Pondrix.exe process"
    eval "$(geometry)"; x0=$X; y0=$Y
    # Tab 1's place on the strip (x 7 + 129 .. + 124): empty before the second game.
    tab1_before="$(region_sum "$art/client_player_first.png" $((X + 140)) $((Y + 8)) 100 20)"
    click_link "Tom's Garden"
    check 'wait_client "^find-games image-flash-add Toms Garden 1$" 15' "Tom's Garden is recorded and run"
    check 'wait_event "^tab 1 Game$garden\$" 10' "it opens as a second tab of the running player"
    wait_event "^caption 1 " 10; sleep 1; import -window root "$art/client_player_second.png"
    check '[ "$(count_events "^ready$")" = 1 ] && [ "$(our_players | wc -l)" = 1 ]' "still one Pondrix.exe process"
    check '[ "$(grep -c "Pondrix.exe" "$launches")" = 1 ]' "the launch log shows one start ($(grep -c Pondrix.exe "$launches"))"
    eval "$(geometry)"
    check '[ "$X,$Y" = "$x0,$y0" ] && [ "$(region_sum "$art/client_player_second.png" $((X + 140)) $((Y + 8)) 100 20)" != "$tab1_before" ]' \
      "the second tab shows on the strip"
    # A recorded game runs at once: its tab is selected, nothing is fetched.
    before="$(fetches /webgames/puzzle/play.html)"
    click_link "拼图 Puzzle"
    check 'wait_client "^find-games image-flash-run 拼图 Puzzle$" 10 && wait_event "^select 0$" 10' "拼图 Puzzle again selects its tab"
    check '[ "$(count_events "^tab ")" = 2 ] && [ "$(fetches /webgames/puzzle/play.html)" = "$before" ]' "no third tab and no fetch"
    check '[ "$(grep -c "Pondrix.exe" "$launches")" = 1 ] && [ "$(our_players | wc -l)" = 1 ]' "and no second start"
    # Quitting the client (its close button; it quits rather than hides) ends the player.
    xdotool windowraise "$(xdotool search --name '^Zuvo盒子$' | head -1)"; sleep 0.5
    client_click_at 776 14
    for i in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.2; done
    check 'grep -q "^quit$" "$client_events" && ! kill -0 "$client_pid" 2>/dev/null && [ -z "$(our_players)" ]' "quitting the client ends the player"
    # Both games recorded, run back to back: the second arrives while the
    # player is still starting and waits for it.
    : >"$events"
    start_client
    client_click_at 450 20; client_click_at 160 58
    wait_client "^find-games complete .*/tarnel/html/pondrix/index.htm$" 15
    click_link "拼图 Puzzle"; click_link "Tom's Garden"
    check 'wait_event "^tab 0 Game$puzzle\$" 30 && wait_event "^tab 1 Game$garden\$" 15' "two runs back to back give both tabs"
    check '[ "$(count_events "^ready$")" = 1 ] && [ "$(our_players | wc -l)" = 1 ] && [ "$(grep -c "Pondrix.exe" "$launches")" = 2 ]' \
      "in one player started once ($(grep -c Pondrix.exe "$launches") starts in both runs)"
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "$case_name: $failures failure(s)"
[ "$failures" = 0 ]
