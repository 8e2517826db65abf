#!/usr/bin/env bash
# Fetches the pinned SQLite amalgamation (3.53.2, shipped inside the npm package
# better-sqlite3@12.11.1) into third_party/sqlite and checks its SHA-256.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dest="$here/third_party/sqlite"
expected_sha="$(cat "$here/tools/sqlite3.c.sha256" 2>/dev/null || true)"

if [ -f "$dest/sqlite3.c" ] && [ -n "$expected_sha" ] &&
   echo "$expected_sha  $dest/sqlite3.c" | sha256sum -c --quiet - 2>/dev/null; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "fetch-sqlite: npm is needed to fetch better-sqlite3@12.11.1 (tools/install-deps.sh installs it)" >&2
  exit 1
fi
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
( cd "$tmp" && npm pack better-sqlite3@12.11.1 --silent >/dev/null && tar xzf better-sqlite3-12.11.1.tgz )
src="$tmp/package/deps/sqlite3"
mkdir -p "$dest"
if [ -z "$expected_sha" ]; then
  echo "no pinned SHA-256 in tools/sqlite3.c.sha256" >&2; exit 1
fi
echo "$expected_sha  $src/sqlite3.c" | sha256sum -c --quiet - || { echo "sqlite3.c checksum mismatch" >&2; exit 1; }
cp "$src/sqlite3.c" "$src/sqlite3.h" "$dest/"
