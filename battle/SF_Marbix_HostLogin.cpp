#include "battle/SF_Marbix_HostLogin.h"

#include <climits>
#include <memory>

#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Marbix_NetInst.h"
#include "battle/SF_Marbix_Records.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Connect.h"

using G = QV_SFW_Global;

namespace {

// Before the start record went out a game still takes (and lets go of) participants.
bool BeforeStart(const QV_SFW_Inst& inst) {
  return inst.state == QV_SFW_INST_STATE::Wait_User || inst.state == QV_SFW_INST_STATE::Start ||
         inst.state == QV_SFW_INST_STATE::None;
}

std::string GameID(const QV_SFW_Inst& inst) {
  return inst.qv_SN_Data_InstInit ? inst.qv_SN_Data_InstInit->GamePlayGUID : std::string();
}

}  // namespace

bool SF_Marbix_HostLogin::Refuse(QV_SN_ConnectBase* conn, const std::string& why, QV_SN_CLOSE_REASON code) {
  // Str_Inf names the user and the game but never the ticket; the close carries a fixed text.
  G::LogMsg(true, "LoginUser : refused, " + why + " : " + (conn->loginData ? conn->loginData->Str_Inf() : ""));
  conn->TryClose(code);
  return false;
}

size_t SF_Marbix_HostLogin::GamesCreated() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return created_.size();
}

size_t SF_Marbix_HostLogin::GamesAbandoned() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return abandoned_.size();
}

bool SF_Marbix_HostLogin::Leave_BeforeStart(QV_SN_ConnectBase* conn, QV_SFW_Inst* inst) {
  if (!conn || !inst || !BeforeStart(*inst) || inst->Get_EndInstReturn()) return false;
  std::lock_guard<std::recursive_mutex> ilock(inst->obj_lock);
  QV_SN_HostPlayer* p = conn->par_host_player;
  if (!p) return false;
  const int32_t host_num = p->host_num;  // read first: TryRemove returns the player to its pool
  if (!inst->qv_SN_HostPlayerMng->TryRemove(conn)) return false;
  if (auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get())) {
    auto& infs = init->lt_SF_User_Game_Inf;
    std::erase_if(infs, [host_num](const auto& inf) { return !inf || inf->host_num == host_num; });
  }
  G::LogMsg(false, "LoginUser : host " + std::to_string(host_num) + " left game " + GameID(*inst) +
                       " before its start; the place is free again");
  return true;
}

size_t SF_Marbix_HostLogin::Abandon_Waiting(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mtx_);
  size_t n = 0;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (now - it->second < wait_timeout) {
      ++it;
      continue;
    }
    const std::string id = it->first;
    it = waiting_.erase(it);
    QV_SFW_Inst* inst = nullptr;
    {
      std::lock_guard<std::recursive_mutex> glock(G::lock_obj);
      if (G::qv_SFW_InstMng) inst = G::qv_SFW_InstMng->Find_Inst(id);
    }
    // Games are made only under mtx_: the instance found is still this game's, or has ended.
    if (!inst) continue;
    std::lock_guard<std::recursive_mutex> ilock(inst->obj_lock);
    if (!BeforeStart(*inst) || inst->Get_EndInstReturn() || GameID(*inst) != id) continue;
    abandoned_.insert(id);
    for (QV_SN_HostPlayer* p : inst->qv_SN_HostPlayerMng->ListHostPlayer())
      if (p->connect) p->connect->TryClose(QV_SN_CLOSE_REASON::GameAbandoned);
    inst->Set_EndInstReturn(true);
    G::LogMsg(true, "game " + id + " : abandoned, its players were not all in after " +
                        std::to_string(wait_timeout.count()) + " ms");
    ++n;
  }
  return n;
}

SF_Marbix_HostLogin::~SF_Marbix_HostLogin() { Stop(); }

bool SF_Marbix_HostLogin::LoginUser(QV_SN_ConnectBase* conn) {
  if (!conn) return false;
  using R = QV_SN_CLOSE_REASON;
  if (!conn->loginData) return Refuse(conn, "no login record", R::NotParticipant);
  SF_Marbix_RosterSource by_roster;
  by_roster.roster = roster;
  SF_Marbix_GameSource* src = source ? source : roster ? &by_roster : nullptr;
  if (!src) return Refuse(conn, "no roster", R::UnknownGame);
  const QV_SN_Data_LoginBase& login = *conn->loginData;
  if (!src->Slow())
    return Enter(conn, login.GamePlayGUID, login.user_id, src->Check_Login(login.GamePlayGUID, login.user_id, login.token),
                 false);
  {
    std::lock_guard<std::mutex> lock(check_mtx_);
    if (stopping_) return Refuse(conn, "host stopping", R::HostStopping);
    // Set before the check can start: until it is done the network thread leaves the
    // connection's player alone and drops a second login.
    conn->login_pending = true;
    checks_.push_back({conn, login.GamePlayGUID, login.user_id, login.token});
    while (check_threads_.size() < static_cast<size_t>(CHECK_THREADS))
      check_threads_.emplace_back([this] { Check_Loop(); });
  }
  check_cv_.notify_one();
  return false;
}

void SF_Marbix_HostLogin::Check_Loop() {
  for (;;) {
    Check c;
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(check_mtx_);
      check_cv_.wait(lock, [this] { return stopping_ || !checks_.empty(); });
      if (checks_.empty()) return;
      c = std::move(checks_.front());
      checks_.pop_front();
      ++checking_;
      stopping = stopping_;
    }
    if (stopping) {
      Refuse(c.conn, "host stopping", QV_SN_CLOSE_REASON::HostStopping);
    } else if (c.conn->connect_closed) {
      // Gone while queued (a login time-out, say): the source is not asked.
      Refuse(c.conn, "left while the login was checked", QV_SN_CLOSE_REASON::GameEnded);
    } else {
      // Only a set source is slow.
      SF_Marbix_GameSource::Verdict v = source->Check_Login(c.game_id, c.user_id, c.token);
      c.token.clear();
      Enter(c.conn, c.game_id, c.user_id, v, true);
    }
    // After Enter wrote the connection's player: the network thread may read it from here on.
    c.conn->login_pending = false;
    {
      std::lock_guard<std::mutex> lock(check_mtx_);
      --checking_;
    }
    idle_cv_.notify_all();
  }
}

void SF_Marbix_HostLogin::Wait_Checks() {
  std::unique_lock<std::mutex> lock(check_mtx_);
  idle_cv_.wait(lock, [this] { return checks_.empty() && checking_ == 0; });
}

void SF_Marbix_HostLogin::Stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(check_mtx_);
    stopping_ = true;
    threads.swap(check_threads_);
  }
  check_cv_.notify_all();
  for (std::thread& t : threads) t.join();
}

void SF_Marbix_HostLogin::Game_End(const std::string& game_id, const std::string& result_json) {
  {
    // Not mtx_: the game's worker holds the game's lock here, which a login takes under mtx_.
    std::lock_guard<std::mutex> lock(end_mtx_);
    if (!made_.count(game_id) || !ended_.insert(game_id).second) return;
  }
  if (source) source->OnGameEnd(game_id, result_json);
}

bool SF_Marbix_HostLogin::Enter(QV_SN_ConnectBase* conn, const std::string& game_id, const std::string& user_id,
                                const SF_Marbix_GameSource::Verdict& verdict, bool off_thread) {
  using R = QV_SN_CLOSE_REASON;
  if (!verdict.ok) return Refuse(conn, verdict.why, verdict.code);
  // The source answers for this game and this participant, or the login is not let through.
  const SF_Marbix_Roster::Game& game = verdict.game;
  if (game.game_id != game_id) return Refuse(conn, "the game source answered for another game", R::UnknownGame);
  const SF_Marbix_Roster::User* user = nullptr;
  for (const SF_Marbix_Roster::User& u : game.users)
    if (u.user_id == user_id) user = &u;
  if (!user) return Refuse(conn, "user not a participant", R::NotParticipant);
  // Closed while its login was checked: nobody is there to play.
  if (off_thread && conn->connect_closed) return Refuse(conn, "left while the login was checked", R::GameEnded);

  std::lock_guard<std::mutex> lock(mtx_);
  QV_SFW_Inst* inst = nullptr;
  {
    std::lock_guard<std::recursive_mutex> glock(G::lock_obj);
    if (G::qv_SFW_InstMng) inst = G::qv_SFW_InstMng->Find_Inst(game.game_id);
    if (inst && inst->Get_EndInstReturn()) {
      // Ending: its worker has not removed it yet.
      if (abandoned_.count(game.game_id)) return Refuse(conn, "game abandoned", R::GameAbandoned);
      return Refuse(conn, "game already played", R::GameEnded);
    }
    if (!inst) {
      // A game that was played (or abandoned) and removed is not made again.
      if (abandoned_.count(game.game_id)) return Refuse(conn, "game abandoned", R::GameAbandoned);
      if (created_.count(game.game_id)) return Refuse(conn, "game already played", R::GameEnded);
      inst = G::GetPool_Base() ? G::GetPool_Base()->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst) : nullptr;
      auto* init = inst ? dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get()) : nullptr;
      if (!init) return Refuse(conn, "no game instance", R::GameFull);
      init->OnMake();  // the game's own seed and the versions, once, as it is made
      init->GamePlayGUID = game.game_id;
      init->game_MODE = game.game_MODE;
      init->mapID = game.mapID;
      init->lt_SF_User_Game_Inf.clear();
      init->playUserCount = INT32_MAX;  // held until the participant's record is in place
      init->OnCheck_MetaData_Start();
      if (G::qv_SFW_InstMng) G::qv_SFW_InstMng->Add_Inst(inst);
      created_.insert(game.game_id);
      waiting_[game.game_id] = Clock::now();
      std::lock_guard<std::mutex> elock(end_mtx_);
      made_.insert(game.game_id);
    }
  }

  std::lock_guard<std::recursive_mutex> ilock(inst->obj_lock);
  auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get());
  if (!init) return Refuse(conn, "no game instance", R::GameFull);
  if (!BeforeStart(*inst)) return Refuse(conn, "game already started", R::GameFull);
  for (const auto& inf : init->lt_SF_User_Game_Inf)
    if (inf && inf->user_id == user->user_id) return Refuse(conn, "user already in the game", R::GameFull);

  init->playUserCount = INT32_MAX;
  if (!inst->Recv_EnterUser(conn)) {
    Refuse(conn, "no host player", R::GameFull);
    if (inst->qv_SN_HostPlayerMng->UserCount() == 0) inst->Set_EndInstReturn(true);
    return false;
  }
  auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
  inf->host_num = conn->par_host_player ? conn->par_host_player->host_num : 0;
  inf->user_id = user->user_id;
  inf->mmr = user->mmr;
  inf->user_email = user->user_email;
  inf->json_text = user->deck_json;
  init->lt_SF_User_Game_Inf.push_back(std::move(inf));
  G::LogMsg(false, "=====>>>>>> LoginUser : " + std::to_string(conn->par_host_player ? conn->par_host_player->host_num : -1));
  G::LogMsg(false, conn->loginData ? conn->loginData->Str_Inf() : std::string());
  init->OnLogin_User(conn);
  init->playUserCount = SF_Marbix_Roster::PlayerCount(game.game_MODE);
  // Bound now: a close from here on reaches the game's leave. One that came in between did not,
  // so its place is freed here as that leave would.
  if (off_thread && conn->connect_closed && Leave_BeforeStart(conn, inst)) return false;
  conn->logged_in = true;
  // Now the start may run: the last participant in sends every participant its start record.
  init->Check_UserEnter(inst->qv_SN_HostPlayerMng->ListHostPlayer());
  if (!BeforeStart(*inst)) waiting_.erase(game.game_id);
  return true;
}

std::unique_ptr<QV_SC_ClassFactory> SF_Marbix_Host_Global::OnAlloc_ClassFactory_Base() {
  return std::make_unique<QV_SC_ClassFactory_Marbix_Net>();
}

void SF_Marbix_Host_Global::LoginUser(QV_SN_ConnectBase* connectBase) {
  if (hostLogin) {
    hostLogin->LoginUser(connectBase);
    return;
  }
  G::LogMsg(true, "LoginUser : refused, no roster");
  if (connectBase) connectBase->TryClose(QV_SN_CLOSE_REASON::UnknownGame);
}

void SF_Marbix_Host_Global::Ensure() {
  static std::once_flag once;
  std::call_once(once, [] {
    static SF_Marbix_Host_Global global;
    global.Init();
  });
}
