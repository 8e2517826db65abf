/*
 * Maps why a transfer failed to a numeric RadaError code, and maps a code to a fixed UTF-16
 * message. RadaErrorCode folds several failures into one code, so the message depends only on the
 * code and not on the exact failure.
 */
#include "components/tarnelrada/core/rada_errors.h"

#include "components/tarnelrada/tarnelrada_api.h"

namespace tarnelrada {

std::int32_t RadaErrorCode(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::kNone: return 0;
    // The connection failed, broke, fell short or stalled: the file could not
    // be had, which says more than "unknown".
    case TransferFailure::kOpenFailed:
    case TransferFailure::kHttpStatus:
    case TransferFailure::kReadFailed:
    case TransferFailure::kTruncated:
    case TransferFailure::kStalled: return kErrorNotDownloadable;
    // Too many redirects is the only failure with its own redirect code.
    case TransferFailure::kTooManyRedirects: return kErrorRedirect;
    case TransferFailure::kNoBytes: return kErrorNoBytes;
    case TransferFailure::kBadFileName:
    case TransferFailure::kCreateFailed:
    case TransferFailure::kWriteFailed:
    case TransferFailure::kRenameFailed:
    // Every problem making, writing, naming or fitting the local file shares the save-failed code.
    case TransferFailure::kNoSpace: return kErrorSaveFailed;
    case TransferFailure::kInternal: return kErrorUnknown;
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to
  // TransferFailure.
  return kErrorUnknown;
}

std::u16string_view RadaErrorText(std::int32_t code) {
  switch (code) {
    case kErrorNotDownloadable: return u"不可下载文件";
    case kErrorRedirect: return u"重定向";
    case kErrorNoBytes: return u"没有字节返回";
    case kErrorSaveFailed: return u"文件保存错误";
    case kErrorUnknown: return u"不明错误";
    // Unknown codes, including 0 from kNone, give an empty view.
    default: return u"";
  }
}

}  // namespace tarnelrada
