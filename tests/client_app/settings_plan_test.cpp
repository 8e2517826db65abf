/*
 * Tests how startup and close settings are read from and written to two stores: a registry run
 * value and an install table. Fakes stand in for both stores. The registry fake logs each call so
 * the order of exists, write and delete can be checked. Each fake can be set to fail reads or
 * writes, to show that failures are reported in the save result.
 */
#include "client/core/settings_plan.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

namespace {
// readable=false makes ValueExists report no value even when one is held; writable=false makes
// write and delete fail and leave the value as it was.
struct FakeRegistry : IRunRegistry {
  std::optional<std::u16string> value;
  bool readable = true, writable = true;
  std::vector<std::string> calls;
  bool ValueExists() override { calls.push_back("exists"); return readable && value.has_value(); }
  bool WriteValue(const std::u16string& d) override {
    calls.push_back("write");
    if (!writable) return false;
    value = d;
    return true;
  }
  bool DeleteValue() override {
    calls.push_back("delete");
    if (!writable) return false;
    value.reset();
    return true;
  }
};
// ReadRows returns rows exactly as set, nullopt included. Exec logs every statement and returns
// ok.
struct FakeInstall : IInstallTable {
  std::optional<std::vector<std::u16string>> rows;
  std::vector<std::string> execs;
  bool ok = true;
  std::optional<std::vector<std::u16string>> ReadRows() override { return rows; }
  bool Exec(const std::string& sql) override { execs.push_back(sql); return ok; }
};
}  // namespace

TEST(SettingsPlan, Names) {
  EXPECT_EQ(RunValueName(u"Zuvo.exe"), u"Zuvo");
  EXPECT_EQ(RunValueData(u"C:\\Program Files\\Zuvo\\", u"Zuvo.exe"), u"\"C:\\Program Files\\Zuvo\\Zuvo.exe\"");
}

// The first flag follows whether the registry value exists, whatever it points at, and an
// unreadable registry counts as absent. The second flag is true only for a first row of "1"; a
// missing or empty row set gives false.
TEST(SettingsPlan, LoadTable) {
  struct Case { std::optional<std::u16string> value; bool readable; std::optional<std::vector<std::u16string>> rows; SettingsState want; };
  using R = std::vector<std::u16string>;
  const Case cases[] = {
      {u"D:\\other.exe", true, R{u"1"}, {true, true}},
      {std::nullopt, true, R{u"0"}, {false, false}},
      {u"x", false, R{u"1"}, {false, true}},
      {std::nullopt, true, std::nullopt, {false, false}},
      {std::nullopt, true, R{}, {false, false}},
  };
  for (const auto& c : cases) {
    FakeRegistry reg;
    reg.value = c.value;
    reg.readable = c.readable;
    FakeInstall inst;
    inst.rows = c.rows;
    EXPECT_EQ(LoadSettings(reg, inst), c.want);
  }
}

// A foreign run value is overwritten with ours. Turning run off checks existence and then deletes.
// Turning it off with no value only checks, and still counts as saved. When both stores refuse,
// both failures come back false.
TEST(SettingsPlan, SaveTable) {
  const std::u16string data = u"\"C:\\Z\\Zuvo.exe\"";
  {
    FakeRegistry reg;
    reg.value = u"D:\\foreign.exe";
    FakeInstall inst;
    auto r = SaveSettings({true, true}, reg, inst, data);
    EXPECT_EQ(inst.execs, std::vector<std::string>{"Update Install Set [I_Close]=1"});
    EXPECT_EQ(reg.value, data);
    EXPECT_TRUE(r.runSaved);
  }
  {
    FakeRegistry reg;
    reg.value = u"x";
    FakeInstall inst;
    SaveSettings({false, false}, reg, inst, data);
    EXPECT_EQ(inst.execs, std::vector<std::string>{"Update Install Set [I_Close]=0"});
    EXPECT_FALSE(reg.value.has_value());
    EXPECT_EQ(reg.calls, (std::vector<std::string>{"exists", "delete"}));
  }
  {
    FakeRegistry reg;
    FakeInstall inst;
    auto r = SaveSettings({false, true}, reg, inst, data);
    EXPECT_EQ(reg.calls, std::vector<std::string>{"exists"});
    EXPECT_TRUE(r.runSaved);
  }
  {
    FakeRegistry reg;
    reg.writable = false;
    FakeInstall inst;
    inst.ok = false;
    auto r = SaveSettings({true, true}, reg, inst, data);
    EXPECT_FALSE(r.runSaved);  // reported, not swallowed
    EXPECT_FALSE(r.installSaved);
  }
}
