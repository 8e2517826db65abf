// Every label of every page, in every language of the product's language
// file, laid out with the font it draws with: its whole text fits its box,
// the box stays on its page and clear of the other controls, and a text with
// access letters is drawn with them (no literal "&").
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "setup/wizard/win32/base_page.h"
#include "tests/setup_wizard_win32/fake_setup.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {
using namespace wizard_test;

RECT InParent(HWND w) {
  RECT r;
  ::GetWindowRect(w, &r);
  ::MapWindowPoints(nullptr, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Shown(HWND w) { return (::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

std::string Utf8(const std::wstring& w) { return Utf16ToUtf8(FromWide(w)); }

struct Language {
  const char16_t* name;
  const char* tag;
};
constexpr Language kLanguages[] = {{u"中文简体", "cn"}, {u"中文繁体", "hk"}, {u"English", "en"}};

// The product's settings that put a text on a page (company, link, both
// shortcut ticks, the start-menu tick, a finish option).
struct ProductLikeSetup : FakeSetup {
  explicit ProductLikeSetup(const char16_t* language)
      : FakeSetup({k::kPageWelcome, k::kPageAgreement, k::kPageReadme, k::kPageStartMenu, k::kPageComponents, k::kPageFolder,
                   k::kPageTasks, k::kPageSummary, k::kPageProgress, k::kPageFinish}) {
    script = TCompileInfo();
    script.AddSetting(u"", k::kProductName, u"Zuvo盒子", kSettingGlobal);
    for (const char16_t* page : {k::kPageWelcome, k::kPageAgreement, k::kPageReadme, k::kPageStartMenu, k::kPageComponents,
                                 k::kPageFolder, k::kPageTasks, k::kPageSummary, k::kPageProgress, k::kPageFinish})
      script.AddSetting(page, u"", u"", kSettingPageEnabled);
    script.AddSetting(k::kPageWelcome, k::kCompanyName, u"Zuvo Game Studio", kSettingPage);
    script.AddSetting(k::kPageWelcome, k::kLink, u"http://www.zuvo.cn/", kSettingPage);
    script.AddSetting(k::kPageStartMenu, k::kShowUserOptions, u"是", kSettingPage);
    parms.desktopShortcuts = 1;
    parms.quickLaunchShortcuts = 1;
    parms.runProgram = 1;
    parms.runProgramOption = u"运行 Zuvo盒子,C:\\Zuvo.exe";
    file = IniFile::ParseText(ProductLanguageFileText());
    texts.LoadLanguage(language, &file);
  }
  IniFile file;
};

TEST(WizardLabels, EveryTextFitsItsBoxOnEveryPageInEveryLanguage) {
  for (const Language& language : kLanguages) {
    ProductLikeSetup s(language.name);
    TFrmSetup frame(s.ctx);
    int checked = 0;
    for (int index = 0; index < 10; ++index) {
      HWND page = frame.Page(index)->Hwnd();
      RECT pageRect;
      ::GetClientRect(page, &pageRect);
      for (HWND label : Descendants(page)) {
        if (!IsLabel(label) || !Shown(label) || ::GetParent(label) != page) continue;
        const std::wstring text = WindowText(label);
        SCOPED_TRACE(std::string(language.tag) + " page " + std::to_string(index) + ": " + Utf8(text));
        if (text.empty()) continue;  // a value not set yet (sizes)
        ++checked;
        RECT box;
        ::GetClientRect(label, &box);
        const UINT flags = LabelDrawFlags(label);
        UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        SelectGuard font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
        RECT need{0, 0, box.right, 0};
        ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | flags);
        EXPECT_LE(need.bottom, box.bottom) << "the text's lines fit the box's height";
        if (!(flags & DT_WORDBREAK)) EXPECT_LE(need.right, box.right) << "one line fits the box's width";
        if (text.find(L"(&") != std::wstring::npos) EXPECT_FALSE(flags & DT_NOPREFIX) << "\"&\" marks the access letter";
        const RECT place = InParent(label);
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= pageRect.right && place.bottom <= pageRect.bottom)
            << "on the page: " << place.left << "," << place.top << "," << place.right << "," << place.bottom;
        // The page's last rows carry its picture's rule: the text's lines end above them.
        EXPECT_LE(place.top + need.bottom, pageRect.bottom - kLabelBottomMargin)
            << "the text ends above the page's last rows (box " << place.top << "," << place.bottom << ")";
        for (HWND other : Descendants(page)) {
          if (other == label || ::GetParent(other) != page || !Shown(other)) continue;
          RECT o = InParent(other), overlap;
          EXPECT_FALSE(::IntersectRect(&overlap, &place, &o))
              << "clear of " << Utf8(ClassName(other)) << " \"" << Utf8(WindowText(other)) << "\" at " << o.left << "," << o.top
              << "," << o.right << "," << o.bottom << " (label at " << place.left << "," << place.top << "," << place.right
              << "," << place.bottom << ")";
        }
      }
    }
    EXPECT_GE(checked, 35) << language.tag << ": the pages' labels were all seen";
  }
}

// A text with an access letter draws the letter underlined, not the "&":
// nothing is drawn right of where "N)" ends.
TEST(WizardLabels, AnAccessLetterIsUnderlinedNotShownAsAnAmpersand) {
  HWND host = ::CreateWindowExW(0, ContainerClass(), L"mnemonic", WS_POPUP | WS_VISIBLE, 40, 40, 300, 60, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(host);
  HWND label = CreateLabel(host, 1, 10, 10, 200, 16, L"(&N)", kLabelMnemonic);
  HWND plain = CreateLabel(host, 2, 10, 34, 200, 16, L"(&N)", kLabelPlain);
  for (int i = 0; i < 5; ++i) {
    ::RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(20);
  }
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  SelectGuard font(dc.get(), Fonts().normal);
  SIZE shown{};
  ::GetTextExtentPoint32W(dc.get(), L"(N)", 3, &shown);
  const auto inkRightOf = [&](HWND w, int x0) {
    WindowDc screen(w);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = x0; x < 200; ++x) ink += ::GetPixel(screen.get(), x, y) != face;
    return ink;
  };
  EXPECT_GT(inkRightOf(plain, shown.cx + 1), 0) << "an outside text shows its \"&\"";
  EXPECT_EQ(inkRightOf(label, shown.cx + 1), 0) << "the \"&\" is not drawn";
  WindowDc screen(label);
  int underline = 0;  // the access letter's underline below the text
  for (int x = 0; x < shown.cx; ++x)
    for (int y = 12; y < 16; ++y) underline += ::GetPixel(screen.get(), x, y) != ::GetSysColor(COLOR_BTNFACE);
  EXPECT_GT(underline, 2);
  ::DestroyWindow(host);
}

}  // namespace
}  // namespace zuvo::setup
