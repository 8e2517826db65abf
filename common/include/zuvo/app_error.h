#pragma once
// A numbered error with a source and a message: the one error type of the
// product's reusable classes (for example cCDECL's 0x80040000 + n).
#include <cstdint>
#include <exception>
#include <string>

namespace zuvo {

// Base of the application-defined error numbers.
inline constexpr std::uint32_t kAppErrorBase = 0x80040000u;

struct AppError {
  std::uint32_t number = 0;
  std::string source;
  std::string message;
};

// Raised where a class "raises" a numbered error; caught before any window
// procedure, COM method or DLL export returns.
class AppException : public std::exception {
 public:
  explicit AppException(AppError error) : error_(std::move(error)) {}
  AppException(std::uint32_t number, std::string source, std::string message)
      : error_{number, std::move(source), std::move(message)} {}
  const AppError& error() const noexcept { return error_; }
  const char* what() const noexcept override { return error_.message.c_str(); }

 private:
  AppError error_;
};

}  // namespace zuvo
