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

# The portal override: the client reads its base address from here.
port="${ZUVO_PORTAL_PORT:-8765}"
if [ -f "$root/portal/server.py" ]; then
  python3 "$root/portal/server.py" --port "$port" >"$out/portal.log" 2>&1 &
  portal_pid=$!
  export ZUVO_PORTAL_URL="http://127.0.0.1:$port/"
fi

cd "$product" || exit 1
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
