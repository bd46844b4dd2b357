/*
 * Runs a tiny game whose numbers depend on each input, its sender and its tick, so two runs that
 * differ tend to end in different state. The engine reaches it through TestGlobal, whose factory
 * makes the pooled objects, the game instance and the records from their ids. OnUpdateInputUser
 * turns inputs into sum, and OnFrameMoveTick folds sum into mix and ages the spawned objects. The
 * remaining helpers turn sent chunks back into records, cut records into chunks and restore global
 * switches.
 */
#include "test_support.h"

#include <stdexcept>

#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Ids.h"

namespace qv_test {

void TestLogic::OnUpdateInputUser(int32_t tick, int32_t) {
  for (QV_SN_HostPlayer* p : par_inst->qv_SN_HostPlayerMng->ListHostPlayer()) {
    auto* in = dynamic_cast<TestInput*>(p->Pop());
    if (!in) continue;
    if (in->value == -1) throw std::runtime_error("test input -1");
    // There is no continue, so the -2 still counts: from host 1 it adds -4 to sum.
    if (in->value == -2) par_inst->OnEndTickPlay();
    // Unsigned arithmetic wraps where signed overflow would be undefined. The factor host_num + 1
    // makes the sender matter: 5 from host 0 adds 5, from host 1 adds 10.
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) +
                               static_cast<uint32_t>(in->value) * static_cast<uint32_t>(p->host_num + 1));
    ++applied;
    seen.emplace_back(tick, in->value);
    if (in->value == 99) {
      if (auto* o = dynamic_cast<TestObj*>(par_inst->qV_SC_Pool_Inst->GetInst(kSpawnObj))) o->value = tick;
    }
  }
}

void TestLogic::OnFrameMoveTick(int32_t tick, int32_t) {
  // Multiplying by 31 makes order count: from mix 0 with sum 5, tick 1 gives 6 and tick 2 gives 6
  // * 31 + 5 + 2 = 193.
  mix = mix * 31u + static_cast<uint32_t>(sum) + static_cast<uint32_t>(tick);
  for (QV_SC_BaseObj* o : par_inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(kSpawnObj)) {
    auto* t = static_cast<TestObj*>(o);
    t->value += 1;
    if (tick % 7 == 0) t->items.push_back(tick);
  }
}

std::unique_ptr<QV_SC_BaseObj> TestFactory::OnNewInst(int32_t class_id) {
  if (class_id == kTestObj || class_id == kTestObjB || class_id == kSpawnObj) {
    auto o = std::make_unique<TestObj>();
    // One class serves three ids, and OnClassID must report the one asked for.
    o->class_id = class_id;
    return o;
  }
  if (class_id == QV_SC_CLASSID::QV_SFW_Inst) return std::make_unique<TestInst>();
  if (class_id == QV_SC_CLASSID::QV_SN_HostPlayer && fail_host_player) return nullptr;
  return QV_SC_ClassFactory::OnNewInst(class_id);
}

std::unique_ptr<QV_SN_BaseData> TestFactory::OnNewInst_Net(int32_t main, int32_t sub) {
  using P = QV_SC_PROTOCOL_ID;
  if (main == P::QV_SN_Data_Tick && sub == P::QV_SN_Data_Tick_SC_TickData) return std::make_unique<QV_SF_TickData>();
  if (main == P::QV_SN_Data_Tick && sub == kTestInputSub) return std::make_unique<TestInput>();
  if (main == P::QV_SN_Data_Inst) {
    switch (sub) {
      case P::QV_SN_Data_CS_LoginUser:
        return std::make_unique<QV_SN_Data_LoginBase>();
      case P::QV_SN_Data_SC_Inst_Start:
        return std::make_unique<QV_SN_Data_InstInit>();
      case P::QV_SN_Data_SC_Inst_Tick_LastFrame:
        return std::make_unique<QV_SN_Data_Inst_Tick_LastFrame>();
      case P::QV_SN_Data_SC_Inst_Tick_End:
        return std::make_unique<QV_SN_Data_Inst_Tick_End>();
      default:
        break;
    }
  }
  return std::make_unique<QV_SN_BaseData>();
}

void TestGlobal::OnLogMsg(bool error, const std::string& str, int32_t) {
  if (error) QV_Log::Error(str);
  else QV_Log::Info(str);
}

void EnsureGlobal() {
  static TestGlobal global;
  global.Init();
}

std::vector<std::unique_ptr<QV_SN_BaseData>> TestConnection::TakeRecords() {
  // The receiver lives for this call, so chunks of a record not yet complete are lost once sent is
  // cleared.
  QV_SN_ChunkReceiver recv;
  std::vector<std::unique_ptr<QV_SN_BaseData>> out;
  for (const auto& bytes : sent) {
    auto c = std::make_unique<QV_SN_NetChunkHeader>();
    if (!c->Read_Chunk(bytes)) continue;
    if (auto rec = recv.Add_Chunk(std::move(c))) out.push_back(std::move(rec));
  }
  sent.clear();
  return out;
}

// Record mode and file name are saved but not changed here, so a test may set them after building
// the scope.
RoleScope::RoleScope(bool main_host, bool local_test)
    : host_(QV_SFW_Global::MAIN_HOST),
      local_(QV_SFW_Global::LOCAL_TEST),
      record_(QV_SFW_Global::PLAY_RECORD_MODE),
      file_(QV_SFW_Global::str_RECORD_MODE_FILE_NAME) {
  QV_SFW_Global::MAIN_HOST = main_host;
  QV_SFW_Global::LOCAL_TEST = local_test;
}

RoleScope::~RoleScope() {
  QV_SFW_Global::MAIN_HOST = host_;
  QV_SFW_Global::LOCAL_TEST = local_;
  QV_SFW_Global::PLAY_RECORD_MODE = record_;
  QV_SFW_Global::str_RECORD_MODE_FILE_NAME = file_;
  QV_SFW_Global::RecordMode_Close();
}

std::vector<uint8_t> Bytes(QV_SN_BaseData& rec) { return rec.ToBytes(); }

std::vector<std::vector<uint8_t>> Chunks(QV_SN_BaseData& rec, int32_t data_count) {
  QV_SN_ChunkSender s;
  s.data_count = data_count;
  s.DataToChunk(rec);
  std::vector<std::vector<uint8_t>> out;
  while (auto c = s.PopChunk()) out.push_back(c->Bytes());
  return out;
}

}  // namespace qv_test
