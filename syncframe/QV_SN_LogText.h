#pragma once
// What a peer sent, made safe for the host's log: its text with control characters escaped, and a
// per-connection limit on the error lines its records cause.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// The text with backslash, control characters and DEL escaped (\n, \r, \t, \\, \xNN): one log
// line stays one line, and an escaped text never reads as another.
std::string QV_SN_EscapeText(std::string_view text);

// Lets the first MAX_LINES error lines of each second through, counts the rest and reports the
// count with the next line let through (or on Flush).
class QV_SN_LogLimit {
 public:
  using RealClock = std::chrono::steady_clock;
  static constexpr int32_t MAX_LINES = 5;

  std::string who = "a connection";

  // True when the line may be logged; summary gets the line about the lines held back before it.
  bool Admit(RealClock::time_point now, std::string& summary);
  // The line about lines held back and not yet reported; empty when there are none.
  std::string Flush();
  int64_t Suppressed() const;

  // The limit of the connection whose received data this thread handles now, if any.
  static QV_SN_LogLimit* Current();

  // Makes the limit current on this thread for the scope.
  class Scope {
   public:
    explicit Scope(QV_SN_LogLimit* limit);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    QV_SN_LogLimit* saved_;
  };

 private:
  std::string Summary_Locked();

  mutable std::mutex mtx_;
  RealClock::time_point window_start_{};
  int32_t in_window_ = 0;
  int64_t held_ = 0;   // not yet reported
  int64_t total_ = 0;  // held back in all
};
