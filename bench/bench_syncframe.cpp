// Snapshot save and rollback of a live set of 1,000 objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"

namespace {

class BenchObj : public QV_SC_BaseObj {
 public:
  int32_t a = 0, b = 0;
  std::vector<int32_t> items;
  int32_t OnClassID() override { return 500; }
  QV_SNAP_CLASS(BenchObj)
  void Copy_Snap(QV_SC_BaseObj* t) override {
    QV_SC_BaseObj::Copy_Snap(t);
    auto* o = static_cast<BenchObj*>(t);
    a = o->a;
    b = o->b;
    items = o->items;
  }
};

class BenchFactory : public QV_SC_ClassFactory {
 public:
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t id) override {
    if (id == 500) return std::make_unique<BenchObj>();
    return QV_SC_ClassFactory::OnNewInst(id);
  }
};

class BenchGlobal : public QV_SFW_Global {
 public:
  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override {
    return std::make_unique<BenchFactory>();
  }
};

QV_SC_Pool_Inst& LiveSet() {
  static BenchGlobal global;
  global.Init();
  static QV_SC_Pool_Inst live;
  static bool made = false;
  if (!made) {
    made = true;
    live.OnStart();
    for (int i = 0; i < 1000; ++i) {
      auto* o = static_cast<BenchObj*>(live.GetInst(500));
      o->a = i;
      o->items = {i, i + 1, i + 2};
    }
  }
  return live;
}

void BM_SaveSnap_1000(benchmark::State& state) {
  auto& live = LiveSet();
  for (auto _ : state) benchmark::DoNotOptimize(live.Save_Snap());
}
BENCHMARK(BM_SaveSnap_1000);

void BM_RollBackSnap_1000(benchmark::State& state) {
  auto& live = LiveSet();
  live.Save_Snap();
  for (auto _ : state) benchmark::DoNotOptimize(live.RollBack_Snap());
}
BENCHMARK(BM_RollBackSnap_1000);

}  // namespace

BENCHMARK_MAIN();
