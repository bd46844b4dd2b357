#pragma once
// A global set up once per test program, with a factory that makes small test classes.
#include <string>
#include <vector>

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"

namespace qv_test {

constexpr int32_t kTestObj = 900;
constexpr int32_t kTestObjB = 901;
constexpr int32_t kUnknownClass = 999;

// A pooled class with copied fields, a field the snapshot leaves alone and lifecycle counters.
class TestObj : public QV_SC_BaseObj {
 public:
  int32_t value = 0;               // copied
  std::vector<int32_t> items;      // copied (refilled)
  int32_t not_copied = 0;          // not part of the snapshot
  int32_t starts = 0, ends = 0, ticks = 0;
  int32_t class_id = kTestObj;

  int32_t OnClassID() override { return class_id; }
  void OnStart() override {
    ++starts;
    value = 0;
    items.clear();
  }
  void OnEnd() override { ++ends; }
  void OnFrameMoveTick(int32_t, int32_t) override { ++ticks; }
  QV_SNAP_CLASS(TestObj)
  void Copy_Snap(QV_SC_BaseObj* t) override {
    QV_SC_BaseObj::Copy_Snap(t);
    auto* o = static_cast<TestObj*>(t);
    value = o->value;
    items = o->items;
  }
};

class TestFactory : public QV_SC_ClassFactory {
 public:
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override {
    if (class_id == kTestObj || class_id == kTestObjB) {
      auto o = std::make_unique<TestObj>();
      o->class_id = class_id;
      return o;
    }
    return QV_SC_ClassFactory::OnNewInst(class_id);
  }
};

class TestGlobal : public QV_SFW_Global {
 public:
  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override {
    return std::make_unique<TestFactory>();
  }
  void OnLogMsg(bool error, const std::string& str, int32_t) override;
};

// Initialises the test global once; its log lines go to the engine log.
void EnsureGlobal();

}  // namespace qv_test
