#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: the native
# unit tests, then the Windows tests and end-to-end runs under Wine, in
# parallel, each on a private Xvfb display with a fresh prefix
# (tools/test-wine.sh). Exits non-zero on any failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" || exit 1
"$root/tools/build.sh" || exit 1
broot="${ZUVO_BUILD_ROOT:-$root/build}"

status=0
echo "== native tests"
ctest --test-dir "$broot/native" --output-on-failure -j "$(nproc)" || status=1

echo "== Windows tests under Wine"
"$root/tools/test-wine.sh" || status=1
exit $status
