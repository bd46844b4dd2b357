/*
 * Files tagged objects under number and text tags and passes events, value changes and queries to
 * the actions of the objects that carry a tag. Insert_TagObj files an object and Remove_TagObj
 * takes it out, now or at the next Update. The tag sets hold plain pointers, so an object must
 * leave them before it dies; qVTagSys_Mono_Inserted is its way back to the registry for that.
 * Calls into actions go through handles, because a receiver may destroy others.
 */
#include "script/QVTagSys.h"

#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_Engine.h"

// ---- QVTagObj_Mono

QVTagObj_Mono::QVTagObj_Mono(const QVTagObj_Mono& o)
    : QV_Component(o),
      QVTagHolder(o),
      lt_UserTag_int(o.lt_UserTag_int),
      lt_UserTag_str(o.lt_UserTag_str),
      qvgopoolobj(o.qvgopoolobj),
      qvtrgaction_mono(o.qvtrgaction_mono) {}

const QV_CallTable& QVTagObj_Mono::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnStartInstQV", &QVTagObj_Mono::OnStartInstQV);
  return t;
}

void QVTagObj_Mono::OnDestroy() {
  // The registry would otherwise keep plain pointers to this object in its tag sets.
  if (QVTagSys_Mono* sys = qVTagSys_Mono_Inserted.Get()) sys->UnfileEverywhere(this);
  qVTagSys_Mono_Inserted = nullptr;
}

int QVTagObj_Mono::AddUser() {
  AddTag(lt_UserTag_int);
  AddTag(lt_UserTag_str);
  // Counts the entries of the two lists, not the tags that were new to the holder.
  return static_cast<int>(lt_UserTag_int.size() + lt_UserTag_str.size());
}

void QVTagObj_Mono::Init_Editer() {
  qvgopoolobj = GetComponent<QVGoPoolObj>();
  qvtrgaction_mono = GetComponent<QVTrgAction_Mono>();
  // Links the action back to this object, so each can reach the other without a search.
  if (QVTrgAction_Mono* act = qvtrgaction_mono.Get()) act->qvtagobj_mono = this;
}

// ---- QVTagSys_Mono

const QV_CallTable& QVTagSys_Mono::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnStartInstQV", &QVTagSys_Mono::OnStartInstQV);
  return t;
}

// Only links that still point here are cleared, so an object since inserted elsewhere keeps its
// newer one. Both tables are walked because an object may have tags of one kind only; meeting it
// twice does no harm, as its link is already null.
void QVTagSys_Mono::OnDestroy() {
  // Members left behind must not point at a registry that is gone.
  for (auto& e : dic_IntHash)
    for (QVTagObj_Mono* o : e.second)
      if (o->qVTagSys_Mono_Inserted.Get() == this) o->qVTagSys_Mono_Inserted = nullptr;
  for (auto& e : dic_StrHash)
    for (QVTagObj_Mono* o : e.second)
      if (o->qVTagSys_Mono_Inserted.Get() == this) o->qVTagSys_Mono_Inserted = nullptr;
  Clear_AllTagObj();
}

void QVTagSys_Mono::Update() {
  // Takes the list over before the walk: OnRemove may queue further objects, which would otherwise
  // change the vector being walked. Those wait for the next Update.
  const std::vector<QV_Handle<QVTagObj_Mono>> due = std::move(list_Remove_After);
  list_Remove_After.clear();
  for (const auto& h : due)
    if (QVTagObj_Mono* o = h.Get()) Remove_TagObj(o);
}

bool QVTagSys_Mono::Insert_TagObj(QVTagObj_Mono* tag_obj, int32_t noTagInt, const std::string& noTagStr,
                                  bool link_parent) {
  if (!tag_obj) return false;
  // The two arguments name tags that nobody here may carry yet. A negative number or an empty text
  // switches its half off: with 5 and "", insertion is refused only if some object is filed under
  // 5.
  if ((noTagInt >= 0 || !noTagStr.empty()) && IsTagObj(noTagInt, noTagStr)) {
    QV_Log::Info("Insert_TagObj : return false : IsTagObj( noTagInt , noTagStr )");
    return false;
  }
  QVTrgAction_Mono* act = tag_obj->qvtrgaction_mono.Get();
  if (QVTrgPlayer_Mono* player = qvtrgplayer_mono.Get(); player && act) {
    act->self_Player = player;
    // Runs before File, so during OnAdd the object is not yet found here by its tags. self_Player
    // is set first so that OnAdd can use it.
    act->OnAdd();
  }
  File(tag_obj);
  if (link_parent) QV_Engine::SetEqTrans(tag_obj->GetTransform(), nullptr, GetTransform());
  tag_obj->qVTagSys_Mono_Inserted = this;
  return true;
}

// The order is part of the contract with actions: OnRemove runs while the object is still filed,
// OnRemove_After once it is unfiled and, if pooled, handed back.
void QVTagSys_Mono::Remove_TagObj(QVTagObj_Mono* tag_obj) {
  if (!tag_obj) return;
  // Held as a handle because the pool may destroy the object along with its action; the second
  // test then skips the call.
  QV_Handle<QVTrgAction_Mono> act = tag_obj->qvtrgaction_mono;
  if (act) act->OnRemove();
  Unfile(tag_obj);
  if (tag_obj->qvgopoolobj)
    if (QV_PoolLink* link = QV_PoolLink::Get()) link->ReturnInst(tag_obj->GetGameObject());
  if (act) act->OnRemove_After();
  tag_obj->qVTagSys_Mono_Inserted = nullptr;
}

void QVTagSys_Mono::Remove_TagObj_After(QVTagObj_Mono* tag_obj) {
  // Lets a caller that is in the middle of a tag walk ask for removal without changing the sets.
  // An object destroyed before the next Update is skipped there.
  if (tag_obj) list_Remove_After.emplace_back(tag_obj);
}

std::vector<QVTagObj_Mono*> QVTagSys_Mono::Remove_TagObjInt(int32_t tag) {
  std::vector<QVTagObj_Mono*> removed;
  // Works on a copy of the set, since each removal takes an object out of the set itself.
  if (TagSet* s = dic_IntHash.Find(tag)) removed = s->ToList();
  // Each by handle: a removal may hand one back to its pool, and the pool may destroy it.
  std::vector<QV_Handle<QVTagObj_Mono>> hs(removed.begin(), removed.end());
  for (const auto& h : hs)
    if (QVTagObj_Mono* o = h.Get()) Remove_TagObj(o);
  return removed;
}

// One match is enough, by number or by text. A set that exists but is empty counts as no object.
bool QVTagSys_Mono::IsTagObj(int32_t noTagInt, const std::string& noTagStr) {
  if (noTagInt >= 0)
    if (const TagSet* s = dic_IntHash.Find(noTagInt); s && !s->Empty()) return true;
  if (!noTagStr.empty())
    if (const TagSet* s = dic_StrHash.Find(noTagStr); s && !s->Empty()) return true;
  return false;
}

// Collects the actions before any is called, so a callback may insert or remove objects without
// disturbing the walk. Objects without an action are left out, and an unknown tag gives an empty
// list.
template <class Tag>
std::vector<QVTrgAction_Mono*> QVTagSys_Mono::ActionsOf(const Tag& tag) {
  TagSet* s = nullptr;
  if constexpr (std::is_same_v<Tag, int32_t>) s = Find_TagInt({tag});
  else s = Find_TagStr({tag});
  std::vector<QVTrgAction_Mono*> out;
  if (!s) return out;
  for (QVTagObj_Mono* o : *s)
    if (QVTrgAction_Mono* a = o->qvtrgaction_mono.Get()) out.push_back(a);
  return out;
}

namespace {
// Receivers are called through handles: one may destroy another while the walk goes on.
template <class Fn>
void EachAlive(const std::vector<QVTrgAction_Mono*>& acts, Fn&& fn) {
  // All handles are made before the first call, while the pointers are still good. fn returns
  // false to end the walk early.
  std::vector<QV_Handle<QVTrgAction_Mono>> hs(acts.begin(), acts.end());
  for (const auto& h : hs)
    if (QVTrgAction_Mono* a = h.Get()) {
      if (!fn(a)) return;
    }
}
}  // namespace

// Goes on after a receiver returns true, so one that handles the event does not hide it from the
// rest.
bool QVTagSys_Mono::OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
  bool any = false;
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    if (a->OnEventRecv(tag, arg_i, arg_s, obj)) any = true;
    return true;
  });
  return any;
}

bool QVTagSys_Mono::OnEventRecv(int32_t tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
  bool any = false;
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    if (a->OnEventRecv(tag, arg_i, arg_s, obj)) any = true;
    return true;
  });
  return any;
}

// The value passes from one action to the next: if the first adds 5 and the second doubles, 10
// becomes 30. The result thus depends on the order of the set, and with no action val comes back
// unchanged.
int32_t QVTagSys_Mono::FixValue(const std::string& tag, const std::string& arg_name, int32_t val) {
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    val = a->FixValue(tag, arg_name, val);
    return true;
  });
  return val;
}

float QVTagSys_Mono::FixValue(const std::string& tag, const std::string& arg_name, float val) {
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    val = a->FixValue(tag, arg_name, val);
    return true;
  });
  return val;
}

int32_t QVTagSys_Mono::FixValue(int32_t tag, const std::string& arg_name, int32_t val) {
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    val = a->FixValue(tag, arg_name, val);
    return true;
  });
  return val;
}

float QVTagSys_Mono::FixValue(int32_t tag, const std::string& arg_name, float val) {
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    val = a->FixValue(tag, arg_name, val);
    return true;
  });
  return val;
}

// The first action that answers ends the walk, so later ones are not asked. False means that none
// answered.
bool QVTagSys_Mono::QueryOne(const std::string& tag, const std::string& arg_name, bool& ref_val) {
  bool found = false;
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    found = a->QueryOne(tag, arg_name, ref_val);
    return !found;
  });
  return found;
}

bool QVTagSys_Mono::QueryOne(int32_t tag, const std::string& arg_name, bool& ref_val) {
  bool found = false;
  EachAlive(ActionsOf(tag), [&](QVTrgAction_Mono* a) {
    found = a->QueryOne(tag, arg_name, ref_val);
    return !found;
  });
  return found;
}

// Goes to the game objects themselves, so unlike OnEventRecv it also reaches those without an
// action.
void QVTagSys_Mono::Tag_SendMsg(int32_t tag, const std::string& func, QV_Object* arg) {
  TagSet* s = Find_TagInt({tag});
  if (!s) return;
  std::vector<QV_Handle<QV_GameObject>> gos;
  for (QVTagObj_Mono* o : *s) gos.emplace_back(o->GetGameObject());
  // A null arg is sent as an empty argument, not as a null object.
  const QV_CallArg a = arg ? QV_CallArg(arg) : QV_CallArg{};
  for (const auto& h : gos)
    if (QV_GameObject* go = h.Get()) QV_Engine::SendMsg(go, func, a);
}

void QVTagSys_Mono::OnStartInstQV() {
  qvtrgplayer_mono = GetComponent<QVTrgPlayer_Mono>();
  // Insert_TagObj sets self_Player and calls OnAdd only while the player link is set, so objects
  // inserted before it is made get neither.
  if (QVTrgPlayer_Mono* p = qvtrgplayer_mono.Get()) p->qvtagsys_mono = this;
}
