# Sourced by the test and demo scripts: a fresh 32-bit Wine prefix and, when
# asked for or when there is no display, a private Xvfb display. Both are torn
# down by zuvo_wine_teardown (the callers trap it on EXIT).
#   ZUVO_WINE_ROOT  where prefixes go (default: build/wine)
#   ZUVO_USE_XVFB   1 = always start Xvfb, 0 = use $DISPLAY when set
zuvo_wine_setup() {
  local root="${ZUVO_WINE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine}"
  mkdir -p "$root"
  export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="$(mktemp -d "$root/prefix.XXXXXX")"
  # Wine links the Desktop folder to $HOME; keep runs away from the real one.
  export ZUVO_REAL_HOME="$HOME"
  export HOME="$WINEPREFIX/home"; mkdir -p "$HOME"
  if [ "${ZUVO_USE_XVFB:-auto}" = 1 ] || [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 140); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
      ZUVO_XVFB_PID=$!
      export DISPLAY=":$n"
      local i; for i in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    done
  fi
  timeout 120 wineboot -i >/dev/null 2>&1 || true
  zuvo_wine_cjk_fonts
  timeout 60 wineserver -w || true
  export ZUVO_WINE_READY=1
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

# For an end-to-end script: a prefix and display of its own when run alone,
# the caller's (tools/test-all.sh) otherwise. The script's `cleanup` runs at
# exit either way.
zuvo_wine_for_script() {
  if [ -z "${ZUVO_WINE_READY:-}" ]; then
    trap 'cleanup; zuvo_wine_teardown' EXIT
    zuvo_wine_setup
  else
    trap cleanup EXIT
  fi
}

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
