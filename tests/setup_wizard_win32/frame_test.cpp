/*
 * Drives the Win32 setup wizard frame on a FakeSetup context and checks what a user would see and
 * get: page pictures, the failure page, the cancel question, the progress pump during the install,
 * keyboard focus after a folder search, the details list, the wait cursor, the author link's
 * drawing and the components list. Each test builds a TFrmSetup on the fake's context, queues
 * clicks or messages with Post, PostMessageW or an EveryTick callback, then runs ShowModal and
 * checks its outcome and the questions the fake recorded. The fake's install and search hooks run
 * inside the frame's own loop, so the messages they post are read later, on whatever page shows by
 * then. The fake's answers are given, in order, to the questions the frame asks.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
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
  // Writes the bytes into the temp folder under a name carrying the process id, so concurrent test
  // processes get separate files, and returns the path as UTF-16; the write itself is not checked,
  // so a bad file only shows up when the page decodes it.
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
  // An empty gone.bmp is written, but the page is given that path with ".missing" appended, a name
  // no file has.
  const std::u16string missing = write(L"gone.bmp", {}).append(u".missing");

  FakeSetup s({k::kPageWelcome});
  TFrmSetup frame(s.ctx);
  TfrmBasePage* page = frame.Page(static_cast<int>(PageKind::kWelcome));
  struct Case {
    std::vector<std::u16string> files;
    int width;  // 0: no picture
  };
  // The cases run in order on one page, so each starts from the picture the one before left: none
  // after the first, 40 wide after the wide file, still 40 after a lone damaged file, 20 when
  // narrow comes before a damaged file, and 40 again when a missing path and an empty name follow
  // the wide file.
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
    // The case's first file name is streamed so a failing case can be told apart.
    EXPECT_EQ(picture ? picture->Width() : 0, c.width) << ToWide(c.files.front());
  }
}

TEST(WizardFrame, AFailingInstallShowsTheFailurePageAndTheFrameCloses) {
  FakeSetup s({k::kPageSummary});
  HWND frameWindow = nullptr;
  // Reports 3 of 8, queues a close and then throws; the queued close is handled only after the
  // frame has switched to the failure page, where closing asks no question.
  s.install = [&](IInstallProgress* p) {
    p->OnInstallProgress(u"a.txt", 8, 3);
    ::PostMessageW(frameWindow, WM_CLOSE, 0, 0);  // read once the failure page shows
    throw InstallFailure("cannot write C:\\x\\a.txt: access denied");
  };
  TFrmSetup frame(s.ctx);
  frameWindow = frame.Hwnd();
  // The first OK leaves the welcome page, the second starts the install from the summary page.
  Post(frame.Hwnd(), {IDOK, IDOK});  // welcome -> summary -> install
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFailed);
  EXPECT_TRUE(s.questions.empty()) << "the failure page closes without a question";
  // The index stays on the progress page; the failure text is drawn on the finish page's window,
  // which is read directly.
  EXPECT_EQ(frame.CurrentIndex(), static_cast<int>(PageKind::kProgress));
  HWND finish = frame.Page(static_cast<int>(PageKind::kFinish))->Hwnd();
  EXPECT_TRUE(FindVisibleText(finish, L"“Zuvo测试”安装未完成"));
  EXPECT_TRUE(FindVisibleText(finish, L"安装过程中出现错误：\r\ncannot write C:\\x\\a.txt: access denied"));
  // The normal finish hint must not appear in the failure version of that page.
  EXPECT_FALSE(FindVisibleText(finish, L"点击“完成”按钮退出安装向导"));
  ASSERT_TRUE(frame.InstallError());
}

TEST(WizardFrame, CancelAsksAndNoStaysOnThePage) {
  FakeSetup s({k::kPageSummary});
  // The first Cancel is answered no, so the frame stays; the second is answered yes and ends the
  // wizard.
  s.answers = {false, true};
  TFrmSetup frame(s.ctx);
  Post(frame.Hwnd(), {IDCANCEL, IDCANCEL});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kCancelled);
  ASSERT_EQ(s.questions.size(), 2u);
  EXPECT_EQ(s.questions[0], L"安装向导没有完成“Zuvo测试”安装，确定要退出该安装向导吗？");
  // Index 0 is the welcome page, where both Cancel presses were made.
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
    // 3 of 8 is 37.5 percent; the label must show 38%, so a truncating 37% fails. The check runs
    // inside the install hook, so the label has to be painted while the install still runs.
    percentShown = FindVisibleText(frameWindow, L"38%") ? L"38%" : L"";
    ::PostMessageW(frameWindow, WM_COMMAND, IDCANCEL, 0);  // read on the finish page: 完成 closes at once
  };
  TFrmSetup frame(s.ctx);
  frameWindow = frame.Hwnd();
  Post(frame.Hwnd(), {IDOK, IDOK});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFinished);
  EXPECT_TRUE(s.questions.empty());
  EXPECT_EQ(percentShown, L"38%");
  // The IDCANCEL posted from the hook reaches the finish page, and the frame ends with its tag set
  // to kTagClose.
  EXPECT_EQ(frame.Tag(), kTagClose);
}

// The folder search holds the buttons; disabling the focused next button
// took the keyboard focus away, and Esc then did nothing.
TEST(WizardFrame, EscStillCancelsAfterTheFolderSearchHeldTheButtons) {
  FakeSetup s({k::kPageFolder});
  // This search line differs from the one in the hourglass test only in its sixth field, 0 here
  // and 1 there; this test hooks the registry lookup, that one the disk search.
  s.script.AddSetting(k::kPageFolder, k::kInstallSearch, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoNone,InstallDir,0,0,,0,Zuvo.exe,0",
                      kSettingPage);
  int searches = 0;
  s.ctx.findInRegistry = [&](const TCOMPILE_INSSEARCH_PARMS&) {
    ++searches;
    // An empty result: the registry gives no install folder.
    return std::u16string();
  };
  s.answers = {false, true};
  TFrmSetup frame(s.ctx);
  HWND next = ChildById(frame.Hwnd(), kIdNext);
  bool clicked = false, focusInFrame = false;
  int ticksAfterSearch = 0;
  // Returning false waits for a later tick; returning true ends the callback.
  EveryTick tick([&] {
    if (!clicked) {  // a click on next leaves the focus on it
      if (!::IsWindowVisible(frame.Hwnd())) return false;
      ::SetFocus(next);
      ::PostMessageW(frame.Hwnd(), WM_COMMAND, MAKEWPARAM(kIdNext, BN_CLICKED), reinterpret_cast<LPARAM>(next));
      clicked = true;
      return false;
    }
    // Waits for the search to have run, the folder page to show, and four more ticks so the page
    // has released the buttons.
    if (searches == 0 || frame.CurrentIndex() != static_cast<int>(PageKind::kInstallFolder) || ++ticksAfterSearch < 4) return false;
    HWND focus = ::GetFocus();
    focusInFrame = focus && (focus == frame.Hwnd() || ::IsChild(frame.Hwnd(), focus));
    // With the focus outside the frame the Esc keys would reach nothing, so two closes (answered
    // no, then yes) end the loop and the focusInFrame check reports the fault.
    if (!focusInFrame) {
      ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
      ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
      return true;
    }
    // lParam 0x00010001 is a repeat count of 1 with Esc's scan code 1; the key-up value adds bits
    // 30 and 31, previous state down and key released.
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

// The install reports every block of a file; the list shows each file once,
// holds more than an edit box's default 30,000 characters, and keeps its
// newest line in view.
TEST(WizardFrame, TheDetailsListHoldsEachInstalledFileOnceWithTheLastInView) {
  FakeSetup s({k::kPageSummary});
  s.script.AddSetting(k::kPageProgress, k::kShowInstallDetails, u"启用", kSettingPage);
  std::vector<std::wstring> files;
  // Paths differ only by their number, 1000 to 1419, so the list's order and count can be matched
  // exactly.
  for (int i = 0; i < 420; ++i)
    files.push_back(L"C:\\Program Files\\Zuvo 盒子 安装 目录 一个很长的名字\\data\\block_file_" + std::to_wstring(1000 + i) + L".dat");
  std::vector<std::wstring> listed;
  bool lastInView = false;
  HWND frameWindow = nullptr;
  TFrmSetup* framePtr = nullptr;
  s.install = [&](IInstallProgress* p) {
    // Two reports per file give a total of 840 and done running 1 to 840; each name arrives twice
    // in a row, and the list must keep a single line for it.
    const std::int64_t total = static_cast<std::int64_t>(files.size()) * 2;
    std::int64_t done = 0;
    for (const std::wstring& f : files)
      for (int block = 0; block < 2; ++block) p->OnInstallProgress(FromWide(f), total, ++done);
    // The details box is found by its child id on the progress page's window.
    HWND details = ChildById(framePtr->Page(static_cast<int>(PageKind::kProgress))->Hwnd(), 62);
    const std::wstring text = WindowText(details);
    // Splits on CRLF; because the loop runs while start <= size, a text ending in CRLF yields an
    // extra empty piece: "a\r\nb" gives two lines, "a\r\nb\r\n" three, and the size check then
    // fails.
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find(L"\r\n", start), text.size());
      listed.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    const int lastLine = static_cast<int>(::SendMessageW(details, EM_GETLINECOUNT, 0, 0)) - 1;
    const LRESULT lastChar = ::SendMessageW(details, EM_LINEINDEX, lastLine, 0);
    // EM_POSFROMCHAR gives the last line's first character in client coordinates, x in the low
    // word and y in the high word.
    const LRESULT at = ::SendMessageW(details, EM_POSFROMCHAR, lastChar, 0);
    RECT client;
    ::GetClientRect(details, &client);
    // Read as a signed short, so a line scrolled above the top comes out negative instead of as a
    // large positive value.
    const int y = static_cast<short>(HIWORD(at));
    // 12 pixels is the room allowed for that line's height above the box's bottom edge.
    lastInView = at != -1 && y >= 0 && y + 12 <= client.bottom;
    ::PostMessageW(frameWindow, WM_COMMAND, IDCANCEL, 0);  // read on the finish page
  };
  TFrmSetup frame(s.ctx);
  frameWindow = frame.Hwnd();
  framePtr = &frame;
  Post(frame.Hwnd(), {IDOK, IDOK});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFinished);
  ASSERT_EQ(listed.size(), files.size()) << "one line per file";
  EXPECT_EQ(listed, files);
  EXPECT_TRUE(lastInView) << "the last line is in view";
}

// A long engine message (a deep path and its reason) shows whole on the
// failure page: its box grows to the wrapped text and the last lines are drawn.
TEST(WizardFrame, TheFailurePageShowsTheWholeEngineMessage) {
  FakeSetup s({k::kPageSummary});
  // A path with no blanks forces the wrap to break inside words, which DT_EDITCONTROL allows in
  // the measure below.
  const std::string path = "C:\\Program Files\\Zuvo\\games\\cache\\a_very_long_folder_name_without_any_blank\\"
                           "another_long_folder_name_for_the_test\\and_one_more_level\\data_file_0001.bin";
  s.install = [&](IInstallProgress*) { throw InstallFailure("cannot write " + path + ": there is not enough space on the disk (112)"); };
  TFrmSetup frame(s.ctx);
  HWND finish = frame.Page(static_cast<int>(PageKind::kFinish))->Hwnd();
  HWND body = nullptr;
  int needed = 0, height = 0, inkBelowDesign = -1;
  EveryTick tick([&] {
    // Waits until the install error is set and the finish page, which carries the failure text, is
    // visible.
    if (!frame.InstallError() || !::IsWindowVisible(finish)) return false;
    for (HWND w : Descendants(finish))
      if (WindowText(w).rfind(L"安装过程中出现错误", 0) == 0) body = w;
    if (body) {
      RECT rc;
      ::GetClientRect(body, &rc);
      height = rc.bottom;
      const std::wstring text = WindowText(body);
      HDC dc = ::GetDC(body);
      // The measure uses Fonts().normal, so the comparison holds only while the box draws with
      // that font.
      HGDIOBJ old = ::SelectObject(dc, Fonts().normal);
      // With the width fixed to the box and a zero height, DT_CALCRECT grows calc.bottom to the
      // height of the wrapped text.
      RECT calc{0, 0, rc.right, 0};
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
      ::SelectObject(dc, old);
      ::ReleaseDC(body, dc);
      needed = calc.bottom;
      ::RedrawWindow(frame.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      const ScreenPixels px = CaptureWindow(body);
      inkBelowDesign = 0;  // the rows under the box's design height of 46
      for (int y = 46; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
          const std::uint32_t p = px.bgr[static_cast<std::size_t>(y) * px.width + x];
          // A pixel counts as ink when its three channels sum below 384: black (0) counts, white
          // (765) does not.
          inkBelowDesign += ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 128;
        }
    }
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return true;
  });
  Post(frame.Hwnd(), {IDOK, IDOK});
  EXPECT_EQ(frame.ShowModal(), TFrmSetup::Outcome::kFailed);
  ASSERT_TRUE(body) << "the message is on the failure page";
  EXPECT_GT(needed, 46) << "the message needs more than the design height";
  EXPECT_GE(height, needed) << "the box holds the whole wrapped message";
  EXPECT_GT(inkBelowDesign, 20) << "the lines below the design height are drawn";
}

// The drive search pumps messages; a mouse move then asks each window for its
// cursor, which must stay the hourglass until the search ends.
TEST(WizardFrame, TheHourglassStaysThroughoutTheDriveSearch) {
  FakeSetup s({k::kPageFolder});
  s.script.AddSetting(k::kPageFolder, k::kInstallSearch, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\ZuvoNone,InstallDir,0,0,,1,Zuvo.exe,0",
                      kSettingPage);
  s.answers = {true};
  // A system cursor loaded this way is a shared handle, so GetCursor can be compared to it
  // directly.
  const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
  TFrmSetup frame(s.ctx);
  std::vector<std::wstring> notWaiting;
  int searches = 0;
  s.ctx.findOnDisk = [&](const TCOMPILE_INSSEARCH_PARMS&, const SearchProgress& progress) {
    ++searches;
    HWND page = frame.Page(static_cast<int>(PageKind::kInstallFolder))->Hwnd();
    // The progress callback is where the search pumps messages; after each of three steps the
    // edit, the next button and the page each get a mouse-move WM_SETCURSOR.
    for (int step = 0; step < 3; ++step) {
      progress(u"C:\\folder " + FromWide(std::to_wstring(step)));
      // What a mouse move over these windows makes them ask.
      for (HWND over : {ChildByClass(page, L"Edit"), ChildById(frame.Hwnd(), kIdNext), page}) {
        if (!over) continue;
        ::SendMessageW(over, WM_SETCURSOR, reinterpret_cast<WPARAM>(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (::GetCursor() != wait) notWaiting.push_back(ClassName(over) + L" at step " + std::to_wstring(step));
      }
    }
    return std::u16string(u"C:\\found");
  };
  bool arrowAfter = false;
  EveryTick tick([&] {
    // The next button is enabled again only once the search has ended, so that is the moment to
    // check that the arrow is back.
    if (searches == 0 || ::IsWindowEnabled(ChildById(frame.Hwnd(), kIdNext)) == FALSE) return false;
    HWND next = ChildById(frame.Hwnd(), kIdNext);
    ::SendMessageW(next, WM_SETCURSOR, reinterpret_cast<WPARAM>(next), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    arrowAfter = ::GetCursor() != wait;
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return true;
  });
  // One OK leaves the welcome page for the folder page, whose search then runs.
  Post(frame.Hwnd(), {IDOK});
  frame.ShowModal();
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(notWaiting.empty()) << "the arrow came back " << notWaiting.size() << " times, first over "
                                  << (notWaiting.empty() ? std::string() : std::string(notWaiting[0].begin(), notWaiting[0].end()));
  EXPECT_TRUE(arrowAfter) << "the hourglass goes when the search ends";
}

// The author's name at the frame's foot is a link by colour and cursor, not
// underlined: no row of its pixels is an ink line across the name.
TEST(WizardFrame, TheAuthorLinkIsNotUnderlined) {
  FakeSetup s({k::kPageSummary});
  // An empty page name puts the author settings in the global section.
  s.script.AddSetting(u"", k::kAuthorName, u"Zuvo Studio", kSettingGlobal);
  s.script.AddSetting(u"", k::kAuthorUrl, u"http://example.invalid/", kSettingGlobal);
  s.answers = {true};
  TFrmSetup frame(s.ctx);
  HWND link = ChildById(frame.Hwnd(), kIdAuthorLink);
  ASSERT_TRUE(link);
  int ink = 0, widestRow = 0, width = 0;
  EveryTick tick([&] {
    if (!::IsWindowVisible(frame.Hwnd())) return false;
    ::RedrawWindow(frame.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const ScreenPixels px = CaptureWindow(link);
    width = px.width;
    for (int y = 0; y < px.height; ++y) {
      int row = 0;
      for (int x = 0; x < px.width; ++x) {
        const std::uint32_t p = px.bgr[static_cast<std::size_t>(y) * px.width + x];
        // Counts dark pixels with the same threshold as the failure-page test: a channel sum below
        // 384.
        row += ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 128;
      }
      ink += row;
      widestRow = std::max(widestRow, row);
    }
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return true;
  });
  frame.ShowModal();
  EXPECT_GT(ink, 30) << "the name is drawn";
  // An underline would turn one row dark across most of the link: for a 100-pixel-wide link, every
  // row must have fewer than 80 ink pixels.
  EXPECT_LT(widestRow, width * 8 / 10) << "no underline across the name";
}

TEST(WizardFrame, ComponentsListThroughRealNotifications) {
  FakeSetup s({k::kPageComponents});
  // Two components of 1000 and 2048 bytes; both start ticked, so the parameters list them in
  // order.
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
  // ListView_SetCheckState changes the item's state, and the page learns of it through the list's
  // own change notification: unticking row 2 drops B.
  ListView_SetCheckState(list, 2, FALSE);
  EXPECT_EQ(s.parms.components, u"A");
  // 1000 bytes is shown with two decimals and the unit, as "1000.00Byte".
  EXPECT_TRUE(FindVisibleText(page, L"1000.00Byte"));
  // Unticking row 0 is turned back by the page, so the row stays ticked and the chosen components
  // stay "A".
  ListView_SetCheckState(list, 0, FALSE);
  EXPECT_TRUE(ListView_GetCheckState(list, 0)) << "row 0 is ticked again";
  EXPECT_EQ(s.parms.components, u"A");
}

}  // namespace
}  // namespace zuvo::setup
