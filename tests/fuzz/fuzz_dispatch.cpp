/*
 * Turns one byte string into traffic for a host or a client instance and plays a fake clock
 * between the pieces. RunOne sets up the shared global once, sets the role for this run, feeds
 * each piece to a FuzzConnection, then closes the connection and tears the instances down. The
 * factory supplies the fuzz instance, its logic and the record types, so received ids decide which
 * objects are built. The global and its static settings outlive a run, which is why the role is
 * set at the start and the instances are returned at the end.
 */
#include "fuzz_dispatch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Connect.h"

namespace qv_fuzz {
namespace {

using PID = QV_SC_PROTOCOL_ID;

class FuzzInput : public QV_SF_UserIOBaseData {
 public:
  int32_t value = 0;
  std::string text;
  // The 11 is the sub id under which FuzzFactory builds this class for tick data.
  FuzzInput() : QV_SF_UserIOBaseData(20, 11) {}
  void OnSerialize(QV_SDF_BinaryWriter& bw) override {
    bw.Write(value);
    bw.Write(text);
  }
  void OnDeserialize(QV_SDF_BinaryReader& br) override {
    value = br.ReadInt32();
    text = br.ReadString();
  }
};

// Applies one input per participant per tick, as the game's logic frame does.
class FuzzLogic : public QV_SF_LogicBase {
 public:
  int32_t sum = 0;
  void OnUpdateInputUser(int32_t, int32_t) override {
    // Pop may yield null or another input type; the cast then gives null and that player adds
    // nothing this tick. The sum is formed unsigned so that overflow wraps: 2147483647 plus 1
    // becomes -2147483648 instead of undefined behaviour.
    for (QV_SN_HostPlayer* p : par_inst->qv_SN_HostPlayerMng->ListHostPlayer())
      if (auto* in = dynamic_cast<FuzzInput*>(p->Pop()))
        sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(in->value));
  }
  QV_SNAP_CLASS(FuzzLogic)
  void Copy_Snap(QV_SC_BaseObj* t) override {
    // The base part is copied first, then the one field this logic adds; a new field must be
    // copied here too, or a rollback would not restore it.
    QV_SC_BaseObj::Copy_Snap(t);
    sum = static_cast<FuzzLogic*>(t)->sum;
  }
};

class FuzzInst : public QV_SFW_Inst {
 public:
  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override { return std::make_unique<FuzzLogic>(); }
};

class FuzzFactory : public QV_SC_ClassFactory {
 public:
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override {
    if (class_id == QV_SC_CLASSID::QV_SFW_Inst) return std::make_unique<FuzzInst>();
    return QV_SC_ClassFactory::OnNewInst(class_id);
  }
  // Ids come from the fuzz input, so a pair not listed here yields a plain base record instead of
  // null.
  std::unique_ptr<QV_SN_BaseData> OnNewInst_Net(int32_t main, int32_t sub) override {
    if (main == PID::QV_SN_Data_Tick && sub == PID::QV_SN_Data_Tick_SC_TickData) return std::make_unique<QV_SF_TickData>();
    if (main == PID::QV_SN_Data_Tick && sub == 11) return std::make_unique<FuzzInput>();
    if (main == PID::QV_SN_Data_Inst) {
      switch (sub) {
        case PID::QV_SN_Data_CS_LoginUser: return std::make_unique<QV_SN_Data_LoginBase>();
        case PID::QV_SN_Data_SC_Inst_Start: return std::make_unique<QV_SN_Data_InstInit>();
        case PID::QV_SN_Data_SC_Inst_Tick_LastFrame: return std::make_unique<QV_SN_Data_Inst_Tick_LastFrame>();
        case PID::QV_SN_Data_SC_Inst_Tick_End: return std::make_unique<QV_SN_Data_Inst_Tick_End>();
        default: break;
      }
    }
    return std::make_unique<QV_SN_BaseData>();
  }
};

class FuzzGlobal : public QV_SFW_Global {
 public:
  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override { return std::make_unique<FuzzFactory>(); }
  // Messages are dropped: the fuzzer runs millions of inputs.
  void OnLogMsg(bool, const std::string&, int32_t) override {}
};

// Sends go nowhere; a bounded count keeps an echo loop from growing.
class FuzzConnection : public QV_SN_ConnectBase {
 public:
  size_t sent = 0;
  FuzzConnection() { OnAlloc(); }
  void OnSend(QV_SN_NetChunkHeader&) override { ++sent; }
};

// The static global is built on the first call and kept for the whole process; later runs return
// at the flag.
void Init() {
  static FuzzGlobal global;
  static bool done = false;
  if (done) return;
  done = true;
  global.Init();
}

void Wrap(std::vector<uint8_t>& out, int32_t count, const uint8_t* p, size_t n) {
  QV_SN_NetChunkHeader c;
  c.Writer_Chunk(count, 2, 0, p, n);
  out = c.Bytes();
}

}  // namespace

void RunOne(const uint8_t* data, size_t size) {
  Init();
  // Without byte 0 there are no options to read.
  if (size < 1) return;
  const bool host = data[0] & 1;
  const bool whole_records = data[0] & 2;
  // Time moves only through Advance_MS below, so the same input replays with the same timing.
  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  QV_SFW_Global::MAIN_HOST = host;
  QV_SFW_Global::LOCAL_TEST = false;

  FuzzConnection conn;
  QV_SFW_Inst* client = nullptr;
  if (host) {
    QV_SFW_Global::qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();
    QV_SFW_Global::qv_SFW_InstMng->Make_Workers();
  } else {
    client = QV_SFW_Global::GetPool_Base()->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst);
    client->Set_Client_ConnectBase(&conn);
    conn.SetInst(client);
  }

  size_t pos = 1;
  int32_t count = 0;
  std::vector<uint8_t> wire;
  // Two length bytes must remain; a single trailing byte is ignored.
  while (pos + 2 <= size) {
    // Low byte first: 05 01 gives 5 + 256 = 261. If only 10 bytes are left, the length is cut to
    // 10 and the loop ends after this piece.
    size_t n = static_cast<size_t>(data[pos]) | static_cast<size_t>(data[pos + 1]) << 8;
    pos += 2;
    if (n > size - pos) n = size - pos;
    const uint8_t* piece = data + pos;
    pos += n;
    if (whole_records) {
      Wrap(wire, count++, piece, n);
      conn.Recv_Bytes(wire.data(), wire.size());
    } else {
      conn.Recv_Bytes(piece, n);
    }
    if (client) {
      // Play on between pieces, so that records meet a running tick loop and its rollbacks.
      for (int i = 0; i < 3; ++i) {
        clock.Advance_MS(100);
        client->UpdateFrameTime(100);
      }
    } else if (conn.par_inst) {
      // On a host, par_inst stays null until the connection belongs to an instance, so the clock
      // stands still until then.
      clock.Advance_MS(100);
      conn.par_inst.load()->CheckElapse_OnFrameMove_Server();
    }
  }

  conn.Closed_Connect();
  if (host) {
    // The pointers are gathered before the manager goes, as its worker lists go with it.
    // Duplicates are skipped so that each instance is cleared and returned once.
    std::vector<QV_SFW_Inst*> seen;
    for (auto& w : QV_SFW_Global::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread)
      for (QV_SFW_Inst* i : w->ListInst())
        if (std::find(seen.begin(), seen.end(), i) == seen.end()) seen.push_back(i);
    QV_SFW_Global::qv_SFW_InstMng.reset();
    for (QV_SFW_Inst* i : seen) {
      i->Clear_All();
      i->EndReturn();
    }
  } else {
    // Clearing comes before the return, while the connection the client points to still exists.
    client->Clear_All();
    client->EndReturn();
  }
  QV_SFW_Global::MAIN_HOST = false;
}

}  // namespace qv_fuzz
