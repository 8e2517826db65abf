#!/usr/bin/env bash
# Drives the control gallery under Wine with the mouse: add, select, hover,
# close, drag, resize, the picture menu, maximise (menu at the corner),
# restore, toggle double click, close. Reads
# the gallery's state from its window title and saves a screenshot per step
# in $ZUVO_ARTIFACTS/gallery/.
set -uo pipefail
root="${ZUVO_ROOT:?}"
bin="${ZUVO_BIN:?}"
product="${ZUVO_PRODUCT:?}"
out="${ZUVO_ARTIFACTS:?}/gallery"
mkdir -p "$out"
rm -f "$out"/*.png

. "$root/tools/wine-env.sh"
if [ "${ZUVO_WINE_READY:-0}" != 1 ]; then
  trap zuvo_wine_teardown EXIT
  zuvo_wine_setup
fi

# The gallery reads the skin and stbimage.dll from its own folder.
run="$(mktemp -d "${TMPDIR:-/tmp}/zuvo-gallery.XXXXXX")"
cp "$bin/zuvo_gallery.exe" "$run/"
[ -f "$product/stbimage.dll" ] && cp "$product/stbimage.dll" "$run/"
[ -d "$product/Skin" ] && ln -s "$product/Skin" "$run/Skin"

# CJK font links and font smoothing come with the test prefix (tools/wine-env.sh).

(cd "$run" && exec wine zuvo_gallery.exe) >/dev/null 2>&1 &
gallery_pid=$!

fail() {
  echo "FAIL: $*" >&2
  echo "title: $(title)" >&2
  zuvo_screenshot "$out/failure.png"
  kill "$gallery_pid" 2>/dev/null
  rm -rf "$run"
  exit 1
}
wid=""
title() { [ -n "$wid" ] && xdotool getwindowname "$wid" 2>/dev/null; }
field() { title | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# wait_for NAME VALUE: up to 5 s for the title to show NAME=VALUE.
wait_for() {
  local i
  for i in $(seq 1 50); do [ "$(field "$1")" = "$2" ] && return 0; sleep 0.1; done
  fail "expected $1=$2"
}
shot() { sleep 0.4; zuvo_screenshot "$out/$1.png"; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.3; }
drag() {  # x0 y0 x1 y1
  xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2
  local s
  for s in 1 2 3 4 5; do
    xdotool mousemove $(( $1 + ($3 - $1) * s / 5 )) $(( $2 + ($4 - $2) * s / 5 )); sleep 0.1
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.4
}


# The picture menu (its window is titled "GMenu"); items 24 px apart from y 1,
# the separator adds 2 px: tops 1, 25, 51, 75; captions from x 24.
menu_wid() { xdotool search --onlyvisible --name '^GMenu$' 2>/dev/null | head -1; }
menu_geom() {  # sets MX MY MW MH
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/M&/p' | sed 's/^MWIDTH/MW/; s/^MHEIGHT/MH/')"
}
wait_menu_open() {
  local i m
  for i in $(seq 1 50); do m=$(menu_wid); [ -n "$m" ] && { echo "$m"; return 0; }; sleep 0.1; done
  return 1
}
wait_menu_closed() {
  local i
  for i in $(seq 1 30); do [ -z "$(menu_wid)" ] && return 0; sleep 0.1; done
  fail "the menu stayed open: $*"
}
item_y() { local tops=(0 1 25 51 75); echo $(( MY + ${tops[$1]} + 12 )); }
# colour_rows FILE X Y W H HEX: the rows of the region that hold the colour.
colour_rows() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- 2>/dev/null |
    awk -F'[,:]' -v c="#$6" 'toupper($0) ~ c {print $2}' | sort -n | uniq
}
colour_count() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- 2>/dev/null | grep -ci "#$6"
}
# grey_count FILE X Y W H: pixels of a mid grey (the system's grey-text colour
# differs between prefixes).
grey_count() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | awk '{r=substr($0,2,2); g=substr($0,4,2); b=substr($0,6,2)
      if (r == g && g == b && r >= "60" && r <= "C0") n++} END {print n + 0}'
}

for i in $(seq 1 60); do
  wid=$(xdotool search --name '^ZuvoGallery' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.5
done
[ -n "$wid" ] || fail "the gallery window did not appear"
wait_for tabs 3
wait_for sel 0
shot 01-start

# Window origin and the strip's geometry (see gallery.cpp): bar 33 px, the
# strip at y 35 and x 4 with a 40 px left margin; tabs 108 wide from x 14.
wx=$(field x); wy=$(field y)
tab_y=$(( wy + 35 + 12 ))
tab_mid() { echo $(( wx + 4 + 40 + 14 + 108 * $1 + 54 )); }
tab_close() { echo $(( wx + 4 + 40 + 14 + 108 * ($1 + 1) - 18 )); }

# add: the "新标签" button at the bottom left.
click_at $(( wx + 12 + 37 )) $(( wy + $(field h) - 4 - 34 + 5 + 11 ))
wait_for tabs 4
wait_for clicks 1
shot 02-add

# select: a left press on tab 2.
click_at "$(tab_mid 2)" "$tab_y"
wait_for sel 2
shot 03-select

# hover over tab 1.
xdotool mousemove "$(tab_mid 1)" "$tab_y"
wait_for hover 1
shot 04-hover
# leaving the window ends the hover; coming back starts it again.
# (Wine reports no move back to the very point it last saw, so come back
# a few pixels off.)
xdotool mousemove 5 5
wait_for hover -1
xdotool mousemove $(( $(tab_mid 1) + 3 )) "$tab_y"
wait_for hover 1

# close tab 1 with its close button: tab 2 stays selected (now position 1).
xdotool mousemove "$(tab_close 1)" "$tab_y"; sleep 0.3
shot 05-close-hover
xdotool click 1
wait_for tabs 3
wait_for sel 1
shot 06-close

# The first tab has no close button and refuses to close.
click_at "$(tab_close 0)" "$tab_y"
wait_for tabs 3
wait_for sel 0

# drag the window by its frame bar.
drag $(( wx + 300 )) $(( wy + 15 )) $(( wx + 350 )) $(( wy + 65 ))
wait_for x $(( wx + 50 ))
wait_for y $(( wy + 50 ))
shot 07-drag
wx=$(field x); wy=$(field y)

# resize by the right edge (the 4 px frame outside the children).
w0=$(field w); h0=$(field h)
drag $(( wx + w0 - 2 )) $(( wy + h0 / 2 )) $(( wx + w0 + 100 )) $(( wy + h0 / 2 + 40 ))
wait_for w $(( w0 + 100 ))
wait_for h "$h0"
wait_for x "$wx"
shot 08-resize

# resize past the opposite edge stops at the minimum size.
w1=$(field w)
drag $(( wx + w1 - 2 )) $(( wy + h0 / 2 )) $(( wx - 300 )) $(( wy + h0 / 2 ))
[ "$(field w)" -ge 100 ] || fail "the window shrank below its minimum"
[ "$(field x)" = "$wx" ] || fail "the left side moved"
shot 09-resize-min
drag $(( wx + $(field w) - 2 )) $(( wy + h0 / 2 )) $(( wx + w1 )) $(( wy + h0 / 2 ))
wait_for w "$w1"

# The picture menu, opened by a right click in the page: in the middle of the
# screen it opens at the cursor.
cx=$(( wx + 300 )); cy=$(( wy + 160 ))
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 3
mw=$(wait_menu_open) || fail "no menu after a right click"
menu_geom "$mw"
[ "$MX" = "$cx" ] && [ "$MY" = "$cy" ] || fail "menu at $MX,$MY, cursor at $cx,$cy"
shot 13-menu-open
# Hover outlines: the ticked item 2 lies 24 px below item 1, the plain item 3
# (below the separator) 26 px below item 2.
declare -A outline
for item in 1 2 3; do
  xdotool mousemove $(( MX + 60 )) "$(item_y $item)"; sleep 0.5
  zuvo_screenshot "$out/14-menu-hover-$item.png"
  outline[$item]=$(colour_rows "$out/14-menu-hover-$item.png" "$MX" "$MY" "$MW" "$MH" 52186A | head -1)
  [ -n "${outline[$item]}" ] || fail "no hover outline on item $item"
done
[ $(( outline[2] - outline[1] )) = 24 ] || fail "items 1 and 2 outlines ${outline[1]} ${outline[2]}"
[ $(( outline[3] - outline[2] )) = 26 ] || fail "items 2 and 3 outlines ${outline[2]} ${outline[3]}"
# The disabled item 4: engraved in white and grey, never in the caption black;
# hovering it shows no outline, clicking it leaves the menu open.
xdotool mousemove $(( MX + 60 )) "$(item_y 4)"; sleep 0.5
zuvo_screenshot "$out/15-menu-disabled.png"
band_y=$(( MY + 75 )); band_x=$(( MX + 24 ))
[ "$(colour_count "$out/15-menu-disabled.png" "$band_x" "$band_y" $(( MW - 30 )) 24 FFFFFF)" -gt 0 ] || fail "no white in the disabled item"
[ "$(grey_count "$out/15-menu-disabled.png" "$band_x" "$band_y" $(( MW - 30 )) 24)" -gt 0 ] || fail "no grey in the disabled item"
[ "$(colour_count "$out/15-menu-disabled.png" "$band_x" "$band_y" $(( MW - 30 )) 24 000000)" = 0 ] || fail "black in the disabled item"
[ -z "$(colour_rows "$out/15-menu-disabled.png" "$MX" "$band_y" "$MW" 24 52186A)" ] || fail "the disabled item highlights"
xdotool click 1; sleep 0.6
[ -n "$(menu_wid)" ] || fail "a click on the disabled item closed the menu"
[ "$(field menu)" = 0 ] || fail "a click on the disabled item raised Click"
# Choosing item 3 raises Click(3) once.
xdotool mousemove $(( MX + 60 )) "$(item_y 3)"; sleep 0.3; xdotool click 1
wait_for menu 1
wait_for item 3
wait_menu_closed "after a choice"
sleep 1
[ "$(field menu)" = 1 ] || fail "Click was raised again"
# A click outside (on the gallery) closes it without a Click; so does Escape.
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 3
wait_menu_open >/dev/null || fail "the menu did not open again"
click_at $(( wx + 100 )) $(( wy + 150 ))
wait_menu_closed "after a click outside"
xdotool mousemove "$cx" "$cy"; sleep 0.2; xdotool click 3
wait_menu_open >/dev/null || fail "the menu did not open a third time"
xdotool key Escape
wait_menu_closed "after Escape"
sleep 0.5
[ "$(field menu)" = 1 ] || fail "closing without a choice raised Click"

# maximise and restore with the title button (a toggle iButton).
w1=$(field w)
click_at $(( wx + w1 - 62 + 12 )) $(( wy + 5 + 10 ))
wait_for max 1
wait_for x 0
wait_for y 0
shot 10-maximised
# Near the bottom-right corner of the screen the menu opens up and left of
# the cursor, wholly on screen.
sw=$(field w); sh=$(field h)
xdotool mousemove $(( sw - 3 )) $(( sh - 3 )); sleep 0.2; xdotool click 3
mw=$(wait_menu_open) || fail "no menu at the corner"
menu_geom "$mw"
shot 16-menu-up-left
[ $(( MX + MW )) -le $(( sw - 3 )) ] && [ $(( MY + MH )) -le $(( sh - 3 )) ] && [ "$MX" -ge 0 ] && [ "$MY" -ge 0 ] ||
  fail "corner menu at $MX,$MY ${MW}x$MH, cursor $(( sw - 3 )),$(( sh - 3 ))"
xdotool key Escape
wait_menu_closed "at the corner"
click_at $(( $(field w) - 62 + 12 )) $(( 5 + 10 ))
wait_for max 0
wait_for x "$wx"
wait_for w "$w1"
shot 11-restored

# a double click on the toggle button flips it twice and clicks twice.
c0=$(field clicks)
xdotool mousemove $(( wx + 100 + 12 )) $(( wy + h0 - 4 - 34 + 5 + 12 )); sleep 0.3
xdotool click --repeat 2 --delay 80 1
wait_for clicks $(( c0 + 2 ))
wait_for toggle 0
shot 12-toggle

# close with the close button: the program ends.
click_at $(( wx + w1 - 34 + 12 )) $(( wy + 5 + 10 ))
for i in $(seq 1 50); do kill -0 "$gallery_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gallery_pid" 2>/dev/null && fail "the gallery did not close"
rm -rf "$run"
echo "gallery e2e passed; screenshots in $out"
