#pragma once
// The ten pages of the wizard, made by kind.
#include <memory>

#include "setup/wizard/win32/base_page.h"

namespace zuvo::setup {

std::unique_ptr<TfrmBasePage> CreateWizardPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx);

// Puts the finish page into its failed form: the title and the error, no
// option rows, no closing line.
void ShowFailure(TfrmBasePage& finishPage, const FailurePageTexts& texts);

// Page classes by group (pages_*.cpp).
std::unique_ptr<TfrmBasePage> CreateIntroPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx);
std::unique_ptr<TfrmBasePage> CreateChoicePage(PageKind kind, TFrmSetup& frame, WizardContext& ctx);
std::unique_ptr<TfrmBasePage> CreateInstallPage(PageKind kind, TFrmSetup& frame, WizardContext& ctx);

}  // namespace zuvo::setup
