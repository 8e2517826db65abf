# Sourced by the test and demo scripts: a fresh 32-bit Wine prefix and, when
# asked for or when there is no display, a private Xvfb display. Both are torn
# down by zuvo_wine_teardown (the callers trap it on EXIT).
#   ZUVO_WINE_ROOT      where prefixes go (default: build/wine)
#   ZUVO_USE_XVFB       1 = always start Xvfb, 0 = use $DISPLAY when set
#   ZUVO_WINE_TEMPLATE  a booted prefix (zuvo_wine_template) to copy instead of
#                       booting a new one; tools/test-all.sh sets it so that
#                       every test entry gets its own prefix and display fast.
zuvo_wine_setup() {
  local root="${ZUVO_WINE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine}"
  mkdir -p "$root"
  export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="$(mktemp -d "$root/prefix.XXXXXX")"
  # Wine links the Desktop folder to $HOME; keep runs away from the real one.
  export ZUVO_REAL_HOME="$HOME"
  export HOME="$WINEPREFIX/home"; mkdir -p "$HOME"
  if [ "${ZUVO_USE_XVFB:-auto}" = 1 ] || [ -z "${DISPLAY:-}" ]; then
    zuvo_xvfb_start || return 1
  fi
  if [ -n "${ZUVO_WINE_TEMPLATE:-}" ] && [ -f "$ZUVO_WINE_TEMPLATE/system.reg" ]; then
    zuvo_wine_clone "$ZUVO_WINE_TEMPLATE" "$WINEPREFIX"
  else
    zuvo_wine_boot
  fi
  export ZUVO_WINE_READY=1
}

# A prefix booted in $WINEPREFIX: registry, fonts linked, wineserver finished.
zuvo_wine_boot() {
  timeout 120 wineboot -i >/dev/null 2>&1 || true
  zuvo_wine_cjk_fonts
  timeout 60 wineserver -w || true
}

# zuvo_xvfb_start: a private Xvfb on a display number it picks itself (no race
# with other runs over free numbers); exports DISPLAY once it accepts clients.
zuvo_xvfb_start() {
  local fdfile; fdfile="$(mktemp "${TMPDIR:-/tmp}/zuvo-xvfb.XXXXXX")"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  ZUVO_XVFB_PID=$!
  local i n=""
  for i in $(seq 1 300); do
    n="$(tr -dc 0-9 <"$fdfile")"
    [ -n "$n" ] && break
    kill -0 "$ZUVO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$fdfile"
  if [ -z "$n" ]; then echo "Xvfb did not start" >&2; return 1; fi
  export DISPLAY=":$n"
}

# zuvo_wine_template DIR: boots one prefix in DIR for zuvo_wine_setup to copy
# (HOME inside it, as every prefix has) and exports ZUVO_WINE_TEMPLATE.
zuvo_wine_template() {
  local dir="$1"
  rm -rf "$dir"; mkdir -p "$dir/home"
  # Booted on a display of its own, as a prefix made for a single run is.
  ( export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$dir" HOME="$dir/home"
    ZUVO_XVFB_PID=""
    zuvo_xvfb_start || exit 1
    zuvo_wine_boot
    kill "$ZUVO_XVFB_PID" 2>/dev/null; wait "$ZUVO_XVFB_PID" 2>/dev/null; true )
  [ -f "$dir/system.reg" ] || { echo "booting the template prefix failed" >&2; return 1; }
  export ZUVO_WINE_TEMPLATE="$dir"
}

# zuvo_wine_clone FROM TO: a copy of a booted prefix. Links that point into
# FROM (Wine's user folders point into its HOME) are pointed into TO.
zuvo_wine_clone() {
  local from="$1" to="$2" link target
  cp -a --reflink=auto "$from/." "$to/"
  while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    case "$target" in "$from"/*) ln -sfn "$to/${target#"$from"/}" "$link" ;; esac
  done < <(find "$to" -type l -print0)
}

# Wine's dialog and message-box fonts have no CJK glyphs; link them to an
# outline-only CJK font (WenQuanYi Micro Hei) so Chinese captions show instead
# of boxes, and let the Windows CJK faces the programs ask for stand for it.
# (WenQuanYi Zen Hei carries bitmap strikes that break 12 px glyphs.)
# Also greyscale font smoothing.
zuvo_wine_cjk_fonts() {
  local reg="$WINEPREFIX/cjk-fonts.reg"
  python3 - "$reg" <<'PY'
import sys
face = "WenQuanYi Micro Hei"
link = ("wqy-microhei.ttc,%s\0\0" % face).encode("utf-16-le")
hexed = ",".join("%02x" % b for b in link)
faces = ["Tahoma", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI", "SimSun", "Arial", "Courier New"]
lines = ["Windows Registry Editor Version 5.00", "", r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]"]
lines += ['"%s"=hex(7):%s' % (f, hexed) for f in faces]
lines += ["", r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]"]
lines += ['"%s"="%s"' % (f, face) for f in ["Microsoft YaHei", "SimSun", "NSimSun", "SimHei", "\u5b8b\u4f53", "\u5fae\u8f6f\u96c5\u9ed1"]]
# Greyscale smoothing, as a desktop has it on, so screenshots read well.
lines += ["", r"[HKEY_CURRENT_USER\Control Panel\Desktop]", '"FontSmoothing"="2"', '"FontSmoothingType"=dword:00000001']
open(sys.argv[1], "wb").write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))
PY
  timeout 60 wine regedit /S "$reg" >/dev/null 2>&1 || true
}

# For an end-to-end script: a prefix and display of its own, unless its caller
# has one ready (ZUVO_WINE_READY). The script's `cleanup`, when it has one,
# runs at exit either way.
zuvo_wine_for_script() {
  if [ -z "${ZUVO_WINE_READY:-}" ]; then
    trap 'zuvo_script_cleanup; zuvo_wine_teardown' EXIT
    zuvo_wine_setup
  else
    trap zuvo_script_cleanup EXIT
  fi
}
zuvo_script_cleanup() { if declare -F cleanup >/dev/null; then cleanup; fi; }

zuvo_wine_teardown() {
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    [ "${ZUVO_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$WINEPREFIX"
  fi
  if [ -n "${ZUVO_XVFB_PID:-}" ]; then kill "$ZUVO_XVFB_PID" 2>/dev/null || true; wait "$ZUVO_XVFB_PID" 2>/dev/null || true; fi
  [ -n "${ZUVO_REAL_HOME:-}" ] && export HOME="$ZUVO_REAL_HOME"
  return 0
}

# zuvo_screenshot FILE: the whole virtual screen as PNG.
zuvo_screenshot() {
  mkdir -p "$(dirname "$1")"
  import -window root "$1" >/dev/null 2>&1 || true
}

# zuvo_wait_until COMMAND [SECONDS]: polls COMMAND (run by eval) every 0.1 s
# until it succeeds, up to SECONDS (default 10). For waiting on a program's
# reaction instead of sleeping a fixed time, which a loaded machine outruns.
zuvo_wait_until() {
  local i
  for i in $(seq 1 $(( ${2:-10} * 10 ))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
