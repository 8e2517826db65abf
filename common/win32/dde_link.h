#pragma once
// DDE with the ANSI DDEML calls (the wide ones do not connect under Wine):
// a server answering execute strings on one service and topic, and one-shot
// execute sends to a running program.
#include <windows.h>
#include <ddeml.h>

#include <functional>
#include <string>
#include <string_view>

namespace zuvo {

// The text in the ANSI code page, as the ANSI DDE calls take it.
std::string ToAnsi(std::wstring_view text);

// Sends one execute string in its own conversation. Retries the connect for
// connectRetryMs (a copy still starting has not registered its name yet).
[[nodiscard]] bool DdeSendExecute(const std::string& service, const std::string& topic, const std::string& command,
                                  DWORD connectRetryMs = 0, DWORD timeoutMs = 2000);

// A server answering execute strings on one service and topic; every string
// is acknowledged and handed to the handler on the UI thread.
class DdeServer {
 public:
  using Handler = std::function<void(const std::string&)>;
  ~DdeServer();
  [[nodiscard]] bool Start(const std::string& service, const std::string& topic, Handler handler);
  void Stop();

 private:
  static HDDEDATA CALLBACK Callback(UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR d1,
                                    ULONG_PTR d2);
  DWORD inst_ = 0;
  HSZ service_ = nullptr;
  HSZ topic_ = nullptr;
  Handler handler_;
};

}  // namespace zuvo
