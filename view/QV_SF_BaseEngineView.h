#pragma once
// Views whose own fields follow the battle's snapshots, the registry of view objects that a
// rollback keeps, and the pooled view that lingers one tick after its logic object ended.
//
// A view keeps a detached twin of its own class (`snap`, never attached to a scene object) that
// holds the saved copy of its fields. At a rollback every pooled logic object takes back the
// view it had at the snapshot and registers that view's object; the stage master then re-aligns
// every battle view pool to exactly the registered objects.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Transform.h"
#include "view/QVGoPoolMng.h"

class Marbix_Link_SFObj_Mono;
class QV_SFW_Inst_Marbix;
class SF_BaseMarbix;

class QV_SF_BaseEngineView : public QV_Component {
 public:
  bool activeInst = false;             // the view takes part in snapshots
  SF_BaseMarbix* par_obj = nullptr;    // the logic object that owns the view
  std::unique_ptr<QV_SF_BaseEngineView> snap;  // the twin; made on the first save
  QV_Handle<QV_Transform> snap_tr_Parent;      // where a restored view is put
  // The bridge that linked this scene view, set when the bridge starts. The view's game is the
  // one of its bridge, never a global's.
  QV_Handle<Marbix_Link_SFObj_Mono> marbix_Link_SFObj_Mono;

  QV_SF_BaseEngineView() = default;
  // A copy (a cloned template) has no twin of its own yet.
  QV_SF_BaseEngineView(const QV_SF_BaseEngineView& o)
      : QV_Component(o), activeInst(o.activeInst), par_obj(o.par_obj), snap_tr_Parent(o.snap_tr_Parent) {}

  virtual std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() { return nullptr; }
  // Makes the twin on first use and copies this view into it while activeInst is set. False.
  virtual bool Save_Snap();
  // Copies the twin back, puts the view under snap_tr_Parent and runs OnRollBack_Snap; false
  // (nothing changed) without a twin or when the twin was saved with activeInst clear.
  virtual bool RollBack_Snap();
  // The saved fields from `o`: the base copies activeInst, par_obj and snap_tr_Parent.
  virtual void Copy_Snap(QV_SF_BaseEngineView* o);
  virtual void OnRollBack_Snap() {}

  void Set_ParObj(SF_BaseMarbix* p) { par_obj = p; }
  // The owning bridge: a scene view's own; a pooled view's is the one that linked its owner's logic
  // frame (the owner is handed out before it gets its game, so this is asked, never stored).
  // nullptr before the bridge started or after it went.
  Marbix_Link_SFObj_Mono* Link_SFObj_Mono() const;
  // The game of the owning bridge, or nullptr.
  QV_SFW_Inst_Marbix* Inst_Marbix() const;
  void SetActive_Inst(bool b) { activeInst = b; }
};

class QV_SF_ViewObj_RollBack {
 public:
  // Object name (= pool name) -> the objects of that pool a rollback keeps in use.
  static std::map<std::string, QVPool_KeepSet, std::less<>> dic_RollBack;
  // The pools every rollback re-aligns, whether or not it registered one of their objects, so
  // that no view is left showing for an object the rollback removed.
  static std::vector<std::string> lt_Pool_Battle;

  static void Start_RollBack() { dic_RollBack.clear(); }
  static void Add_RollBack(QV_GameObject* go);
  static void ReAlign_Obj();
};

// A pooled view that stays for one more tick after its logic object ended, then returns itself.
class SF_TickEngineView : public QV_SF_BaseEngineView {
 public:
  QV_CALL_TABLE()
  bool last_tick = false;     // lingering
  double start_time = 0;      // engine time (s) when the linger began
  int recent_time_ms = 0;     // engine time (ms) at the latest linger frame

  virtual void OnFrameMoveRender_LastTickPrc(int ms) { (void)ms; }
  virtual void OnEndReturn_View() {}

  void EndReturn_TickObj();
  void OnStartInstQV() { last_tick = false; }
  void Update() override;
};
