#!/usr/bin/env bash
# CTest's emulator for the win32 tree: runs one Windows program under Wine
# with a timeout. Inside the test script the prefix and display already exist;
# run alone, it makes its own for this one run.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${ZUVO_WINE_READY:-0}" != 1 ]; then
  . "$here/wine-env.sh"
  trap zuvo_wine_teardown EXIT
  zuvo_wine_setup
fi
timeout --kill-after=10 "${ZUVO_WINE_TIMEOUT:-240}" wine "$@"
