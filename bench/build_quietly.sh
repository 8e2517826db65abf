# Sourced by the benchmarks' run.sh: zuvo_build_quietly TREE TARGET... builds
# the targets in $broot/TREE and shows the build's output only when it fails.
zuvo_build_quietly() {
  local tree="$1"; shift
  local log; log="$(mktemp)"
  if ! cmake --build "$broot/$tree" --target "$@" -j "${ZUVO_JOBS:-4}" >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"; return 1
  fi
  rm -f "$log"
}
