/*
 * Builds the WizardContext for a real install. Its pointers lead into the wizard's script, choices
 * and texts, and each operation is a lambda over the wizard or a Win32 call. The lambdas hold
 * `wizard` by reference, so the context must not outlive it. The message boxes read *messageOwner
 * only when shown, so the owner window may be set after the context is made.
 */
#include "setup/wizard/win32/wizard_context.h"

#include "common/win32/shell_actions.h"
#include "common/win32/wide.h"
#include "setup/script/win32/install_search_win32.h"

namespace zuvo::setup {

std::wstring WizardContext::Text(std::u16string_view id) const { return ToWide(texts->GetText(id, DefaultText(id), ProductName())); }

WizardContext MakeEngineContext(TInstallWizard& wizard, HWND* messageOwner) {
  WizardContext ctx;
  ctx.script = &wizard.Script();
  ctx.parms = &wizard.Parms();
  ctx.texts = &wizard.Texts();
  ctx.env = Win32Environment();
  // The progress sink is set only for the install's span: the Clear guard's destructor resets it
  // to null even when RunInstall throws.
  ctx.runInstall = [&wizard](IInstallProgress* progress) {
    wizard.SetOnInstallProgress(progress);
    struct Clear {
      TInstallWizard& w;
      ~Clear() { w.SetOnInstallProgress(nullptr); }
    } clear{wizard};
    wizard.RunInstall();
  };
  ctx.failureText = [&wizard](std::exception_ptr error) {
    return FailureDetail(DescribeInstallFailure(error, wizard), wizard.Texts(), wizard.Script().GetProductName());
  };
  ctx.findInRegistry = [](const TCOMPILE_INSSEARCH_PARMS& p) { return FindInstallPathInRegistry(p); };
  ctx.findOnDisk = [](const TCOMPILE_INSSEARCH_PARMS& p, const SearchProgress& progress) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    // Keeps the running executable's folder with its trailing backslash, e.g. "C:\Setup\setup.exe"
    // gives "C:\Setup\".
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    Win32SearchFileSystem fs;
    return FindInstallPathOnDisk(p, FromWide(folder), FixedDriveRoots(), fs, progress);
  };
  ctx.quit = [&wizard] { wizard.Quit(); };
  const std::wstring caption = ToWide(wizard.Script().GetProductName());
  ctx.showInfo = [caption, messageOwner](const std::wstring& text) {
    ::MessageBoxW(messageOwner ? *messageOwner : nullptr, text.c_str(), caption.c_str(), MB_ICONINFORMATION);
  };
  ctx.askYesNo = [caption, messageOwner](const std::wstring& text) {
    return ::MessageBoxW(messageOwner ? *messageOwner : nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  ctx.openWebLink = [](const std::wstring& url) { OpenWebLink(url); };
  return ctx;
}

}  // namespace zuvo::setup
