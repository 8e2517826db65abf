/*
 * Checks that RadaErrorCode folds each TransferFailure into a small set of codes, with several
 * failures sharing one code, and that RadaErrorText gives text for codes 1 to 4 and 99 and an
 * empty string for 0 and 5.
 */
#include <gtest/gtest.h>

#include "components/tarnelrada/core/rada_errors.h"

namespace tarnelrada {
namespace {

TEST(RadaErrors, EveryFailureMapsToItsCode) {
  // Opening, HTTP status, reading, truncation and stalling give 1; bad name, create, write, rename
  // and disk-space failures give 4; kNone gives 0.
  const std::pair<TransferFailure, int> cases[] = {
      {TransferFailure::kNone, 0},           {TransferFailure::kOpenFailed, 1},
      {TransferFailure::kHttpStatus, 1},     {TransferFailure::kTooManyRedirects, 2},
      {TransferFailure::kNoBytes, 3},        {TransferFailure::kBadFileName, 4},
      {TransferFailure::kCreateFailed, 4},   {TransferFailure::kWriteFailed, 4},
      {TransferFailure::kRenameFailed, 4},   {TransferFailure::kReadFailed, 1},
      {TransferFailure::kTruncated, 1},      {TransferFailure::kStalled, 1},
      {TransferFailure::kNoSpace, 4},        {TransferFailure::kInternal, 99},
  };
  // The failure's numeric value goes into the message to identify the failing row.
  for (auto [failure, code] : cases) EXPECT_EQ(RadaErrorCode(failure), code) << static_cast<int>(failure);
}

TEST(RadaErrors, TextsOfTheCodes) {
  EXPECT_EQ(RadaErrorText(1), u"不可下载文件");
  EXPECT_EQ(RadaErrorText(2), u"重定向");
  EXPECT_EQ(RadaErrorText(3), u"没有字节返回");
  EXPECT_EQ(RadaErrorText(4), u"文件保存错误");
  EXPECT_EQ(RadaErrorText(99), u"不明错误");
  EXPECT_EQ(RadaErrorText(0), u"");
  EXPECT_EQ(RadaErrorText(5), u"");
}

}  // namespace
}  // namespace tarnelrada
