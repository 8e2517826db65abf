#!/usr/bin/env bash
# A media folder packed by zuvo_pack whose Data\_0002.dat is missing: the
# probe Setup shows "请插入下一张光盘！" (captioned with the product name) three
# times, each answered with Enter, then ends with "install aborted" (3).
#   volume_prompt_e2e.sh <zuvo_pack>
set -uo pipefail
pack="$1"
art="${ZUVO_ARTIFACTS:-/tmp}/setup_payload"
mkdir -p "$art"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; import -window root "$art/volume_prompt_failure.png" >/dev/null 2>&1; exit 1; }

"$pack" "$ZUVO_ROOT/tests/setup_payload/fixture/manifest.txt" --shape volumes --coding zlib \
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
    [ "$prompts" = 1 ] && import -window root "$art/volume_prompt.png" >/dev/null 2>&1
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
