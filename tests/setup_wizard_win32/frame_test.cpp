#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/win32/wide.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/script/script_keys.h"
#include "setup/wizard/win32/frm_setup.h"
#include "setup/wizard/win32/wizard_controls.h"
#include "tools/skin/codec/bmp_writer.h"

namespace zuvo::setup {
namespace k = keys;
namespace {

// The frame over a fake engine: a script with the given pages enabled and
// components, answers for the question box, and an install of our choosing.
struct FakeSetup {
  TCompileInfo script;
  TINSTALL_PROCESS_PARMS parms;
  LanguageTexts texts;
  WizardContext ctx;
  std::vector<std::wstring> infos, questions;
  std::vector<bool> answers;  // consumed in order; false when empty
  std::function<void(IInstallProgress*)> install = [](IInstallProgress*) {};

  explicit FakeSetup(std::initializer_list<const char16_t*> pages) {
    script.AddSetting(u"", k::kProductName, u"Zuvo测试", kSettingGlobal);
    for (const char16_t* page : pages) script.AddSetting(page, u"", u"", kSettingPageEnabled);
    parms.installFolder = u"C:\\windows\\temp\\zuvo wizard test";
    ctx.script = &script;
    ctx.parms = &parms;
    ctx.texts = &texts;
    ctx.env = [](std::u16string_view) { return std::u16string(); };
    ctx.runInstall = [this](IInstallProgress* p) { install(p); };
    ctx.findInRegistry = [](const TCOMPILE_INSSEARCH_PARMS&) { return std::u16string(); };
    ctx.findOnDisk = [](const TCOMPILE_INSSEARCH_PARMS&, const SearchProgress&) { return std::u16string(); };
    ctx.quit = [] {};
    ctx.showInfo = [this](const std::wstring& t) { infos.push_back(t); };
    ctx.askYesNo = [this](const std::wstring& t) {
      questions.push_back(t);
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    ctx.openWebLink = [](const std::wstring&) {};
  }
};

BOOL CALLBACK Collect(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  ::EnumChildWindows(root, Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

// A control with this text whose own visible flag is set (the frame itself
// is hidden once its modal loop has ended).
HWND FindVisibleText(HWND root, const std::wstring& text) {
  for (HWND w : Descendants(root))
    if (WindowText(w) == text && (::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE)) return w;
  return nullptr;
}

void Post(HWND frame, std::initializer_list<WPARAM> commands) {
  for (WPARAM c : commands) ::PostMessageW(frame, WM_COMMAND, c, 0);
}

// A page reads its picture at its first paint, yet as if each file had been
// loaded when set: the last one that decodes wins, and a damaged or missing
// file set after it keeps it.
TEST(WizardFrame, APagePictureSetBeforeItsFirstPaintKeepsTheLastGoodOne) {
  const auto write = [](const wchar_t* name, const skin::Bytes& bytes) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"zuvo_frame_" + std::to_wstring(::GetCurrentProcessId()) + name;
    std::ofstream(std::filesystem::path(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return FromWide(path);
  };
  const std::u16string wide = write(L"wide.bmp", skin::EncodeBmp24(skin::Image(40, 10)));
  const std::u16string narrow = write(L"narrow.bmp", skin::EncodeBmp24(skin::Image(20, 10)));
  const std::u16string damaged = write(L"damaged.bmp", skin::Bytes(300, 0x37));
  const std::u16string missing = write(L"gone.bmp", {}).append(u".missing");

  FakeSetup s({k::kPageWelcome});
  TFrmSetup frame(s.ctx);
  TfrmBasePage* page = frame.Page(static_cast<int>(PageKind::kWelcome));
  struct Case {
    std::vector<std::u16string> files;
    int width;  // 0: no picture
  };
  const Case cases[] = {
      {{damaged, missing}, 0},
      {{wide}, 40},
      {{damaged}, 40},           // keeps the last good one
      {{narrow, damaged}, 20},   // the later good one, not the damaged last
      {{wide, missing, u""}, 40},
  };
  for (const Case& c : cases) {
    for (const std::u16string& file : c.files) page->SetBgFile(file);
    const auto& picture = page->Picture();
    EXPECT_EQ(picture ? picture->Width() : 0, c.width) << ToWide(c.files.front());
  }
}

TEST(WizardFrame, AFailingInstallShowsTheFailurePageAndTheFrameCloses) {
  FakeSetup s({k::kPageSummary});
  HWND frameWindow = nullptr;
  s.install = [&](IInstallProgress* p) {
    p->OnInstallProgress(u"a.txt", 8, 3);
    ::PostMessageW(frameWindow, WM_CLOSE, 0, 0);  // read once the failure page shows
    throw InstallFailure("cannot write C:\\x\\a.txt: access denied");
  };
  TFrmSetup frame(s.ctx);
  frameWindow = frame.Hwnd();
  Post(frame.Hwnd(), {IDOK, IDOK});  // welcome -> summary -> install
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFailed);
  EXPECT_TRUE(s.questions.empty()) << "the failure page closes without a question";
  EXPECT_EQ(frame.CurrentIndex(), static_cast<int>(PageKind::kProgress));
  HWND finish = frame.Page(static_cast<int>(PageKind::kFinish))->Hwnd();
  EXPECT_TRUE(FindVisibleText(finish, L"“Zuvo测试”安装未完成"));
  EXPECT_TRUE(FindVisibleText(finish, L"安装过程中出现错误：\r\ncannot write C:\\x\\a.txt: access denied"));
  EXPECT_FALSE(FindVisibleText(finish, L"点击“完成”按钮退出安装向导"));
  ASSERT_TRUE(frame.InstallError());
}

TEST(WizardFrame, CancelAsksAndNoStaysOnThePage) {
  FakeSetup s({k::kPageSummary});
  s.answers = {false, true};
  TFrmSetup frame(s.ctx);
  Post(frame.Hwnd(), {IDCANCEL, IDCANCEL});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kCancelled);
  ASSERT_EQ(s.questions.size(), 2u);
  EXPECT_EQ(s.questions[0], L"安装向导没有完成“Zuvo测试”安装，确定要退出该安装向导吗？");
  EXPECT_EQ(frame.CurrentIndex(), 0);
}

TEST(WizardFrame, CloseIsRefusedDuringTheInstallAndTheProgressShows) {
  FakeSetup s({k::kPageSummary});
  HWND frameWindow = nullptr;
  std::wstring percentShown;
  s.install = [&](IInstallProgress* p) {
    ::PostMessageW(frameWindow, WM_CLOSE, 0, 0);  // handled by the progress pump: refused
    p->OnInstallProgress(u"a.txt", 8, 1);
    p->OnInstallProgress(u"b.txt", 8, 3);
    percentShown = FindVisibleText(frameWindow, L"38%") ? L"38%" : L"";
    ::PostMessageW(frameWindow, WM_COMMAND, IDCANCEL, 0);  // read on the finish page: 完成 closes at once
  };
  TFrmSetup frame(s.ctx);
  frameWindow = frame.Hwnd();
  Post(frame.Hwnd(), {IDOK, IDOK});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFinished);
  EXPECT_TRUE(s.questions.empty());
  EXPECT_EQ(percentShown, L"38%");
  EXPECT_EQ(frame.Tag(), kTagClose);
}

TEST(WizardFrame, ComponentsListThroughRealNotifications) {
  FakeSetup s({k::kPageComponents});
  for (auto [name, size] : {std::pair{u"A", 1000u}, std::pair{u"B", 2048u}}) {
    TCOMPILE_COMPONENT_DATA c;
    c.name = name;
    c.size = size;
    s.script.Components().push_back(c);
  }
  TFrmSetup frame(s.ctx);
  HWND page = frame.Page(static_cast<int>(PageKind::kComponents))->Hwnd();
  HWND list = nullptr;
  for (HWND w : Descendants(page)) {
    wchar_t cls[64] = {};
    ::GetClassNameW(w, cls, 64);
    if (std::wstring(cls) == WC_LISTVIEWW) list = w;
  }
  ASSERT_TRUE(list);
  EXPECT_EQ(s.parms.components, u"A,B");
  ListView_SetCheckState(list, 2, FALSE);
  EXPECT_EQ(s.parms.components, u"A");
  EXPECT_TRUE(FindVisibleText(page, L"1000.00Byte") || [&] {
    for (HWND w : Descendants(page))
      if (WindowText(w) == L"1000.00Byte") return true;
    return false;
  }());
  ListView_SetCheckState(list, 0, FALSE);
  EXPECT_TRUE(ListView_GetCheckState(list, 0)) << "row 0 is ticked again";
  EXPECT_EQ(s.parms.components, u"A");
}

}  // namespace
}  // namespace zuvo::setup
