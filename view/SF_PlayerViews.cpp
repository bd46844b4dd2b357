// The player stage view and the orb drag: touches become input records sent to the running
// instance; the board changes only when a tick applies them.
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_UserInput.h"
#include "data/CSV_Kestrow.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "syncframe/QV_SF_TickMng.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_Widget.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/SF_EngineLogic.h"

// Turns button taps and orb drags into input records and repaints the player's side from `par`.
// Buttons reach their handlers by name through this table; each handler builds a record and passes
// it to Send_Input, which the drag widget also uses. In the other direction the battle calls the
// update methods. OnFirstInit empties the slots, OnEqBeads then fills them, and
// OnSucc_EqSlotUpgrade relies on those references. A drag raises its panel at the start and
// restores it at the end.
const QV_CallTable& SF_PlayerStage_EngineView::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_TrySummon", &SF_PlayerStage_EngineView::OnClick_TrySummon)
                                    .Method("OnClick_EqOrb_0", &SF_PlayerStage_EngineView::OnClick_EqOrb_0)
                                    .Method("OnClick_EqOrb_1", &SF_PlayerStage_EngineView::OnClick_EqOrb_1)
                                    .Method("OnClick_EqOrb_2", &SF_PlayerStage_EngineView::OnClick_EqOrb_2)
                                    .Method("OnClick_EqOrb_3", &SF_PlayerStage_EngineView::OnClick_EqOrb_3)
                                    .Method("OnClick_EqOrb_4", &SF_PlayerStage_EngineView::OnClick_EqOrb_4);
  return t;
}

// Takes ownership of the record. With no instance or input channel the record is destroyed on
// return; it is neither queued nor retried.
void SF_PlayerStage_EngineView::Send_Input(QV_SFW_Inst_Marbix* inst, std::unique_ptr<QV_SF_UserIOBaseData> rec,
                                           bool test_other_player) {
  if (!inst || !inst->qv_SF_UserIO) {
    QV_Log::Error("Send_Input : no game for the input");
    return;
  }
  inst->qv_SF_UserIO->Send_InputData(std::move(rec), test_other_player);
}

// Has to run before the orbs are equipped: run later, it would drop the references that
// OnSucc_EqSlotUpgrade looks up.
void SF_PlayerStage_EngineView::OnFirstInit() {
  for (_SF_COMMAND_GUARD_SLOT& s : lt_SF_COMMAND_GUARD_SLOT) {
    QV_Engine::Delete_Child(s.tr_Pos.Get(), false);
    s.sf_guard = nullptr;
  }
  Update_Life();
}

void SF_PlayerStage_EngineView::OnEqBeads(SF_Unit_Guard* inst_beads, int idx_slot_deck) {
  auto* g = dynamic_cast<SF_Unit_Guard_Engine*>(inst_beads);
  if (!g || idx_slot_deck < 0 || idx_slot_deck >= static_cast<int>(lt_SF_COMMAND_GUARD_SLOT.size())) return;
  _SF_COMMAND_GUARD_SLOT& s = lt_SF_COMMAND_GUARD_SLOT[static_cast<size_t>(idx_slot_deck)];
  // Stored before the view is checked, so a slot whose orb has no view still counts as occupied.
  s.sf_guard = g;
  SF_Unit_Guard_EngineView* v = g->view.Get();
  if (!v) return;
  QV_Engine::SetEqTrans(v->GetTransform(), nullptr, s.tr_Pos.Get());
  // The bar comes first, so scrollBar_1 is already set when the upgrade row is applied to the
  // view.
  CreateLevelBar(g);
  v->Update_UpgradeLevel(par ? par->csvUpgrade : nullptr);
}

void SF_PlayerStage_EngineView::CreateLevelBar(SF_Unit_Guard_Engine* ugu) {
  SF_Unit_Guard_EngineView* v = ugu ? ugu->view.Get() : nullptr;
  if (!v) return;
  QV_GameObject* tmpl = QV_ResPoolSys::GetResObj_PathName("Effect/ProgressBar", false).GetGameObject();
  if (!tmpl) return;
  QV_Transform* vt = v->GetTransform();
  QV_GameObject* bar = GetScene()->Instantiate(tmpl, vt->Position(), vt->Rotation(), vt);
  if (!bar) return;
  // Replaces the position given to Instantiate: the bar sits 64 units below the orb in the view's
  // own space and moves with it.
  bar->GetTransform()->SetLocalPosition({0, -64, 0});
  auto* slider = bar->GetComponent<QV_Widget_Slider>();
  // Stored even when null, so a template without a slider clears the handle instead of leaving an
  // earlier bar in it.
  v->scrollBar_1 = slider;
  if (!slider) return;
  slider->SetValue(1);
  slider->numberOfSteps = 6;
  // Child index 1 is the second child, so the order of children in the template matters here.
  QV_Transform* second = bar->GetTransform()->GetChild(1);
  if (auto* spr = second ? second->GetGameObject()->GetComponent<QV_Widget_Sprite>() : nullptr) spr->spriteName = "gage1";
}

void SF_PlayerStage_EngineView::Update_UserProfile() {
  if (UIUserProfileInf* p = uIUserProfileInf.Get())
    p->Set_UserID(self ? Marbix_Link_SFObj_Mono::gameRoom_email_self : Marbix_Link_SFObj_Mono::gameRoom_email_other);
}

void SF_PlayerStage_EngineView::Hide_UserInf() {
  if (UIUserProfileInf* p = uIUserProfileInf.Get()) p->Hide();
}

void SF_PlayerStage_EngineView::Update_Life() {
  // Passes the whole current life, not a change, so repeated calls do not add up.
  if (par) QV_Engine::Active_Child(tr_LifeGroup.Get(), par->life_cur);
}

void SF_PlayerStage_EngineView::OnDamage(SF_Unit_Enemy* enemy) {
  (void)enemy;
  // Only the sound belongs to this hook; the life marks are repainted by Update_Life.
  if (SF_MD_InGameStage_EngineView* st = SF_MD_InGameStage_EngineView::g.Get()) st->Sound_Damage_Player();
}

void SF_PlayerStage_EngineView::Update_Cost() {
  if (!par) return;
  if (QV_Widget_Label* l = lb_PlayerCost.Get()) l->text = std::to_string(par->Cur_NeedCost());
  if (QV_Widget_Label* l = lb_TotalHave_Cost.Get()) l->text = std::to_string(par->cost_cur);
}

void SF_PlayerStage_EngineView::OnSucc_EqSlotUpgrade(int idx) {
  if (idx < 0 || idx >= static_cast<int>(lt_SF_COMMAND_GUARD_SLOT.size())) return;
  SF_Unit_Guard_Engine* g = lt_SF_COMMAND_GUARD_SLOT[static_cast<size_t>(idx)].sf_guard.Get();
  if (!g) {
    // The battle upgraded a slot whose orb this view no longer has in play.
    QV_Log::Error("OnSucc_EqSlotUpgrade : no orb in play on slot " + std::to_string(idx));
    return;
  }
  SF_Unit_Guard_EngineView* v = g->view.Get();
  if (!v) return;
  // The row is read from `par` at this moment, so the battle must have stored the new one before
  // it calls this.
  v->Update_UpgradeLevel(par ? par->csvUpgrade : nullptr);
  v->OnLevelUpEffect();
  Update_Cost();
}

void SF_PlayerStage_EngineView::OnClick_TrySummon() {
  // Plays on the tap itself, before it is known whether the battle grants the summon.
  if (QV_Tween* tw = tw_Sommon.Get()) QV_Widget::Play_Tween(tw, true, true);
  QV_Log::Info("OnClick_TrySummon");
  QV_SFW_Inst_Marbix* inst = Inst_Marbix();
  Send_Input(inst, std::make_unique<SF_UserInput_SummonOrb>());
  // In a local test of a VS game one tap also sends a summon flagged for the other player. It
  // needs a record of its own, because the first was moved away.
  if (QV_SFW_Global::LOCAL_TEST && inst && inst->instInit_Marbix && inst->instInit_Marbix->game_MODE == _SF_GAME_MODE::VS)
    Send_Input(inst, std::make_unique<SF_UserInput_SummonOrb>(), true);
}

void SF_PlayerStage_EngineView::Send_EqOrbUpgrade(int idx) {
  Send_Input(Inst_Marbix(), std::make_unique<SF_UserInput_EqSlotUpgrade>(idx));
}

void SF_PlayerStage_EngineView::Send_GiveUp() { Send_Input(Inst_Marbix(), std::make_unique<SF_UserInput_GiveUp>()); }

// --- orb drag ---

void SF_Unit_Guard_EngineView_Drag_GuardSlot::Awake() {
  // Remembers the resting depth. The drag end restores this value instead of subtracting 10, so
  // unpaired starts cannot accumulate: 3 becomes 13, a second start makes it 23, and one end
  // brings it back to 3.
  if (QV_Widget_Panel* p = uIPanel.Get()) uIPanel_depth = p->depth;
}

QV_SFW_Inst_Marbix* SF_Unit_Guard_EngineView_Drag_GuardSlot::Inst() const {
  SF_Unit_Guard_EngineView* v = view_guard.Get();
  // A lost view gives null, which Send_Input turns into a logged error.
  return v ? v->Inst_Marbix() : nullptr;
}

int SF_Unit_Guard_EngineView_Drag_GuardSlot::OrbId() const {
  SF_Unit_Guard_EngineView* v = view_guard.Get();
  return v && v->par ? v->par->localID : -1;
}

void SF_Unit_Guard_EngineView_Drag_GuardSlot::OnDragDropStart() {
  QV_Widget_DragDropItem::OnDragDropStart();
  Send_SF_UserInput_OrbDragStart();
}

void SF_Unit_Guard_EngineView_Drag_GuardSlot::Send_SF_UserInput_OrbDragStart() {
  const int id = OrbId();
  QV_Log::Info("Send_SF_UserInput_OrbDragStart : " + std::to_string(id));
  SF_PlayerStage_EngineView::Send_Input(Inst(), std::make_unique<SF_UserInput_OrbDragStart>(id));
  // Lifts the dragged orb's panel above its neighbours until the drag end puts the depth back.
  if (QV_Widget_Panel* p = uIPanel.Get()) p->depth += 10;
}

void SF_Unit_Guard_EngineView_Drag_GuardSlot::OnDragDropRelease(QV_GameObject* surface) {
  QV_SFW_Inst_Marbix* inst = Inst();
  SF_MarbixLogicFrame* logic = inst ? inst->logic : nullptr;
  if (logic && logic->md_InGameStage && logic->md_InGameStage->play) {
    int tar_id = -1;
    auto* other = surface ? surface->GetComponent<SF_Unit_Guard_EngineView_Drag_GuardSlot>() : nullptr;
    // A drop on another orb sends that orb's id; a drop on empty space, on a surface without this
    // component or on the orb itself leaves -1.
    if (other && other != this) tar_id = other->OrbId();
    Send_SF_UserInput_OrbDragEnd(tar_id);
    QV_Widget_DragDropItem::OnDragDropRelease(surface);
    return;
  }
  // Outside play no target is accepted, but the end is still sent, which also restores the panel
  // depth.
  Send_SF_UserInput_OrbDragEnd(-1);
  QV_Widget_DragDropItem::OnDragDropRelease(surface);
  // Zero is the seat, since a seated view is a child of its slot without offset. It is set after
  // the base class has handled the release.
  if (SF_Unit_Guard_EngineView* v = view_guard.Get()) v->GetTransform()->SetLocalPosition(QV_Vec3::Zero());
}

void SF_Unit_Guard_EngineView_Drag_GuardSlot::Send_SF_UserInput_OrbDragEnd(int tar_id) {
  QV_Log::Info("Send_SF_UserInput_OrbDragEnd : " + std::to_string(tar_id));
  // The orb's id is read again at the drop, so an orb that left play during the drag is sent as
  // -1.
  SF_PlayerStage_EngineView::Send_Input(Inst(), std::make_unique<SF_UserInput_OrbDragEnd>(OrbId(), tar_id));
  if (QV_Widget_Panel* p = uIPanel.Get()) p->depth = uIPanel_depth;
}
