// Random picks from the engine's shared unseeded source, batches of random copies, and
// templates loaded by path with a default name.
#include "engine/QV_Scene.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"

// PerRandom(30, 100) draws 0 to 99 and is true for 0 to 29, so exactly 30 cases in 100.
bool QV_Engine::PerRandom(int ratio, int max) { return QV_Random::Range(0, max) < ratio; }

// The strict comparison makes a ratio of 0 false even when the draw is 0.
bool QV_Engine::PerRandom(float ratio, float max) { return QV_Random::Range(0.0f, max) < ratio; }

int QV_Engine::Random_RangeStepList(const std::vector<int>& nRatioList) {
  // Ratios {1, 3} give index 1 three times in four.
  return ::Random_RangeStepList::PickIndex(::Random_RangeStepList::RunningSums(nRatioList));
}

void QV_Engine::Random_CreateBatch(QV_Transform* tr_par, QV_Vec3 v3bb, int count,
                                   const std::vector<QV_GameObject*>& list_obj) {
  if (list_obj.empty()) return;
  for (int i = 0; i < count; ++i) {
    const QV_Vec3 pos = QV_Cood::Random_BoxBound(v3bb);
    QV_GameObject* tmpl = GetArray_Random(list_obj);
    QV_Scene* scene = tmpl ? tmpl->GetScene() : nullptr;
    // A null template still uses up its turn, so fewer than count copies may appear.
    if (!scene) continue;
    // Set after parenting, so pos is relative to tr_par.
    if (QV_GameObject* copy = scene->Instantiate(tmpl, tr_par)) copy->GetTransform()->SetLocalPosition(pos);
  }
}

QV_GameObject* QV_Engine::ResInst_Default(std::string_view _path, std::string_view _default_res, std::string_view _res) {
  QV_Scene* scene = QV_Scene::Current();
  if (!scene) return nullptr;
  // The default stands in only for an empty _res; a given name without a template yields nullptr,
  // not the default.
  const std::string path = std::string(_path) + "/" + std::string(_res.empty() ? _default_res : _res);
  QV_GameObject* tmpl = scene->FindTemplate(path);
  return tmpl ? scene->Instantiate(tmpl) : nullptr;
}
