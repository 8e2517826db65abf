/*
 * Wraps DDEML in two ANSI roles. DdeSendExecute opens a client-only instance, connects to a
 * service and topic, sends one execute string and tears everything down again. DdeServer registers
 * a service name and routes each incoming execute string to its handler. The server's static
 * Callback finds its object only through gServer, so Start refuses a second server until Stop
 * clears that pointer, and the destructor calls Stop.
 */
#include "common/win32/dde_link.h"

namespace zuvo {

namespace {
// A client-only instance expects no transactions back, so every one gets null.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
DdeServer* gServer = nullptr;  // DDEML callbacks carry no context; one server per process
}  // namespace

std::string ToAnsi(std::wstring_view text) {
  const int size = static_cast<int>(text.size());
  // The first call measures the converted length and the second fills the buffer. The length is
  // passed explicitly, so no terminator is written.
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

bool DdeSendExecute(const std::string& service, const std::string& topic, const std::string& command,
                    DWORD connectRetryMs, DWORD timeoutMs) {
  DWORD inst = 0;
  if (::DdeInitializeA(&inst, ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
  HSZ hService = ::DdeCreateStringHandleA(inst, service.c_str(), CP_WINANSI);
  HSZ hTopic = ::DdeCreateStringHandleA(inst, topic.c_str(), CP_WINANSI);
  HCONV conv = nullptr;
  const DWORD start = ::GetTickCount();
  for (;;) {
    conv = ::DdeConnect(inst, hService, hTopic, nullptr);
    // The unsigned tick difference stays right across GetTickCount's wrap. With connectRetryMs 0
    // exactly one connect is tried; with 3000, at most about 30 tries are made, 100 ms apart.
    if (conv || ::GetTickCount() - start >= connectRetryMs) break;
    ::Sleep(100);
  }
  bool ok = false;
  if (conv) {
    DWORD result = 0;
    // The size counts the terminating NUL, so the server receives a C string. A null result means
    // the server refused the string or the timeout passed.
    HDDEDATA r = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command.c_str())),
                                        static_cast<DWORD>(command.size() + 1), conv, nullptr, 0, XTYP_EXECUTE,
                                        timeoutMs, &result);
    ok = r != nullptr;
    ::DdeDisconnect(conv);
  }
  // The string handles are freed before DdeUninitialize ends the instance they belong to.
  if (hService) ::DdeFreeStringHandle(inst, hService);
  if (hTopic) ::DdeFreeStringHandle(inst, hTopic);
  ::DdeUninitialize(inst);
  return ok;
}

DdeServer::~DdeServer() { Stop(); }

bool DdeServer::Start(const std::string& service, const std::string& topic, Handler handler) {
  if (gServer) return false;
  handler_ = std::move(handler);
  // The CBF flags keep advise, poke and request transactions away from Callback, which leaves it
  // connects and executes.
  if (::DdeInitializeA(&inst_, Callback, APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS, 0) !=
      DMLERR_NO_ERROR)
    return false;
  // gServer is claimed only once the instance exists; a failed name registration releases it again
  // through Stop.
  gServer = this;
  service_ = ::DdeCreateStringHandleA(inst_, service.c_str(), CP_WINANSI);
  topic_ = ::DdeCreateStringHandleA(inst_, topic.c_str(), CP_WINANSI);
  if (!::DdeNameService(inst_, service_, nullptr, DNS_REGISTER)) {
    Stop();
    return false;
  }
  return true;
}

void DdeServer::Stop() {
  if (!inst_) return;
  // The name is unregistered before its handle is freed. A second call to Stop does nothing,
  // because inst_ has been zeroed.
  if (service_) ::DdeNameService(inst_, service_, nullptr, DNS_UNREGISTER);
  if (service_) ::DdeFreeStringHandle(inst_, service_);
  if (topic_) ::DdeFreeStringHandle(inst_, topic_);
  ::DdeUninitialize(inst_);
  inst_ = 0;
  service_ = topic_ = nullptr;
  if (gServer == this) gServer = nullptr;
}

HDDEDATA CALLBACK DdeServer::Callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  DdeServer* self = gServer;
  if (!self) return nullptr;
  switch (type) {
    case XTYP_CONNECT:
      // For XTYP_CONNECT, hsz1 is the topic and hsz2 the service. The connect is accepted (TRUE)
      // only when both match this server's pair.
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(
          ::DdeCmpStringHandles(hsz1, self->topic_) == 0 && ::DdeCmpStringHandles(hsz2, self->service_) == 0));
    case XTYP_EXECUTE: {
      std::string text;
      // Calling DdeGetData with a null buffer returns the size. The cut at the first NUL drops the
      // terminator that senders such as DdeSendExecute include.
      const DWORD n = ::DdeGetData(data, nullptr, 0, 0);
      if (n > 0) {
        text.resize(n);
        ::DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), n, 0);
        const auto nul = text.find('\0');
        if (nul != std::string::npos) text.resize(nul);
      }
      // An exception from the handler is swallowed so that none leaves through the DDEML call, and
      // the string is acknowledged all the same.
      try {
        if (self->handler_) self->handler_(text);
      } catch (...) {
      }
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    }
    default:
      return nullptr;
  }
}

}  // namespace zuvo
