#include <gtest/gtest.h>

#include "setup/install/run_locks.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// An object name: at most MAX_PATH characters, one "\" after its namespace.
void ExpectObjectName(const std::u16string& name) {
  EXPECT_LE(name.size(), 260u) << Utf16ToUtf8(name);
  EXPECT_EQ(name.rfind(u'\\'), name.find(u'\\')) << Utf16ToUtf8(name);
  EXPECT_EQ(name.rfind(u"Global\\", 0), 0u) << Utf16ToUtf8(name);
}

TEST(RunLocks, OneNamePerProductOrInstallTheSameWhateverItsCase) {
  const std::u16string key = u"6B1D5E2A-93C4-4F07-A8E2-5D0C71B3F948";
  struct Row {
    std::u16string a, b;
    bool same;
  } rows[] = {
      {UninstallLockName(key), UninstallLockName(u"6b1d5e2a-93c4-4f07-a8e2-5d0c71b3f948"), true},
      {SetupLockName(key, u"Zuvo盒子"), SetupLockName(key, u"Zuvo盒子 新版"), true},  // the key names the product
      {SetupLockName(key, u"Zuvo盒子"), UninstallLockName(key), false},
      {UninstallLockName(key), UninstallLockName(u"2C7E9A41-5B3D-4E8F-9A60-1D2E3F405162"), false},
      {SetupLockName(u"", u"Zuvo盒子"), SetupLockName(u"", u"Zuvo测试"), false},
      {SetupLockName(u"", u"Zuvo盒子"), SetupLockName(u"ZUVO盒子", u"x"), false},  // a name is not a key
      {UninstallLockName(u"a\\b"), UninstallLockName(u"a\\c"), false},
  };
  for (const auto& r : rows) {
    ExpectObjectName(r.a);
    ExpectObjectName(r.b);
    EXPECT_EQ(r.a == r.b, r.same) << Utf16ToUtf8(r.a) << " / " << Utf16ToUtf8(r.b);
  }
}

TEST(RunLocks, LongNamesFitAndStayApart) {
  const std::u16string start(250, u'长');
  const std::u16string a = SetupLockName(u"", start + u"甲"), b = SetupLockName(u"", start + u"乙");
  ExpectObjectName(a);
  ExpectObjectName(b);
  EXPECT_NE(a, b);
  // A cut that would fall between the halves of a character beyond the BMP
  // keeps neither half.
  const std::u16string name = UninstallLockName(std::u16string(190, u'x') + u"\xD83C\xDFAE" + std::u16string(40, u'y'));
  ExpectObjectName(name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool high = name[i] >= 0xD800 && name[i] <= 0xDBFF;
    EXPECT_FALSE(high && (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF)) << "at " << i;
  }
}

}  // namespace
}  // namespace zuvo::setup
