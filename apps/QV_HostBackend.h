#pragma once
// The battle host's game service: the backend whose matchmaker makes the games. Every login is
// asked of it (POST host/games/<id>/login with the user id and the token; the backend checks the
// token, the host keeps none) and answered with the whole game, checked as a roster game is, or
// a refusal with the backend's reason. A reporting thread tells the backend where the host
// listens and how many games it has in play (POST host/report: at the start, when the count
// changes and at least every report_every), and posts each ended game's tick-end record once
// (POST host/games/<id>/result), trying a failed post again a few times. Every call carries the
// host key as a bearer header; the key is never logged.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "battle/SF_Marbix_GameSource.h"

class QV_HostBackend : public SF_Marbix_GameSource {
 public:
  struct Reply {
    long status = 0;  // 0: no answer; error says why
    std::string body;
    std::string error;
  };
  static constexpr long CONNECT_TIMEOUT_MS = 2000;
  static constexpr long TOTAL_TIMEOUT_MS = 4000;
  static constexpr int RESULT_ATTEMPTS = 4;
  static constexpr int REPORT_EVERY_MS = 5000;

  // base_url: the backend's address, such as "http://127.0.0.1:8080/".
  QV_HostBackend(std::string base_url, std::string host_key);
  ~QV_HostBackend() override;
  QV_HostBackend(const QV_HostBackend&) = delete;
  QV_HostBackend& operator=(const QV_HostBackend&) = delete;

  long connect_timeout_ms = CONNECT_TIMEOUT_MS;
  long total_timeout_ms = TOTAL_TIMEOUT_MS;
  std::chrono::milliseconds retry_delay{500};
  std::chrono::milliseconds report_every{REPORT_EVERY_MS};
  // The program's output lines ("game <id> result posted"), from the reporting thread.
  std::function<void(const std::string& line)> dlg_Print;

  Verdict Check_Login(const std::string& game_id, const std::string& user_id, const std::string& token) override;
  bool Slow() const override { return true; }
  // Queued for the reporting thread; posted even when the thread starts later or is stopping.
  void OnGameEnd(const std::string& game_id, const std::string& result_json) override;

  // Starts the reporting thread: relay_addr ("HOST:PORT") and the count of games in play, which
  // games() gives (called on that thread, every tenth of a second).
  void Start(const std::string& relay_addr, std::function<size_t()> games);
  // Posts the results still queued, then ends the thread. Safe to repeat.
  void Stop();
  size_t Results_Posted() const;

  // One POST of a JSON body to base_url + path.
  Reply Post(const std::string& path, const std::string& json_body) const;
  // A game id as one path segment: letters, digits, '-' and '_' kept, every other byte %XX.
  static std::string PathSegment(const std::string& s);

 private:
  struct Result {
    std::string game_id, json;
  };
  void Run();
  void Post_Result(const Result& r);
  bool Report(size_t games, bool log_failure);

  std::string base_, key_, relay_addr_;
  std::function<size_t()> games_;
  mutable std::mutex mtx_;
  std::condition_variable cv_;
  std::deque<Result> results_;
  size_t posted_ = 0;
  bool stop_ = false;
  std::thread thread_;
};
