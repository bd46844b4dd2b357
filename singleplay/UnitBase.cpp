/*
 * Keeps a unit's targets and passes skills and events to its tag manager. Targets are keyed by
 * object id and held by handle, and the limit on them is worked out anew at each add. The element
 * values are plain named floats on a player, written and read through one shared key builder.
 */
#include "singleplay/UnitBase.h"

#include "engine/QV_GameObject.h"
#include "script/QV_TagBaseObj_Mono.h"

// ---- targets

bool UnitBase::_UNIT_SET::Add(UnitBase* u) {
  if (!u || set_.ContainsKey(u->Id())) return false;
  set_.Set(u->Id(), QV_Handle<UnitBase>(u));
  return true;
}

bool UnitBase::_UNIT_SET::Remove(const UnitBase* u) {
  if (!u || !set_.Remove(u->Id())) return false;
  // A set that lost its last member starts its places afresh.
  if (set_.Empty()) set_.Clear();
  return true;
}

bool UnitBase::_UNIT_SET::Contains(const UnitBase* u) const { return u && set_.ContainsKey(u->Id()); }

std::vector<UnitBase*> UnitBase::_UNIT_SET::ToList() const {
  std::vector<UnitBase*> out;
  // Handles whose unit is gone are left out, so the list can be shorter than Count().
  for (const auto& [id, h] : set_)
    if (UnitBase* u = h.Get()) out.push_back(u);
  return out;
}

int UnitBase::Get_TargetCountAble() { return OnGet_TargetCountAble_Default() + ValueInt_Get("TARGET_COUNT_ADD"); }

void UnitBase::SetAdd_Target(UnitBase* u) {
  // With a default of 1 and TARGET_COUNT_ADD at 2, a fourth unit is ignored.
  if (hs_target_unit.Count() < Get_TargetCountAble()) hs_target_unit.Add(u);
}

// ---- skills

void UnitBase::SelfDestory() {
  hs_target_unit.Clear();
  if (playerTag) playerTag->ClearAll();
}

void UnitBase::AddInst_TagSkill(const std::string& skill_id) {
  if (skill_id.empty() || !Inst_SkillBeads || !playerTag) return;
  QV_GameObject* o = Inst_SkillBeads(skill_id);
  if (!o) return;
  if (QV_TagBaseObj_Mono* m = o->GetComponent<QV_TagBaseObj_Mono>()) m->Add(playerTag.get(), nullptr);
}

void UnitBase::SkillEvent(int32_t evt, QV_TagArgs* args) {
  if (playerTag) playerTag->FuncCall(evt, evt, "", args);
}

// ---- element values of a player

std::string UnitBase::PropOrbVal_NAME_JSON(_ORB_PROP_TYPE prop) {
  const auto& n = SF_EnumNames<_ORB_PROP_TYPE>::names;
  const auto i = static_cast<size_t>(prop);
  // An element outside the name table falls back to its number, so the key is still distinct.
  return (i < n.size() ? std::string(n[i]) : std::to_string(static_cast<int>(prop))) + "_PROPORB_VAL";
}

void UnitBase::ADD_PropOrbVal(QV_AIPlayer* player, _ORB_PROP_TYPE prop, float val) {
  if (player) player->ValueFloat_Add(PropOrbVal_NAME_JSON(prop), val);
}

float UnitBase::Get_PropOrbVal(const QV_AIPlayer* player, _ORB_PROP_TYPE prop) {
  return player ? player->ValueFloat_Get(PropOrbVal_NAME_JSON(prop)) : 0.f;
}
