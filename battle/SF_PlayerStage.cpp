#include "battle/SF_PlayerStage.h"

#include <algorithm>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Account_MD.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_UserInput.h"
#include "data/CSV_Kestrow.h"
#include "data/MD_CSV_SFBase.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"

using Ops = QV_SFWU_IntOps;

SF_PlayerStage::SF_PlayerStage() : trigger_owner(std::make_unique<QV_TagTrigger_Owner_Marbix>()) {
  trigger_owner->player = this;
  csvUpgrade = CSV_Kestrow::Find_CSV_orb_upgrade(1);
}

SF_PlayerStage::~SF_PlayerStage() = default;

void SF_PlayerStage::Record_Add(const char* name, int32_t val) {
  if (inst_Marbix) inst_Marbix->RecordLog_Add(GetHostNum(), name, val);
}
void SF_PlayerStage::Record_Set(const char* name, int32_t val) {
  if (inst_Marbix) inst_Marbix->RecordLog_Set(GetHostNum(), name, val);
}
void SF_PlayerStage::Record_Set_Max(const char* name, int32_t val) {
  if (inst_Marbix) inst_Marbix->RecordLog_Set_Max(GetHostNum(), name, val);
}

// ---- set-up

void SF_PlayerStage::CSV_Load() {
  if (QV_SFW_Global_Marbix::md_CSV_SFBase)
    costStart = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.Start_Have_Cost;
}

void SF_PlayerStage::OnStage_Init() {
  if (slotSet) slotSet->OnStage_Init();
}

void SF_PlayerStage::EqBeads(bool noEq) {
  (void)noEq;
  lt_Eq_Orb.clear();
  if (!marbix_User_Game_Inf) return;
  const int32_t n = static_cast<int32_t>(marbix_User_Game_Inf->have_orb.size());
  for (int32_t i = 0; i < n; ++i) {
    SF_Unit_Guard* g = marbix_User_Game_Inf->Inst_BeadsCurDeck(i);
    if (!g) continue;
    OnEqBeads(g, i);
    lt_Eq_Orb.push_back(g);
  }
}

void SF_PlayerStage::Start_Play() {
  temp_guard_drag_start = nullptr;
  trigger_owner->logic = logic;
  Clear_Json();
  cur_sommon_beads_count = 0;
  life_cur = Life;
  cost_cur = costStart;
  if (slotSet) slotSet->Start_Play();
  Update_Cost();
  Update_Life();
  Update_UserProfile();
  Add_Skill_Obj();
}

void SF_PlayerStage::Add_Skill_Obj() {
  trigger_owner->Remove_All();
  const Item_have_dragon_tbl* dragon =
      marbix_User_Game_Inf && marbix_User_Game_Inf->Item_have_dragon_tbl ? marbix_User_Game_Inf->Item_have_dragon_tbl.get()
                                                                        : nullptr;
  trigger_owner->arg_level_idx = dragon ? dragon->level : -1;
  if (!dragon || !dragon->skill_define || !Marbix_SkillDefine_Link::Get_Unit_Acts || !inst_Marbix) return;
  const int32_t mode = inst_Marbix->instInit_Marbix ? static_cast<int32_t>(inst_Marbix->instInit_Marbix->game_MODE) : 0;
  for (const QV_TagTrigger_Act_Marbix* tpl : Marbix_SkillDefine_Link::Get_Unit_Acts(dragon->skill_define)) {
    if (!tpl) continue;
    if (mode == 0 && !tpl->Check_GameMode(mode)) continue;
    auto* act = inst_Marbix->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(
        QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Dragon);
    if (!act) continue;
    act->logic = logic;
    act->Copy(*tpl);
    trigger_owner->Reg_Act(act, false, 0);
  }
}

void SF_PlayerStage::Stop_Play() {
  if (slotSet) slotSet->Stop_Play();
}

void SF_PlayerStage::Resume_Play() {
  if (slotSet) slotSet->Resume_Play();
}

void SF_PlayerStage::InitVal_FrontServer() {
  hostPlayer = nullptr;
  marbix_User_Game_Inf.reset();
}

void SF_PlayerStage::Set_HostPlayer_UserInf(QV_SN_HostPlayer* _host, std::shared_ptr<_SF_Marbix_User_Game_Inf> _inf) {
  hostPlayer = _host;
  marbix_User_Game_Inf = std::move(_inf);
}

void SF_PlayerStage::InitVal_FrontServer_After() {
  if (!marbix_User_Game_Inf) {
    if (stageGround) stageGround->test_noPlay = true;
    return;
  }
  if (hostPlayer)
    QV_SFW_Global::LogMsg(false, "InitVal_FrontServer_After stageGround.test_noPlay = false : " +
                                     std::to_string(hostPlayer->host_num));
  if (stageGround) stageGround->test_noPlay = false;
  for (const char* k : {"USE_COST", "FusionOrb_MAX_LEVEL", "FusionOrb_Normal", "DAMAGE", "KILL_ENEMY_COUNT",
                        "FusionOrb_Other", "SUMMON_ORB"})
    Record_Set(k, 0);
}

void SF_PlayerStage::Clear_All() {
  trigger_owner->Remove_All();
  if (stageGround) stageGround->Clear_All();
}

// ---- inputs

SF_Unit_Guard* SF_PlayerStage::Find_Orb_OnBoard(int32_t instID_orb) const {
  if (!inst_Marbix || !slotSet) return nullptr;
  auto* g = dynamic_cast<SF_Unit_Guard*>(
      inst_Marbix->qV_SC_Pool_Inst->Find_ByInstID(QV_SC_CLASSID_Marbix::SF_Unit_Guard, instID_orb));
  if (!g || !g->activeInst || slotSet->Find_Idx(g) < 0) return nullptr;
  return g;
}

void SF_PlayerStage::Recv_SF_UserInput_SummonOrb(QV_SF_UserIOBaseData& data) {
  (void)data;
  Click_Add_Random_Guard_UI();
  QV_SFW_Global::LogMsg(false, "Recv_SF_UserInput_SummonOrb : " + std::to_string(inst_Marbix ? inst_Marbix->Tick : 0));
}

void SF_PlayerStage::Recv_SF_UserInput_OrbDragStart(QV_SF_UserIOBaseData& data) {
  auto* rec = dynamic_cast<SF_UserInput_OrbDragStart*>(&data);
  SF_Unit_Guard* g = rec ? Find_Orb_OnBoard(rec->instID_orb) : nullptr;
  temp_guard_drag_start = nullptr;
  if (!g) return;
  temp_guard_drag_start = g;
  g->fire_enable = false;
  g->isShoot = false;
  QV_SFW_Global::LogMsg(false, "Recv_SF_UserInput_OrbDragStart : " + std::to_string(inst_Marbix ? inst_Marbix->Tick : 0));
}

void SF_PlayerStage::Recv_SF_UserInput_OrbDragEnd(QV_SF_UserIOBaseData& data) {
  auto* rec = dynamic_cast<SF_UserInput_OrbDragEnd*>(&data);
  SF_Unit_Guard* g = rec ? Find_Orb_OnBoard(rec->instID_orb) : nullptr;
  if (g) {
    g->Recv_SF_UserInput_OrbDragEnd(*rec);
    temp_guard_drag_start = nullptr;
    QV_SFW_Global::LogMsg(false, "Recv_SF_UserInput_OrbDragEnd : " + std::to_string(inst_Marbix ? inst_Marbix->Tick : 0));
  } else if (SF_Unit_Guard* started = temp_guard_drag_start.Get()) {
    started->Drag_RollBack();
    temp_guard_drag_start = nullptr;
  }
}

void SF_PlayerStage::Recv_SF_UserInput_GiveUp(QV_SF_UserIOBaseData& data) {
  (void)data;
  Set_GiveUp();
}

void SF_PlayerStage::Set_GiveUp() {
  life_cur = 0;
  if (logic) logic->md_InGameStage->OnKO_Player();
}

void SF_PlayerStage::Recv_SF_UserInput_EqSlotUpgrade(QV_SF_UserIOBaseData& data) {
  if (auto* rec = dynamic_cast<SF_UserInput_EqSlotUpgrade*>(&data)) Try_EqSlotUpgrade(*rec);
}

// ---- cost and summons

void SF_PlayerStage::Add_Cost(int32_t _cost) {
  cost_cur = Ops::Add32(cost_cur, _cost);
  Update_Cost();
}

int32_t SF_PlayerStage::Cur_NeedCost() const {
  const int32_t per = QV_SFW_Global_Marbix::md_CSV_SFBase ? QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.BeadsAdd_Cost : 0;
  return Ops::Mul32(per, Ops::Add32(cur_sommon_beads_count, 1));
}

void SF_PlayerStage::Click_Add_Random_Guard_UI() {
  const int32_t need = Cur_NeedCost();
  if (cost_cur < need || !marbix_User_Game_Inf || !inst_Marbix) return;
  const std::vector<Item_have_orb_tbl*>& deck = marbix_User_Game_Inf->inst_eq_have_orb;
  const Item_have_orb_tbl* have = nullptr;
  if (!deck.empty())
    have = deck[static_cast<size_t>(inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(deck.size())))];
  if (Click_Add_Guard(have, -1, false)) Click_Add_Random_Guard_UI_Succ();
}

bool SF_PlayerStage::Click_Add_Guard(const Item_have_orb_tbl* have, int32_t level, bool noCost) {
  const int32_t need = Cur_NeedCost();
  if (!noCost && cost_cur < need) return false;
  // Without a deck record there is nothing to place.
  if (!have || !slotSet) return false;
  const int32_t slot = slotSet->Check_EmptySlot();
  if (slot < 0) return false;
  SF_Unit_Guard* g = slotSet->Add_Guard(stageGround, slot, nullptr, this, *have, level);
  if (!g) return false;
  g->playerTag->FuncCall(301, 301, "", nullptr);
  if (noCost) return true;
  cost_cur = Ops::Sub32(cost_cur, need);
  cur_sommon_beads_count = Ops::Add32(cur_sommon_beads_count, 1);
  Update_Cost();
  Record_Add("USE_COST", need);
  Record_Add("SUMMON_ORB", 1);
  return true;
}

// ---- fusion and upgrade

void SF_PlayerStage::Try_EqSlotUpgrade(const SF_UserInput_EqSlotUpgrade& s) {
  if (!marbix_User_Game_Inf) return;
  const std::vector<Item_have_orb_tbl*>& deck = marbix_User_Game_Inf->inst_eq_have_orb;
  const int32_t idx = s.clickSlot_Index;
  if (idx < 0 || static_cast<size_t>(idx) >= deck.size() || !deck[static_cast<size_t>(idx)]) return;
  Item_have_orb_tbl* rec = deck[static_cast<size_t>(idx)];
  const CSV_orb_upgrade* row = CSV_Kestrow::Find_CSV_orb_upgrade(Ops::Add32(rec->game_upgrade, 1));
  if (!row || cost_cur < row->cost) return;
  if (SF_Unit_Guard* tpl = Find_EqOrb(rec->id)) tpl->have_Orb.game_upgrade = Ops::Add32(tpl->have_Orb.game_upgrade, 1);
  for (SF_Unit_Guard* g : Get_Unit_Orbs()) g->Calc_Game_ATK();
  csvUpgrade = row;
  cost_cur = Ops::Sub32(cost_cur, row->cost);
  Record_Add("USE_COST", row->cost);
  OnSucc_EqSlotUpgrade(idx);
}

bool SF_PlayerStage::FusionGuard_Other(SF_Unit_Guard* src, SF_Unit_Guard* tar) {
  if (!marbix_User_Game_Inf) return false;
  if (src) {
    std::vector<Item_have_orb_tbl*> other;
    for (Item_have_orb_tbl* r : marbix_User_Game_Inf->inst_eq_have_orb)
      if (r && r->id != src->have_Orb.id) other.push_back(r);
    if (other.empty() || !inst_Marbix) {
      QV_SFW_Global::LogMsg(true, "FusionGuard_Other : no orb of another kind in the deck : " + src->have_Orb.id);
      return false;
    }
    Item_have_orb_tbl* pick =
        other[static_cast<size_t>(inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(other.size())))];
    pick->mergeLevel = Ops::Add32(pick->mergeLevel, 1);
    src->Change_HaveInf(*pick);
    src->InGameFusionLevel = Ops::Add32(src->InGameFusionLevel, 1);
    src->Update_Level();
    src->Update_State();
    src->Ani_Create();
    src->SetSeat_Cur();
    Record_Set_Max("FusionOrb_MAX_LEVEL", src->InGameFusionLevel);
  }
  if (tar) tar->RemoveGuard();
  Record_Add("FusionOrb_Other", 1);
  return true;
}

bool SF_PlayerStage::FusionGuard_Normal(SF_Unit_Guard* src, SF_Unit_Guard* tar) {
  if (src) {
    src->InGameFusionLevel = Ops::Add32(src->InGameFusionLevel, 1);
    src->Update_Level();
    src->Update_State();
    src->Ani_Create();
    src->SetSeat_Cur();
    src->have_Orb.mergeLevel = Ops::Add32(src->have_Orb.mergeLevel, 1);
    src->CreateMergeLevel();
    Record_Set_Max("FusionOrb_MAX_LEVEL", src->InGameFusionLevel);
  }
  if (tar) tar->RemoveGuard();
  Record_Add("FusionOrb_Normal", 1);
  return true;
}

bool SF_PlayerStage::Fusion_Per_Other() {
  if (!inst_Marbix) return false;
  const int32_t r = inst_Marbix->qv_SFWU_RandomBase->Range(0, 100);
  return fusion_Per_OtherChange >= r;
}

void SF_PlayerStage::Repeat_LevelFusion() {
  if (!slotSet) return;
  SF_Unit_Guard* first = slotSet->Find_Random();
  if (!first) return;
  SF_Unit_Guard* second = slotSet->Find_LevelUpAble(first);
  if (!second) return;
  if (Fusion_Per_Other()) FusionGuard_Other(first, second);
  else FusionGuard_Normal(first, second);
}

void SF_PlayerStage::OnDamage(SF_Unit_Enemy* enemy) {
  (void)enemy;
  life_cur = Ops::Sub32(life_cur, 1);
  Update_Life();
  QV_SFW_Global::LogMsg(false, "Player Damage : " + std::to_string(GetHostNum()) + " : " + std::to_string(life_cur));
}

void SF_PlayerStage::OnFrameMoveTick(int32_t tick, int32_t ms) {
  SF_BaseMarbix::OnFrameMoveTick(tick, ms);
  trigger_owner->Update(ms);
}

// ---- queries

std::string SF_PlayerStage::GetUserID() const { return marbix_User_Game_Inf ? marbix_User_Game_Inf->user_id : std::string(); }

int32_t SF_PlayerStage::GetHostNum() const { return hostPlayer ? hostPlayer->host_num : 0; }

SF_Unit_Guard* SF_PlayerStage::Find_EqOrb(const std::string& id) const {
  for (SF_Unit_Guard* g : lt_Eq_Orb)
    if (g && g->have_Orb.id == id) return g;
  return nullptr;
}

std::vector<SF_Unit_Guard*> SF_PlayerStage::Get_Unit_Orbs() const {
  return slotSet ? slotSet->Get_AllOrb(-1) : std::vector<SF_Unit_Guard*>();
}

_SF_PLAYER_INF* SF_PlayerStage::Get_PLAYER_INF() const {
  return logic && logic->account_MD ? logic->account_MD->GetPlayer(local_Self) : nullptr;
}

// ---- snapshot

bool SF_PlayerStage::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  trigger_owner->Save_Snap();
  return true;
}

bool SF_PlayerStage::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  trigger_owner->RollBack_Snap();
  return true;
}

void SF_PlayerStage::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_PlayerStage*>(t);
  life_cur = o->life_cur;
  cost_cur = o->cost_cur;
  cur_sommon_beads_count = o->cur_sommon_beads_count;
  temp_guard_drag_start = o->temp_guard_drag_start;
  csvUpgrade = o->csvUpgrade;
}

void SF_PlayerStage::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.Str(debug_str);
  d.I32(hostPlayer ? hostPlayer->host_num : -1);
  d.I32(costStart);
  d.I32(life_cur);
  d.I32(cost_cur);
  d.I32(cur_sommon_beads_count);
  SF_BattleDigest::Ref(d, temp_guard_drag_start.Get());
  d.I32(csvUpgrade ? csvUpgrade->level : -1);
  d.U64(lt_Eq_Orb.size());
  for (SF_Unit_Guard* g : lt_Eq_Orb) SF_BattleDigest::Ref(d, g);
  trigger_owner->OnDigest(d);
}
