#pragma once
// Builds trigger scripts in code: a player at the root, layers, modes, action players and units,
// and actions that write what they do, frame by frame, into a shared record.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "script/QVTagSys.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgActionPlayer_Mono.h"
#include "script/QVTrgPlayer_Mono.h"

namespace trg_test {

using Record = std::vector<std::string>;

inline std::string At(const std::string& what) { return what + " f" + std::to_string(QV_Time::FrameCount()); }

// Writes "<name> f<frame>" when it runs. end_after: 0 ends inside OnAction, n > 0 after n frame
// updates, -1 never by itself.
class RecAction : public QVTrgAction_Default_Mono {
 public:
  Record* rec = nullptr;
  int end_after = 0;
  int updates = 0;
  QV_CLONE(RecAction)

  void OnAction() override {
    updates = 0;
    if (rec) rec->push_back(At(GetGameObject()->name));
    if (end_after == 0) EndAction(false);
  }
  void OnUpdate() override {
    if (end_after > 0 && ++updates == end_after) EndAction(false);
  }
};

// Hears "OnEnd_ActionPlayer" by name.
class EndRecv : public QV_Component {
 public:
  Record* rec = nullptr;
  QV_CLONE(EndRecv)
  QV_CALL_TABLE()
  void OnEnd_ActionPlayer() {
    if (rec) rec->push_back(At("report"));
  }
};

inline const QV_CallTable& EndRecv::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnEnd_ActionPlayer", &EndRecv::OnEnd_ActionPlayer);
  return t;
}

// An action player that notes its final end.
template <class Base = QVTrgActionPlayer_Mono>
class RecPlayer : public Base {
 public:
  Record* rec = nullptr;
  int ends = 0;
  QV_CLONE(RecPlayer)
  void OnEnd_AllAction(QVTrgActionPlayer_Mono* p) override {
    ++ends;
    if (rec) rec->push_back(At("done " + p->GetGameObject()->name));
  }
};
using RecUnit = RecPlayer<QVTrgUnit_Mono>;

class TrgBuilder {
 public:
  QV_Scene& scene;
  QV_GameObject* root;
  QVTrgPlayer_Mono* player;
  QVTagSys_Mono* tags;
  Record rec;

  explicit TrgBuilder(QV_Scene& s, const std::string& name = "Script") : scene(s) {
    root = scene.CreateObject(name);
    player = root->AddComponent<QVTrgPlayer_Mono>();
    tags = root->AddComponent<QVTagSys_Mono>();
    tags->OnStartInstQV();  // as the pool does when it hands the script out
  }

  QV_GameObject* Obj(const std::string& name, QV_GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent ? parent : root);
  }
  QVTrgLayer_Mono* Layer(const std::string& name) { return Obj(name)->AddComponent<QVTrgLayer_Mono>(); }
  // A mode with its unit registry.
  QVTrgMode_Mono* Mode(QVTrgLayer_Mono* layer, const std::string& name, int weight = 10) {
    QV_GameObject* o = Obj(name, layer->GetGameObject());
    o->AddComponent<QVTagSys_Mono>();
    auto* m = o->AddComponent<QVTrgMode_Mono>();
    m->AI_Select_Per = weight;
    return m;
  }
  // A recording action player; parent nullptr puts it under the root.
  RecPlayer<>* ActPlayer(const std::string& name, QV_GameObject* parent = nullptr) {
    auto* p = Obj(name, parent)->AddComponent<RecPlayer<>>();
    p->rec = &rec;
    loose_.emplace_back(p);
    return p;
  }
  // A recording unit with a tag object carrying `tags_int`.
  RecUnit* Unit(QVTrgMode_Mono* mode, const std::string& name, std::vector<int32_t> tags_int = {}, int priority = 0) {
    QV_GameObject* o = Obj(name, mode->GetGameObject());
    auto* u = o->AddComponent<RecUnit>();
    u->rec = &rec;
    auto* t = o->AddComponent<QVTagObj_Mono>();
    t->AddTag(tags_int);
    t->Priority = priority;
    return u;
  }
  template <class A = RecAction>
  A* Act(QVTrgActionPlayer_Mono* p, const std::string& name, int end_after = 0) {
    auto* a = Obj(name, p->GetGameObject())->AddComponent<A>();
    if constexpr (std::is_base_of_v<RecAction, A>) {
      a->rec = &rec;
      a->end_after = end_after;
    }
    return a;
  }
  // A receiver of the end report on an object of its own.
  QV_GameObject* Receiver() {
    QV_GameObject* o = scene.CreateObject("Receiver");
    o->AddComponent<EndRecv>()->rec = &rec;
    return o;
  }

  // The editor step and the run-time set-up; action players outside modes set up their lists.
  void Finish() {
    player->Init_Editor();
    for (const auto& h : loose_)
      if (QVTrgActionPlayer_Mono* p = h.Get(); p && !p->par_mode) p->Align_ChildAction();
    player->QV_Init();
  }

 private:
  std::vector<QV_Handle<QVTrgActionPlayer_Mono>> loose_;
};

}  // namespace trg_test
