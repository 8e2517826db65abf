#!/usr/bin/env bash
# Runs the downloader benchmark under Wine against the local portal and prints
# its figures, the ratio and the goal (TarnelRada.ocx at >= 0.9 of a raw
# WinINet read of the same 50 MB file, medians of 15 rounds).
#   bench/downloader/run.sh
# Build root: $ZUVO_BUILD_ROOT (default build/); the win32 tree must exist
# (tools/build.sh); the benchmark and the control are built here if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/bench/build_quietly.sh"
zuvo_build_quietly win32 bench_downloader tarnelrada_ocx
run="$(mktemp -d "${TMPDIR:-/tmp}/zuvo-bench.XXXXXX")"
. "$root/tools/wine-env.sh"
trap 'zuvo_wine_teardown; rm -rf "$run"' EXIT
zuvo_wine_setup
# The benchmark loads "TarnelRada.ocx" from its own folder.
cp "$broot/win32/bin/bench_downloader.exe" "$broot/win32/product/TarnelRada.ocx" "$run/"
cd "$run"
timeout --kill-after=10 900 python3 "$root/portal/run_with_portal.py" -- wine bench_downloader.exe
