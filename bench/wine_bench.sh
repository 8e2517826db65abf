# Sourced (with $root set) by the benchmarks that run under Wine; sets
# $broot, the build folder (ZUVO_BUILD_ROOT, default build/).
#   zuvo_wine_bench_start NAME TARGET...
# builds the win32 targets quietly, then as zuvo_wine_bench_scratch.
#   zuvo_wine_bench_scratch NAME
# makes $work (a scratch folder under /tmp named after NAME), starts a fresh
# prefix and display, and removes all of it at exit. No menu builder runs for
# every link saved, as in the installer tests.
broot="${ZUVO_BUILD_ROOT:-$root/build}"
. "$(dirname "${BASH_SOURCE[0]}")/build_quietly.sh"
zuvo_wine_bench_scratch() {
  work="$(mktemp -d "/tmp/zuvo-$1.XXXXXX")"
  . "$root/tools/wine-env.sh"
  trap 'zuvo_wine_teardown; rm -rf "$work"' EXIT
  zuvo_wine_setup
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
}
zuvo_wine_bench_start() {
  local name="$1"; shift
  zuvo_build_quietly win32 "$@" || return 1
  zuvo_wine_bench_scratch "$name"
}
