#pragma once
// The one error of the payload layer: the package is damaged, truncated or
// cannot be decoded. Setup catches it at the top and shows the message.
#include <stdexcept>
#include <string>

namespace zuvo::setup {

class PayloadError : public std::runtime_error {
 public:
  explicit PayloadError(const std::string& what)
      : std::runtime_error("The setup package is damaged: " + what), detail_(what) {}
  // The reason alone, for callers that speak for themselves (the packer).
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace zuvo::setup

namespace zuvo::setup {

// The user could not supply a volume (or chose to stop): the install ends at
// once, without finish actions.
class InstallAborted : public std::runtime_error {
 public:
  explicit InstallAborted(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zuvo::setup
