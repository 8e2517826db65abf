// Install: the settings dialog (start with Windows, close to tray, cache purge).
#include <memory>

#include "client/core/settings.h"
#include "common/win32/quick_close.h"
#include "client/core/settings_plan.h"
#include "controls/win32/cache_purge_wininet.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/form_window.h"
#include "client/win32/windows/main_dialog.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/services/settings_registry.h"
#include "client/win32/chrome/skin_button.h"
#include "common/win32/program_path.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// Install shows two check boxes, filled from the Run registry value and the catalog install table,
// and writes them back when the save button is pressed. registry_ is built from the program's own
// file name, so the Run value is named after it; Save passes the run command made from the app
// directory and that same name. The purge button clears the browser cache but keeps cookies and
// history. If the run setting cannot be stored, the box is reset to what the registry really holds
// and the dialog stays open. A failed install-table write only warns, and the dialog then closes.
constexpr int kWidth = 421, kHeight = 323;
constexpr int kIdRun = 201, kIdClose = 202;

// For example, a path ending in "\Games\zuvo.exe" gives "zuvo.exe".
std::wstring ExeFileName() {
  const std::wstring path = ProgramFilePath();
  return path.substr(path.rfind(L'\\') + 1);  // npos + 1 is 0: the whole text
}

class Install final : public MainDialog {
 public:
  explicit Install(MainFrm& main) : MainDialog(main), registry_(ToWide(RunValueName(FromWide(ExeFileName())))) {}

  bool Load() override {
    if (!CreateForm(main_.hWnd(), kWidth, kHeight, TwipsToPixels(2860), TwipsToPixels(2000), L"Install_bg.gif", 0, L"设置")) return false;
    // Both inside the background's first panel (y 46 to 142), clear of its border.
    chkRun_ = MakeCheck(L"开机自动运行", 60, 62, kIdRun);
    chkClose_ = MakeCheck(L"关闭是最小化到托盘", 60, 100, kIdClose);
    // The purge picture carries its own text.
    iBtn_PurgeBtn = MakeSkinButton(hwnd_, 60, 170, {L"PurgeBtn.bmp", u"", 75, 23}, [this] { Purge(); });
    Btn_Close = MakeSkinButton(hwnd_, kWidth - 180, kHeight - 45, {L"btn75_23.bmp", u"保 存", 75, 23}, [this] { Save(); });
    W_Close = MakeSkinButton(hwnd_, kWidth - 30, 6, {L"pop_close.bmp", u"", 20, 18}, [this] { CloseSoon(); });
    // Read only after both check boxes exist, since their states are set from it right below.
    const SettingsState st = LoadSettings(registry_, install_);
    ::SendMessageW(chkRun_, BM_SETCHECK, st.runAtStart ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(chkClose_, BM_SETCHECK, st.closeToTray ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
  }

 protected:
  void PaintForm(HDC dc) override {
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, UiFont(13, true));
    ::SetTextColor(dc, background_ ? RGB(35, 35, 35) : RGB(255, 255, 255));
    RECT title{12, 6, 300, 26};
    ::DrawTextW(dc, L"设置", -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
  }

 private:
  HWND MakeCheck(const wchar_t* text, int x, int y, int id) {
    HWND h = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, 260, 24,
                               hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(13)), TRUE);
    return h;
  }
  bool Checked(HWND h) const { return ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  void Save() {
    // The wanted state is whatever the boxes show at the moment of saving.
    const SettingsState wanted{Checked(chkRun_), Checked(chkClose_)};
    const SaveResult r = SaveSettings(wanted, registry_, install_, RunValueData(gSettings.appDir, FromWide(ExeFileName())));
    if (!r.runSaved) {
      // Show what is really stored, and say why it differs.
      ::SendMessageW(chkRun_, BM_SETCHECK, registry_.ValueExists() ? BST_CHECKED : BST_UNCHECKED, 0);
      MessageBoxNow(hwnd_, L"无法修改开机自动运行设置（可能需要管理员权限）。", ToWide(gSettings.appTitle).c_str(),
                    MB_OK | MB_ICONWARNING);
      // Returning here keeps the dialog open, so the corrected box and the warning are seen
      // together.
      return;
    }
    // An install-table failure does not block closing; the run setting was already stored.
    if (!r.installSaved)
      MessageBoxNow(hwnd_, L"无法保存关闭按钮的设置：游戏库文件不可写。", ToWide(gSettings.appTitle).c_str(),
                    MB_OK | MB_ICONWARNING);
    CloseSoon();
  }
  // The purge result is ignored, so the user gets no feedback either way.
  void Purge() { (void)ctl::PurgeBrowserCache("*.*", ctl::kKeepCookiesAndHistory); }

  RunRegistry registry_;
  CatalogInstallTable install_;
  HWND chkRun_ = nullptr, chkClose_ = nullptr;
  std::unique_ptr<ctl::iButton> iBtn_PurgeBtn, Btn_Close, W_Close;
};
}  // namespace

void ShowSettingsDialog(MainFrm& main) { RunMainDialog<Install>(main); }

}  // namespace zuvo::client
