#pragma once
// A hand-assembled setup script holding one record of every list (1174
// bytes). Its bytes come from the layout, not from our writer, so a mistake
// made the same way in the writer and the parser still shows.
#include <cstring>

#include "tests/setup_script/test_bytes.h"

namespace zuvo::setup::test {

inline constexpr char kGoldenGuid[] = "0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";

inline std::vector<std::uint8_t> GoldenScript() {
  std::vector<std::uint8_t> s = Hex(
      "06 00 00 00  00 00 00 00"
      "02 00 00 00  44 03 00 00  39 00 00 00"   // settings: 2 at 836, 57 bytes
      "01 00 00 00  7d 03 00 00  4b 00 00 00"   // files: 1 at 893, 75 bytes
      "01 00 00 00  c8 03 00 00  4a 00 00 00"   // registry: 1 at 968, 74 bytes
      "01 00 00 00  12 04 00 00  34 00 00 00"   // shortcuts: 1 at 1042, 52 bytes
      "01 00 00 00  46 04 00 00  50 00 00 00"); // components: 1 at 1094, 80 bytes
  s.resize(580, 0);                             // two reserved short strings, empty
  s.push_back(36);                              // Uninstall key name
  s.insert(s.end(), kGoldenGuid, kGoldenGuid + 36);
  s.resize(836, 0);
  // Setting: "" / 产品名称 / Demo / type 0 (type byte after the value).
  Append(s, Hex("00 00 00 00 | 08 00 00 00 b2 fa c6 b7 c3 fb b3 c6 | 04 00 00 00 44 65 6d 6f | 00"));
  // Setting: Compile / 卸载程序 / 启用 / type 2.
  Append(s, Hex("07 00 00 00 43 6f 6d 70 69 6c 65 | 08 00 00 00 d0 b6 d4 d8 b3 cc d0 f2 | 04 00 00 00 c6 f4 d3 c3 | 02"));
  // File id 1, D:\src\readme.txt, 操作系统\默认安装文件夹, no filter, 7 bytes,
  // 45000.5, kind 0, flags 0x0004: 75 bytes, no padding.
  Append(s, Hex("01 00 00 00 | 11 00 00 00 44 3a 5c 73 72 63 5c 72 65 61 64 6d 65 2e 74 78 74"
                "| 17 00 00 00 b2 d9 d7 f7 cf b5 cd b3 5c c4 ac c8 cf b0 b2 d7 b0 ce c4 bc fe bc d0"
                "| 00 00 00 00 | 07 00 00 00 00 00 00 00 | 00 00 00 00 10 f9 e5 40 | 00 | 04 00"));
  // Registry: 我的电脑\HKEY_LOCAL_MACHINE\SOFTWARE\Demo / Path / [安装文件夹] / "" / type 0.
  Append(s, Hex("29 00 00 00 ce d2 b5 c4 b5 e7 c4 d4 5c 48 4b 45 59 5f 4c 4f 43 41 4c 5f 4d 41 43 48 49 4e 45 5c"
                "53 4f 46 54 57 41 52 45 5c 44 65 6d 6f | 04 00 00 00 50 61 74 68"
                "| 0c 00 00 00 5b b0 b2 d7 b0 ce c4 bc fe bc d0 5d | 00 00 00 00 | 00"));
  // Shortcut: 桌面 / Demo / D:\src\readme.txt / -x / "" / "" / type 2 (after six strings).
  Append(s, Hex("04 00 00 00 d7 c0 c3 e6 | 04 00 00 00 44 65 6d 6f"
                "| 11 00 00 00 44 3a 5c 73 72 63 5c 72 65 61 64 6d 65 2e 74 78 74"
                "| 02 00 00 00 2d 78 | 00 00 00 00 | 00 00 00 00 | 02"));
  // Component: VC / x / D:\p\vc.exe / HKEY_LOCAL_MACHINE\SOFTWARE\VC / Ver / "" / "",
  // then u8 phase 1 and u32 size 0x01020304.
  Append(s, Hex("02 00 00 00 56 43 | 01 00 00 00 78 | 0b 00 00 00 44 3a 5c 70 5c 76 63 2e 65 78 65"
                "| 1e 00 00 00 48 4b 45 59 5f 4c 4f 43 41 4c 5f 4d 41 43 48 49 4e 45 5c 53 4f 46 54 57 41 52 45 5c 56 43"
                "| 03 00 00 00 56 65 72 | 00 00 00 00 | 00 00 00 00 | 01 | 04 03 02 01"));
  return s;
}

}  // namespace zuvo::setup::test
