#!/usr/bin/env bash
# client_e2e.sh <case>: drives Zuvo.exe under Wine. Each case works on its own
# copy of the program folder with a seeded catalogue and its own portal.
set -uo pipefail
case_name="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
product="${ZUVO_PRODUCT:?ZUVO_PRODUCT not set}"
art="${ZUVO_ARTIFACTS:-/tmp}/client_e2e"
mkdir -p "$art"
. "$root/tools/wine-env.sh"
zuvo_wine_for_script

work="$(mktemp -d /tmp/zuvo-e2e.XXXXXX)"
prog="$work/prog"
events="$work/events.log"
ddelog="$work/dde.log"
portal_pid=""
client_pid=""
failures=0

cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null
  rm -rf "$work"
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); zuvo_screenshot "$art/${case_name}-failure-$failures.png"; }
check() { if eval "$1"; then echo "ok: $2"; else fail "$2"; fi; }

fresh_program() {
  rm -rf "$prog"; mkdir -p "$prog"
  cp -r "$product/." "$prog/"
  : >"$events"; : >"$ddelog"
}
seed() { python3 "$root/tools/seed_catalogue/seed_catalogue.py" --product "$prog" --portal "$portal_url" "$@" >/dev/null; }

start_portal() {  # [port]: a free one when not given
  python3 "$root/portal/server.py" --port "${1:-0}" >"$work/portal.out" 2>"$work/portal.err" &
  portal_pid=$!
  local i; for i in $(seq 1 100); do grep -q PORTAL_PORT "$work/portal.out" 2>/dev/null && break; sleep 0.1; done
  portal_port="$(sed -n 's/^PORTAL_PORT=//p' "$work/portal.out" | head -1)"
  portal_url="http://127.0.0.1:$portal_port/"
}

# start_client: runs Zuvo.exe from the copy and waits for its "ready" event.
start_client() {
  # The built-in browser: no rendering check of the platform control at start.
  (cd "$prog" && ZUVO_BROWSER_ENGINE=builtin ZUVO_PORTAL_URL="$portal_url" ZUVO_EVENT_LOG="$events" ZUVO_DDE_LOG="$ddelog" \
     ZUVO_LAUNCH_LOG="$work/launch.log" ZUVO_LAUNCH_DRY_RUN=1 ZUVO_PROBE_CHAIN=1 exec wine ./Zuvo.exe "$@") >"$work/wine.out" 2>&1 &
  client_pid=$!
  wait_event '^ready$' 60
}
wait_event() {  # regex, seconds
  local i; for i in $(seq 1 $(( $2 * 10 ))); do grep -qE "$1" "$events" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# window_gone title seconds: no visible window has this title (anchored regex).
window_gone() {
  local i; for i in $(seq 1 $(( $2 * 10 ))); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0; sleep 0.1
  done; return 1
}
wait_gone() { local i; for i in $(seq 1 $(( $2 * 10 ))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }
main_window() { xdotool search --name '^Zuvo盒子$' 2>/dev/null | head -1; }
# menu_item dy: the main menu opens at the mouse; click the item dy pixels below it.
menu_item() {
  click_at 732 16
  eval "$(xdotool getmouselocation --shell)"
  xdotool mousemove $((X + 40)) $((Y + $1)); sleep 0.3; xdotool click 1; sleep 1.5
}
screen_click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep 1; }
visible_main_window() { xdotool search --onlyvisible --name '^Zuvo盒子$' 2>/dev/null | head -1; }
# click_at x y [button]: a click at a point of the main window's client area.
click_at() {
  local w; w="$(main_window)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3
  xdotool click "${3:-1}"; sleep 0.8
}
quit_client() {  # through the close button with I_Close 0
  sqlite3 "$prog/npGameData.DLL" "Update Install Set I_Close=0" 2>/dev/null
  click_at 776 14 || true
  wait_gone "$client_pid" 20 || kill "$client_pid" 2>/dev/null
  client_pid=""
}
# is_red png x y: the pixel at (x, y) of a screenshot is clearly red.
is_red() {
  local rgb; rgb="$(convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o 'srgb([0-9,]*)' | tr -dc '0-9,')"
  local r g b; IFS=, read -r r g b <<<"$rgb"
  [ -n "$r" ] && [ "$r" -gt 180 ] && [ "$g" -lt 120 ] && [ "$b" -lt 120 ]
}
db() { sqlite3 "$prog/npGameData.DLL" "$1"; }
enc() { python3 -c 'import sys; sys.path.insert(0, sys.argv[2]); import seed_catalogue as s; print(s.url_encode(sys.argv[1]))' "$1" "$root/tools/seed_catalogue"; }
game_field() { db "select $1 from Games where G_Name='$(enc "$2")'"; }  # column, game name

# Grid geometry inside the main window: page container at (4, 34); tile
# picture of slot s at (32 + 116 c, 30 + 121 r), 74 x 74.
tile_x() { echo $((4 + 32 + 116 * ($1 % 5) + 37)); }
tile_y() { echo $((34 + 30 + 121 * ($1 / 5) + 37)); }
# The strip starts at 45; its tabs 130 further, 108 wide each.
tab_x() { echo $((45 + 130 + 108 * $1 + 54)); }
select_tab() { click_at "$(tab_x "$1")" 20; sleep 1; }
# main_origin: WX, WY := the main window's top-left corner on the screen.
main_origin() { local w; w="$(main_window)"; eval "$(xdotool getwindowgeometry --shell "$w")"; WX=$X; WY=$Y; }
# region png x y w h out: part of a screenshot, in main-window coordinates.
region() { convert "$1" -crop "${4}x${5}+$((WX + $2))+$((WY + $3))" +repage "$6"; }
# Regions compared on screen: the library grid with its captions (page
# container at (4, 34), tiles from (32, 30)), the page area, one tile.
grid_region() { region "$1" 32 60 546 440 "$2"; }
page_region() { region "$1" 4 34 791 500 "$2"; }  # clear of the corner pop-up
tile_region() { region "$1" $((4 + 32 + 116 * ($2 % 5))) $((34 + 30 + 121 * ($2 / 5))) 74 74 "$3"; }
# differing a b: how many pixels of two images differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
same_image() { [ "$(differing "$1" "$2")" = 0 ]; }
shot() { sleep 0.5; zuvo_screenshot "$art/$1"; }
# wait_count regex n seconds: the event log holds n lines that match.
wait_count() {
  local i; for i in $(seq 1 $(( $3 * 10 ))); do [ "$(grep -cE "$1" "$events" 2>/dev/null)" -ge "$2" ] && return 0; sleep 0.1; done
  return 1
}
# message_box: the id of a visible window titled "Zuvo盒子" that is not the
# 801-pixel main window (the client's message boxes carry its title).
message_box() {
  local id; for id in $(xdotool search --onlyvisible --name '^Zuvo盒子$' 2>/dev/null); do
    [ "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')" != 801 ] && { echo "$id"; return 0; }
  done; return 1
}
main_window_shown() {
  local id; for id in $(xdotool search --onlyvisible --name '^Zuvo盒子$' 2>/dev/null); do
    [ "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')" = 801 ] && return 0
  done; return 1
}
# close_message_box: clicks its OK button until the box is gone (the corner
# pop-up may hold the keyboard focus, so no key is sent).
close_message_box() {
  local id try; id="$(message_box)" || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  for try in 1 2 3; do
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 21)); sleep 0.3; xdotool click 1; sleep 1
    xdotool search --onlyvisible --name '^Zuvo盒子$' 2>/dev/null | grep -qx "$id" || return 0
  done; return 1
}
# Wine's stand-in notification area (no tray manager on the display) sits at
# the top left: the region of its first icon, and how many icons it shows.
tray_region() { convert "$1" -crop 60x20+3+22 +repage "$2"; }
tray_icons() { wine "$ZUVO_BIN/tray_icons.exe" 2>/dev/null | tr -d '\r'; }
# tray_left_empty what: once the process has ended, its icon is gone from the
# tray (counted, and on screen as before the client started).
tray_left_empty() {
  check '[ "$(tray_icons)" = 0 ]' "$1: the process ended with no tray icon left"
  shot tray_after_quit.png
  tray_region "$art/tray_after_quit.png" "$work/tray_now.png"
  check 'same_image "$work/tray_now.png" "$work/tray_empty.png"' "$1: the notification area shows no icon"
}
set_update_reply() { python3 -c 'import sys, urllib.request, urllib.parse; urllib.request.urlopen(sys.argv[1] + "_portal/update?reply=" + urllib.parse.quote(sys.argv[2])).read()' "$portal_url" "$1"; }

start_portal
case "$case_name" in
  first_start)
    fresh_program; seed --reset --samples
    start_client
    check '[ -n "$(visible_main_window)" ]' "the main window is shown"
    check 'grep -q "^grid 9 1 all$" "$events"' "8 sample games and the more-games tile on one page"
    # The probe message sent at load passes the main window's procedures in chain order.
    check '[ "$(grep "^chain " "$events")" = "$(printf "chain tray\nchain menu\nchain own")" ]' \
      "the main window's procedure chain runs tray, then menu, then the form's own"
    sleep 2; zuvo_screenshot "$art/first_start.png"
    focus_before="$(xdotool getwindowfocus 2>/dev/null)"
    sleep 5  # the corner pop-up comes 5 s after load
    zuvo_screenshot "$art/first_start_popup.png"
    check '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$focus_before" ]' "the pop-up leaves the focus where it was"
    check '[ -n "$(xdotool search --onlyvisible --name "^Zuvo盒子 新闻$" 2>/dev/null)" ]' "the corner pop-up shows 5 s after load"
    # It closes itself 15 s after it was loaded.
    popup_gone() {
      local i; for i in $(seq 1 40); do
        [ -z "$(xdotool search --onlyvisible --name "^Zuvo盒子 新闻$" 2>/dev/null)" ] && return 0; sleep 0.5
      done; return 1
    }
    check 'popup_gone' "the corner pop-up closes itself"
    check 'kill -0 $client_pid' "the client runs on after the pop-up closed"
    # The close button shows its hover image (red) while the mouse is over it.
    w="$(main_window)"; eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 772)) $((Y + 16)); sleep 0.5
    zuvo_screenshot "$art/title_close_hover.png"
    check 'is_red "$art/title_close_hover.png" $((X + 770)) $((Y + 9))' "the close button shows its hover image"
    xdotool mousemove $((X + 400)) $((Y + 300)); sleep 0.5
    zuvo_screenshot "$art/title_close_normal.png"
    check '! is_red "$art/title_close_normal.png" $((X + 770)) $((Y + 9))' "the close button leaves its hover image with the mouse"
    # The pop-up comes once per run: closing the About box does not bring it back.
    main_origin
    menu_item 116
    check '[ -n "$(xdotool search --onlyvisible --name "^关于我们$" 2>/dev/null)" ]' "the About box is shown"
    screen_click $((WX + 190 + 389 + 8)) $((WY + 176 + 6 + 8))   # its close button
    check 'window_gone "^关于我们$" 5' "the About box closed"
    sleep 6
    check '[ -z "$(xdotool search --onlyvisible --name "^Zuvo盒子 新闻$" 2>/dev/null)" ]' "no second pop-up after the About box"
    check '[ "$(grep -c "^popup$" "$events")" = 1 ]' "the pop-up was shown once"
    quit_client
    check 'grep -q "^quit$" "$events"' "close with I_Close 0 quits"
    ;;
  second_start)
    fresh_program; seed --reset --samples --close 1
    start_client
    first=$client_pid
    (cd "$prog" && timeout 60 wine ./Zuvo.exe); rc=$?
    check '[ $rc -eq 0 ]' "a second start ends at once (rc $rc)"
    check '[ "$(cat "$ddelog")" = "$(printf "Show\nCount\nShowTime")" ]' "it delivers Show, Count, ShowTime"
    : >"$ddelog"
    (cd "$prog" && timeout 60 wine ./Zuvo.exe a b); rc=$?
    check '[ $rc -eq 0 ]' "a second start with a command line ends (rc $rc)"
    check '[ "$(cat "$ddelog")" = "$(printf "Show\nCount\nShowTime\nCommandLine=a b")" ]' "it delivers the command line as a fourth string"
    # Hidden to the tray, a second start shows the window again.
    click_at 776 14
    check 'wait_event "^hidden$" 10' "close with I_Close 1 hides"
    check '[ -z "$(visible_main_window)" ]' "the window is hidden"
    check 'kill -0 $first' "the first copy still runs"
    (cd "$prog" && timeout 60 wine ./Zuvo.exe)
    check 'zuvo_wait_until main_window_shown 10' "Show brings the hidden window back"
    zuvo_screenshot "$art/second_start.png"
    # 安全退出 (id 107: y 130-154), and a new start at once: the quitting copy
    # lives on for a few seconds, the new one must come up all the same.
    click_at 732 16
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove $((X + 40)) $((Y + 142)); sleep 0.3; xdotool click 1
    check 'wait_event "^quit$" 10' "安全退出 quits"
    (cd "$prog" && ZUVO_BROWSER_ENGINE=builtin ZUVO_PORTAL_URL="$portal_url" ZUVO_EVENT_LOG="$events" ZUVO_DDE_LOG="$ddelog" \
       exec wine ./Zuvo.exe) >"$work/wine2.out" 2>&1 &
    client_pid=$!
    check 'wait_count "^ready$" 2 60' "a start right after the quit brings up a new client"
    check 'wait_gone $first 30' "the old copy ends"
    sleep 1
    check 'kill -0 $client_pid' "the new client runs on"
    check 'main_window_shown' "the new client's window is shown"
    check '! message_box >/dev/null' "and no message box about a running copy"
    zuvo_screenshot "$art/restart_after_quit.png"
    # Wine's stand-in notification area (no tray manager) sits at the top left.
    convert "$art/second_start.png" -crop 60x20+3+22 +repage "$work/tray_before.png"
    convert "$art/restart_after_quit.png" -crop 60x20+3+22 +repage "$work/tray_after.png"
    check 'same_image "$work/tray_after.png" "$work/tray_before.png"' "the new client's tray icon is shown, once"
    quit_client
    ;;
  close_button)
    # The screen before any client: Wine's stand-in notification area (top
    # left) holds no icon.
    shot no_client.png
    tray_region "$art/no_client.png" "$work/tray_empty.png"
    check '[ "$(tray_icons)" = 0 ]' "no tray icon before the client starts"
    # Three rounds of ×-to-the-tray, a click on the tray icon and 安全退出 (an
    # icon left behind was seen in one quit of three after such a round trip).
    for round in 1 2 3; do
      fresh_program; seed --reset --samples --close 1
      start_client
      xdotool mousemove 1270 5; sleep 1  # clear of the window and of the tray
      shot "tray_round_$round.png"
      tray_region "$art/tray_round_$round.png" "$work/tray_shown.png"
      check '[ "$(tray_icons)" = 1 ] && ! same_image "$work/tray_shown.png" "$work/tray_empty.png"' "round $round: the client's tray icon is shown"
      # The whole window's area (round corners included) before ×, and the
      # screen within a second of the click: what lay beneath shows again.
      eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
      AX=$X; AY=$Y; AW=$WIDTH; AH=$HEIGHT
      # window_area png out: that area, with the corner pop-up's place (it
      # comes 5 s after load, over the window's corner) blacked out while shown.
      window_area() {
        local mask="" id X Y WIDTH HEIGHT SCREEN WINDOW
        id="$(xdotool search --onlyvisible --name '^Zuvo盒子 新闻$' 2>/dev/null | head -1)"
        if [ -n "$id" ]; then
          eval "$(xdotool getwindowgeometry --shell "$id")"
          mask="rectangle $((X - AX)),$((Y - AY)) $((X - AX + WIDTH)),$((Y - AY + HEIGHT))"
        fi
        convert "$1" -crop "${AW}x${AH}+${AX}+${AY}" +repage ${mask:+-fill black -draw "$mask"} "$2"
      }
      xdotool mousemove $((AX + 776)) $((AY + 14)); sleep 0.3; xdotool click 1; sleep 0.8
      zuvo_screenshot "$art/tray_round_${round}_gone.png"
      window_area "$art/tray_round_${round}_gone.png" "$work/window_gone.png"
      window_area "$art/no_client.png" "$work/window_beneath.png"
      check 'same_image "$work/window_gone.png" "$work/window_beneath.png"' \
        "round $round: × with I_Close 1 takes the window off the screen at once ($(differing "$work/window_gone.png" "$work/window_beneath.png") pixels left)"
      check 'wait_event "^hidden$" 10' "round $round: I_Close 1: hidden to the tray"
      check 'kill -0 $client_pid' "round $round: I_Close 1: the client keeps running"
      shot "tray_round_${round}_hidden.png"
      tray_region "$art/tray_round_${round}_hidden.png" "$work/tray_hidden.png"
      check '[ "$(tray_icons)" = 1 ] && same_image "$work/tray_hidden.png" "$work/tray_shown.png"' "round $round: the tray icon stays while the window is hidden"
      wine "$ZUVO_BIN/tray_click.exe"
      check 'zuvo_wait_until main_window_shown 10' "round $round: a click on the tray icon shows the window again"
      xdotool mousemove 1270 5; sleep 1
      zuvo_screenshot "$art/tray_round_${round}_back.png"
      window_area "$art/tray_round_${round}_back.png" "$work/window_back.png"
      window_area "$art/tray_round_$round.png" "$work/window_shown.png"
      check 'same_image "$work/window_back.png" "$work/window_shown.png"' \
        "round $round: back from the tray the window is drawn whole, round corners included ($(differing "$work/window_back.png" "$work/window_shown.png") pixels differ)"
      # 安全退出 (id 107: y 130-154 below the menu's top).
      click_at 732 16
      eval "$(xdotool getmouselocation --shell)"
      xdotool mousemove $((X + 40)) $((Y + 142)); sleep 0.3; xdotool click 1
      check 'wait_event "^quit$" 10' "round $round: 安全退出 quits"
      check 'wait_gone $client_pid 20' "round $round: the process ends"
      client_pid=""
      tray_left_empty "round $round: 安全退出 after a hide and show"
    done
    fresh_program; seed --reset --samples --close 0
    start_client
    click_at 776 14
    check 'wait_event "^quit$" 10' "I_Close 0: quit"
    check 'wait_gone $client_pid 20' "I_Close 0: the process ends"
    client_pid=""
    tray_left_empty "× with I_Close 0"
    fresh_program; printf 'not a database at all' >"$prog/npGameData.DLL"
    start_client
    check 'grep -q "^grid 1 1 all$" "$events"' "an unreadable catalogue shows only the more-games tile"
    click_at 776 14
    check 'wait_event "^quit$" 10' "an unreadable catalogue: close quits"
    check 'wait_gone $client_pid 20' "unreadable catalogue: the process ends"
    client_pid=""
    tray_left_empty "× with an unreadable catalogue"
    ;;
  grid_sizes)
    for n in 0 19 20 21 23; do
      fresh_program; seed --reset --count "$n" --close 0
      tiles=$(( n < 20 ? n + 1 : n )); pages=$(( (tiles + 19) / 20 ))
      start_client
      check "grep -q '^grid $tiles $pages all$' \"\$events\"" "$n games: $tiles tiles on $pages page(s)"
      sleep 1; zuvo_screenshot "$art/grid_$n.png"
      if [ "$n" = 23 ]; then
        click_at $((4 + 285 + 18 + 9)) $((34 + 529 + 9))  # second knob
        sleep 1; zuvo_screenshot "$art/grid_23_page2.png"
      fi
      quit_client
    done
    # A name from a portal page that climbs out of "Jpgs\" gets an empty tile,
    # though a red picture lies where it points; a plain name beside it shows
    # its own red thumbnail (so the pixel check can see red at all).
    fresh_program; seed --reset --count 0 --close 0
    db "Insert Into Games(G_Name,G_WebUrl,G_Type,G_DateTime) Values('..\\..\\evil','x',2,'2026-02-02 00:00:00')"
    db "Insert Into Games(G_Name,G_WebUrl,G_Type,G_DateTime) Values('RedGame','x',2,'2026-02-01 00:00:00')"
    convert -size 74x74 xc:red "$work/evil.jpg"; convert -size 74x74 xc:red "$prog/Jpgs/RedGame.jpg"
    start_client
    sleep 1; zuvo_screenshot "$art/grid_unsafe_name.png"
    eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
    check 'grep -q "^grid 3 1 all$" "$events"' "the unsafe name still has its tile"
    check "is_red \"$art/grid_unsafe_name.png\" $((X + $(tile_x 1) - 20)) $((Y + $(tile_y 1) + 20))" "a plain name shows its thumbnail"
    check "! is_red \"$art/grid_unsafe_name.png\" $((X + $(tile_x 0) - 20)) $((Y + $(tile_y 0) + 20))" "..\\..\\evil reads no picture outside Jpgs"
    quit_client
    ;;
  tiles_and_menu)
    fresh_program; seed --reset --samples --close 1
    start_client
    sleep 2; main_origin
    xdotool mousemove $((WX + 400)) $((WY + 575)); shot library.png
    # The view buttons (page x 32 and 120, y 521, 80 x 26) lie whole inside the
    # page: their bottom border row matches their top one, above the frame.
    for bx in 32 120; do
      top_row="$(convert "$art/library.png" -crop "60x1+$((WX + 4 + bx + 10))+$((WY + 34 + 521))" +repage -depth 8 rgb:- | md5sum)"
      bottom_row="$(convert "$art/library.png" -crop "60x1+$((WX + 4 + bx + 10))+$((WY + 34 + 521 + 25))" +repage -depth 8 rgb:- | md5sum)"
      check '[ "$top_row" = "$bottom_row" ] && [ $((34 + 521 + 26)) -le $((34 + 550)) ]' "the view button at x $bx shows its bottom border"
    done
    grid_region "$art/library.png" "$work/grid0.png"
    # The hover wash: moving straight from tile 7 onto tile 1 unwashes tile 7,
    # and from tile 1 straight onto the first page knob unwashes tile 1.
    xdotool mousemove $((WX + $(tile_x 7))) $((WY + $(tile_y 7))); shot hover_7.png
    xdotool mousemove $((WX + $(tile_x 1))) $((WY + $(tile_y 1))); shot hover_7_to_1.png
    xdotool mousemove $((WX + 4 + 285 + 9)) $((WY + 34 + 529 + 9)); shot hover_1_to_knob.png
    for t in 7 1; do tile_region "$art/library.png" $t "$work/plain_$t.png"; done
    tile_region "$art/hover_7.png" 7 "$work/hot_7.png"
    tile_region "$art/hover_7_to_1.png" 7 "$work/left_7.png"
    tile_region "$art/hover_7_to_1.png" 1 "$work/hot_1.png"
    tile_region "$art/hover_1_to_knob.png" 1 "$work/left_1.png"
    check '! same_image "$work/hot_7.png" "$work/plain_7.png"' "a tile under the pointer shows the hover wash"
    check 'same_image "$work/left_7.png" "$work/plain_7.png"' "a tile left straight for another loses its wash"
    check '! same_image "$work/hot_1.png" "$work/plain_1.png"' "the tile reached is washed"
    check 'same_image "$work/left_1.png" "$work/plain_1.png"' "a tile left straight for a page knob loses its wash"
    xdotool mousemove $((WX + 400)) $((WY + 575))

    # Going back to a tab brings its page to the front: compared on screen.
    select_tab 2; sleep 1; shot round_find_games.png
    grid_region "$art/round_find_games.png" "$work/grid_find.png"
    check '! same_image "$work/grid_find.png" "$work/grid0.png"' "找游戏 shows the find-games page over the grid"
    select_tab 0; shot round_library.png
    grid_region "$art/round_library.png" "$work/grid1.png"
    check 'same_image "$work/grid1.png" "$work/grid0.png"' "找游戏 then Zuvo盒子 shows the library page again"
    select_tab 1; sleep 1; shot round_recommend_1.png
    page_region "$art/round_recommend_1.png" "$work/recommend1.png"
    select_tab 2
    select_tab 1; shot round_recommend_2.png
    page_region "$art/round_recommend_2.png" "$work/recommend2.png"
    check 'same_image "$work/recommend2.png" "$work/recommend1.png"' "最新推荐 then 找游戏 then 最新推荐 shows the recommended page again"
    select_tab 0
    # To the tray and back with a click on the tray icon.
    click_at 776 14
    check 'wait_event "^hidden$" 10' "close with I_Close 1 hides to the tray"
    wine "$ZUVO_BIN/tray_click.exe"
    check 'zuvo_wait_until main_window_shown 10' "a click on the tray icon shows the window again"
    main_origin; shot tray_restored.png
    grid_region "$art/tray_restored.png" "$work/grid2.png"
    check 'same_image "$work/grid2.png" "$work/grid0.png"' "after the tray the library page is on screen"

    # Newest first: 方块消除, Space Rocks, 熊猫 跳跳, 在线赛车, Bubble, Tom's Garden, ...
    click_at "$(tile_x 1)" "$(tile_y 1)"
    check 'wait_event "^tab Space Rocks$" 10' "after the round trips and the tray a tile click opens its game's page tab"
    click_at "$(tab_x 0)" 20
    click_at "$(tile_x 0)" "$(tile_y 0)"
    check 'wait_event "^tab 方块消除$" 10' "a tile click opens the game's page tab"
    sleep 1; zuvo_screenshot "$art/tile_click_tab.png"
    click_at "$(tab_x 0)" 20  # back to the library tab
    # The tile was left through the game's tab, the pointer rests on the tab
    # strip: the tile is drawn plain again.
    shot tile_left_through_tab.png
    tile_region "$art/library.png" 0 "$work/plain_0.png"
    tile_region "$art/tile_left_through_tab.png" 0 "$work/left_0.png"
    check 'same_image "$work/left_0.png" "$work/plain_0.png"' "a tile left through a tab loses its wash"
    # The "更多游戏" tile (after the 8 samples, slot 8) selects the find-games tab.
    click_at "$(tile_x 8)" "$(tile_y 8)"
    check 'wait_event "^select 2$" 5' "更多游戏 selects the find-games tab"
    zuvo_screenshot "$art/find_games_tab.png"
    click_at "$(tab_x 0)" 20
    # Tile menu on "熊猫 跳跳" (a name with a blank): 收藏游戏 is the third item (y 29-53).
    click_at "$(tile_x 2)" "$(tile_y 2)" 3
    zuvo_screenshot "$art/tile_menu.png"
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove $((X + 40)) $((Y + 44)); sleep 0.3; xdotool click 1; sleep 1
    check 'zuvo_wait_until "[ \"\$(game_field G_Favorite \"熊猫 跳跳\")\" = 2 ]"' "收藏游戏 marks the game with a blank as favourite"
    # 删除游戏 is the sixth item (y 82-106).
    click_at "$(tile_x 2)" "$(tile_y 2)" 3
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove $((X + 40)) $((Y + 97)); sleep 0.3; xdotool click 1; sleep 1
    check 'zuvo_wait_until "[ \"\$(game_field G_Del \"熊猫 跳跳\")\" = 0 ]"' "删除游戏 removes the game from the library"
    check 'wait_event "^grid 8 1 all$" 10' "the grid reloads without it"
    # The favourites view still lists it.
    click_at $((4 + 32 + 88 + 40)) $((34 + 525 + 12))
    check 'wait_event "^grid 2 1 favourites$" 5' "the favourites view lists the removed favourite"
    zuvo_screenshot "$art/favourites.png"
    quit_client
    ;;
  menus_and_dialogs)
    fresh_program; seed --reset --samples --close 1
    start_client
    w="$(main_window)"; eval "$(xdotool getwindowgeometry --shell "$w")"; MX=$X; MY=$Y
    click_at 732 16; zuvo_screenshot "$art/main_menu.png"; xdotool key Escape; sleep 0.5
    # 关于我们 (id 105: y 101-125 below the menu's top).
    menu_item 116
    zuvo_screenshot "$art/about.png"
    check '[ -n "$(xdotool search --onlyvisible --name "^关于我们$" 2>/dev/null)" ]' "the About box is shown"
    screen_click $((MX + 190 + 389 + 8)) $((MY + 176 + 6 + 8))   # its close button
    # 设置 (id 100: y 0-24): the close setting reads ticked (I_Close 1).
    menu_item 15
    zuvo_screenshot "$art/settings.png"
    check '[ -n "$(xdotool search --onlyvisible --name "^设置$" 2>/dev/null)" ]' "the settings dialog is shown"
    check '[ -z "$(xdotool search --onlyvisible --name "^关于我们$" 2>/dev/null)" ]' "the About box closed with its close button"
    SX=$((MX + 190)); SY=$((MY + 133))
    # The first panel's bottom border (row 141 of the dialog) runs unbroken under the check boxes.
    border="$(convert "$art/settings.png" -crop "372x1+$((SX + 24))+$((SY + 141))" +repage -depth 8 txt:- | grep -o 'srgb([0-9,]*)' | sort -u | wc -l)"
    check '[ "$border" = 1 ]' "the check boxes leave the panel's bottom border whole ($border colours in it)"
    screen_click $((SX + 68)) $((SY + 74))    # 开机自动运行 on
    screen_click $((SX + 68)) $((SY + 112))   # 关闭是最小化到托盘 off
    zuvo_screenshot "$art/settings_changed.png"
    screen_click $((SX + 278)) $((SY + 289))  # 保 存
    check 'zuvo_wait_until "[ \"\$(db \"select I_Close from Install\")\" = 0 ]"' "saving stores I_Close 0"
    runvalue="$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /v Zuvo 2>/dev/null | tr -d '\r')"
    check 'echo "$runvalue" | grep -q "\"[A-Z]:.*\\\\Zuvo.exe\""' "the Run value holds the quoted program path"
    # 检测更新 (id 104: y 77-101), each outcome by its own message box text.
    update_check() {  # expected message
      menu_item 92
      wait_count "^message " $((++messages)) 15 && [ "$(grep "^message " "$events" | tail -1)" = "message $1" ]
    }
    messages=0
    check 'update_check "您当前是最新版本！"' "the portal answers 3.0: up to date"
    zuvo_screenshot "$art/update_check.png"
    check 'message_box >/dev/null' "the outcome is shown in a message box"
    check close_message_box "the message box closes with OK"
    set_update_reply "3.1|新版本"
    : >"$work/launch.log"
    check 'update_check "您好，您的软件需要更新！"' "the portal answers 3.1: a new version"
    check close_message_box "the message box closes with OK"
    check 'grep -q "^Explorer.exe /s , ${portal_url}maker/$" "$work/launch.log"' "a new version opens the maker's site"
    kill "$portal_pid"; wait "$portal_pid" 2>/dev/null; portal_pid=""
    check 'update_check "服务器连接失败！"' "no portal: connection failed"
    check close_message_box "the message box closes with OK"
    check '[ "$(grep -c "^message " "$events")" = 3 ]' "one message per check"
    quit_client
    check 'grep -q "^quit$" "$events"' "the client quits with I_Close 0"
    ;;
  accounts_*) . "$root/tests/client_e2e/accounts_cases.sh" ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "$case_name: $failures failure(s)"
[ "$failures" -eq 0 ]
