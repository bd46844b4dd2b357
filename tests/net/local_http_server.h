#pragma once
// A small HTTP server on loopback for the tests: a free port chosen by the system, the app
// package's text resources served by path, fixed replies for chosen paths, and failures that
// strike a path once. Runs on its own thread until destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>/".
  std::string Base() const;
  // The next request of path (such as "/GameTables/CSV_EMBLEM_PAGE.csv") is answered 503.
  void FailOnce(const std::string& path);
  // A fixed reply for path in place of the resource.
  void Set(const std::string& path, std::string body, int status = 200);
  // The paths asked for so far, in order.
  std::vector<std::string> Requests() const;

 private:
  struct Reply {
    int status;
    std::string body;
  };
  Reply Answer(const std::string& path);
  void Serve();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  mutable std::mutex mtx_;
  std::set<std::string> fail_once_;
  std::map<std::string, Reply> fixed_;
  std::vector<std::string> requests_;
  std::thread thread_;
};
