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
zuvo_wine_for_script

work="$(mktemp -d /tmp/zuvo-games-e2e.XXXXXX)"
prog="$work/prog"
events="$work/events.log"
commands="$work/commands.txt"
portal_pid="" client_pid="" holder_pid="" failures=0

cleanup() {
  [ "$failures" -gt 0 ] && cp "$events" "$art/$case_name-events.log" 2>/dev/null
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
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
     ZUVO_TEST_STALL_MS="${stall_ms:-}" exec wine ./Zuvo.exe) >"$work/wine.out" 2>&1 &
  client_pid=$!
  wait_event '^ready$' 60
}
wait_event() {  # regex [seconds]
  local i; for i in $(seq 1 $(( ${2:-10} * 10 ))); do grep -qE -- "$1" "$events" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
count_events() { grep -cE -- "$1" "$events"; }
# mark, then wait_new REGEX [seconds]: an event logged after the mark.
mark() { since="$(wc -l <"$events")"; }
wait_new() {
  local i; for i in $(seq 1 $(( ${2:-10} * 10 ))); do
    tail -n +"$((since + 1))" "$events" 2>/dev/null | grep -qE -- "$1" && return 0; sleep 0.1
  done
  return 1
}
click_link() { echo "click $1" >>"$commands"; wait_event "^click(-missing)? $1\$" 10; }
main_window() { xdotool search --name '^Zuvo盒子$' 2>/dev/null | head -1; }
click_at() {  # x y in the main window
  local w; w="$(main_window)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep 0.8
}
window_place() { local w; w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"; echo "$X $Y"; }
window_size() { local w; w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"; echo "${WIDTH}x${HEIGHT}"; }
# The corner pop-up (5 s after start, for 10 s) may cover the panel's labels.
close_corner_popup() {
  local w; w="$(xdotool search --onlyvisible --name "^Zuvo盒子 新闻$" 2>/dev/null | head -1)"; [ -n "$w" ] || return 0
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + WIDTH - 18)) $((Y + 12)); sleep 0.3; xdotool click 1; sleep 0.8
}
dismiss_box() { xdotool key Return; sleep 0.8; }
# The texts of the visible windows titled Zuvo盒子 (the client's message boxes)
# as the user reads them; box_says TEXT: a message box shows exactly TEXT.
box_texts() { wine "$bin/window_texts.exe" "Zuvo盒子" 2>/dev/null | tr -d '\r'; }
box_says() { zuvo_wait_until "box_texts | grep -qxF -- 'text Static $1'" 8; }
# The panel as last painted: "name|stop label|speed|size".
panel_painted() { sed -n 's/^download-tab panel-painted //p' "$events" | tail -1; }
place_of() { sed -n "s/^download-tab $1-at //p" "$events" | tail -1; }
# temporaries: the downloader's temporary files left in Games and Jpgs.
temporaries() { find "$prog/Games" "$prog/Jpgs" -iname '~rada*.tmp' | sort | tr '\n' ' '; }
db() { sqlite3 "$prog/npGameData.DLL" "$1"; }
enc() { python3 -c 'import sys; sys.path.insert(0, sys.argv[2]); import seed_catalogue as s; print(s.url_encode(sys.argv[1]))' "$1" "$root/tools/seed_catalogue"; }
rows_named() { db "select count(*) from Games where G_Name='$(enc "$1")'"; }
listing() { (cd "$prog/$1" && ls -A | sort | tr '\n' ' '); }
same_file() { cmp -s "$1" "$2"; }
re_escape() { printf '%s' "$1" | sed 's/[][\\.*^$/+?(){}|]/\\&/g'; }
# ms_since T0: milliseconds since T0 (date +%s%N).
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# click_timed X Y REGEX SECONDS: clicks at the screen place and prints the
# milliseconds until an event matching REGEX is logged after the click (empty when none).
click_timed() {
  xdotool mousemove "$1" "$2"; sleep 0.3; mark
  local t0 i; t0="$(date +%s%N)"; xdotool click 1
  for i in $(seq 1 $(( $4 * 20 ))); do
    tail -n +"$((since + 1))" "$events" | grep -qE -- "$3" && { ms_since "$t0"; return 0; }; sleep 0.05
  done
}
# quit_timed: quits with the close button (the catalogue says quit) and prints
# the milliseconds until the process has ended (empty when it has not within 10 s).
quit_timed() {
  local w t0 i; w="$(main_window)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + 776)) $((Y + 14)); sleep 0.3
  t0="$(date +%s%N)"; xdotool click 1
  for i in $(seq 1 200); do kill -0 "$client_pid" 2>/dev/null || { ms_since "$t0"; client_pid=""; return 0; }; sleep 0.05; done
}
quit_client() {
  click_at 776 14 || true
  local i; for i in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.2; done
  kill "$client_pid" 2>/dev/null; client_pid=""
}
# Tab strip: fixed tabs about 110 pixels wide from x 175; centres from 230.
tab_x() { echo $((230 + 110 * $1)); }
select_tab() { click_at "$(tab_x "$1")" 20; }
# press NAME: a Flash page's button, at the screen place the page last logged.
press() {
  local xy; xy="$(sed -n "s/^flash button $1 //p" "$events" | tail -1)"
  [ -n "$xy" ] || { echo "no place for $1"; return 1; }
  xdotool mousemove ${xy% *} ${xy#* }; sleep 0.3; xdotool click 1; sleep 0.8
}
# Pixels of a screen region "X Y W H": a hash, and the darkest pixel (by its brightest channel).
region_hash() { set -- $1; import -window root -crop "${3}x${4}+${1}+${2}" +repage rgb:- 2>/dev/null | md5sum | cut -c1-32; }
region_darkest() { set -- $1; import -window root -crop "${3}x${4}+${1}+${2}" +repage rgb:- 2>/dev/null |
  python3 -c 'import sys; b = sys.stdin.buffer.read(); print(min(max(b[i:i + 3]) for i in range(0, len(b) - 2, 3)))'; }
# region_ink "X Y W H": how many pixels are not near white (text; a caret is about one column).
region_ink() { set -- $1; import -window root -crop "${3}x${4}+${1}+${2}" +repage rgb:- 2>/dev/null |
  python3 -c 'import sys; b = sys.stdin.buffer.read(); print(sum(1 for i in range(0, len(b) - 2, 3) if max(b[i:i + 3]) < 200))'; }
# region_ink_columns "X Y W H": how many columns of the region hold text (a
# pixel darker than 170 in every channel: black, grey edges, the selected blue).
region_ink_columns() { set -- $1; import -window root -crop "${3}x${4}+${1}+${2}" +repage -depth 8 rgb:- 2>/dev/null |
  python3 -c 'import sys; w = int(sys.argv[1]); b = sys.stdin.buffer.read(); print(len({i // 3 % w for i in range(0, len(b) - 2, 3) if max(b[i:i + 3]) < 170}))' "$3"; }
# region_marked "X Y W H": pixels with a channel well below white (black or coloured text, a scroll bar's arrows).
region_marked() { set -- $1; import -window root -crop "${3}x${4}+${1}+${2}" +repage -depth 8 rgb:- 2>/dev/null |
  python3 -c 'import sys; b = sys.stdin.buffer.read(); print(sum(1 for i in range(0, len(b) - 2, 3) if min(b[i:i + 3]) < 160))'; }
# region_moves "X Y W H": the region shows more than one picture over about 1.5 s.
region_moves() {
  local i hashes=""; for i in 1 2 3 4 5 6; do hashes="$hashes $(region_hash "$1")"; sleep 0.2; done
  [ "$(echo $hashes | tr ' ' '\n' | sort -u | wc -l)" -gt 1 ]
}
# region_is_picture "X Y" FILE W H: the screen at (X, Y) shows the first W x H
# pixels of the picture file (a skin BMP drawn unscaled), within a small tolerance.
region_is_picture() {
  set -- $1 "$2" "$3" "$4"
  python3 - "$(import -window root -crop "${4}x${5}+${1}+${2}" +repage -depth 8 rgb:- 2>/dev/null | base64 -w0)" \
    "$(convert "$3" -crop "${4}x${5}+0+0" +repage -depth 8 rgb:- 2>/dev/null | base64 -w0)" <<'PY'
import base64, sys
a, b = (base64.b64decode(x) for x in sys.argv[1:3])
worst = max((abs(p - q) for p, q in zip(a, b)), default=-1)
if not a or len(a) != len(b) or worst > 8:
    sys.stderr.write("region %d bytes, picture %d bytes, largest difference %d\n" % (len(a), len(b), worst))
    sys.exit(1)
PY
}
# The Flash page's toolbar on the screen ("X Y W H") and the page's width in twips.
toolbar_at() { sed -n 's/^flash toolbar-at //p' "$events" | tail -1; }
page_twips() { sed -n 's/^flash layout \([0-9]*\)x.*/\1/p' "$events" | tail -1; }
# bar_partly_filled PNG X Y W H: along the bar's middle row the colour near
# the left end (done) differs from that near the right end (still to come).
bar_partly_filled() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage rgb:- 2>/dev/null | python3 -c '
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
raw = sys.stdin.buffer.read()
row = raw[(h // 2) * w * 3:(h // 2 + 1) * w * 3]
left, right = row[(w // 20) * 3:(w // 20) * 3 + 3], row[(w - 1 - w // 20) * 3:(w - w // 20) * 3]
sys.exit(0 if len(left) == 3 and len(right) == 3 and sum(abs(a - b) for a, b in zip(left, right)) > 60 else 1)' "$4" "$5"
}
# hover NAME: the mouse rests on a Flash page's button until its tip shows.
hover() {
  local xy; xy="$(sed -n "s/^flash button $1 //p" "$events" | tail -1)"
  [ -n "$xy" ] || { echo "no place for $1"; return 1; }
  xdotool mousemove $(( ${xy% *} + 1 )) ${xy#* }; sleep 0.2; xdotool mousemove ${xy% *} ${xy#* }; sleep 1.5
}
# Section buttons of the find-games bar: hot, pondrix, flash, feature.
section_button() { click_at $((60 + 100 * $1)) 58; }
held_pattern() { local p="" i; for i in 0 1 2 3; do [ "$i" = "$1" ] && p="${p}1" || p="${p}0"; done; echo "$p"; }
wait_event_count() {  # regex count [seconds]
  local i; for i in $(seq 1 $(( ${3:-10} * 10 ))); do [ "$(count_events "$1")" -ge "$2" ] && return 0; sleep 0.1; done
  return 1
}
# open_game_tab NAME: the openTable link "介绍：NAME" on the find-games page.
open_game_tab() {
  local n; n="$(count_events "^download-tab complete .*/tarnel/games/")"
  click_link "介绍：$1"
  wait_event_count "^download-tab complete .*/tarnel/games/" $((n + 1)) 15
}
# The introduction field of a game's link, as the portal sends it.
link_intro() { python3 -c 'import sys; sys.path.insert(0, sys.argv[2]); import content as c; g = next(g for g in c.GAMES if g.name == sys.argv[1]); print(c.link_fields(g, "")[3])' "$1" "$root/portal"; }

# one_address_per_line LOG: every command line is a quoted program, one blank
# and one address with no blank, tab or quote in it.
one_address_per_line() {
  python3 - "$1" <<'PY'
import re, sys
bad = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if not re.fullmatch(r'"[^"]+" [^\s"]+', l)]
for l in bad: print("  more than one address: " + l)
sys.exit(1 if bad else 0)
PY
}

# hold_catalogue: another program holds npGameData.DLL in a transaction of its
# own (BEGIN EXCLUSIVE) until release_catalogue.
hold_catalogue() {
  rm -f "$work/held" "$work/release"
  python3 - "$prog/npGameData.DLL" "$work" <<'PY' &
import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
open(os.path.join(sys.argv[2], "held"), "w").close()
while not os.path.exists(os.path.join(sys.argv[2], "release")):
    time.sleep(0.1)
db.execute("ROLLBACK")
PY
  holder_pid=$!
  zuvo_wait_until '[ -e "$work/held" ]' 10
}
release_catalogue() { touch "$work/release"; wait "$holder_pid"; holder_pid=""; }
# The first row of the library's tiles with their captions, as a hash of its pixels.
first_tile_row() {
  local w; w="$(main_window)"; [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"; region_hash "$((X + 36)) $((Y + 64)) 546 100"
}

start_portal
case "$case_name" in
  hostile)
    # A hostile portal page: web-game addresses that are no web pages, and
    # received file names that belong to other games, the loader movies or a
    # download in another tab. md5 of the files that must not change.
    fresh_program --samples
    sums() { (cd "$prog" && md5sum Games/1.swf Games/2.swf "Jpgs/方块消除.jpg" Jpgs/Bubble.jpg 2>&1); }
    sums_before="$(sums)"
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "对抗测试"
    check 'wait_event "^download-tab complete .*/tarnel/html/test/hostile.html$" 10' "the hostile page opens in a tab"
    for pair in "本地文件:本地文件游戏" "本地文件IE:本地文件IE游戏" "盘符路径:盘符路径游戏" "共享路径:共享路径游戏"; do
      mark; click_link "对抗：${pair%%:*}"
      check "wait_new '^status 该游戏没有网址：${pair#*:}\$' 15 && wait_new '^launch refused ${pair#*:} ' 2" "${pair#*:}: refused as having no address"
    done
    check '[ ! -s "$work/launch.log" ]' "no address was started ($(cat "$work/launch.log" 2>/dev/null | head -2))"
    # Addresses with quotes, blanks and a tab: each program gets exactly one
    # address, the characters that would end it percent-encoded.
    for game in 引号IE 空格IE 空格播放器 制表符播放器; do
      mark; click_link "对抗：$game"
      check "wait_new '^download-tab image-flash-add ${game}游戏 1\$' 15" "$game: recorded and run"
    done
    ie='"C:\Program Files\Internet Explorer\iexplore.exe" '
    check 'zuvo_wait_until "[ \$(wc -l <\"\$work/launch.log\") -ge 4 ]" 5' "four command lines started"
    check 'grep -qxF "${ie}${portal_url}webgames/q.html%22%20-k%20%22url_Pellgame" "$work/launch.log"' "a quote and -k stay inside the address for Internet Explorer"
    check 'grep -qxF "${ie}${portal_url}webgames/x.html%20file:///C:/windows/win.ini%20url_Pellgame" "$work/launch.log"' "a second address stays inside the first for Internet Explorer"
    check 'grep -qE "Pondrix\.exe\" $(re_escape "${portal_url}webgames/a%20b.html%22%20%22file:///C:/windows/win.ini")\$" "$work/launch.log"' "the player gets its address as one argument"
    check 'one_address_per_line "$work/launch.log"' "one address per line"
    : >"$work/launch.log"
    mark; click_link "对抗：缩略图冒名"
    check 'wait_new "^download-tab image-flash-add 冒名缩略图游戏 1$" 15' "a thumbnail named like a recorded game's is fetched"
    check 'cmp -s "$prog/Jpgs/冒名缩略图游戏.jpg" <(curl -s "${portal_url}big/x.jpg?size=2500")' "the new game has the fetched picture"
    mark; click_link "对抗：大小写"
    check 'wait_new "^download-tab message 游戏名称“bubble”已被游戏“Bubble”占用$" 5' "a name differing from Bubble only in case is refused as taken"
    dismiss_box
    mark; click_link "对抗：缩略图冒名影片404"
    check 'wait_new "^download-tab panel-error 不可下载文件$" 15' "the failing movie is reported"
    check '[ "$(sums)" = "$sums_before" ]' "other games' pictures and the loader movies are unchanged"
    check '[ "$(rows_named bubble)" = 0 ] && [ "$(rows_named 冒名失败游戏)" = 0 ]' "no row for the refused or failed game"
    # Two tabs at once: a slow movie in 测试下载 while the hostile tab fetches
    # a web game whose thumbnail has the same address, and finishes first.
    select_tab 2
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：慢速影片"
    check 'wait_new "^download-tab stage movie$" 10' "the slow movie is on its way"
    select_tab 3
    mark; click_link "对抗：同缩略图"
    check 'wait_new "^download-tab image-flash-add 同缩略图游戏 1$" 15' "the web game in the other tab finishes first"
    check 'wait_new "^download-tab replaced 慢速影片游戏$" 30' "the slow game still completes"
    check '! tail -n +$((since + 1)) "$events" | grep -q "panel-error"' "no download fails"
    thumb="$work/fangkuai.jpg"; curl -s "${portal_url}tarnel/jpgs/fangkuai.jpg" >"$thumb"
    check 'cmp -s "$prog/Jpgs/慢速影片游戏.jpg" "$thumb" && cmp -s "$prog/Jpgs/同缩略图游戏.jpg" "$thumb"' "each game has the shared picture"
    check '[ "$(stat -c %s "$prog/Games/慢速影片游戏.swf")" = 3000000 ]' "the slow game keeps its whole movie"
    check '[ "$(rows_named 慢速影片游戏)" = 1 ] && [ "$(rows_named 同缩略图游戏)" = 1 ]' "one row each"
    # A Flash game whose movie arrives as ".../1.swf".
    select_tab 3
    mark; click_link "对抗：影片1.swf"
    check 'wait_new "^download-tab replaced 装载影片冒名游戏$" 15' "a game whose movie is named 1.swf opens"
    check '[ "$(stat -c %s "$prog/Games/装载影片冒名游戏.swf")" = 40000 ]' "with its own movie"
    check '[ "$(sums)" = "$sums_before" ]' "the loader movies and other games' pictures are still unchanged"
    check '[ -z "$(find "$prog/Games" "$prog/Jpgs" -name "~*" | head -1)" ]' "no receive folder or part file is left"
    shot hostile_end 1
    quit_client
    ;;
  catalogue)
    # Another program holds the catalogue while a Flash game's download
    # finishes; later the catalogue cannot be read at all. The user's games
    # stay on screen, and no file is left that no row names.
    fresh_program --count 2
    start_client
    check 'wait_event "^grid 3 1 all$" 10' "the user's two games are shown"
    sleep 1; row_before="$(first_tile_row)"; shot catalogue_before 0
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：慢速影片"
    check 'wait_new "^download-tab stage movie$" 10' "the movie is on its way"
    check 'hold_catalogue' "another program holds the catalogue"
    check 'wait_new "^download-tab message 游戏“慢速影片游戏”未能记录$" 40' "the record fails and says so"
    check 'wait_new "^grid kept 3 1 busy$" 15' "the grid keeps the user's games"
    check '! tail -n +$((since + 1)) "$events" | grep -qE "^grid [0-9]"' "and is not reloaded empty"
    check 'wait_new "^download-tab replaced 慢速影片游戏$" 10' "the game still opens"
    dismiss_box
    check '[ ! -e "$prog/Jpgs/慢速影片游戏.jpg" ]' "its thumbnail, which nothing shows, is gone"
    check '[ "$(stat -c %s "$prog/Games/慢速影片游戏.swf" 2>/dev/null)" = 3000000 ]' "its movie stays while the game plays from it"
    select_tab 0; sleep 1
    check '[ "$(first_tile_row)" = "$row_before" ]' "the library on screen still shows the user's games"
    shot catalogue_locked 0
    mark; release_catalogue
    check 'wait_new "^grid 3 1 all$" 8' "the grid reloads once the catalogue answers"
    mark; click_at 602 20
    check 'wait_new "^flash closed 慢速影片游戏$" 5 && wait_new "^flash dropped .*慢速影片游戏.swf$" 5' "closing the game's tab drops its movie"
    check '[ "$(listing Games)" = "1.swf 2.swf " ] && [ "$(listing Jpgs)" = "测试游戏 0001.jpg 测试游戏 0002.jpg " ]' "no file that no row names ($(listing Games)/$(listing Jpgs))"
    check '[ "$(db "select count(*) from Games")" = 2 ]' "the user's rows are intact"
    quit_client
    # An unreadable catalogue: empty, then garbage (swapped while the client runs).
    : >"$prog/npGameData.DLL"
    : >"$events"; start_client
    check 'grep -q "^grid 1 1 all$" "$events"' "an empty file starts with the empty library"
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    mark; click_link "拼图 Puzzle"
    check 'wait_new "^find-games message 游戏“拼图 Puzzle”未能记录，无法运行$" 15' "a web game says it cannot be recorded"
    dismiss_box
    check '[ "$(listing Jpgs)" = "测试游戏 0001.jpg 测试游戏 0002.jpg " ]' "its thumbnail is gone ($(listing Jpgs))"
    check '[ ! -s "$prog/npGameData.DLL" ]' "the empty file stays empty"
    printf 'not a database at all, the user'"'"'s file all the same\n' >"$prog/npGameData.DLL"
    cp "$prog/npGameData.DLL" "$work/garbage"
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：慢速影片"
    check 'wait_new "^download-tab message 游戏“慢速影片游戏”未能记录$" 40 && wait_new "^download-tab replaced 慢速影片游戏$" 10' "a Flash game opens unrecorded"
    dismiss_box
    check '[ "$(listing Jpgs)" = "测试游戏 0001.jpg 测试游戏 0002.jpg " ] && [ -f "$prog/Games/慢速影片游戏.swf" ]' "its thumbnail is gone, its movie plays"
    mark; click_at 602 20
    check 'wait_new "^flash dropped .*慢速影片游戏.swf$" 5 && [ "$(listing Games)" = "1.swf 2.swf " ]' "and goes with its tab ($(listing Games))"
    check 'cmp -s "$prog/npGameData.DLL" "$work/garbage"' "the unreadable file is left as it was"
    quit_client
    ;;
  find_games)
    fresh_program
    start_client
    select_tab 2
    check 'wait_event "^find-games complete .*/tarnel/html/topleft/0.html$" 15' "a click on 找游戏 shows the Flash section"
    check 'grep -q "^find-games held 0010$" "$events"' "the Flash section button is held at load"
    shot bar 1
    # The placeholder is written in the system's grey text colour; a click clears it and typing is black.
    box="$(sed -n 's/^find-games search-box \([-0-9]* [-0-9]* [0-9]* [0-9]*\) grey .*/\1/p' "$events" | tail -1)"
    grey="$(sed -n 's/^find-games search-box .* grey //p' "$events" | tail -1)"
    grey_max="$(echo $grey | tr ' ' '\n' | sort -n | tail -1)"
    inner="$(echo $box | awk '{print $1 + 3, $2 + 3, $3 - 6, $4 - 6}')"
    dark="$(region_darkest "$inner")"
    check '[ -n "$dark" ] && [ "$dark" -ge $((grey_max - 24)) ] && [ "$dark" -le $((grey_max + 24)) ]' "the placeholder is grey ($dark, grey $grey)"
    ink="$(region_ink "$inner")"
    click_at 674 58; sleep 0.3
    cleared="$(region_ink "$inner")"
    check '[ "$cleared" -le 40 ] && [ "$ink" -gt 100 ]' "a click clears the placeholder (ink $ink -> $cleared, the caret)"
    xdotool type --delay 30 "abc"; sleep 0.3
    check '[ "$(region_darkest "$inner")" -le 40 ] && [ "$(region_ink "$inner")" -gt $((cleared + 20)) ]' "typed text is black ($(region_darkest "$inner"))"
    shot search_typed 0
    xdotool key ctrl+a BackSpace
    i=0
    for section in hot pondrix flash feature; do
      section_button "$i"
      check "wait_event '^find-games section $section .* held $(held_pattern "$i")\$' 5" "the $section button holds only itself"
      i=$((i + 1))
    done
    check 'wait_event "^find-games complete .*/tarnel/html/left/0/0.html$" 10' "the featured section loads"
    for path in /tarnel/html/hot/rank.htm /tarnel/html/pondrix/index.htm /tarnel/html/topleft/0.html /tarnel/html/left/0/0.html; do
      check "requests | grep -qx '$path'" "the portal served $path"
    done
    # A link inside the featured section's frame is caught (a web game: recorded after its thumbnail).
    click_link "Tom's Garden"
    check 'wait_event "^find-games image-flash-add Toms Garden 1$" 15' "a link inside the frame is caught"
    check '[ "$(rows_named "Toms Garden")" = 1 ]' "the frame's web game is recorded once"
    # Enter in the search box searches with the keyword as typed.
    click_at 674 58; xdotool type --delay 30 "Space Rocks"; xdotool key Return
    check 'wait_event "^find-games search .*/php/search.php\?keyword=Space Rocks$" 5' "Enter searches for Space Rocks as typed"
    check 'wait_event "^find-games complete .*search.php" 10' "the results page loads"
    check 'requests | grep -q "search.php?keyword=Space%20Rocks\|search.php?keyword=Space Rocks"' "the portal got the keyword"
    before="$(request_count search.php)"
    click_at 674 58; xdotool key ctrl+a BackSpace Return; sleep 1
    check 'wait_event "^find-games search none$" 5' "an empty box searches nothing"
    check '[ "$(request_count search.php)" = "$before" ]' "the placeholder requests nothing"
    shot placeholder 0.5
    section_button 2
    wait_event "^find-games complete .*/tarnel/html/topleft/0.html$" 10
    click_link "介绍：方块消除"
    check 'wait_event "^tab 方块消除$" 10' "the openTable link opens a tab keyed 方块消除"
    check 'wait_event "^download-tab title 方块消除$" 10' "the tab takes the page's title"
    shot open_table 2
    select_tab 2
    click_link "介绍：方块消除"
    check 'wait_event "^find-games open-table select 3$" 5' "the same link again only selects the tab"
    check '[ "$(count_events "^tab 方块消除$")" = 1 ]' "no second tab"
    select_tab 2
    click_link "方块消除"
    check 'wait_event_count "^find-games open-table select 3$" 2 5' "a Flash game's name on this page leads to its page's tab"
    check '[ "$(count_events "^find-games message ")" = 0 ]' "a Flash game's name gives no message"
    select_tab 2
    click_link "FlashTable链接（此页不支持）"
    check 'wait_event "^find-games message 函数错误，请联系系统管理员$" 5' "a FlashTable link on this page gives the kind message"
    shot kind_message 1; dismiss_box
    click_link "未知类型的链接"
    check '[ "$(count_events "^find-games message 函数错误，请联系系统管理员$")" = 2 ]' "a BadTable link gives the kind message"
    dismiss_box
    # Four game pages in tabs: the strip squeezes them to 48 pixels, from
    # tab-area x 338 (window x 175 + 338), 48 apart, the close mark 24 in. Each
    # shows the start of its name, not "..." alone (3 columns of ink): ink
    # in at least 6 columns between its left end and its close mark.
    for game in Bubble 在线赛车 "Space Rocks"; do
      select_tab 2; section_button 2; wait_event "^find-games complete .*/tarnel/html/topleft/0.html$" 10
      open_game_tab "$game"
    done
    sleep 1; shot squeezed_tabs 1
    for i in 0 1 2 3; do
      ink="$(region_ink_columns "$((X + 175 + 338 + 48 * i)) $((Y + 8 + 5)) 22 15")"
      check '[ "${ink:-0}" -ge 6 ]' "squeezed download tab $((i + 3)) shows the start of its name (ink in $ink columns)"
    done
    quit_client
    ;;
  download)
    fresh_program
    start_client
    select_tab 2
    wait_event "^find-games complete .*/tarnel/html/topleft/0.html$" 15
    open_game_tab "方块消除"
    click_link "开始游戏"
    # What the panel painted, and ink on the screen where its name line is.
    check 'zuvo_wait_until "[ \"\$(panel_painted)\" = \"您正在下载“方块消除”游戏，请耐心等待...|暂停下载||\" ]" 10' "the panel names the game ($(panel_painted))"
    name_ink="$(region_ink "$(place_of name)")"
    check '[ "${name_ink:-0}" -gt 150 ]' "the name line is on the screen (ink $name_ink at $(place_of name))"
    # The page's browser lies in its frame 40 twips larger and 23 twips up and left: its border is outside.
    frame="$(sed -n 's/^download-tab browser-frame //p' "$events" | tail -1)"
    check 'echo "$frame" | python3 -c "import sys; f = sys.stdin.read().split(); w, h = map(int, f[0].split(\"x\")); bw, bh = map(int, f[4].split(\"x\")); sys.exit(0 if f[2:4] == [\"-2\", \"-2\"] and (bw, bh) == (w + 3, h + 3) and w > 700 else 1)"' "the browser lies (-2, -2) in its frame, 3 pixels larger ($frame)"
    check 'wait_event "^download-tab replaced 方块消除$" 20' "the tab turns into the Flash page"
    check 'same_file "$prog/Jpgs/方块消除.jpg" "$work/cache/jpg_fangkuai.jpg"' "the thumbnail equals the portal's"
    check 'same_file "$prog/Games/方块消除.swf" "$work/cache/swf_fangkuai.swf"' "the movie equals the portal's"
    check '[ "$(listing Games)" = "1.swf 2.swf 方块消除.swf " ]' "nothing else in Games ($(listing Games))"
    check '[ "$(listing Jpgs)" = "方块消除.jpg " ]' "nothing else in Jpgs ($(listing Jpgs))"
    row="$(db "select G_ID, G_Name, G_Introduce = '$(link_intro 方块消除)', G_WebUrl, ifnull(W_Url, 'NULL'), G_Type, G_Favorite, G_Del from Games")"
    check '[ "$row" = "2|$(enc 方块消除)|1|${portal_url}tarnel/games/fangkuai.html|NULL|1|1|1" ]' "one row with the Flash-local values ($row)"
    check 'wait_event "^flash call ScaleMode 2$" 5' "the Flash page plays with exact fit"
    check 'grep -q "^flash call LoadMovie 0|.*\\\\Games\\\\方块消除.swf$" "$events"' "the Flash page plays Games\\方块消除.swf"
    shot flash_page 2
    select_tab 0; shot library_tile 1
    check 'grep -q "^grid 2 1 all$" "$events"' "the library grid shows the new tile"
    # The drip game, from the tests tab: a moving progress bar.
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark
    click_link "测试：长时影片"
    check 'wait_new "^download-tab stage movie$" 10' "the movie stage starts after the pause"
    close_corner_popup
    # Mid-way: the bar moves while the screenshot is taken, and it shows part done.
    bar="$(place_of bar)"
    check 'region_moves "$bar"' "the progress bar moves ($bar)"
    zuvo_screenshot "$art/$case_name-progress.png"
    shown="$(sed -n 's/^download-tab progress \([0-9]*\) .*/\1/p' "$events" | tail -1)"
    check '[ -n "$shown" ] && [ "$shown" -gt 0 ] && [ "$shown" -lt 100 ] && ! grep -q "^download-tab replaced 长时影片游戏$" "$events"' "the screenshot is taken part-way ($shown%)"
    check 'bar_partly_filled "$art/$case_name-progress.png" $bar' "the bar in the screenshot is partly filled"
    # The stop label freezes the loading animation only; the transfer goes on.
    anim="$(sed -n 's/^download-tab loading-at //p' "$events" | tail -1)"
    stop_xy="$(sed -n 's/^download-tab stop-label-at //p' "$events" | tail -1)"
    check 'region_moves "$anim"' "the loading animation runs ($anim)"
    xdotool mousemove ${stop_xy% *} ${stop_xy#* }; sleep 0.3; xdotool click 1
    check 'wait_new "^download-tab stop-label 开始下载$" 3' "the stop label reads 开始下载"
    n="$(count_events "^download-tab progress ")"; sleep 0.3
    check '! region_moves "$anim"' "stopped, the animation stands still"
    check '[ "$(count_events "^download-tab progress ")" -gt "$n" ]' "stopped, the transfer goes on"
    shot stopped 0
    # The advertisement's text shows whole: marks in the box, none in its last rows
    # (a line cut through) and none in the scroll bar's place at its right.
    read -r ax ay aw ah <<<"$(sed -n 's/^download-tab ad-at //p' "$events" | tail -1)"
    check '[ "$(region_marked "$ax $ay $aw $ah")" -gt 40 ]' "the advertisement shows its text ($ax $ay $aw $ah)"
    check '[ "$(region_marked "$ax $((ay + ah - 4)) $aw 4")" = 0 ]' "no line of it is cut at the box's bottom"
    check '[ "$(region_marked "$((ax + aw - 18)) $ay 18 $ah")" = 0 ]' "it needs no scroll bar"
    xdotool mousemove ${stop_xy% *} ${stop_xy#* }; sleep 0.3; xdotool click 1
    check 'wait_new "^download-tab stop-label 暂停下载$" 3' "the stop label reads 暂停下载 again"
    check 'region_moves "$anim"' "clicked again, the animation runs again"
    check 'wait_new "^download-tab replaced 长时影片游戏$" 40' "the slow game arrives"
    values="$(tail -n +"$((since + 1))" "$events" | sed -n 's/^download-tab progress \([0-9]*\) .*/\1/p' | tr '\n' ' ')"
    check 'python3 -c "import sys; v=[int(x) for x in sys.argv[1:]]; sys.exit(0 if len(set(v)) > 3 and v == sorted(v) and v[-1] == 100 else 1)" $values' "progress values rise to 100 ($values)"
    check '[ -f "$prog/Games/长时影片游戏.swf" ] && [ ! -f "$prog/Games/drip.swf" ]' "the drip movie is moved onto the game's name"
    # Bubble: the received thumbnail already has the final name.
    for game in Bubble 在线赛车 "Space Rocks"; do
      select_tab 2; section_button 2
      wait_event "^find-games complete .*/tarnel/html/topleft/0.html$" 10
      : >"$work/mark"; n="$(count_events "^download-tab replaced $game$")"
      open_game_tab "$game"
      click_link "开始游戏"
      check "wait_event_count '^download-tab replaced $game\$' $((n + 1)) 20" "$game is downloaded"
    done
    check '[ -f "$prog/Jpgs/Bubble.jpg" ] && same_file "$prog/Jpgs/Bubble.jpg" "$work/cache/jpg_Bubble.jpg"' "Bubble keeps its thumbnail"
    check '[ -f "$prog/Games/Bubble.swf" ] || [ -f "$prog/Games/bubble.swf" ]' "Bubble keeps its movie"
    check '! requests | grep -q "racer.swf"' "在线赛车 fetches no movie"
    check '[ "$(db "select W_Url from Games where G_Name='"'"'$(enc 在线赛车)'"'"'")" = "${portal_url}tarnel/swf/racer.swf" ]' "在线赛车 is stored without ?Zuvo"
    # The received "space rocks.jpg" already is "Space Rocks.jpg" on Windows (names compare without case).
    check 'same_file "$(find "$prog/Jpgs" -iname "Space Rocks.jpg" | head -1)" "$work/cache/jpg_space rocks.jpg"' "Space Rocks' absolute thumbnail arrives"
    quit_client
    ;;
  flash_tab)
    fresh_program --samples
    cp "$work/cache/swf_fangkuai.swf" "$prog/Games/方块消除.swf"
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    mark
    click_link "测试：网页链接方块消除"
    check 'wait_new "^tab flash 方块消除$" 10' "the WebTable link named 方块消除 opens the Flash tab through the library"
    check '! tail -n +$((since + 1)) "$events" | grep -q "^download start"' "a recorded game downloads nothing"
    check 'wait_new "^flash key-help 方块消除$" 10' "the key help is written"
    zuvo_wait_until '[ -n "$(xdotool search --onlyvisible --name "^Zuvo盒子 新闻$" 2>/dev/null)" ]' 8
    close_corner_popup  # it would cover the toolbar's right end
    shot flash_tab 1
    # The scroll arrows: whole 16 x 16 pictures, 645 twips left of the panel's
    # width less 120 (the layout's offset is within the panel), one above the other.
    skin="$prog/Skin/DefaultSkin"
    read -r tx ty tw th <<<"$(toolbar_at)"; pw="$(page_twips)"
    up_x=$((tx + (pw - 120 - 645) / 15))
    for arrow in up:Eject_Tool_Up rada:Eject_Tool_Rada; do
      xy="$(sed -n "s/^flash button ${arrow%%:*} //p" "$events" | tail -1)"
      check '[ -n "$xy" ] && [ $(( ${xy% *} - 8 )) = "$up_x" ] && region_is_picture "$up_x $(( ${xy#* } - 8 ))" "$skin/${arrow#*:}.bmp" 16 16' \
        "${arrow%%:*} shows its whole 16 x 16 arrow at x $up_x ($xy)"
    done
    press trigger; check 'wait_new "^flash key-help hidden$" 5' "the trigger uncovers the toolbar"
    shot toolbar 0.5
    # The toolbar: the left cap, Eject_ToolBg_L beside it, and the right cap at the strip's right end.
    check 'region_is_picture "$((tx + 8)) $ty" "$skin/Eject_ToolBg_L.bmp" 120 52' "Eject_ToolBg_L is drawn right of the left cap"
    right_x=$((tx + (pw - 120 - 125) / 15))
    check '[ $((right_x + 8)) -le $((tx + tw)) ] && region_is_picture "$right_x $ty" "$skin/InitImages/Pan_Button_Right.bmp" 8 52' \
      "the right cap lies at x $right_x, inside the $tw-pixel strip"
    # The key-help button (Eject_Tool_Closed, 24 x 24) stands on the bar
    # itself: its right edge shows the same column of the bar as beyond it.
    xy="$(sed -n 's/^flash button closed //p' "$events" | tail -1)"
    check '[ -n "$xy" ] && [ "$(region_hash "$((${xy% *} + 10)) $((${xy#* } - 12)) 1 24")" = "$(region_hash "$((${xy% *} + 16)) $((${xy#* } - 12)) 1 24")" ]' \
      "the key-help button shows the bar around its icon, no white square"
    press closed; check 'wait_new "^flash key-help shown$" 5' "closed brings the key help back"
    press trigger
    mark; hover pop
    check 'wait_new "^flash tooltip 全屏$" 5' "the full-screen button's tip reads 全屏"
    mark; press pop
    check 'wait_new "^full-screen 1 1280x900$" 5' "full screen on maximises the main window"
    check 'wait_new "^flash layout .* game 1280x848$" 5' "the game fills the screen above the toolbar"
    shot full_screen 1
    check '[ "$(window_size "^Zuvo盒子$")" = 1280x900 ]' "the main window covers the screen ($(window_size "^Zuvo盒子$"))"
    mark; hover pop
    check 'wait_new "^flash tooltip 退出全屏$" 5' "in full screen the tip reads 退出全屏"
    shot tooltip_exit 0
    mark; press pop
    check 'wait_new "^full-screen 0 801x589$" 5' "full screen off gives 801 x 589 again"
    shot full_screen_off 1
    check '[ "$(window_size "^Zuvo盒子$")" = 801x589 ]' "the main window is 801 x 589 again ($(window_size "^Zuvo盒子$"))"
    mark; press filling; press filling; press replay
    zuvo_wait_until '[ "$(tail -n +$((since + 1)) "$events" | grep -c "^flash call ")" -ge 5 ]' 5
    calls="$(tail -n +$((since + 1)) "$events" | sed -n 's/^flash call //p' | sed 's/|.*\\/|/' | tr '\n' ';')"
    check '[ "$calls" = "ScaleMode 0;ScaleMode 2;LoadMovie 0|1.swf;LoadMovie 0|方块消除.swf;Playing 1;" ]' "fit twice, then replay ($calls)"
    press favorite
    check 'box_says "收藏成功"' "favourite shows 收藏成功 ($(box_texts | grep "^text Static" | tr '\n' ' '))"
    shot favourite 0.5; dismiss_box
    check 'zuvo_wait_until "[ \"\$(db \"select G_Favorite from Games where G_Name='"'"'\$(enc 方块消除)'"'"'\")\" = 2 ]"' "favourite sets G_Favorite 2"
    mark; press popping
    check 'wait_new "^flash popped 方块消除$" 5' "pop out"
    check '[ -n "$(xdotool search --onlyvisible --name "^方块消除$" 2>/dev/null)" ]' "a window titled 方块消除 appears"
    shot popped 1
    check '[ "$(window_size "^方块消除$")" = 700x613 ]' "the popped page is 10500 x 9200 twips ($(window_size "^方块消除$"))"
    # Centred on the screen: the desktop's black just left of and above it, its frame at its corner.
    read -r sw sh <<<"$(xdotool getdisplaygeometry)"
    read -r cx cy <<<"$(python3 -c 'import sys; print(*(round((int(a) - b) / 2) for a, b in zip(sys.argv[1:], (700, 613))))' "$sw" "$sh")"
    check '[ "$(window_place "^方块消除$")" = "$cx $cy" ] && [ "$(region_marked "$((cx - 2)) $((cy + 100)) 2 1")" = 2 ] && [ "$(region_hash "$((cx - 2)) $((cy + 100)) 2 1")" != "$(region_hash "$((cx + 1)) $((cy + 100)) 2 1")" ]' \
      "the popped page is centred at ($cx, $cy) ($(window_place "^方块消除$"))"
    # The frame's title bar drags the popped window; the window has no system frame.
    before_xy="$(window_place "^方块消除$")"; bx="${before_xy% *}"; by="${before_xy#* }"
    drag_bar() {  # dx dy, in six steps, from a point of the title bar
      local xy; xy="$(window_place "^方块消除$")"
      xdotool mousemove $(( ${xy% *} + 200 )) $(( ${xy#* } + 14 )); sleep 0.3; xdotool mousedown 1; sleep 0.3
      for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- $(( $1 / 6 )) $(( $2 / 6 )); sleep 0.1; done
      xdotool mouseup 1; sleep 0.8
    }
    drag_bar 60 30; zuvo_wait_until '[ "$(window_place "^方块消除$")" = "$((bx + 60)) $((by + 30))" ]'
    after_xy="$(window_place "^方块消除$")"
    check '[ "$after_xy" = "$((bx + 60)) $((by + 30))" ]' "the title bar drags the window by (60, 30) ($before_xy -> $after_xy)"
    drag_bar -60 -30  # back: the buttons are pressed where the page logged them
    zuvo_wait_until '[ "$(window_place "^方块消除$")" = "$before_xy" ]'
    check '[ "$(window_place "^方块消除$")" = "$before_xy" ]' "and back ($(window_place "^方块消除$"))"
    check 'grep -q "^flash frame 方块消除 bar 700x33 style borderless$" <(tail -n +$((since + 1)) "$events")' "the popped page has the frame's bar and no system frame"
    press pop; zuvo_wait_until '[ "$(window_size "^方块消除$")" != 700x613 ]'
    check '[ "$(window_size "^方块消除$")" != 700x613 ]' "full screen on in the popped window ($(window_size "^方块消除$"))"
    shot popped_full 0.5
    press pop; zuvo_wait_until '[ "$(window_size "^方块消除$")" = 700x613 ]'
    check '[ "$(window_size "^方块消除$")" = 700x613 ]' "full screen off in the popped window"
    press close
    check 'wait_new "^flash closed 方块消除$" 5' "web_close closes the popped page"
    sleep 1
    check '! tail -n +$((since + 1)) "$events" | grep -q "^select "' "the selected tab is unchanged"
    check '[ -z "$(xdotool search --onlyvisible --name "^方块消除$" 2>/dev/null)" ]' "the page does not come back"
    # The tile opens the game's page tab; its link opens the Flash tab with no download.
    select_tab 0
    click_at 73 101
    check 'wait_event "^tab 方块消除$" 10' "the tile click opens the page tab"
    wait_event "^download-tab complete .*/tarnel/games/fangkuai.html$" 10
    mark; before="$(requests | grep -c "fangkuai\.\(swf\|jpg\)")"
    click_link "开始游戏"
    check 'wait_new "^download-tab replaced 方块消除$" 10' "the page's link opens the Flash tab in the strip"
    check '[ "$(requests | grep -c "fangkuai\.\(swf\|jpg\)")" = "$before" ] && ! tail -n +$((since + 1)) "$events" | grep -q "^download start"' "no movie request"
    check '[ "$(rows_named 方块消除)" = 1 ]' "no new row"
    shot flash_in_strip 1
    mark; click_at 602 20
    check 'wait_new "^flash closed 方块消除$" 5 && wait_new "^select 2$" 5' "closing the Flash tab selects 找游戏"
    # The system close command (Alt+F4) on a popped-out page raises the close notice, which unloads it.
    select_tab 0; click_at 73 101
    wait_event_count "^download-tab complete .*/tarnel/games/fangkuai.html$" 2 10
    mark; click_link "开始游戏"; wait_new "^download-tab replaced 方块消除$" 10; sleep 1
    press trigger  # the key help covers the toolbar
    mark; press popping; wait_new "^flash popped 方块消除$" 5; sleep 1
    # A click on the game makes the popped window the active one (there is no window manager).
    xy="$(window_place "^方块消除$")"; xdotool mousemove $(( ${xy% *} + 350 )) $(( ${xy#* } + 300 )); sleep 0.3
    xdotool click 1; sleep 0.5; xdotool key alt+F4
    check 'wait_new "^flash close-click 方块消除$" 5 && wait_new "^flash closed 方块消除$" 5' "Alt+F4 closes the popped page through the close notice"
    check '[ "$(count_events "^flash closed 方块消除$")" = 3 ]' "the page is unloaded once"
    shot closed 0.5
    quit_client
    ;;
  web_games)
    fresh_program
    start_client
    select_tab 2; section_button 1
    wait_event "^find-games complete .*/tarnel/html/pondrix/index.htm$" 10
    mark; click_link "拼图 Puzzle"
    check 'wait_new "^find-games image-flash-add 拼图 Puzzle 1$" 15' "拼图 Puzzle is recorded after its thumbnail"
    row="$(db "select G_Type, G_WebUrl, W_Url from Games where G_Name='$(enc "拼图 Puzzle")'")"
    check '[ "$row" = "2|${portal_url}/tarnel/html/pondrix/index.htm|${portal_url}webgames/puzzle/play.html" ]' "type 2, the section page and the game address ($row)"
    check 'same_file "$prog/Jpgs/拼图 Puzzle.jpg" "$work/cache/jpg_puzzle.jpg"' "the thumbnail arrives under the game's name"
    check 'zuvo_wait_until "grep -q \"Pondrix.exe\\\" .*webgames/puzzle/play.html\" \"\$work/launch.log\""' "the launch log holds the quoted Pondrix.exe path and the address"
    select_tab 0; shot library 1
    check 'grep -q "^grid 2 1 all$" "$events"' "the tile shows"
    select_tab 2
    click_link "Pell Quest"
    check 'wait_event "^find-games image-flash-add Pell Quest 1$" 15' "Pell Quest is recorded"
    check 'zuvo_wait_until "grep -q iexplore.exe.*url_Pellgame \"\$work/launch.log\""' "Pell Quest gives the Internet Explorer command line"
    click_link "Tom's Garden"
    check 'wait_event "^find-games image-flash-add Toms Garden 1$" 15' "Tom's Garden is stored as Toms Garden"
    check '[ "$(rows_named "Toms Garden")" = 1 ]' "one row named Toms Garden"
    # A recorded game runs with no download.
    mark; before="$(request_count puzzle.jpg)"
    click_link "拼图 Puzzle"
    check 'wait_new "^find-games image-flash-run 拼图 Puzzle$" 5' "a recorded game runs"
    check '[ "$(request_count puzzle.jpg)" = "$before" ]' "with no download"
    # A WebTable link in a download tab records the tab's address; the tab stays.
    section_button 0
    check 'wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10' "the ranking section loads"
    click_link "测试下载"
    check 'wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10' "the test links open in the download tab"
    click_link "测试：大小写前缀"
    check 'wait_event "^download-tab image-flash-add 大小写前缀游戏 1$" 15' "JavaScript:Call_Api is recorded from the tab"
    check '[ "$(db "select G_WebUrl from Games where G_Name='"'"'$(enc 大小写前缀游戏)'"'"'")" = "${portal_url}tarnel/html/test/games.html" ]' "it records the tab's page address"
    check '! grep -q "^download-tab replaced" "$events"' "the tab stays"
    shot tab_stays 1
    quit_client
    ;;
  failures)
    fresh_program
    start_client
    games_before="$(listing Games)"; jpgs_before="$(listing Jpgs)"
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    for pair in "影片404:不可下载文件" "影片截断:不可下载文件" "影片零字节:没有字节返回"; do
      link="${pair%%:*}"; text="${pair#*:}"
      mark; click_link "测试：$link"
      check "wait_new '^download-tab panel-error $text\$' 20" "$link shows $text in the panel"
      check '! tail -n +$((since + 1)) "$events" | grep -q "^select "' "the download tab stays selected"
      shot "panel_$link" 0.5
    done
    # After the error the panel shows no figures and no pause label, and a click there does nothing.
    check '[ "$(panel_painted)" = "“测试影片零字节”下载失败：没有字节返回|||" ]' "the failed panel shows the error alone ($(panel_painted))"
    close_corner_popup
    stop_xy="$(sed -n 's/^download-tab stop-label-at //p' "$events" | tail -1)"
    stop_box="$(echo $stop_xy | awk '{print $1 - 30, $2 - 8, 60, 16}')"
    check '[ "$(region_ink "$stop_box")" -lt 5 ]' "no pause label is drawn (ink $(region_ink "$stop_box") at $stop_box)"
    mark; xdotool mousemove ${stop_xy% *} ${stop_xy#* }; sleep 0.3; xdotool click 1; sleep 1
    check '! tail -n +$((since + 1)) "$events" | grep -q "^download-tab stop-label"' "a click there does nothing"

    mark; n="$(request_count /fail/404.swf)"
    click_link "测试：影片404"
    check 'wait_new "^download-tab panel-error 不可下载文件$" 20 && [ "$(request_count /fail/404.swf)" -gt "$n" ]' "clicking again retries"
    # LBDel during the drip download closes the tab and leaves nothing.
    mark; click_link "测试：慢速影片"
    wait_new "^download-tab stage movie$" 10
    sleep 1
    close_corner_popup
    xy="$(sed -n 's/^download-tab delete-label //p' "$events" | tail -1)"
    xdotool mousemove ${xy% *} ${xy#* }; sleep 0.3; xdotool click 1; sleep 1.5
    check 'wait_new "^download-tab delete$" 5' "删除下载 stops the download"
    sleep 1
    check 'wait_new "^download-tab closed$" 5' "删除下载 closes the tab"
    check 'wait_new "^download-tab cursor freed$" 5' "the tab's own hand cursor is destroyed with it"
    check '[ -z "$(find "$prog/Games" "$prog/Jpgs" -name "*慢速*" -o -name "drip*" -o -name "*.tmp" | head -1)" ]' "and leaves nothing"
    # Movies declaring 10 GB that never end: an error, a redirect to itself and
    # one larger than the drive end at once with their error, and 删除下载
    # then closes the tab within a second.
    select_tab 2
    mark; click_link "测试下载"
    wait_new "^download-tab complete .*/tarnel/html/test/games.html$" 10
    for pair in "影片404巨大:不可下载文件" "影片302巨大:重定向" "影片超出磁盘:文件保存错误"; do
      link="${pair%%:*}"; text="${pair#*:}"
      mark; click_link "测试：$link"
      check "wait_new '^download-tab panel-error $text\$' 8" "$link shows $text in the panel"
    done
    check 'zuvo_wait_until "[ \"\$(panel_painted)\" = \"“超出磁盘游戏”下载失败：文件保存错误|||\" ]" 5' "the panel shows it ($(panel_painted))"
    check '[ -z "$(find "$prog/Games" -name "huge*" -o -name "*巨大*" -o -name "*超出*" -o -iname "~rada*" | head -1)" ]' "nothing is written"
    close_corner_popup
    xy="$(sed -n 's/^download-tab delete-label //p' "$events" | tail -1)"
    took="$(click_timed ${xy% *} ${xy#* } "^download-tab closed$" 5)"
    check '[ -n "$took" ] && [ "$took" -lt 1000 ]' "删除下载 closes the failed tab within a second (${took:-no close} ms)"
    # On the find-games page: a web thumbnail 404 and the https thumbnail.
    select_tab 2
    mark; click_link "测试：缩略图404"
    check 'wait_new "^find-games message " 15 && box_says "“测试缩略图404”：不可下载文件"' "a thumbnail 404 gives a message box ($(box_texts | grep "^text Static" | tr '\n' ' '))"
    shot message_box 0.5; dismiss_box
    mark; click_link "测试：https缩略图"
    check 'wait_new "^find-games message “加密缩略图游戏”：" 20' "the https thumbnail shows an error"
    dismiss_box
    check '! requests | grep -q "https:"' "no request path holds https:"
    check '[ "$(listing Games)" = "$games_before" ] && [ "$(listing Jpgs)" = "$jpgs_before" ]' "no new file in Games or Jpgs ($(listing Games)/$(listing Jpgs))"
    check '[ "$(db "select count(*) from Games")" = 0 ]' "no row"
    # Quitting while a movie pours in as fast as it is taken ends the process
    # within two seconds of the tray's answer: the process waits until its tray
    # icon is removed, and Wine's stand-in tray answers a removal only after it
    # has hidden its own window (about 2 s under Xvfb, with no window manager).
    mark; click_link "测试下载"
    wait_new "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：影片快速1G"
    check 'wait_new "^download-tab progress [1-9]" 15' "the 1 GB movie is coming in"
    took="$(quit_timed)"
    check '[ -n "$took" ] && [ "$took" -lt 4000 ]' "安全退出 during it ends the process within two seconds of the tray's answer (${took:-still running after 10 000} ms)"
    check '[ -z "$(find "$prog/Games" -iname "~rada*.tmp" | head -1)" ] && [ "$(listing Games)" = "$games_before" ]' "and leaves no file of it ($(listing Games))"
    ;;
  link_safety)
    fresh_program
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    for name in '..\..\evil' CON a:b x/y dot.; do
      mark; click_link "测试：名称$name"
      check "wait_new '^find-games message 游戏名称“$(re_escape "$name")”无效\$' 5" "the name $name is refused, named in the message"
      dismiss_box
    done
    check '[ -z "$(find "$work" -iname "*evil*" -o -iname "CON.jpg" -o -iname "dot.jpg" | head -1)" ]' "no file anywhere in or beside the program folder"
    check '[ "$(db "select count(*) from Games")" = 0 ]' "no row for a refused name"
    mark; click_link "测试：短链接网页"
    check 'wait_new "^find-games message 函数错误，请联系系统管理员$" 5' "a short link gives the page's message"
    dismiss_box
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：短链接Flash"
    check 'wait_new "^download-tab message 内有$" 5' "a short link in the tab gives the tab's message"
    dismiss_box
    # A second link during the drip download is refused on both pages.
    mark; click_link "测试：慢速影片"
    wait_new "^download-tab stage movie$" 10
    click_link "测试：大小写前缀"
    check 'wait_new "^download-tab message 正在下载“慢速影片游戏”，请稍候$" 5' "a second link in the busy tab is refused"
    dismiss_box
    check 'wait_new "^download-tab replaced 慢速影片游戏$" 30' "the first game completes"
    check '[ "$(rows_named 慢速影片游戏)" = 1 ] && [ -f "$prog/Games/慢速影片游戏.swf" ] && [ -f "$prog/Jpgs/慢速影片游戏.jpg" ]' "with its own files and one row"
    check '[ "$(rows_named 大小写前缀游戏)" = 0 ]' "the refused game is not recorded"
    # The tab, still keyed 测试下载, now holds the game: closed to open the tests page again.
    mark; click_at 602 20; wait_new "^flash closed" 5
    select_tab 2
    click_link "测试下载"
    wait_new "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：在线ZUVO"
    check 'wait_new "^download-tab replaced 在线大写标记$" 15' "the ?ZUVO game opens"
    check '[ "$(db "select W_Url from Games where G_Name='"'"'$(enc 在线大写标记)'"'"'")" = "${portal_url}tarnel/swf/racer.swf" ]' "?ZUVO is stripped from W_Url"
    mark; click_at 602 20; wait_new "^flash closed" 5
    # The slow web game on the find-games page and, meanwhile, in a tests tab: one row.
    select_tab 2
    mark; click_link "测试：慢速缩略图"
    click_link "测试：慢速缩略图"
    check 'wait_new "^find-games message 正在下载“慢速网页游戏”，请稍候$" 5' "a second link on the busy find-games page is refused"
    dismiss_box
    click_link "测试下载"
    wait_new "^download-tab complete .*/tarnel/html/test/games.html$" 10
    click_link "测试：慢速缩略图"
    check 'wait_new "^find-games image-flash-add 慢速网页游戏 1$" 20 && wait_new "^download-tab image-flash-add 慢速网页游戏 1$" 20' "both pages finish the slow web game"
    check '[ "$(rows_named 慢速网页游戏)" = 1 ]' "one row from both pages"
    quit_client
    ;;
  stall)
    # A server that stops sending, with a 1.5 s stall time (the product waits 30 s).
    stall_ms=1500
    fresh_program
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    mark; click_link "测试：停滞缩略图"
    check 'wait_new "^find-games message " 15 && box_says "“停滞网页游戏”：不可下载文件"' "a stalled thumbnail on 找游戏 ends in a message box ($(box_texts | grep "^text Static" | tr '\n' ' '))"
    shot find_games_message 0.3; dismiss_box
    check '[ "$(rows_named 停滞网页游戏)" = 0 ] && [ "$(listing Jpgs)" = "" ]' "no row and no file ($(listing Jpgs))"
    mark; click_link "拼图 Puzzle"
    check 'wait_new "^find-games image-flash-add 拼图 Puzzle 1$" 15' "the page takes the next web game"
    # The download tab: the panel shows the error and the tab takes the next link.
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：停滞缩略图"
    check 'wait_new "^download-tab panel-error 不可下载文件$" 15' "a stalled thumbnail in the download tab ends in the panel's error"
    check 'zuvo_wait_until "[ \"\$(panel_painted)\" = \"“停滞网页游戏”下载失败：不可下载文件|||\" ]" 5' "the panel shows it ($(panel_painted))"
    shot panel_stalled 0.3
    mark; click_link "测试：大小写前缀"
    check 'wait_new "^download-tab image-flash-add 大小写前缀游戏 1$" 15' "the tab takes the next game"
    check '[ -z "$(temporaries)" ]' "no temporary file is left ($(temporaries))"
    quit_client
    ;;
  quit_cleanup)
    fresh_program
    # A hidden temporary file of a client that ended mid-download, and a plain file of that shape.
    printf part >"$prog/Jpgs/~radaba2fc005.tmp"; printf keep >"$prog/Jpgs/~rada00000001.tmp"
    wine attrib +h "$(winepath -w "$prog/Jpgs/~radaba2fc005.tmp")" >/dev/null 2>&1
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：慢速影片"
    check 'wait_new "^download-tab stage movie$" 10 && wait_new "^download-tab progress [1-9]" 10' "the movie arrives bit by bit"
    check 'zuvo_wait_until "find \"\$prog/Games\" -iname \"~rada*.tmp\" | grep -q ." 5' "its temporary file is in Games ($(temporaries))"
    quit_client
    check '[ "$(find "$prog/Games" -iname "~rada*.tmp" | wc -l)" = 0 ]' "quitting mid-download leaves no temporary file in Games ($(temporaries))"
    check '[ "$(listing Games)" = "1.swf 2.swf " ]' "nor the movie ($(listing Games))"
    # Started again: the download pages sweep the hidden leftover away, and only it.
    : >"$events"; start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    mark; click_link "拼图 Puzzle"
    check 'wait_new "^find-games image-flash-add 拼图 Puzzle 1$" 15' "a web game downloads after the restart"
    check '[ "$(temporaries)" = "$prog/Jpgs/~rada00000001.tmp " ]' "the hidden leftover is gone, the plain file stays ($(temporaries))"
    quit_client
    ;;
  background_handover)
    fresh_program --samples
    cp "$work/cache/swf_fangkuai.swf" "$prog/Games/方块消除.swf"
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：长时影片"
    check 'wait_new "^download-tab stage movie$" 10' "a 20 s movie downloads in the 测试下载 tab"
    # Meanwhile 方块消除 plays full screen in a tab of its own.
    select_tab 2
    mark; click_link "测试：网页链接方块消除"
    check 'wait_new "^flash key-help 方块消除$" 10' "方块消除 opens in its Flash tab"
    press trigger; wait_new "^flash key-help hidden$" 5
    mark; press pop
    check 'wait_new "^full-screen 1 " 5' "方块消除 goes full screen"
    wait_event "^popup$" 15; close_corner_popup  # the news pop-up would cover part of the screen
    xdotool mousemove 1279 899; sleep 1.5
    before="$(region_hash "0 0 1280 900")"; zuvo_screenshot "$art/$case_name-before.png"
    check '! grep -q "^download-tab replaced 长时影片游戏$" "$events"' "the movie is still downloading"
    mark
    check 'wait_new "^download-tab replaced 长时影片游戏$" 40' "the movie's tab is handed over in the background"
    sleep 1.5; zuvo_screenshot "$art/$case_name-after.png"
    check '[ "$(region_hash "0 0 1280 900")" = "$before" ]' "the full-screen game's pixels are unchanged"
    check '! tail -n +$((since + 1)) "$events" | grep -q "^select \|^full-screen "' "no tab is selected and full screen stays on"
    check '[ "$(window_size "^Zuvo盒子$")" = 1280x900 ]' "the main window still covers the screen"
    # Leaving full screen and selecting the tab shows the new game there.
    mark; press pop; wait_new "^full-screen 0 " 5
    select_tab 3; shot tab_selected 1
    check '[ "$(rows_named 长时影片游戏)" = 1 ] && [ -f "$prog/Games/长时影片游戏.swf" ]' "the movie's game is recorded with its file"
    quit_client
    ;;
  bench_tab)
    # One round of bench/download_tab: the 50 MB test game through the real download tab.
    fresh_program
    start_client
    select_tab 2; section_button 0
    wait_event "^find-games complete .*/tarnel/html/hot/rank.htm$" 10
    click_link "测试下载"
    wait_event "^download-tab complete .*/tarnel/html/test/games.html$" 10
    mark; click_link "测试：大文件"
    check 'wait_new "^download-tab replaced 大文件游戏$" 300' "the 50 MB game is handed over"
    tail -n +$((since + 1)) "$events" | python3 -c '
import sys
t = {}
for line in sys.stdin:
    w = line.split()
    if w[:1] == ["timing"]:
        t.setdefault(w[1], []).append(float(w[2]))
done = t["download-complete"][-1]
# Where the work after the transfer goes: each mark after the movie completed, in ms from there.
steps = " ".join("%s=%.1f" % (k, v[-1] - done) for k, v in sorted(t.items(), key=lambda kv: kv[1][-1])
                 if v[-1] > done)
print("tab %.3f click_to_tab %.3f transfer %.3f steps %s" % ((t["handed-over"][-1] - t["download-start"][-1]) / 1000,
      (t["handed-over"][-1] - t["click"][0]) / 1000, (done - t["download-start"][-1]) / 1000, steps))'
    quit_client
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "$case_name: $failures failure(s)"
[ "$failures" -eq 0 ]
