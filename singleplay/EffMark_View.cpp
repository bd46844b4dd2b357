/*
 * A refresh runs in three steps: UpdateNext_Ready zeroes the gathered counts, UpdateNext_Add
 * raises one for each object held, and UpdateNext_End compares them with the shown counts. Without
 * the first step the new objects would be added to the last total. A change that does not touch 0,
 * such as 2 to 3, is stored without a tween.
 */
#include "singleplay/EffMark_View.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Tween.h"
#include "toolkit/QV_Widget.h"

// ---- one mark

const QV_CallTable& EffMark_View_Obj::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnEnd_Tween", &EffMark_View_Obj::OnEnd_Tween);
  return t;
}

void EffMark_View_Obj::Init(EffMark_View* view) {
  par = view;
  cur_count = 0;
  next_count = 0;
  if (QV_Tween* t = tw.Get()) {
    // Set only while the list is empty, so a repeated Init does not report one end twice.
    if (t->onFinished.empty()) t->SetOnFinished(QV_CallTarget::Of(this, "OnEnd_Tween"));
    t->SetEnabled(false);
  }
  GetGameObject()->SetActive(false);
}

void EffMark_View_Obj::UpdateNext_End() {
  if (cur_count == next_count) return;
  if (cur_count == 0 && next_count > 0) {
    QV_Widget::Play_Tween(tw.Get(), true, true);
    // No tween to activate it: it shows at once.
    GetGameObject()->SetActive(true);
    if (EffMark_View* v = par.Get()) v->Update_EffMark();
  } else if (cur_count > 0 && next_count == 0) {
    // With a tween the object stays active while it plays backward; OnEnd_Tween switches it off.
    if (QV_Tween* t = tw.Get())
      QV_Widget::Play_Tween(t, false, true);
    else
      GetGameObject()->SetActive(false);
  }
  cur_count = next_count;
  // Without a tween no end is reported, so the grid is laid out from here.
  if (cur_count == 0 && !tw.Get())
    if (EffMark_View* v = par.Get()) v->Update_EffMark();
}

void EffMark_View_Obj::OnEnd_Tween() {
  // A mark counted again while it was leaving has a count above 0 by now and stays active.
  if (cur_count == 0) GetGameObject()->SetActive(false);
  if (EffMark_View* v = par.Get()) v->Update_EffMark();
}

// ---- the view

void EffMark_View::Init() {
  if (dic_mark_name_obj.Empty())
    for (EffMark_View_Obj* m : GetGameObject()->GetComponentsInChildren<EffMark_View_Obj>(true))
      dic_mark_name_obj.Set(m->GetGameObject()->name, QV_Handle<EffMark_View_Obj>(m));
  for (auto& [name, h] : dic_mark_name_obj)
    if (EffMark_View_Obj* m = h.Get()) m->Init(this);
  Update_EffMark();
}

void EffMark_View::UpdateNext_Ready() {
  for (auto& [name, h] : dic_mark_name_obj)
    if (EffMark_View_Obj* m = h.Get()) m->UpdateNext_Ready();
}

void EffMark_View::UpdateNext_Add(const std::string& name) {
  const QV_Handle<EffMark_View_Obj>* h = dic_mark_name_obj.Find(name);
  EffMark_View_Obj* m = h ? h->Get() : nullptr;
  if (!m) {
    QV_Log::Error("Can't find!!! OnChange_TagObj : " + name);
    return;
  }
  m->UpdateNext_Add();
}

void EffMark_View::UpdateNext_End() {
  for (auto& [name, h] : dic_mark_name_obj)
    if (EffMark_View_Obj* m = h.Get()) m->UpdateNext_End();
}

void EffMark_View::Update_EffMark() {
  if (QV_Widget_Grid* g = grid.Get()) g->Reposition();
}
