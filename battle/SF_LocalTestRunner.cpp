/*
 * Plays one battle in this process, tick by tick, and gathers a digest for the ticks it plays.
 * Begin saves the global role switches, sets its own and builds the instance; Step plays a tick
 * through Step_Once, stores its digest and may call Force_RollBack to play ticks again; End tears
 * down and puts the switches back. The switches and instance pointers are process-wide statics, so
 * two battles must not overlap. Run stops when Step returns false, and it must come before End
 * because the result text is read from the live instance.
 */
#include "battle/SF_LocalTestRunner.h"

#include <mutex>

#include "battle/QV_SDF_File_Engine.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SDF_Stream.h"

using G = QV_SFW_Global;

std::unique_ptr<QV_SDF_File> SF_LocalTest_Global::OnAlloc_QV_SDF_File() { return std::make_unique<QV_SDF_File_Engine>(); }

void SF_LocalTest_Global::OnLogMsg(bool error, const std::string& str, int32_t code) {
  (void)code;
  if (error) QV_Log::Error(str);
  else if (log_info) QV_Log::Info(str);
}

// The global is a function static, so it lives until the process exits. Concurrent callers wait in
// call_once until Init has returned.
void SF_LocalTest_Global::Ensure() {
  static std::once_flag once;
  std::call_once(once, [] {
    static SF_LocalTest_Global global;
    global.Init();
  });
}

SF_LocalTestBattle::SF_LocalTestBattle() = default;

SF_LocalTestBattle::~SF_LocalTestBattle() { End(); }

SF_MarbixLogicFrame* SF_LocalTestBattle::logic() const { return inst_ ? inst_->logic : nullptr; }

void SF_LocalTestBattle::Begin(const Options& options) {
  // Ending a former battle first restores its switches. Without this, the saves below would pick
  // up the test values and End would restore those.
  End();
  SF_LocalTest_Global::Ensure();
  opt_ = options;
  result_ = Result();
  ended_ = false;
  saved_host_ = G::MAIN_HOST;
  saved_local_ = G::LOCAL_TEST;
  saved_record_ = G::PLAY_RECORD_MODE;
  G::MAIN_HOST = false;
  G::LOCAL_TEST = true;
  G::PLAY_RECORD_MODE = options.record_mode;
  G::RecordMode_Close();
  if (options.record_mode == 2) G::OnRecordMode_SetFileName(options.replay_file);

  std::unique_ptr<QV_SC_BaseObj> obj = G::GetPool_Base()->classFactory()->OnNewInst(QV_SC_CLASSID::QV_SFW_Inst);
  own_.reset(static_cast<QV_SFW_Inst_Marbix*>(obj.release()));
  inst_ = own_.get();
  inst_->OnAlloc();
  inst_->activeInst = true;
  inst_->OnStart();
  G::inst_Client = inst_;
  QV_SFW_Global_Marbix::inst_Marbix = inst_;
  begun_ = true;

  auto* init = static_cast<QV_SN_Data_InstInit_Marbix*>(inst_->qv_SN_Data_InstInit.get());
  init->RandomSeed = options.seed;
  init->local_test_mode = options.mode;
  init->GamePlayGUID = "local_test";
  inst_->OnClient_Start_LocalTest();
  inst_->Start_LogicFrame();
  if (options.record_mode == 1) result_.record_file = G::str_RECORD_MODE_FILE_NAME;
}

void SF_LocalTestBattle::Send(std::unique_ptr<QV_SF_UserIOBaseData> input, int32_t host_num) {
  // With no battle begun, or with a null input, the call does nothing.
  if (!inst_ || !input) return;
  inst_->qv_SF_UserIO->Send_InputData(std::move(input), host_num != inst_->qv_SN_HostPlayerMng->HostNum_Self());
}

bool SF_LocalTestBattle::Step_Once() {
  const int32_t t = inst_->Tick;
  // A tick that already has a record is being replayed. Sending its inputs again would queue them
  // a second time.
  if (!inst_->qv_SF_TickRecvMng->Find_TickData(t)) {
    for (const Input& in : opt_.inputs)
      if (in.tick == t && in.make) Send(in.make(), in.host_num);
    if (opt_.on_tick) opt_.on_tick(*this, t);
  }
  // One tick a call once running: the record of the tick is made in the call that plays it.
  for (int guard = 0; guard < 4 && inst_->Tick == t && inst_->tickPlay; ++guard) inst_->UpdateFrameTime(G::ONE_TICK_MS);
  // True means the tick advanced. False means four updates were not enough or tickPlay went off
  // before Tick moved.
  return inst_->Tick != t;
}

void SF_LocalTestBattle::Force_RollBack(int32_t tick) {
  if (!inst_->RollBack_Snap()) return;
  ++result_.rollbacks;
  // After every tick each tick is the last of a replay once, so checking the last suffices there.
  const bool every_tick = opt_.rollback == ROLLBACK_MODE::EveryTick;
  // If the snapshot sets Tick back to 20 and tick is 39, this replays 20 to 39 and leaves Tick at
  // 40, where it stood before the rollback.
  while (inst_->Tick <= tick) {
    const int32_t t = inst_->Tick;
    if (!Step_Once()) break;
    if (every_tick && t != tick) continue;
    const uint64_t d = inst_->Digest();
    if (static_cast<size_t>(t) < result_.digests.size() && result_.digests[static_cast<size_t>(t)] != d &&
        result_.replay_mismatch_tick < 0)
      result_.replay_mismatch_tick = t;
    // The newer digest replaces the stored one, so a later replay is compared with the latest play
    // of the tick.
    if (static_cast<size_t>(t) < result_.digests.size()) result_.digests[static_cast<size_t>(t)] = d;
  }
}

bool SF_LocalTestBattle::Step() {
  if (!inst_ || ended_) return false;
  // The size is the last played tick plus one: with max_ticks 3000, ticks 0 to 2999 are played.
  // Reaching the limit leaves ended_ false.
  if (static_cast<int32_t>(result_.digests.size()) >= opt_.max_ticks) return false;
  const int32_t t = inst_->Tick;
  if (!Step_Once()) {
    ended_ = true;
    return false;
  }
  // The list grows even with digests off, because the tick limit above is measured by its size.
  if (static_cast<size_t>(t) >= result_.digests.size()) result_.digests.resize(static_cast<size_t>(t) + 1);
  if (opt_.digest) result_.digests[static_cast<size_t>(t)] = inst_->Digest();
  if (!inst_->tickPlay || inst_->qv_SF_TickBuffering->recv_endTick) {
    ended_ = true;
    result_.end_tick = t;
    return false;
  }
  // True for ticks 19, 39, 59 and so on, the last of each block of twenty.
  const bool every20 = opt_.rollback == ROLLBACK_MODE::Every20 && t % 20 == 19;
  if (every20 || opt_.rollback == ROLLBACK_MODE::EveryTick) Force_RollBack(t);
  return true;
}

SF_LocalTestBattle::Result SF_LocalTestBattle::Run() {
  while (Step()) {
  }
  if (inst_ && inst_->instResult_Marbix)
    result_.result_json = inst_->instResult_Marbix->json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return result_;
}

void SF_LocalTestBattle::End() {
  if (!begun_) return;
  // Clearing the flag first lets Begin, Play and the destructor all call End without a second
  // teardown.
  begun_ = false;
  if (inst_) inst_->Clear_All();
  // The global pointers are dropped before own_ frees the instance, and just when they still point
  // to it.
  if (G::inst_Client == inst_) G::inst_Client = nullptr;
  if (QV_SFW_Global_Marbix::inst_Marbix == inst_) QV_SFW_Global_Marbix::inst_Marbix = nullptr;
  own_.reset();
  inst_ = nullptr;
  G::RecordMode_Close();
  G::MAIN_HOST = saved_host_;
  G::LOCAL_TEST = saved_local_;
  G::PLAY_RECORD_MODE = saved_record_;
}

SF_LocalTestBattle::Result SF_LocalTestBattle::Play(const Options& options) {
  SF_LocalTestBattle b;
  b.Begin(options);
  Result r = b.Run();
  b.End();
  return r;
}
