#pragma once
// The control's temporary files ("~rada<8 hex>.tmp", hidden) beyond one
// transfer: the names in use by this process's transfers, and the sweep that
// removes those an earlier process left behind when it ended mid-transfer.
#include <string>

namespace tarnelrada {

// A transfer's temporary name, known to the sweep for as long as it lives.
class LiveTemporaryFile {
 public:
  explicit LiveTemporaryFile(std::u16string name);
  ~LiveTemporaryFile();
  LiveTemporaryFile(const LiveTemporaryFile&) = delete;
  LiveTemporaryFile& operator=(const LiveTemporaryFile&) = delete;

 private:
  std::u16string name_;
};

// Removes the hidden files of the control's temporary pattern from `folder`,
// except those of this process's running transfers. A file another process
// still holds open stays (the delete fails); nothing else is touched.
void RemoveStaleTemporaryFiles(const std::u16string& folder);

}  // namespace tarnelrada
