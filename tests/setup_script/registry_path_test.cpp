/*
 * Checks that SplitRegistryKeyPath turns a backslash-separated key path into a registry root and a
 * subkey, and that RegistryRootName gives a root's full name.
 */
#include <gtest/gtest.h>

#include "setup/script/registry_path.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// With skipFirst the first piece is dropped before the root is read. Root names match without
// regard to case, and empty pieces vanish from the subkey. A piece that names no root is dropped
// and the root falls back to HKEY_CURRENT_USER, which is also the result for empty input.
TEST(RegistryPath, SplitTable) {
  struct Row {
    std::u16string path;
    bool skipFirst;
    RegistryRoot root;
    std::u16string subkey;
  } rows[] = {
      {u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo", true, RegistryRoot::kLocalMachine, u"SOFTWARE\\Demo"},
      {u"x\\hkey_classes_root\\.demo", true, RegistryRoot::kClassesRoot, u".demo"},
      {u"x\\HKEY_USERS\\S", true, RegistryRoot::kUsers, u"S"},
      {u"x\\HKEY_CURRENT_CONFIG\\S\\\\T\\", true, RegistryRoot::kCurrentConfig, u"S\\T"},
      {u"x\\Software\\Demo", true, RegistryRoot::kCurrentUser, u"Demo"},  // no root named: HKCU, piece dropped
      {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\VC", false, RegistryRoot::kLocalMachine, u"SOFTWARE\\VC"},
      {u"HKEY_CURRENT_USER\\乗\\a", false, RegistryRoot::kCurrentUser, u"乗\\a"},
      {u"\\HKEY_LOCAL_MACHINE\\SOFTWARE", false, RegistryRoot::kLocalMachine, u"SOFTWARE"},  // leading "\" dropped
      {u"", false, RegistryRoot::kCurrentUser, u""},
      {u"x", true, RegistryRoot::kCurrentUser, u""},
      // A record with a leading "\": the empty first piece is the skipped one.
      {u"\\HKEY_LOCAL_MACHINE\\SOFTWARE\\X", true, RegistryRoot::kLocalMachine, u"SOFTWARE\\X"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.path));
    const auto split = SplitRegistryKeyPath(r.path, r.skipFirst);
    EXPECT_EQ(split.root, r.root);
    EXPECT_EQ(split.subkey, r.subkey);
  }
  EXPECT_EQ(RegistryRootName(RegistryRoot::kLocalMachine), u"HKEY_LOCAL_MACHINE");
}

}  // namespace
}  // namespace zuvo::setup
