#pragma once
// The trigger owner of a battle object that carries skills: the acts registered on it, indexed by
// registration name and by trigger point; raising a point runs every act indexed there. An owner
// can place one of its acts on another owner, for a time or until taken back, and records where,
// so that it can take every placement back. Part of the carrying object's snapshots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/MARBIX_Trigger_Enums.h"
#include "battle/QV_TagTrigger_ActBase.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

class QV_TagTrigger_Owner : public QV_SC_BaseObj {
 public:
  using Act = QV_TagTrigger_ActBase;
  using ActSet = QV_OrderedSet<Act*>;

  // The end timer of a timed placement of an act on this owner. Its timer calls this owner's
  // "endTimer_regTrigger_Act_Trg" with the act as argument.
  class _TIMER_TRG_EVT {
   public:
    std::unique_ptr<QV_SFWU_TimerFunc> timer = std::make_unique<QV_SFWU_TimerFunc>();
    int32_t trg = 0;
    Act* act = nullptr;
  };
  // Holds an end-timer event; a copy is a new event with a copy of the timer, so a snapshot keeps
  // the time that has run on each end timer.
  class _TIMER_TRG_EVT_Ref {
   public:
    std::shared_ptr<_TIMER_TRG_EVT> p;
    _TIMER_TRG_EVT_Ref() = default;
    explicit _TIMER_TRG_EVT_Ref(std::shared_ptr<_TIMER_TRG_EVT> e) : p(std::move(e)) {}
    _TIMER_TRG_EVT_Ref(const _TIMER_TRG_EVT_Ref& o);
    _TIMER_TRG_EVT_Ref& operator=(const _TIMER_TRG_EVT_Ref& o);
    _TIMER_TRG_EVT_Ref(_TIMER_TRG_EVT_Ref&&) noexcept = default;
    _TIMER_TRG_EVT_Ref& operator=(_TIMER_TRG_EVT_Ref&&) noexcept = default;
  };

  QV_OrderedMap<std::string, ActSet> dic_type_act;
  QV_OrderedMap<int32_t, ActSet> dic_intTrg_act;
  QV_OrderedMap<Act*, _TIMER_TRG_EVT_Ref> dic_actTrg_timer;
  QV_OrderedMap<Act*, QV_OrderedSet<QV_TagTrigger_Owner*>> dic_act_OtherObj;
  ActSet hs_OtherObj_Recv_obj;
  // The acts other owners placed here, each with the owner that placed it. When this owner is
  // emptied (its unit leaves play or registers anew) the placers forget it as a target, so no
  // placement record outlives the target's life and reaches a pooled unit's later life.
  QV_OrderedMap<Act*, QV_TagTrigger_Owner*> dic_Recv_act_owner;

  QV_CALL_TABLE()

  virtual void OnRemove_All() {}
  virtual void OnReg_Act(Act* act, bool other) { (void)act, (void)other; }
  virtual void OnRemove_Act(Act* act) { (void)act; }
  virtual void On_removeTrigger_Act(int32_t trg) { (void)trg; }
  // Whether the object carrying this owner is in play: one that left play takes no acts.
  virtual bool OnReg_Able() const { return true; }

  QV_SNAP_CLASS(QV_TagTrigger_Owner)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  // Who this owner is, for digests of references to it (owners are not pooled).
  virtual void OnDigest_Ref(QV_Digest& d) const;

  void Reg_Act(Act* act, bool other = false, int32_t other_trigger = 0);
  void Reg_Act_Other(Act* act, QV_TagTrigger_Owner* tar, int32_t end_timer);
  // Takes the act off this owner together with everything it placed on other owners.
  bool Remove_Act(Act* act);
  void Remove_Act_Other(Act* act, bool on_remove);
  void Remove_All();
  // Forgets everything without touching any act: for a carrying object's new life from the pool,
  // when what it held may already belong to others again.
  virtual void Clear_NewLife();

  void regTrigger_Act(Act* act, int32_t other_trigger);
  void regTrigger_Act_Trg(Act* act, int32_t trg, int32_t end_timer);
  bool removeTrigger_Act(Act* act);
  bool removeTrigger_Act_Trg(Act* act, int32_t trg);
  // The end of a timed placement; args[0] is the act.
  void endTimer_regTrigger_Act_Trg(const QV_CallArgs& args);
  // Drops the end timer of an act on this owner, if it has one.
  void Remove_EndTimer_Act(Act* act);
  void Update_Time(int32_t ms);

  void Call_Trigger(int32_t trigger, const std::string& target_name, QV_TagTrigger_Owner* target, Marbix_DicArg* dic_arg);
  // Raises the point with a dictionary that is always there and gives it back with the answers.
  Marbix_DicArg Call_Trigger_Arg(int32_t trigger, const std::string& target_name, QV_TagTrigger_Owner* target,
                                 Marbix_DicArg dic_arg = {});
  void Call_Trigger(MARBIX_TRIGGER_REG trigger, Marbix_DicArg* dic_arg = nullptr) {
    Call_Trigger(ToInt(trigger), std::string(), nullptr, dic_arg);
  }

  // Whether any act waits at the point: raising one where none does changes nothing, so a caller
  // can leave its argument dictionary unmade.
  bool Has_Acts_At(int32_t trigger) const {
    const ActSet* hs = dic_intTrg_act.Find(trigger);
    return hs && !hs->Empty();
  }
  // The acts at a point, each once; for 0 every act at any point, then every member.
  std::vector<Act*> Find_Trigger(int32_t trigger) const;
  // Whether an act taken into a list earlier is still held here in the same life: at the point
  // (trigger > 0), or at all (0). An earlier act of the same pass can remove it, and a removed
  // act is back in its pool.
  bool Holds_Act(const Act* act, int32_t local_id, int32_t trigger) const;
  int32_t Count_Act_Type(const std::string& name) const;
  void GetAct_type_act(std::vector<Act*>& lt) const;
  void GetAct_OtherObj(std::vector<Act*>& lt) const;

 private:
  // Reused by the passes below; a nested pass on the same owner takes a fresh one meanwhile.
  std::vector<std::pair<Act*, int32_t>> call_buf_;
  std::vector<std::shared_ptr<_TIMER_TRG_EVT>> time_buf_;

  // Takes back every placement of the act on other owners, their end timers included.
  void TakeBack_Placements(Act* act, bool on_remove);
  // Every placer of an act here drops this owner from its targets of that act.
  void Release_Recv_Placements();
};
