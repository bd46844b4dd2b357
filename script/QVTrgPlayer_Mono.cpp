/*
 * Runs a trigger hierarchy in which the player starts layers, a layer keeps one current mode, and
 * a mode starts and ends its action players. Control goes down by direct calls, from Play_Layer
 * through Start_Layer and Start_Mode to StartAction. Ends of units come back up through
 * par_trgMode, par_layer and par_player, and the layer may answer by starting its next mode.
 * Init_Editor fills these links and lists, so it has to run before QV_Init and before anything
 * plays. The player also fronts its tag registry and the json store of named values.
 */
#include "script/QVTrgPlayer_Mono.h"

#include <algorithm>

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "script/QVTagSys.h"
#include "script/QVTrg.h"
#include "script/QVTrgAction_Mono.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_Engine.h"

namespace {
// For lists that outlive the call which collected the raw pointers.
template <class T>
std::vector<QV_Handle<T>> Handles(const std::vector<T*>& list) {
  return std::vector<QV_Handle<T>>(list.begin(), list.end());
}
// A snapshot, so that callbacks made while walking it may add to or erase from the member list
// without upsetting the loop. Liveness is tested once, when the snapshot is taken.
template <class T>
std::vector<T*> Alive(const std::vector<QV_Handle<T>>& list) {
  std::vector<T*> out;
  for (const auto& h : list)
    if (T* t = h.Get()) out.push_back(t);
  return out;
}
// Null is accepted and ignored. With no pool link the object stays where it is and only an error
// line tells of it.
void ReturnToPool(QV_GameObject* go) {
  if (!go) return;
  if (QV_PoolLink* link = QV_PoolLink::Get()) link->ReturnInst(go);
  else QV_Log::Error("ReturnInst : no object pool : " + go->name);
}
}  // namespace

// ---- QVTrgPlayer_Mono

const QV_CallTable& QVTrgPlayer_Mono::CallTable() {
  // Built once, on the first call, on top of the base component's table. Play_Layer is bound
  // through Play_Layer_Call, which takes the layer name from argument 0.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("QV_Init", &QVTrgPlayer_Mono::QV_Init)
                                    .Method("Play_DefaultLayer", &QVTrgPlayer_Mono::Play_DefaultLayer)
                                    .Method("Play_Layer", &QVTrgPlayer_Mono::Play_Layer_Call)
                                    .Method("Stop_AllLayer", &QVTrgPlayer_Mono::Stop_AllLayer);
  return t;
}

void QVTrgPlayer_Mono::Play_Layer_Call(const QV_CallArgs& args) { Play_Layer(QV_ArgStr(args, 0)); }

void QVTrgPlayer_Mono::Init_Editor() {
  // Both hooks run before the collection, so layers and actions they create under the player are
  // still found by it.
  OnPreInit_Editor();
  OnInit_Editor();
  Child_Init_Editor();
}

void QVTrgPlayer_Mono::Child_Init_Editor() {
  // Emptied first, so a repeated set-up does not list a layer twice.
  lt_QVTrgLayer.clear();
  for (QVTrgLayer_Mono* layer : GetGameObject()->GetComponentsInChildren<QVTrgLayer_Mono>(true)) {
    layer->par_player = this;
    // A default layer assigned beforehand stays; otherwise the first one found takes the role.
    if (!default_layerMono) default_layerMono = layer;
    layer->Child_Init();
    lt_QVTrgLayer.emplace_back(layer);
  }
  list_all_action.clear();
  const std::vector<QVTrgAction_Mono*> acts = GetGameObject()->GetComponentsInChildren<QVTrgAction_Mono>(true);
  for (QVTrgAction_Mono* a : acts) {
    a->self_Player = this;
    a->Init_Editer();
  }
  // acts was gathered before the loop, so an action that some Init_Editer creates is not in this
  // list.
  list_all_action = Handles(acts);
}

void QVTrgPlayer_Mono::QV_Init() {
  for (const _QV_ANI_SETTING& s : list_QV_ANI_SETTING) {
    QV_Animation* a = ani.Get();
    if (!a) {
      QV_Log::Error("QV_Init : no legacy animation component : " + GetGameObject()->name);
      // Without the component no setting can be applied, so the loop ends here; a missing state
      // below skips just its own clip. The actions are initialised in both cases.
      break;
    }
    QV_AnimState* st = a->FindState(s.clip.name);
    if (!st) {
      QV_Log::Info("QV_Init : no animation state " + s.clip.name + " on " + GetGameObject()->name +
                   " : check that the clip is of the legacy type");
      continue;
    }
    st->layer = s.layer;
    st->speed = s.speed;
  }
  for (QVTrgAction_Mono* a : Alive(list_all_action)) a->Init_Inst();
  // These are in list_act_Self already, so noAdd keeps them from being listed twice. The Init_Inst
  // pass comes first, so that the collected actions are initialised before an OnAdd reaches them
  // from here.
  for (QVTrgAction_Mono* a : Alive(list_act_Self)) AddAction_Self(a, true);
}

// Stops no layer first, unlike Play_Layer. layerMono_cur is written after the start, so callbacks
// during it still see the earlier layer there.
void QVTrgPlayer_Mono::Play_DefaultLayer() {
  argVal.SetValue();
  if (QVTrgLayer_Mono* l = default_layerMono.Get()) {
    l->Start_Layer();
    layerMono_cur = l;
  }
}

void QVTrgPlayer_Mono::Play_Layer(const std::string& layerName) {
  // The stop comes before the search, so an unknown name leaves the listed layers stopped. The
  // match is on part of the object name, in list order: "Move" picks "Move_Fast" if that is listed
  // before "Move", and an empty name picks the first layer.
  Stop_AllLayer();
  for (QVTrgLayer_Mono* l : Alive(lt_QVTrgLayer))
    if (l->GetGameObject()->name.find(layerName) != std::string::npos) {
      l->Start_Layer();
      layerMono_cur = l;
      return;
    }
  QV_Log::Error("Error! Play_Layer : " + GetGameObject()->name + " : " + layerName);
}

void QVTrgPlayer_Mono::Stop_AllLayer() {
  // The current layer is stopped even if it is not in the list. If it is listed, the second stop
  // finds no current mode and returns at once.
  if (QVTrgLayer_Mono* l = layerMono_cur.Get()) l->Stop_AllMode();
  for (QVTrgLayer_Mono* l : Alive(lt_QVTrgLayer)) l->Stop_AllMode();
}

void QVTrgPlayer_Mono::EventPlay(QV_Object* obj, const std::vector<int32_t>& event_tag) {
  // The answers are dropped, so a tag that nothing receives does not hold up the next one.
  for (int32_t t : event_tag) OnEventRecv(t, 0, "", obj);
}

void QVTrgPlayer_Mono::EventPlay(QV_Object* obj, const std::vector<std::string>& event_tag) {
  for (const std::string& t : event_tag) OnEventRecv(t, 0, "", obj);
}

void QVTrgPlayer_Mono::AddAction_Self(QVTrgAction_Mono* act, bool noAdd) {
  if (!act) return;
  // Set before anything can call OnAdd: QVTrgAction_PlayerValue, for one, reads self_Player there
  // to change its values.
  act->self_Player = this;
  QV_Engine::SetEqTrans(act->GetTransform(), nullptr, GetTransform());
  if (!noAdd) list_act_Self.emplace_back(act);
  // A registry with this player tells the action itself; it hears of its joining once.
  bool told = false;
  // told becomes true only when the insert succeeded and the registry names this very player as
  // its own. With a registry tied to another player it stays false and OnAdd is called below.
  if (QVTagObj_Mono* t = act->qvtagobj_mono.Get(); t && t->AddUser() > 0 && Insert_TagObj(t, -1, "", true))
    told = qvtagsys_mono && qvtagsys_mono->qvtrgplayer_mono.Get() == this;
  if (!told) act->OnAdd();
}

void QVTrgPlayer_Mono::RemoveAction_Self(QVTrgAction_Mono* act, bool return_inst) {
  if (!act) return;
  // act is not null here, so emptied handles do not match and stay listed; Alive skips them.
  std::erase_if(list_act_Self, [act](const QV_Handle<QVTrgAction_Mono>& h) { return h.Get() == act; });
  // Out of the registry it joined, so that no set keeps an action that left (or went back to
  // its pool).
  if (QVTagObj_Mono* t = act->qvtagobj_mono.Get())
    if (QVTagSys_Mono* sys = t->qVTagSys_Mono_Inserted.Get()) {
      // Goes to the registry recorded on the tag object, which need not be this player's
      // qvtagsys_mono.
      sys->Unfile(t);
      t->qVTagSys_Mono_Inserted = nullptr;
    }
  // Before the object goes back to its pool, and with self_Player still set, so an undo can reach
  // the player's values.
  act->OnRemove();
  if (return_inst) ReturnToPool(act->GetGameObject());
}

void QVTrgPlayer_Mono::Add_ChildActionPlayer(QVTrgActionPlayer_Mono* actPlayer) {
  if (!actPlayer) return;
  // Meant to happen once per action player: a repeated add lists it again and sends OnAdd again,
  // while one removal erases each of its entries and sends a single OnRemove.
  lt_childActPlayer.emplace_back(actPlayer);
  for (QVTrgAction_Mono* a : Alive(actPlayer->lt_action)) {
    a->self_Player = this;
    a->OnAdd();
  }
}

void QVTrgPlayer_Mono::Remove_ChildActionPlayer(QVTrgActionPlayer_Mono* actPlayer) {
  if (!actPlayer) return;
  std::erase_if(lt_childActPlayer,
                [actPlayer](const QV_Handle<QVTrgActionPlayer_Mono>& h) { return h.Get() == actPlayer; });
  for (QVTrgAction_Mono* a : Alive(actPlayer->lt_action)) {
    // Pointed at this player again, so that an undo in OnRemove works on the values of the player
    // being left, even if the action was given another one since.
    a->self_Player = this;
    a->OnRemove();
  }
}

void QVTrgPlayer_Mono::Action_OnArgStep(int32_t idx) {
  for (QVTrgAction_Mono* a : Alive(list_all_action)) a->OnArgStep(idx);
}

void QVTrgPlayer_Mono::Add_ReturnObj(QV_GameObject* go) {
  if (go) list_ReturnObj.emplace_back(go);
}

void QVTrgPlayer_Mono::ReturnAll_ReturnObj() {
  // Taken over before anything is returned, so an object added by a callback meanwhile waits for
  // the next call instead of growing the vector being walked.
  const std::vector<QV_Handle<QV_GameObject>> list = std::move(list_ReturnObj);
  list_ReturnObj.clear();
  for (const auto& h : list) ReturnToPool(h.Get());
}

void QVTrgPlayer_Mono::Wait_ReturnInst(float wait) { StartRoutine(CO_ReturnInst(wait), "CO_ReturnInst"); }

QV_Routine QVTrgPlayer_Mono::CO_ReturnInst(float wait) {
  co_await QV_Wait::Seconds(wait);
  QV_GameObject* go = GetGameObject();
  // Read after the wait, so a pool that appeared or went away meanwhile is respected. Without one
  // the object is destroyed, where ReturnToPool would leave it.
  if (QV_PoolLink* link = QV_PoolLink::Get()) link->ReturnInst_Or_Destroy(go);
  else go->GetScene()->Destroy(go);
}

bool QVTrgPlayer_Mono::Play_Ani(const QV_ANICLIP_NAME& a) {
  // A set clip wins over the name. True means that `a` named something to play, not that it
  // played: a name with no animator present still answers true.
  if (a.ani_clip.IsSet()) {
    QV_Engine::AnimationClip_CrossPlay(ani.Get(), a.ani_clip, -1, 1, false, true, false);
    return true;
  }
  if (!a.ani_name.empty()) {
    if (QV_Animator* an = anit.Get()) an->Play(a.ani_name);
    return true;
  }
  return false;
}

void QVTrgPlayer_Mono::Play_Ani(const std::string& anit_name) {
  if (QV_Animator* an = anit.Get()) an->Play(anit_name);
}

void QVTrgPlayer_Mono::Stop_Ani() {
  // The animator is reached only when there is no legacy animation component, and it is disabled
  // as a whole.
  if (QV_Animation* a = ani.Get()) a->Stop();
  else if (QV_Animator* an = anit.Get()) an->SetEnabled(false);
}

// Tag registry forwards.

bool QVTrgPlayer_Mono::Insert_TagObj(QVTagObj_Mono* tag_obj, int32_t noTagInt, const std::string& noTagStr,
                                     bool link_parent) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  if (!sys) {
    // The one forward that logs a missing registry; the others treat it as optional and answer
    // quietly.
    QV_Log::Error("!!! Insert_TagObj : return false : qvtagsys_mono == null");
    return false;
  }
  return sys->Insert_TagObj(tag_obj, noTagInt, noTagStr, link_parent);
}

void QVTrgPlayer_Mono::Remove_TagObj(QVTagObj_Mono* tag_obj) {
  if (QVTagSys_Mono* sys = qvtagsys_mono.Get()) sys->Remove_TagObj(tag_obj);
}

void QVTrgPlayer_Mono::Remove_TagObj_After(QVTagObj_Mono* tag_obj) {
  if (QVTagSys_Mono* sys = qvtagsys_mono.Get()) sys->Remove_TagObj_After(tag_obj);
}

std::vector<QVTagObj_Mono*> QVTrgPlayer_Mono::Remove_TagObjInt(int32_t tag) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->Remove_TagObjInt(tag) : std::vector<QVTagObj_Mono*>{};
}

QV_OrderedSet<QVTagObj_Mono*>* QVTrgPlayer_Mono::Find_TagInt(const std::vector<int32_t>& tags) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->Find_TagInt(tags) : nullptr;
}

QV_OrderedSet<QVTagObj_Mono*>* QVTrgPlayer_Mono::Find_TagStr(const std::vector<std::string>& tags) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->Find_TagStr(tags) : nullptr;
}

bool QVTrgPlayer_Mono::IsTagObj(int32_t noTagInt, const std::string& noTagStr) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys && sys->IsTagObj(noTagInt, noTagStr);
}

bool QVTrgPlayer_Mono::OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys && sys->OnEventRecv(tag, arg_i, arg_s, obj);
}

bool QVTrgPlayer_Mono::OnEventRecv(int32_t tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys && sys->OnEventRecv(tag, arg_i, arg_s, obj);
}

int32_t QVTrgPlayer_Mono::FixValue(const std::string& tag, const std::string& arg_name, int32_t val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->FixValue(tag, arg_name, val) : val;
}

float QVTrgPlayer_Mono::FixValue(const std::string& tag, const std::string& arg_name, float val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->FixValue(tag, arg_name, val) : val;
}

int32_t QVTrgPlayer_Mono::FixValue(int32_t tag, const std::string& arg_name, int32_t val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->FixValue(tag, arg_name, val) : val;
}

float QVTrgPlayer_Mono::FixValue(int32_t tag, const std::string& arg_name, float val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys ? sys->FixValue(tag, arg_name, val) : val;
}

bool QVTrgPlayer_Mono::QueryOne(const std::string& tag, const std::string& arg_name, bool& ref_val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys && sys->QueryOne(tag, arg_name, ref_val);
}

bool QVTrgPlayer_Mono::QueryOne(int32_t tag, const std::string& arg_name, bool& ref_val) {
  QVTagSys_Mono* sys = qvtagsys_mono.Get();
  return sys && sys->QueryOne(tag, arg_name, ref_val);
}

bool QVTrgPlayer_Mono::QueryOne_RefReturn(int32_t tag, const std::string& arg_name) {
  // Without a registry QueryOne leaves this untouched and the answer is false.
  bool flag = false;
  QueryOne(tag, arg_name, flag);
  return flag;
}

void QVTrgPlayer_Mono::Tag_SendMsg(int32_t tag, const std::string& func, QV_Object* arg) {
  if (QVTagSys_Mono* sys = qvtagsys_mono.Get()) sys->Tag_SendMsg(tag, func, arg);
}

// Named values.

template <class T>
void QVTrgPlayer_Mono::JVal(QVTrgJVal::Op op, const std::string& valueName, const T& val, int32_t type) {
  // The one path behind every JVal_ overload. The store is already changed when the hook runs, so
  // a hook that reads the value back gets the new one; an Apply that answers false stays silent.
  if (QVTrgJVal::Apply(json, op, valueName, val)) OnValueChanged(valueName, type);
}

// Stamps out the int, float and text overloads of one operation. A further operation needs its Op
// entry, three declarations in the class and one more use below.
#define QV_JVAL_OPS(Name, OpName)                                                                        \
  void QVTrgPlayer_Mono::Name(const std::string& n, int32_t v, int32_t t) { JVal(QVTrgJVal::Op::OpName, n, v, t); } \
  void QVTrgPlayer_Mono::Name(const std::string& n, float v, int32_t t) { JVal(QVTrgJVal::Op::OpName, n, v, t); }   \
  void QVTrgPlayer_Mono::Name(const std::string& n, const std::string& v, int32_t t) {                  \
    JVal(QVTrgJVal::Op::OpName, n, v, t);                                                                \
  }
QV_JVAL_OPS(JVal_Set, Set)
QV_JVAL_OPS(JVal_Add, Add)
QV_JVAL_OPS(JVal_Sub, Sub)
QV_JVAL_OPS(JVal_Mul, Mul)
QV_JVAL_OPS(JVal_Div, Div)
#undef QV_JVAL_OPS

int32_t QVTrgPlayer_Mono::GetJVal_INT(const std::string& valueName) const { return QVTrgJVal::GetInt(json, valueName); }
float QVTrgPlayer_Mono::GetJVal_FLOAT(const std::string& valueName) const { return QVTrgJVal::GetFloat(json, valueName); }
std::optional<std::string> QVTrgPlayer_Mono::GetJVal_STR(const std::string& valueName) const {
  return QVTrgJVal::GetStr(json, valueName);
}

// ---- QVTrgLayer_Mono

void QVTrgLayer_Mono::Child_Init() {
  QV_Log::Info("QVTrgLayer_Mono.Child_Init : " + GetGameObject()->name);
  lt_QVTrgMode.clear();
  QV_Transform* tr = GetTransform();
  for (size_t i = 0; i < tr->ChildCount(); ++i) {
    auto* m = tr->GetChild(i)->GetGameObject()->GetComponent<QVTrgMode_Mono>();
    if (!m) continue;
    // A start mode assigned beforehand stays; otherwise the first direct child that has a mode
    // becomes it. Children without one are skipped.
    if (!startMode) startMode = m;
    m->par_layer = this;
    QV_Log::Info("QVTrgLayer_Mono.Child_Init : mode : " + m->GetGameObject()->name);
    lt_QVTrgMode.emplace_back(m);
    m->SetChild_StartAction();
  }
}

void QVTrgLayer_Mono::Start_Layer() {
  if (!GetGameObject()->IsActiveSelf()) return;
  // mode_cur is left alone here, so on a layer already running Start_Mode still ends the old
  // mode's action players, though its object is hidden by then.
  for (QVTrgMode_Mono* m : Alive(lt_QVTrgMode)) m->GetGameObject()->SetActive(false);
  if (QVTrgMode_Mono* m = startMode.Get()) Start_Mode(m);
}

void QVTrgLayer_Mono::Start_Mode(QVTrgMode_Mono* mode) {
  if (!mode) return;
  if (QVTrgMode_Mono* old = mode_cur.Get()) {
    // The old mode's units end here; their hand-over would start a mode beside this one.
    ++switching_;
    old->EndAction();
    old->GetGameObject()->SetActive(false);
    --switching_;
  }
  // If `mode` was already current, it has just been ended and hidden above and is shown and
  // started afresh.
  mode->GetGameObject()->SetActive(true);
  // Current before it starts: a start that ends at once hands over from this mode.
  mode_cur = mode;
  mode->StartAction();
}

void QVTrgLayer_Mono::Stop_AllMode() {
  QVTrgMode_Mono* old = mode_cur.Get();
  // Cleared before the ends run, so a callback that stops the layer again finds nothing to end.
  // Unlike in Start_Mode, the old mode's object is not hidden.
  mode_cur = nullptr;
  if (!old) return;
  ++switching_;
  old->EndAction();
  --switching_;
}

void QVTrgLayer_Mono::OnEndActionPlayer(QVTrgMode_Mono* mode, QVTrgActionPlayer_Mono* act_player) {
  // Ahead of the checks, so the player also hears of ends caused by a switch or stop, which lead
  // to no hand-over.
  if (QVTrgPlayer_Mono* p = par_player.Get()) p->OnEndActionPlayer(this, mode, act_player);
  if (!endAction_ModeSelect || switching_ > 0) return;
  // Start_Mode below can lead back here before it returns, when a unit of the new mode ends at
  // once. Depths 0 to 100 may start a mode; the next nested end only logs, and the mode then
  // current stays.
  if (handover_depth_ >= kHandOverDepth) {
    QV_Log::Error("QVTrgLayer_Mono : modes hand over without end, stopped at : " + GetGameObject()->name);
    return;
  }
  std::vector<QVTrgMode_Mono*> cands;
  std::vector<int> weights;
  for (QVTrgMode_Mono* m : Alive(lt_QVTrgMode)) {
    // Example with weights 10, 0 and 30: if the first mode ended and noSel_BeforeMode is set, only
    // the third is left. With the flag clear the first may follow itself.
    if (noSel_BeforeMode && m == mode) continue;
    if (m->AI_Select_Per <= 0) continue;
    cands.push_back(m);
    weights.push_back(m->AI_Select_Per);
  }
  if (cands.empty()) return;
  ++handover_depth_;
  // cands and weights grew side by side, so the index drawn from the weights fits cands. The empty
  // case has returned already.
  Start_Mode(cands[static_cast<size_t>(QV_Engine::Random_RangeStepList(weights))]);
  --handover_depth_;
}

// ---- QVTrgMode_Mono

void QVTrgMode_Mono::Awake() {
  if (!tagSys) tagSys = GetComponent<QVTagSys_Mono>();
}

QVTagSys_Mono* QVTrgMode_Mono::TagSys() {
  // Repeats Awake's lookup on demand, so a call that comes before Awake, or before the registry is
  // added, does not settle the answer for later ones.
  if (!tagSys) tagSys = GetComponent<QVTagSys_Mono>();
  return tagSys.Get();
}

void QVTrgMode_Mono::OnEndActionPlayer(QVTrgActionPlayer_Mono* act_player) {
  if (QVTrgLayer_Mono* l = par_layer.Get()) l->OnEndActionPlayer(this, act_player);
}

void QVTrgMode_Mono::SetChild_StartAction() {
  QV_Log::Info("QVTrgMode_Mono.SetChild_StartAction : " + GetGameObject()->name);
  const auto players = GetGameObject()->GetComponentsInChildren<QVTrgActionPlayer_Mono>(true);
  for (QVTrgActionPlayer_Mono* p : players) {
    QV_Log::Info("QVTrgMode_Mono.SetChild_StartAction : action player : " + p->GetGameObject()->name);
    p->par_mode = this;
    p->Align_ChildAction();
    if (!start_Action) start_Action = p;
    // A unit reports its end through this link; unset, the layer would not hear of it and no
    // hand-over would follow.
    if (auto* u = dynamic_cast<QVTrgUnit_Mono*>(p)) u->par_trgMode = this;
  }
  lt_Action = Handles(players);
}

void QVTrgMode_Mono::StartAction() {
  if (QVTrgActionPlayer_Mono* p = start_Action.Get()) p->Start_Action();
}

void QVTrgMode_Mono::EndAction() {
  // Hand-overs are held back by the layer's switching_ and not here, so calling this outside
  // Start_Mode or Stop_AllMode may start another mode.
  for (QVTrgActionPlayer_Mono* p : Alive(lt_Action)) p->End_AllAction(false);
}

void QVTrgMode_Mono::LayerPlay_TrgMode() {
  if (QVTrgLayer_Mono* l = par_layer.Get()) l->Start_Mode(this);
}

void QVTrgMode_Mono::AddUnit(QVTrgUnit_Mono* unit) {
  QVTagSys_Mono* sys = TagSys();
  QVTagObj_Mono* t = unit ? unit->GetComponent<QVTagObj_Mono>() : nullptr;
  // Both the registry and a tag object on the unit are required; lacking either, the actions hear
  // no OnAdd. Once both exist, OnAdd follows whatever the insert answers.
  if (!sys || !t) return;
  sys->Insert_TagObj(t, -1, "", true);
  for (QVTrgAction_Mono* a : Alive(unit->lt_action)) a->OnAdd();
}

void QVTrgMode_Mono::RemoveUnit(QVTrgUnit_Mono* unit) {
  QVTagSys_Mono* sys = TagSys();
  QVTagObj_Mono* t = unit ? unit->GetComponent<QVTagObj_Mono>() : nullptr;
  if (!sys || !t) return;
  sys->Remove_TagObj(t);
  for (QVTrgAction_Mono* a : Alive(unit->lt_action)) a->OnRemove();
}

bool QVTrgMode_Mono::PlayUnits(const std::vector<QVTagObj_Mono*>& found) {
  // Tag objects are resolved to units before the first one plays, so `found` is not read again
  // once Play can run script. A unit that refuses does not stop the rest.
  std::vector<QV_Handle<QVTrgUnit_Mono>> units;
  for (QVTagObj_Mono* t : found)
    if (auto* u = t->GetComponent<QVTrgUnit_Mono>()) units.emplace_back(u);
  bool any = false;
  for (QVTrgUnit_Mono* u : Alive(units))
    if (u->Play()) any = true;
  return any;
}

bool QVTrgMode_Mono::AppendUnits(std::vector<QVTrgUnit_Mono*>& list, const std::vector<QVTagObj_Mono*>& found) {
  // The answer tells whether tag objects were found, not whether a unit was appended: tag objects
  // without a unit component give true and leave the list as it was.
  if (found.empty()) return false;
  for (QVTagObj_Mono* t : found)
    if (auto* u = t->GetComponent<QVTrgUnit_Mono>()) list.push_back(u);
  return true;
}

bool QVTrgMode_Mono::EventPlay(const std::vector<int32_t>& tags) {
  QVTagSys_Mono* sys = TagSys();
  return sys && PlayUnits(sys->Find_TagInt_Sort(tags));
}

bool QVTrgMode_Mono::EventPlay(const std::vector<std::string>& tags) {
  QVTagSys_Mono* sys = TagSys();
  return sys && PlayUnits(sys->Find_TagStr_Sort(tags));
}

bool QVTrgMode_Mono::GetUnit(std::vector<QVTrgUnit_Mono*>& list, const std::vector<int32_t>& tags) {
  QVTagSys_Mono* sys = TagSys();
  return sys && AppendUnits(list, sys->Find_TagInt_Sort(tags));
}

bool QVTrgMode_Mono::GetUnit(std::vector<QVTrgUnit_Mono*>& list, const std::vector<std::string>& tags) {
  QVTagSys_Mono* sys = TagSys();
  return sys && AppendUnits(list, sys->Find_TagStr_Sort(tags));
}

// ---- QVTrgUnit_Mono

void QVTrgUnit_Mono::OnEnd_AllAction_1(QVTrgActionPlayer_Mono* act_player) {
  // First step of the way up to the mode, the layer and the player's hook; a unit that belongs to
  // no mode ends without telling anyone.
  if (QVTrgMode_Mono* m = par_trgMode.Get()) m->OnEndActionPlayer(act_player);
}

bool QVTrgUnit_Mono::Play() {
  // Null entries count as met, and with an empty list the unit starts straight away. After a
  // refusal the later conditions are not asked.
  for (QVTrgCondition* c : lt_condition)
    if (c && !c->OnCheck()) return false;
  Start_Action();
  return true;
}
