#pragma once
// A tag member that is a scene component (orb skills, skill effects, AI node events). The manager
// files the component's adapter, a plain member that hands every call on to the component.
//
// Attaching: Add(mng, arg) files the adapter in `mng` (so OnPreAdd(arg) and OnAdd run when some
// tag took it), keeps the manager and its owner's scene object, places the component's object
// under that scene object (local placement kept) and then runs OnAddSceneObj. A component added
// elsewhere before is removed from there first. A component destroyed while attached removes
// itself, so no manager keeps a member that is gone.
#include <cstdint>
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Routine.h"
#include "script/QV_TagBase.h"

class QV_TagBaseObj_Mono;

class QV_TagBaseObj_mono_call : public QV_TagBaseObj {
 public:
  QV_TagBaseObj_Mono* mono = nullptr;

  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool OnTryAdd_Tag(QV_TagSet& hs) override;
  void OnPreAdd(QV_Object* arg) override;
  void OnAdd() override;
  void OnRemove() override;
  std::string GetName() override;
  void ClearAll() override;
};

class QV_TagBaseObj_Mono : public QV_Component {
 public:
  QV_TagBaseObj_mono_call tag_obj;
  QV_TagBaseMng* par_mng = nullptr;       // none when not added
  QV_Handle<QV_GameObject> go_self_ref;  // the manager's go_self once added

  QV_TagBaseObj_Mono();
  // A copy carries the tags but belongs to no manager.
  QV_TagBaseObj_Mono(const QV_TagBaseObj_Mono& o);
  ~QV_TagBaseObj_Mono() override;
  QV_CLONE(QV_TagBaseObj_Mono)

  void Awake() override;
  void OnDestroy() override;

  virtual void OnAwake_TagObj() {}
  virtual void Init() {}
  virtual QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
    (void)evt_int, (void)evt_str, (void)args;
    return {};
  }
  virtual bool OnTryAdd(QV_TagSet& hs) {
    (void)hs;
    return true;
  }
  virtual void OnPreAdd(QV_Object* arg) { (void)arg; }
  virtual void OnAdd() {}
  virtual void OnRemove() {}
  virtual void OnAddSceneObj() {}
  virtual void ClearAll() {}
  // The component's class name.
  virtual std::string GetName();
  virtual void OnRemove_Mono() {}

  void AddTag(int32_t val) { tag_obj.AddTag(val); }
  // False when there is no manager or the manager did not file it (see above).
  bool Add(QV_TagBaseMng* mng, QV_Object* arg);
  void Remove();
  // Remove() after that many seconds of game time; stopped with the component's routines.
  void Wait_Remove(float seconds);

  static const QV_TagArgVal* GetArg(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::Get(args, str); }
  static int32_t GetArgInt(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetInt(args, str); }
  static float GetArgFloat(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetFloat(args, str); }
  static std::string GetArgStr(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetStr(args, str); }
  static QV_TagArgs& SetArg(std::optional<QV_TagArgs>& args, const std::string& str, QV_TagArgVal obj) {
    return QV_TagArgOps::Set(args, str, std::move(obj));
  }
  static QV_TagArgs* SetArg(QV_TagArgs* args, const std::string& str, QV_TagArgVal obj) {
    return QV_TagArgOps::Set(args, str, std::move(obj));
  }
  // The key's value (0 when absent) plus `val`, so that several receivers' shares add up.
  static QV_TagArgs* AddArgInt(QV_TagArgs* args, const std::string& str, int32_t val);
  static QV_TagArgs* AddArgFloat(QV_TagArgs* args, const std::string& str, float val);

 private:
  friend class QV_TagBaseMng;
  void Attach(QV_TagBaseMng* mng);
  void Detach();
  QV_Routine CO_Wait_Remove(float seconds);
};
