#!/usr/bin/env bash
# Runs the Windows tests and end-to-end runs of build/win32 under Wine, side
# by side: every entry makes its own prefix (a copy of one template booted
# here), its own Xvfb display, HOME and wineserver, so no two share a mouse,
# focus or wineserver. Extra arguments go to ctest (e.g. -R client_e2e).
# About 0.6 GB disk and a few hundred MB memory per running entry.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/tools/wine-env.sh"
export ZUVO_USE_XVFB=1
unset ZUVO_WINE_READY
# The template and the entries' prefixes live in one folder per run, removed
# at the end (with what an entry killed on its time-out left behind).
mkdir -p "${ZUVO_WINE_ROOT:-$broot/wine}"
wine_run="$(mktemp -d "${ZUVO_WINE_ROOT:-$broot/wine}/run.XXXXXX")"
trap 'rm -rf "$wine_run"' EXIT
export ZUVO_WINE_ROOT="$wine_run"
zuvo_wine_template "$wine_run/template" || exit 1
# The entries mostly wait on their programs, so more run at once than there
# are cores (measured on 8 cores: -j 8 takes 190 s, -j 12 135 s, load < nproc).
# A smaller machine gets fewer at once: each running entry holds about
# 0.7 GB of disk and 0.4 GB of memory.
default_jobs() {
  local jobs=$(( $(nproc) * 3 / 2 ))
  local disk_mb mem_mb
  disk_mb="$(df -Pm "$wine_run" | awk 'NR==2 {print $4}')"
  mem_mb="$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)"
  [ -n "$disk_mb" ] && [ $(( disk_mb / 700 )) -lt "$jobs" ] && jobs=$(( disk_mb / 700 ))
  [ -n "$mem_mb" ] && [ $(( mem_mb / 400 )) -lt "$jobs" ] && jobs=$(( mem_mb / 400 ))
  [ "$jobs" -ge 1 ] || jobs=1
  echo "$jobs"
}
jobs="${ZUVO_WINE_JOBS:-$(default_jobs)}"
echo "Wine tests: $jobs at once"
ctest --test-dir "$broot/win32" --output-on-failure -j "$jobs" "$@"
