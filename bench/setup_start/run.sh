#!/usr/bin/env bash
# Setup's start-up against a few-line program that shows one 511 x 335
# window, under Wine, in one prefix, five alternating runs of each:
#   bare    ms from process creation to its first finished paint
#   Setup   the product's Setup.exe with "-1": ms from process creation to the
#           language dialog shown, plus ms from the dialog's OK to the welcome
#           page painted (the user's choice left out)
# Prints the medians and the ratio Setup / bare (goal: <= 2.0), then the
# elevation re-launch's cost from one run without the argument.
#   bench/setup_start/run.sh [rounds]      (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/wine_bench.sh"
zuvo_wine_bench_start setup-start bare_window product_setup
export ZUVO_BROWSER_ENGINE=builtin
# Another Setup.exe of the same product to time instead (an older build).
setup_exe="${ZUVO_SETUP_EXE:-$broot/win32/dist/Setup.exe}"
rounds="${1:-5}"

# timing VALUE NAME FILE: the number after "setup: timing NAME" (or NAME) in FILE.
timing() { grep -a -o "$1 [0-9]*" "$2" 2>/dev/null | tail -1 | awk '{print $2}'; }
wait_for() {  # wait_for NAME FILE SECONDS
  local i; for i in $(seq 1 $(( $3 * 10 ))); do [ -n "$(timing "$1" "$2")" ] && return 0; sleep 0.1; done; return 1
}

# One Setup run: answers the dialog with Enter, then cancels the wizard.
# Prints "<dialog-shown> <ok-to-welcome> <wall-ms-to-dialog>".
setup_run() {
  local events="$work/events-$RANDOM.log" start end
  : > "$events"
  start=$(date +%s%3N)
  ZUVO_EVENT_LOG="$(winepath -w "$events")" wine "$setup_exe" "$@" >/dev/null 2>&1 &
  local pid=$!
  wait_for language-dialog-shown "$events" 120 || { echo "no language dialog" >&2; kill "$pid"; return 1; }
  end=$(date +%s%3N)
  sleep 0.3
  xdotool key Return
  wait_for welcome-painted "$events" 60 || { echo "no welcome page" >&2; kill "$pid"; return 1; }
  sleep 0.3
  xdotool key Escape; sleep 0.8; xdotool key Return  # cancel, then "yes" to the question
  wait "$pid" || true
  cp "$events" "$work/last-setup-events.log"
  local shown closed painted hidden
  shown=$(timing language-dialog-shown "$events"); closed=$(timing language-dialog-closed "$events")
  painted=$(timing welcome-painted "$events"); hidden=$(timing loading-closed "$events")
  echo "$shown $(( painted - closed )) $(( end - start )) $(( hidden - closed ))"
}

bare=(); setup=(); hides=()
for i in $(seq 1 "$rounds"); do
  out="$work/bare-$i.log"; : > "$out"
  wine "$broot/win32/bin/bare_window.exe" "$(winepath -w "$out")" >/dev/null 2>&1 || true
  b=$(timing bare-window-painted "$out"); bare+=("$b")
  read -r shown toWelcome wall hide < <(setup_run -1)
  setup+=($(( shown + toWelcome ))); hides+=("$hide")
  echo "round $i: bare window ${b} ms; Setup ${shown} ms to the dialog + ${toWelcome} ms OK to welcome = $(( shown + toWelcome )) ms" \
       "(${hide} ms of it closing the language dialog and the loading window)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mb=$(median "${bare[@]}"); ms=$(median "${setup[@]}")
echo "median bare window: ${mb} ms"
echo "median Setup start-up: ${ms} ms"
awk -v s="$ms" -v b="$mb" 'BEGIN { r = s / b; printf "ratio Setup / bare window: %.2f (goal <= 2.0: %s)\n", r, (r <= 2.0 ? "met" : "NOT met") }'
# Under Xvfb no window manager runs, and Wine waits for one to withdraw each
# hidden top-level window before it goes on; this shows that share.
echo "steps of the last Setup run (ms since its process was created):"
grep -a "setup: timing" "$work/last-setup-events.log" | sed 's/^setup: timing /  /'

mh=$(median "${hides[@]}")
echo "median time closing the language dialog and the loading window: ${mh} ms"
awk -v s="$ms" -v h="$mh" -v b="$mb" 'BEGIN { printf "ratio without that wait: %.2f\n", (s - h) / b }'

read -r _ _ wall1 _ < <(setup_run -1)
read -r _ _ wall0 _ < <(setup_run)
echo "elevation re-launch (no argument): $(( wall0 - wall1 )) ms more wall time to the dialog (${wall0} vs ${wall1} ms)"
