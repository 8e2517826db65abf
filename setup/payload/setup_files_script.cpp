/*
 * Connects the setup script to the TEMP copies of its setup-time files. ParseScriptBytes turns the
 * index's script bytes into a TCompileInfo. RewriteSetupFiles first collects the kind 2, 3 and 4
 * entries and plans their names. It then walks Files again with the same filter and order, so the
 * nth matching entry always pairs with plan[n].
 */
#include "setup/payload/setup_files_script.h"

#include "setup/payload/payload_error.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

void ParseScriptBytes(TCompileInfo& script, std::span<const std::uint8_t> bytes) {
  const Status parsed = script.Parse(bytes);
  // The parse status's message becomes the PayloadError text.
  if (!parsed) throw PayloadError(parsed.error().message);
}

std::vector<PlannedSetupFile> RewriteSetupFiles(TCompileInfo& script, std::u16string_view folder) {
  std::vector<SetupFileEntry> entries;
  for (const TCOMPILE_FILE_DATA& f : script.Files())
    if (f.kind == kFileKindSetupResource || f.kind == kFileKindComponent || f.kind == kFileKindLanguage)
      entries.push_back({f.id, f.source, f.size});
  // Planning throws for an unsafe name before any field is changed, so a failure leaves the script
  // as it was.
  const std::vector<PlannedSetupFile> plan = PlanSetupFiles(entries, folder);

  std::size_t next = 0;
  for (TCOMPILE_FILE_DATA& f : script.Files()) {
    if (f.kind != kFileKindSetupResource && f.kind != kFileKindComponent && f.kind != kFileKindLanguage) continue;
    const PlannedSetupFile& planned = plan[next++];
    // planned.oldSource is used here and below because f.source is overwritten only at the end of
    // this loop body.
    f.installFolder = planned.oldSource;
    for (TCOMPILE_INFO_DATA& s : script.Settings())
      if (EqualsIgnoreAsciiCase(s.value, planned.oldSource)) s.value = planned.newPath;
    if (f.kind == kFileKindComponent) script.SetComponentFile(planned.oldSource, planned.newPath);
    f.source = planned.newPath;
  }
  return plan;
}

}  // namespace zuvo::setup
