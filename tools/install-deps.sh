#!/usr/bin/env bash
# Installs everything a fresh Debian machine needs to build and test the product.
# Idempotent: re-running it skips what is already present.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"

packages=(g++-mingw-w64-i686 mingw-w64-tools wine wine32:i386 wine64 xvfb
          libz-mingw-w64-dev zlib1g-dev libstb-dev googletest libgtest-dev
          fonts-wqy-zenhei fonts-wqy-microhei xdotool imagemagick sqlite3 libsqlite3-dev
          cmake g++ make python3 xauth curl e2fsprogs)
# e2fsprogs: chattr, with which the installer's end-to-end case makes a file
# even root cannot delete.
# tools/fetch-sqlite.sh takes the pinned SQLite amalgamation from an npm package:
# Debian's npm client, unless an npm is already on the PATH (e.g. from a Node.js install).
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$here/tools/fetch-sqlite.sh"
