/*
 * Exercises cCDECL, which loads a library and calls its cdecl exports by name with at most 16
 * integer arguments, against the probe library and the real sqlite3.dll. A counting resolver given
 * to the constructor shows how often exports are looked up, and Probe reads the probe's recorded
 * arguments and call count straight from the loaded module. Raised turns an AppException into its
 * AppError so tests can compare number, source and message. The fixture zeroes the lookup count,
 * loads the probe and resets its counters before each test, and unloads it afterwards.
 */
#include "client/win32/services/cdecl_caller.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/client_win32/test_folder.h"
#include "zuvo/app_error.h"

namespace zuvo::client {
namespace {

// The resolver hook: every export lookup cCDECL makes goes through here.
int gLookups = 0;
// Handed to cCDECL as its resolver: it counts every lookup and then delegates to the real
// GetProcAddress, so the results are unchanged.
FARPROC WINAPI CountingGetProcAddress(HMODULE module, LPCSTR name) {
  ++gLookups;
  return ::GetProcAddress(module, name);
}

// Copies each wchar_t unit into one char16_t unit, one to one.
std::u16string Path(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }

// Both libraries are expected next to the test program.
const std::u16string kProbe = Path(testing::ExeFolder() + L"cdecl_probe.dll");
const std::u16string kSqlite = Path(testing::ExeFolder() + L"sqlite3.dll");

// Reads the probe's counters directly, past cCDECL and its hook.
int Probe(const char* name, int arg = 0) {
  // GetModuleHandleW takes no reference, so reading the probe this way does not keep it loaded
  // past DllUnload; -100 marks a missing module and -200 a missing export.
  HMODULE m = ::GetModuleHandleW(L"cdecl_probe.dll");
  if (m == nullptr) return -100;
  auto f = reinterpret_cast<int(__cdecl*)(int)>(reinterpret_cast<void*>(::GetProcAddress(m, name)));
  return f ? f(arg) : -200;
}

// Returns an empty AppError when the call does not throw; an exception of any other type escapes
// to the test.
AppError Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const AppException& e) {
    return e.error();
  }
  return {};
}

class CdeclCallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLookups = 0;
    ASSERT_TRUE(caller.DllLoad(kProbe));
    Probe("ProbeReset");
  }
  void TearDown() override { caller.DllUnload(); }
  // Every fixture caller uses the counting resolver, so gLookups counts only the lookups made
  // inside the test body.
  cCDECL caller{&CountingGetProcAddress};
};

TEST_F(CdeclCallerTest, SixteenArgumentsArriveInOrder) {
  EXPECT_EQ(caller.CallFunc("Record16", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), 1016);
  EXPECT_EQ(Probe("ProbeCalls"), 1);
  // Record16 returns a1 * 1000 + a16, so the 1016 above shows the first and last slots arrived;
  // the loop checks every slot.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Probe("ProbeArg", i), i + 1) << "argument " << i;
  // Fewer arguments: the rest arrive as zeros.
  EXPECT_EQ(caller.CallFunc("Record16", -7, 0x7FFFFFFF), -7000);
  // The shorter call returned -7 * 1000 + 0 = -7000, which with the zero in slot 2 shows that
  // unused slots arrive as zeros.
  EXPECT_EQ(Probe("ProbeArg", 0), -7);
  EXPECT_EQ(Probe("ProbeArg", 1), 0x7FFFFFFF);
  EXPECT_EQ(Probe("ProbeArg", 2), 0);
}

TEST_F(CdeclCallerTest, SeventeenArgumentsRaiseAndCallNothing) {
  const AppError e =
      Raised([&] { caller.CallFunc("Record16", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17); });
  EXPECT_EQ(e.number, 0x80040002u);
  EXPECT_EQ(e.source, "cCDECL");
  EXPECT_EQ(e.message, "Too many parameters");
  // The probe counted no call: the argument count is refused before anything is called.
  EXPECT_EQ(Probe("ProbeCalls"), 0);
}

TEST_F(CdeclCallerTest, OneLookupForRepeatedCallsOfOneName) {
  EXPECT_EQ(caller.CallFunc("Twice", 21), 42);
  EXPECT_EQ(caller.CallFunc("Twice", 5), 10);
  // Two calls of Twice share one lookup.
  EXPECT_EQ(gLookups, 1);
  EXPECT_EQ(caller.CallFunc("ProbeCalls"), 2);
  EXPECT_EQ(gLookups, 2);
  EXPECT_EQ(caller.CallFunc("Twice", 1), 2);  // the cache holds one entry only
  // Calling ProbeCalls replaced Twice in the cache, so Twice is looked up a third time; ProbeCalls
  // counts nothing itself, leaving three calls of Twice.
  EXPECT_EQ(gLookups, 3);
  EXPECT_EQ(Probe("ProbeCalls"), 3);
}

TEST_F(CdeclCallerTest, NewLoadLooksTheNameUpAgain) {
  EXPECT_EQ(caller.CallFunc("Twice", 1), 2);
  // Loading again drops the cached export, so the next call looks Twice up again, and the call
  // after it is served from the cache.
  ASSERT_TRUE(caller.DllLoad(kProbe));
  EXPECT_EQ(caller.CallFunc("Twice", 2), 4);
  EXPECT_EQ(gLookups, 2);
  EXPECT_EQ(caller.CallFunc("Twice", 3), 6);
  EXPECT_EQ(gLookups, 2);
}

TEST_F(CdeclCallerTest, UnknownExportNamesTheFunction) {
  const AppError e = Raised([&] { caller.CallFunc("NoSuchExport", 1); });
  EXPECT_EQ(e.number, 0x80040001u);
  EXPECT_EQ(e.source, "cCDECL");
  EXPECT_EQ(e.message, "Failed to locate function: NoSuchExport");
  EXPECT_EQ(caller.CallFunc("Twice", 4), 8);  // still usable
}

TEST_F(CdeclCallerTest, CapturesTheLastErrorOfEachCall) {
  EXPECT_EQ(caller.CallFunc("FailWith", 1234), -1);
  // FailWith sets the thread's last error to its argument, and cCDECL keeps that value as
  // LastError.
  EXPECT_EQ(caller.LastError(), 1234);
  ::SetLastError(99);
  // The 99 set by the test must not show up in LastError after a call that sets nothing.
  caller.CallFunc("Twice", 1);
  EXPECT_EQ(caller.LastError(), 0) << "cleared before each call";
}

TEST(CdeclCaller, NoLibraryRaisesDllNotLoaded) {
  cCDECL caller;
  const AppError e = Raised([&] { caller.CallFunc("Twice", 1); });
  EXPECT_EQ(e.number, 0x80040000u);
  EXPECT_EQ(e.source, "cCDECL");
  EXPECT_EQ(e.message, "DLL not loaded");
  // With nothing loaded, unloading reports false, and a failed load leaves the caller unloaded.
  EXPECT_FALSE(caller.DllUnload());
  EXPECT_FALSE(caller.DllLoad(Path(testing::ExeFolder() + L"no_such_library.dll")));
  EXPECT_EQ(Raised([&] { caller.CallFunc("Twice", 1); }).number, 0x80040000u);
}

TEST(CdeclCaller, UnloadReleasesTheLibrary) {
  cCDECL caller;
  ASSERT_TRUE(caller.DllLoad(kProbe));
  EXPECT_EQ(caller.CallFunc("Twice", 8), 16);
  EXPECT_TRUE(caller.DllUnload());
  // The probe no longer resolves in the process, so the unload released the last reference.
  EXPECT_EQ(::GetModuleHandleW(L"cdecl_probe.dll"), nullptr);
  EXPECT_EQ(Raised([&] { caller.CallFunc("Twice", 1); }).number, 0x80040000u);
}

TEST(CdeclCaller, RepeatedLoadsKeepOneReference) {
  cCDECL caller;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(caller.DllLoad(kProbe));
  EXPECT_TRUE(caller.DllUnload());
  // One unload after three loads frees the module, so repeated loads do not stack references.
  EXPECT_EQ(::GetModuleHandleW(L"cdecl_probe.dll"), nullptr);
}

TEST(CdeclCallerSqlite, CallsTheRealLibrary) {
  gLookups = 0;
  cCDECL caller(&CountingGetProcAddress);
  ASSERT_TRUE(caller.DllLoad(kSqlite));
  const int version = caller.CallFunc("sqlite3_libversion_number");
  EXPECT_GE(version, 3053000);
  // Extra arguments are harmless under cdecl: the caller clears them.
  EXPECT_EQ(caller.CallFunc("sqlite3_libversion_number", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
            version);
  // The plain call and the call with sixteen extra arguments share one looked-up export.
  EXPECT_EQ(gLookups, 1);
  EXPECT_EQ(Raised([&] {
              // Seventeen arguments are refused with the same number against the real library too.
              caller.CallFunc("sqlite3_libversion_number", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
            }).number,
            0x80040002u);
  const AppError missing = Raised([&] { caller.CallFunc("sqlite3_no_such_call"); });
  EXPECT_EQ(missing.number, 0x80040001u);
  EXPECT_EQ(missing.message, "Failed to locate function: sqlite3_no_such_call");

  // A whole round through the C interface with pointer arguments.
  std::uint32_t db = 0;
  // Pointers go in through AsArgument; the handles come back in 32-bit variables and are passed on
  // as std::int32_t arguments.
  ASSERT_EQ(caller.CallFunc("sqlite3_open", AsArgument(":memory:"), AsArgument(&db)), 0);
  ASSERT_NE(db, 0u);
  EXPECT_EQ(caller.CallFunc("sqlite3_exec", static_cast<std::int32_t>(db),
                            AsArgument("create table t(x); insert into t values('\xE4\xB8\xAD');"), 0, 0, 0),
            0);
  std::uint32_t stmt = 0;
  const char* tail = nullptr;
  ASSERT_EQ(caller.CallFunc("sqlite3_prepare_v2", static_cast<std::int32_t>(db), AsArgument("select x from t"), -1,
                            AsArgument(&stmt), AsArgument(&tail)),
            0);
  // 100 is SQLite's step result for a row being ready.
  EXPECT_EQ(caller.CallFunc("sqlite3_step", static_cast<std::int32_t>(stmt)), 100);
  // sqlite3_column_text returns a pointer, which CallFunc hands back as an integer; it is cast
  // back to read the stored UTF-8 text.
  const auto text = reinterpret_cast<const char*>(
      static_cast<std::intptr_t>(caller.CallFunc("sqlite3_column_text", static_cast<std::int32_t>(stmt), 0)));
  EXPECT_STREQ(text, "\xE4\xB8\xAD");
  // The statement is finalised before the database is closed.
  EXPECT_EQ(caller.CallFunc("sqlite3_finalize", static_cast<std::int32_t>(stmt)), 0);
  EXPECT_EQ(caller.CallFunc("sqlite3_close", static_cast<std::int32_t>(db)), 0);
  EXPECT_TRUE(caller.DllUnload());
}

}  // namespace
}  // namespace zuvo::client
