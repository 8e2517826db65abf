#pragma once
// Why a transfer failed, and the RadaError code and text for it.
#include <cstdint>
#include <string_view>

namespace tarnelrada {

enum class TransferFailure {
  kNone,
  kBadFileName,       // the address gives no usable file name
  kOpenFailed,        // connection or request failed, or a redirect without a target
  kHttpStatus,        // HTTP status 400 or above
  kTooManyRedirects,
  kNoBytes,           // the reply had no body
  kCreateFailed,      // the temporary file could not be made (folder missing, read-only, ...)
  kWriteFailed,
  kRenameFailed,      // the finished file could not be put in place
  kNoSpace,           // the reply declares more than the folder's drive has free
  kReadFailed,        // the connection broke while reading
  kTruncated,         // fewer bytes than the reply's length promised
  kStalled,           // no byte for the stall time
  kInternal,          // e.g. no worker thread
};

// 1, 2, 3, 4 or 99; kNone gives 0.
std::int32_t RadaErrorCode(TransferFailure failure);

// "不可下载文件", "重定向", "没有字节返回", "文件保存错误", "不明错误"; other codes: "".
std::u16string_view RadaErrorText(std::int32_t code);

}  // namespace tarnelrada
