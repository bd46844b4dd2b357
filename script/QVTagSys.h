#pragma once
// Tag registries of the trigger runtime: every tagged object carries a set of int tags and a set
// of text tags, and a registry keeps, per tag, the set of objects that carry it. The component
// form (QVTagSys_Mono with QVTagObj_Mono members) adds refusal tags, parent linking, removal
// after the frame and hooks into the members' actions and pools; the plain form (QVTagSys with
// QVTagObj members) is bare filing. Both file and look up through QVTagLookup, written once.
//
// Lookups reuse the registry's result list and scratch sets: a result is valid only until the
// next lookup or insertion on the same registry. Sets of tags nobody carries stay in the maps,
// empty (every lookup creates one for each tag it is asked about).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "syncframe/QV_OrderedMap.h"

class QVGoPoolObj;
class QVTagSys_Mono;
class QVTrgAction_Mono;
class QVTrgPlayer_Mono;

using QVTagIntSet = QV_OrderedSet<int32_t>;
using QVTagStrSet = QV_OrderedSet<std::string>;

// The shared filing and lookup over members of type Obj, which have `Priority`, `hs_tagInt` and
// `hs_tagStr`. Sets iterate in the ordered set's place order, the same on every run.
template <class Obj>
class QVTagLookup {
 public:
  using TagSet = QV_OrderedSet<Obj*>;

  QV_OrderedMap<int32_t, TagSet> dic_IntHash;
  QV_OrderedMap<std::string, TagSet> dic_StrHash;
  std::vector<TagSet*> list_find;
  QVTagIntSet temp_hs_int;
  QVTagStrSet temp_hs_str;

  // The sets of the given tags in the set's order, made empty where missing; the same list
  // object every time.
  std::vector<TagSet*>& FindNew_HashInt(const QVTagIntSet& tags) { return FindNew(dic_IntHash, tags); }
  std::vector<TagSet*>& FindNew_HashStr(const QVTagStrSet& tags) { return FindNew(dic_StrHash, tags); }

  // The registry's own set of the first tag (the others are only made as empty sets); none
  // when no tag is given.
  TagSet* Find_TagInt(const std::vector<int32_t>& tags) { return FindFirst(dic_IntHash, temp_hs_int, tags); }
  TagSet* Find_TagStr(const std::vector<std::string>& tags) { return FindFirst(dic_StrHash, temp_hs_str, tags); }
  // A new list of the first tag's objects, highest Priority first; empty when nothing is found.
  std::vector<Obj*> Find_TagInt_Sort(const std::vector<int32_t>& tags) { return Sorted(Find_TagInt(tags)); }
  std::vector<Obj*> Find_TagStr_Sort(const std::vector<std::string>& tags) { return Sorted(Find_TagStr(tags)); }

  // -1 when a has the higher Priority, 1 when lower, 0 when equal.
  static int Compare(const Obj* a, const Obj* b) {
    if (a->Priority > b->Priority) return -1;
    if (a->Priority < b->Priority) return 1;
    return 0;
  }

  // Into the set of each of its int tags, then of each text tag; a member already filed stays.
  void File(Obj* o) {
    for (int32_t t : o->hs_tagInt) dic_IntHash[t].Add(o);
    for (const std::string& t : o->hs_tagStr) dic_StrHash[t].Add(o);
  }
  // Out of the sets of the tags it carries now.
  void Unfile(Obj* o) {
    for (int32_t t : o->hs_tagInt)
      if (TagSet* s = dic_IntHash.Find(t)) s->Remove(o);
    for (const std::string& t : o->hs_tagStr)
      if (TagSet* s = dic_StrHash.Find(t)) s->Remove(o);
  }
  // Out of every set, whatever its tags are now (a member going away).
  void UnfileEverywhere(Obj* o) {
    for (auto& e : dic_IntHash) e.second.Remove(o);
    for (auto& e : dic_StrHash) e.second.Remove(o);
  }
  void Clear_AllTagObj() {
    dic_IntHash.Clear();
    dic_StrHash.Clear();
    list_find.clear();
  }

 private:
  template <class K>
  std::vector<TagSet*>& FindNew(QV_OrderedMap<K, TagSet>& dic, const QV_OrderedSet<K>& tags) {
    list_find.clear();
    // Every set is made before any is taken: making one may move the others.
    for (const K& t : tags) dic[t];
    for (const K& t : tags) list_find.push_back(dic.Find(t));
    return list_find;
  }
  template <class K>
  TagSet* FindFirst(QV_OrderedMap<K, TagSet>& dic, QV_OrderedSet<K>& temp, const std::vector<K>& tags) {
    if (tags.empty()) return nullptr;
    temp.Clear();
    for (const K& t : tags) temp.Add(t);
    std::vector<TagSet*>& found = FindNew(dic, temp);
    return found.empty() ? nullptr : found.front();
  }
  static std::vector<Obj*> Sorted(const TagSet* s) {
    std::vector<Obj*> out;
    if (!s) return out;
    out = s->ToList();
    std::stable_sort(out.begin(), out.end(), [](const Obj* a, const Obj* b) { return Compare(a, b) < 0; });
    return out;
  }
};

// Tag operations of both member kinds.
struct QVTagHolder {
  int32_t Priority = 0;
  QVTagIntSet hs_tagInt;
  QVTagStrSet hs_tagStr;

  // Change tags only while the object is outside every registry: filing reads them.
  void AddTag(const std::vector<int32_t>& tags) {
    for (int32_t t : tags) hs_tagInt.Add(t);
  }
  void AddTag(const std::vector<std::string>& tags) {
    for (const std::string& t : tags) hs_tagStr.Add(t);
  }
  void DelTag(const std::vector<int32_t>& tags) {
    for (int32_t t : tags) hs_tagInt.Remove(t);
  }
  void DelTag(const std::vector<std::string>& tags) {
    for (const std::string& t : tags) hs_tagStr.Remove(t);
  }
};

// A member of a plain registry: any payload with tags.
class QVTagObj : public QV_Object, public QVTagHolder {
 public:
  QV_Object* obj = nullptr;  // the payload; not owned

  // -1 when this one's Priority is higher, 1 when lower, 0 when equal.
  int CompareTo(const QVTagObj& other) const { return QVTagLookup<QVTagObj>::Compare(this, &other); }
};

class QVTagSys : public QV_Object, public QVTagLookup<QVTagObj> {
 public:
  void Insert_Obj(QVTagObj* tag_obj) {
    if (tag_obj) File(tag_obj);
  }
  void Remove_Obj(QVTagObj* tag_obj) {
    if (tag_obj) Unfile(tag_obj);
  }
  static int compare_QVTagObj(const QVTagObj* s1, const QVTagObj* s2) { return Compare(s1, s2); }
};

// The tag component on a tagged scene object (an action's, a unit's).
class QVTagObj_Mono : public QV_Component, public QVTagHolder {
 public:
  std::vector<int32_t> lt_UserTag_int;
  std::vector<std::string> lt_UserTag_str;
  QV_Handle<QVGoPoolObj> qvgopoolobj;
  QV_Handle<QVTrgAction_Mono> qvtrgaction_mono;
  QV_Handle<QVTagSys_Mono> qVTagSys_Mono_Inserted;  // the registry that holds it, or none

  QVTagObj_Mono() = default;
  // A copy carries the tags and belongs to no registry.
  QVTagObj_Mono(const QVTagObj_Mono& o);
  QV_CLONE(QVTagObj_Mono)
  QV_CALL_TABLE()

  // A member destroyed while filed leaves its registry's sets.
  void OnDestroy() override;

  // Adds the author's tags to the tag sets; the number of entries of both lists.
  int AddUser();
  int CompareTo(const QVTagObj_Mono& other) const { return QVTagLookup<QVTagObj_Mono>::Compare(this, &other); }
  // Fetches the pool component and the action of the same object; the action learns this one.
  void Init_Editer();
  // The pool hands the object out: nothing to do here.
  void OnStartInstQV() {}
};

// A registry component: the trigger player's (on the player's object) and each mode's.
class QVTagSys_Mono : public QV_Component, public QVTagLookup<QVTagObj_Mono> {
 public:
  QV_Handle<QVTrgPlayer_Mono> qvtrgplayer_mono;
  std::vector<QV_Handle<QVTagObj_Mono>> list_Remove_After;

  QVTagSys_Mono() = default;
  // A copy starts empty.
  QVTagSys_Mono(const QVTagSys_Mono& o) : QV_Component(o), qvtrgplayer_mono(o.qvtrgplayer_mono) {}
  QV_CLONE(QVTagSys_Mono)
  QV_CALL_TABLE()

  void OnDestroy() override;
  // Works off the removal queue.
  void Update() override;

  // False (with a debug line) when a refusal tag is given (noTagInt 0 or more, noTagStr not
  // empty) and some member carries it. Otherwise the member's action joins the registry's player
  // (self_Player, OnAdd), the member is filed under its tags, placed under the registry's object
  // with link_parent, and remembers the registry.
  bool Insert_TagObj(QVTagObj_Mono* tag_obj, int32_t noTagInt = -1, const std::string& noTagStr = "",
                     bool link_parent = false);
  // The action's OnRemove, out of the sets of its current tags, back to its pool, the action's
  // OnRemove_After; it forgets the registry.
  void Remove_TagObj(QVTagObj_Mono* tag_obj);
  // Removal on the registry's next frame.
  void Remove_TagObj_After(QVTagObj_Mono* tag_obj);
  // Removes every member of the tag; the removed ones.
  std::vector<QVTagObj_Mono*> Remove_TagObjInt(int32_t tag);
  bool IsTagObj(int32_t noTagInt, const std::string& noTagStr);
  static int compare_QVTagObj_Mono(const QVTagObj_Mono* s1, const QVTagObj_Mono* s2) { return Compare(s1, s2); }

  // Every member's action hears the event; true when some answered true. The members present
  // when the dispatch begins are called, so receivers may join or leave meanwhile.
  bool OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);
  bool OnEventRecv(int32_t tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);
  // `val` through every member's action in set order, each taking the previous result.
  int32_t FixValue(const std::string& tag, const std::string& arg_name, int32_t val);
  float FixValue(const std::string& tag, const std::string& arg_name, float val);
  int32_t FixValue(int32_t tag, const std::string& arg_name, int32_t val);
  float FixValue(int32_t tag, const std::string& arg_name, float val);
  // True at the first member's action that answers true; what it wrote into ref_val stays.
  bool QueryOne(const std::string& tag, const std::string& arg_name, bool& ref_val);
  bool QueryOne(int32_t tag, const std::string& arg_name, bool& ref_val);
  // The method `func` by name on the scene object of every member of the int tag (no receiver
  // required), with `arg` unless it is none.
  void Tag_SendMsg(int32_t tag, const std::string& func, QV_Object* arg);

  // The pool hands the registry's object out: the player of the same object uses it.
  void OnStartInstQV();

 private:
  template <class Tag>
  std::vector<QVTrgAction_Mono*> ActionsOf(const Tag& tag);
};
