#!/usr/bin/env bash
# The product's main job with its embedded defaults: installs what is missing,
# builds everything, starts the local test portal and runs the game client
# from the assembled program folder under Wine. With $DISPLAY set the client
# runs there until it is closed; without one it runs on a private Xvfb display
# and a screenshot is saved to build/demo/zuvo.png.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" || exit 1
"$root/tools/build.sh" || exit 1

product="${ZUVO_BUILD_ROOT:-$root/build}/win32/product"
out="$root/build/demo"; mkdir -p "$out"
headless=0; [ -z "${DISPLAY:-}" ] && headless=1

. "$root/tools/wine-env.sh"
portal_pid=""
cleanup() { [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null; zuvo_wine_teardown; }
trap cleanup EXIT
zuvo_wine_setup

# The local test portal on a free port (or ZUVO_PORTAL_PORT); the client reads
# its base address from ZUVO_PORTAL_URL.
if [ -f "$root/portal/server.py" ]; then
  python3 "$root/portal/server.py" --port "${ZUVO_PORTAL_PORT:-0}" >"$out/portal.log" 2>&1 &
  portal_pid=$!
  port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^PORTAL_PORT=\([0-9]*\).*/\1/p' "$out/portal.log" | head -n1)"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the local portal did not start (see $out/portal.log)" >&2; exit 1; }
  export ZUVO_PORTAL_URL="http://127.0.0.1:$port/"
  echo "portal: $ZUVO_PORTAL_URL"
fi

# Run from a copy of the program folder so the template catalogue that Setup
# ships stays empty; the copy's catalogue gets the portal's sample games.
program="$out/program"
rm -rf "$program"; mkdir -p "$program"
cp -a "$product/." "$program/" || exit 1
if [ -n "$portal_pid" ] && [ -f "$root/tools/seed_catalogue/seed_catalogue.py" ]; then
  python3 "$root/tools/seed_catalogue/seed_catalogue.py" --product "$program" --samples --portal "$ZUVO_PORTAL_URL" || exit 1
fi

# Wine cannot render with the platform browser; say so instead of letting the
# client spend its start-up on the rendering check.
export ZUVO_BROWSER_ENGINE="${ZUVO_BROWSER_ENGINE:-builtin}"

cd "$program" || exit 1
if [ "$headless" = 1 ]; then
  wine ./Zuvo.exe &
  client=$!
  sleep "${ZUVO_DEMO_SECONDS:-12}"
  zuvo_screenshot "$out/zuvo.png"
  echo "screenshot: $out/zuvo.png"
  kill "$client" 2>/dev/null
else
  wine ./Zuvo.exe
fi
