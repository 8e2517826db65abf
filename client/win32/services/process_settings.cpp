#include "client/win32/services/process_settings.h"

#include <windows.h>

#include <optional>

#include "common/win32/portal_source.h"
#include "program_path.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::client {

std::u16string ProgramFolder() {
  const std::u16string path = FromWide(ProgramFilePath());
  const size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos) return path;
  std::u16string folder = path.substr(0, slash);
  if (folder.size() == 2 && folder[1] == u':') folder.push_back(u'\\');  // drive root keeps its "\"
  return folder;
}

Settings LoadProcessSettings() { return LoadSettingsFor(ProgramFolder()); }

Settings LoadSettingsFor(const std::u16string& folder) {
  const auto env = PortalEnvironmentValue();
  // Read even with the variable set: an unusable value falls back to the file.
  const auto file = PortalFileText(ProgramFolderWithSlash(folder));
  std::optional<std::u16string_view> envView, fileView;
  if (env) envView = *env;
  if (file) fileView = *file;
  return InitSettings(folder, envView, fileView);
}

}  // namespace zuvo::client
