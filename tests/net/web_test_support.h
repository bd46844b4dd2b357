#pragma once
// What the web request tests share: stepping a headless main loop until a condition holds (with
// a frame cap), and loopback sockets that never answer, for the failures a live service gives.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/QV_MainLoop.h"

// Steps frames of 20 ms until done() holds, at most max_frames of them; each frame also waits a
// little real time, so the sockets move on between polls. Whether done() held.
inline bool StepUntil(QV_MainLoop& loop, const std::function<bool()>& done, int max_frames = 2500) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    loop.Step(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// A loopback listener that never accepts. With the default backlog the system completes the
// connections, so a request is sent and never answered. With Blocked(), one connection fills a
// backlog of 0 and later connection attempts get no answer at all.
class SilentListener {
 public:
  explicit SilentListener(bool blocked = false) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    listen(fd_, blocked ? 0 : 16);
    if (blocked) {
      filler_ = socket(AF_INET, SOCK_STREAM, 0);
      connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
  }
  ~SilentListener() {
    if (filler_ >= 0) close(filler_);
    close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int filler_ = -1;
  uint16_t port_ = 0;
};

// "http://127.0.0.1:<port>/" of a port nothing listens on: connections are refused.
inline std::string RefusingBase() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
}
