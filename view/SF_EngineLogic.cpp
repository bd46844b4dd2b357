/*
 * Gives the battle's logic objects their view side: the factories and allocation hooks build
 * subclasses that hold a view handle, and the overrides report events to that view. Fixed objects
 * receive their views in Link_EngineView, while pooled guards, enemies and bullets take one in
 * OnStart and give it up in OnEnd. An override that has both parts to do normally runs the logic
 * first, so the view sees the new state, and an object without a view plays on silently. A
 * rollback depends on order: the registry is started, pooled objects restore and register their
 * views, and then the pools are re-aligned.
 */
#include "view/SF_EngineLogic.h"

#include "battle/QV_SDF_File_Engine.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "engine/QV_Log.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SC_Ids.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/QVPool.h"

namespace {
// A view object from the pool of that name, its view component, or nullptr (the pool logs).
template <class View>
View* Take_View(const char* pool) {
  // Callers must test the result before linking: nullptr stands both for a pool that gave no
  // object and for an object without this component.
  QV_GameObject* go = QVPool::GetNewInst(pool);
  return go ? go->GetComponent<View>() : nullptr;
}

void Return_View(QV_Component* v) {
  // Accepts null, so an object that got no view in OnStart can still end. The pool deals in whole
  // game objects, so the component's owner goes back, not the component.
  if (v) QVPool::ReturnInst(v->GetGameObject());
}

// Pooled objects: the logic part saved, the view remembered and saved.
template <class Self>
void Save_View(Self* self) {
  // Copied even when the view is empty, so that a rollback restores "no view" as well.
  self->view_snap = self->view;
  if (auto* v = self->view.Get()) v->Save_Snap();
}

// The view of the save back, and its object kept through the re-alignment of the pools.
template <class Self>
void RollBack_View(Self* self) {
  // Starts from the saved handle, not the current one, because the object may have ended and
  // started again since the save. Example: saved with view A, restarted with view B. After the
  // rollback `view` and `client_view` are A again and A's object is registered; B is not
  // registered by this object.
  auto* v = self->view_snap.Get();
  if (v) v->RollBack_Snap();
  self->view = self->view_snap;
  // The raw pointer follows the resolved handle, so it becomes nullptr if the saved view is gone.
  self->client_view = v;
  if (v) QV_SF_ViewObj_RollBack::Add_RollBack(v->GetGameObject());
}
}  // namespace

// --- logic frame ---

void SF_MarbixLogicFrame_Engine::Load_LogicFrame() {
  // The base load has to come first, because Refused() is asked about its outcome.
  SF_MarbixLogicFrame_Net::Load_LogicFrame();
  if (Refused()) return;  // nothing was loaded for the views to show
  SF_MarbixLogicFrame_EngineView* v = view.Get();
  if (v && v->marbix_Link_SFObj_Mono) v->marbix_Link_SFObj_Mono->Load_LogicFrame();
}

// These hooks fix the concrete type of each fixed object. Link_EngineView finds its targets by
// dynamic_cast, so a plain logic object returned here would stay without a view.
std::unique_ptr<SF_Global_MD> SF_MarbixLogicFrame_Engine::OnAlloc_SF_Global_MD() {
  return std::make_unique<SF_Global_MD_Engine>();
}
std::unique_ptr<SF_MD_InGameStage> SF_MarbixLogicFrame_Engine::OnAlloc_SF_MD_InGameStage() {
  return std::make_unique<SF_MD_InGameStage_Engine>();
}
std::unique_ptr<SF_WaveInfo> SF_MarbixLogicFrame_Engine::OnAlloc_SF_WaveInfo() {
  return std::make_unique<SF_WaveInfo_Engine>();
}
std::unique_ptr<SF_Area_StageGround> SF_MarbixLogicFrame_Engine::OnAlloc_SF_Area_StageGround(int32_t num) {
  (void)num;
  return std::make_unique<SF_Area_StageGround_Engine>();
}
std::unique_ptr<SF_Area_SlotSet> SF_MarbixLogicFrame_Engine::OnAlloc_SF_Area_SlotSet(int32_t num) {
  (void)num;
  return std::make_unique<SF_Area_SlotSet_Engine>();
}
std::unique_ptr<SF_PlayerStage> SF_MarbixLogicFrame_Engine::OnAlloc_SF_PlayerStage(int32_t num) {
  (void)num;
  return std::make_unique<SF_PlayerStage_Engine>();
}
std::unique_ptr<SF_Ani_BossIntro> SF_MarbixLogicFrame_Engine::OnAlloc_SF_Ani_BossIntro(int32_t num) {
  (void)num;
  return std::make_unique<SF_Ani_BossIntro_Engine>();
}

// --- fixed objects ---

void SF_Global_MD_Engine::Inst_DamageObj(int32_t damage, SF_Unit_Enemy* enemy) {
  // Handled by the view alone: the base version is not called, and without a view nothing happens.
  if (view) view->Inst_DamageObj(damage, enemy);
}

// The stage has its own hook for the wave info beside the logic frame's. Both return the engine
// class, so the wave's view calls work whichever one is asked.
std::unique_ptr<SF_WaveInfo> SF_MD_InGameStage_Engine::OnAlloc_SF_WaveInfo() {
  return std::make_unique<SF_WaveInfo_Engine>();
}
void SF_MD_InGameStage_Engine::Start_Play() {
  SF_MD_InGameStage::Start_Play();
  if (view) view->Start_Play();
}
// The sound hooks and the result panel below go straight to the view, with no base call and no
// change to the logic's state here.
void SF_MD_InGameStage_Engine::Sound_Orb_Attack() {
  if (view) view->Sound_Orb_Attack();
}
void SF_MD_InGameStage_Engine::Sound_Damage_Player() {
  if (view) view->Sound_Damage_Player();
}
void SF_MD_InGameStage_Engine::Sound_RoundStart() {
  if (view) view->Sound_RoundStart();
}
void SF_MD_InGameStage_Engine::Sound_BossIntro() {
  if (view) view->Sound_BossIntro();
}
void SF_MD_InGameStage_Engine::SetUserResultInfo_SetPanelResultInfo(int32_t pt, int32_t wc, const std::string& win) {
  if (view) view->SetUserResultInfo_SetPanelResultInfo(pt, wc, win);
}
// Must run before the pooled objects restore themselves, because their Add_RollBack calls fill the
// registry started here.
void SF_MD_InGameStage_Engine::Ready_RollBack_Snap() { QV_SF_ViewObj_RollBack::Start_RollBack(); }
bool SF_MD_InGameStage_Engine::RollBack_Snap() {
  SF_MD_InGameStage::RollBack_Snap();
  // The registry must be complete by now: a pooled object restored after this call would register
  // its view too late to count.
  QV_SF_ViewObj_RollBack::ReAlign_Obj();
  return true;
}

void SF_WaveInfo_Engine::Update_LimitTimeVal() {
  if (view) view->Update_LimitTimeVal();
}
// In the four step callbacks the base consumes `args` and moves the wave on first; the view is
// then told without arguments and has to read what it needs from the wave.
void SF_WaveInfo_Engine::STEP_Enter_Start_NextWave(const QV_CallArgs& args) {
  SF_WaveInfo::STEP_Enter_Start_NextWave(args);
  if (view) view->STEP_Enter_Start_NextWave();
}
void SF_WaveInfo_Engine::STEP_Exit_Start_NextWave(const QV_CallArgs& args) {
  SF_WaveInfo::STEP_Exit_Start_NextWave(args);
  if (view) view->STEP_Exit_Start_NextWave();
}
void SF_WaveInfo_Engine::STEP_Enter_EndWave(const QV_CallArgs& args) {
  SF_WaveInfo::STEP_Enter_EndWave(args);
  if (view) view->STEP_Enter_EndWave();
}
void SF_WaveInfo_Engine::STEP_Exit_EndWave(const QV_CallArgs& args) {
  SF_WaveInfo::STEP_Exit_EndWave(args);
  if (view) view->STEP_Exit_EndWave();
}

void SF_Area_StageGround_Engine::Update_EnemyRemainCount() {
  if (view) view->Update_EnemyRemainCount();
}

// The view is saved only when the logic reports success, so the two snapshots belong to the same
// moment. The caller gets the logic's result; the view's own return value is not used.
bool SF_Area_SlotSet_Engine::Save_Snap() {
  const bool ok = SF_Area_SlotSet::Save_Snap();
  if (ok && view) view->Save_Snap();
  return ok;
}
bool SF_Area_SlotSet_Engine::RollBack_Snap() {
  const bool ok = SF_Area_SlotSet::RollBack_Snap();
  if (ok && view) view->RollBack_Snap();
  return ok;
}
// The owner is set before the base init, so the view already knows its board if that init reaches
// it through another override. The view's own init comes last.
void SF_Area_SlotSet_Engine::OnFirstInit() {
  if (view) view->par_obj = this;
  SF_Area_SlotSet::OnFirstInit();
  if (view) view->OnFirstInit();
}
// The view needs just the seat and the new guard. Set_Seat records the guard and moves its view
// onto the seat, so the guard should already hold its view by now.
void SF_Area_SlotSet_Engine::OnAdd_Guard(SF_Unit_Guard* inst_guard, SF_Area_StageGround* stageGround, int32_t idx,
                                         SF_Unit_Guard* prf_guard, SF_PlayerStage* player,
                                         const Item_have_orb_tbl* have_inf) {
  (void)stageGround, (void)prf_guard, (void)player, (void)have_inf;
  if (view) view->Set_Seat(idx, inst_guard);
}
void SF_Area_SlotSet_Engine::Remove_Guard(int32_t idx) {
  SF_Area_SlotSet::Remove_Guard(idx);
  if (view) view->Remove_Guard(idx);
}

void SF_PlayerStage_Engine::OnFirstInit() {
  SF_PlayerStage::OnFirstInit();
  if (view) view->OnFirstInit();
}
void SF_PlayerStage_Engine::Update_Life() {
  SF_PlayerStage::Update_Life();
  if (view) view->Update_Life();
}
// The hit reaches the view after the base has dealt with it, so a value the view reads from the
// player is the one after the damage.
void SF_PlayerStage_Engine::OnDamage(SF_Unit_Enemy* enemy) {
  SF_PlayerStage::OnDamage(enemy);
  if (view) view->OnDamage(enemy);
}
void SF_PlayerStage_Engine::Update_Cost() {
  SF_PlayerStage::Update_Cost();
  if (view) view->Update_Cost();
}
void SF_PlayerStage_Engine::OnSucc_EqSlotUpgrade(int32_t idx) {
  SF_PlayerStage::OnSucc_EqSlotUpgrade(idx);
  if (view) view->OnSucc_EqSlotUpgrade(idx);
}
void SF_PlayerStage_Engine::OnEqBeads(SF_Unit_Guard* inst_beads, int32_t idx_slot_deck) {
  if (view) view->OnEqBeads(inst_beads, idx_slot_deck);
}
void SF_PlayerStage_Engine::Update_UserProfile() {
  if (view) view->Update_UserProfile();
}

namespace {
// Links both directions: the logic gets the handle and the raw pointer, the view gets `par`. A
// null logic, such as a failed cast in the caller, is skipped. An empty view handle is still
// written, so linking to an empty group removes the logic's earlier link.
template <class Logic, class View>
void Link_Pair(Logic* logic, const QV_Handle<View>& view) {
  if (!logic) return;
  logic->view = view;
  logic->client_view = view.Get();
  if (View* v = view.Get()) v->par = logic;
}
}  // namespace

// Reaches the other objects through this stage's pointers, so `stageGround` and `slotSet` must be
// set before the call. The boss intro and the path hang on the ground; without an engine-side
// ground neither is linked.
void SF_PlayerStage_Engine::Link_EngineView(_PLAYER_VIEW_GROUP& group) {
  Link_Pair(this, group.view_playerStage);
  auto* ground = dynamic_cast<SF_Area_StageGround_Engine*>(stageGround);
  Link_Pair(ground, group.view_stageGround);
  Link_Pair(dynamic_cast<SF_Area_SlotSet_Engine*>(slotSet), group.view_slotSet);
  if (ground) {
    Link_Pair(dynamic_cast<SF_Ani_BossIntro_Engine*>(ground->ani_BossIntro), group.view_ani_bossIntro);
    // The path is shared, read-only data of the world; it has a view but no battle-object links.
    auto* path = dynamic_cast<SF_QV_PathUnit_Engine*>(const_cast<SF_QV_PathUnit*>(ground->pathUnit));
    // Because the path is shared, linking a second group to the same path replaces the view set by
    // the first.
    if (path) {
      path->view = group.view_path;
      if (SF_QV_PathUnit_EngineView* v = group.view_path.Get()) v->par = path;
    }
  }
}

bool SF_Ani_BossIntro_Engine::Save_Snap() {
  const bool ok = SF_Ani_BossIntro::Save_Snap();
  if (ok && view) view->Save_Snap();
  return ok;
}
bool SF_Ani_BossIntro_Engine::RollBack_Snap() {
  const bool ok = SF_Ani_BossIntro::RollBack_Snap();
  if (ok && view) view->RollBack_Snap();
  return ok;
}
// As on the board, the owner is set before the base init so that the view can already use it
// there.
void SF_Ani_BossIntro_Engine::OnFirstInit() {
  if (view) view->par_obj = this;
  SF_Ani_BossIntro::OnFirstInit();
}
void SF_Ani_BossIntro_Engine::Start_Play() {
  SF_Ani_BossIntro::Start_Play();
  if (view) view->Start_Play();
}
void SF_Ani_BossIntro_Engine::Step_1_HideEnemy(const QV_CallArgs& args) {
  SF_Ani_BossIntro::Step_1_HideEnemy(args);
  if (view) view->Step_1_HideEnemy();
}
void SF_Ani_BossIntro_Engine::Step_2_ShowBoss_Init(const QV_CallArgs& args) {
  SF_Ani_BossIntro::Step_2_ShowBoss_Init(args);
  if (view) view->Step_2_ShowBoss_Init();
}
// Unlike steps 1, 2 and 5, this one does not call the base: the HP animation is left to the view.
void SF_Ani_BossIntro_Engine::Step_3_ShowBoss_HP_Ani_Start(const QV_CallArgs& args) {
  if (view) view->Step_3_ShowBoss_HP_Ani_Start();
  (void)args;
}
void SF_Ani_BossIntro_Engine::Step_5_BossStart(const QV_CallArgs& args) {
  SF_Ani_BossIntro::Step_5_BossStart(args);
  if (view) view->Step_5_BossStart();
}

// --- pooled objects ---

void SF_Unit_Guard_Engine::OnStart() {
  SF_Unit_Guard::OnStart();
  SF_Unit_Guard_EngineView* v = Take_View<SF_Unit_Guard_EngineView>("SF_Unit_Guard_EngineView");
  view = v;
  client_view = v;
  if (v) {
    v->par = this;
    // Its owner too, so that a restored view finds its way back to this guard.
    v->par_obj = this;
  }
}
// `view_snap` is left alone, which lets a rollback to a save from before this end find the same
// view again.
void SF_Unit_Guard_Engine::OnEnd() {
  SF_Unit_Guard::OnEnd();
  Return_View(view.Get());
}
// The view part is saved whatever the base returns; the base's result is what the caller gets.
bool SF_Unit_Guard_Engine::Save_Snap() {
  const bool ok = SF_Unit_Guard::Save_Snap();
  Save_View(this);
  return ok;
}
bool SF_Unit_Guard_Engine::RollBack_Snap() {
  SF_Unit_Guard::RollBack_Snap();
  RollBack_View(this);
  return true;
}
void SF_Unit_Guard_Engine::CSV_Load_NewTemplate(const Item_have_orb_tbl& _have) {
  SF_Unit_Guard::CSV_Load_NewTemplate(_have);
  if (view) view->CSV_Load_NewTemplate(_have);
}
void SF_Unit_Guard_Engine::Init(SF_Area_StageGround* _stageGround, int32_t idx, SF_Area_SlotSet* _slotSet,
                                SF_PlayerStage* _player) {
  SF_Unit_Guard::Init(_stageGround, idx, _slotSet, _player);
  if (view) view->Init(_player);
}
void SF_Unit_Guard_Engine::Update_State() {
  SF_Unit_Guard::Update_State();
  if (view) view->Update_State();
}
void SF_Unit_Guard_Engine::Drag_RollBack() {
  SF_Unit_Guard::Drag_RollBack();
  if (view) view->Drag_RollBack();
}
// The view moves itself by asking the guard's `slotSet` for the board's view, so the guard must
// belong to a board; otherwise the view does nothing.
void SF_Unit_Guard_Engine::OnChanged_Seat(int32_t idx) {
  SF_Unit_Guard::OnChanged_Seat(idx);
  if (view) view->OnChanged_Seat(idx);
}
// From here to the end of the guard's methods the calls go to the view only, without a base call.
void SF_Unit_Guard_Engine::OnDragAble(bool b) {
  if (view) view->OnDragAble(b);
}
// Uses the same view method as CSV_Load_NewTemplate, fed with the guard's present `have_Orb`, so a
// changed orb and a newly loaded one are shown in the same way.
void SF_Unit_Guard_Engine::OnChange_HaveInf() {
  if (view) view->CSV_Load_NewTemplate(have_Orb);
}
void SF_Unit_Guard_Engine::OnLevelUpEffect() {
  if (view) view->OnLevelUpEffect();
}
void SF_Unit_Guard_Engine::CreateMergeLevel() {
  if (view) view->CreateMergeLevel();
}
void SF_Unit_Guard_Engine::SetTween() {
  if (view) view->SetTween();
}
void SF_Unit_Guard_Engine::OnSucc_EqSlotUpgrade(const CSV_orb_upgrade* csv) {
  if (view) view->Update_UpgradeLevel(csv);
}

void SF_Unit_Enemy_Engine::OnStart() {
  SF_Unit_Enemy::OnStart();
  SF_Unit_Enemy_EngineView* v = Take_View<SF_Unit_Enemy_EngineView>("SF_Unit_Enemy_EngineView");
  view = v;
  client_view = v;
  if (v) {
    v->par = this;
    // Relink casts this pointer back to the enemy class after a rollback to rebuild `par`, so it
    // must name the object that holds the view.
    v->par_obj = this;
  }
}
void SF_Unit_Enemy_Engine::OnEnd() {
  SF_Unit_Enemy::OnEnd();
  if (auto* v = view.Get()) {
    // Comes before the return, because once the object is in the pool another enemy may be given
    // it.
    v->End();
    Return_View(v);
  }
}
bool SF_Unit_Enemy_Engine::Save_Snap() {
  const bool ok = SF_Unit_Enemy::Save_Snap();
  Save_View(this);
  return ok;
}
bool SF_Unit_Enemy_Engine::RollBack_Snap() {
  SF_Unit_Enemy::RollBack_Snap();
  RollBack_View(this);
  return true;
}
// The view's Init takes no arguments, so the base must have stored the new values first; otherwise
// the view could read those from before this call.
void SF_Unit_Enemy_Engine::Init(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* _stageGround, int32_t _view_order,
                                bool no_eff) {
  SF_Unit_Enemy::Init(_csv, _stageGround, _view_order, no_eff);
  if (view) view->Init();
}
void SF_Unit_Enemy_Engine::OnStageGround_Update() {
  SF_Unit_Enemy::OnStageGround_Update();
  if (view) view->OnStageGround_Update();
}
void SF_Unit_Enemy_Engine::Stop_Hide() {
  SF_Unit_Enemy::Stop_Hide();
  if (view) view->Stop_Hide();
}
void SF_Unit_Enemy_Engine::ReStart() {
  SF_Unit_Enemy::ReStart();
  if (view) view->ReStart();
}
// The position is advanced by `ms` before the view is told, so the view draws the place reached in
// this render frame and not the previous one.
void SF_Unit_Enemy_Engine::OnFrameMoveRender(int32_t ms) {
  tickMove2D.FrameMovePos(nullptr, ms);
  if (view) view->OnFrameMoveRender(ms);
}
void SF_Unit_Enemy_Engine::Update_Inf() {
  if (view) view->Update_Inf();
}

void SF_BulletObj_Engine::OnStart() {
  SF_BulletObj::OnStart();
  SF_BulletObj_EngineView* v = Take_View<SF_BulletObj_EngineView>("SF_BulletObj_EngineView");
  view = v;
  client_view = v;
  if (v) {
    v->par = this;
    v->par_obj = this;
  }
}
// The view is not passed to Return_View here: it returns itself later, and doing both would give
// the same object back twice.
void SF_BulletObj_Engine::OnEnd() {
  SF_BulletObj::OnEnd();
  if (auto* v = view.Get()) v->EndReturn_TickObj();
}
bool SF_BulletObj_Engine::Save_Snap() {
  const bool ok = SF_BulletObj::Save_Snap();
  Save_View(this);
  return ok;
}
// The reset of `last_tick` has to follow RollBack_View, because only then is `view` the saved one;
// earlier it would clear the flag on whichever view the bullet held before.
bool SF_BulletObj_Engine::RollBack_Snap() {
  SF_BulletObj::RollBack_Snap();
  RollBack_View(this);
  // The bullet lives again: a view that was lingering after its end must not return itself.
  if (auto* v = view.Get()) v->last_tick = false;
  return true;
}
void SF_BulletObj_Engine::Init(SF_UnitBase* _owner, SF_UnitBase* _target, int32_t _atk, bool _dir_hori) {
  SF_BulletObj::Init(_owner, _target, _atk, _dir_hori);
  if (view) view->Init(_owner, _target, _atk, _dir_hori);
}
void SF_BulletObj_Engine::OnUpdate_Pos(int32_t ms) {
  if (view) view->OnUpdate_Pos(ms);
}
void SF_BulletObj_Engine::OnEnd_Hit() {
  if (view) view->OnEnd_Hit();
}
// Render frames use the same view method as OnUpdate_Pos above, so the view cannot tell which of
// the two callers passed the `ms`.
void SF_BulletObj_Engine::OnFrameMoveRender(int32_t ms) {
  if (view) view->OnUpdate_Pos(ms);
}

// --- client binding ---

std::unique_ptr<QV_SC_BaseObj> QV_SC_ClassFactory_Marbix_Engine::OnNewInst(int32_t class_id) {
  switch (class_id) {
    case QV_SC_CLASSID::QV_SFW_Inst:
      return std::make_unique<QV_SFW_Inst_Marbix_Engine>();
    case QV_SC_CLASSID_Marbix::SF_Unit_Guard:
      return std::make_unique<SF_Unit_Guard_Engine>();
    case QV_SC_CLASSID_Marbix::SF_Unit_Enemy:
      return std::make_unique<SF_Unit_Enemy_Engine>();
    case QV_SC_CLASSID_Marbix::SF_BulletObj:
      return std::make_unique<SF_BulletObj_Engine>();
    default:
      return QV_SC_ClassFactory_Marbix::OnNewInst(class_id);
  }
}

// The fixed objects get their engine types through this choice, because the frame made here
// carries the allocation hooks.
std::unique_ptr<QV_SF_LogicBase> QV_SFW_Inst_Marbix_Engine::OnAlloc_QV_SF_LogicBase() {
  return std::make_unique<SF_MarbixLogicFrame_Engine>();
}
// The base takes in the last frame first, so the result view opens with that data already handled.
void QV_SFW_Inst_Marbix_Engine::OnLastFrame_Recv(QV_SN_BaseData& data) {
  QV_SFW_Inst_Marbix::OnLastFrame_Recv(data);
  if (sf_MD_InGameStage_EngineView) sf_MD_InGameStage_EngineView->PreOpen_Result();
}
void QV_SFW_Inst_Marbix_Engine::OnEndTickPlay_RecvResult() {
  QV_SFW_Inst_Marbix::OnEndTickPlay_RecvResult();
  if (sf_MD_InGameStage_EngineView) sf_MD_InGameStage_EngineView->OnEndTickPlay_RecvResult();
}

// The pointer doubles as the "done" mark. It is set before the set-up runs, so a nested call
// returns at once. The object is a function-local static: it outlives the battle scene, and the
// lambda can use it without capturing it.
void QV_SFW_Global_Marbix_Engine::Init_SF_Relay() {
  if (g_QV_SFW_Global_Marbix_Engine) return;
  SF_Marbix_RelayClient::Init_RelayObj();
  static QV_SFW_Global_Marbix_Engine global;
  g_QV_SFW_Global_Marbix_Engine = &global;
  Marbix_Setup::Battle([] { global.Init(); });
  // Can be checked only after the set-up, which runs global.Init(). A mismatch is logged and the
  // function returns normally.
  if (QV_SFW_Global::g != &global) QV_Log::Error("Init_SF_Relay : another engine global is already in use");
}

std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global_Marbix_Engine::OnAlloc_ClassFactory_Base() {
  return std::make_unique<QV_SC_ClassFactory_Marbix_Engine>();
}
std::unique_ptr<QV_SDF_File> QV_SFW_Global_Marbix_Engine::OnAlloc_QV_SDF_File() {
  return std::make_unique<QV_SDF_File_Engine>();
}
void QV_SFW_Global_Marbix_Engine::OnLogMsg(bool error, const std::string& str, int32_t code) {
  (void)code;
  if (error) QV_Log::Error(str);
  else QV_Log::Info(str);
}
void QV_SFW_Global_Marbix_Engine::_OnRecordMode_SetFileName(const std::string& str) {
  QV_Log::Info("RECORD_FILE_PATH:" + str);
  QV_SFW_Global_Marbix::_OnRecordMode_SetFileName(str);
}
// Link_EngineView casts the ground's path to this engine type, so a plain path would never receive
// a view.
std::unique_ptr<SF_QV_PathUnit> QV_SFW_Global_Marbix_Engine::OnAlloc_SF_QV_PathUnit() {
  return std::make_unique<SF_QV_PathUnit_Engine>();
}
