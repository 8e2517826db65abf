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
#include "tests/setup_wizard_win32/fake_setup.h"
#include "tools/skin/codec/bmp_writer.h"

namespace zuvo::setup {
namespace {
using namespace wizard_test;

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

// The folder search holds the buttons; disabling the focused next button
// took the keyboard focus away, and Esc then did nothing.
TEST(WizardFrame, EscStillCancelsAfterTheFolderSearchHeldTheButtons) {
  FakeSetup s({k::kPageFolder});
  s.script.AddSetting(k::kPageFolder, k::kInstallSearch, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoNone,InstallDir,0,0,,0,Zuvo.exe,0",
                      kSettingPage);
  int searches = 0;
  s.ctx.findInRegistry = [&](const TCOMPILE_INSSEARCH_PARMS&) {
    ++searches;
    return std::u16string();
  };
  s.answers = {false, true};
  TFrmSetup frame(s.ctx);
  HWND next = ChildById(frame.Hwnd(), kIdNext);
  bool clicked = false, focusInFrame = false;
  int ticksAfterSearch = 0;
  EveryTick tick([&] {
    if (!clicked) {  // a click on next leaves the focus on it
      if (!::IsWindowVisible(frame.Hwnd())) return false;
      ::SetFocus(next);
      ::PostMessageW(frame.Hwnd(), WM_COMMAND, MAKEWPARAM(kIdNext, BN_CLICKED), reinterpret_cast<LPARAM>(next));
      clicked = true;
      return false;
    }
    if (searches == 0 || frame.CurrentIndex() != static_cast<int>(PageKind::kInstallFolder) || ++ticksAfterSearch < 4) return false;
    HWND focus = ::GetFocus();
    focusInFrame = focus && (focus == frame.Hwnd() || ::IsChild(frame.Hwnd(), focus));
    if (!focusInFrame) {
      ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
      ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
      return true;
    }
    for (int i = 0; i < 2; ++i) {  // the first question is answered no, the second yes
      ::PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      ::PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    }
    return true;
  });
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kCancelled);
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(focusInFrame) << "the focus came back to the frame when the search ended";
  EXPECT_EQ(s.questions.size(), 2u) << "each Esc asks 062";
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
