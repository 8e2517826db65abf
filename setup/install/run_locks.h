#pragma once
// Names of the locks that keep two Setups of one product, or two uninstallers
// of one install, from working at once. They are named mutexes in the global
// namespace, so the sessions of every user on the machine see them: the
// program folder and the Uninstall entry are the machine's, not a user's.
#include <string>
#include <string_view>

namespace zuvo::setup {

// One Setup at a time per product: named after the product's Uninstall key
// (kept across versions), or after its name when the script has no key.
std::u16string SetupLockName(std::u16string_view uninstallKey, std::u16string_view productName);
// One uninstaller at a time per install: named after the Uninstall key its
// log names.
std::u16string UninstallLockName(std::u16string_view uninstallKey);

}  // namespace zuvo::setup
