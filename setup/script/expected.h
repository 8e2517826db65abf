#pragma once
// Result type of the installer's format code: a value or a FormatError that
// says, in plain words, what is wrong with the bytes or the text (or another
// error type where the caller needs more than words).
#include <string>
#include <utility>
#include <variant>

namespace zuvo::setup {

struct FormatError {
  std::string message;  // UTF-8, shown to the user as it stands
};

struct Unit {};

template <class T, class E = FormatError>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool has_value() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

// Success or a FormatError.
using Status = Expected<Unit>;
inline Status Ok() { return Unit{}; }

}  // namespace zuvo::setup
