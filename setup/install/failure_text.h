#pragma once
// The message of a failed install in the chosen language: what failed, on
// which path, the system's reason in its own words, and what the run left
// behind (nothing, or the files the named uninstaller removes).
#include <string>
#include <string_view>

#include "setup/script/language_texts.h"

namespace zuvo::setup {

enum class FailureKind {
  kOther,              // the engine's own text stands alone
  kCreateFile,         // "072"
  kWriteFile,          // "073"
  kCreateFolder,       // "074"
  kWriteUninstaller,   // "075"
  kSaveLog,            // "076"
  kCreateShortcut,     // "077"
  kWriteUninstallKey,  // "078"
  kBadFolder,          // "082"
  kStartProgram,       // "083"
  kDamagedPackage,     // "079"
  kPathNotInLog,       // "086": the uninstall log (GBK text) cannot hold the path
  kNotFullPath,        // "087": a target that is not a full folder path
  kBadItemName         // "088": a name that is not a usable file name
};

struct FailureFacts {
  FailureKind kind = FailureKind::kOther;
  std::u16string path;         // shown in quotes when not empty
  std::u16string reason;       // the system's words, or the engine's detail
  std::u16string uninstaller;  // not empty: the run left files this program removes
  bool nothingLeft = false;    // the run made nothing
};

// The id of a kind's lead text; empty for kOther.
std::u16string_view FailureTextId(FailureKind kind);

// The kind's text with the path in quotes and the reason ("079" and "084"
// for a damaged package: the reader's detail stays in the event log), then
// "080" (nothing left) or "081" with the uninstaller's path.
std::u16string FailureDetail(const FailureFacts& facts, const LanguageTexts& texts, std::u16string_view productName);
// The same under the lead "071" (a damaged package's "079" leads itself).
std::u16string FailureMessage(const FailureFacts& facts, const LanguageTexts& texts, std::u16string_view productName);

}  // namespace zuvo::setup
