/*
 * Implements what battle units share: a bounded target set, the position and targets in snapshot
 * and digest, and a player's bonus values per element. The trigger owner is borrowed from the
 * subclass, so the methods here accept a unit without one, and Copy_Snap leaves it to the
 * subclass.
 */
#include "battle/SF_UnitBase.h"

#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_BattleDigest.h"

void SF_UnitBase::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_UnitBase*>(t);
  coord2D.Set(o->coord2D);
  hs_target_unit = o->hs_target_unit;
}

void SF_UnitBase::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  SF_BattleDigest::Coord(d, coord2D);
  // The count goes in ahead of the entries, so sets of different sizes cannot run into the data
  // that follows.
  d.U64(hs_target_unit.Count());
  for (SF_UnitBase* u : hs_target_unit) SF_BattleDigest::Ref(d, u);
  if (trigger_owner) trigger_owner->OnDigest(d);
}

int32_t SF_UnitBase::Get_TargetCountAble() {
  const int32_t extra =
      trigger_owner ? trigger_owner->buff_value->Get_State_Value_Int(MARBIX_TRIGGER_REG::state_multi_shot) : 0;
  return QV_SFWU_IntOps::Add32(OnGet_TargetCountAble_Default(), extra);
}

bool SF_UnitBase::SetAdd_Target(SF_UnitBase* unit, int32_t multi_num) {
  // Widened to 64 bits so a negative limit stays negative: with multi_num -1 an empty set gives 0
  // >= -1 and refuses, where an unsigned compare would accept.
  if (static_cast<int64_t>(hs_target_unit.Count()) >= multi_num || hs_target_unit.Contains(unit)) return false;
  hs_target_unit.Add(unit);
  return true;
}

void SF_UnitBase::SelfDestroy() {
  hs_target_unit.Clear();
  if (SF_QV_TagBaseMng* t = playerTag.peek()) t->ClearAll();
}

QV_SFWU_Float_ByInt SF_UnitBase::PropDamagePer(_SF_ORB_PROP_TYPE src_type, _SF_ORB_PROP_TYPE tar_type,
                                               const QV_SFWU_FloatBase& add_fix) {
  QV_SFWU_Float_ByInt v;
  if (src_type == tar_type) v.SetVal_ByOther(add_fix);
  return v;
}

std::string SF_UnitBase::PropOrbVal_NAME_JSON(_SF_ORB_PROP_TYPE prop) {
  // ADD_PropOrbVal and Get_PropOrbVal must agree on this key, or a bonus that was added would
  // never be read back.
  return std::string(SF_EnumName(prop)) + "_PROPORB_VAL";
}

void SF_UnitBase::ADD_PropOrbVal(SF_QV_AIPlayer* player, _SF_ORB_PROP_TYPE prop, const QV_SFWU_FloatBase& val) {
  if (player) player->ValueFloat_Add(PropOrbVal_NAME_JSON(prop), val);
}

QV_SFWU_Float_ByInt SF_UnitBase::Get_PropOrbVal(SF_QV_AIPlayer* player, _SF_ORB_PROP_TYPE prop) {
  QV_SFWU_Float_ByInt v;
  if (!player) return v;
  // Every hit asks for one of these names: each element's is made once, for all games alike.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= static_cast<int32_t>(_SF_ORB_PROP_TYPE::MAX); ++i)
      out.push_back(PropOrbVal_NAME_JSON(static_cast<_SF_ORB_PROP_TYPE>(i)));
    return out;
  }();
  // A negative prop becomes a huge index, fails the size check and takes the slower path that
  // builds its name on the spot.
  const auto i = static_cast<size_t>(static_cast<int32_t>(prop));
  if (i < names.size()) v.SetVal_ByOther(player->ValueFloat_Get(names[i]));
  else v.SetVal_ByOther(player->ValueFloat_Get(PropOrbVal_NAME_JSON(prop)));
  return v;
}
