#pragma once
// A global set up once per test program, with a factory that makes small test classes: pooled
// objects, a test input record, a test game instance with a small logic frame, and a connection
// that keeps what it sends.
#include <memory>
#include <string>
#include <vector>

#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_Connect.h"

namespace qv_test {

constexpr int32_t kTestObj = 900;
constexpr int32_t kTestObjB = 901;
constexpr int32_t kSpawnObj = 902;  // taken by the test logic frame
constexpr int32_t kUnknownClass = 999;
constexpr int32_t kTestInputSub = 11;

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
  void OnDigest(QV_Digest& d) override {
    QV_SC_BaseObj::OnDigest(d);
    d.I32(value);
    d.U64(items.size());
    for (int32_t i : items) d.I32(i);
  }
};

// Input record 20/11 with one number.
class TestInput : public QV_SF_UserIOBaseData {
 public:
  int32_t value = 0;
  TestInput() : QV_SF_UserIOBaseData(20, kTestInputSub) {}
  explicit TestInput(int32_t v) : TestInput() { value = v; }
  void OnSerialize(QV_SDF_BinaryWriter& bw) override { bw.Write(value); }
  void OnDeserialize(QV_SDF_BinaryReader& br) override { value = br.ReadInt32(); }
  void OnWriteText(QV_TextWriter& tw) override { tw.WriteLine(HeaderLine() + ":" + std::to_string(value)); }
  using QV_SN_BaseData::OnReadText;
  int32_t OnReadText(const std::string& line) override {
    QV_SN_BaseData::OnReadText(line);
    auto f = Split(line);
    value = f.size() > 4 ? ParseInt(f[4]) : 0;
    return 1;
  }
};

// A logic frame whose state is a few numbers changed by inputs: each tick it applies at most one
// input per participant; an input of 99 takes a pooled object (kSpawnObj) that then counts ticks; an input
// of -1 throws (a failing game); an input of -2 ends the play.
class TestLogic : public QV_SF_LogicBase {
 public:
  int32_t sum = 0;
  int32_t applied = 0;
  uint32_t mix = 0;
  std::vector<std::pair<int32_t, int32_t>> seen;  // (tick, value) of each input applied; not copied

  void Start_LogicFrame() override {
    sum = 0;
    applied = 0;
    mix = 0;
    seen.clear();
  }
  void OnUpdateInputUser(int32_t tick, int32_t ms) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  QV_SNAP_CLASS(TestLogic)
  void Copy_Snap(QV_SC_BaseObj* t) override {
    QV_SC_BaseObj::Copy_Snap(t);
    auto* o = static_cast<TestLogic*>(t);
    sum = o->sum;
    applied = o->applied;
    mix = o->mix;
  }
  void OnDigest(QV_Digest& d) override {
    QV_SC_BaseObj::OnDigest(d);
    d.I32(sum);
    d.I32(applied);
    d.U64(mix);
  }
};

class TestInst : public QV_SFW_Inst {
 public:
  int32_t clears = 0;  // in this game
  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override { return std::make_unique<TestLogic>(); }
  void OnStart() override {
    QV_SFW_Inst::OnStart();
    clears = 0;
  }
  void Clear_All() override {
    ++clears;
    QV_SFW_Inst::Clear_All();
  }
  TestLogic& Logic() { return static_cast<TestLogic&>(*qv_SF_LogicBase); }
};

class TestFactory : public QV_SC_ClassFactory {
 public:
  // While set, host players cannot be made (a pool that gives nothing).
  static inline bool fail_host_player = false;

  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override;
  // The engine's records, the test input; a bare header record for any other ids.
  std::unique_ptr<QV_SN_BaseData> OnNewInst_Net(int32_t main, int32_t sub) override;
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

// A connection that keeps the wire form of every chunk it sends and counts disconnect requests.
class TestConnection : public QV_SN_ConnectBase {
 public:
  std::vector<std::vector<uint8_t>> sent;
  int32_t disconnects = 0;
  std::string connected_to;

  TestConnection() { OnAlloc(); }
  void OnSend(QV_SN_NetChunkHeader& chunk) override { sent.push_back(chunk.Bytes()); }
  void TryDisconnect() override { ++disconnects; }
  void TryConnect(const std::string& ip, int32_t port) override { connected_to = ip + ":" + std::to_string(port); }
  void TryConnect(const std::string& ip_port) override { connected_to = ip_port; }
  // The records the sent chunks rebuild, in order (and the sent chunks forgotten).
  std::vector<std::unique_ptr<QV_SN_BaseData>> TakeRecords();
};

// Sets the role switches and record mode for a test and restores them afterwards.
class RoleScope {
 public:
  RoleScope(bool main_host, bool local_test);
  ~RoleScope();
  RoleScope(const RoleScope&) = delete;
  RoleScope& operator=(const RoleScope&) = delete;

 private:
  bool host_, local_;
  int32_t record_;
  std::string file_;
};

// The wire form of a record: header and payload.
std::vector<uint8_t> Bytes(QV_SN_BaseData& rec);
// The chunks of one record in wire form, as a sender cuts them.
std::vector<std::vector<uint8_t>> Chunks(QV_SN_BaseData& rec, int32_t data_count = 0);

}  // namespace qv_test
