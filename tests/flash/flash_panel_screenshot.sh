#!/usr/bin/env bash
# Shows the Flash stand-in panels under Wine and saves a screenshot of them
# ($ZUVO_ARTIFACTS/flash_panel.png). Fails when the window never gets ready.
set -euo pipefail
demo="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
out="${ZUVO_ARTIFACTS:-/tmp}"
mkdir -p "$out"
if [ "${ZUVO_WINE_READY:-0}" != 1 ]; then
  . "$root/tools/wine-env.sh"
  trap zuvo_wine_teardown EXIT
  zuvo_wine_setup
fi
work="$(mktemp -d)"
movie="$work/方块消除.swf"
printf 'FWS\006' > "$movie"
ready="$work/ready"
wine "$demo" "Z:${movie//\//\\}" "Z:${ready//\//\\}" 20 &
pid=$!
for _ in $(seq 1 150); do [ -e "$ready" ] && break; sleep 0.2; done
sleep 0.5
import -window root "$out/flash_panel.png" || true
if [ ! -e "$ready" ]; then
  echo "flash panel demo did not get ready" >&2
  kill "$pid" 2>/dev/null || true
  rm -rf "$work"
  exit 1
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$work"
echo "screenshot: $out/flash_panel.png"
