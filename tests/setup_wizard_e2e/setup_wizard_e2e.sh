#!/usr/bin/env bash
# setup_wizard_e2e.sh <walk|rules>: one group of wizard cases under Wine, in a
# fresh prefix of its own; the checks live in setup_wizard_e2e.py.
set -uo pipefail
case_name="$1"
root="${ZUVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
. "$root/tools/wine-env.sh"
unset ZUVO_WINE_READY
trap 'zuvo_wine_teardown' EXIT
zuvo_wine_setup
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
python3 "$root/tests/setup_wizard_e2e/setup_wizard_e2e.py" "$case_name"
