#pragma once
// The command line of the host and the client programs: one table of options gives both the
// parsing and the usage text, and every bad value gets its own message naming the option.
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

struct QV_AppOption {
  std::string name;   // "--port"
  std::string value;  // "N"; empty for a switch
  std::string def;    // the default as the usage shows it ("0: a free one", "off", "required")
  std::string help;
};

class QV_AppOptions {
 public:
  QV_AppOptions(std::string prog, std::string synopsis, std::vector<QV_AppOption> table)
      : prog_(std::move(prog)), synopsis_(std::move(synopsis)), table_(std::move(table)) {
    table_.push_back({"--help", "", "", "print this text and exit"});
  }

  // Reads argv into the values by option name (a switch maps to ""); false with the message in
  // Error() on an unknown option or one missing its value.
  bool Parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      const QV_AppOption* o = Find(a);
      if (!o) return Fail(a + ": unknown option");
      if (o->value.empty()) {
        values_[a] = "";
        continue;
      }
      // A value never starts with "--": "--port --verbose" lacks the port rather than taking one.
      if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
        return Fail(a + ": missing its value " + o->value);
      values_[a] = argv[++i];
    }
    return true;
  }

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
  }

  // A whole decimal integer in [lo, hi]; `what` names the range in the message.
  bool Integer(const std::string& name, long lo, long hi, const std::string& what, long& out) {
    return !Has(name) || Integer(name, Get(name), lo, hi, what, out);
  }
  // The same for a part of an option's value; `label` leads the message.
  bool Integer(const std::string& label, const std::string& v, long lo, long hi, const std::string& what,
               long& out) {
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || v[0] == ' ' || errno == ERANGE || n < lo || n > hi)
      return Fail(label + " " + v + ": " + what + " (" + std::to_string(lo) + "-" + std::to_string(hi) + ")");
    out = n;
    return true;
  }

  // A time scale: a finite number above 0, at most `hi`.
  bool Scale(const std::string& name, double hi, double& out) {
    if (!Has(name)) return true;
    const std::string v = Get(name);
    char* end = nullptr;
    const double x = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || !std::isfinite(x) || !(x > 0) || x > hi)
      return Fail(name + " " + v + ": not a positive number (at most " + Number(hi) + ")");
    out = x;
    return true;
  }

  // "MIN-MAX" milliseconds, MIN <= MAX.
  bool Range(const std::string& name, int& lo, int& hi) {
    if (!Has(name)) return true;
    const std::string v = Get(name);
    const size_t dash = v.find('-');
    auto digits = [](const std::string& s) {
      if (s.empty() || s.size() > 6) return false;
      for (char c : s)
        if (c < '0' || c > '9') return false;
      return true;
    };
    const std::string a = dash == std::string::npos ? v : v.substr(0, dash);
    const std::string b = dash == std::string::npos ? "" : v.substr(dash + 1);
    if (!digits(a) || !digits(b) || std::stoi(a) > std::stoi(b))
      return Fail(name + " " + v + ": not MIN-MAX (milliseconds, MIN at most MAX)");
    lo = std::stoi(a);
    hi = std::stoi(b);
    return true;
  }

  // The first address the resolver gives for `host`, as numbers; false with the resolver's reason.
  bool Resolve(const std::string& name, const std::string& host, std::string& numeric) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (rc != 0 || !res) return Fail(name + " " + host + ": cannot resolve: " + gai_strerror(rc));
    char buf[NI_MAXHOST] = {};
    const int rc2 = getnameinfo(res->ai_addr, res->ai_addrlen, buf, sizeof buf, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(res);
    if (rc2 != 0) return Fail(name + " " + host + ": cannot resolve: " + gai_strerror(rc2));
    numeric = buf;
    return true;
  }

  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  const std::string& Error() const { return error_; }

  // The message of a bad command line, on stderr; the exit code of one.
  int Refuse() const {
    std::fprintf(stderr, "%s: %s\n%s --help lists the options\n", prog_.c_str(), error_.c_str(), prog_.c_str());
    return 2;
  }

  // One line per option with its default.
  void PrintUsage(std::FILE* to) const {
    std::fprintf(to, "usage: %s %s\n", prog_.c_str(), synopsis_.c_str());
    size_t w = 0;
    for (const auto& o : table_) w = std::max(w, Left(o).size());
    for (const auto& o : table_) {
      std::string line = "  " + Left(o);
      line.append(w - Left(o).size() + 2, ' ');
      line += o.help;
      if (!o.def.empty()) line += " (" + (o.def == "required" ? o.def : "default " + o.def) + ")";
      std::fprintf(to, "%s\n", line.c_str());
    }
  }

 private:
  const QV_AppOption* Find(const std::string& name) const {
    for (const auto& o : table_)
      if (o.name == name) return &o;
    return nullptr;
  }
  static std::string Left(const QV_AppOption& o) { return o.value.empty() ? o.name : o.name + " " + o.value; }
  static std::string Number(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
  }

  std::string prog_, synopsis_, error_;
  std::vector<QV_AppOption> table_;
  std::map<std::string, std::string> values_;
};
