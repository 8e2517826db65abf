// The agreement and read-me pages through the real browser view (the
// built-in engine, as under Wine): each document's text reaches the view's
// document and its pixels, a document that cannot be shown leaves the view
// blank, and next still works afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/browser/browser_view.h"
#include "tests/setup_wizard_win32/fake_setup.h"

namespace zuvo::setup {
namespace {
using namespace wizard_test;

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"zuvo wizard documents";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::string Narrow(const std::wstring& w) {
  std::string out(w.size() * 3 + 1, '\0');
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(f);
}

// "许可协议第一条：测试正文" and "网页说明：第二条" in GBK.
const std::string kGbkLicence = "\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9\xb5\xda\xd2\xbb\xcc\xf5\xa3\xba\xb2\xe2\xca\xd4\xd5\xfd\xce\xc4";
const std::string kGbkReadme = "\xcd\xf8\xd2\xb3\xcb\xb5\xc3\xf7\xa3\xba\xb5\xda\xb6\xfe\xcc\xf5";

struct DocumentCase {
  const char* name;
  const char16_t* page;     // the page's section
  const char16_t* fileKey;  // 协议文件 or 说明文件
  std::wstring file;        // under the temp folder; empty bytes and `write` false: missing
  std::string bytes;
  bool write;
  std::wstring expected;  // text the document must hold; empty: the view stays blank
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// What the page showed: the document text and the ink in the view.
struct Shown {
  bool pageReached = false;
  std::optional<std::wstring> html;
  int ink = -1;
  int pageAfterNext = -1;
  bool viewInsidePanelBorder = false;
};

Shown ShowDocument(const DocumentCase& c) {
  ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"builtin");
  const std::wstring path = TempFolder() + L"\\" + c.file;
  ::DeleteFileW(path.c_str());
  if (c.write) WriteBytes(path, c.bytes);
  FakeSetup s({c.page});
  s.script.AddSetting(c.page, c.fileKey, FromWide(path), kSettingPage);
  s.answers = {true};
  TFrmSetup frame(s.ctx);
  const int pageIndex = static_cast<int>(std::u16string_view(c.page) == keys::kPageAgreement ? PageKind::kAgreement : PageKind::kReadme);
  Shown shown;
  int ticks = 0;
  enum { kWaitDocument, kWaitNext, kClosing } stage = kWaitDocument;
  // A close can be refused (the progress page) or asked about, and the
  // install's page pumps messages, so a tick may come while it shows: the
  // close is sent again on every tick until the frame ends, and past a bound
  // the modal loop is ended by force with a failure instead of a hang.
  auto close = [&] {
    if (stage != kClosing) ticks = 0;
    stage = kClosing;
    if (ticks > 200) {
      ADD_FAILURE() << "the frame did not close; it stayed on page " << frame.CurrentIndex();
      ::PostQuitMessage(0);
      return true;
    }
    ::PostMessageW(frame.Hwnd(), WM_CLOSE, 0, 0);
    return false;
  };
  EveryTick tick([&] {
    ++ticks;
    if (stage == kClosing) return close();
    if (stage == kWaitDocument) {
      const browser::IBrowserView* view = frame.Page(pageIndex)->DocumentView();
      if (frame.CurrentIndex() != pageIndex || !view) return ticks > 200 ? close() : false;
      shown.pageReached = true;
      shown.html = view->OuterHtml();
      const bool complete = !view->Busy() && (c.expected.empty() || (shown.html && shown.html->find(c.expected) != std::wstring::npos));
      // A blank document is judged once the view had time to draw anything.
      if (!complete || (c.expected.empty() && ticks < 30) || ticks < 10) {
        if (ticks <= 200) return false;
      }
      // The view lies inside its panel's sunken border, which stays whole.
      HWND panel = ::GetParent(view->Window());
      RECT inner{}, placed{};
      ::GetClientRect(panel, &inner);
      ::GetWindowRect(view->Window(), &placed);
      ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&placed), 2);
      shown.viewInsidePanelBorder = placed.left >= 0 && placed.top >= 0 && placed.right <= inner.right &&
                                    placed.bottom <= inner.bottom && placed.right - placed.left >= inner.right - 1 &&
                                    placed.bottom - placed.top >= inner.bottom - 1;
      ::RedrawWindow(view->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      // The text area: the vertical scroll bar's arrows are not text.
      const ScreenPixels px = CaptureWindow(view->Window());
      shown.ink = px.DarkCount(px.width - ::GetSystemMetrics(SM_CXVSCROLL) - 2);
      ::PostMessageW(frame.Hwnd(), WM_COMMAND, kIdNext, 0);
      stage = kWaitNext;
      ticks = 0;
      return false;
    }
    // Next runs the install; the page it ends on is read once it is not the
    // document page or the progress page any more.
    const int current = frame.CurrentIndex();
    if ((current == pageIndex || current == static_cast<int>(PageKind::kProgress)) && ticks < 200) return false;
    shown.pageAfterNext = current;
    return close();  // the finish page closes at once
  });
  Post(frame.Hwnd(), {IDOK});  // welcome -> the document page
  frame.ShowModal();
  MSG quit;  // a forced end must not end the next test's loops too
  ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  ::DeleteFileW(path.c_str());
  return shown;
}

class DocumentPages : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentPages, ShowTheDocumentThroughTheBrowserView) {
  const DocumentCase& c = GetParam();
  const Shown shown = ShowDocument(c);
  ASSERT_TRUE(shown.pageReached) << "the document page was not shown";
  EXPECT_TRUE(shown.viewInsidePanelBorder) << "the view fills the panel's client area, not its outer rectangle";
  if (c.expected.empty()) {
    EXPECT_EQ(shown.ink, 0) << "a document that shows nothing leaves no ink in the view";
  } else {
    ASSERT_TRUE(shown.html.has_value());
    EXPECT_NE(shown.html->find(c.expected), std::wstring::npos) << Narrow(*shown.html);
    EXPECT_GT(shown.ink, 50) << "the text is drawn in the view";
  }
  EXPECT_EQ(shown.pageAfterNext, static_cast<int>(PageKind::kFinish)) << "next goes on (the install, then the finish page)";
}

const std::string kUtf8 = "UTF-8 \xe5\x8d\x8f\xe8\xae\xae\xe6\xad\xa3\xe6\x96\x87";  // 协议正文
const std::string kUtf16 = std::string("\xff\xfe", 2) + std::string("U\0T\0F\0-\0" "1\0" "6\0 \0\x4f\x53\xae\x8b", 18);  // 协议

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentPages,
    ::testing::Values(
        DocumentCase{"gbk_text", keys::kPageAgreement, keys::kAgreementFile, L"licence.txt", kGbkLicence, true, L"许可协议第一条：测试正文"},
        DocumentCase{"utf8_no_mark", keys::kPageAgreement, keys::kAgreementFile, L"utf8.txt", kUtf8, true, L"UTF-8 协议正文"},
        DocumentCase{"utf16le_mark", keys::kPageAgreement, keys::kAgreementFile, L"utf16.txt", kUtf16, true, L"UTF-16 协议"},
        DocumentCase{"html_gbk_meta", keys::kPageAgreement, keys::kAgreementFile, L"meta.htm",
                     "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"></head><body><p>" + kGbkReadme +
                         "</p></body></html>",
                     true, L"网页说明：第二条"},
        DocumentCase{"empty", keys::kPageAgreement, keys::kAgreementFile, L"empty.txt", "", true, L""},
        DocumentCase{"binary_junk", keys::kPageAgreement, keys::kAgreementFile, L"junk.txt", std::string("\x80\xff\x80\xff\x80\xff", 6), true,
                     L"\x20ac"},  // code page 936 reads 0x80 as the euro sign
        DocumentCase{"missing", keys::kPageAgreement, keys::kAgreementFile, L"missing.txt", "", false, L""},
        DocumentCase{"readme_gbk_html", keys::kPageReadme, keys::kReadmeFile, L"readme.htm",
                     "<html><head><meta charset=\"gbk\"></head><body>" + kGbkReadme + "</body></html>", true, L"网页说明：第二条"}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuvo::setup
