/*
 * Runs the Node.js backend as a child process and talks to it over HTTP. The constructor forks,
 * then reads the child's standard output until the ready line gives the base address; an empty
 * base address means it did not start. The sign-in and user calls append their paths to that
 * address, so they need a started backend. Stop ends and reaps the child, and the destructor calls
 * it too.
 */
#include "local_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/QV_Resources.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr char kReady[] = "backend listening ";

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool LocalBackend::NodeFound() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // Looks through PATH as execvp will later do; empty entries are skipped.
    if (!dir.empty() && access((fs::path(dir) / "node").c_str(), X_OK) == 0) return true;
  }
  return false;
}

fs::path LocalBackend::Dir() { return fs::path(QV_Resources::Root()).parent_path() / "tests" / "peers" / "backend"; }

std::string LocalBackend::SamplePassword(const std::string& email) {
  // With exceptions off, a missing or broken seed file gives a discarded value, which fails the
  // object test and ends in an empty password.
  const auto seed = nlohmann::json::parse(ReadFile(Dir() / "seed.json"), nullptr, false);
  if (!seed.is_object() || !seed.contains("accounts")) return {};
  for (const auto& a : seed["accounts"]) {
    if (a.value("email", "") == email) return a.value("password", "");
  }
  return {};
}

std::vector<LocalBackend::HostKey> LocalBackend::WriteHostsFile(const fs::path& file, const std::vector<std::string>& names) {
  std::vector<HostKey> hosts;
  nlohmann::json doc = {{"hosts", nlohmann::json::array()}};
  std::ifstream random("/dev/urandom", std::ios::binary);
  for (const std::string& name : names) {
    unsigned char bytes[24] = {};
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    std::string key;
    // Each byte becomes two hex digits, high half first: 0xa7 gives "a7", so 24 bytes make a
    // 48-character key.
    for (unsigned char b : bytes) key += "0123456789abcdef"[b >> 4], key += "0123456789abcdef"[b & 15];
    hosts.push_back({name, key});
    doc["hosts"].push_back({{"name", name}, {"key", key}});
  }
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  const std::string text = doc.dump(1);
  // A short write counts as failure, and the caller then gets no hosts at all.
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok ? hosts : std::vector<HostKey>{};
}

LocalBackend::LocalBackend(const fs::path& data_dir, const std::vector<std::string>& extra_args)
    : log_(data_dir / "backend.log") {
  // The folder must exist before the log file in it is opened.
  fs::create_directories(data_dir);
  // Everything the child needs is made before fork: after it only exec-safe calls run.
  std::vector<std::string> args = {"node", Dir().string(), "--port", "0", "--host", "127.0.0.1",
                                   "--data", data_dir.string()};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change until the exec.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the new program; the copies dup2 makes
  // on 1 and 2 do not carry the flag and stay open.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  const int err = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no backend behind
    dup2(pipe_fds[1], 1);
    if (err >= 0) dup2(err, 2);
    execvp(argv[0], argv.data());
    // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  // While the parent held the write end, a dead child would never show as end of file in the read
  // below.
  close(pipe_fds[1]);
  if (err >= 0) close(err);
  out_ = pipe_fds[0];
  if (pid_ < 0) return;

  std::string line;
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left <= 0ms) return;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted wait goes back to the deadline check, which decides whether to
    // give up.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return;  // it ended without saying where it listens
    line.append(buf, static_cast<size_t>(n));
  }
  line.resize(line.find('\n'));
  // sizeof counts the closing zero, so 19 - 1 = 18 characters are cut and the rest of the line is
  // the address.
  if (line.rfind(kReady, 0) == 0) base_ = line.substr(sizeof kReady - 1);
}

LocalBackend::~LocalBackend() { Stop(); }

// May be called again: the first call resets pid_ and out_, so a later one does nothing and
// returns -1.
int LocalBackend::Stop() {
  int code = -1;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + 5s;
    int st = 0;
    pid_t r = 0;
    while ((r = waitpid(pid_, &st, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    if (r == pid_) {
      // A child ended by the signal itself has no exit code and also gives -1.
      code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    } else {
      kill(pid_, SIGKILL);
      // Waits once more so that the killed child is reaped and leaves no zombie.
      waitpid(pid_, &st, 0);
    }
    pid_ = -1;
  }
  if (out_ >= 0) close(out_);
  out_ = -1;
  base_.clear();
  return code;
}

std::string LocalBackend::Log() const { return ReadFile(log_); }

namespace {

size_t AppendBody(char* p, size_t size, size_t n, void* out) {
  // Returning fewer bytes than were offered would make curl abort the transfer.
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}

}  // namespace

std::string LocalBackend::SignIn(const std::string& email) const {
  CURL* c = curl_easy_init();
  char* e = curl_easy_escape(c, email.c_str(), 0);
  // Escaping keeps characters such as & or + in a password from breaking the form; length 0 lets
  // curl measure the string.
  char* p = curl_easy_escape(c, SamplePassword(email).c_str(), 0);
  const std::string form = std::string("email=") + e + "&password=" + p;
  curl_free(e);
  curl_free(p);
  const std::string url = base_ + "auth/signin";
  std::string body;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
  // Makes the request a POST. curl does not copy the form, so it must live until the transfer is
  // over.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  // The result is not looked at: a failed transfer leaves no complete JSON, and the token comes
  // out empty.
  curl_easy_perform(c);
  curl_easy_cleanup(c);
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  return j.is_object() ? j.value("accessToken", "") : "";
}

nlohmann::json LocalBackend::Me(const std::string& token) const {
  CURL* c = curl_easy_init();
  std::string text;
  const std::string url = base_ + "user/me", auth = "Authorization: Bearer " + token;
  curl_slist* headers = curl_slist_append(nullptr, auth.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
  curl_easy_perform(c);
  // curl only borrows the header list, so it is freed after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return nlohmann::json::parse(text, nullptr, false);
}
