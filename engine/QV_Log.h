#pragma once
// The engine log: information, warning and error lines, sent to one replaceable sink.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class QV_LogLevel { Info, Warning, Error };

const char* QV_LogLevelName(QV_LogLevel level);

struct QV_LogLine {
  QV_LogLevel level;
  std::string text;
};

class QV_Log {
 public:
  using Sink = std::function<void(QV_LogLevel, const std::string&)>;

  static void Info(std::string_view text) { Write(QV_LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(QV_LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(QV_LogLevel::Error, text); }
  static void Write(QV_LogLevel level, std::string_view text);

  // Replaces the sink; an empty sink restores the default (standard error). Returns the previous one.
  static Sink SetSink(Sink sink);

  // Listeners hear every line besides the sink, on the thread that wrote it (an on-screen log
  // view queues them for its frames). Removal waits for a call in flight, so a listener may
  // hold a pointer to its owner. Ids start at 1.
  using Listener = std::function<void(QV_LogLevel, const std::string&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Captures every engine log line while it lives (tests read what was logged). Captures nest: a
// line goes to the newest one, and on to the older ones (and finally to the sink that was set
// before the first) while each passes it on with `forward`. They may end in any order.
class QV_LogCapture {
 public:
  explicit QV_LogCapture(bool forward = false);
  ~QV_LogCapture();
  QV_LogCapture(const QV_LogCapture&) = delete;
  QV_LogCapture& operator=(const QV_LogCapture&) = delete;

  std::vector<QV_LogLine> Lines() const;
  // True when some line of that level (any level for nullptr-like default) contains `part`.
  bool Contains(std::string_view part) const;
  bool Contains(QV_LogLevel level, std::string_view part) const;
  size_t Count(QV_LogLevel level) const;
  void Clear();

 private:
  friend struct QV_LogCaptureChain;
  void Append(QV_LogLevel level, const std::string& text);

  mutable std::mutex mtx_;
  std::vector<QV_LogLine> lines_;
  bool forward_;
};
