#pragma once
// Command lines of the programs the install starts. Every path is quoted, so
// blanks (Program Files, TEMP) and Chinese names reach the program whole;
// they are started with CreateProcessW.
#include <string>
#include <string_view>

namespace zuvo::setup {

std::u16string QuotePath(std::u16string_view path);
// regsvr32.exe /s "<path>", or /s /u to unregister.
std::u16string RegisterServerCommand(std::u16string_view path, bool registerIt);
// "<path>" -Install, or "<path>" -unInstall.
std::u16string SelfRegistrationCommand(std::u16string_view path, bool install);
// regedit.exe /s "<path>"
std::u16string ImportRegFileCommand(std::u16string_view path);
// msiexec.exe /i "<package>" for a .msi (any case), else "<package>".
std::u16string ComponentCommand(std::u16string_view package);

}  // namespace zuvo::setup
