#pragma once
// Base of every object of the tick world: identity, active flag, pool and live-set membership,
// lifecycle hooks and the snapshot contract that rollback relies on.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/QV_CallByName.h"

class QV_Digest;
class QV_SC_PoolObjMng;
class QV_SC_Pool_Inst;
class QV_SDF_BinaryReader;
class QV_SDF_BinaryWriter;
class QV_TextReader;
class QV_TextWriter;

class QV_SC_BaseObj : public QV_Callable {
 public:
  int32_t instID = 0;                    // number within its pool manager; never copied by snapshots
  int32_t localID = 0;                   // number within its game instance; copied
  bool activeInst = false;               // handed out; copied
  QV_SC_PoolObjMng* pool_mng = nullptr;  // creator; not copied
  QV_SC_Pool_Inst* pool_inst = nullptr;  // live set holding it; copied
  QV_Object* debug_1 = nullptr;          // free slot for debugging aids
  std::unique_ptr<QV_SC_BaseObj> snap;   // the single snapshot object, made on first save
  uint32_t pass_stamp = 0;               // the live set's last tick pass that took it; not copied

  QV_SC_BaseObj() = default;
  QV_SC_BaseObj(const QV_SC_BaseObj&) = delete;
  QV_SC_BaseObj& operator=(const QV_SC_BaseObj&) = delete;
  ~QV_SC_BaseObj() override = default;

  virtual int32_t OnClassID() { return 0; }
  virtual void OnAlloc() {}
  virtual void OnStart() {}
  virtual void OnEnd() {}
  virtual void OnRelease() {}
  virtual void OnSerialize(QV_SDF_BinaryWriter& bw) { (void)bw; }
  virtual void OnDeserialize(QV_SDF_BinaryReader& br) { (void)br; }
  virtual void OnWriteText(QV_TextWriter& tw) { (void)tw; }
  // 1 when something was read, 0 when nothing was left. Subclasses overriding one form of
  // OnReadText bring the other in with `using QV_SC_BaseObj::OnReadText;`.
  virtual int32_t OnReadText(QV_TextReader& tr) { (void)tr; return 0; }
  virtual int32_t OnReadText(const std::string& line) { (void)line; return 0; }
  virtual int32_t OnReadText_After(QV_TextReader& tr) { (void)tr; return 0; }
  // A plainly constructed object of exactly this class (never pooled, never started).
  virtual std::unique_ptr<QV_SC_BaseObj> Alloc_Snap() { return std::make_unique<QV_SC_BaseObj>(); }
  virtual bool Save_Snap();
  virtual void Ready_RollBack_Snap() {}
  virtual bool RollBack_Snap();
  // Takes t's snapshot state; t is of this object's class. Overrides call their base first.
  virtual void Copy_Snap(QV_SC_BaseObj* t);
  virtual void OnFrameMoveTick(int32_t tick, int32_t ms) { (void)tick; (void)ms; }
  virtual void OnFrameMoveTick_After(int32_t tick, int32_t ms) { (void)tick; (void)ms; }
  virtual void OnFrameMoveRender(int32_t ms) { (void)ms; }
  // Text form for logs.
  virtual std::string ToString() const;
  // Adds the snapshot state to a state digest: the base mixes class id, local id and active flag;
  // classes with snapshot fields call the base first, then mix their own fields in a fixed order.
  virtual void OnDigest(QV_Digest& d);

  void Alloc(QV_SC_PoolObjMng* mng, int32_t id);
  void Active() { activeInst = true; }
  void Disable() { activeInst = false; }
  bool GetActive() const { return activeInst; }
  // Ends the object: OnEnd, out of its live set, back to its pool manager. Ignored when inactive.
  void EndReturn();
};

// Alloc_Snap for a class that keeps snapshot state.
#define QV_SNAP_CLASS(Class) \
  std::unique_ptr<QV_SC_BaseObj> Alloc_Snap() override { return std::make_unique<Class>(); }

class QV_SC_BaseClassAlloc {};

// The engine's error sink: the pool managers report their hand-out failures here.
class QV_SC_ErrorReceiver {
 public:
  static QV_SC_ErrorReceiver* g;
  virtual ~QV_SC_ErrorReceiver() = default;
  void Init() { g = this; }
  static void Error(int32_t code, const std::string& msg) {
    if (g) g->OnError(code, msg);
  }
  virtual void OnError(int32_t code, const std::string& msg) { (void)code; (void)msg; }
};

// The receiver the battle set-up installs: each failure becomes an error line of the engine log.
class QV_SC_ErrorReceiver_Log : public QV_SC_ErrorReceiver {
 public:
  void OnError(int32_t code, const std::string& msg) override;
};
