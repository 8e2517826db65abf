#!/usr/bin/env bash
# A media folder packed by zuvo_pack whose Data\_0002.dat is missing: the
# probe Setup shows "请插入下一张光盘！" (captioned with the product name) three
# times, each answered with Enter, then ends with "install aborted" (3).
#   volume_prompt_e2e.sh <zuvo_pack>
# Run alone it makes its own Wine prefix and, without a display, its own
# Xvfb (tools/wine-env.sh); under tools/test-all.sh it uses the shared one.
set -uo pipefail
pack="$1"
root="${ZUVO_ROOT:?}"
art="${ZUVO_ARTIFACTS:?}/setup_payload"
mkdir -p "$art"
work="$(mktemp -d)"

. "$root/tools/wine-env.sh"
own_prefix=0
if [ "${ZUVO_WINE_READY:-0}" != 1 ]; then
  own_prefix=1
  zuvo_wine_setup
fi
cleanup() {
  rm -rf "$work"
  [ "$own_prefix" = 1 ] && zuvo_wine_teardown
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; zuvo_screenshot "$art/volume_prompt_failure.png"; exit 1; }

"$pack" "$root/tests/setup_payload/fixture/manifest.txt" --shape volumes --coding zlib \
        --volume-size 64 --stub "$ZUVO_BIN/payload_probe.exe" --out "$work/media" || fail "packing"
[ -f "$work/media/Data/_0003.dat" ] || fail "expected at least three volumes"
rm "$work/media/Data/_0002.dat"
mkdir "$work/out"

wine "$work/media/Setup.exe" "$(winepath -w "$work/out")" >/dev/null 2>&1 &
probe=$!
prompts=0
last=""
pressed=0
for _ in $(seq 1 600); do
  kill -0 "$probe" 2>/dev/null || break
  id="$(xdotool search --name "Zuvo 演示" 2>/dev/null | tail -n 1)"
  if [ -n "$id" ] && [ "$id" != "$last" ]; then
    prompts=$((prompts + 1))
    last="$id"
    pressed=0
    [ "$prompts" = 1 ] && zuvo_screenshot "$art/volume_prompt.png"
  fi
  if [ -n "$id" ] && [ "$id" = "$last" ]; then
    # Answer each box once; again only if it is still there after 3 s.
    if [ $((pressed % 30)) = 0 ]; then
      xdotool windowfocus "$id" 2>/dev/null
      xdotool key --window "$id" Return 2>/dev/null
    fi
    pressed=$((pressed + 1))
  fi
  sleep 0.1
done
wait "$probe"
code=$?
echo "prompts=$prompts exit=$code"
cat "$work/out/error.txt" 2>/dev/null; echo
[ "$prompts" = 3 ] || fail "expected 3 prompts, saw $prompts"
[ "$code" = 3 ] || fail "expected exit code 3 (install aborted), got $code"
grep -q "_0002.dat" "$work/out/error.txt" || fail "the error does not name the missing volume"
[ ! -e "$work/out/1.bin" ] || fail "a half-written file was left behind"
echo PASS
