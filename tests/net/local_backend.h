#pragma once
// The local backend (tests/peers/backend, Node.js) as a child process of a test: on a free
// loopback port, with a data folder of the test's own; its address is read from the one line it
// prints when ready. Destroying it stops it with SIGTERM.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LocalBackend {
 public:
  // Starts `node tests/peers/backend --port 0 --host 127.0.0.1 --data <data_dir> <extra_args>` and
  // waits up to 15 s for its address. Its error output goes to <data_dir>/backend.log.
  explicit LocalBackend(const std::filesystem::path& data_dir, const std::vector<std::string>& extra_args = {});
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  // Whether a node program is on PATH.
  static bool NodeFound();
  // The backend's folder in the source tree (beside the assets folder).
  static std::filesystem::path Dir();
  // The password of a sample account, from the backend's own seed file; "" when it has none.
  static std::string SamplePassword(const std::string& email);

  // A battle host of a hosts file: its name and the key it sends as its bearer.
  struct HostKey {
    std::string name;
    std::string key;
  };
  // Writes a hosts file for the option {"--hosts", file}: one host per name, in that order, each
  // with a fresh random key; readable by the user only. The hosts with their keys.
  static std::vector<HostKey> WriteHostsFile(const std::filesystem::path& file, const std::vector<std::string>& names);

  // Whether the backend said where it listens.
  bool Started() const { return !base_.empty(); }
  // "http://127.0.0.1:<port>/".
  const std::string& Base() const { return base_; }
  // SIGTERM, then its exit code; -1 when it did not end within 5 s (it is then killed).
  int Stop();
  // Its error output so far.
  std::string Log() const;
  // A web sign-in of a sample account with its seed password: the access token, "" when refused.
  std::string SignIn(const std::string& email) const;
  // GET user/me with that access token: the user record, or a discarded value when the reply is
  // no JSON.
  nlohmann::json Me(const std::string& token) const;

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string base_;
};
