/*
 * Escapes text for one-line logging and limits error lines per second. Admit counts under the
 * mutex, while the current limit is kept per thread and each Scope restores the one before it, so
 * scopes can nest.
 */
#include "syncframe/QV_SN_LogText.h"

namespace {
thread_local QV_SN_LogLimit* t_current = nullptr;
}

std::string QV_SN_EscapeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A plain char may be signed: bytes from 0x80 up would then test below 0x20 and be escaped. As
    // unsigned they pass unchanged, while 0x1b becomes \x1b.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// The caller holds mtx_. Reporting resets held_, so no held line is reported twice; total_ keeps
// counting.
std::string QV_SN_LogLimit::Summary_Locked() {
  if (held_ == 0) return {};
  std::string s = std::to_string(held_) + " more error lines of " + who + " held back";
  held_ = 0;
  return s;
}

bool QV_SN_LogLimit::Admit(RealClock::time_point now, std::string& summary) {
  std::lock_guard<std::mutex> lock(mtx_);
  if (in_window_ == 0 || now - window_start_ >= std::chrono::seconds(1)) {
    summary = Summary_Locked();
    window_start_ = now;
    in_window_ = 0;
  }
  if (in_window_ < MAX_LINES) {
    ++in_window_;
    return true;
  }
  ++held_;
  ++total_;
  return false;
}

std::string QV_SN_LogLimit::Flush() {
  std::lock_guard<std::mutex> lock(mtx_);
  return Summary_Locked();
}

int64_t QV_SN_LogLimit::Suppressed() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return total_;
}

QV_SN_LogLimit* QV_SN_LogLimit::Current() { return t_current; }

QV_SN_LogLimit::Scope::Scope(QV_SN_LogLimit* limit) : saved_(t_current) { t_current = limit; }

QV_SN_LogLimit::Scope::~Scope() { t_current = saved_; }
