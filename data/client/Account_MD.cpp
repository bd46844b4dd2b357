/*
 * Keeps one app-wide holder that hooks into the engine log, and offers static helpers around the
 * shared local inventory. OnCreate takes the singleton place and installs a log sink; each line
 * then goes to the earlier sink first, and error lines also go to the error log file. The sink
 * captures the holder, so Release must put the earlier one back before the holder dies.
 */
#include "data/client/Account_MD.h"

#include <cstdio>

#include "engine/QV_Clock.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_ResPoolSys.h"

namespace {
// Writing the file logs too (its path, or its failure); those lines must not be copied again.
thread_local bool in_log_copy = false;
}  // namespace

// The attach flag and saved sink stay at their defaults; a copied flag would make the copy's
// destructor replace a sink it never installed.
Account_MD::Account_MD(const Account_MD& o)
    : QV_Component(o),
      use_TEST_deck(o.use_TEST_deck),
      TEST_deck_user_CSV_ORB_ID(o.TEST_deck_user_CSV_ORB_ID),
      sel_game_mode(o.sel_game_mode),
      enteredLobby(o.enteredLobby),
      ingame_result(o.ingame_result),
      ingame_result_class_point(o.ingame_result_class_point),
      ingame_result_gold_point(o.ingame_result_gold_point) {}

Account_MD::~Account_MD() { Release(); }

// Sinks nest: a holder must be released after anything that replaced the log sink after it.
void Account_MD::Release() {
  // The flag makes a repeated call harmless, as when OnDestroy is followed by the destructor. A
  // refused holder never attached, so it restores nothing.
  if (log_attached_) QV_Log::SetSink(std::move(previous_sink_));
  log_attached_ = false;
  if (g == this) g = nullptr;
}

void Account_MD::OnCreate() {
  if (g && g != this) {
    QV_Log::Error("Account_MD : a second holder is refused");
    return;
  }
  g = this;
  // Attaching twice would save this holder's own sink as the previous one, and OnLogLine would
  // then call itself without end.
  if (!log_attached_) {
    previous_sink_ = QV_Log::SetSink([this](QV_LogLevel level, const std::string& text) { OnLogLine(level, text); });
    log_attached_ = true;
  }
  LogFile("Game start : " + QV_Clock::Get().LocalNow().ToString());
}

void Account_MD::OnLogLine(QV_LogLevel level, const std::string& text) {
  if (previous_sink_) previous_sink_(level, text);
  else std::fprintf(stderr, "[%s] %s\n", QV_LogLevelName(level), text.c_str());
  // This test must precede the lock: an error logged while writing re-enters on the same thread,
  // and std::mutex cannot be locked twice by one thread.
  if (level != QV_LogLevel::Error || in_log_copy) return;
  in_log_copy = true;
  {
    std::lock_guard<std::mutex> lock(file_mtx_);
    // The engine log keeps no stack trace, so the line after the message stays empty.
    LogFile(text + "\n");
  }
  in_log_copy = false;
}

bool Account_MD::LogFile(const std::string& msg) { return QV_Engine::FileCreate_WriteLine(ERROR_LOG_FILE, msg, false); }

void Account_MD::TEST_User_Deck() {
  if (!g || !g->use_TEST_deck) return;
  for (size_t i = 0; i < g->TEST_deck_user_CSV_ORB_ID.size(); ++i) {
    const int32_t csv_id = g->TEST_deck_user_CSV_ORB_ID[i];
    _BEADS_HAVE_INF* have = Player_inf.Get_BEADS_HAVE_INF_ByCSV_ID(csv_id);
    if (!have) {
      QV_Log::Error("TEST_User_Deck : no owned orb of row " + std::to_string(csv_id));
      // A skipped id leaves its slot untouched and does not shift the others: if the second of
      // three is not owned, slots 0 and 2 are set.
      continue;
    }
    Player_inf.Eq_BeadsDeck(0, have->InstID, static_cast<int32_t>(i), false);
  }
}

QV_GameObject* Account_MD::LoadInst_BeadsAni(int32_t beads_ID) {
  return QV_ResPoolSys::Inst_Obj("beads_ani/" + std::to_string(beads_ID), false);
}

// Returned by value and not added to Player_inf.
_BEADS_HAVE_INF Account_MD::MakeTemp_HaveBeads(int32_t instID, int32_t csv_id) {
  _BEADS_HAVE_INF inf;
  inf.InstID = instID;
  inf.CSV_BEAD_ID = csv_id;
  return inf;
}

_EMBLEM_HAVE_INF Account_MD::MakeTemp_HaveEmblem(int32_t instID, int32_t csv_id) {
  _EMBLEM_HAVE_INF inf;
  inf.InstID = instID;
  inf.CSV_EMBLEM_ID = csv_id;
  return inf;
}
