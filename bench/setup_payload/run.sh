#!/usr/bin/env bash
# Runs the payload extraction benchmark (native) and prints its figures, the
# ratios and the goal (the reader at >= 0.8 of raw zlib inflate).
#   bench/setup_payload/run.sh
# Build root: $ZUVO_BUILD_ROOT (default build/); the native tree must exist
# (tools/build.sh); the benchmark is built here if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$root/bench/build_quietly.sh"
zuvo_build_quietly native setup_payload_bench
cd "${TMPDIR:-/tmp}"
"$broot/native/bin/setup_payload_bench"
