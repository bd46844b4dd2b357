#pragma once
// A stand-in for the backend's host API on loopback: every request (its path, bearer header and
// body) is kept, and a test's handler answers it. One request at a time, on the server's own
// thread, until destroyed.
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nt {

class FakeHostBackend {
 public:
  struct Request {
    std::string path;  // "/host/report"
    std::string authorization;
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body = R"({"ok":true})";
  };

  using Handler = std::function<Reply(const Request&)>;

  // The handler answers every request, on the server's thread.
  explicit FakeHostBackend(Handler handler) : handler_(std::move(handler)) {
    namespace asio = boost::asio;
    const asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(ep.protocol());
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~FakeHostBackend() {
    io_.stop();
    thread_.join();
  }
  FakeHostBackend(const FakeHostBackend&) = delete;
  FakeHostBackend& operator=(const FakeHostBackend&) = delete;

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // The requests so far whose path starts with prefix.
  std::vector<Request> Requests(const std::string& prefix = "") const {
    std::lock_guard<std::mutex> lock(mtx_);
    std::vector<Request> out;
    for (const Request& r : requests_)
      if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }

 private:
  void Accept() {
    namespace http = boost::beast::http;
    acceptor_.async_accept([this](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
      if (ec) return;
      boost::beast::flat_buffer buf;
      http::request<http::string_body> req;
      http::read(socket, buf, req, ec);
      if (!ec) {
        Request r{std::string(req.target()), std::string(req[http::field::authorization]), req.body()};
        {
          std::lock_guard<std::mutex> lock(mtx_);
          requests_.push_back(r);
        }
        const Reply a = handler_ ? handler_(r) : Reply{};
        http::response<http::string_body> res{static_cast<http::status>(a.status), req.version()};
        res.set(http::field::content_type, "application/json");
        res.keep_alive(false);
        res.body() = a.body;
        res.prepare_payload();
        http::write(socket, res, ec);
      }
      socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
      Accept();
    });
  }

  const Handler handler_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  uint16_t port_ = 0;
  mutable std::mutex mtx_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace nt
