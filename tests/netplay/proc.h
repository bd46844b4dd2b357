#pragma once
// Test helpers for programs started as child processes: the child with its output in files, and
// the per-tick digest files that the host and the clients write.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nt {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process with stdout and stderr in files.
class Proc {
 public:
  Proc(const std::vector<std::string>& args, const fs::path& out, const std::vector<std::string>& env = {})
      : out_(out), err_(fs::path(out).concat(".err")) {
    pid_ = fork();
    if (pid_ == 0) {
      int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(o, 1);
      dup2(e, 2);
      for (const auto& kv : env) putenv(const_cast<char*>(kv.c_str()));
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Proc() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      Wait(5s);
    }
  }
  // The exit code, or -1 when it did not end in time (or died by a signal).
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done_) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        done_ = true;
        code_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(10ms);
    }
    return code_;
  }
  void Signal(int sig) {
    if (!done_) kill(pid_, sig);
  }
  bool Running() {
    Wait(0ms);
    return !done_;
  }
  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }
  // Waits until a line of the output has the prefix; the rest of that line.
  std::string WaitFor(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const std::string rest = After(Out(), prefix);
      if (!rest.empty()) return rest;
      std::this_thread::sleep_for(20ms);
    }
    return {};
  }
  // Waits until the error output has the text; false when it did not come in time.
  bool WaitForErr(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // The rest of the first complete line that has the prefix; empty when none.
  static std::string After(const std::string& text, const std::string& prefix) {
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return {};
    const size_t from = at + prefix.size();
    const size_t eol = text.find('\n', from);
    return eol == std::string::npos ? std::string() : text.substr(from, eol - from);
  }

 private:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path out_, err_;
  pid_t pid_ = -1;
  bool done_ = false;
  int code_ = -1;
};

// A digest file: one "tick hex-digest" pair per line.
inline std::map<int, std::string> ReadDigests(const fs::path& p) {
  std::map<int, std::string> out;
  std::ifstream in(p);
  int tick;
  std::string d;
  while (in >> tick >> d) out[tick] = d;
  return out;
}

}  // namespace nt
