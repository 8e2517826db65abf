#!/usr/bin/env bash
# The install engine against the bare payload reader, under Wine: the
# product's build/win32/dist/Setup.exe, then a generated 2,000-small-file
# payload where the per-file cost (recording, attributes, times, the
# write-ahead log) shows.
#   bench/setup_install/run.sh [rounds]      (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/wine_bench.sh"
zuvo_wine_bench_start setup-bench setup_install_bench product_setup
rounds="${1:-5}"

# 2,000 files of 1-4 KB in 20 folders, packed like the product.
mkdir -p "$work/small/files"
python3 - "$work/small" "$broot/win32/bin" <<'PY'
import os, sys
base, bindir = sys.argv[1], sys.argv[2]
lines = ["[product]", "name = Zuvo小文件", "version = 1.0", "uninstall-key = 7A3B2C1D-0E9F-4A8B-9C7D-6E5F4A3B2C1D",
         "[compile]", "卸载程序 = 启用", "卸载程序名称 = 卸载%产品名称%", "卸载程序存放位置 = 操作系统\\默认安装文件夹",
         "卸载程序快捷方式存放位置 = 开始菜单", "[files]"]
for i in range(2000):
    d = "d%02d" % (i % 20)
    os.makedirs(os.path.join(base, "files", d), exist_ok=True)
    with open(os.path.join(base, "files", d, "f%04d.txt" % i), "wb") as f:
        f.write((b"file %d " % i) * (100 + (i * 37) % 300))
    lines.append("file | files/%s/f%04d.txt | 操作系统\\默认安装文件夹\\%s" % (d, i, d))
lines += ["[images]", "uninstaller = %s/uninstall.exe" % bindir]
open(os.path.join(base, "manifest.txt"), "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
"$broot/native/bin/zuvo_pack" "$work/small/manifest.txt" --shape appended --coding codec \
  --codec-dll "$broot/win32/bin/kelzip.dll" \
  --stub "$broot/win32/bin/setup_stub.exe" --out "$work/small/Setup.exe" >/dev/null

bench="$broot/win32/bin/setup_install_bench.exe"
echo "== product: build/win32/dist/Setup.exe"
timeout --kill-after=10 900 wine "$bench" "$(winepath -w "$broot/win32/dist/Setup.exe")" 'C:\bench' "$rounds"
echo "== 2,000 small files"
timeout --kill-after=10 900 wine "$bench" "$(winepath -w "$work/small/Setup.exe")" 'C:\bench' "$rounds"
