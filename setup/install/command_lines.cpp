/*
 * Builds the command lines the install starts: system tools get their switches before the quoted
 * path, and a self-registering program gets its switch after it.
 */
#include "setup/install/command_lines.h"

#include "zuvo/utf.h"

namespace zuvo::setup {

std::u16string QuotePath(std::u16string_view path) { return u"\"" + std::u16string(path) + u"\""; }

std::u16string RegisterServerCommand(std::u16string_view path, bool registerIt) {
  return (registerIt ? u"regsvr32.exe /s " : u"regsvr32.exe /s /u ") + QuotePath(path);
}

std::u16string SelfRegistrationCommand(std::u16string_view path, bool install) {
  return QuotePath(path) + (install ? u" -Install" : u" -unInstall");
}

std::u16string ImportRegFileCommand(std::u16string_view path) { return u"regedit.exe /s " + QuotePath(path); }

std::u16string ComponentCommand(std::u16string_view package) {
  // Only the last four characters are compared, without ASCII case, so "a.MSI" goes to msiexec,
  // while "a.msix" or a name shorter than four characters is only quoted.
  if (package.size() >= 4 && EqualsIgnoreAsciiCase(package.substr(package.size() - 4), u".msi"))
    return u"msiexec.exe /i " + QuotePath(package);
  return QuotePath(package);
}

}  // namespace zuvo::setup
