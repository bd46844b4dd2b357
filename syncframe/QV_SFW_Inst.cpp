/*
 * Carries one game from set-up to result, as authority on the host and as follower on a client,
 * with both sides moving the world through the same Step_World. On the host
 * State_Server_Init_Start shares the set-up, the last load report starts play, and
 * CheckElapse_OnFrameMove_Server then makes, sends and plays one tick record after another. On a
 * client Recv_TickData_Client stores records and UpdateFrameTime plays them, going back to the
 * newest snapshot when a record comes late. These paths share Tick, the snapshot tick and the play
 * flags. OnAlloc must have run before OnStart, and OnStart before any player is added.
 */
#include "syncframe/QV_SFW_Inst.h"

#include <string>

#include "engine/QV_Clock.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

using G = QV_SFW_Global;

QV_SFW_Inst::QV_SFW_Inst() = default;
QV_SFW_Inst::~QV_SFW_Inst() = default;

int32_t QV_SFW_Inst::OnClassID() { return QV_SC_CLASSID::QV_SFW_Inst; }

// These hooks let a derived game supply its own types. The pool and the tick buffering are used
// without a null check, so their overrides must return an object; an empty logic base, init or
// result is allowed for.
std::unique_ptr<QV_SC_Pool_Inst> QV_SFW_Inst::OnAlloc_QV_SC_Pool_Inst() { return std::make_unique<QV_SC_Pool_Inst>(); }
std::unique_ptr<QV_SN_Data_InstInit> QV_SFW_Inst::OnAlloc_QV_SN_Data_InstInit() {
  return std::make_unique<QV_SN_Data_InstInit>();
}
std::unique_ptr<QV_SN_Data_InstResult> QV_SFW_Inst::OnAlloc_QV_SN_Data_InstResult() {
  return std::make_unique<QV_SN_Data_InstResult>();
}
std::unique_ptr<QV_SF_TickBuffering> QV_SFW_Inst::OnAlloc_QV_SF_TickBuffering() {
  return std::make_unique<QV_SF_TickBuffering>();
}
std::unique_ptr<QV_SN_Data_Inst_Tick_End> QV_SFW_Inst::OnAlloc_QV_SN_Data_Inst_Tick_End() {
  return std::make_unique<QV_SN_Data_Inst_Tick_End>();
}

void QV_SFW_Inst::OnAlloc() {
  qv_SDF_Time = std::make_unique<QV_SDF_Time>();
  qv_SF_TickSyncMng = std::make_unique<QV_SF_TickSyncMng>();
  qv_SF_TickRecvMng = std::make_unique<QV_SF_TickRecvMng>();
  qv_SN_CheckPing = std::make_unique<QV_SN_CheckPing>();
  qv_SF_UserIO = std::make_unique<QV_SF_UserIO>();
  qv_SN_HostPlayerMng = std::make_unique<QV_SN_HostPlayerMng>();
  qv_SFWU_RandomBase = std::make_unique<QV_SFWU_RandomBase>();
  qv_SFWU_PingCheck_Client = std::make_unique<QV_SFWU_PingCheck_Client>();
  qv_SFWU_QueueFunc = std::make_unique<QV_SFWU_QueueFunc>();

  qv_SN_Data_InstInit = OnAlloc_QV_SN_Data_InstInit();
  qv_SN_Data_InstResult = OnAlloc_QV_SN_Data_InstResult();
  qv_SN_Data_Inst_Tick_End = OnAlloc_QV_SN_Data_Inst_Tick_End();

  // The logic base gets par_inst before its own OnAlloc, so that it can reach the instance there.
  // On a first allocation the pool and the tick buffering do not exist yet at this point.
  qv_SF_LogicBase = OnAlloc_QV_SF_LogicBase();
  if (qv_SF_LogicBase) {
    qv_SF_LogicBase->par_inst = this;
    qv_SF_LogicBase->OnAlloc();
  }
  qV_SC_Pool_Inst = OnAlloc_QV_SC_Pool_Inst();
  qV_SC_Pool_Inst->OnInit(this);
  qv_SF_TickBuffering = OnAlloc_QV_SF_TickBuffering();

  if (qv_SF_LogicBase) qv_SF_LogicBase->par_inst = this;
  qv_SF_TickBuffering->par_inst = this;
  qv_SF_UserIO->par_inst = this;
  qv_SN_HostPlayerMng->par_inst = this;
  qv_SF_TickSyncMng->par_inst = this;
  qv_SF_TickRecvMng->par_inst = this;
  qv_SN_CheckPing->par_inst = this;
  if (qv_SN_Data_InstInit) qv_SN_Data_InstInit->par_inst = this;
  if (qv_SN_Data_InstResult) qv_SN_Data_InstResult->instInit = qv_SN_Data_InstInit.get();
}

void QV_SFW_Inst::OnStart() {
  // A pooled instance handed out for another game starts from a new world, exactly as a client's
  // new instance does: nothing of the earlier game's logic frame or objects may reach this one.
  if (had_game_) OnAlloc();
  had_game_ = true;
  state = QV_SFW_INST_STATE::None;
  loadCompleteUser_Count = 0;
  elapseTimeMS_total = 0;
  elapseTimeMS_cur = 0;
  Tick = 0;
  IsTickPrc_able = false;
  tickPlay = false;
  tickPlay_Server = false;
  endInstReturn = false;
  // The instance manager counts its holds when the game is added, so the start must come before
  // that; a reset afterwards would lose the count.
  mng_holders = 0;
  mng_cleared = false;
  TICK_SAVE_SNAP = -1;
  Tick_Server_CheckElapse = -1;
  rollback_count_ = 0;
  stall_inc_id_ = -1;
  stall_from_tick_ = 0;
  qv_SN_HostPlayer = nullptr;
  if (qv_SN_Data_InstInit) {
    qv_SN_Data_InstInit->par_inst = this;
    qv_SN_Data_InstInit->OnStart();
  }
  if (qv_SN_Data_InstResult) qv_SN_Data_InstResult->OnStart();
  qv_SFWU_PingCheck_Client->OnStart();
  qV_SC_Pool_Inst->OnStart();
  qv_SFWU_QueueFunc->Clear();
  qv_SF_TickSyncMng->Clear();
  qv_SF_TickRecvMng->Clear();
  qv_SN_HostPlayerMng->Clear();
}

void QV_SFW_Inst::Set_Client_ConnectBase(QV_SN_ConnectBase* connectBase) {
  qv_SN_HostPlayerMng->Add_Player(connectBase, true);
  qv_SN_HostPlayer = qv_SN_HostPlayerMng->player_self;
}

void QV_SFW_Inst::Send_Login() {
  if (qv_SN_HostPlayer) qv_SN_HostPlayer->Send_EnterLogin();
}

bool QV_SFW_Inst::Recv_EnterUser(QV_SN_ConnectBase* connectBase) {
  if (!connectBase) return false;
  connectBase->SetInst(this);
  if (!qv_SN_HostPlayerMng->Add_Player(connectBase, false)) {
    connectBase->SetInst(nullptr);
    return false;
  }
  if (qv_SN_Data_InstInit) qv_SN_Data_InstInit->Check_UserEnter(qv_SN_HostPlayerMng->ListHostPlayer());
  return true;
}

// Sends the filled init to the connected players, then applies the same data here through
// OnRecv_QV_SN_Data_InstInit, so that host and clients build the world along one path.
void QV_SFW_Inst::State_Server_Init_Start() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  // A later login must not send the init again and re-seed a running game.
  if (state == QV_SFW_INST_STATE::Init_Start || state == QV_SFW_INST_STATE::Tick_Start) return;
  state = QV_SFW_INST_STATE::Init_Start;
  if (!qv_SN_Data_InstInit) return;
  qv_SN_Data_InstInit->OnFillData();
  const std::vector<int32_t> hosts = qv_SN_HostPlayerMng->ListHostNum();
  for (QV_SN_HostPlayer* p : qv_SN_HostPlayerMng->ListHostPlayer())
    if (p->connect) p->Send_InstInit(hosts, *qv_SN_Data_InstInit);
  OnRecv_QV_SN_Data_InstInit();
}

// The order matters: the players come first, then the random table from the shared seed, then the
// init's player set-up and Load_LogicFrame, so that whatever these draw from the table is the same
// for every participant.
void QV_SFW_Inst::OnRecv_QV_SN_Data_InstInit() {
  QV_SN_Data_InstInit* init = qv_SN_Data_InstInit.get();
  if (!init) return;
  init->par_inst = this;
  if (qv_SN_Data_InstResult) qv_SN_Data_InstResult->instInit = init;
  if (!G::MAIN_HOST) {
    if (G::PLAY_RECORD_MODE == 2) {
      if (QV_TextReader* r = G::OnRecordMode_LoadFileName()) init->OnReadText(*r);
    }
    for (int32_t h : init->lt_host_num) {
      qv_SN_HostPlayerMng->Add_Player(h);
      G::LogMsg(false, "game room host :list :" + std::to_string(h));
    }
    qv_SN_HostPlayerMng->Set_SelfPlayer(init->host_self_num);
    G::LogMsg(false, "game room host_self_num:" + std::to_string(init->host_self_num));
  }
  qv_SFWU_RandomBase->SetSeed(init->RandomSeed);
  qv_SFWU_RandomBase->Generate();
  if (G::LOCAL_TEST) init->OnLocalTest_Init();
  init->OnRecv_QV_SN_Data_InstInit_HostPlayer_Init();
  if (qv_SF_LogicBase) qv_SF_LogicBase->Load_LogicFrame();
  if (!G::MAIN_HOST && !G::LOCAL_TEST && qv_SN_HostPlayer && qv_SN_HostPlayer->connect)
    qv_SN_HostPlayer->Send_LoadComplete();
  if (G::PLAY_RECORD_MODE == 1) {
    if (QV_TextWriter* w = G::OnRecordMode_GetWriter()) init->OnWriteText(*w);
  }
}

// Play starts with the report that makes the count equal to the number of players: with three
// players the first two calls return false, and the third tells everyone to start and then starts
// the host's own frame.
bool QV_SFW_Inst::OnRecv_ClientLoadComplete() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  ++loadCompleteUser_Count;
  if (loadCompleteUser_Count != qv_SN_HostPlayerMng->UserCount()) return false;
  state = QV_SFW_INST_STATE::Tick_Start;
  for (QV_SN_HostPlayer* p : qv_SN_HostPlayerMng->ListHostPlayer()) p->Send_Inst_Tick_Start();
  Start_LogicFrame();
  return true;
}

// Only a flag changes, because the world may call this in the middle of Step_World;
// OnFrameMove_Server notices it after the step and sends the result. A local test has no host to
// send the end, so it marks the end as received itself.
void QV_SFW_Inst::OnEndTickPlay() {
  tickPlay_Server = false;
  if (G::LOCAL_TEST) OnEndTickPlay_RecvResult();
}

void QV_SFW_Inst::OnLastFrame_Recv(QV_SN_BaseData& data) {
  if (auto* last = dynamic_cast<QV_SN_Data_Inst_Tick_LastFrame*>(&data))
    qv_SF_TickBuffering->lastFrameTick = last->lastFrame;
}

void QV_SFW_Inst::OnEndTickPlay_RecvResult() { qv_SF_TickBuffering->recv_endTick = true; }

void QV_SFW_Inst::OnClient_Start_LocalTest() {
  state = QV_SFW_INST_STATE::Wait_User;
  OnRecv_QV_SN_Data_InstInit();
}

// The last player to leave only raises endInstReturn. The worker that holds the game sees it on a
// pass, clears the game and lets it go.
void QV_SFW_Inst::OnServer_OnDisConnect(QV_SN_ConnectBase* connectBase) {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  qv_SN_HostPlayerMng->TryRemove(connectBase);
  if (qv_SN_HostPlayerMng->UserCount() == 0) endInstReturn = true;
}

void QV_SFW_Inst::Clear_All() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  qv_SF_TickBuffering->tick_data_Snap = nullptr;
  qv_SF_TickSyncMng->OnEnd();
  qv_SF_TickRecvMng->OnEnd();
  // The own host player stays known (with its connection) until the next start, so that the
  // result screen can still ask it to disconnect after clearing the game.
  qv_SN_HostPlayerMng->Clear();
  qV_SC_Pool_Inst->EndReturn_Inst_All();
  qV_SC_Pool_Inst->Flush_Returns();
  if (QV_SC_Pool* pool = qV_SC_Pool_Inst->Pool()) pool->Log();
}

void QV_SFW_Inst::Start_LogicFrame() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  state = QV_SFW_INST_STATE::Tick_Start;
  qv_SDF_Time->StartCur();
  tickPlay = true;
  tickPlay_Server = true;
  qv_SF_TickBuffering->tick_data_Snap = nullptr;
  qv_SF_TickSyncMng->Start_LogicFrame();
  qv_SF_TickRecvMng->Start_LogicFrame();
  qv_SF_TickBuffering->OnStart();
  if (qv_SF_LogicBase) qv_SF_LogicBase->Start_LogicFrame();
  // A local test makes every record itself: placeholders would only hide its first inputs.
  if (!G::MAIN_HOST && !G::LOCAL_TEST) {
    qv_SF_TickRecvMng->Recv_TickData_Local_Snap(0, true);
    qv_SF_TickRecvMng->Recv_TickData_Local_Snap_List(0);
    qv_SF_TickRecvMng->Set_SnapTick(0);
  }
}

// --- host ticking ---

void QV_SFW_Inst::CheckElapse_OnFrameMove_Server() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  if (state != QV_SFW_INST_STATE::Tick_Start || !tickPlay_Server) return;
  if (Tick_Server_CheckElapse == -1) {
    Tick_Server_CheckElapse = 0;
    OnFrameMove_Server();
    return;
  }
  if (G::ONE_TICK_MS <= 0) return;
  // At most one tick runs per call, and a late host catches up over the following calls. With 50
  // ms ticks and 175 ms elapsed, n is 3.5 and is cut to 3: a counter at 1 goes to 2 now and to 3
  // on the next call, then waits for 200 ms.
  const double n = qv_SDF_Time->ElapseMS_db() / G::ONE_TICK_MS;
  // The negated test refuses NaN as well; above the int32 range the cast below would be undefined.
  if (!(n >= 0) || n > 2147483647.0) return;
  if (static_cast<int32_t>(n) <= Tick_Server_CheckElapse) return;
  ++Tick_Server_CheckElapse;
  OnFrameMove_Server();
}

void QV_SFW_Inst::OnFrameMove_Server() {
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  QV_SF_TickData* td = MakeAuth_TickData(Tick);
  const int32_t snap = G::SAVE_SNAP_COUNT;
  // Tick 0 opens the first window on every client by itself, but inputs that reached a loaded
  // host before its first tick are in it and must be sent like any other.
  if (td && ((Tick != 0 && snap > 0 && Tick % snap == 0) || td->Check_UserInput())) Send_TickData(*td);
  // Read before the step, because the world may end its play during it. Only the tick in which the
  // flag falls sends the end, so it goes out once.
  const bool playing = tickPlay_Server;
  Step_World(td);
  if (tickPlay_Server && Check_Stalled(td)) {
    G::LogMsg(true, "game " + (qv_SN_Data_InstInit ? qv_SN_Data_InstInit->GamePlayGUID : std::string()) +
                        " : nothing made and no input for " + std::to_string(G::STALL_END_SECONDS) +
                        " s of battle time : ended at tick " + std::to_string(Tick));
    OnStalled();
    // An override of OnStalled may leave the game playing; the qualified call then ends it with
    // the base version, bypassing any override of OnEndTickPlay.
    if (tickPlay_Server) QV_SFW_Inst::OnEndTickPlay();
  }
  // The host never plays a tick twice: the record went out and may go, so that a game holds
  // the same few records however long it plays.
  const int32_t played = Tick;
  if (tickPlay_Server) {
    ++Tick;
    elapseTimeMS_total += G::ONE_TICK_MS;
  } else if (playing) {
    Send_EndTickPlay();
  }
  qv_SF_TickSyncMng->Forget_TickData(played);
  qv_SF_TickRecvMng->Remove_TickData(played);
}

// Counts the ticks since an object was last made or a player last gave input; either one restarts
// the count. With a limit of 60 s and 50 ms ticks, 1200 quiet ticks end the game. A limit of 0 or
// less turns the check off.
bool QV_SFW_Inst::Check_Stalled(const QV_SF_TickData* td) {
  const int32_t limit = G::STALL_END_SECONDS;
  if (limit <= 0 || G::ONE_TICK_MS <= 0) return false;
  const int32_t made = qV_SC_Pool_Inst->inc_id;
  if (made != stall_inc_id_ || (td && td->Check_UserInput())) {
    stall_inc_id_ = made;
    stall_from_tick_ = Tick;
    return false;
  }
  return static_cast<int64_t>(Tick - stall_from_tick_) * G::ONE_TICK_MS >= static_cast<int64_t>(limit) * 1000;
}

void QV_SFW_Inst::OnStalled() { OnEndTickPlay(); }

void QV_SFW_Inst::Send_EndTickPlay() {
  // A client stops one tick short of the highest tick it holds. When the last tick closes its
  // window the client holds nothing beyond it and would never play it: the empty record of the
  // next tick opens the next window, so the last tick is played everywhere.
  const int32_t snap = G::SAVE_SNAP_COUNT;
  // With windows of 10 ticks and a last tick of 9, the empty record 10 is sent; with a last tick
  // of 8 the window is still open and nothing is added.
  if (snap > 0 && (Tick + 1) % snap == 0) {
    QV_SF_TickData next;
    next.Tick = Tick + 1;
    Send_TickData(next);
  }
  QV_SN_Data_Inst_Tick_LastFrame last;
  last.lastFrame = Tick;
  std::unique_ptr<QV_SN_Data_Inst_Tick_End> end = OnAlloc_QV_SN_Data_Inst_Tick_End();
  if (!end) end = std::make_unique<QV_SN_Data_Inst_Tick_End>();
  // The replace handler substitutes invalid UTF-8 in the result text, where the default one would
  // throw and keep the end from being sent.
  end->json_text = qv_SN_Data_InstResult
                       ? qv_SN_Data_InstResult->json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                       : std::string("{}");
  for (QV_SN_HostPlayer* p : qv_SN_HostPlayerMng->ListHostPlayer()) {
    if (!p->connect) continue;
    p->connect->Send_Data(last);
    p->connect->Send_Data(*end);
  }
  qv_SN_Data_Inst_Tick_End = std::move(end);
  OnEndTickPlay_RecvResult();
}

void QV_SFW_Inst::PreQueueWork_Server() {
  // The step functions run on the pre-work timer: never at the same time as this game's tick.
  std::lock_guard<std::recursive_mutex> lock(obj_lock);
  qv_SFWU_QueueFunc->Update();
}

// Builds the record only when none is stored for the tick. In a local test UpdateFrameTime asks on
// every frame until the tick is played, so the stored record must win over a second build.
QV_SF_TickData* QV_SFW_Inst::MakeAuth_TickData(int32_t tick) {
  if (QV_SF_TickData* td = qv_SF_TickRecvMng->Find_TickData(tick)) return td;
  std::unique_ptr<QV_SF_TickData> td = qv_SF_TickSyncMng->AuthTickData(tick);
  QV_SF_TickData* p = td.get();
  qv_SF_TickRecvMng->Recv_TickData(std::move(td));
  return p;
}

void QV_SFW_Inst::Send_TickData(QV_SF_TickData& td) {
  for (QV_SN_HostPlayer* p : qv_SN_HostPlayerMng->ListHostPlayer())
    if (p->connect) p->Send_TickData(td);
}

// The order of the calls is part of the result: inputs reach the players before the logic reads
// them, the logic moves before the pooled objects, and OnFrameMoveTick_After runs when both are
// done. A participant with another order would drift from the rest. Without a record the tick
// still runs, with no inputs handed out.
void QV_SFW_Inst::Step_World(QV_SF_TickData* td) {
  const int32_t ms = G::ONE_TICK_MS;
  if (td) qv_SN_HostPlayerMng->TickData_ToHostPlayer(*td);
  if (qv_SF_LogicBase) qv_SF_LogicBase->OnUpdateInputUser(Tick, ms);
  if (qv_SF_LogicBase) qv_SF_LogicBase->OnFrameMoveTick(Tick, ms);
  qV_SC_Pool_Inst->OnFrameMoveTick(Tick, ms);
  if (qv_SF_LogicBase) qv_SF_LogicBase->OnFrameMoveTick_After(Tick, ms);
  // The queues point into the tick record; nothing reads them after the tick.
  qv_SN_HostPlayerMng->ClearInputs();
  // What the tick ended may be handed out again from the next tick on.
  qV_SC_Pool_Inst->Flush_Returns();
}

// --- client ticking ---

void QV_SFW_Inst::CheckEndOfPlay() {
  if (qv_SF_TickBuffering->recv_endTick && Tick >= qv_SF_TickRecvMng->GetCurLastTick()) {
    tickPlay = false;
    G::LogMsg(false, "last tick : " + std::to_string(Tick));
  }
}

bool QV_SFW_Inst::CheckTickData(int32_t& elapse_ms) {
  if (G::MAIN_HOST || G::LOCAL_TEST) {
    MakeAuth_TickData(Tick);
    return true;
  }
  return qv_SF_TickBuffering->Check_PlayAbleTick(Tick, 0, elapse_ms) && qv_SF_TickRecvMng->Check_Tick(Tick);
}

// Plays at most one tick per call, armed by an earlier call. With 50 ms ticks, 40 ms saved up and
// a 30 ms frame, the sum of 70 arms a tick and leaves 20; the next call plays it. When
// CheckTickData says no, the frame's time is not counted and an armed tick stays armed.
void QV_SFW_Inst::UpdateFrameTime(int32_t elapse_ms) {
  if (!tickPlay) return;
  int32_t ms = elapse_ms;
  if (!CheckTickData(ms)) {
    CheckEndOfPlay();
    return;
  }
  if (IsTickPrc_able) {
    IsTickPrc_able = false;
    // Must come before the step: the snapshot holds the world as it was ahead of this tick, so
    // that a rollback can play the tick again with inputs that came late.
    Save_Snap();
    Step_World(qv_SF_TickRecvMng->Find_TickData(Tick));
    elapseTimeMS_total += G::ONE_TICK_MS;
    if (tickPlay) ++Tick;
  }
  elapseTimeMS_cur += ms;
  if (elapseTimeMS_cur < G::ONE_TICK_MS) return;
  elapseTimeMS_cur -= G::ONE_TICK_MS;
  CheckEndOfPlay();
  if (tickPlay) IsTickPrc_able = true;
}

void QV_SFW_Inst::UpdateFrameTime_Render(int32_t elapse_ms) {
  const int32_t ms = QV_SF_TickBuffering::ScaleMS(qv_SF_TickBuffering->fix_speed, elapse_ms);
  if (qv_SF_LogicBase) qv_SF_LogicBase->OnFrameMoveRender(ms);
  qV_SC_Pool_Inst->OnFrameMoveRender(ms);
}

void QV_SFW_Inst::Recv_TickData_Client(std::unique_ptr<QV_SF_TickData> td) {
  if (!td) return;
  td->recv_time_Client = QV_Clock::Get().Ticks();
  const int32_t tick = td->Tick;
  qv_SF_TickRecvMng->Recv_TickData(std::move(td));
  if (qv_SF_TickRecvMng->Set_SnapTick(tick)) qv_SF_TickRecvMng->Recv_TickData_Local_Snap_List(tick);
  // A record for a tick still ahead is only stored. With Tick at 23 and a snapshot at 20, a record
  // for 24 ends here, while one for 21 or for 23 itself goes back to 20, and the next
  // UpdateFrameTime calls play on from there with the new inputs.
  if (Tick < tick) return;
  // The host sends in tick order, so the snapshot lies at or before the record; if not, the
  // record's inputs cannot be replayed and the participants part ways.
  if (TICK_SAVE_SNAP > tick)
    G::LogMsg(true, "Recv_TickData : record older than the snapshot : " + std::to_string(tick) + " < " +
                        std::to_string(TICK_SAVE_SNAP));
  RollBack_Snap();
}

// Only the newest snapshot tick is remembered. A count of 10 saves at 0, 10, 20 and so on; a count
// of 0 or less saves nothing, so TICK_SAVE_SNAP stays -1 and rollbacks are refused. Each part
// saved here needs its counterpart in RollBack_Snap.
bool QV_SFW_Inst::Save_Snap() {
  const int32_t n = G::SAVE_SNAP_COUNT;
  if (n <= 0 || Tick % n != 0) return true;
  G::LogMsg(false, "===========>>> Save_Snap Tick : " + std::to_string(Tick));
  qv_SDF_Time->Save_Snap();
  qv_SFWU_RandomBase->Save_Snap();
  qV_SC_Pool_Inst->Save_Snap();
  if (qv_SF_LogicBase) qv_SF_LogicBase->Save_Snap();
  TICK_SAVE_SNAP = Tick;
  G::LogMsg(false, "<<<<========== Save_Snap Tick : " + std::to_string(Tick));
  return true;
}

bool QV_SFW_Inst::RollBack_Snap() {
  if (G::MAIN_HOST || TICK_SAVE_SNAP < 0) {
    // The host is the authority and never rolls back; without a snapshot there is nothing to restore.
    G::LogMsg(true, "RollBack_Snap : refused : Tick : " + std::to_string(Tick) + " -->>> " +
                        std::to_string(TICK_SAVE_SNAP));
    return false;
  }
  G::LogMsg(false, "===========-------------------------------------->>>!!!!!!!!!!! RollBack_Snap Tick : " +
                       std::to_string(Tick) + " -->>> " + std::to_string(TICK_SAVE_SNAP));
  Tick = TICK_SAVE_SNAP;
  Ready_RollBack_Snap();
  qv_SDF_Time->RollBack_Snap();
  qv_SFWU_RandomBase->RollBack_Snap();
  qV_SC_Pool_Inst->RollBack_Snap();
  if (qv_SF_LogicBase) qv_SF_LogicBase->RollBack_Snap();
  // The tick buffering is not among the restored parts, so this extra tick outlasts the rollback
  // and adds up over several.
  qv_SF_TickBuffering->BUFFERED_TICK += 1;
  ++rollback_count_;
  G::LogMsg(false, "<<<<=========--------------------------------------!!!!!!!!!!! RollBack_Snap Tick : " +
                       std::to_string(Tick) + " -->>> " + std::to_string(TICK_SAVE_SNAP));
  return true;
}

// Tick goes into the hash, so digests can be compared only between participants standing at the
// same tick. The order of the fields must be the same for all of them.
uint64_t QV_SFW_Inst::Digest(QV_Digest::Scope scope) {
  QV_Digest d(scope);
  d.I32(Tick);
  const QV_SFWU_RandomBase& r = *qv_SFWU_RandomBase;
  d.I32(r.cur_idx);
  // The value at the current position can tell tables from different seeds apart, which the
  // position alone cannot. The remainder keeps the index in range: position 1003 in a table of
  // 1000 reads entry 3.
  d.I32(r.lt_val.empty() ? 0 : r.lt_val[static_cast<size_t>(r.cur_idx) % r.lt_val.size()]);
  d.I32(qV_SC_Pool_Inst->inc_id);
  for (const auto& [cid, table] : qV_SC_Pool_Inst->dic_classid_objList) {
    d.I32(cid);
    d.U64(table.size());
    for (const auto& [id, o] : table) o->OnDigest(d);
  }
  if (qv_SF_LogicBase) qv_SF_LogicBase->OnDigest(d);
  return d.Value();
}
