#pragma once
// A replay recorder on the engine's fixed step: ticks numbered from 0, action objects collected
// under the tick they were added in and played at the end of that tick (alike while recording
// and replaying), the whole record written to little-endian bytes and read back; objects that
// actions refer to are registered under instance ids. Concrete actions derive from
// QV_FixedTimeLineRecord_Obj, and a concrete record derives from QV_FixedTimeLineRecord to make
// them by class type. Also the component that runs function timers on the fixed step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "toolkit/QV_BinStream.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_FixedTimeLineRecord_Obj {
 public:
  virtual ~QV_FixedTimeLineRecord_Obj() = default;
  virtual int ClassType() const { return -1; }
  virtual void OnSerialize(QV_BinWriter& bw) const { (void)bw; }
  virtual void OnDeserialize(QV_BinReader& br) { (void)br; }
  virtual void OnWriteText(std::ostream& tw) const { (void)tw; }
  virtual void OnActionPlay() {}
};

class QV_FixedTimeLineRecord_Tick {
 public:
  int cur_tick_frame = 0;
  float cur_TotalDeltaTime = 0;
  std::vector<std::unique_ptr<QV_FixedTimeLineRecord_Obj>> lt_QV_FixedTimeLineRecord_Obj;

  void Add_ActionObj(std::unique_ptr<QV_FixedTimeLineRecord_Obj> obj);
  void ActionPlay();
  void OnSerialize(QV_BinWriter& bw) const;
  // False when an object cannot be made or its bytes run short.
  bool OnDeserialize(QV_BinReader& br, class QV_FixedTimeLineRecord& rec);
  void OnWriteText(std::ostream& tw) const;
};

class QV_FixedTimeLineRecord {
 public:
  // Loaded counts above these are refused as malformed.
  static constexpr int32_t kMaxTicks = 1 << 20;
  static constexpr int32_t kMaxObjsPerTick = 1 << 16;

  static std::unique_ptr<QV_FixedTimeLineRecord> g;

  int cur_tick_frame = 0;
  float cur_tick_time = 0;
  std::unique_ptr<QV_FixedTimeLineRecord_Obj> obj_start;
  std::unique_ptr<QV_FixedTimeLineRecord_Obj> obj_end;
  std::map<int, QV_FixedTimeLineRecord_Tick> slt_frame_tick;
  int cur_InstID = 0;
  // Engine objects are held by checked handles: a destroyed one reads as none.
  std::map<int, QV_KeptArg> dic_InstID_Obj;

  virtual ~QV_FixedTimeLineRecord() = default;

  // A new, empty action object of that class type; none here.
  virtual std::unique_ptr<QV_FixedTimeLineRecord_Obj> _OnAlloc_Obj(int class_type) {
    (void)class_type;
    return nullptr;
  }

  // A plain record when there is none (a concrete record is set into `g` by its owner).
  static void Alloc_Default();
  static void Start();
  static int RegInstObj(QV_Object* obj);
  static QV_Object* GetInstObj(int id);
  QV_FixedTimeLineRecord_Tick* FindNew_FrameTick(int tick, bool newInst);
  static void Add_ActionObj(std::unique_ptr<QV_FixedTimeLineRecord_Obj> s);
  static void FixedUpdate_Late();
  static std::unique_ptr<QV_FixedTimeLineRecord_Obj> OnAlloc_Obj(int class_type);

  static std::vector<uint8_t> Serialize(const QV_FixedTimeLineRecord& x);
  // Reads into `g` (made when missing) and returns it; a malformed record is refused whole with
  // an error line (nullptr) and `g` stays as it was.
  static QV_FixedTimeLineRecord* Deserialize(const std::vector<uint8_t>& data);

  void OnSerialize(QV_BinWriter& bw) const;
  // Reads into this record; false (this record unchanged) when the bytes are malformed.
  bool OnDeserialize(QV_BinReader& br);
  void OnWriteText(std::ostream& tw) const;
};

class QV_FixedUpdate_Timer : public QV_Component {
 public:
  using Func = std::function<void(const QV_CallArg& _arg)>;

  class _Func_Timer {
   public:
    Func func;
    bool loop = false;
    float wait_first = 0;
    float repeat_time = 0;
    QV_CallArg arg;
    float cur_wait_first = 0;
    float cur_repeat_time = 0;

    // True when the timer stays.
    bool Start();
    bool Step(float dt);

   private:
    bool Call() {
      if (func) func(arg);
      return loop;
    }
  };

  std::vector<std::shared_ptr<_Func_Timer>> hs_Func_Timer;
  int timeLine_InstID = -1;
  QV_CLONE(QV_FixedUpdate_Timer)

  std::shared_ptr<_Func_Timer> Add_Func_Timer(Func func, bool loop, float wait_first, float repeat_time,
                                              QV_CallArg arg = {});
  void Clear_All() { hs_Func_Timer.clear(); }
  void Reg_TimeLineObj();
  static QV_FixedUpdate_Timer* GetObj_ByInstID(int id);

  void FixedUpdate() override;
};
