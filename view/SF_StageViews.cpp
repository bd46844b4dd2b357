// The scene views of the battle's fixed objects: stage master, wave machine, boss intro, global
// object, enemy fields and the logic frame.
#include <cstdio>

#include "battle/SF_Marbix_Records.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "syncframe/QV_SF_TickMng.h"
#include "syncframe/QV_SN_Connect.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"
#include "view/DamageAni.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_PlayResult_SF.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

// Shows the state of the battle's fixed objects by setting labels, toggling panels and starting
// sounds and tweens from each view's `par`. Three views publish themselves in `g` when they awake;
// until then the static helpers that go through it do nothing or return null. The battle's end
// takes two steps: a hook marks it, and a later Update hands it to the result panel. The boss
// intro runs from Start_Play through its numbered steps, and the last one switches its object off
// again.
QV_Handle<SF_Global_MD_EngineView> SF_Global_MD_EngineView::g;
QV_Handle<SF_MD_InGameStage_EngineView> SF_MD_InGameStage_EngineView::g;
QV_Handle<SF_WaveInfo_EngineView> SF_WaveInfo_EngineView::g;

namespace {
void Show(const QV_Handle<QV_GameObject>& h, bool b) {
  if (QV_GameObject* o = h.Get()) o->SetActive(b);
}
void SetText(const QV_Handle<QV_Widget_Label>& h, const std::string& s) {
  if (QV_Widget_Label* l = h.Get()) l->text = s;
}
}  // namespace

// --- logic frame ---

void SF_MarbixLogicFrame_EngineView::Load_LogicFrame() {
  if (Marbix_Link_SFObj_Mono* b = marbix_Link_SFObj_Mono.Get()) b->Load_LogicFrame();
}

// --- stage master ---

const QV_CallTable& SF_MD_InGameStage_EngineView::CallTable() {
  // Invoke_SendPing has to be listed because Start_Play schedules it by this name; the others are
  // the handlers of the give-up popup.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Invoke_SendPing", &SF_MD_InGameStage_EngineView::Invoke_SendPing)
                                    .Method("OnPopup_GiveUp", &SF_MD_InGameStage_EngineView::OnPopup_GiveUp)
                                    .Method("OnClick_GiveUp_OK", &SF_MD_InGameStage_EngineView::OnClick_GiveUp_OK)
                                    .Method("OnClick_GiveUp_Cancel", &SF_MD_InGameStage_EngineView::OnClick_GiveUp_Cancel);
  return t;
}

void SF_MD_InGameStage_EngineView::Show_Waiting(bool b) {
  if (SF_MD_InGameStage_EngineView* v = g.Get()) Show(v->go_waiting, b);
}

void SF_MD_InGameStage_EngineView::Play_Eff(const QV_AudioClip& clip) { QVSound::PlaySound(clip, {}, false, 1); }

void SF_MD_InGameStage_EngineView::Start_Play() {
  recv_OnEndTickPlay_RecvResult = false;
  QVSound::PlaySound(bgm_Game, "GAME", false, 1);
  QV_SFW_Inst_Marbix* inst = Inst_Marbix();
  // If the instance or its init data is missing, the game counts as not single-play and the panel
  // is hidden.
  const bool single = inst && inst->instInit_Marbix && inst->instInit_Marbix->game_MODE == _SF_GAME_MODE::Single;
  if (single) SetText(lb_InGameSinglePlay, "SinglePlay...");
  Show(panel_InGameSinglePlay, single);
  // The first ping goes out after 2 seconds, then one every 2 seconds. The check keeps a second
  // Start_Play from stacking another timer and doubling the rate.
  if (!IsInvoking("Invoke_SendPing")) InvokeRepeating("Invoke_SendPing", 2, 2);
  Show(go_waiting, false);
}

void SF_MD_InGameStage_EngineView::Invoke_SendPing() {
  QV_SFW_Inst_Marbix* inst = Inst_Marbix();
  // Tested on every call, because the timer keeps firing even when there is no connection; that
  // ping is then skipped.
  if (!inst || !inst->qv_SN_HostPlayer || !inst->qv_SN_HostPlayer->connect || !inst->qv_SFWU_PingCheck_Client) return;
  inst->qv_SFWU_PingCheck_Client->Send_Ping(inst->qv_SN_HostPlayer->connect);
}

void SF_MD_InGameStage_EngineView::OnPopup_GiveUp() { Show(go_Popup_GiveUp, true); }

void SF_MD_InGameStage_EngineView::OnClick_GiveUp_OK() {
  Marbix_Link_SFObj_Mono* b = Link_SFObj_Mono();
  // The record is sent through the stage view of player group 0. Nothing ends here: the popup
  // closes at once, and the battle acts on the record later.
  if (SF_PlayerStage_EngineView* self = b ? b->lt_PLAYER_VIEW_GROUP[0].view_playerStage.Get() : nullptr) self->Send_GiveUp();
  Show(go_Popup_GiveUp, false);
}

void SF_MD_InGameStage_EngineView::OnClick_GiveUp_Cancel() { Show(go_Popup_GiveUp, false); }

void SF_MD_InGameStage_EngineView::Update() {
  QV_SFW_Inst_Marbix* inst = Inst_Marbix();
  if (!inst) return;
  // -1 stands for a missing receive manager, so the label then shows the current tick above -1.
  const int last = inst->qv_SF_TickRecvMng ? inst->qv_SF_TickRecvMng->GetCurLastTick() : -1;
  SetText(ui_tick_state, std::to_string(inst->Tick) + "\n" + std::to_string(last));
  if (inst->qv_SFWU_PingCheck_Client) SetText(ui_ping_test, std::to_string(inst->qv_SFWU_PingCheck_Client->cur_ping));
  // Outside any tick: the panel clears the battle.
  if (!result_pending_ || (inst->tickPlay && !QV_SFW_Global::LOCAL_TEST)) return;
  // Cleared before the panel is called, so one end is handed on once. Without a panel the result
  // is dropped after one logged error, not retried every frame. LOCAL_TEST lifts the wait for
  // tickPlay.
  result_pending_ = false;
  if (Panel_PlayResult_SF* p = ResultPanel(true)) p->OnEndTickPlay_RecvResult();
}

// `needed` decides only whether a missing panel is logged: PreOpen_Result tolerates it, while the
// final hand-over in Update reports it.
Panel_PlayResult_SF* SF_MD_InGameStage_EngineView::ResultPanel(bool needed) const {
  QV_GameObject* o = panel_PlayResult_SF.Get();
  Panel_PlayResult_SF* p = o ? o->GetComponent<Panel_PlayResult_SF>() : nullptr;
  if (!p && needed) QV_Log::Error("SF_MD_InGameStage_EngineView : no result panel to show the result");
  return p;
}

void SF_MD_InGameStage_EngineView::PreOpen_Result() {
  ++count_PreOpen;
  if (Panel_PlayResult_SF* p = ResultPanel(false)) p->PreOpen();
}

// Only marks the end. Opening the panel from here could clear the battle while a tick is still
// being played, so Update does it later.
void SF_MD_InGameStage_EngineView::OnEndTickPlay_RecvResult() {
  ++count_RecvResult;
  recv_OnEndTickPlay_RecvResult = true;
  result_pending_ = true;
}

// --- wave machine ---

std::string SF_WaveInfo_EngineView::Format_LimitTime(int ms) {
  // Whole seconds, as a time span shows them; a negative time shows a minus sign.
  const long long total = ms / 1000;
  // The sign is split off because the remainder of a negative number is negative too. -61000 ms
  // gives -61, then 61, then "-01:01"; -500 ms truncates to 0 and shows "00:00" without a minus.
  const long long a = total < 0 ? -total : total;
  char buf[32];
  // Minutes are not wrapped into hours: 3600000 ms shows "60:00". The largest int gives
  // "35791:23", well within the buffer.
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld", total < 0 ? "-" : "", a / 60, a % 60);
  return buf;
}

void SF_WaveInfo_EngineView::Update_LimitTimeVal() {
  if (par) SetText(lb_LimitTime, Format_LimitTime(par->time_Limit_cur));
}
void SF_WaveInfo_EngineView::STEP_Enter_Start_NextWave() {
  Show(go_UI_StartWave, true);
  if (par) SetText(label_WaveMum, Format_Wave(par->cur_Level));
}
void SF_WaveInfo_EngineView::STEP_Exit_Start_NextWave() { Show(go_UI_StartWave, false); }
void SF_WaveInfo_EngineView::STEP_Enter_EndWave() { Show(go_UI_StartWave, false); }
void SF_WaveInfo_EngineView::STEP_Exit_EndWave() { Show(go_UI_EndWave, false); }

// --- boss intro ---

const QV_CallTable& SF_Ani_BossIntro_EngineView::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Add("Update_HPCounter", [](QV_Callable& o, const QV_CallArgs& a) {
                                      // The tween's current value arrives as argument 0 and is
                                      // narrowed to the int the counter shows.
                                      static_cast<SF_Ani_BossIntro_EngineView&>(o).Update_HPCounter(
                                          static_cast<int>(QV_ArgInt(a, 0)));
                                    });
  return t;
}

// The object stays off until Start_Play. The HP tween sits on this same object, so the steps
// belong between Start_Play and Step_5_BossStart.
void SF_Ani_BossIntro_EngineView::Awake() { GetGameObject()->SetActive(false); }
void SF_Ani_BossIntro_EngineView::Start_Play() { GetGameObject()->SetActive(true); }

void SF_Ani_BossIntro_EngineView::Step_2_ShowBoss_Init() {
  // Shows the HP of the boss template; Step_3 counts from the HP of the boss instance instead.
  if (par && par->prf_Boss) SetText(lb_boss_Last, std::to_string(par->prf_Boss->HP));
  Show_UI(true);
}

void SF_Ani_BossIntro_EngineView::Step_3_ShowBoss_HP_Ani_Start() {
  SF_Unit_Enemy* boss = par ? par->cur_boss_inst.Get() : nullptr;
  if (!boss) return;
  QV_GameObject* o = GetGameObject();
  auto* tw = o->GetComponent<QV_TweenValue>();
  // Added once and reused, so a later intro does not leave two tweens writing the same label.
  if (!tw) tw = o->AddComponent<QV_TweenValue>();
  const int hp = boss->csv_inst.HP;
  tw->from = static_cast<float>(hp);
  // Added in 64 bits, because HP plus the bonus can exceed an int. With HP 5000 and a bonus of
  // 1200 the label counts from 5000 to 6200.
  tw->to = static_cast<float>(static_cast<int64_t>(hp) + par->total_add_hp);
  tw->duration = 1;
  tw->delay = 0;
  tw->onUpdate = "Update_HPCounter";
  QV_Widget::Play_Tween(tw, true, true);
}

void SF_Ani_BossIntro_EngineView::Update_HPCounter(int val) { SetText(lb_boss_Last, std::to_string(val)); }

void SF_Ani_BossIntro_EngineView::Step_5_BossStart() { GetGameObject()->SetActive(false); }

// --- global object ---

QV_GameObject* SF_Global_MD_EngineView::Inst_Eff(QV_GameObject* tmpl, QV_Transform* at) {
  SF_Global_MD_EngineView* v = g.Get();
  if (!tmpl || !v) return nullptr;
  QV_GameObject* o = QVPool::GetNewInst_Or_Create(tmpl);
  if (!o) return nullptr;
  QV_Transform* t = o->GetTransform();
  if (QV_Transform* par = v->tr_Par_EffObj.Get()) t->SetParent(par, false);
  // A pooled copy can still carry the transform of its last use, so it is reset before the
  // position is set; the other order would lose the position.
  QV_Engine::SetEqTrans(t);
  // The local position is copied without conversion, so the effect lands on `at` only where both
  // parents share the same space.
  if (at) t->SetLocalPosition(at->LocalPosition());
  QV_Engine::Particle_Active(o, true);
  return o;
}

void SF_Global_MD_EngineView::Inst_DamageObj(int damage, SF_Unit_Enemy* enemy) {
  SF_Global_MD_EngineView* v = g.Get();
  auto* ee = dynamic_cast<SF_Unit_Enemy_Engine*>(enemy);
  if (!v || !ee || !ee->live) return;
  SF_Unit_Enemy_EngineView* ev = ee->view.Get();
  QV_GameObject* o = QVPool::GetNewInst_Or_Create(v->prf_DamageObj.Get());
  if (!o || !ev) return;
  QV_Transform* t = o->GetTransform();
  // Placed under the common parent first, where the enemy's local position is applied, then moved
  // to the final parent with its world position kept.
  QV_Engine::SetEqTrans(t, nullptr, v->tr_Inst_Common_Par.Get());
  t->SetLocalPosition(ev->GetTransform()->LocalPosition());
  if (QV_GameObject* fin = v->go_Par_DamageObj.Get()) t->SetParent(fin->GetTransform(), true);
  if (auto* lb = o->GetComponentInChildren<QV_Widget_Label>(true)) {
    lb->text = std::to_string(damage);
    // Off and on again, so a reused label goes through its enable step with the new number.
    lb->SetEnabled(false);
    lb->SetEnabled(true);
  }
  if (auto* ani = o->GetComponent<DamageAni>()) ani->SetEnemy(ee, ev);
  // A reused copy has already run its tweens, so they are started again from the beginning.
  QV_Widget::Play_Tween_Child(o, true, true);
}

// The first template with the name wins if two share it. A miss is logged and returns null, so
// callers must check the result.
QV_Component* SF_Global_MD_EngineView::Find_TemplateEnemy(const std::string& name) {
  if (SF_Global_MD_EngineView* v = g.Get())
    for (const QV_Handle<QV_Component>& h : v->lt_prf_Unit_Enemy)
      if (QV_Component* u = h.Get(); u && u->GetGameObject()->name == name) return u;
  QV_Log::Info("Caution!!!! Find_TemplateEnemy : " + name);
  return nullptr;
}

QV_Transform* SF_Global_MD_EngineView::Get_ParEnemy() {
  SF_Global_MD_EngineView* v = g.Get();
  return v ? v->tr_Par_Enemy.Get() : nullptr;
}

// --- enemy field ---

void SF_Area_StageGround_EngineView::Update_EnemyRemainCount() {
  if (par) SetText(lb_EnemyRemainCount, Format_EnemyRemain(static_cast<int>(par->lt_Unit_Enemy.size())));
}

QV_PathUnit* SF_Area_StageGround_EngineView::Get_PathUnit() {
  QV_PathUnit* p = qv_PathUnit.Get();
  // Covers several cases: no scene path (null is returned), points already present, or no battle
  // path yet. In the last case the path stays empty and the next call tries again.
  if (!p || !p->lt_POINT.empty() || !par || !par->pathUnit) return p;
  // The scene's path follows the battle's: one point object per path point.
  QV_Scene* scene = p->GetScene();
  int n = 0;
  for (const SF_QV_PathUnit::_POINT& pt : par->pathUnit->lt_POINT) {
    QV_GameObject* o = scene->CreateObject("Point_" + std::to_string(n++), p->GetGameObject());
    // Points are children of the path object, so the battle's fixed-point coordinates serve
    // directly as local positions, with z at 0.
    o->GetTransform()->SetLocalPosition({pt.coord2D.x.GetVal_ByFloat(), pt.coord2D.y.GetVal_ByFloat(), 0});
    p->lt_POINT.push_back({o->GetTransform(), 0, 0});
  }
  // Runs after the loop, so it sees the complete list of points.
  p->Init();
  return p;
}
