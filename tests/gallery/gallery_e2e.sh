#!/usr/bin/env bash
# Drives the control gallery under Wine with the mouse: add, select, hover,
# close, drag, resize, maximise, restore, toggle double click, close. Reads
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

# maximise and restore with the title button (a toggle iButton).
w1=$(field w)
click_at $(( wx + w1 - 62 + 12 )) $(( wy + 5 + 10 ))
wait_for max 1
wait_for x 0
wait_for y 0
shot 10-maximised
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
