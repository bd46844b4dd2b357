/*
 * Builds the battle scene's objects in code and wires them to the bridge through handles. The pool
 * registry and its templates come first, then sound and popups, then the bridge with its views and
 * two player groups. The Dress functions add widgets to what stands by then, so each runs after
 * the objects it looks up. Templates survive a scene load while scene objects do not, which gives
 * the build a first-time path and a reload path.
 */
#include "view/SF_BattleScene.h"

#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_ResPoolSys.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/QVPool.h"

namespace {

// Makes a template with a pool component and one view of the given type. The view is passed back
// through out only when the caller has more to wire to it.
template <class View>
QV_GameObject* PoolTemplate(QV_Scene& scene, const char* name, int count, View** out = nullptr) {
  QV_GameObject* t = scene.CreateTemplate(name);
  auto* po = t->AddComponent<QVGoPoolObj>();
  po->m_InstCount = count;
  auto* v = t->AddComponent<View>();
  // The views follow the snapshots; a restored one goes to the top of the scene, where the pool
  // hands its copies out, and a guard's view is seated again by its board.
  v->activeInst = true;
  if (out) *out = v;
  return t;
}

template <class View>
View* ViewObject(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* v = o->AddComponent<View>();
  // Records the building parent as the restore parent, so a rollback puts the view back where it
  // was created.
  v->snap_tr_Parent = parent ? parent->GetTransform() : nullptr;
  return v;
}

// Group n = 0 is the local side: it alone gets self set, and Dress_BattleScene later gives touch
// buttons to that side only.
void BuildGroup(QV_Scene& scene, _PLAYER_VIEW_GROUP& grp, int n, QV_GameObject* root, int life_marks) {
  QV_GameObject* side = scene.CreateObject("PlayerGroup_" + std::to_string(n + 1), root);
  grp.view_stageGround = ViewObject<SF_Area_StageGround_EngineView>(scene, "StageGround", side);
  grp.view_path = ViewObject<SF_QV_PathUnit_EngineView>(scene, "Path", side);

  auto* ps = ViewObject<SF_PlayerStage_EngineView>(scene, "PlayerStage", side);
  QV_GameObject* ps_go = ps->GetGameObject();
  // Indexes the slot list without resizing it, so lt_SF_COMMAND_GUARD_SLOT must already hold at
  // least five entries; the board's list below is sized here instead.
  for (int i = 0; i < 5; ++i)
    ps->lt_SF_COMMAND_GUARD_SLOT[static_cast<size_t>(i)].tr_Pos =
        scene.CreateObject("DeckSlot_" + std::to_string(i + 1), ps_go)->GetTransform();
  QV_GameObject* life = scene.CreateObject("Life", ps_go);
  // The number of children under Life is the number of marks, so anything else placed there would
  // be counted along by code that walks the children.
  for (int i = 0; i < life_marks; ++i) scene.CreateObject("LifeMark_" + std::to_string(i + 1), life);
  ps->tr_LifeGroup = life->GetTransform();
  ps->self = n == 0;
  grp.view_playerStage = ps;

  auto* board = ViewObject<SF_Area_SlotSet_EngineView>(scene, "SlotSet", side);
  board->activeInst = true;
  // Sized before the loop, which writes the seats by index.
  board->lt_SLOT.resize(16);
  for (int i = 0; i < 16; ++i)
    board->lt_SLOT[static_cast<size_t>(i)].go_chr_img =
        scene.CreateObject("Slot_" + std::to_string(i), board->GetGameObject());
  grp.view_slotSet = board;

  auto* boss = ViewObject<SF_Ani_BossIntro_EngineView>(scene, "BossIntro", side);
  boss->activeInst = true;
  QV_GameObject* ui = scene.CreateObject("BossUI", boss->GetGameObject());
  // Hidden at first; Dress_BattleScene finds this panel through go_UI and puts the boss labels in
  // it.
  ui->SetActive(false);
  boss->go_UI = ui;
  grp.view_ani_bossIntro = boss;
}

}  // namespace

Marbix_Link_SFObj_Mono* Build_BattleScene(QV_Scene& scene, const SF_BattleScene_Options& opt) {
  // The pools first: the bridge fills them when it wakes.
  QV_GameObject* pools = scene.CreateObject("_QVPoolGlobal");
  auto* reg = pools->AddComponent<QVGoPoolName>();
  // One template stands for the whole set: finding it means an earlier build made and dressed them
  // all. In that case opt.pool_count has no effect, as the templates keep the counts they were
  // given first.
  if (scene.FindTemplate("SF_Unit_Guard_EngineView")) {
    // Loaded again: templates outlive a scene load, so the first build's are taken as they are
    // (dressing them again would give every copy each component twice); only the scene objects
    // among the templates' pieces are made again.
    for (const char* t : {"SF_Unit_Guard_EngineView", "SF_Unit_Enemy_EngineView", "SF_BulletObj_EngineView", "SF_DamageObj"})
      reg->m_ltGoTemplate.push_back(scene.FindTemplate(t));
    // The first-time path gets this object from Dress_BattleTemplates, which is skipped here.
    scene.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
  } else {
    SF_Unit_Guard_EngineView* guard_view = nullptr;
    QV_GameObject* guard = PoolTemplate(scene, "SF_Unit_Guard_EngineView", opt.pool_count, &guard_view);
    guard_view->drag_GuardSlot = guard->AddComponent<SF_Unit_Guard_EngineView_Drag_GuardSlot>();
    guard_view->drag_GuardSlot->view_guard = guard_view;
    // The list is assigned, not appended to, so it must come before Dress_BattleTemplates adds
    // SF_DamageObj as the fourth entry. Both paths end with the same four templates in the same
    // order.
    reg->m_ltGoTemplate = {guard, PoolTemplate<SF_Unit_Enemy_EngineView>(scene, "SF_Unit_Enemy_EngineView", opt.pool_count),
                           PoolTemplate<SF_BulletObj_EngineView>(scene, "SF_BulletObj_EngineView", opt.pool_count)};
    Dress_BattleTemplates(scene, *reg);
  }
  scene.CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();

  QV_GameObject* popups = scene.CreateObject("_QV_PopupSys");
  popups->AddComponent<QV_PopupSys>();
  QV_GameObject* err = scene.CreateObject("PanelPopup_Error", popups);
  err->AddComponent<QV_PopupObj>();
  // The message of a failed web request (the result screen's user record) goes here.
  scene.CreateObject("Label", err)->AddComponent<QV_Widget_Label>();
  err->SetActive(false);

  QV_GameObject* root = scene.CreateObject("Marbix_Link_SFObj_Mono");
  auto* bridge = root->AddComponent<Marbix_Link_SFObj_Mono>();
  bridge->server_connect = opt.server_connect;
  auto* lf = ViewObject<SF_MarbixLogicFrame_EngineView>(scene, "LogicFrame", root);
  // Pooled views have no bridge handle of their own and reach the bridge through this logic frame
  // view.
  lf->marbix_Link_SFObj_Mono = bridge;
  bridge->view_logicFrame_Engine = lf;
  bridge->view_Global_MD = ViewObject<SF_Global_MD_EngineView>(scene, "Global_MD", root);
  auto* stage = ViewObject<SF_MD_InGameStage_EngineView>(scene, "MD_InGameStage", root);
  stage->go_waiting = scene.CreateObject("Waiting", stage->GetGameObject());
  bridge->view_MD_InGameStage = stage;
  bridge->view_waveInfo = ViewObject<SF_WaveInfo_EngineView>(scene, "WaveInfo", root);
  for (int n = 0; n < 2; ++n) BuildGroup(scene, bridge->lt_PLAYER_VIEW_GROUP[static_cast<size_t>(n)], n, root, opt.life_marks);
  // Comes last because it finds the views through the bridge's handles; a view assigned later
  // would stay without widgets.
  Dress_BattleScene(scene, *bridge);
  return bridge;
}
