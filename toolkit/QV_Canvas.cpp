/*
 * Sets a UI label and rebuilds a button list from its template child, finishing all destroying and
 * cloning before the first callback runs.
 */
#include "toolkit/QV_Canvas.h"

#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Scene.h"
#include "engine/QV_UI.h"

void QV_Canvas::Text_SetStr(QV_GameObject* go, const std::string& str) {
  if (!go) return;
  if (QV_UIText* t = go->GetComponentInChildren<QV_UIText>()) t->text = str;
}

void QV_Canvas::Init_ScrView_OneObj(QV_Transform* tr_grid, int count, const OnUpdate_Obj& upate_func) {
  if (!tr_grid || tr_grid->ChildCount() == 0) return;
  QV_GameObject* grid = tr_grid->GetGameObject();
  QV_Scene* scene = grid->GetScene();
  const QV_Handle<QV_GameObject> tmpl = tr_grid->GetChild(0)->GetGameObject();
  std::vector<QV_GameObject*> others;
  // Gathered before destroying, since removing children while walking them by index would shift
  // the ones still to come.
  for (size_t i = 1; i < tr_grid->ChildCount(); ++i) others.push_back(tr_grid->GetChild(i)->GetGameObject());
  for (QV_GameObject* o : others) scene->DestroyImmediate(o);
  for (int i = 1; i < count && tmpl; ++i) scene->Instantiate(tmpl.Get(), tr_grid);
  if (!upate_func) return;
  // Handles: a callback may destroy children.
  std::vector<QV_Handle<QV_GameObject>> children;
  for (size_t i = 0; i < tr_grid->ChildCount(); ++i) children.emplace_back(tr_grid->GetChild(i)->GetGameObject());
  // The index is the child's place when the list was gathered; a child destroyed by an earlier
  // callback is skipped without renumbering the rest.
  for (size_t i = 0; i < children.size(); ++i)
    if (QV_GameObject* c = children[i].Get()) upate_func(c->GetComponent<QV_UIButton>(), static_cast<int>(i));
}
