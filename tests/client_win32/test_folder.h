#pragma once
// Helpers for the Windows tests: the test program's folder and a scratch
// program folder that is removed again.
#include <windows.h>

#include <string>

namespace zuvo::client::testing {

std::wstring ExeFolder();  // with a final "\"

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& leafName);
  ~ScratchFolder();
  const std::wstring& path() const { return path_; }  // with a final "\"
  bool CopyIn(const std::wstring& fromFolder, const std::wstring& fileName) const;

 private:
  std::wstring path_;
};

}  // namespace zuvo::client::testing
