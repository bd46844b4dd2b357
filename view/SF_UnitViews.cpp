// The pooled views of orbs, enemies and bullets, the merge-level marks and the small coordinate
// helpers. They move each rendered frame from the render step; the battle never reads them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/CSV_Kestrow.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "syncframe/QV_SN_Connect.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_Widget.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/SF_EngineLogic.h"

namespace {
QV_Handle<QV_GameObject> Res(const char* path) { return QV_ResPoolSys::GetResObj_PathName(path, false).GetGameObject(); }

// Both ends are written before the tween plays, and the end is always full size, so a view used
// again finishes at scale one.
void PlayScaleFrom(QV_TweenScale* tw, QV_Vec3 from) {
  if (!tw) return;
  tw->from = from;
  tw->to = QV_Vec3::One();
  QV_Widget::Play_Tween(tw, true, true);
}

void Refresh(QV_Component* c) {
  if (!c) return;
  c->SetEnabled(false);
  c->SetEnabled(true);
}
}  // namespace

// --- orb ---

void SF_Unit_Guard_EngineView::Awake() {
  effect = Res("Effect/Effect");
  mergeLevelTemplate = Res("Effect/MergeLevel");
  tweenScale = GetGameObject()->GetComponent<QV_TweenScale>();
}

// Dresses the view for an orb. The picture is drawn one depth above the shadow so that the shadow
// can't cover it; a missing widget is skipped.
void SF_Unit_Guard_EngineView::CSV_Load_NewTemplate(const Item_have_orb_tbl& have) {
  if (SpriteOrb_Widget* w = spriteOrb_Widget.Get()) {
    w->Update_CSV(have);
    w->SetDepth(spr_depth_UI + 1);
  }
  if (QV_Widget_Sprite* s = spr_shadow.Get()) s->depth = spr_depth_UI;
  QV_GameObject* o = GetGameObject();
  o->SetActive(false);
  o->SetActive(true);
  PlayScaleFrom(tweenScale.Get(), QV_Vec3::Zero());
}

void SF_Unit_Guard_EngineView::Init(SF_PlayerStage* player) {
  QV_Collider* c = coll_drag.Get();
  if (!c) return;
  QV_SFW_Inst_Marbix* inst = Inst_Marbix();
  // True only for the player whose host number is this client's own. A missing player, host or
  // manager gives false, so the collider is then switched off, not left as it was.
  const bool own = player && player->hostPlayer && inst && inst->qv_SN_HostPlayerMng &&
                   player->hostPlayer->host_num == inst->qv_SN_HostPlayerMng->HostNum_Self();
  c->SetEnabled(own);
}

void SF_Unit_Guard_EngineView::Update_State() {
  // The marks are rebuilt first because the loop below colours the new list. The cost label is
  // hidden here and comes back with Update_UpgradeLevel.
  CreateMergeLevel();
  if (QV_Widget_Label* l = lb_upgrade_cost.Get()) l->GetGameObject()->SetActive(false);
  if (!par) return;
  for (const QV_Handle<QV_GameObject>& h : mergeLevelList)
    if (QV_GameObject* m = h.Get())
      if (auto* ml = m->GetComponent<SF_MergeLevel>()) ml->SetColor(par->have_Orb);
}

void SF_Unit_Guard_EngineView::OnDragAble(bool b) {
  if (auto* d = drag_GuardSlot.Get()) d->SetEnabled(b);
}

void SF_Unit_Guard_EngineView::Drag_RollBack() { GetTransform()->SetLocalPosition(QV_Vec3::Zero()); }

int SF_Unit_Guard_EngineView::SetUpgradeCost(const CSV_orb_upgrade* csv) { return csv ? csv->cost : 0; }

void SF_Unit_Guard_EngineView::Update_UpgradeLevel(const CSV_orb_upgrade* csv) {
  // The label shows what this orb's next upgrade charges: the row above its level (0 when it
  // has none). The row last applied by the player, `csv`, belongs to whichever slot was upgraded.
  (void)csv;
  const int level = par ? par->have_Orb.game_upgrade : 0;
  if (QV_Widget_Label* l = lb_upgrade_cost.Get()) {
    l->GetGameObject()->SetActive(true);
    l->text = std::to_string(SetUpgradeCost(CSV_Kestrow::Find_CSV_orb_upgrade(level + 1)));
  }
  // The bar empties as the level rises: level 0 gives 1, level 3 gives 0.5 and level 6 gives 0.
  // Integer division would lose the steps between.
  if (QV_Widget_Slider* s = scrollBar_1.Get()) s->SetValue(static_cast<float>(6 - level) / 6.f);
}

void SF_Unit_Guard_EngineView::OnLevelUpEffect() {
  QV_Log::Info("effect");
  QV_GameObject* tmpl = effect.Get();
  if (!tmpl) return;
  QV_Transform* t = GetTransform();
  QV_GameObject* fx = GetScene()->Instantiate(tmpl, t->Position(), t->Rotation(), t->Parent());
  if (!fx) return;
  fx->GetTransform()->SetParent(t, true);
  GetScene()->Destroy(fx, 0.5);
}

void SF_Unit_Guard_EngineView::CreateMergeLevel() {
  // The old marks go before the checks below, so a call without a unit or a template leaves an
  // empty list instead of marks for an earlier state.
  for (const QV_Handle<QV_GameObject>& h : mergeLevelList)
    if (QV_GameObject* m = h.Get()) GetScene()->Destroy(m);
  mergeLevelList.clear();
  QV_GameObject* tmpl = mergeLevelTemplate.Get();
  if (!par || !tmpl) return;
  const int n = par->InGameFusionLevel + 1;
  for (int i = 0; i < n; ++i) {
    // The marks share the circle evenly, starting at the top because x takes the sine and y the
    // cosine. Fusion level 2 gives n = 3 and angles of 0, 120 and 240 degrees; i = 1 lands at
    // about (0.87, -0.5) times distance. The 360.0 keeps the division fractional for counts such
    // as 7.
    const double th = 360.0 / n * i * std::numbers::pi / 180.0;
    QV_GameObject* m = GetScene()->Instantiate(tmpl, GetTransform(), false);
    if (!m) continue;
    mergeObj = m;
    if (auto* ml = m->GetComponent<SF_MergeLevel>()) {
      // SetTexture has to come before SetColor, which writes through the widget found here and
      // does nothing without it.
      ml->SetTexture();
      ml->SetColor(par->have_Orb);
    }
    // The offset alone: the mark is the orb's child, so its local position is already relative.
    m->GetTransform()->SetLocalPosition(
        {static_cast<float>(std::sin(th) * distance), static_cast<float>(std::cos(th) * distance), 0});
    mergeLevelList.push_back(m);
  }
}

void SF_Unit_Guard_EngineView::SetTween() { PlayScaleFrom(tweenScale.Get(), {0.8f, 0.8f, 0.8f}); }

// --- merge-level mark ---

bool SF_MergeLevel::Color_Of(_SF_ORB_PROP_TYPE e, QV_Color& out) {
  using E = _SF_ORB_PROP_TYPE;
  // Channels run from 0 to 1. An element not listed leaves out unwritten and returns false, so the
  // caller must test the result first.
  switch (e) {
    case E::Fire: out = {1, 0.4f, 0, 1}; return true;
    case E::Water: out = {0.2f, 0.6f, 1, 1}; return true;
    case E::Tree: out = {0.6f, 0.2f, 0, 1}; return true;
    case E::Wind: out = {0.2f, 1, 0.8f, 1}; return true;
    case E::Ground: out = {0.8f, 0.4f, 0.2f, 1}; return true;
    case E::Electric: out = {1, 235.f / 255.f, 4.f / 255.f, 1}; return true;
    case E::Magic: out = {1, 0.4f, 1, 1}; return true;
    case E::Poison: out = {0, 1, 0.4f, 1}; return true;
    case E::Evil: out = {0.4f, 0, 0.4f, 1}; return true;
    case E::Ethereal: out = {1, 0.8f, 0.2f, 1}; return true;
    case E::Metal: out = {0.2f, 0, 0.6f, 1}; return true;
    case E::Ice: out = {0.8f, 1, 1, 1}; return true;
    case E::Normal: out = {0.8f, 0.8f, 0.8f, 1}; return true;
    default: return false;
  }
}

void SF_MergeLevel::Start() {
  GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
  ps = GetGameObject()->GetComponentInChildren<QV_ParticleSystem>(true);
  tween = GetGameObject()->GetComponent<QV_Tween>();
}

void SF_MergeLevel::Update() {
  // The orbit starts on the frame after the mark started.
  if (!started_) {
    started_ = true;
    return;
  }
  QV_Transform* t = GetTransform();
  QV_Transform* p = t->Parent();
  QV_MainLoop* loop = QV_MainLoop::Current();
  if (!p || !loop) return;
  // The step is speed times the frame's time, so the orbit keeps the same pace at any frame rate.
  t->RotateAround(p->Position(), p->Forward(), speed * static_cast<float>(loop->DeltaTime()));
  // Going round the orb also turns the mark itself; clearing its local angles keeps it aligned
  // with the orb.
  t->SetLocalEulerAngles(QV_Vec3::Zero());
  // The particles take their rotation in radians and with the opposite sign: a world angle of 90
  // degrees becomes about -1.57. A start rotation that isn't constant is left alone.
  if (QV_ParticleSystem* s = ps.Get(); s && s->startRotationIsConstant)
    s->startRotation = -t->EulerAngles().z * static_cast<float>(std::numbers::pi / 180.0);
}

void SF_MergeLevel::SetTexture() { texture = GetGameObject()->GetComponent<QV_Widget_Base>(); }

void SF_MergeLevel::SetColor(const Item_have_orb_tbl& orb) {
  QV_Widget_Base* w = texture.Get();
  QV_Color c;
  if (w && Color_Of(orb.element, c)) w->color = c;
}

// --- enemy ---

void SF_Unit_Enemy_EngineView::Init() {
  OnStageGround_Update();
  if (QV_Tween* tw = tw_create.Get()) QV_Widget::Play_Tween(tw, true, true);
}

void SF_Unit_Enemy_EngineView::OnStageGround_Update() {
  QV_Transform* t = GetTransform();
  if (QV_Transform* p = SF_Global_MD_EngineView::Get_ParEnemy()) t->SetParent(p, false);
  QV_Engine::SetEqTrans(t);
  Refresh(lb_state.Get());
  Refresh(uiSprite.Get());
  // A null or different kind of ground casts to null, which runs through to a null qv_path;
  // Update_Path then leaves the enemy where it is.
  auto* ground = par ? dynamic_cast<SF_Area_StageGround_Engine*>(par->stageGround) : nullptr;
  SF_Area_StageGround_EngineView* gv = ground ? ground->view.Get() : nullptr;
  qv_path = gv ? gv->Get_PathUnit() : nullptr;
  Update_Path();
}

void SF_Unit_Enemy_EngineView::OnFrameMoveRender(int ms) {
  (void)ms;
  // The position comes from the unit's own tick progress, so the frame time has no part in it. A
  // unit that is not live or not in play keeps its last position.
  if (par && par->live && par->play) Update_Path();
}

// Blends the ratios of two ticks: from 0.2 to 0.3 at 0.5 gives 0.25. A lerp_time of 1.4 is held at
// 1 and gives 0.3, so a late tick can't push the enemy past the next ratio.
float SF_Unit_Enemy_EngineView::Path_Ratio(float cur, float next, float lerp_time) {
  const float t = std::clamp(lerp_time, 0.f, 1.f);
  return cur + (next - cur) * t;
}

void SF_Unit_Enemy_EngineView::Update_Path() {
  QV_PathUnit* path = qv_path.Get();
  if (!par || !path) return;
  const float r = Path_Ratio(par->cli_move_cur_ratio, par->cli_move_next_ratio, par->tickMove2D.lerp_time.GetVal_ByFloat());
  path->TransMove_Percent(GetTransform(), r);
}

void SF_Unit_Enemy_EngineView::Update_Inf() {
  if (par)
    if (QV_Widget_Label* l = lb_state.Get()) l->text = std::to_string(par->csv_inst.HP);
}

void SF_Unit_Enemy_EngineView::Stop_Hide() { GetGameObject()->SetActive(false); }
void SF_Unit_Enemy_EngineView::ReStart() { GetGameObject()->SetActive(true); }

// --- bullet ---

void SF_BulletObj_EngineView::Init(SF_UnitBase* owner, SF_UnitBase* target, int atk, bool dir_hori) {
  (void)atk, (void)dir_hori;
  auto* g = dynamic_cast<SF_Unit_Guard_Engine*>(owner);
  unit_Guard = g;
  owner_view = g ? g->view.Get() : nullptr;
  auto* e = dynamic_cast<SF_Unit_Enemy_Engine*>(target);
  target_view = e ? e->view.Get() : nullptr;
  // A view used again has to start its flight clock from zero, or the bullet would begin part of
  // the way to its target.
  move_ms = 0;
  // Placed as far as the pieces allow; a missing one leaves the bullet where it got to.
  auto* ground = g ? dynamic_cast<SF_Area_StageGround_Engine*>(g->stageGround) : nullptr;
  SF_Area_StageGround_EngineView* gv = ground ? ground->view.Get() : nullptr;
  SF_Unit_Guard_EngineView* ov = owner_view.Get();
  if (!gv || !ov) return;
  par_start = gv->GetTransform();
  QV_Transform* t = GetTransform();
  // The launch point is kept for the whole flight, so the orb may move or vanish without changing
  // the bullet's line.
  vStart = ov->GetTransform()->Position();
  t->SetPosition(vStart);
  QV_Engine::SetEqTrans(t, ov->GetTransform(), par_start.Get());
  SF_Unit_Enemy_EngineView* tv = target_view.Get();
  if (!tv) return;
  // The heading is taken once, here; OnUpdate_Pos moves the bullet but doesn't turn it. The angle
  // is measured from up, so a target straight above needs no turn.
  const QV_Vec3 dir = (tv->GetTransform()->Position() - vStart).Normalized();
  t->Rotate(QV_Vec3::Forward(), QV_Cood::GetAngle(QV_Vec3::Up(), dir, _XYZ::Z));
}

QV_Vec3 SF_BulletObj_EngineView::Flight_Pos(QV_Vec3 start, QV_Vec3 target, int ms, int time_speed) {
  // The share of the flight that is done. With time_speed 200, 50 ms gives 0.25, so between x 0
  // and x 8 the bullet is at 2; 300 ms is held at 1. A time_speed of 0 or less skips the division
  // and puts the bullet on the target.
  const float a = time_speed > 0 ? std::clamp(static_cast<float>(ms) / static_cast<float>(time_speed), 0.f, 1.f) : 1.f;
  return start + (target - start) * a;
}

void SF_BulletObj_EngineView::OnUpdate_Pos(int ms) {
  move_ms += ms;
  SF_Unit_Enemy_EngineView* tv = target_view.Get();
  // Without an enemy view to fly to, the bullet stays where it was placed. Lingering, it has hit:
  // it stays on its target, since its pooled bullet may already fly for another orb.
  if (!tv) return;
  if (last_tick) {
    GetTransform()->SetPosition(tv->GetTransform()->Position());
    return;
  }
  if (!par) return;
  // The target's position is read again on each call, so the bullet follows an enemy that moves
  // and still arrives on time.
  GetTransform()->SetPosition(Flight_Pos(vStart, tv->GetTransform()->Position(), move_ms, par->time_speed));
}

void SF_BulletObj_EngineView::OnEnd_Hit() {
  // An orb merged away while its bullet flew has no element left to show: no hit effect.
  SF_Unit_Guard* g = unit_Guard.Get();
  if (!g) return;
  _ORB_PROP_RES_INF* inf = Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(g->have_Orb.element, false);
  QV_GameObject* tmpl = inf ? inf->prf_hit_eff.Get() : nullptr;
  if (!tmpl) return;
  QV_GameObject* fx = SF_Global_MD_EngineView::Inst_Eff(tmpl, GetTransform());
  if (!fx) return;
  fx->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  if (auto* ani = fx->GetComponent<QV_UISprAni>()) ani->Start_Ani();
}

// --- coordinates ---

void SF_CoordToTransform::Update_TransForm() {
  if (!sFWU_Coord2D) return;
  QV_Transform* t = GetTransform();
  const float x = sFWU_Coord2D->x.GetVal_ByFloat(), y = sFWU_Coord2D->y.GetVal_ByFloat();
  if (local_pos) t->SetLocalPosition({x, y, t->LocalPosition().z});
  else t->SetPosition({x, y, t->Position().z});
}

void SF_QV_PathUnit_EngineView::Coord_LocalToWorld(const QV_SFWU_Coord2D& c, QV_Transform* tr_obj) const {
  // The coordinate is a point in the path's own space at z 0, so the path's position, rotation and
  // scale all shape the result.
  if (tr_obj) tr_obj->SetPosition(GetTransform()->TransformPoint({c.x.GetVal_ByFloat(), c.y.GetVal_ByFloat(), 0}));
}
