#pragma once
// CSubclass's message tables and the forwarder's rules, without windows.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ctl {

inline constexpr std::int32_t kAllMessages = -1;  // ALL_MESSAGES

// count -1: every message; 0: none; n: entries 1..n in use (0 = free slot).
// capacity 0 means no limit (cFormSubclass).
class MessageTable {
 public:
  explicit MessageTable(std::size_t capacity = 32) : capacity_(capacity) {}

  enum class AddResult { Added, Unchanged, Overflow };
  // A message already present anywhere in the table is not added again, so a
  // removal always takes it out completely.
  AddResult Add(std::int32_t msg);
  void Delete(std::int32_t msg);
  void Clear() { count_ = 0; entries_.clear(); }
  bool Holds(std::uint32_t msg) const;
  std::int32_t Count() const { return count_; }
  const std::vector<std::int32_t>& Entries() const { return entries_; }

 private:
  std::size_t capacity_;
  std::int32_t count_ = 0;
  std::vector<std::int32_t> entries_;  // size == count_ when count_ > 0
};

// An element of ssc_DelMsg's array: only the integer kinds are used.
using DelMsgArg = std::variant<std::int16_t, std::int32_t, std::uint8_t, double, std::u16string>;
std::vector<std::int32_t> UsableMessages(const std::vector<DelMsgArg>& messages);

// "CSubclass.<routine>: <message>"
std::string SubclassLogText(std::string_view routine, std::string_view message);

namespace subclass_text {
inline constexpr char kInvalidWindow[] = "Invalid window handle";
inline constexpr char kOtherProcess[] = "Window handle belongs to another process";
inline constexpr char kCallbackNotFound[] = "Callback method not found";
inline constexpr char kVirtualAllocFailed[] = "VirtualAlloc failed, error: ";
inline constexpr char kAlreadySubclassed[] = "Window handle is already subclassed";
inline constexpr char kSetWindowLongFailed[] = "SetWindowLong failed, error #";
inline constexpr char kTableOverflow[] =
    "Message table overflow. Either increase the value of Const MSG_ENTRIES or use ALL_MESSAGES instead of specific "
    "message values";
inline constexpr char kNotInitialized[] = "Thunk hasn't been initialized";
inline constexpr char kNoSuchWindow[] = "Thunk type for  does not exist";
}  // namespace subclass_text

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const std::string& text) = 0;
};

enum class RemovalState { Active, RemovalRequested, CallbackLost, Destroyed };

// The per-window record's bookkeeping: nested messages, deferred removal.
class SubclassRecordState {
 public:
  explicit SubclassRecordState(bool destroyOption = false) : destroyOption_(destroyOption) {}
  void Enter() { ++activeCount_; }
  struct ExitOutcome {
    bool restore = false;           // put the previous procedure back now
    bool destroyWindow = false;     // callback lost with the destroy option
    bool startReleaseTimer = false;  // free the record 100 ms later
    friend bool operator==(const ExitOutcome&, const ExitOutcome&) = default;
  };
  ExitOutcome Exit(std::uint32_t msg);
  void RequestRemoval() {
    if (removal_ == RemovalState::Active) removal_ = RemovalState::RemovalRequested;
  }
  void LoseCallback() { removal_ = RemovalState::CallbackLost; }
  RemovalState Removal() const { return removal_; }
  bool Pending() const { return removal_ != RemovalState::Active; }
  std::int32_t ActiveCount() const { return activeCount_; }

 private:
  std::int32_t activeCount_ = 0;
  RemovalState removal_ = RemovalState::Active;
  bool destroyOption_;
  bool restored_ = false;
};

inline constexpr std::uint32_t kWmNcDestroy = 0x82;

// One message through the forwarder (steps 4 and 5): the before call, the
// previous procedure unless handled, the after call.
using PrevProcCall = std::function<std::intptr_t()>;
using SubclassHandler = std::function<void(bool before, bool& handled, std::intptr_t& result)>;
std::intptr_t ForwardMessage(const MessageTable& before, const MessageTable& after, std::uint32_t msg,
                             const PrevProcCall& prev, const SubclassHandler& handler);

}  // namespace ctl
