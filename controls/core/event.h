#pragma once
// One host handler per event, as the controls' hosts expect. Arguments the
// host may change are passed by reference.
#include <functional>
#include <memory>
#include <utility>

namespace ctl {

template <class... A>
class Event {
 public:
  void connect(std::function<void(A...)> handler) { handler_ = std::move(handler); }
  void disconnect() { handler_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(handler_); }
  void operator()(A... args) const {
    if (handler_) {
      auto copy = handler_;  // the handler may replace itself
      copy(std::forward<A>(args)...);
    }
  }

 private:
  std::function<void(A...)> handler_;
};

// A control's liveness: handlers may destroy the control that raised the
// event, so the control takes a watch before raising and stops when it
// expired afterwards.
class Liveness {
 public:
  using Watch = std::weak_ptr<char>;
  Watch watch() const { return token_; }
  static bool Alive(const Watch& w) { return !w.expired(); }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

}  // namespace ctl
