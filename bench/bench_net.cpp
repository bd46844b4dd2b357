// The exchange path: cutting and rebuilding records, and one tick of a host and of a local game.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_Chunk.h"
#include "syncframe/QV_SN_Connect.h"

namespace {

// The pair 20, 11 must match the case in BenchFactory::OnNewInst_Net that builds this type.
class BenchInput : public QV_SF_UserIOBaseData {
 public:
  int32_t value = 0;
  BenchInput() : QV_SF_UserIOBaseData(20, 11) {}
  void OnSerialize(QV_SDF_BinaryWriter& bw) override { bw.Write(value); }
  void OnDeserialize(QV_SDF_BinaryReader& br) override { value = br.ReadInt32(); }
};

class BenchLogic : public QV_SF_LogicBase {
 public:
  int32_t sum = 0;
  // Takes at most one input per player per call; a player with none queued adds nothing. The cast
  // is unchecked and relies on BenchInput being the input type queued here.
  void OnUpdateInputUser(int32_t, int32_t) override {
    for (auto& [n, p] : par_inst->qv_SN_HostPlayerMng->AllPlayer())
      if (auto* in = static_cast<BenchInput*>(p->Pop())) sum += in->value;
  }
};

class BenchInst : public QV_SFW_Inst {
 public:
  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override { return std::make_unique<BenchLogic>(); }
};

class BenchFactory : public QV_SC_ClassFactory {
 public:
  // Replaces the instance class alone, so a request for a QV_SFW_Inst yields a BenchInst running
  // BenchLogic; other ids go to the base factory.
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t id) override {
    if (id == QV_SC_CLASSID::QV_SFW_Inst) return std::make_unique<BenchInst>();
    return QV_SC_ClassFactory::OnNewInst(id);
  }
  // An unlisted pair becomes a plain QV_SN_BaseData, not null, so a new record type with fields of
  // its own needs a case here.
  std::unique_ptr<QV_SN_BaseData> OnNewInst_Net(int32_t main, int32_t sub) override {
    if (main == 20 && sub == 1) return std::make_unique<QV_SF_TickData>();
    if (main == 20 && sub == 11) return std::make_unique<BenchInput>();
    if (main == 10 && sub == 8) return std::make_unique<QV_SN_Data_Inst_Tick_End>();
    return std::make_unique<QV_SN_BaseData>();
  }
};

class BenchGlobal : public QV_SFW_Global {
 public:
  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override { return std::make_unique<BenchFactory>(); }
};

class CountingConnection : public QV_SN_ConnectBase {
 public:
  size_t bytes = 0;
  CountingConnection() { OnAlloc(); }
  void OnSend(QV_SN_NetChunkHeader& c) override { bytes += c.PayloadSize(); }
};

// The global is constructed once and lives until exit, but its Init runs again at each benchmark
// entry.
void Init() {
  static BenchGlobal g;
  g.Init();
}

void BM_ChunkRoundTrip(benchmark::State& state) {
  Init();
  QV_SN_Data_Inst_Tick_End rec;
  rec.json_text.assign(static_cast<size_t>(state.range(0)), 'x');
  QV_SN_ChunkSender sender;
  QV_SN_ChunkReceiver recv;
  for (auto _ : state) {
    sender.DataToChunk(rec);
    std::unique_ptr<QV_SN_BaseData> back;
    // Each chunk is flattened to bytes and parsed into a fresh header, as if it had crossed a
    // wire. Add_Chunk gives null until the record is whole, so back is set by the completing
    // chunk.
    while (auto c = sender.PopChunk()) {
      auto in = std::make_unique<QV_SN_NetChunkHeader>();
      const std::vector<uint8_t> wire = c->Bytes();
      in->Read_Chunk(wire);
      if (auto r = recv.Add_Chunk(std::move(in))) back = std::move(r);
    }
    benchmark::DoNotOptimize(back);
  }
  // Counts text bytes only, without headers: 10 iterations at size 64 report 640 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChunkRoundTrip)->Arg(64)->Arg(15001)->Arg(60000);

void BM_HostTickTwoPlayers(benchmark::State& state) {
  Init();
  // A process-wide switch, put back at the end so that the local game benchmark does not run as a
  // host.
  QV_SFW_Global::MAIN_HOST = true;
  auto* inst = QV_SFW_Global::GetPool_Base()->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst);
  CountingConnection a, b;
  // The player count is set before the two connections enter, and load completion is then reported
  // once for each of them.
  inst->qv_SN_Data_InstInit->playUserCount = 2;
  inst->Recv_EnterUser(&a);
  inst->Recv_EnterUser(&b);
  inst->qv_SN_Data_InstInit->OnCheck_MetaData_Start();
  inst->OnRecv_ClientLoadComplete();
  inst->OnRecv_ClientLoadComplete();
  int32_t v = 0;
  for (auto _ : state) {
    auto in = std::make_unique<BenchInput>();
    in->value = ++v;
    // The low bit alternates the player: v = 1 goes to 1, v = 2 to 0, v = 3 to 1. One input is
    // therefore queued per tick.
    inst->qv_SF_TickSyncMng->Add_UserIOBaseData(v & 1, std::move(in));
    inst->OnFrameMove_Server();
  }
  benchmark::DoNotOptimize(a.bytes + b.bytes);
  // The instance was given the addresses of a and b, so it is cleared before they go out of scope.
  inst->Clear_All();
  inst->EndReturn();
  QV_SFW_Global::MAIN_HOST = false;
}
BENCHMARK(BM_HostTickTwoPlayers);

void BM_LocalGameTick(benchmark::State& state) {
  Init();
  QV_SFW_Global::LOCAL_TEST = true;
  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  auto* inst = QV_SFW_Global::GetPool_Base()->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst);
  // The local player has no connection, hence the null, and is added before the game starts.
  inst->qv_SN_HostPlayerMng->Add_Player(nullptr, true);
  inst->OnClient_Start_LocalTest();
  inst->Start_LogicFrame();
  for (auto _ : state) {
    // The clock and the argument must advance by the same amount: after 20 passes both have moved
    // 2000 ms.
    clock.Advance_MS(100);
    inst->UpdateFrameTime(100);  // one tick per call; a snapshot every 20
  }
  inst->Clear_All();
  inst->EndReturn();
  QV_SFW_Global::LOCAL_TEST = false;
}
BENCHMARK(BM_LocalGameTick);

}  // namespace

BENCHMARK_MAIN();
