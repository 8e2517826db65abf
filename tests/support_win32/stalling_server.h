#pragma once
// A test server for stalled downloads: shared by the browser's and the
// downloader's Wine tests.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::test_support {

// Listens on 127.0.0.1, accepts every connection, sends `reply` (may be
// empty) and then holds the connection open without another byte.
class StallingServer {
 public:
  explicit StallingServer(std::string reply) : reply_(std::move(reply)) {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    int length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        SOCKET client = ::accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;  // closed by the destructor
        if (!reply_.empty()) ::send(client, reply_.data(), static_cast<int>(reply_.size()), 0);
        held_.push_back(client);
        ++accepted_;
      }
    });
  }
  ~StallingServer() {
    ::closesocket(listener_);
    thread_.join();
    for (SOCKET s : held_) ::closesocket(s);
    ::WSACleanup();
  }
  std::wstring Url(const wchar_t* path) const { return L"http://127.0.0.1:" + std::to_wstring(port_) + path; }
  int Accepted() const { return accepted_; }

 private:
  std::string reply_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::vector<SOCKET> held_;
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace zuvo::test_support
