#pragma once
// Our stand-in for the older TCP game server in tests: it listens on a free loopback port, takes
// one connection and sends and reads raw bytes, each wait bounded.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "net/QVNetStream.h"

class TcpLoopbackPeer {
 public:
  using tcp = boost::asio::ip::tcp;

  TcpLoopbackPeer() : acceptor_(ioc_, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {}

  int Port() const { return acceptor_.local_endpoint().port(); }

  // Takes the client's connection; false when none came in time.
  bool Accept(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    conn_.emplace(ioc_);
    bool done = false;
    boost::system::error_code result;
    acceptor_.async_accept(*conn_, [&](const boost::system::error_code& ec) {
      result = ec;
      done = true;
    });
    Run(done, wait);
    if (!done) acceptor_.cancel();
    RunLeft();
    if (!done || result) conn_.reset();
    return conn_.has_value();
  }

  bool Send(const std::vector<uint8_t>& bytes) {
    if (!conn_) return false;
    boost::system::error_code ec;
    boost::asio::write(*conn_, boost::asio::buffer(bytes), ec);
    return !ec;
  }

  // Exactly n bytes, or what came before the wait ended (fewer) or the client closed.
  std::vector<uint8_t> Read(size_t n, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    std::vector<uint8_t> out(n);
    if (!conn_) return {};
    bool done = false;
    size_t got = 0;
    boost::asio::async_read(*conn_, boost::asio::buffer(out), [&](const boost::system::error_code&, size_t k) {
      got = k;
      done = true;
    });
    Run(done, wait);
    if (!done) conn_->cancel();
    RunLeft();
    out.resize(got);
    return out;
  }

  // True when the client closed its side within the wait (a read ends with no bytes).
  bool SeesClose(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    if (!conn_) return true;
    uint8_t b;
    bool done = false;
    boost::system::error_code result;
    conn_->async_read_some(boost::asio::buffer(&b, 1), [&](const boost::system::error_code& ec, size_t) {
      result = ec;
      done = true;
    });
    Run(done, wait);
    if (!done) conn_->cancel();
    RunLeft();
    return done && result;
  }

  void Close() {
    if (!conn_) return;
    boost::system::error_code ec;
    conn_->shutdown(tcp::socket::shutdown_both, ec);
    conn_->close(ec);
    conn_.reset();
  }

  // A packet: ids, the total size in `order`, the body.
  static std::vector<uint8_t> Packet(uint8_t h, uint8_t l, const std::vector<uint8_t>& body,
                                     QV_NetSizeOrder order = QV_NetSizeOrder::Little) {
    std::vector<uint8_t> p(QVNetFrame::kHeadSize + body.size());
    p[0] = h;
    p[1] = l;
    QVNetFrame::WriteSize(p.data() + 2, static_cast<uint32_t>(p.size()), order);
    std::copy(body.begin(), body.end(), p.begin() + QVNetFrame::kHeadSize);
    return p;
  }

 private:
  void Run(const bool& done, std::chrono::milliseconds wait) {
    ioc_.restart();
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!done && std::chrono::steady_clock::now() < end) ioc_.run_one_for(std::chrono::milliseconds(20));
  }
  // Lets a cancelled operation's handler run before its locals go.
  void RunLeft() {
    ioc_.restart();
    ioc_.poll();
  }

  boost::asio::io_context ioc_;
  tcp::acceptor acceptor_;
  std::optional<tcp::socket> conn_;
};
