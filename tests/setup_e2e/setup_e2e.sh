#!/usr/bin/env bash
# setup_e2e.sh <case>: one installer case under Wine, in a fresh prefix of its
# own (even inside a shared test run); the checks live in setup_e2e.py.
set -uo pipefail
case_name="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
. "$root/tools/wine-env.sh"
unset ZUVO_WINE_READY
trap 'zuvo_wine_teardown' EXIT
zuvo_wine_setup
# Wine's menu builder would write .desktop files and menu entries beside the
# links, which the uninstaller rightly does not know.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
python3 "$root/tests/setup_e2e/setup_e2e.py" "$case_name"
