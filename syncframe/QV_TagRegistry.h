#pragma once
// The registry rules that the battle's tag manager and the scripting one share: members filed by
// name and by integer tag, vetoes before joining, broadcasts to every member of a tag. The two
// managers differ in their argument maps, their answers and what else they hold, so each derives
// from this with its own types:
//   Mng  the manager class itself (members point back at it through `par_mng`)
//   Obj  the member base: `par_mng`, `reg_tag` and the hooks OnTryAdd_Name, OnTryAdd_Tag,
//        OnPreAdd, OnAdd, OnRemove, GetName, ClearAll and OnFunc
//   Args the argument map of a broadcast;  Ret  a handler's answer, Ret{} being none
// Sets keep the ordered set's place order, so broadcasts run in the same order everywhere.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/QV_CallByName.h"
#include "syncframe/QV_OrderedMap.h"

template <class Mng, class Obj, class Args, class Ret>
class QV_TagRegistry {
 public:
  using TagSet = QV_OrderedSet<Obj*>;
  using DlgFunc_TagMng_Event = std::function<void(Obj* obj, bool enter_remove)>;

  QV_OrderedMap<std::string, TagSet> dic_name_hs_obj;
  QV_OrderedMap<int32_t, TagSet> dic_tag_hs_obj;
  DlgFunc_TagMng_Event dlgFunc_TagMng_Event_Change;

  // Files the member by name, then under each of its tags. Answers whether some tag took it; the
  // hooks run only then, the change callback whenever the name set took it.
  bool Add(Obj* obj, QV_Object* arg) {
    if (!obj) return false;
    TagSet& hs = dic_name_hs_obj[obj->GetName()];
    if (hs.Contains(obj) || !obj->OnTryAdd_Name(hs)) return false;
    hs.Add(obj);
    bool added = false;
    for (int32_t id : obj->reg_tag.ToList()) {
      if (AddTagID(id, obj)) added = true;
    }
    obj->par_mng = static_cast<Mng*>(this);
    if (added) {
      obj->OnPreAdd(arg);
      obj->OnAdd();
    }
    if (dlgFunc_TagMng_Event_Change) dlgFunc_TagMng_Event_Change(obj, true);
    return added;
  }

  bool AddTagID(int32_t id, Obj* obj) {
    TagSet& hs = dic_tag_hs_obj[id];
    if (hs.Contains(obj) || !obj->OnTryAdd_Tag(hs)) return false;
    hs.Add(obj);
    return true;
  }

  // Runs OnRemove and the change callback also for a member that was never filed.
  void Remove(Obj* obj) {
    if (!obj) return;
    if (TagSet* hs = dic_name_hs_obj.Find(obj->GetName())) hs->Remove(obj);
    for (int32_t id : obj->reg_tag.ToList()) RemoveTagID(id, obj);
    obj->OnRemove();
    if (dlgFunc_TagMng_Event_Change) dlgFunc_TagMng_Event_Change(obj, false);
  }

  void RemoveTagID(int32_t id, Obj* obj) {
    if (TagSet* hs = dic_tag_hs_obj.Find(id)) hs->Remove(obj);
  }

  // OnRemove then ClearAll of every member of every name set, then both maps empty; the change
  // callback is not told.
  void ClearAll() {
    std::vector<Obj*> all;
    for (const auto& [name, hs] : dic_name_hs_obj)
      for (Obj* o : hs) all.push_back(o);
    for (Obj* o : all) {
      o->OnRemove();
      o->ClearAll();
    }
    dic_name_hs_obj.Clear();
    dic_tag_hs_obj.Clear();
  }

  TagSet* Find_Name(const std::string& name) { return dic_name_hs_obj.Find(name); }
  int32_t Find_Name_Count(const std::string& name) {
    TagSet* hs = Find_Name(name);
    return hs ? static_cast<int32_t>(hs->Count()) : 0;
  }
  TagSet* Find_Tag(int32_t tag) { return dic_tag_hs_obj.Find(tag); }
  QV_OrderedMap<std::string, TagSet>& TagAll_Name() { return dic_name_hs_obj; }

  // Calls every member of the tag in set order; the last answer that is not none.
  Ret FuncCall(int32_t tag, int32_t evt_int, const std::string& evt_str, Args* args) {
    TagSet* hs = Find_Tag(tag);
    if (!hs) return Ret{};
    // A handler may change the registry; the members present at the start are called.
    const std::vector<Obj*> members = hs->ToList();
    Ret last{};
    for (Obj* o : members) {
      Ret r = o->OnFunc(evt_int, evt_str, args);
      if (!(r == Ret{})) last = std::move(r);
    }
    return last;
  }
  // The same with a map that is always there, returned so that the sender reads the answers.
  Args FuncCall_ArgsReturn(int32_t tag, int32_t evt_int, const std::string& evt_str, Args args = {}) {
    FuncCall(tag, evt_int, evt_str, &args);
    return args;
  }

  void SetFunc_Event_Change(DlgFunc_TagMng_Event f) { dlgFunc_TagMng_Event_Change = std::move(f); }
};
