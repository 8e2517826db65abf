#!/usr/bin/env bash
# Runs the payload extraction benchmark (native) and prints its figures, the
# ratios and the goal (the reader at >= 0.8 of raw zlib inflate).
#   bench/setup_payload/run.sh
# Build root: $ZUVO_BUILD_ROOT (default build/); the native tree must exist
# (tools/build.sh); the benchmark is built here if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
log="$(mktemp)"
if ! cmake --build "$broot/native" --target setup_payload_bench -j "${ZUVO_JOBS:-4}" >"$log" 2>&1; then
  cat "$log" >&2; rm -f "$log"; exit 1
fi
rm -f "$log"
cd "${TMPDIR:-/tmp}"
"$broot/native/bin/setup_payload_bench"
