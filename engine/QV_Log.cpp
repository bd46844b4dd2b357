/*
 * Sends each log line to one sink and then to the listeners, and lets captures record lines by
 * standing in as the sink. Write() copies the sink under its mutex and calls it unlocked, then
 * Notify() runs the listeners under their own recursive lock. The first live capture installs a
 * sink that leads to QV_LogCaptureChain::Dispatch(), and the last one to end puts the earlier sink
 * back.
 */
#include "engine/QV_Log.h"

#include <cstdio>
#include <utility>

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
QV_Log::Sink& CurrentSink() {
  // Empty means that Write() prints to standard error.
  static QV_Log::Sink sink;
  return sink;
}
// Recursive: a listener that logs on its own thread reaches the listeners again, not a deadlock.
struct Listeners {
  std::recursive_mutex mtx;
  std::vector<std::pair<int, QV_Log::Listener>> list;
  int next = 1;
};
Listeners& TheListeners() {
  static Listeners l;
  return l;
}
void Notify(QV_LogLevel level, const std::string& line) {
  Listeners& l = TheListeners();
  // Held during the calls, so RemoveListener() on another thread returns only after a running
  // notification has finished.
  std::lock_guard<std::recursive_mutex> lock(l.mtx);
  if (l.list.empty()) return;
  const auto copy = l.list;  // a listener may remove itself
  for (const auto& [id, fn] : copy) fn(level, line);
}
}  // namespace

int QV_Log::AddListener(Listener listener) {
  Listeners& l = TheListeners();
  std::lock_guard<std::recursive_mutex> lock(l.mtx);
  const int id = l.next++;
  l.list.emplace_back(id, std::move(listener));
  return id;
}

void QV_Log::RemoveListener(int id) {
  Listeners& l = TheListeners();
  std::lock_guard<std::recursive_mutex> lock(l.mtx);
  std::erase_if(l.list, [id](const auto& e) { return e.first == id; });
}

const char* QV_LogLevelName(QV_LogLevel level) {
  switch (level) {
    case QV_LogLevel::Info: return "info";
    case QV_LogLevel::Warning: return "warning";
    case QV_LogLevel::Error: return "error";
  }
  return "?";
}

void QV_Log::Write(QV_LogLevel level, std::string_view text) {
  std::string line(text);
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The copy lets the sink run without the mutex, so a sink may itself call SetSink() without a
    // deadlock.
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, line);
  } else {
    std::lock_guard<std::mutex> lock(SinkMutex());
    std::fprintf(stderr, "[%s] %s\n", QV_LogLevelName(level), line.c_str());
  }
  Notify(level, line);
}

QV_Log::Sink QV_Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

// The live captures, oldest first, and the sink they stand in front of.
struct QV_LogCaptureChain {
  static QV_LogCaptureChain& Get() {
    static QV_LogCaptureChain c;
    return c;
  }
  // Guards live and below. The capture constructor and destructor take it before the sink mutex,
  // so Write() must not hold the sink mutex when it calls Dispatch().
  std::mutex mtx;
  std::vector<QV_LogCapture*> live;
  QV_Log::Sink below;

  void Dispatch(QV_LogLevel level, const std::string& text) {
    QV_Log::Sink pass_on;
    {
      std::lock_guard<std::mutex> lock(mtx);
      for (auto it = live.rbegin(); it != live.rend(); ++it) {
        (*it)->Append(level, text);
        // If an older capture forwards and the newest does not, a line stops at the newest; if
        // both forward, it reaches both and then below.
        if (!(*it)->forward_) return;
      }
      // Copied so that the older sink runs after the lock is released and may log again.
      pass_on = below;
    }
    if (pass_on) pass_on(level, text);
    else std::fprintf(stderr, "[%s] %s\n", QV_LogLevelName(level), text.c_str());
  }
};

QV_LogCapture::QV_LogCapture(bool forward) : forward_(forward) {
  QV_LogCaptureChain& c = QV_LogCaptureChain::Get();
  std::lock_guard<std::mutex> lock(c.mtx);
  // Later captures just join the list, since the sink already leads to the chain.
  if (c.live.empty())
    c.below = QV_Log::SetSink([](QV_LogLevel level, const std::string& text) { QV_LogCaptureChain::Get().Dispatch(level, text); });
  c.live.push_back(this);
}

QV_LogCapture::~QV_LogCapture() {
  QV_LogCaptureChain& c = QV_LogCaptureChain::Get();
  std::lock_guard<std::mutex> lock(c.mtx);
  std::erase(c.live, this);
  if (c.live.empty()) QV_Log::SetSink(std::move(c.below));
}

void QV_LogCapture::Append(QV_LogLevel level, const std::string& text) {
  std::lock_guard<std::mutex> lock(mtx_);
  lines_.push_back({level, text});
}

std::vector<QV_LogLine> QV_LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return lines_;
}

bool QV_LogCapture::Contains(std::string_view part) const {
  std::lock_guard<std::mutex> lock(mtx_);
  // An empty part matches every line, so the result is then true unless nothing was captured.
  for (const auto& l : lines_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

bool QV_LogCapture::Contains(QV_LogLevel level, std::string_view part) const {
  std::lock_guard<std::mutex> lock(mtx_);
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

size_t QV_LogCapture::Count(QV_LogLevel level) const {
  std::lock_guard<std::mutex> lock(mtx_);
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.level == level) ++n;
  return n;
}

void QV_LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mtx_);
  lines_.clear();
}
