// The widgets of the battle scene built by code: what the views show and what tests touch.
#include <array>
#include <string>

#include "data/SF_CSV_Enums.h"
#include "ui/QV_UI_Dress.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Media.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_ResPoolSys.h"
#include "net/PanelPopup_Config.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/UIItemInf_Dress.h"
#include "view/DamageAni.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Marbix_Skill_Recv.h"
#include "view/Panel_PlayResult_SF.h"
#include "view/QVGoPoolName.h"
#include "view/SF_BattleScene.h"

namespace {

// Only this object is switched off. Children added later keep their own active state and show up
// once it is switched on.
QV_GameObject* Hidden(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

// The template itself must exist, as t is used unchecked; a template without the guard view is
// left as it is.
void DressGuard(QV_Scene& scene, QV_GameObject* t) {
  auto* v = t->GetComponent<SF_Unit_Guard_EngineView>();
  if (!v) return;
  auto* panel = t->AddComponent<QV_Widget_Panel>();
  // The panel takes its depth from the view's own field, so that value has to be set before
  // dressing.
  panel->depth = v->spr_depth_UI;
  // The drag component gets the same panel as the view's object, not one of its own. Without a
  // drag component the rest is still dressed.
  if (auto* d = v->drag_GuardSlot.Get()) d->uIPanel = panel;
  v->coll_drag = t->AddComponent<QV_Collider>();
  t->AddComponent<QV_TweenScale>()->duration = 0.2f;
  v->spr_shadow = Dress_Widget<QV_Widget_Sprite>(scene, "Shadow", t);
  v->spriteOrb_Widget = Dress_SpriteOrb(scene, t);
  v->lb_upgrade_cost = Dress_Widget<QV_Widget_Label>(scene, "UpgradeCost", t);
}

void DressEnemy(QV_Scene& scene, QV_GameObject* t) {
  auto* v = t->GetComponent<SF_Unit_Enemy_EngineView>();
  if (!v) return;
  auto* tw = t->AddComponent<QV_TweenScale>();
  // Starts from zero scale, so a new enemy grows into view over 0.2 seconds. The end scale is left
  // at the tween's default.
  tw->from = QV_Vec3::Zero();
  tw->duration = 0.2f;
  v->tw_create = tw;
  v->uiSprite = Dress_Widget<QV_Widget_Sprite>(scene, "Body", t);
  v->lb_state = Dress_Widget<QV_Widget_Label>(scene, "HP", t);
}

// The result panel, hidden until the battle's end: the deck's five orb pictures, the profile,
// the count and reward labels (named after their fields), the check button and the hidden marks.
QV_GameObject* DressPlayResult(QV_Scene& scene, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject("Panel_PlayResult_SF", parent);
  auto* p = o->AddComponent<Panel_PlayResult_SF>();
  QV_GameObject* orbs = scene.CreateObject("Slot_Orbs", o);
  // The pictures are named SpriteOrb_0 to SpriteOrb_4, one for each of the five deck slots.
  for (int i = 0; i < 5; ++i) Dress_SpriteOrb(scene, orbs, "SpriteOrb_" + std::to_string(i));
  p->go_slot_orbs = orbs;
  p->uiUserProfileInf = Dress_UIUserProfileInf(scene, o);
  // A reference into the panel, so the assignments below fill the panel's own fields; a copy would
  // lose them. The same goes for r.
  UserResultView& v = p->resultView;
  v.lb_waveCount = Dress_Widget<QV_Widget_Label>(scene, "lb_waveCount", o);
  v.lb_killCount = Dress_Widget<QV_Widget_Label>(scene, "lb_killCount", o);
  v.lb_totalDamage = Dress_Widget<QV_Widget_Label>(scene, "lb_totalDamage", o);
  v.lb_totalCost = Dress_Widget<QV_Widget_Label>(scene, "lb_totalCost", o);
  v.lb_summonCount = Dress_Widget<QV_Widget_Label>(scene, "lb_summonCount", o);
  _USER_RESULT_VIEW& r = p->_user_result_view;
  QV_GameObject* rewards = scene.CreateObject("Rewards", o);
  r.lb_reward_tqp_DAMAGE = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_tqp_DAMAGE", rewards);
  r.lb_reward_tqp_KILL_ENEMY_COUNT = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_tqp_KILL_ENEMY_COUNT", rewards);
  r.lb_reward_tqp_WAVE_COUNT = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_tqp_WAVE_COUNT", rewards);
  r.lb_reward_qelt_DAMAGE = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_qelt_DAMAGE", rewards);
  r.lb_reward_qelt_KILL_ENEMY_COUNT = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_qelt_KILL_ENEMY_COUNT", rewards);
  r.lb_reward_qelt_WAVE_COUNT = Dress_Widget<QV_Widget_Label>(scene, "lb_reward_qelt_WAVE_COUNT", rewards);
  r.lb_total_tqp = Dress_Widget<QV_Widget_Label>(scene, "lb_total_tqp", rewards);
  r.lb_total_qelt = Dress_Widget<QV_Widget_Label>(scene, "lb_total_qelt", rewards);
  // The label sits inside this hidden object, so one switch on go_mmr shows or hides the whole
  // entry.
  QV_GameObject* mmr = Hidden(scene, "go_mmr", rewards);
  r.go_mmr = mmr;
  r.lb_mmr = Dress_Widget<QV_Widget_Label>(scene, "lb_mmr", mmr);
  // The click is bound by method name, so renaming OnClick_Check on the panel means changing this
  // string too.
  p->bt_check = Dress_Button(scene, "BT_Check", o, p, "OnClick_Check");
  // The group and the three marks in it are each hidden, so showing a result takes two steps:
  // switch on the group and then the one mark that applies.
  QV_GameObject* marks = Hidden(scene, "Group_WinLose", o);
  p->go_Group_WinLose = marks;
  p->go_Win = Hidden(scene, "Win", marks);
  p->go_Lose = Hidden(scene, "Lose", marks);
  p->go_Draw = Hidden(scene, "Draw", marks);
  // Hides the panel as a whole; the labels and the button keep their own active state and appear
  // together with it.
  o->SetActive(false);
  return o;
}

// The field with its four maps; it shows the match's map when it starts.
void DressField(QV_Scene& scene, QV_GameObject* parent) {
  auto* f = scene.CreateObject("Panel_Field_SF", parent)->AddComponent<Panel_Field_SF>();
  QV_GameObject* o = f->GetGameObject();
  // The four maps start hidden, so the field shows none of them until one is chosen.
  f->greenMap = Hidden(scene, "GreenMap", o);
  f->fireMap = Hidden(scene, "FireMap", o);
  f->iceMap = Hidden(scene, "IceMap", o);
  f->desertMap = Hidden(scene, "DesertMap", o);
}

}  // namespace

// Meant to run once in the life of the templates, as a second run would add their components
// again. It needs the guard and enemy templates to exist and the registry's list to be filled
// already, because it looks up the former and appends to the latter.
void Dress_BattleTemplates(QV_Scene& scene, QVGoPoolName& reg) {
  scene.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();

  // Effect templates are found by their full name, including the part before the slash. These
  // three get no pool component here.
  QV_GameObject* fx = scene.CreateTemplate("Effect/Effect");
  fx->AddComponent<QV_ParticleSystem>();

  QV_GameObject* mark = scene.CreateTemplate("Effect/MergeLevel");
  mark->AddComponent<QV_Widget_Sprite>();
  mark->AddComponent<SF_MergeLevel>();
  // A child made under a template becomes part of it, so copies of the mark carry their own glow.
  scene.CreateObject("Glow", mark)->AddComponent<QV_ParticleSystem>();

  QV_GameObject* bar = scene.CreateTemplate("Effect/ProgressBar");
  bar->AddComponent<QV_Widget_Slider>();
  scene.CreateObject("Back", bar)->AddComponent<QV_Widget_Sprite>();
  scene.CreateObject("Fore", bar)->AddComponent<QV_Widget_Sprite>();

  // One hit effect per element, by the names of the client configuration.
  for (int e = static_cast<int>(_SF_ORB_PROP_TYPE::Fire); e < static_cast<int>(_SF_ORB_PROP_TYPE::MAX); ++e) {
    const std::string name(SF_EnumName(static_cast<_SF_ORB_PROP_TYPE>(e)));
    QV_GameObject* hit = scene.CreateTemplate("HitEff/HitEff_" + name);
    // Sets a first count of 4, but the template is not put in the registry's list. Its pool is
    // therefore not filled with the listed ones and comes into being when a copy is first asked
    // for or Init_PoolObj is called.
    hit->AddComponent<QVGoPoolObj>()->m_InstCount = 4;
    hit->AddComponent<QV_ParticleSystem>();
    hit->AddComponent<QV_UISprAni>();
  }

  // A damage number: a label that rises and fades, then goes back to its pool.
  QV_GameObject* dmg = scene.CreateTemplate("SF_DamageObj");
  dmg->AddComponent<QVGoPoolObj>()->m_InstCount = 10;
  auto* ani = dmg->AddComponent<DamageAni>();
  QV_GameObject* lb = scene.CreateObject("Label", dmg);
  lb->AddComponent<QV_Widget_Label>();
  auto* fade = lb->AddComponent<QV_TweenAlpha>();
  fade->from = 1;
  fade->to = 0;
  fade->duration = 0.8f;
  // The tween runs on the Label child while Return_Pool belongs to the component on the root, so
  // the end of the fade sends back the whole number and not just its label. Without this callback
  // the faded copies would stay in use.
  fade->onFinished.push_back(QV_CallTarget::Of(ani, "Return_Pool"));
  // Listed with the view templates, so this pool is filled when the registry fills its pools.
  reg.m_ltGoTemplate.push_back(dmg);

  DressGuard(scene, scene.FindTemplate("SF_Unit_Guard_EngineView"));
  DressEnemy(scene, scene.FindTemplate("SF_Unit_Enemy_EngineView"));
}

// Each view is looked up through its handle, and a missing one is skipped together with its
// widgets, so a partly built bridge can still be dressed. The field and the development object are
// made in any case.
void Dress_BattleScene(QV_Scene& scene, Marbix_Link_SFObj_Mono& bridge) {
  if (SF_Global_MD_EngineView* gv = bridge.view_Global_MD.Get()) {
    QV_GameObject* o = gv->GetGameObject();
    // Plain empty objects that serve as parents, so that enemies, effects and damage numbers can
    // be kept apart below the global view.
    gv->tr_Par_Enemy = scene.CreateObject("Par_Enemy", o)->GetTransform();
    gv->tr_Par_EffObj = scene.CreateObject("Par_EffObj", o)->GetTransform();
    gv->tr_Inst_Common_Par = scene.CreateObject("Inst_Common_Par", o)->GetTransform();
    gv->go_Par_DamageObj = scene.CreateObject("Par_DamageObj", o);
    // Looks the template up by name instead of taking it from the registry, which works both after
    // a first build and after a reload.
    gv->prf_DamageObj = scene.FindTemplate("SF_DamageObj");
  }

  if (SF_MD_InGameStage_EngineView* st = bridge.view_MD_InGameStage.Get()) {
    QV_GameObject* o = st->GetGameObject();
    st->bgm_Game = {"bgm_game", 60};
    st->snd_Orb_Attack = {"snd_orb_attack", 0.2f};
    st->snd_Damage_Player = {"snd_damage_player", 0.5f};
    st->snd_RoundStart = {"snd_round_start", 1};
    st->snd_BossIntro = {"snd_boss_intro", 1};
    // The label is created inside the hidden panel and appears with it.
    QV_GameObject* single = Hidden(scene, "Panel_InGameSinglePlay", o);
    st->panel_InGameSinglePlay = single;
    st->lb_InGameSinglePlay = Dress_Widget<QV_Widget_Label>(scene, "Label", single);
    st->ui_tick_state = Dress_Widget<QV_Widget_Label>(scene, "TickState", o);
    st->ui_ping_test = Dress_Widget<QV_Widget_Label>(scene, "PingTest", o);
    // This button sits on the stage itself, while OK and Cancel are children of the hidden popup
    // and cannot be touched until the popup is shown. All three call methods of the stage view by
    // name.
    Dress_Button(scene, "Btn_GiveUp", o, st, "OnPopup_GiveUp");
    QV_GameObject* pop = Hidden(scene, "Popup_GiveUp", o);
    st->go_Popup_GiveUp = pop;
    Dress_Button(scene, "Btn_OK", pop, st, "OnClick_GiveUp_OK");
    Dress_Button(scene, "Btn_Cancel", pop, st, "OnClick_GiveUp_Cancel");
    // The panel hangs below the stage view's object, so hiding that object hides the result as
    // well.
    st->panel_PlayResult_SF = DressPlayResult(scene, o);
    Install_UserProfile_Link();
  }
  DressField(scene, bridge.GetGameObject());

  if (SF_WaveInfo_EngineView* w = bridge.view_waveInfo.Get()) {
    QV_GameObject* o = w->GetGameObject();
    QV_GameObject* start = Hidden(scene, "UI_StartWave", o);
    // The wave number is a child of the start banner and shares its visibility; the time label
    // further down hangs on the view's object and is visible from the start.
    w->go_UI_StartWave = start;
    w->label_WaveMum = Dress_Widget<QV_Widget_Label>(scene, "WaveNum", start);
    w->go_UI_EndWave = Hidden(scene, "UI_EndWave", o);
    w->lb_LimitTime = Dress_Widget<QV_Widget_Label>(scene, "LimitTime", o);
  }

  for (size_t n = 0; n < bridge.lt_PLAYER_VIEW_GROUP.size(); ++n) {
    _PLAYER_VIEW_GROUP& grp = bridge.lt_PLAYER_VIEW_GROUP[n];
    if (SF_Area_StageGround_EngineView* g = grp.view_stageGround.Get()) {
      g->lb_EnemyRemainCount = Dress_Widget<QV_Widget_Label>(scene, "EnemyRemainCount", g->GetGameObject());
      // Dress_Widget serves here to make a child with a path component, not a visible widget. No
      // points are added, so the path measures 0 until lt_POINT is filled and Init has run.
      g->qv_PathUnit = Dress_Widget<QV_PathUnit>(scene, "PathUnit", g->GetGameObject());
    }
    if (SF_Ani_BossIntro_EngineView* b = grp.view_ani_bossIntro.Get()) {
      QV_GameObject* ui = b->go_UI.Get();
      // Build_BattleScene has already made this panel, so a new one is created only when the
      // handle is empty. The chained assignment then sets both the view's handle and the local
      // pointer used for the labels.
      if (!ui) b->go_UI = ui = Hidden(scene, "BossUI", b->GetGameObject());
      b->lb_boss_First = Dress_Widget<QV_Widget_Label>(scene, "BossFirst", ui);
      b->lb_boss_Add = Dress_Widget<QV_Widget_Label>(scene, "BossAdd", ui);
      b->lb_boss_Last = Dress_Widget<QV_Widget_Label>(scene, "BossLast", ui);
    }
    SF_PlayerStage_EngineView* ps = grp.view_playerStage.Get();
    // Ground and boss intro are dressed above this check, so a side without a player panel still
    // gets those.
    if (!ps) continue;
    QV_GameObject* o = ps->GetGameObject();
    ps->lb_PlayerCost = Dress_Widget<QV_Widget_Label>(scene, "PlayerCost", o);
    ps->lb_TotalHave_Cost = Dress_Widget<QV_Widget_Label>(scene, "TotalHaveCost", o);
    QV_GameObject* prof = scene.CreateObject("UserProfile", o);
    auto* up = prof->AddComponent<UIUserProfileInf>();
    up->lb_userID = Dress_Widget<QV_Widget_Label>(scene, "UserID", prof);
    ps->uIUserProfileInf = up;
    // Only the local side can be touched.
    if (!ps->self) continue;
    QV_Widget_Button* summon = Dress_Button(scene, "Btn_Summon", o, ps, "OnClick_TrySummon");
    // The tween is put on the button's own object, so it scales the button and not the panel
    // around it.
    ps->tw_Sommon = summon->GetGameObject()->AddComponent<QV_TweenScale>();
    // Builds the names Btn_EqOrb_0 to Btn_EqOrb_4 and the matching handlers OnClick_EqOrb_0 to
    // OnClick_EqOrb_4. The count has to agree with the five deck slots made in BuildGroup and with
    // the methods the player view offers by name.
    for (int i = 0; i < 5; ++i)
      Dress_Button(scene, "Btn_EqOrb_" + std::to_string(i), o, ps, "OnClick_EqOrb_" + std::to_string(i));
  }

  // Placed below the bridge's object, so it goes away together with the bridge.
  QV_GameObject* dev = scene.CreateObject("_Marbix_Dev", bridge.GetGameObject());
  dev->AddComponent<Marbix_Skill_Recv>();
  dev->AddComponent<TEST_Marbix>();
  // TEST_Marbix has to be added before this line, because the button takes it as its target
  // through GetComponent.
  Dress_Button(scene, "Btn_Kill_Emp_Enemy", dev, dev->GetComponent<TEST_Marbix>(), "Kill_Emp_Enemy");
}
