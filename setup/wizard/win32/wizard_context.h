#pragma once
// What the wizard's windows work on: the script, the install choices, the
// language texts, and the engine's operations, given as functions so the
// tests can put a fake install or search in their place.
#include <functional>
#include <string>

#include "setup/install/install_parms.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/script/compile_info.h"
#include "setup/script/install_search.h"
#include "setup/script/language_texts.h"
#include "setup/wizard/wizard_text.h"

namespace zuvo::setup {

struct WizardContext {
  TCompileInfo* script = nullptr;
  TINSTALL_PROCESS_PARMS* parms = nullptr;
  LanguageTexts* texts = nullptr;
  EnvLookup env;
  // The whole install, reporting to `progress`; throws on failure.
  std::function<void(IInstallProgress* progress)> runInstall;
  // The failure page's text for what runInstall threw (empty: its what()).
  std::function<std::u16string(std::exception_ptr)> failureText;
  std::function<std::u16string(const TCOMPILE_INSSEARCH_PARMS&)> findInRegistry;
  std::function<std::u16string(const TCOMPILE_INSSEARCH_PARMS&, const SearchProgress&)> findOnDisk;
  // Asks the application to end (the wizard ends as a cancel would).
  std::function<void()> quit;
  // Message boxes captioned with the product name.
  std::function<void(const std::wstring&)> showInfo;
  std::function<bool(const std::wstring&)> askYesNo;
  std::function<void(const std::wstring&)> openWebLink;

  std::u16string ProductName() const { return script->GetProductName(); }
  std::wstring Text(std::u16string_view id) const;
  TextSource Source() const { return MakeTextSource(*texts, ProductName()); }
};

// The engine's operations for a real install through `wizard`.
WizardContext MakeEngineContext(TInstallWizard& wizard, HWND* messageOwner);

}  // namespace zuvo::setup
