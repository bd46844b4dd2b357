/*
 * Serves HTTP on a loopback port from one background thread, which accepts, reads, answers and
 * closes one connection at a time. Tests change the replies and read the request log from their
 * own thread, so these share a mutex with Answer. Each finished connection arms the next accept,
 * which keeps the io loop running until the destructor stops it.
 */
#include "local_http_server.h"

#include <utility>  // Boost 1.74's Asio needs it first under C++20

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/QV_Resources.h"

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

struct LocalHttpServer::Impl {
  asio::io_context io;
  // Declared after io, so it is destroyed before the context it uses.
  tcp::acceptor acceptor{io};
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen();
  // Port 0 let the system choose, so the real port is known only after binding.
  port_ = impl_->acceptor.local_endpoint().port();
  // The first accept is queued before the thread starts, since run() returns at once when it has
  // no work.
  Serve();
  thread_ = std::thread([this] { impl_->io.run(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Stops the loop and joins before the members the handler uses are destroyed.
  impl_->io.stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LocalHttpServer::FailOnce(const std::string& path) {
  std::lock_guard<std::mutex> lock(mtx_);
  fail_once_.insert(path);
}

void LocalHttpServer::Set(const std::string& path, std::string body, int status) {
  std::lock_guard<std::mutex> lock(mtx_);
  fixed_[path] = Reply{status, std::move(body)};
}

std::vector<std::string> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return requests_;
}

LocalHttpServer::Reply LocalHttpServer::Answer(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    // Every request is logged, failed ones too. A pending failure wins over a fixed reply, and
    // erase uses it up, so the next request is answered normally.
    requests_.push_back(path);
    if (fail_once_.erase(path)) return {503, "try again later"};
    auto it = fixed_.find(path);
    if (it != fixed_.end()) return it->second;
  }
  // The resource name is the path without its leading slash; names that leave the folder fail.
  auto text = QV_Resources::LoadText(path.size() > 1 ? path.substr(1) : std::string());
  if (!text) return {404, "not found"};
  return {200, std::move(*text)};
}

// One request per connection, answered on the server thread; then the next connection.
void LocalHttpServer::Serve() {
  impl_->acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
    // A failed accept ends the chain, as no new one is queued.
    if (ec) return;
    boost::beast::flat_buffer buf;
    http::request<http::string_body> req;
    http::read(socket, buf, req, ec);
    if (!ec) {
      std::string target(req.target());
      // The query is cut off: "/a.csv?v=1" is looked up as "/a.csv".
      Reply r = Answer(target.substr(0, target.find('?')));
      http::response<http::string_body> res{static_cast<http::status>(r.status), req.version()};
      res.set(http::field::content_type, "text/csv; charset=utf-8");
      res.keep_alive(false);
      res.body() = std::move(r.body);
      // Sets the content length from the body, so it must follow the body assignment.
      res.prepare_payload();
      http::write(socket, res, ec);
    }
    socket.shutdown(tcp::socket::shutdown_both, ec);
    Serve();
  });
}
